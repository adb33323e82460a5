// However long or repetitive the rows, a compare takes a bounded number of
// steps, and what it finds within them is still sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "compare_helpers.h"
#include "row_helpers.h"
#include "veskcmp/compare.h"

namespace {

using cmptest::Marks;
using cmptest::TestRow;

// count items, each from make(k), one blank apart.
std::string Repeat(int count, const std::function<std::string(int)>& make) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    if (k > 0) out += ' ';
    out += make(k);
  }
  return out;
}

struct Case {
  const char* name;
  std::string oldText;
  std::string newText;
  std::string targetText;
  bool sourcesUnmarked;  // the old and the new row read the same, and the searches had room
  bool withinSearchBudget;
};

TEST(VeskCompareWork, RepetitiveAndLongRowsStayWithinTheBound) {
  const auto seven = [](int) { return std::string("7"); };
  const auto x = [](int) { return std::string("x"); };
  const auto xWithY = [](int k) { return std::string(k == 500 ? "y" : "x"); };
  const auto ab = [](int k) { return std::string(k % 2 ? "b" : "a"); };
  const auto ba = [](int k) { return std::string(k % 2 ? "a" : "b"); };
  const auto oneTwo = [](int k) { return std::to_string(1 + k % 2); };
  const auto twoOne = [](int k) { return std::to_string(2 - k % 2); };
  const auto counting = [](int k) { return std::to_string(k % 97); };
  const Case cases[] = {
      {"one number a thousand times", Repeat(1000, seven), Repeat(1000, seven), Repeat(1000, seven), true, true},
      {"one word a thousand times, one changed", Repeat(1000, x), Repeat(1000, xWithY), Repeat(1000, seven), false, true},
      {"two words alternating, shifted by one", Repeat(1000, ab), Repeat(1000, ba), Repeat(1000, ab), false, true},
      {"two numbers alternating, shifted by one", Repeat(1000, oneTwo), Repeat(1000, twoOne), Repeat(1000, oneTwo),
       false, true},
      {"a thousand numbers against their own repetition", Repeat(1000, counting), Repeat(999, counting),
       Repeat(1000, counting), false, true},
      // Far past the search budget: the searches stop, the call still ends.
      {"sixteen thousand equal words", Repeat(16000, x), Repeat(16000, x), Repeat(16000, seven), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRow oldRow(c.oldText);
    TestRow newRow(c.newText);
    TestRow target(c.targetText);
    ct_VeskCompare compare;
    compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
    EXPECT_LE(compare.Steps(), ct_VeskCompare::kStepBound);
    if (c.withinSearchBudget) {
      EXPECT_LE(compare.Steps(), ct_VeskCompare::kSearchBudget);
    }
    // Whole rows compared as one value: a failure should not print them.
    EXPECT_TRUE(oldRow.Text() == c.oldText);
    EXPECT_TRUE(newRow.Text() == c.newText);
    if (c.sourcesUnmarked) {
      EXPECT_TRUE(Marks(oldRow.row) == std::string(c.oldText.size(), '.'));
      EXPECT_TRUE(Marks(newRow.row) == std::string(c.newText.size(), '.'));
      EXPECT_TRUE(target.Text() == c.targetText);
    }
  }
}

// A long repetitive row still gets its one difference right: the changed
// number alone is marked, and alone carried over, at its own place among the
// equal numbers of the target.
TEST(VeskCompareWork, OneDifferenceInAThousandItems) {
  const auto cycle = [](int k) { return std::to_string(k % 10); };
  const std::string oldText = Repeat(1000, cycle);
  const std::string newText = Repeat(1000, [&](int k) { return k == 700 ? std::string("42") : cycle(k); });
  TestRow oldRow(oldText);
  TestRow newRow(newText);
  TestRow target(oldText);
  ct_VeskCompare compare;
  compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  std::string oldMarks(oldText.size(), '.');
  oldMarks[1400] = 'C';
  std::string newMarks(newText.size(), '.');
  newMarks.replace(1400, 2, "Cc");
  EXPECT_TRUE(Marks(oldRow.row) == oldMarks);
  EXPECT_TRUE(Marks(newRow.row) == newMarks);
  std::string expected = oldText;
  expected.replace(1400, 1, "\x10" "42\x11");
  EXPECT_TRUE(target.Text() == expected);
}

// Removing sixteen thousand linked numbers would walk the target list once
// per number: such a transfer is left out whole, and the source rows still
// show what was removed.
TEST(VeskCompareWork, ATransferTooLargeIsLeftOutWhole) {
  const std::string text = Repeat(16000, [](int k) { return std::to_string(k % 10); });
  TestRow oldRow(text);
  TestRow newRow("");
  TestRow target(text);
  ct_VeskCompare compare;
  compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  EXPECT_LE(compare.Steps(), ct_VeskCompare::kStepBound);
  EXPECT_TRUE(target.Text() == text);
  const std::string marks = Marks(oldRow.row);
  EXPECT_EQ(marks.substr(0, 6), "R.R.R.");
  EXPECT_EQ(marks.find_first_not_of("R."), std::string::npos);

  // A thousand of them are carried: the empty brackets replace each.
  const std::string small = Repeat(1000, [](int k) { return std::to_string(k % 10); });
  TestRow oldSmall(small);
  TestRow newSmall("");
  TestRow targetSmall(small);
  compare.Compare(&oldSmall.row, &newSmall.row, &targetSmall.row, 0, 0, 80, 1);
  std::string brackets;
  for (int k = 0; k < 1000; ++k) brackets += "\x10\x11";
  EXPECT_TRUE(targetSmall.Text() == brackets);
}

}  // namespace
