// Substitution expressions and the string editor from outside:
// "flags search NUL replacement NUL text". The flags byte picks the mode
// (literal or regular elements), the case mode, the language type (0, 1 or
// -1), whether the replacement resolves escapes, and what the editor
// searches with: a text, a regular expression or the substitution
// expression.
//
// Checks: every match lies inside the text; the substitution's length is
// what its copy writes; ReplaceAll leaves the string and the editor as
// Search and Replace in turn do; ReplaceAllRecursive ends, and says it was
// stopped only at its bound or at the string's longest length.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/stred.h"
#include "kelbrin/subst.h"

namespace {

using String = ct_StrEd::String;

constexpr int kTypes[4] = {0, 1, -1, 0};

void CheckSearch(ct_SubstExpr& e, const std::string& text) {
  int from = 0;
  while (from <= static_cast<int>(text.size())) {
    int pos = from;
    unsigned len = 0;
    e.Search(text.c_str(), pos, len);
    if (pos < 0) return;
    FUZZ_CHECK(pos >= from && pos <= static_cast<int>(text.size()));
    FUZZ_CHECK(len <= text.size() - static_cast<size_t>(pos));
    const unsigned n = e.GetSubstLen();
    std::vector<char> out(n + 1, '?');
    FUZZ_CHECK(e.CopySubstString(out.data(), out.size()) == n);
    FUZZ_CHECK(out[n] == '\0');
    for (int r = 0; r < ct_SubstExpr::kRegisters; ++r) {
      if (e.ao_Registers[r].i_Kind == -1) continue;
      const char reg = static_cast<char>(r < 10 ? '0' + r : 'A' + r - 10);
      const unsigned m = e.GetSubLen(reg);
      std::vector<char> sub(m + 1, '?');
      FUZZ_CHECK(e.CopySubString(reg, sub.data(), sub.size()) == m);
    }
    from = pos + static_cast<int>(len > 0 ? len : 1);
  }
}

// The editor's search, set up from the flags; false when it cannot search.
struct Editor {
  bool Set(int kind, const std::string& search, const std::string& repl, const ct_SubstExpr& subst, int csens,
           int type, const std::string& text) {
    str = String(text.c_str());
    ed.Assign(&str);
    switch (kind) {
      case 0:
        if (search.empty()) return false;
        ed.SetSearch(search.c_str(), repl.c_str(), csens, 1);
        return true;
      case 1:
        regexpr = ct_RegExpr(search.c_str(), csens, type);
        if (!regexpr.i_Valid) return false;
        ed.SetSearch(&regexpr, repl.c_str(), 1);
        return true;
      default:
        expr = subst;
        if (!expr.i_Valid) return false;
        ed.SetSearch(&expr, 1);
        return true;
    }
  }
  // The length the string would have after replacing the current match.
  size_t LengthAfterReplace(int kind, size_t replLen) {
    const size_t with = kind == 2 ? expr.GetSubstLen() : replLen;
    return str.GetLen() - static_cast<size_t>(ed.GetLen()) + with;
  }
  String str{};
  ct_RegExpr regexpr{};
  ct_SubstExpr expr{};
  ct_StrEd ed{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  const int mode = flags & 1;
  const int csens = flags >> 1 & 1;
  const int type = kTypes[flags >> 2 & 3];
  const int escapes = flags >> 4 & 1;
  const int kind = (flags >> 5 & 3) % 3;
  const std::string search = in.Until('\0');
  const std::string repl = in.Until('\0');
  const std::string text = in.Until('\0');

  ct_SubstExpr subst(search.c_str(), repl.c_str(), mode, csens, type, escapes);
  if (subst.i_Valid) CheckSearch(subst, text);
  ct_SubstExpr copy(subst);
  FUZZ_CHECK(copy.i_Valid == subst.i_Valid);

  // Step by step, stopping before the string would pass its longest length
  // (a refusal of the string, not of the editor).
  Editor step;
  if (!step.Set(kind, search, repl, subst, csens, type, text)) return 0;
  bool fits = true;
  unsigned steps = 0;
  for (step.ed.Search(); step.ed.Found(); step.ed.Search()) {
    if (step.LengthAfterReplace(kind, repl.size()) > String::kMaxLen) {
      fits = false;
      break;
    }
    step.ed.Replace();
    FUZZ_CHECK(++steps <= 2 * text.size() + 2);
  }
  if (fits) {
    Editor all;
    all.Set(kind, search, repl, subst, csens, type, text);
    all.ed.ReplaceAll();
    FUZZ_CHECK(std::strcmp(all.str.GetStr(), step.str.GetStr()) == 0);
    FUZZ_CHECK(all.ed.i_Pos == step.ed.i_Pos && all.ed.i_Len == step.ed.i_Len);
    FUZZ_CHECK(all.ed.i_Ready == step.ed.i_Ready && all.ed.i_Found == step.ed.i_Found);
  }

  Editor recursive;
  recursive.Set(kind, search, repl, subst, csens, type, text);
  if (recursive.ed.ReplaceAllRecursive() == 0) {
    // Stopped: the next replacement would pass the longest length, or the
    // bound was reached.
    FUZZ_CHECK(recursive.ed.Found() == 1);
  }
  return 0;
}
