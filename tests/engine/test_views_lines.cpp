// Display lines and shown segments of a view, walked over part boundaries.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/viewpos.h"
#include "internal_error.h"
#include "view_test_helpers.h"

namespace {

using viewtest::Pos;

// Parts of 10 and 5 display lines.
class ViewLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected line numbers in the tests rest on these counts; a fatal failure here keeps the
    // test body from running.
    ASSERT_EQ(ten->GetLineCount(), 10);
    ASSERT_EQ(five->GetLineCount(), 5);
  }
  // The line is taken as given, without limiting it to the part, which lets a test start from a
  // position beyond the end.
  ct_ViewPos At(uint16_t part, uint16_t line) { return ct_ViewPos(&view, part, line); }

  std::unique_ptr<ct_TxtRows> ten = viewtest::NumberedLines(9);
  std::unique_ptr<ct_TxtRows> five = viewtest::NumberedLines(4);
  ct_Views view{ten.get()};
  uint16_t first = view.First();
  uint16_t second = view.Add(five.get());
};

TEST_F(ViewLinesTest, UpAndDownCrossPartsAndStopAtTheViewEnds) {
  struct Case {
    const char* name;
    uint16_t part, line;
    bool down;
    uint16_t n, moved, endPart, endLine;
  } cases[] = {
      {"up from the first line", first, 1, false, 1, 0, first, 1},
      {"up into the first part", second, 2, false, 3, 3, first, 9},
      {"up to the view start", second, 2, false, 50, 11, first, 1},
      {"down within a part", first, 3, true, 4, 4, first, 7},
      {"down into the second part", first, 9, true, 2, 2, second, 1},
      {"down past the view end", second, 2, true, 100, 3, second, 5},
      {"down from the last line", second, 5, true, 1, 0, second, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_ViewPos p = At(c.part, c.line);
    EXPECT_EQ(c.down ? p.Down(c.n) : p.Up(c.n), c.moved);
    EXPECT_EQ(p.u_Part, c.endPart);
    EXPECT_EQ(p.u_Line, c.endLine);
  }
}

TEST_F(ViewLinesTest, AbsoluteLinesAndGoTo) {
  ct_ViewPos p = At(second, 3);
  // The 10 lines of the first part come before it: 10 + 3 = 13.
  EXPECT_EQ(p.GetAbsLine(), 13u);
  EXPECT_EQ(p.GetEstimatedAbsLine(), 13u);
  EXPECT_EQ(p.GoTo(13), 0u);
  EXPECT_EQ(p.u_Line, 3);
  // GoTo returns the distance travelled, whichever way it went: from 13 to 4 is 9 lines, and then
  // from 4 to the last line, 15, is 11.
  EXPECT_EQ(p.GoTo(4), 9u);
  EXPECT_EQ(p.u_Part, first);
  EXPECT_EQ(p.u_Line, 4);
  EXPECT_EQ(p.GoTo(500), 11u);  // beyond the view: its last line
  EXPECT_EQ(p.u_Part, second);
  EXPECT_EQ(p.u_Line, 5);
  // 77 is not a handle of this view, so both ways of counting the lines before the part must fail
  // instead of returning a number.
  p.u_Part = 77;
  EXPECT_ASSERT_CODE(p.GetAbsLine(), "VIEWPOS C124");
  EXPECT_ASSERT_CODE(p.GetEstimatedAbsLine(), "VIEWPOS C143");
}

TEST_F(ViewLinesTest, FirstLastClampAndOrder) {
  ct_ViewPos p = At(second, 2);
  p.First();
  EXPECT_EQ(p, At(first, 1));
  p.Last();
  EXPECT_EQ(p, At(second, 5));
  ct_ViewPos beyond = At(first, 40);
  // Clamp returns 0 when it had to correct the line, here from 40 to 10, and 1 when the line was
  // already within the part.
  EXPECT_EQ(beyond.Clamp(), 0);
  EXPECT_EQ(beyond.u_Line, 10);
  EXPECT_EQ(beyond.Clamp(), 1);
  // The last line of one part sorts before the first line of the next, although its line number is
  // larger.
  EXPECT_EQ(At(first, 10) < At(second, 1), 1);
  EXPECT_EQ(At(second, 1) > At(first, 10), 1);
  EXPECT_EQ(At(first, 3) <= At(first, 3), 1);
  EXPECT_EQ(At(first, 3) != At(first, 4), 1);
}

TEST_F(ViewLinesTest, ALinePositionFromAViewTextPosition) {
  ct_ViewTP tp(view);
  tp.SetPart(second);
  tp.SetPos(Pos(3, 2));
  const ct_ViewPos p(tp);
  EXPECT_EQ(p.u_Part, second);
  EXPECT_EQ(p.u_Line, 3);
  ct_ViewTP unset(view);
  EXPECT_ASSERT_CODE(ct_ViewPos{unset}, "VIEWTP H36");
}

// Parts of 5 and 4 segments; shown: 3 and 5 of the first, 2 and 4 of the
// second (the last segment of a text is never hidden).
class ViewSegTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hiding the first segment of both texts makes First and the step into the second part skip
    // ahead instead of landing on segment 1.
    for (uint16_t s : {1, 2, 4}) a->HideSeg(s);
    for (uint16_t s : {1, 3}) b->HideSeg(s);
  }
  using Place = std::pair<uint16_t, uint16_t>;  // part, segment
  // Part and segment as a plain pair, so that a whole walk can be compared with a list in one go.
  static Place At(const ct_ViewSeg& s) { return {s.u_Part, s.u_Segment}; }

  std::unique_ptr<ct_TxtRows> a = viewtest::NumberedLines(4);
  std::unique_ptr<ct_TxtRows> b = viewtest::NumberedLines(3);
  ct_Views view{a.get()};
  uint16_t pa = view.First();
  uint16_t pb = view.Add(b.get());
};

TEST_F(ViewSegTest, ForwardAndBackwardOverHiddenSegmentsAndPartBoundaries) {
  // With the argument 0 a step may cross into another part. Next and Prev return 0 at the view's
  // end and start and stay on the last place reached, which is what ends the loops.
  ct_ViewSeg seg(view);
  seg.First();
  std::vector<Place> forward{At(seg)};
  while (seg.Next(0)) forward.push_back(At(seg));
  EXPECT_EQ(forward, (std::vector<Place>{{pa, 3}, {pa, 5}, {pb, 2}, {pb, 4}}));
  EXPECT_EQ(At(seg), (Place{pb, 4}));

  seg.Last();
  std::vector<Place> backward{At(seg)};
  while (seg.Prev(0)) backward.push_back(At(seg));
  EXPECT_EQ(backward, (std::vector<Place>{{pb, 4}, {pb, 2}, {pa, 5}, {pa, 3}}));
  EXPECT_EQ(At(seg), (Place{pa, 3}));  // the view's first shown segment
}

TEST_F(ViewSegTest, StayingInThePart) {
  ct_ViewSeg seg(view);
  seg.u_Part = pa;
  seg.u_Segment = 5;
  // The argument 1 confines the step to the part: segment 5 is the last of the first part, so Next
  // fails although the second part has shown segments.
  EXPECT_EQ(seg.Next(1), 0);
  EXPECT_EQ(At(seg), (Place{pa, 5}));
  // Segment 4 is hidden, so the step goes from 5 to 3. Below 3 there are just the hidden 1 and 2,
  // and the next Prev fails without moving.
  EXPECT_EQ(seg.Prev(1), 1);
  EXPECT_EQ(At(seg), (Place{pa, 3}));
  EXPECT_EQ(seg.Prev(1), 0);
  EXPECT_EQ(At(seg), (Place{pa, 3}));
  seg.u_Part = pb;
  seg.u_Segment = 2;
  // Segment 1 is hidden and the first part is out of bounds, so the position stays on segment 2.
  EXPECT_EQ(seg.Prev(1), 0);
  EXPECT_EQ(At(seg), (Place{pb, 2}));
}

TEST_F(ViewSegTest, NormalizeAfterSegmentsWentAndOrder) {
  ct_ViewSeg seg(view);
  seg.u_Part = pb;
  seg.u_Segment = 9;  // segments were deleted
  // The part has 4 segments. Stepping from a segment that does not exist fails, so Normalize has
  // to come first once segments may have gone.
  EXPECT_ASSERT_CODE(seg.Next(0), "VIEWSEG C41");
  seg.Normalize();
  EXPECT_EQ(At(seg), (Place{pb, 4}));
  // Normalize also leaves a hidden segment: 1 exists but is not shown, so the position moves on to
  // 2.
  seg.u_Segment = 1;
  seg.Normalize();
  EXPECT_EQ(At(seg), (Place{pb, 2}));

  ct_ViewSeg other(view);
  other.u_Part = pa;
  other.u_Segment = 5;
  EXPECT_EQ(other < seg, 1);  // by part order alone
  other.u_Part = pb;
  other.u_Segment = 4;
  EXPECT_EQ(other > seg, 1);  // then by segment
  EXPECT_EQ(other >= other, 1);
}

}  // namespace
