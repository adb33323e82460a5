#include "engine/selection.h"

#include <gtest/gtest.h>

#include <memory>

#include "internal_error.h"
#include "view_test_helpers.h"

namespace {

using viewtest::HeldMarks;
using viewtest::Pos;

class SelectionTest : public ::testing::Test {
 protected:
  // A view position in part (0 first, 1 second).
  ct_ViewTP& At(int part, ct_TextPos pos) {
    ct_ViewTP& p = part == 0 ? p0 : p1;
    p.SetPart(part == 0 ? partA : partB);
    p.SetPos(pos);
    return p;
  }

  std::unique_ptr<ct_TxtRows> a = viewtest::LineText({"the first line of a longer text", "second line"});
  std::unique_ptr<ct_TxtRows> b = viewtest::LineText({"line of b", "another"});
  ct_Views view{a.get()};
  uint16_t partA = view.First();
  uint16_t partB = view.Add(b.get());
  ct_ViewTP p0{view};
  ct_ViewTP p1{view};
  ct_Selection sel{view};
};

TEST_F(SelectionTest, NothingIsMarkedBeforeAStartAndExtendIsRefused) {
  EXPECT_EQ(sel.u_State, engine::kSelNone);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 0)), 0);
  EXPECT_EQ(sel.Extend(At(0, Pos(1, 3))), 0);
  EXPECT_EQ(sel.ExtendKeep(At(0, Pos(1, 3))), 0);
  EXPECT_EQ(sel.u_State, engine::kSelNone);
  EXPECT_EQ(HeldMarks(*a), 1);  // p0 only
}

// Half-open ranges within one part, whichever end comes first.
TEST_F(SelectionTest, ContainmentWithinOnePart) {
  sel.Start(At(0, Pos(1, 10)));
  EXPECT_EQ(sel.u_State, engine::kSelAnchored);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 10)), 0);  // an anchor alone marks nothing
  sel.Extend(At(0, Pos(1, 4)));
  EXPECT_EQ(sel.u_State, engine::kSelRange);
  struct Case {
    uint16_t part;
    ct_TextPos pos;
    uint16_t in;
  } cases[] = {
      {partA, Pos(1, 3), 0}, {partA, Pos(1, 4), 1}, {partA, Pos(1, 9), 1}, {partA, Pos(1, 10), 0},
      {partA, Pos(2, 5), 0},
      {partB, Pos(1, 5), 0},  // between the ends, but in another part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << ":" << c.pos.u_Seg << "," << c.pos.i_Col);
    EXPECT_EQ(sel.Contains(c.part, c.pos), c.in);
  }
  sel.Extend(At(0, Pos(1, 10)));  // anchor equal to end: empty
  EXPECT_EQ(sel.Contains(partA, Pos(1, 10)), 0);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 9)), 0);
}

TEST_F(SelectionTest, ContainmentAcrossParts) {
  sel.Start(At(1, Pos(1, 4)));
  sel.Extend(At(0, Pos(1, 8)));
  const auto aEnd = static_cast<int16_t>(a->GetRow(3).GetLen() - 1);
  struct Case {
    uint16_t part;
    ct_TextPos pos;
    uint16_t in;
  } cases[] = {
      {partA, Pos(1, 7), 0}, {partA, Pos(1, 8), 1}, {partA, Pos(2, 0), 1},
      {partA, Pos(3, aEnd), 1},  // the end of the first part
      {partB, Pos(1, 0), 1},                           // the start of the second
      {partB, Pos(1, 3), 1}, {partB, Pos(1, 4), 0}, {partB, Pos(2, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << ":" << c.pos.u_Seg << "," << c.pos.i_Col);
    EXPECT_EQ(sel.Contains(c.part, c.pos), c.in);
  }
  EXPECT_EQ(HeldMarks(*a), 2);  // p0 and the end; the asking left nothing behind
  EXPECT_EQ(HeldMarks(*b), 2);
  EXPECT_ASSERT_CODE(sel.Contains(partB, Pos(2, 30)), "VIEWTP C69");
}

TEST_F(SelectionTest, ExtendKeepTurnsTheOldEndIntoTheAnchorWhenGoingBeforeIt) {
  struct Case {
    int16_t to, anchor, end;
  } cases[] = {{5, 20, 5}, {15, 10, 15}, {25, 10, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    sel.Start(At(0, Pos(1, 10)));
    sel.Extend(At(0, Pos(1, 20)));
    EXPECT_EQ(sel.ExtendKeep(At(0, Pos(1, c.to))), 1);
    EXPECT_EQ(sel.o_Anchor.GetTextPos(), Pos(1, c.anchor));
    EXPECT_EQ(sel.o_End.GetTextPos(), Pos(1, c.end));
  }
  sel.Start(At(0, Pos(1, 10)));
  EXPECT_EQ(sel.ExtendKeep(At(0, Pos(1, 2))), 1);  // anchored: a plain extend
  EXPECT_EQ(sel.o_Anchor.GetTextPos(), Pos(1, 10));
  EXPECT_EQ(sel.o_End.GetTextPos(), Pos(1, 2));
}

TEST_F(SelectionTest, SetMovesOnlyTheAnchorOfARangeAndSwapTwiceRestores) {
  sel.Set(At(0, Pos(1, 2)));
  EXPECT_EQ(sel.u_State, engine::kSelAnchored);
  sel.Extend(At(1, Pos(1, 1)));
  sel.Set(At(0, Pos(2, 3)));
  EXPECT_EQ(sel.u_State, engine::kSelRange);
  EXPECT_EQ(sel.o_Anchor.GetTextPos(), Pos(2, 3));
  EXPECT_EQ(sel.o_End.u_Part, partB);

  sel.Swap();
  EXPECT_EQ(sel.o_Anchor.u_Part, partB);
  EXPECT_EQ(sel.o_Anchor.GetTextPos(), Pos(1, 1));
  EXPECT_EQ(sel.o_End.u_Part, partA);
  EXPECT_EQ(sel.o_End.GetTextPos(), Pos(2, 3));
  EXPECT_EQ(sel.u_State, engine::kSelRange);
  sel.Swap();
  EXPECT_EQ(sel.o_Anchor.GetTextPos(), Pos(2, 3));
  EXPECT_EQ(sel.o_End.GetTextPos(), Pos(1, 1));
  EXPECT_EQ(HeldMarks(*a), 2);  // p0 and the anchor; the swap's copy is gone
  EXPECT_EQ(HeldMarks(*b), 2);

  sel.Clear();
  EXPECT_EQ(sel.u_State, engine::kSelNone);
  EXPECT_EQ(HeldMarks(*a), 1);
  EXPECT_EQ(HeldMarks(*b), 1);
  EXPECT_ASSERT_CODE(sel.Swap(), "VIEWTP H36");
}

TEST_F(SelectionTest, InsertionsBeforeTheSelectionKeepTheSameCharactersMarked) {
  sel.Start(At(0, Pos(1, 4)));   // "first"
  sel.Extend(At(0, Pos(1, 9)));
  ASSERT_EQ(a->Insert(Pos(1, 0), "so ", 3, 1, 0), 1);
  a->EndEditStep();
  EXPECT_EQ(sel.Contains(partA, Pos(1, 6)), 0);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 7)), 1);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 11)), 1);
  EXPECT_EQ(sel.Contains(partA, Pos(1, 12)), 0);
  EXPECT_EQ(txttest::SegText(*a, 1).substr(7, 5), "first");
}

}  // namespace
