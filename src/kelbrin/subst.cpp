// Substitution expressions: the elements, parsing both patterns, copying,
// matching and the register queries.
#include "kelbrin/subst.h"

#include <cstring>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"

const char* ct_SubstExpr::pc_Start = nullptr;

namespace {

// Bytes of the character at p: 2 for a lead byte of a double-byte type with
// its trail byte; a lead byte directly before the NUL counts as one.
int CharLen(const char* p, int type) { return IsDBCSLeadByte(*p, type) && p[1] != '\0' ? 2 : 1; }

// The escapes of literal texts: a backslash pair becomes one backslash, and a
// backslash before '#' or one of the letters gives that byte. Any other
// backslash stays. One pass from left to right, so "\\n" gives a backslash
// and n; every other byte stays as it is.
bool LiteralEscape(char c, char& out) {
  switch (c) {
    case '\\': out = '\\'; return true;
    case '#': out = '#'; return true;
    case 'e': out = '\x1B'; return true;
    case 'f': out = '\x0C'; return true;
    case 'n': out = '\x0A'; return true;
    case 'r': out = '\x0D'; return true;
    case 's': out = '\x20'; return true;
    case 't': out = '\x09'; return true;
    case 'o': out = '\x1E'; return true;
    case 'c': out = '\x1F'; return true;
    default: return false;
  }
}

void ResolveEscapes(char* s, int type) {
  char* out = s;
  for (const char* p = s; *p;) {
    char resolved = 0;
    if (*p == '\\' && LiteralEscape(p[1], resolved)) {
      *out++ = resolved;
      p += 2;
      continue;
    }
    for (int n = CharLen(p, type); n > 0; --n) *out++ = *p++;
  }
  *out = '\0';
}

// A NUL-terminated copy of n bytes, or null when there is no memory.
char* CopyText(const char* text, size_t n) {
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) {
    std::memcpy(copy, text, n);
    copy[n] = '\0';
  }
  return copy;
}

// The first '#' at or after p that is not directly behind a backslash; a
// trail byte is never a backslash. `escaped` says whether the byte before p
// was a backslash.
const char* NextReference(const char* p, int type, bool escaped) {
  for (; *p; p += CharLen(p, type)) {
    if (*p == '#' && !escaped) break;
    escaped = *p == '\\';
  }
  return p;
}

// The end of the text of `#(...)`, at its matching ')', or null when the
// text is broken: a NUL or a '#' comes first.
const char* CapturedEnd(const char* p, int type) {
  int depth = 1;
  for (;;) {
    const char c = *p;
    if (c == '\0' || c == '#') return nullptr;
    if (c == '\\') {
      if (p[1] == '\0') return nullptr;
      p += 1 + CharLen(p + 1, type);
      continue;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return p;
    }
    p += CharLen(p, type);
  }
}

}  // namespace

// --- Elements ---------------------------------------------------------------

ct_SubstExpr::ct_SearchElement::ct_SearchElement(const char* text, size_t n, int search, int mode, int csens,
                                                 int type)
    : i_Search(static_cast<int16_t>(search)),
      i_Mode(static_cast<int16_t>(mode)),
      i_CSens(static_cast<int16_t>(csens)),
      i_Type(static_cast<int16_t>(type)) {
  KB_REQUIRE(text != nullptr && n != 0, kb::mod::Subst, 45);
  pc_Text = CopyText(text, n);
  KB_REQUIRE(pc_Text != nullptr, kb::mod::Subst, 57);
  if (mode == 0) {
    ResolveEscapes(pc_Text, type);
    i_Valid = 1;
    return;
  }
  po_Expr = new (std::nothrow) ct_RegExpr(pc_Text, csens, type);
  KB_REQUIRE(po_Expr != nullptr, kb::mod::Subst, 88);
  i_Valid = po_Expr->i_Valid;
}

ct_SubstExpr::ct_SearchElement::ct_SearchElement(const ct_SearchElement& other)
    : i_Valid(other.i_Valid),
      i_Search(other.i_Search),
      i_Mode(other.i_Mode),
      i_CSens(other.i_CSens),
      i_Type(other.i_Type),
      pc_MatchStart(other.pc_MatchStart),
      pc_MatchEnd(other.pc_MatchEnd) {
  if (other.pc_Text) {
    pc_Text = CopyText(other.pc_Text, std::strlen(other.pc_Text));
    KB_REQUIRE(pc_Text != nullptr, kb::mod::Subst, 116);
  }
  if (other.po_Expr) {
    po_Expr = new (std::nothrow) ct_RegExpr(*other.po_Expr);
    KB_REQUIRE(po_Expr != nullptr, kb::mod::Subst, 116);
  }
}

ct_SubstExpr::ct_SearchElement::~ct_SearchElement() {
  delete[] pc_Text;
  delete po_Expr;
}

ct_SubstExpr::ct_SubstElement::ct_SubstElement(const char* text, size_t n, int reg, int escapes, int type)
    : i_Register(static_cast<int16_t>(reg)) {
  pc_Text = CopyText(text, n);
  KB_REQUIRE(pc_Text != nullptr, kb::mod::Subst, 158);
  if (escapes) ResolveEscapes(pc_Text, type);
}

ct_SubstExpr::ct_SubstElement::ct_SubstElement(const ct_SubstElement& other) : i_Register(other.i_Register) {
  pc_Text = CopyText(other.pc_Text, std::strlen(other.pc_Text));
  KB_REQUIRE(pc_Text != nullptr, kb::mod::Subst, 197);
}

ct_SubstExpr::ct_SubstElement::~ct_SubstElement() { delete[] pc_Text; }

// --- Construction and copies -------------------------------------------------

ct_SubstExpr::ct_SubstExpr(const char* search, const char* subst, int mode, int csens, int type, int escapes) {
  if (search == nullptr || subst == nullptr) return;
  // A search pattern that does not parse leaves no substitution part.
  if (!ParseSearch(search, mode, csens, type)) return;
  if (!ParseSubst(subst, escapes, type)) return;
  KB_REQUIRE(po_Subst != nullptr, kb::mod::Subst, 670);
  i_Valid = 1;
}

ct_SubstExpr::ct_SubstExpr(const ct_SubstExpr& other) { Copy(other); }

ct_SubstExpr& ct_SubstExpr::operator=(const ct_SubstExpr& other) {
  if (this != &other) Copy(other);
  return *this;
}

ct_SubstExpr::~ct_SubstExpr() { Free(); }

void ct_SubstExpr::Free() {
  while (po_Search) {
    ct_SearchElement* next = po_Search->po_Next;
    delete po_Search;
    po_Search = next;
  }
  while (po_Subst) {
    ct_SubstElement* next = po_Subst->po_Next;
    delete po_Subst;
    po_Subst = next;
  }
  for (ct_Register& r : ao_Registers) r = ct_Register{};
  i_Valid = 0;
  i_Found = 0;
}

void ct_SubstExpr::Copy(const ct_SubstExpr& other) {
  if (this == &other) return;
  Free();
  ct_SearchElement* lastSearch = nullptr;
  for (const ct_SearchElement* e = other.po_Search; e; e = e->po_Next) {
    auto* copy = new (std::nothrow) ct_SearchElement(*e);
    KB_REQUIRE(copy != nullptr, kb::mod::Subst, 255);
    AppendSearch(copy, lastSearch);
  }
  // Each register names the element at the same place in the new chain.
  for (int i = 0; i < kRegisters; ++i) {
    const ct_Register& from = other.ao_Registers[i];
    ao_Registers[i].i_Kind = from.i_Kind;
    if (!from.po_Element) continue;
    int index = 0;
    const ct_SearchElement* e = other.po_Search;
    while (e && e != from.po_Element) e = e->po_Next, ++index;
    KB_REQUIRE(e != nullptr, kb::mod::Subst, 274);
    ct_SearchElement* mine = po_Search;
    while (mine && index-- > 0) mine = mine->po_Next;
    KB_REQUIRE(mine != nullptr, kb::mod::Subst, 275);
    ao_Registers[i].po_Element = mine;
  }
  ct_SubstElement* lastSubst = nullptr;
  for (const ct_SubstElement* e = other.po_Subst; e; e = e->po_Next) {
    auto* copy = new (std::nothrow) ct_SubstElement(*e);
    KB_REQUIRE(copy != nullptr, kb::mod::Subst, 286);
    (lastSubst ? lastSubst->po_Next : po_Subst) = copy;
    lastSubst = copy;
  }
  i_Valid = other.i_Valid;
  i_Found = other.i_Found;
}

void ct_SubstExpr::AppendSearch(ct_SearchElement* e, ct_SearchElement*& last) {
  (last ? last->po_Next : po_Search) = e;
  last = e;
}

// --- Parsing -------------------------------------------------------------------

// Returns 1 when the search pattern parsed; the chain built so far stays
// either way and goes with the expression.
int ct_SubstExpr::ParseSearch(const char* p, int mode, int csens, int type) {
  ct_SearchElement* last = nullptr;
  ct_SearchElement* previous = nullptr;  // what a register tag refers to
  bool afterTag = false;
  while (*p) {
    if (*p == '#' && CalcNumber(p[1]) >= 0) {
      const int reg = CalcNumber(p[1]);
      if (!previous || ao_Registers[reg].i_Kind != -1) return 0;
      ao_Registers[reg] = ct_Register{1, previous};
      previous = nullptr;
      afterTag = true;
      p += 2;
      continue;
    }
    const int search = last == nullptr || afterTag;
    const char* text = p;
    const char* end = nullptr;
    int reg = -1;
    const bool captured = *p == '#' && p[1] == '(';
    if (captured) {
      text = p + 2;
      end = CapturedEnd(text, type);
      if (!end || end == text) return 0;
      reg = CalcNumber(end[1]);
      if (reg < 0 || ao_Registers[reg].i_Kind != -1) return 0;
      p = end + 2;
    } else {
      // The first byte is text even when it is a '#' that begins no tag.
      end = NextReference(p + CharLen(p, type), type, *p == '\\');
      p = end;
    }
    auto* e = new (std::nothrow)
        ct_SearchElement(text, static_cast<size_t>(end - text), search, mode != 0, csens, type);
    if (captured) {
      KB_REQUIRE(e != nullptr, kb::mod::Subst, 537);
    } else {
      KB_REQUIRE(e != nullptr, kb::mod::Subst, 585);
    }
    AppendSearch(e, last);
    if (!e->i_Valid) return 0;
    if (reg >= 0) ao_Registers[reg] = ct_Register{0, e};
    previous = e;
    afterTag = false;
  }
  return last != nullptr && !afterTag;
}

int ct_SubstExpr::ParseSubst(const char* p, int escapes, int type) {
  ct_SubstElement* last = nullptr;
  for (;;) {
    const char* ref = NextReference(p, type, false);
    int reg = -1;
    if (*ref == '#') {
      reg = CalcNumber(ref[1]);
      if (reg < 0 || ao_Registers[reg].i_Kind == -1) return 0;
    }
    auto* e = new (std::nothrow) ct_SubstElement(p, static_cast<size_t>(ref - p), reg, escapes, type);
    KB_REQUIRE(e != nullptr, kb::mod::Subst, 659);
    (last ? last->po_Next : po_Subst) = e;
    last = e;
    if (reg < 0) return 1;
    p = ref + 2;
  }
}

// --- Matching -------------------------------------------------------------------

unsigned ct_SubstExpr::Search(const char* text, int& pos, unsigned& len) {
  KB_REQUIRE(i_Valid, kb::mod::Subst, 709);
  KB_REQUIRE(pos >= 0, kb::mod::Subst, 710);
  pc_Start = text;
  i_Found = 0;
  // The restarts search the same text again: the expressions keep their
  // candidate starts for the length of this search.
  for (ct_SearchElement* e = po_Search; e; e = e->po_Next)
    if (e->po_Expr) e->po_Expr->UseOldPosis(1);
  if (!TestExpr(text + pos)) {
    pos = -1;
    len = 0;
    return 0;
  }
  const ct_SearchElement* last = po_Search;
  while (last->po_Next) last = last->po_Next;
  pos = static_cast<int>(po_Search->pc_MatchStart - text);
  len = static_cast<unsigned>(last->pc_MatchEnd - po_Search->pc_MatchStart);
  i_Found = 1;
  return len;
}

// All elements in order from pos; when one fails, the whole chain starts
// over one character behind the first element's last match.
int ct_SubstExpr::TestExpr(const char* pos) {
  KB_REQUIRE(i_Valid, kb::mod::Subst, 300);
  KB_REQUIRE(pos != nullptr, kb::mod::Subst, 301);
  if (pc_Start == nullptr) pc_Start = pos;
  ct_SearchElement* const first = po_Search;
  const char* cursor = pos;
  for (;;) {
    ct_SearchElement* e = first;
    while (e && MatchElement(e, cursor)) {
      cursor = e->pc_MatchEnd;
      e = e->po_Next;
    }
    if (e == nullptr) return 1;
    if (e == first) return 0;
    const char* restart = first->pc_MatchStart;
    if (*restart == '\0') return 0;
    cursor = restart + CharLen(restart, first->i_Type);
  }
}

// One element at the cursor (search 0) or from it on (search 1); a match is
// kept in the element.
int ct_SubstExpr::MatchElement(ct_SearchElement* e, const char* cursor) {
  const char* start = nullptr;
  const char* end = nullptr;
  if (e->i_Mode == 0) {
    KB_REQUIRE(e->pc_Text != nullptr, kb::mod::Subst, 325);
    const char* t = e->pc_Text;
    const int type = e->i_Type;
    const size_t n = std::strlen(t);
    if (e->i_Search) {
      if (type == 0)
        start = e->i_CSens ? std::strstr(cursor, t) : IFirstSub(cursor, t);
      else
        start = e->i_CSens ? FirstDBCSSub(cursor, t, type) : IFirstDBCSSub(cursor, t, type);
      if (!start) return 0;
    } else {
      const bool same = e->i_CSens         ? std::strncmp(cursor, t, n) == 0
                        : type == 0        ? ICompSub(cursor, t) == 0
                                           : ICompDBCSSub(cursor, t, type) == 0;
      if (!same) return 0;
      start = cursor;
    }
    end = start + n;
  } else {
    KB_REQUIRE(e->po_Expr != nullptr, kb::mod::Subst, 339);
    int at = static_cast<int>(cursor - pc_Start);
    unsigned len = 0;
    e->po_Expr->Search(pc_Start, at, len, e->i_Search);
    if (at < 0) return 0;
    start = pc_Start + at;
    end = start + len;
  }
  e->pc_MatchStart = start;
  e->pc_MatchEnd = end;
  return 1;
}

// --- Registers and the substitution ------------------------------------------

bool ct_SubstExpr::RegisterUsed(int n) const {
  return ao_Registers[n].i_Kind != -1 && ao_Registers[n].po_Element != nullptr;
}

// A gap ends where the next element's match starts: there must be one.
bool ct_SubstExpr::RegisterBounded(int n) const {
  return ao_Registers[n].i_Kind == 0 || ao_Registers[n].po_Element->po_Next != nullptr;
}

// The register must be used and bounded.
void ct_SubstExpr::RegisterText(int n, const char*& start, const char*& end) const {
  const ct_Register& r = ao_Registers[n];
  if (r.i_Kind == 0) {
    start = r.po_Element->pc_MatchStart;
    end = r.po_Element->pc_MatchEnd;
  } else {
    start = r.po_Element->pc_MatchEnd;
    end = r.po_Element->po_Next->pc_MatchStart;
  }
}

namespace {

// Copies n bytes to out + at while they fit before the last byte of cap.
void CopyCut(char* out, size_t cap, size_t at, const char* p, size_t n) {
  if (at + 1 >= cap) return;
  const size_t room = cap - 1 - at;
  std::memcpy(out + at, p, n < room ? n : room);
}

void EndCut(char* out, size_t cap, size_t len) {
  if (cap != 0) out[len < cap ? len : cap - 1] = '\0';
}

}  // namespace

unsigned ct_SubstExpr::GetSubstLen() {
  KB_REQUIRE(i_Found, kb::mod::Subst, 733);
  size_t len = 0;
  for (const ct_SubstElement* e = po_Subst; e; e = e->po_Next) {
    len += std::strlen(e->pc_Text);
    if (e->i_Register < 0) continue;
    const char* start = nullptr;
    const char* end = nullptr;
    KB_REQUIRE(RegisterUsed(e->i_Register), kb::mod::Subst, 745);
    KB_REQUIRE(RegisterBounded(e->i_Register), kb::mod::Subst, 752);
    RegisterText(e->i_Register, start, end);
    len += static_cast<size_t>(end - start);
  }
  return static_cast<unsigned>(len);
}

unsigned ct_SubstExpr::CopySubstString(char* out, size_t cap) {
  KB_REQUIRE(i_Found, kb::mod::Subst, 776);
  size_t len = 0;
  for (const ct_SubstElement* e = po_Subst; e; e = e->po_Next) {
    const size_t n = std::strlen(e->pc_Text);
    CopyCut(out, cap, len, e->pc_Text, n);
    len += n;
    if (e->i_Register < 0) continue;
    const char* start = nullptr;
    const char* end = nullptr;
    KB_REQUIRE(RegisterUsed(e->i_Register), kb::mod::Subst, 795);
    KB_REQUIRE(RegisterBounded(e->i_Register), kb::mod::Subst, 802);
    RegisterText(e->i_Register, start, end);
    CopyCut(out, cap, len, start, static_cast<size_t>(end - start));
    len += static_cast<size_t>(end - start);
  }
  EndCut(out, cap, len);
  return static_cast<unsigned>(len);
}

unsigned ct_SubstExpr::GetSubLen(char reg) {
  KB_REQUIRE(i_Found, kb::mod::Subst, 834);
  const int n = CalcNumber(reg);
  KB_REQUIRE(n >= 0, kb::mod::Subst, 838);
  const char* start = nullptr;
  const char* end = nullptr;
  KB_REQUIRE(RegisterUsed(n), kb::mod::Subst, 839);
  KB_REQUIRE(RegisterBounded(n), kb::mod::Subst, 846);
  RegisterText(n, start, end);
  return static_cast<unsigned>(end - start);
}

unsigned ct_SubstExpr::CopySubString(char reg, char* out, size_t cap) {
  KB_REQUIRE(i_Found, kb::mod::Subst, 865);
  const int n = CalcNumber(reg);
  KB_REQUIRE(n >= 0, kb::mod::Subst, 871);
  const char* start = nullptr;
  const char* end = nullptr;
  KB_REQUIRE(RegisterUsed(n), kb::mod::Subst, 872);
  KB_REQUIRE(RegisterBounded(n), kb::mod::Subst, 879);
  RegisterText(n, start, end);
  const size_t len = static_cast<size_t>(end - start);
  CopyCut(out, cap, 0, start, len);
  EndCut(out, cap, len);
  return static_cast<unsigned>(len);
}

// --- Helpers ---------------------------------------------------------------------

int ct_SubstExpr::CalcNumber(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

void ct_SubstExpr_Repl(char* text, const char* pair, char c, int type) {
  if (pair[0] == '\0' || pair[1] == '\0') return;  // no two-byte sequence to find
  char* p = text;
  while ((p = type != 0 ? FirstDBCSSub(p, pair, type) : std::strstr(p, pair)) != nullptr) {
    *p = c;
    std::memmove(p + 1, p + 2, std::strlen(p + 2) + 1);
  }
}
