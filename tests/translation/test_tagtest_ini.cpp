// The rules file: headers, flags, invalid lines, fallbacks, and the file's
// line conventions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dusmora/paths.h"
#include "translation/tagrules.h"
#include "translation/tagtest_reader.h"
#include "window_layer_fixture.h"

namespace {

// A plain copy of one loaded rule, with its members in the order of the flags in the file, so that
// a table row reads like the line it comes from.
struct Rule {
  int expr = 0;
  int csens = 0;
  int order = 0;
  std::string pattern{};
  bool operator==(const Rule&) const = default;
};

std::vector<Rule> RulesOf(const ct_TagRuleSet& set) {
  std::vector<Rule> out;
  // The list counts from 1, so the loop below runs up to and including GetLen().
  const auto& rules = set.GetRules();
  for (uint16_t i = 1; i <= rules.GetLen(); ++i)
    out.push_back({rules[i].i_RegExpr, rules[i].i_Case, rules[i].i_Order, rules[i].co_Pattern.GetStr()});
  return out;
}

// The lists are compared as text, which makes a failure readable: the line "1 0 1 pattern" shows
// as 101[pattern]. The brackets make a blank left at either end of a pattern visible.
std::string Show(const std::vector<Rule>& rules) {
  std::string s;
  for (const Rule& r : rules)
    s += std::to_string(r.expr) + std::to_string(r.csens) + std::to_string(r.order) + "[" + r.pattern + "] ";
  return s;
}

class TagTestIni : public FreshWindowLayerTest {
 protected:
  void SetUp() override { SetUpWindowLayer("tagtest"); }
  void TearDown() override { TearDownWindowLayer(); }

  // Writes the bytes exactly as given, line ends included, and loads them into a new set. A set
  // kept between calls would skip the second read when the format name is the same.
  std::vector<Rule> Load(const std::string& bytes, const char* format,
                         const std::vector<ct_TagPattern>& fallback = {}) {
    const std::string path = dir + "/tagtest.ini";
    testfiles::WriteAll(path, bytes);
    ct_TagRuleSet set;
    set.LoadFrom(path, format, fallback);
    // The rules are copied out because the set ends with this function.
    return RulesOf(set);
  }
};

std::string WithNul() {
  static constexpr char kBytes[] = "[RTF]\n0 0 0 a\n0 0 0 b\0\n0 0 0 c\n";
  // The size has to be given, because a string built from the pointer alone would stop at the NUL
  // in the middle. sizeof also counts the closing NUL of the literal, which the -1 takes off.
  return std::string(kBytes, sizeof kBytes - 1);
}

struct IniCase {
  const char* name;
  std::string file;
  const char* format;
  std::vector<Rule> rules;
};

TEST_F(TagTestIni, HeadersFlagsAndInvalidLines) {
  // Blanks between the flags are optional, so "1 1 01 x" is read as the flags 1, 1 and 0 with the
  // pattern "1 x". Blanks and tabs behind a pattern are cut off. A line is dropped when a flag is
  // not 0 or 1, when no pattern follows, or when a regular expression does not compile, as with
  // "(unclosed".
  const IniCase cases[] = {
      {"flags with blanks, tabs and none between",
       "[RTF]\n1 0 1 pattern\n0 1 0 <b>\n101<i>\n\t1\t1\t1\t\\\\par \t\n",
       "RTF",
       {{1, 0, 1, "pattern"}, {0, 1, 0, "<b>"}, {1, 0, 1, "<i>"}, {1, 1, 1, "\\\\par"}}},
      {"header compared without case and by its beginning", "[rtf 6\n0 0 0 x\n", "RTF", {{0, 0, 0, "x"}}},
      {"closing bracket not needed or checked", "[RTF\n0 0 0 x\n", "rtf", {{0, 0, 0, "x"}}},
      {"a longer name opens the shorter format", "[RTFX]\n0 0 0 first\n[RTF]\n0 0 0 second\n", "RTF",
       {{0, 0, 0, "first"}}},
      {"lines before the section are ignored", "0 0 0 early\n; note\n[HTML]\n0 0 0 h\n[RTF]\n0 0 0 r\n", "RTF",
       {{0, 0, 0, "r"}}},
      {"the section ends at the next header", "[RTF]\n0 0 0 a\n[HTML]\n0 0 0 b\n[RTF]\n0 0 0 c\n", "RTF",
       {{0, 0, 0, "a"}}},
      {"a header indented by blanks is a header", "  [RTF]\n0 0 0 a\n   [X]\n0 0 0 b\n", "RTF", {{0, 0, 0, "a"}}},
      {"CR dropped, empty lines skipped", "[RTF]\r\n\r\n   \r\n0 1 0 a\rb\r\n", "RTF", {{0, 1, 0, "ab"}}},
      {"last line without LF", "[RTF]\n0 0 0 last", "RTF", {{0, 0, 0, "last"}}},
      {"invalid lines dropped, the rest kept",
       "[RTF]\n2 0 0 x\n0 0\n0 0 0\n0 0 0    \n; comment\nx 0 0 y\n1 0 0 (unclosed\n1 0 0 a+\n", "RTF",
       {{1, 0, 0, "a+"}}},
      {"a third flag digit may start the pattern", "[RTF]\n1 1 01 x\n", "RTF", {{1, 1, 0, "1 x"}}},
      {"a NUL ends the file", WithNul(), "RTF",
       {{0, 0, 0, "a"}, {0, 0, 0, "b"}}},
  };
  // The name goes to both sides only through the message, so a failing row can be found in the
  // table.
  for (const IniCase& c : cases) EXPECT_EQ(Show(Load(c.file, c.format)), Show(c.rules)) << c.name;
}

TEST_F(TagTestIni, ProjectPatternsServeWhenTheFileGivesNoRule) {
  // The third pattern is an invalid regular expression and must be dropped from the fallback just
  // like a bad line of the file.
  const std::vector<ct_TagPattern> patterns = {{"<[!>]*>", 0}, {"\\{[0-9]+\\}", 1}, {"(", 1}};
  // Project patterns become regular expressions without an order check. Their second member is
  // taken over as the case flag, so {"\\{[0-9]+\\}", 1} turns into 1 1 0.
  const std::vector<Rule> fallback = {{1, 0, 0, "<[!>]*>"}, {1, 1, 0, "\\{[0-9]+\\}"}};
  struct Case {
    const char* name;
    std::string file;
    std::vector<Rule> rules;
  } cases[] = {
      {"no section of the format", "[HTML]\n0 0 0 x\n", fallback},
      {"a section of invalid lines only", "[RTF]\nbad\n0 0 0\n1 1 1 [\n", fallback},
      {"an empty file", "", fallback},
      {"a section with a rule", "[RTF]\n0 0 0 x\n", {{0, 0, 0, "x"}}},
  };
  // What counts is whether a valid rule came out, not whether the section exists: a section with
  // three bad lines is treated like a file without the section.
  for (const Case& c : cases) EXPECT_EQ(Show(Load(c.file, "RTF", patterns)), Show(c.rules)) << c.name;
}

TEST_F(TagTestIni, AMissingFileGivesNoRuleAndNoFallback) {
  ct_TagRuleSet set;
  // A usable pattern is passed here on purpose. The set must still stay empty, because the
  // fallback serves only a file that could be read.
  set.LoadFrom(dir + "/none.ini", "RTF", {{"<[!>]*>", 0}});
  EXPECT_EQ(set.GetRules().GetLen(), 0u);
  // The name is taken over even though nothing was loaded.
  EXPECT_STREQ(set.GetSection().GetStr(), "RTF");
  EXPECT_TRUE(win::ScriptedUser().Boxes().empty());
}

TEST_F(TagTestIni, TheSameFormatIsNotReadAgainUntilCleared) {
  const std::string path = dir + "/tagtest.ini";
  testfiles::WriteAll(path, "[RTF]\n0 0 0 a\n");
  ct_TagRuleSet set;
  set.LoadFrom(path, "", {});  // the empty name is held at start-up
  EXPECT_EQ(set.GetRules().GetLen(), 0u);
  set.LoadFrom(path, "RTF", {});
  // The file now has two rules instead of one, so the number of rules shows whether a load has
  // read it again.
  testfiles::WriteAll(path, "[RTF]\n0 0 0 b\n0 0 0 c\n");
  set.LoadFrom(path, "RTF", {});
  EXPECT_EQ(Show(RulesOf(set)), Show({{0, 0, 0, "a"}}));
  // The held name is compared byte by byte, but the section header without case, so "rtf" is a new
  // name that still finds [RTF].
  set.LoadFrom(path, "rtf", {});  // another name by bytes: read again
  EXPECT_EQ(set.GetRules().GetLen(), 2u);
  // Clearing empties the name along with the rules. A name left standing would block the next load
  // of the same format.
  set.Clear();
  EXPECT_STREQ(set.GetSection().GetStr(), "");
  EXPECT_EQ(set.GetRules().GetLen(), 0u);
}

// A line over the limit keeps its first characters; its rest never becomes
// a line of its own (here it would be a header ending the section).
TEST_F(TagTestIni, AnOverlongLineIsCutAndItsRestNotRead) {
  const std::string head = "0 0 0 ";
  // The flags and the letters fill the line exactly to kMaxLine, so "[HTML]" begins at the first
  // character beyond the limit.
  std::string longLine = head + std::string(ct_TagTestReader::kMaxLine - head.size(), 'p') + "[HTML]";
  const auto rules = Load("[RTF]\n" + longLine + "\n0 0 0 next\n", "RTF");
  ASSERT_EQ(rules.size(), 2u);
  // The six characters of the flags count towards the limit, so the pattern is six shorter than
  // kMaxLine.
  EXPECT_EQ(rules[0].pattern.size(), ct_TagTestReader::kMaxLine - head.size());
  // This rule is lost if the cut-off "[HTML]" is taken for a header, since the section would end
  // there.
  EXPECT_EQ(rules[1].pattern, "next");
}

// The reader gives the same lines however the file's bytes are cut into
// pieces (the loader reads it in blocks).
TEST(TagTestReader, PiecesOfAnySizeGiveTheSameLines) {
  const std::string file = "x\n[rtf]\r\n 1 0 1 <b>\r\n\n0 1 0 \\par\n[next]\n0 0 0 z\n";
  ct_TagTestReader whole("RTF");
  // The file in one piece gives the lines that the cut versions are measured against.
  whole.Feed(file.data(), file.size());
  whole.End();
  // Only the two lines between [rtf] and [next] belong to the section; the empty line between them
  // is left out.
  ASSERT_EQ(whole.RuleLines().size(), 2u);
  // The sizes from 1 to 7 move the cuts through the headers, the flags and the CR LF pairs, where
  // a reader without memory between pieces would go wrong.
  for (std::size_t piece = 1; piece <= 7; ++piece) {
    ct_TagTestReader r("RTF");
    // The last piece is shortened to what is left, so the reader is not given bytes beyond the end
    // of the string.
    for (std::size_t at = 0; at < file.size(); at += piece) r.Feed(file.data() + at, std::min(piece, file.size() - at));
    r.End();
    EXPECT_EQ(r.RuleLines(), whole.RuleLines()) << piece;
  }
}

// The shipped rules: every line of every section is a rule.
TEST_F(TagTestIni, TheShippedFileHoldsOnlyValidRules) {
  const std::string path = dusmora::ShippedDefaultsDir() + "/tagtest.ini";
  const std::string bytes = testfiles::ReadAll(path);
  ASSERT_FALSE(bytes.empty());
  for (const char* format : {"RTF", "HTML", "XML"}) {
    // The reader on its own gives the lines of the section, and the set below keeps those that are
    // valid rules. Equal numbers mean that no shipped line was dropped.
    ct_TagTestReader reader(format);
    reader.Feed(bytes.data(), bytes.size());
    reader.End();
    ASSERT_TRUE(reader.SectionFound()) << format;
    ct_TagRuleSet set;
    // Without a fallback here, patterns from elsewhere cannot hide a section whose lines are
    // invalid.
    set.LoadFrom(path, format, {});
    EXPECT_EQ(set.GetRules().GetLen(), reader.RuleLines().size()) << format;
    EXPECT_GT(set.GetRules().GetLen(), 0u) << format;
  }
}

}  // namespace
