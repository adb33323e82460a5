// Candidate starts of a forward search. A term is tested only where its
// first element can begin (found with the string scans of the character
// functions), and a negated term only where the rules for negated elements
// allow. Every rule answers a position at or after the one it is asked from,
// so a search always moves forward and ends.
#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "kelbrin/regexpr.h"

namespace {

inline const char* Earlier(const char* a, const char* b) {
  if (!a) return b;
  if (!b) return a;
  return a < b ? a : b;
}

bool ExprMayBeEmpty(const ct_RegExpr* e);

// Whether an element can match without taking a character, so that the
// element behind it may begin the term: by its repetition, or as a group
// whose expression can. Anchors count too. Saying yes too often only costs
// a test at another candidate.
bool MayBeEmpty(const ct_SimpleExpr* e) {
  if (e->i_Repeat == ct_SimpleExpr::kOptional || e->i_Repeat == ct_SimpleExpr::kAnyCount) return true;
  if (e->i_Kind == ct_SimpleExpr::kLineStart || e->i_Kind == ct_SimpleExpr::kLineEnd) return true;
  return e->i_Kind == ct_SimpleExpr::kGroup && ExprMayBeEmpty(e->po_Group);
}

// An alternative can match empty when it is negated (zero width) or when
// every element of its first term can; groups nest at most
// ct_RegExpr::kMaxGroupDepth deep.
bool ExprMayBeEmpty(const ct_RegExpr* e) {
  for (const ct_RegExpr* alt = e; alt; alt = alt->GetOrExpr()) {
    if (alt->i_Negated) return true;
    bool all = true;
    for (const ct_SimpleExpr* x = alt->po_Elements; x && all; x = x->po_Next) all = MayBeEmpty(x);
    if (all) return true;
  }
  return false;
}

}  // namespace

// Where this element alone can begin, from p on.
const char* ct_SimpleExpr::OwnStart(const char* p) const {
  const char* S = ct_RegExpr::pc_Start;
  switch (i_Kind) {
    case kLineStart: {
      if (p == S || p[-1] == '\n') return p;
      const char* lf = std::strchr(p, '\n');
      return lf ? lf + 1 : nullptr;
    }
    case kLineEnd: {
      const char* lf = std::strchr(p, '\n');
      return lf ? lf : p + std::strlen(p);
    }
    case kAnyChar:
      while (*p == '\n') ++p;
      return *p ? p : nullptr;
    case kSet:
      for (; *p; p += CharLen(p))
        if (SetHas(*p)) return p;
      return nullptr;
    case kChar: {
      const char c = static_cast<char>(c_Char);
      if (i_Type == 0) return i_CSens ? std::strchr(p, c) : IFirstChar(p, c);
      return i_CSens ? FirstDBCSChar(p, c, i_Type) : IFirstDBCSChar(p, c, i_Type);
    }
    case kString:
      if (i_Type == 0) return i_CSens ? std::strstr(p, pc_Text) : IFirstSub(p, pc_Text);
      return i_CSens ? FirstDBCSSub(p, pc_Text, i_Type) : IFirstDBCSSub(p, pc_Text, i_Type);
    case kGroup: {
      const char* best = nullptr;
      for (ct_RegExpr* alt = po_Group; alt; alt = alt->GetOrExpr()) best = Earlier(best, alt->StartMatchSeq(p));
      return best;
    }
    default:
      KB_REQUIRE(false, kb::mod::RegExpr, 545);
      return nullptr;
  }
}

// An element that may match empty (by its repetition, or a group whose
// expression can) lets the element behind it begin the term.
const char* ct_SimpleExpr::StartNormal(const char* p) const {
  const char* best = nullptr;
  for (const ct_SimpleExpr* e = this; e; e = e->po_Next) {
    best = Earlier(best, e->OwnStart(p));
    switch (e->i_Repeat) {
      case kOnce: case kOneOrMore:
        if (e->i_Kind != kGroup || !ExprMayBeEmpty(e->po_Group)) return best;
        break;
      case kOptional: case kAnyCount: break;
      default: KB_REQUIRE(false, kb::mod::RegExpr, 568);
    }
  }
  return best;
}

// A negated term is tried where its first element does not match, and mostly
// only where the character before does not match either.
const char* ct_SimpleExpr::StartNeg(const char* s) const {
  const char* S = ct_RegExpr::pc_Start;
  switch (i_Kind) {
    case kLineStart:
      KB_REQUIRE(i_Repeat == kOnce, kb::mod::RegExpr, 849);
      for (const char* q = s; *q; ++q)
        if (q != S && q[-1] != '\n') return q;
      return nullptr;
    case kLineEnd:
      KB_REQUIRE(i_Repeat == kOnce, kb::mod::RegExpr, 849);
      if (s == S) return s;
      for (const char* q = s;; ++q) {
        if (q[-1] != '\n') return q;
        if (*q == '\0') return nullptr;
      }
    case kAnyChar: {
      if (s == S) return s;
      const char* lf = std::strchr(s - 1, '\n');
      return lf ? lf + 1 : nullptr;
    }
    case kSet:
    case kChar: {
      auto matches = [this](char c) { return i_Kind == kSet ? SetHas(c) : CharIs(c); };
      const char* q = s;
      if (s == S) {
        if (!matches(*S)) return S;
      } else {
        q = s - 1;
      }
      // q is the character before the candidate q + 1.
      for (; q[0] != '\0' && q[1] != '\0'; ++q)
        if (!matches(q[0]) && !matches(q[1])) return q + 1;
      return nullptr;
    }
    case kString: {
      const size_t a = std::strlen(pc_Text);
      const char* end = s + std::strlen(s);
      const char* q = s;
      if (static_cast<size_t>(s - S) < a) {
        if (!StringAt(s)) return s;
      } else {
        q = s - a;
      }
      // q is a places before the candidate q + a.
      for (; q + a < end; ++q)
        if (!StringAt(q) && !StringAt(q + a)) return q + a;
      return nullptr;
    }
    case kGroup: {
      // A position every alternative's first element accepts: apply the rules
      // in turn until none moves it. Each rule only moves forward.
      const char* q = s;
      for (bool moved = true; moved;) {
        moved = false;
        for (ct_RegExpr* alt = po_Group; alt; alt = alt->GetOrExpr()) {
          KB_REQUIRE(alt->po_Elements != nullptr, kb::mod::RegExpr, 1240);
          const char* r = alt->po_Elements->StartNeg(q);
          if (!r) return nullptr;
          if (r != q) {
            q = r;
            moved = true;
          }
        }
      }
      return q;
    }
    default:
      KB_REQUIRE(false, kb::mod::RegExpr, 822);
      return nullptr;
  }
}

// Candidates are cached per term: a later question from a position that the
// last answer still covers gets the same answer. That holds only where the
// answer is the first of a fixed set of positions at or after the one asked
// from, which a negated term's is not.
const char* ct_RegExpr::StartMatchSeq(const char* p) {
  KB_REQUIRE(po_Elements != nullptr, kb::mod::RegExpr, 1240);
  if (!i_CacheStarts) return StartsNeg() ? po_Elements->StartNeg(p) : po_Elements->StartNormal(p);
  if (pc_CacheText == pc_Start && pc_CacheText != nullptr && p >= pc_CacheFrom &&
      (pc_CacheStart == nullptr || pc_CacheStart >= p))
    return pc_CacheStart;
  const char* r = po_Elements->StartNormal(p);
  pc_CacheText = pc_Start;
  pc_CacheFrom = p;
  pc_CacheStart = r;
  return r;
}
