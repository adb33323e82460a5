/*
 * Checks how a view strings several texts together as parts and how positions in it hold marks in
 * those texts. Adding a text yields a part handle, which later calls use to name the part, while
 * finding and removing go by the text itself. A position combines a part with a mark that its text
 * keeps up to date, so the tests compare the position's fields with the count of held marks in the
 * text. A position needs SetPos before its text position can be read, and again after a change of
 * part.
 */
#include "engine/views.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "internal_error.h"
#include "view_test_helpers.h"

namespace {

using viewtest::HeldMarks;
using viewtest::Pos;

// Two texts of 3 and 4 segments.
class ViewsTest : public ::testing::Test {
 protected:
  // Member order matters: the view takes raw pointers to the texts and the part handles come from
  // the view, so texts are built first and, in reverse order, destroyed last.
  std::unique_ptr<ct_TxtRows> a = viewtest::LineText({"alpha one", "beta"});
  std::unique_ptr<ct_TxtRows> b = viewtest::LineText({"gamma", "delta two", "epsilon"});
  ct_Views view{a.get()};
  uint16_t partA = view.First();
  uint16_t partB = view.Add(b.get());
};

TEST_F(ViewsTest, PartsAreFoundByTheirTextsAndRemovedInAnyOrder) {
  ASSERT_EQ(a->GetSegCount(), 3);
  ASSERT_EQ(b->GetSegCount(), 4);
  EXPECT_EQ(view.GetLen(), 2);
  EXPECT_NE(partA, partB);
  EXPECT_EQ(view.Find(a.get()), partA);
  EXPECT_EQ(view.Find(b.get()), partB);
  EXPECT_EQ(view.GetSegmentCount(), 7u);

  auto c = viewtest::LineText({"zeta"});
  const uint16_t partC = view.Add(c.get());
  EXPECT_EQ(view.Remove(c.get()), 0);  // the last part: nothing followed
  // Remove returns the part that followed the removed one, here partB, and 0 when there was none.
  EXPECT_EQ(view.Remove(a.get()), partB);
  EXPECT_EQ(view.First(), partB);
  EXPECT_EQ(view.Find(b.get()), partB);
  (void)partC;
}

TEST_F(ViewsTest, FindingATextThatIsNotInTheViewEndsTheProgram) {
  auto other = viewtest::LineText({"x"});
  EXPECT_INTERNAL_ERROR(view.Find(other.get()), "VIEWS C63");
  EXPECT_ASSERT_CODE(view.Remove(other.get()), "VIEWS C63");
}

TEST(ViewsLines, FindLineAndLineInTextNameEveryLineOfTheView) {
  auto ten = viewtest::NumberedLines(9);  // 9 lines and the final one
  auto five = viewtest::NumberedLines(4);
  ASSERT_EQ(ten->GetLineCount(), 10);
  ASSERT_EQ(five->GetLineCount(), 5);
  ct_Views view(ten.get());
  const uint16_t first = view.First();
  const uint16_t second = view.Add(five.get());
  struct Case {
    uint32_t n;
    uint16_t part, line;
  } cases[] = {{1, first, 1}, {10, first, 10}, {11, second, 1}, {15, second, 5}, {99, second, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(view.FindLine(c.n), c.part);
    EXPECT_EQ(view.LineInText(c.n), c.line);
  }
  // Line numbers start at 1; 0 is accepted and gives the first part.
  EXPECT_EQ(view.FindLine(0), first);
  EXPECT_EQ(view.GetEstimatedLineCount(), 15u);
}

TEST_F(ViewsTest, AbsoluteSegmentsCountOverThePartsBefore) {
  ct_ViewTP p(view);
  p.SetPart(partB);
  p.SetPos(Pos(2, 0));
  // The first part has 3 segments, so segment 2 of the second is 3 + 2 = 5.
  EXPECT_EQ(p.GetAbsSeg(), 5u);
  p.SetPart(partA);
  p.SetPos(Pos(3, 0));
  EXPECT_EQ(p.GetAbsSeg(), 3u);
  EXPECT_EQ(p.GetRow(), &a->GetRow(3));
}

TEST_F(ViewsTest, ChangingThePartGivesTheMarkBack) {
  ct_ViewTP p(view);
  EXPECT_EQ(p.u_Mark, 0);
  EXPECT_EQ(p.u_Part, partA);
  p.SetPos(Pos(2, 1));
  EXPECT_EQ(HeldMarks(*a), 1);
  // Setting the part the position is already in keeps its mark; a different part releases it and
  // leaves the position unset until the next SetPos.
  p.SetPart(partA);
  EXPECT_NE(p.u_Mark, 0);
  p.SetPart(partB);
  EXPECT_EQ(p.u_Mark, 0);
  EXPECT_EQ(HeldMarks(*a), 0);
  EXPECT_ASSERT_CODE(p.GetTextPos(), "VIEWTP H36");
  p.SetPos(Pos(1, 2));
  EXPECT_EQ(HeldMarks(*b), 1);
  EXPECT_EQ(p.GetTextPos(), Pos(1, 2));
}

TEST_F(ViewsTest, NextSegCrossesIntoTheNextPartAndStopsAtTheViewEnd) {
  ct_ViewTP p(view);
  // NextSeg needs a position that has been set; a fresh one has a part but no mark.
  EXPECT_ASSERT_CODE(p.NextSeg(), "VIEWTP C89");
  p.SetPos(Pos(2, 3));
  EXPECT_EQ(p.NextSeg(), 1);
  EXPECT_EQ(p.GetTextPos(), Pos(3, 0));
  EXPECT_EQ(p.NextSeg(), 1);  // the last segment of the first part
  EXPECT_EQ(p.u_Part, partB);
  EXPECT_EQ(p.GetTextPos(), Pos(1, 0));
  EXPECT_EQ(HeldMarks(*a), 0);
  p.SetPos(Pos(4, 0));
  // At the last segment of the last part NextSeg returns 0 and leaves the position where it was.
  EXPECT_EQ(p.NextSeg(), 0);
  EXPECT_EQ(p.u_Part, partB);
  EXPECT_EQ(p.GetTextPos(), Pos(4, 0));
}

TEST_F(ViewsTest, PositionsOrderByPartFirstThenByTextPosition) {
  ct_ViewTP early(view);
  early.SetPos(Pos(3, 0));
  ct_ViewTP late(view);
  late.SetPart(partB);
  // Segment 1 is smaller than early's segment 3, so the comparisons below come out right only if
  // the part is compared first.
  late.SetPos(Pos(1, 0));
  ct_ViewTP copy(early);
  EXPECT_EQ(HeldMarks(*a), 2);
  struct Case {
    const ct_ViewTP* x;
    const ct_ViewTP* y;
    uint16_t eq, ne, gt, ge, lt, le;
  } cases[] = {
      {&early, &late, 0, 1, 0, 0, 1, 1},
      {&late, &early, 0, 1, 1, 1, 0, 0},
      {&early, &copy, 1, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(*c.x == *c.y, c.eq);
    EXPECT_EQ(*c.x != *c.y, c.ne);
    EXPECT_EQ(*c.x > *c.y, c.gt);
    EXPECT_EQ(*c.x >= *c.y, c.ge);
    EXPECT_EQ(*c.x < *c.y, c.lt);
    EXPECT_EQ(*c.x <= *c.y, c.le);
  }
  copy.SetPos(Pos(2, 4));
  EXPECT_EQ(copy < early, 1);
  EXPECT_EQ(early.GetTextPos(), Pos(3, 0));  // the copy has a mark of its own
  ct_ViewTP unset(view);
  // 0 is no part handle, so ordering by part fails inside the list rather than giving a result.
  unset.u_Part = 0;
  EXPECT_ASSERT_CODE((void)(unset < early), "COLL/DLIST C113");
}

TEST_F(ViewsTest, APositionIsCheckedAfterItWasStored) {
  ct_ViewTP p(view);
  EXPECT_INTERNAL_ERROR(p.SetPos(Pos(2, 40)), "VIEWTP C69");
  EXPECT_ASSERT_CODE(p.SetPos(Pos(4, 0)), "VIEWTP C69");
  // The failed check does not undo the store: the text has 3 segments, yet segment 4 is what the
  // position now reports.
  EXPECT_EQ(p.GetTextPos(), Pos(4, 0));
  p.ReleaseMark();
  // Copying reads the source's text position, so a source without a mark fails, and no mark is
  // left behind in the text.
  EXPECT_ASSERT_CODE(ct_ViewTP copy(p), "VIEWTP H36");
  EXPECT_EQ(HeldMarks(*a), 0);
}

TEST_F(ViewsTest, APositionFollowsInsertionsBeforeItInItsSegment) {
  ct_ViewTP p(view);
  p.SetPos(Pos(1, 6));  // the 'o' of "alpha one"
  ASSERT_EQ(a->GetChar(p.GetTextPos()), 'o');
  // Three characters go in at column 0, so the mark moves from column 6 to 6 + 3 = 9 and still
  // names the same character.
  ASSERT_EQ(a->Insert(Pos(1, 0), "my ", 3, 1, 0), 1);
  a->EndEditStep();
  EXPECT_EQ(p.GetTextPos(), Pos(1, 9));
  EXPECT_EQ(a->GetChar(p.GetTextPos()), 'o');
}

TEST_F(ViewsTest, GoStreamPosAndStartsOfViewAndSegment) {
  ct_ViewTP p(view);
  p.SetPart(partB);
  p.SetPos(Pos(2, 3));
  p.GoSegStart();
  EXPECT_EQ(p.GetTextPos(), Pos(2, 0));
  // The text has a current position of its own, which GoStreamPos copies into the view position.
  b->SetPos(Pos(3, 2), 1);
  p.GoStreamPos();
  EXPECT_EQ(p.GetTextPos(), Pos(3, 2));
  p.GoViewStart();
  EXPECT_EQ(p.u_Part, partA);
  EXPECT_EQ(p.GetTextPos(), Pos(1, 0));
  EXPECT_EQ(HeldMarks(*b), 0);
}

// Removing a part or dropping the view leaves no mark behind in a text.
TEST_F(ViewsTest, RemovingAPartReleasesThePositionsInIt) {
  ct_ViewTP inB(view);
  inB.SetPart(partB);
  inB.SetPos(Pos(2, 1));
  ct_ViewTP inA(view);
  inA.SetPos(Pos(1, 1));
  ASSERT_EQ(HeldMarks(*b), 1);
  view.Remove(b.get());
  EXPECT_EQ(HeldMarks(*b), 0);
  EXPECT_EQ(inB.u_Mark, 0);
  // A position whose part is removed falls back to the view's first part without a mark; positions
  // in other parts keep theirs.
  EXPECT_EQ(inB.u_Part, view.First());
  EXPECT_EQ(inA.GetTextPos(), Pos(1, 1));
  b.reset();  // the text goes; the position no longer refers to it
}

TEST(ViewsLifetime, ADroppedViewTakesTheMarksOfItsPositions) {
  auto text = viewtest::LineText({"one", "two"});
  std::optional<ct_ViewTP> outlives;
  {
    ct_Views view(text.get());
    outlives.emplace(view);
    outlives->SetPos(Pos(2, 1));
    // Destroyed before the view at the end of the block, so it gives back its own mark, while the
    // other position still holds one when the view goes.
    ct_ViewTP copy(*outlives);
    EXPECT_EQ(HeldMarks(*text), 2);
  }
  EXPECT_EQ(HeldMarks(*text), 0);
  EXPECT_EQ(outlives->po_View, nullptr);
  EXPECT_EQ(outlives->u_Mark, 0);
  // The position's destructor runs here with no view left, and must cope with the null pointer and
  // the cleared mark.
  outlives.reset();
  EXPECT_EQ(HeldMarks(*text), 0);
}

}  // namespace
