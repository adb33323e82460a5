/*
 * Checks the two shared script objects: which bytes count as combining marks, how a text is cut
 * into word lengths, and which typed characters are accepted. Lengths hands a text to BreakWords
 * and then draws NextLength until it gives 0. Both objects outlive a test, so a check set on them
 * has to be taken out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dusmora/scripts.h"

namespace {

std::vector<int> Lengths(const std::string& text) {
  ct_BreakScript& script = GetBreakScript();
  script.BreakWords(text.c_str());
  std::vector<int> out;
  for (int8_t n = script.NextLength(); n != 0; n = script.NextLength()) out.push_back(n);
  EXPECT_EQ(script.NextLength(), 0);  // stays at the end
  return out;
}

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int n : v) s += n;
  return s;
}

}  // namespace

TEST(Scripts, CombiningMarks) {
  const ct_BreakScript& breaks = GetBreakScript();
  const ct_MarkScript& marks = GetMarkScript();
  for (int b = 0; b < 256; ++b) {
    // All 256 byte values are tried, so a byte wrongly taken for a mark fails as well as one that
    // is missed.
    const bool breakMark = b == 0xD1 || (b >= 0xD4 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE);
    const bool markMark = b == 0xCC || b == 0xEC || b == 0xD2 || b == 0xDE || b == 0xF2;
    EXPECT_EQ(breaks.IsMark(static_cast<uint8_t>(b)) != 0, breakMark) << b;
    EXPECT_EQ(marks.IsMark(static_cast<uint8_t>(b)) != 0, markMark) << b;
  }
}

TEST(Scripts, WordLengths) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> lengths;
  };
  // In the clusters case A1 takes its mark D4 (2), A2 stands alone (1), E0 binds forward to A3,
  // which takes its mark E8 and the blank (4), and A4 is left (1).
  const Case cases[] = {
      {"empty", "", {}},
      {"blanks go with the word before", "ab  cd\te", {4, 3, 1}},
      {"leading blanks", "  x", {2, 1}},
      {"clusters", "\xA1\xD4\xA2\xE0\xA3\xE8 \xA4", {2, 1, 4, 1}},
      {"a mark after a latin letter stays with it", "a\xD4" "b", {3}},
      {"line end inside a run", "ab\ncd", {5}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lengths(c.text), c.lengths) << c.what;
}

TEST(Scripts, LongWordsAreCutAtClusterStarts) {
  // A length is an int8_t, so 127 is the most one piece can have: 300 is 127, 127 and 46.
  EXPECT_EQ(Lengths(std::string(300, 'x')), (std::vector<int>{127, 127, 46}));
  // Base plus two marks, repeated: every cut falls on a base character.
  std::string clusters;
  for (int i = 0; i < 100; ++i) clusters += "\xA1\xD4\xE8";
  // A cluster has three bytes and 126 is 42 of them, so a cut at 127 would part a base from its
  // marks.
  const std::vector<int> cut = Lengths(clusters);
  EXPECT_EQ(Sum(cut), 300);
  int at = 0;
  for (int n : cut) {
    EXPECT_LE(n, 127);
    EXPECT_EQ(static_cast<uint8_t>(clusters[at]), 0xA1) << "cut at " << at;
    at += n;
  }
  const std::string marksOnly(200, '\xD4');  // no cluster start at all
  // With no base to cut at, only the total is fixed: the pieces must still cover the text.
  EXPECT_EQ(Sum(Lengths(marksOnly)), 200);
}

TEST(Scripts, InputChecksAcceptUntilReplaced) {
  ct_BreakScript& breaks = GetBreakScript();
  ct_MarkScript& marks = GetMarkScript();
  EXPECT_NE(breaks.CheckInput('a', 0xD4), 0);
  EXPECT_NE(marks.CheckInput(0xCC, 0xCC), 0);
  const dusmora::InputCheck noDoubleMarks = [](uint8_t before, uint8_t typed) {
    return before == typed ? 0 : 1;
  };
  // Setting a check returns the one before; null means none was set.
  EXPECT_EQ(breaks.SetInputCheck(noDoubleMarks), nullptr);
  EXPECT_EQ(marks.SetInputCheck(noDoubleMarks), nullptr);
  EXPECT_EQ(breaks.CheckInput(0xD4, 0xD4), 0);
  EXPECT_EQ(marks.CheckInput(0xCC, 0xCC), 0);
  EXPECT_NE(marks.CheckInput('a', 0xCC), 0);
  breaks.SetInputCheck(nullptr);
  marks.SetInputCheck(nullptr);
  EXPECT_NE(breaks.CheckInput(0xD4, 0xD4), 0);
}
