// The cursor over display lines that a wrap width cuts out of one segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cursor.h"
#include "txtrows_helpers.h"

namespace {

using rowstest::FontSetup;
using rowstest::Pos;
using rowstest::RowsText;

// Every character 10 pixels wide, lines of 100 pixels.
class CursorWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text.SetWidth(100, 1);
    ASSERT_EQ(rowstest::Lines(text), (std::vector<std::string>{"one two ", "three ", "four five ", "six seven",
                                                               "\xAB" "1\xBB\n", "next\n"}));
  }
  void ExpectAt(ct_TextPos pos, int16_t pref) {
    EXPECT_EQ(rowstest::ShowPos(cur.GetTextPos()), rowstest::ShowPos(pos));
    EXPECT_EQ(cur.i_PrefCol, pref);
  }

  FontSetup fonts;
  RowsText text{"one two three four five six seven\xAB" "1\xBB" "\nnext"};
  ct_Views view{&text};
  ct_Cursor cur{view};
};

TEST_F(CursorWrapTest, VerticalMovesThroughTheLinesOfOneSegment) {
  cur.SetCol(7);
  const struct {
    ct_TextPos pos;
    int16_t pref;
  } steps[] = {
      {Pos(1, 13), 7},   // "three " ends at column 5
      {Pos(1, 21), -1},  // "four five "
      {Pos(1, 31), -1},  // "six seven"
      {Pos(2, 0), 7},    // the marker's line ends with the next segment's line feed
      {Pos(2, 5), 7},    // "next" and the final line feed
  };
  for (const auto& s : steps) {
    EXPECT_EQ(cur.ViewLinesDown(1), 1);
    ExpectAt(s.pos, s.pref);
  }
  EXPECT_EQ(cur.ViewLinesUp(5), 5);
  ExpectAt(Pos(1, 7), -1);
}

TEST_F(CursorWrapTest, CharacterMovesOverAWrap) {
  cur.SetCol(8);  // the start of the second line
  EXPECT_EQ(cur.CharsLeft(1), 1);
  ExpectAt(Pos(1, 7), engine::kPrefColLineEnd);
  EXPECT_EQ(cur.CharsRight(1), 1);
  ExpectAt(Pos(1, 8), 0);
  cur.SetCol(14);
  EXPECT_EQ(cur.ColumnsRight(50), 9);
  ExpectAt(Pos(1, 23), -1);
  EXPECT_EQ(cur.ColumnsLeft(4), 4);
  ExpectAt(Pos(1, 19), -1);
  EXPECT_EQ(cur.GetLineInPart(), 3);
  EXPECT_EQ(cur.GetColInLine(), 5);
  EXPECT_EQ(cur.GetAbsLine(), 3u);
  cur.GoLineStart();
  ExpectAt(Pos(1, 14), 0);
  cur.GoLineEnd();
  ExpectAt(Pos(1, 23), engine::kPrefColLineEnd);
  cur.GoLine(4, 3);
  ExpectAt(Pos(1, 27), 3);
}

}  // namespace
