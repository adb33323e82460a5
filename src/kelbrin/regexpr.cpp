// Compiling, copying and destroying regular expressions. Chains of elements
// and of terms are walked by loops; only group nesting recurses, and that is
// capped at ct_RegExpr::kMaxGroupDepth.
#include "kelbrin/regexpr.h"

#include <cstring>
#include <new>
#include <vector>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"

namespace {

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
inline bool IsDoubleByteType(int type) { return type >= 1 && type <= 4; }

// Bytes that end a literal run.
inline bool EndsRun(char c) {
  switch (c) {
    case '\0': case '$': case '&': case '(': case ')': case '.':
    case '[': case '^': case '|': case '*': case '+': case '?':
      return true;
    default:
      return false;
  }
}

inline bool EndsTerm(char c) { return c == '\0' || c == '&' || c == ')' || c == '|'; }

char EscapedByte(char c) {
  switch (c) {
    case 'b': return '\x08';
    case 'c': return '\x1F';
    case 'e': return '\x1B';
    case 'f': return '\x0C';
    case 'n': return '\x0A';
    case 'o': return '\x1E';
    case 'r': return '\x0D';
    case 's': return '\x20';
    case 't': return '\x09';
    default: return c;
  }
}

// One character of a run: an escape, a double-byte character or a byte.
// Writes its bytes to out (when given) and returns their number, 0 when the
// pattern ends inside the character.
int RunChar(const char*& p, int type, char* out) {
  const char* q = p;
  char first = *q;
  if (first == '\\') {
    if (q[1] == '\0') return 0;
    first = EscapedByte(q[1]);
    q += 2;
  } else {
    ++q;
  }
  int n = 1;
  if (out) out[0] = first;
  // A double-byte character stays whole, also behind a backslash, so a trail
  // byte that looks like an operator is never read as one.
  if (IsDBCSLeadByte(first, type)) {
    if (*q == '\0') return 0;
    if (out) out[1] = *q;
    ++q;
    n = 2;
  }
  p = q;
  return n;
}

// Whether any term of the expression, in any nested group, is negated, or
// joined to the next by `&`.
bool HasTerm(const ct_RegExpr* expr, bool (*test)(const ct_RegExpr*)) {
  for (const ct_RegExpr* t = expr; t; t = t->po_NextTerm) {
    if (test(t)) return true;
    for (const ct_SimpleExpr* e = t->po_Elements; e; e = e->po_Next)
      if (e->i_Kind == ct_SimpleExpr::kGroup && e->po_Group && HasTerm(e->po_Group, test)) return true;
  }
  return false;
}
bool HasNegation(const ct_RegExpr* expr) {
  return HasTerm(expr, [](const ct_RegExpr* t) { return t->i_Negated != 0; });
}
bool HasFollowedBy(const ct_RegExpr* expr) {
  return HasTerm(expr, [](const ct_RegExpr* t) { return t->i_Connector == ct_RegExpr::kFollowedBy; });
}

// Whether a term's candidate start from a position depends on more than the
// bytes from that position on: a negated term's does (its rules look back,
// and treat the first bytes of the text apart), a double-byte term's does
// (its scans step character by character from where they begin, so a start
// inside a character sees other characters), and so does that of a term
// whose candidates come from a group with such an alternative. An answer for
// an earlier position then says nothing about a later one.
bool CandidatesLookBack(const ct_RegExpr* term) {
  if (term->StartsNeg()) return true;
  if (term->po_Elements && IsDoubleByteType(term->po_Elements->i_Type)) return true;
  for (const ct_SimpleExpr* e = term->po_Elements; e; e = e->po_Next) {
    if (e->i_Kind == ct_SimpleExpr::kGroup && e->po_Group)
      for (const ct_RegExpr* alt = e->po_Group; alt; alt = alt->GetOrExpr())
        if (CandidatesLookBack(alt)) return true;
    if (e->i_Repeat != ct_SimpleExpr::kOptional && e->i_Repeat != ct_SimpleExpr::kAnyCount) break;
  }
  return false;
}

}  // namespace

// --- ct_SimpleExpr ---------------------------------------------------------

ct_SimpleExpr::ct_SimpleExpr(const ct_SimpleExpr& other) {
  CopyOne(other);
  ct_SimpleExpr* tail = this;
  for (const ct_SimpleExpr* src = other.po_Next; src; src = src->po_Next) {
    ct_SimpleExpr* link = new (std::nothrow) ct_SimpleExpr;
    KB_REQUIRE(link != nullptr, kb::mod::RegExpr, 72);
    tail->po_Next = link;
    link->CopyOne(*src);
    tail = link;
  }
}

void ct_SimpleExpr::CopyOne(const ct_SimpleExpr& other) {
  switch (other.i_Kind) {
    case kSet:
      pc_Text = new (std::nothrow) char[256];
      KB_REQUIRE(pc_Text != nullptr, kb::mod::RegExpr, 40);
      std::memcpy(pc_Text, other.pc_Text, 256);
      break;
    case kString: {
      const size_t n = std::strlen(other.pc_Text) + 1;
      pc_Text = new (std::nothrow) char[n];
      KB_REQUIRE(pc_Text != nullptr, kb::mod::RegExpr, 52);
      std::memcpy(pc_Text, other.pc_Text, n);
      break;
    }
    case kGroup:
      po_Group = new (std::nothrow) ct_RegExpr(*other.po_Group);
      KB_REQUIRE(po_Group != nullptr, kb::mod::RegExpr, 60);
      break;
    case kInvalid: case kLineStart: case kLineEnd: case kAnyChar: case kChar:
      break;  // nothing owned (an invalid element's leftovers are not copied)
    default:
      KB_REQUIRE(false, kb::mod::RegExpr, 65);
  }
  i_Kind = other.i_Kind;
  i_Repeat = other.i_Repeat;
  i_CSens = other.i_CSens;
  i_Type = other.i_Type;
  c_Char = other.c_Char;
}

ct_SimpleExpr::ct_SimpleExpr(const char*& pattern, int csens, int type, int depth) {
  KB_REQUIRE(pattern != nullptr, kb::mod::RegExpr, 86);
  KB_REQUIRE(*pattern != '\0', kb::mod::RegExpr, 87);
  ParseOne(pattern, csens, type, depth);
  ct_SimpleExpr* tail = this;
  while (tail->i_Kind != kInvalid && !EndsTerm(*pattern)) {
    ct_SimpleExpr* link = new (std::nothrow) ct_SimpleExpr;
    KB_REQUIRE(link != nullptr, kb::mod::RegExpr, 438);
    tail->po_Next = link;
    link->ParseOne(pattern, csens, type, depth);
    tail = link;
  }
  // An invalid element makes the whole term invalid.
  if (tail->i_Kind == kInvalid)
    for (ct_SimpleExpr* e = this; e; e = e->po_Next) e->i_Kind = kInvalid;
}

ct_SimpleExpr::~ct_SimpleExpr() {
  delete[] pc_Text;
  delete po_Group;
  ct_SimpleExpr* rest = po_Next;
  while (rest) {
    ct_SimpleExpr* after = rest->po_Next;
    rest->po_Next = nullptr;  // so its destructor does not walk the chain again
    delete rest;
    rest = after;
  }
}

void ct_SimpleExpr::ParseOne(const char*& p, int csens, int type, int depth) {
  i_CSens = csens ? 1 : 0;
  i_Type = static_cast<int16_t>(type);
  int ok = 1;
  int16_t kind = kInvalid;
  switch (*p) {
    case '^': kind = kLineStart; ++p; break;
    case '$': kind = kLineEnd; ++p; break;
    case '.': kind = kAnyChar; ++p; break;
    case '[': ++p; ok = ScanSet(p); kind = kSet; break;
    case '(': ++p; ok = ScanExpr(p, depth); kind = kGroup; break;
    case '&': case ')': case '*': case '+': case '?': case ']': case '|':
      ok = 0;
      break;
    default:
      ok = ScanString(p);
      kind = i_Kind;  // ScanString chose one character or string
      break;
  }
  if (!ok) {
    i_Kind = kInvalid;
    return;
  }
  switch (*p) {
    case '?': i_Repeat = kOptional; ++p; break;
    case '*': i_Repeat = kAnyCount; ++p; break;
    case '+': i_Repeat = kOneOrMore; ++p; break;
    default: i_Repeat = kOnce; break;
  }
  if ((kind == kLineStart || kind == kLineEnd) && i_Repeat != kOnce) kind = kInvalid;
  i_Kind = kind;
}

int ct_SimpleExpr::ScanChar(const char*& p, char& c) {
  if (*p == '\\') {
    if (p[1] == '\0') return 0;
    c = EscapedByte(p[1]);
    p += 2;
  } else {
    c = *p++;
  }
  return 1;
}

int ct_SimpleExpr::ScanString(const char*& p) {
  // First pass: find the run's extent and give back its last character when a
  // repetition follows two or more characters.
  const char* start = p;
  const char* q = p;
  const char* last = p;
  size_t bytes = 0;
  size_t lastBytes = 0;
  unsigned chars = 0;
  while (!EndsRun(*q)) {
    last = q;
    const int n = RunChar(q, i_Type, nullptr);
    if (n == 0) return 0;
    bytes += n;
    lastBytes = n;
    ++chars;
  }
  if (chars >= 2 && (*q == '*' || *q == '+' || *q == '?')) {
    q = last;
    bytes -= lastBytes;
  }
  if (bytes == 1) {
    char c[2] = {};
    RunChar(start, i_Type, c);
    c_Char = Byte(c[0]);
    i_Kind = kChar;
  } else {
    pc_Text = new (std::nothrow) char[bytes + 1];
    KB_REQUIRE(pc_Text != nullptr, kb::mod::RegExpr, 175);
    char* out = pc_Text;
    for (const char* r = start; r < q;) out += RunChar(r, i_Type, out);
    *out = '\0';
    i_Kind = kString;
  }
  p = q;
  return 1;
}

int ct_SimpleExpr::ScanSet(const char*& p) {
  pc_Text = new (std::nothrow) char[256];
  KB_REQUIRE(pc_Text != nullptr, kb::mod::RegExpr, 261);
  char member = 1;
  if (*p == '!') {
    std::memset(pc_Text, 1, 256);
    pc_Text[0] = 0;
    member = 0;
    ++p;
  } else {
    std::memset(pc_Text, 0, 256);
  }
  while (*p != ']') {
    if (*p == '\0') return 0;
    char lo = 0;
    if (!ScanChar(p, lo) || IsDBCSLeadByte(lo, i_Type)) return 0;
    char hi = lo;
    if (*p == '-') {
      ++p;
      if (*p == '\0' || !ScanChar(p, hi) || IsDBCSLeadByte(hi, i_Type)) return 0;
      if (Byte(hi) < Byte(lo)) return 0;
    }
    for (unsigned b = Byte(lo); b <= Byte(hi); ++b) {
      if (i_CSens || (b >= 0x80 && IsDoubleByteType(i_Type))) {
        pc_Text[b] = member;
      } else {
        // Both case forms, and the byte itself: 0xDE is neither its own upper
        // nor its own lower form in the base tables.
        pc_Text[b] = member;
        pc_Text[kb::kBaseUpper[b]] = member;
        pc_Text[kb::kBaseLower[b]] = member;
      }
    }
  }
  ++p;
  return 1;
}

int ct_SimpleExpr::ScanExpr(const char*& p, int depth) {
  if (depth >= ct_RegExpr::kMaxGroupDepth) return 0;
  po_Group = new (std::nothrow) ct_RegExpr;
  KB_REQUIRE(po_Group != nullptr, kb::mod::RegExpr, 401);
  po_Group->Scan(p, i_CSens, i_Type, depth + 1);
  if (!po_Group->i_Valid) return 0;
  p = po_Group->pc_ScanPos;
  if (*p != ')') return 0;
  ++p;
  return 1;
}

// --- ct_RegExpr: construction ----------------------------------------------

ct_RegExpr::ct_RegExpr(const char* pattern, int csens, int type) { Scan(pattern, csens, type); }

ct_RegExpr::ct_RegExpr(const ct_RegExpr& other) { Copy(other); }

ct_RegExpr& ct_RegExpr::operator=(const ct_RegExpr& other) {
  if (this != &other) {
    Free();
    Copy(other);
  }
  return *this;
}

ct_RegExpr& ct_RegExpr::operator=(const char* pattern) {
  Free();
  Scan(pattern, 1, 0);
  return *this;
}

ct_RegExpr::~ct_RegExpr() { Free(); }

// Empties the term and drops the terms behind it; the old-positions setting
// stays.
void ct_RegExpr::Free() {
  delete po_Elements;
  po_Elements = nullptr;
  ct_RegExpr* rest = po_NextTerm;
  po_NextTerm = nullptr;
  while (rest) {
    ct_RegExpr* after = rest->po_NextTerm;
    rest->po_NextTerm = nullptr;
    delete rest;
    rest = after;
  }
  i_Valid = 0;
  pc_ScanPos = nullptr;
  i_Negated = 0;
  i_Connector = kNone;
  pc_CacheText = pc_CacheFrom = pc_CacheStart = nullptr;
  i_Plain = 0;
  i_FailMemo = 0;
  u_FailSearch = 0;
  pc_FailFrom = nullptr;
}

void ct_RegExpr::Scan(const char* pattern, int csens, int type, int depth) {
  Free();
  const char* p = pattern;
  int valid = 0;
  for (ct_RegExpr* term = this;;) {
    if (p && *p == '!') {
      term->i_Negated = 1;
      ++p;
    }
    if (p && *p == '\0') break;  // nothing after the connector or the '!'
    term->po_Elements = new (std::nothrow) ct_SimpleExpr(p, csens, type, depth);
    KB_REQUIRE(term->po_Elements != nullptr, kb::mod::RegExpr, 1142);
    if (term->po_Elements->i_Kind == ct_SimpleExpr::kInvalid) break;
    if (*p != '&' && *p != '|') {  // the end of the pattern or a ')'
      valid = 1;
      break;
    }
    term->i_Connector = *p == '&' ? kFollowedBy : kOr;
    ++p;
    term->po_NextTerm = new (std::nothrow) ct_RegExpr;
    KB_REQUIRE(term->po_NextTerm != nullptr, kb::mod::RegExpr, 1151);
    term = term->po_NextTerm;
  }
  // Every term records the whole expression's validity and where parsing
  // stopped, so a group continues behind its expression.
  for (ct_RegExpr* t = this; t; t = t->po_NextTerm) {
    t->i_Valid = static_cast<int16_t>(valid);
    t->pc_ScanPos = p;
  }
  if (valid) MarkFailMemo();
}

// Which shortcuts of the forward search hold for each term (see the header).
// A term is plain when matching it at a position depends on that position
// alone: not negated, not passing over a leading negated group, and no group
// that searches `&` followers through candidate caches whose answers depend
// on their history (negated or double-byte terms). Its failed forward search
// predicts later ones when, in addition, its candidates are plain byte
// predicates (no negation, no double-byte stepping) and the same holds for
// the `&` followers it waits for.
void ct_RegExpr::MarkFailMemo() {
  std::vector<ct_RegExpr*> terms;
  for (ct_RegExpr* t = this; t; t = t->po_NextTerm) terms.push_back(t);
  bool followersOk = true;
  for (auto it = terms.rbegin(); it != terms.rend(); ++it) {
    ct_RegExpr* t = *it;
    if (t->i_Connector != kFollowedBy) followersOk = true;
    const bool doubleByte = t->po_Elements && IsDoubleByteType(t->po_Elements->i_Type);
    bool pure = !t->i_Negated && t->po_Elements && !t->StartsNeg();
    bool predicates = pure && !doubleByte;
    for (const ct_SimpleExpr* e = t->po_Elements; pure && e; e = e->po_Next) {
      if (e->i_Kind != ct_SimpleExpr::kGroup) continue;
      const bool negation = HasNegation(e->po_Group);
      if (negation) predicates = false;
      if (HasFollowedBy(e->po_Group) && (negation || doubleByte)) pure = predicates = false;
    }
    t->i_Plain = pure;
    t->i_CacheStarts = !CandidatesLookBack(t);
    t->i_FailMemo = predicates && followersOk;
    followersOk = t->i_FailMemo;
  }
}

void ct_RegExpr::Copy(const ct_RegExpr& other) {
  ct_RegExpr* dst = this;
  for (const ct_RegExpr* src = &other;;) {
    KB_REQUIRE(src->i_Connector == kNone || src->po_NextTerm != nullptr, kb::mod::RegExpr, 1110);
    dst->i_Valid = src->i_Valid;
    dst->pc_ScanPos = src->pc_ScanPos;
    dst->i_Negated = src->i_Negated;
    dst->i_Connector = src->i_Connector;
    dst->i_UseOldPosis = src->i_UseOldPosis;
    dst->i_Plain = src->i_Plain;
    dst->i_FailMemo = src->i_FailMemo;
    dst->i_CacheStarts = src->i_CacheStarts;
    dst->pc_CacheText = dst->pc_CacheFrom = dst->pc_CacheStart = nullptr;
    if (src->po_Elements) {
      dst->po_Elements = new (std::nothrow) ct_SimpleExpr(*src->po_Elements);
      KB_REQUIRE(dst->po_Elements != nullptr, kb::mod::RegExpr, 1105);
    }
    if (src->i_Connector == kNone) break;
    dst->po_NextTerm = new (std::nothrow) ct_RegExpr;
    KB_REQUIRE(dst->po_NextTerm != nullptr, kb::mod::RegExpr, 1114);
    dst = dst->po_NextTerm;
    src = src->po_NextTerm;
  }
}

// --- ct_RegExpr: queries and caches ------------------------------------------

void ct_RegExpr::UseOldPosis(int on) {
  i_UseOldPosis = static_cast<int16_t>(on);
  ClearOldPosis();
}

void ct_RegExpr::ClearOldPosis() {
  for (ct_RegExpr* t = this; t; t = t->po_NextTerm) {
    t->pc_CacheText = t->pc_CacheFrom = t->pc_CacheStart = nullptr;
    for (ct_SimpleExpr* e = t->po_Elements; e; e = e->po_Next)
      if (e->i_Kind == ct_SimpleExpr::kGroup && e->po_Group) e->po_Group->ClearOldPosis();
  }
}

int ct_RegExpr::StartsNeg() const {
  for (const ct_RegExpr* t = this;;) {
    if (t->i_Negated) return 1;
    const ct_SimpleExpr* first = t->po_Elements;
    if (!first || first->i_Kind != ct_SimpleExpr::kGroup || !first->po_Group) return 0;
    t = first->po_Group;
  }
}

int ct_RegExpr::IsCSens() const { return po_Elements ? po_Elements->i_CSens : 1; }

ct_RegExpr* ct_RegExpr::GetOrExpr() const {
  const ct_RegExpr* t = this;
  while (t->i_Connector == kFollowedBy && t->po_NextTerm) t = t->po_NextTerm;
  return t->i_Connector == kOr ? t->po_NextTerm : nullptr;
}
