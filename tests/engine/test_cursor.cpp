/*
 * Drives a cursor through a view of two texts and checks its part, segment and column after the
 * moves, together with the preferred column and the marks it holds on the texts. The fixture hides
 * segment 3 of the first text, so four of its five lines show, and the second text adds three
 * more. Moves report how many steps they managed, setters assert on positions that do not exist,
 * and a mark follows the cursor from one text to the other.
 */
#include "engine/cursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "internal_error.h"
#include "view_test_helpers.h"

namespace {

using viewtest::HeldMarks;
using viewtest::Pos;

// First part: 41 x, "short line", a hidden line, 60 y, the final line.
// Second part: "tiny", 50 z, the final line.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a->HideSeg(3);
    viewtest::LayOutAfresh(*a);
  }
  void ExpectAt(uint16_t part, ct_TextPos pos) {
    EXPECT_EQ(cur.u_Part, part);
    EXPECT_EQ(cur.GetTextPos(), pos);
  }

  std::unique_ptr<ct_TxtRows> a = viewtest::LineText(
      {std::string(41, 'x'), "short line", "a hidden line that is long enough", std::string(60, 'y')});
  std::unique_ptr<ct_TxtRows> b = viewtest::LineText({"tiny", std::string(50, 'z')});
  // Members are built in the order written: the view takes the texts' pointers, and the cursor
  // needs the finished view. They are destroyed in reverse, so the cursor and the view go before
  // the texts.
  ct_Views view{a.get()};
  uint16_t pa = view.First();
  uint16_t pb = view.Add(b.get());
  ct_Cursor cur{view};
};

TEST_F(CursorTest, ANewCursorStandsOnTheViewStart) {
  ExpectAt(pa, Pos(1, 0));
  EXPECT_EQ(cur.i_PrefCol, engine::kPrefColNone);
  EXPECT_EQ(HeldMarks(*a), 1);
  EXPECT_EQ(cur.IsAtViewStart(), 1);
}

// The preferred column across short lines, a hidden segment and the
// boundary between the two texts, down and back up.
TEST_F(CursorTest, VerticalMovesKeepThePreferredColumn) {
  cur.SetCol(40);
  struct Step {
    bool down;
    uint16_t moved, part;
    ct_TextPos pos;
    // 40 while the line is too short for column 40, which puts the cursor on the line's last
    // position; -1 as soon as it stands on column 40 again.
    int16_t pref;
  } steps[] = {
      {true, 1, pa, Pos(2, 10), 40},  // the short line's last character
      {true, 1, pa, Pos(4, 40), -1},  // the hidden segment has no line
      {true, 1, pa, Pos(5, 0), 40},   // the final line of the first text
      {true, 1, pb, Pos(1, 4), 40},
      {true, 1, pb, Pos(2, 40), -1},
      {true, 1, pb, Pos(3, 0), 40},
      {true, 0, pb, Pos(3, 0), 40},   // the view's last line
      {false, 1, pb, Pos(2, 40), -1},
      {false, 1, pb, Pos(1, 4), 40},
      {false, 1, pa, Pos(5, 0), 40},
      {false, 1, pa, Pos(4, 40), -1},
      {false, 1, pa, Pos(2, 10), 40},
      {false, 1, pa, Pos(1, 40), -1},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    EXPECT_EQ(s.down ? cur.ViewLinesDown(1) : cur.ViewLinesUp(1), s.moved);
    ExpectAt(s.part, s.pos);
    EXPECT_EQ(cur.i_PrefCol, s.pref);
  }
  EXPECT_EQ(HeldMarks(*a), 1);
  // The cursor went into the second text and came back, and left no mark behind there.
  EXPECT_EQ(HeldMarks(*b), 0);
}

TEST_F(CursorTest, LineEndAndLineStartStickThroughVerticalMoves) {
  // Line end is kept as a value of its own, not as column 41, so the cursor lands on 41, 10 and 60
  // in turn.
  cur.GoLineEnd();
  ExpectAt(pa, Pos(1, 41));
  EXPECT_EQ(cur.i_PrefCol, engine::kPrefColLineEnd);
  cur.ViewLinesDown(1);
  ExpectAt(pa, Pos(2, 10));
  cur.ViewLinesDown(1);
  ExpectAt(pa, Pos(4, 60));
  EXPECT_EQ(cur.i_PrefCol, engine::kPrefColLineEnd);
  cur.GoLineStart();
  EXPECT_EQ(cur.i_PrefCol, 0);
  cur.ViewLinesUp(1);
  ExpectAt(pa, Pos(2, 0));
  EXPECT_EQ(cur.i_PrefCol, engine::kPrefColNone);
  cur.ViewLinesUp(1);
  ExpectAt(pa, Pos(1, 0));
}

TEST_F(CursorTest, ColumnAndCharacterMoves) {
  cur.SetSegCol(2, 3);
  EXPECT_EQ(cur.ColumnsLeft(5), 3);
  ExpectAt(pa, Pos(2, 0));
  EXPECT_EQ(cur.ColumnsLeft(5), 0);
  cur.SetCol(8);
  EXPECT_EQ(cur.ColumnsRight(5), 2);  // two before the last character
  ExpectAt(pa, Pos(2, 10));
  EXPECT_EQ(cur.ColumnsRight(1), 0);

  cur.SetSegCol(2, 0);
  EXPECT_EQ(cur.CharsLeft(1), 1);  // over the line start
  ExpectAt(pa, Pos(1, 41));
  EXPECT_EQ(cur.i_PrefCol, engine::kPrefColLineEnd);
  // From (1, 41) to (2, 0) to (2, 1): passing the line's last position counts as one step.
  EXPECT_EQ(cur.CharsRight(2), 2);
  ExpectAt(pa, Pos(2, 1));
  cur.GoViewStart();
  EXPECT_EQ(cur.CharsLeft(1), 0);
  cur.GoViewEnd();
  ExpectAt(pb, Pos(3, 0));
  EXPECT_EQ(cur.IsAtViewEnd(), 1);
  EXPECT_EQ(cur.CharsRight(1), 0);
}

TEST_F(CursorTest, AbsoluteLines) {
  EXPECT_EQ(cur.GoLine(1, 500), 1);
  ExpectAt(pa, Pos(1, 41));
  // The preferred column takes the clipped 41, not the 500 asked for.
  EXPECT_EQ(cur.i_PrefCol, 41);
  cur.GoLine(6, 2);  // the first text has 4 shown lines
  ExpectAt(pb, Pos(2, 2));
  EXPECT_EQ(cur.GetLineInPart(), 2);
  EXPECT_EQ(cur.GetAbsLine(), 6u);
  EXPECT_EQ(cur.GetColInLine(), 2);
  // A line past the end means the view's last line, whose single position turns column 3 into 0.
  cur.GoLine(999, 3);
  ExpectAt(pb, Pos(3, 0));
  EXPECT_ASSERT_CODE(cur.GoLine(1, -1), "CURSOR C641");
}

TEST_F(CursorTest, SegmentMovesPassHiddenSegmentsAndCrossParts) {
  cur.SetSegCol(2, 4);
  EXPECT_EQ(cur.NextSeg(), 1);
  ExpectAt(pa, Pos(4, 0));  // segment 3 is hidden
  EXPECT_EQ(cur.PrevVisibleSeg(), 1);
  ExpectAt(pa, Pos(2, 0));
  cur.SetSegCol(5, 0);
  EXPECT_EQ(cur.NextSeg(), 1);
  ExpectAt(pb, Pos(1, 0));
  EXPECT_EQ(HeldMarks(*a), 0);
  EXPECT_EQ(cur.PrevVisibleSeg(), 1);
  ExpectAt(pa, Pos(5, 0));
  cur.GoViewEnd();
  EXPECT_EQ(cur.NextSeg(), 0);
  ExpectAt(pb, Pos(3, 0));
  cur.GoViewStart();
  EXPECT_EQ(cur.PrevVisibleSeg(), 0);
  ExpectAt(pa, Pos(1, 0));
}

TEST_F(CursorTest, SettersCheckTheirPositions) {
  // SetSeg keeps the present column, so 30 has to exist in the target segment too; segment 2 ends
  // at 10.
  cur.SetSegCol(1, 30);
  EXPECT_ASSERT_CODE(cur.SetSeg(2), "CURSOR C612");  // segment 2 is shorter
  EXPECT_ASSERT_CODE(cur.SetSeg(9), "CURSOR C568");
  // Segment 1 has 41 characters and a last position after them, so 41 is the highest valid column.
  EXPECT_ASSERT_CODE(cur.SetCol(42), "CURSOR C578");
  EXPECT_ASSERT_CODE(cur.SetSegCol(6, 0), "CURSOR C589");
  EXPECT_ASSERT_CODE(cur.SetPartPos(pb, 1, 5), "CURSOR C602");
  EXPECT_ASSERT_CODE(cur.GoLineCol(1, -1), "CURSOR C654");
  EXPECT_ASSERT_CODE(cur.SetPos(Pos(7, 0)), "CURSOR C612");
}

TEST_F(CursorTest, CopiesHaveMarksOfTheirOwnAndAssignWithinOneView) {
  cur.SetSegCol(4, 7);
  cur.i_PrefCol = 12;
  {
    ct_Cursor copy(cur);
    EXPECT_EQ(copy.GetTextPos(), Pos(4, 7));
    EXPECT_EQ(copy.i_PrefCol, 12);
    EXPECT_EQ(HeldMarks(*a), 2);
    copy.SetPartPos(pb, 2, 1);
    cur = copy;
    ExpectAt(pb, Pos(2, 1));
    // SetPartPos dropped the copied 12, and the assignment brings that over along with the
    // position.
    EXPECT_EQ(cur.i_PrefCol, engine::kPrefColNone);
    EXPECT_EQ(HeldMarks(*a), 0);
    EXPECT_EQ(HeldMarks(*b), 2);
  }
  EXPECT_EQ(HeldMarks(*b), 1);
  ct_Views other(b.get());
  ct_Cursor foreign(other);
  EXPECT_INTERNAL_ERROR(cur = foreign, "CURSOR C721");
}

// The filters hide the tag at the start of the text.
TEST(CursorFilters, ANewCursorStandsOnTheFirstShownCharacter) {
  auto text = std::make_unique<ct_TxtRows>("tags.txt", 1, 1, 1, 0, 0);
  txttest::Prepare(*text, engine::MarkerKind::kPair);
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(*text, "<b>bold\xAB" "1\xBB");
  text->u_TagFilter = 0xFD;
  viewtest::LayOutAfresh(*text);
  ct_Views view(text.get());
  ct_Cursor cur(view);
  EXPECT_EQ(cur.GetTextPos(), Pos(1, 3));
  EXPECT_EQ(cur.IsAtViewStart(), 0);
  // Column 1 lies inside the hidden tag; the cursor is found at 3, just after the tag's three
  // characters.
  cur.SetSegCol(1, 1);
  EXPECT_EQ(cur.GetTextPos(), Pos(1, 3));
  EXPECT_EQ(cur.Normalize(), 1);
}

}  // namespace
