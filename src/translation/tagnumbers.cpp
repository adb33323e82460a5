// The number check: every number of the source, converted to the target's
// decimal and thousands separators, must stand among the target's numbers.
#include <list>

#include "kelbrin/regexpr.h"
#include "kelbrin/stred.h"
#include "kelbrin/subst.h"
#include "translation/tagrules.h"

namespace {

using Text = ct_TagRuleSet::Text;

// A number is an optional sign and digits not followed by '@' or '>' (so
// digits inside a tag's name or before its end are no number); with
// separators kept, '.' or ',' and more digits, any number of times.
constexpr char kNumberWithSeparators[] = "[-+]?[0-9]+(![@>])([.,][0-9]+)*";
constexpr char kNumberAlone[] = "[-+]?[0-9]+(![@>])";
// A digit, three digits and a separator in registers 0, 1 and 2.
constexpr char kGroupOfThree[] = "#([0-9])0#([0-9][0-9][0-9])1#([,.xy])2";

// A converted '.' stands as 'x' and a converted ',' as 'y' between the two
// steps, so no character is converted twice, also when both choices swap
// the separators.
void ReplaceAll(Text& s, const char* what, const char* with) {
  ct_StrEd ed;
  ed.Assign(&s);
  ed.SetSearch(what, with, 1, 1);
  ed.ReplaceAll();
}

void InsertSeparator(Text& s, char mark) {
  const char with[] = {'#', '0', mark, '#', '1', '#', '2', '\0'};
  ct_SubstExpr e(kGroupOfThree, with, 1, 1, 0, 1);
  if (!e.i_Valid) return;
  ct_StrEd ed;
  ed.Assign(&s);
  ed.SetSearch(&e, 1);
  ed.ReplaceAll();
}

// One separator between the first digit and the three behind it: the
// number gets an end mark so that its last group has a separator behind it.
void MakeThousands(Text& s, char end, char mark) {
  if (s.GetLen() == 0 || s[s.GetLen() - 1] != end) s.Append(end);
  InsertSeparator(s, mark);
  if (s.GetLen() != 0 && s[s.GetLen() - 1] == end) s.Cut(s.GetLen() - 1);
}

std::list<std::string> Numbers(const Text& text, ct_RegExpr& number) {
  std::list<std::string> found;
  int pos = 0;
  while (static_cast<unsigned>(pos) < text.GetLen()) {
    unsigned len = 0;
    number.Search(text.GetStr(), pos, len, 1);
    if (pos < 0 || len == 0) break;
    found.emplace_back(text.GetStr() + pos, len);
    pos += static_cast<int>(len);
  }
  return found;
}

}  // namespace

std::string ct_TagRuleSet::ConvertNumber(const std::string& number, int decimal, int thousands) {
  if (number.size() > Text::kMaxLen - 1) return number;
  Text n(number.c_str());
  if (decimal == 2) ReplaceAll(n, ".", "x");
  if (decimal == 3) ReplaceAll(n, ",", "y");
  switch (thousands) {
    case 2: ReplaceAll(n, ".", "x"); break;
    case 3: ReplaceAll(n, ",", "y"); break;
    case 4: ReplaceAll(n, ".", ""); break;
    case 5: ReplaceAll(n, ",", ""); break;
    case 6: MakeThousands(n, ',', '.'); break;
    case 7: MakeThousands(n, '.', ','); break;
    default: break;
  }
  if (decimal == 2) ReplaceAll(n, "x", ",");
  if (decimal == 3) ReplaceAll(n, "y", ".");
  if (thousands == 2) ReplaceAll(n, "x", ",");
  if (thousands == 3) ReplaceAll(n, "y", ".");
  return n.GetStr();
}

bool ct_TagRuleSet::CheckNumbers(const Text& target, const Text& source, int decimal, int thousands, HWND window) {
  ct_RegExpr number(decimal != 0 ? kNumberWithSeparators : kNumberAlone, 1, 0);
  std::list<std::string> targetNumbers = Numbers(target, number);
  for (const std::string& n : Numbers(source, number)) {
    const std::string converted = ConvertNumber(n, decimal, thousands);
    bool found = false;
    for (auto it = targetNumbers.begin(); it != targetNumbers.end(); ++it) {
      if (*it == converted) {
        targetNumbers.erase(it);
        found = true;
        break;
      }
    }
    if (!found && !AskIgnore(window, kNumberMissing, converted.c_str())) return false;
  }
  return true;
}
