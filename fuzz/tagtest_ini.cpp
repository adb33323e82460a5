// The rules file of the formatting-code check on any bytes: "piece byte,
// format name LF, file bytes". The reader gives the same rule lines however
// the bytes are cut into pieces; every line it gives is trimmed, not empty,
// within the line limit, no header and free of CR, LF and NUL; the rule set
// loaded from the same bytes holds only well-formed rules; and each rule's
// matches in a sample text lie inside it, in order, without overlap, and
// removing them leaves the text shorter by their lengths.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "translation/tagrules.h"
#include "translation/tagtest_reader.h"

namespace {

using Text = ct_TagRuleSet::Text;

void CheckLine(const std::string& line) {
  FUZZ_CHECK(!line.empty());
  FUZZ_CHECK(line.size() <= ct_TagTestReader::kMaxLine);
  FUZZ_CHECK(line[0] != '[');
  FUZZ_CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
  FUZZ_CHECK(ct_TagTestReader::Trim(line) == line);
}

void CheckMatches(const ct_StrExpr& rule, const char* sample) {
  Text text(sample);
  ct_TagRuleSet::Matches matches;
  ct_TagRuleSet::CollectMatches(rule, text, matches);
  unsigned end = 0;
  unsigned total = 0;
  for (uint16_t i = 1; i <= matches.GetLen(); ++i) {
    const ct_TagMatch& m = matches[i];
    FUZZ_CHECK(m.u_Len > 0 && m.u_Pos >= end && m.u_Pos + m.u_Len <= text.GetLen());
    end = m.u_Pos + m.u_Len;
    total += m.u_Len;
  }
  const unsigned before = text.GetLen();
  ct_TagRuleSet::RemoveMatches(text, matches);
  FUZZ_CHECK(text.GetLen() == before - total);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const std::size_t piece = 1 + in.Byte() % 64;
  const std::string format = in.Until('\n').substr(0, 32);
  const std::string file = in.Rest();

  ct_TagTestReader whole(format.c_str());
  whole.Feed(file.data(), file.size());
  whole.End();
  ct_TagTestReader cut(format.c_str());
  for (std::size_t at = 0; at < file.size(); at += piece)
    if (!cut.Feed(file.data() + at, std::min(piece, file.size() - at))) break;
  cut.End();
  FUZZ_CHECK(cut.RuleLines() == whole.RuleLines());
  FUZZ_CHECK(whole.SectionFound() || whole.RuleLines().empty());
  for (const std::string& line : whole.RuleLines()) CheckLine(line);

  fuzz::ClearScratch();
  const std::string path = fuzz::ScratchDir() + "/tagtest.ini";
  fuzz::WriteFile(path, file);
  ct_TagRuleSet set;
  set.LoadFrom(path, format.c_str(), {{"<[!>]*>", 0}});
  const auto& rules = set.GetRules();
  FUZZ_CHECK(rules.GetLen() <= std::max<std::size_t>(whole.RuleLines().size(), 1));
  static const char* const kSamples[] = {"A <b>bold</b> text, 1,234.5 {1}\\par", "", "<<<>>>[]()&|*"};
  for (uint16_t i = 1; i <= rules.GetLen(); ++i) {
    const ct_StrExpr& rule = rules[i];
    FUZZ_CHECK(rule.i_RegExpr == 0 || rule.i_RegExpr == 1);
    FUZZ_CHECK(rule.i_Case == 0 || rule.i_Case == 1);
    FUZZ_CHECK(rule.i_Order == 0 || rule.i_Order == 1);
    FUZZ_CHECK(rule.co_Pattern.GetLen() > 0);
    FUZZ_CHECK((rule.po_Compiled != nullptr) == (rule.i_RegExpr == 1));
    for (const char* sample : kSamples) CheckMatches(rule, sample);
  }
  return 0;
}
