#include "kelbrin/regexpr_term.h"

#include <cstring>

#include "kelbrin/charstr.h"
#include "kelbrin/regexpr_scan.h"

namespace {

// The bytes one repetition of a supported element takes, as its test in
// TestMatchExpr decides them (one byte a repetition: no language type).
void FillTakes(const ct_SimpleExpr& e, std::array<uint8_t, 256>& takes) {
  for (unsigned b = 0; b < 256; ++b) {
    bool take = false;
    switch (e.i_Kind) {
      case ct_SimpleExpr::kAnyChar:
        take = b != 0 && b != '\n';
        break;
      case ct_SimpleExpr::kSet:
        take = e.pc_Text[b] != 0;
        break;
      case ct_SimpleExpr::kChar:
        take = e.i_CSens ? b == e.c_Char : kb::kBaseUpper[b] == kb::kBaseUpper[e.c_Char];
        break;
      default:
        break;
    }
    takes[b] = take ? 1 : 0;
  }
}

}  // namespace

bool ct_RegExprTerm::Compile(const ct_RegExpr& expr) {
  *this = ct_RegExprTerm();
  if (!ct_RegExprScan::Supports(expr)) return false;
  bool starting = true;  // the elements StartNormal asks for a candidate
  for (const ct_SimpleExpr* e = expr.po_Elements; e; e = e->po_Next) {
    Element& el = a_Elements.emplace_back();
    const bool once = e->i_Repeat == ct_SimpleExpr::kOnce || e->i_Repeat == ct_SimpleExpr::kOneOrMore;
    el.u_Min = once ? 1 : 0;
    el.u_Max = e->i_Repeat == ct_SimpleExpr::kOnce || e->i_Repeat == ct_SimpleExpr::kOptional
                   ? 1
                   : static_cast<uint16_t>(ct_SimpleExpr::kMaxCount);
    if (e->i_Kind == ct_SimpleExpr::kString) {
      el.po_String = e;
      b_StringStarts = b_StringStarts || starting;
    } else {
      FillTakes(*e, el.a_Takes);
      // A candidate scan never stops on the NUL.
      if (starting)
        for (unsigned b = 1; b < 256; ++b) a_Starts[b] |= el.a_Takes[b];
    }
    if (once) starting = false;
  }
  unsigned starts = 0;
  for (unsigned b = 1; b < 256; ++b)
    if (a_Starts[b]) ++starts, i_StartByte = static_cast<int>(b);
  if (starts != 1) i_StartByte = -1;
  po_First = expr.po_Elements;
  return true;
}

// The first position from p on where one of the elements that may begin
// the term can begin, as the elements' candidate scans find it.
const char* ct_RegExprTerm::FindStart(const char* p) const {
  if (b_StringStarts) return po_First->StartNormal(p);
  if (i_StartByte > 0) return std::strchr(p, static_cast<char>(i_StartByte));
  for (; *p; ++p)
    if (a_Starts[static_cast<unsigned char>(*p)]) return p;
  return nullptr;
}

// Each element takes all it can and gives none back.
bool ct_RegExprTerm::MatchAt(const char* p, const char*& end) const {
  const char* q = p;
  for (const Element& el : a_Elements) {
    if (el.po_String) {
      const char* next = nullptr;
      if (!el.po_String->TestMatchExpr(q, next)) return false;
      q = next;
      continue;
    }
    unsigned n = 0;
    while (n < el.u_Max && el.a_Takes[static_cast<unsigned char>(*q)]) ++q, ++n;
    if (n < el.u_Min) return false;
  }
  end = q;
  return true;
}

void ct_RegExprTerm::First(const char* text, int& pos, unsigned& len) const {
  pos = -1;
  len = 0;
  if (!po_First) return;
  for (const char* p = text;;) {
    const char* candidate = FindStart(p);
    if (!candidate) return;
    const char* end = nullptr;
    if (MatchAt(candidate, end)) {
      pos = static_cast<int>(candidate - text);
      len = static_cast<unsigned>(end - candidate);
      return;
    }
    if (*candidate == '\0') return;
    p = candidate + 1;
  }
}
