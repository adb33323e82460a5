#include "engine/updlist.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "internal_error.h"

namespace {

ct_TextPos Pos(uint16_t seg, int16_t col) { return ct_TextPos{seg, col}; }

struct Seen {
  uint16_t kind;
  ct_TextPos from, to;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{kind " << s.kind << ", (" << s.from.u_Seg << ", " << s.from.i_Col << ") .. (" << s.to.u_Seg << ", "
      << s.to.i_Col << ")}";
}

std::vector<Seen> Walk(ct_UpdList& list) {
  std::vector<Seen> seen;
  if (list.GetLen() == 0) return seen;
  list.First();
  do seen.push_back({list.GetKind(), list.GetFrom(), list.GetTo()});
  while (list.Next());
  return seen;
}

// A text's list of marks with one mark of another holder in it.
class UpdListTest : public ::testing::Test {
 protected:
  void SetUp() override { h_Cursor = SetTextMark(marks, 0, Pos(2, 3)); }

  ct_MarkList marks;
  uint16_t h_Cursor = 0;
  ct_UpdList list{&marks};
};

TEST_F(UpdListTest, EntriesAreWalkedInTheOrderOfTheEdits) {
  list.Add(engine::kUpdLayout, Pos(1, 0), Pos(1, 4));
  list.Add(engine::kUpdDeleted, Pos(3, 2), Pos(3, 2));
  list.Add(engine::kUpdRepaint, Pos(2, 0), Pos(5, 0));
  EXPECT_EQ(list.GetLen(), 3);
  EXPECT_EQ(marks.GetLen(), 1 + 6);
  const std::vector<Seen> want = {{engine::kUpdLayout, Pos(1, 0), Pos(1, 4)},
                                  {engine::kUpdDeleted, Pos(3, 2), Pos(3, 2)},
                                  {engine::kUpdRepaint, Pos(2, 0), Pos(5, 0)}};
  EXPECT_EQ(Walk(list), want);
  // The walk has ended with Next 0; a further one starts again at entry 1.
  list.First();
  EXPECT_EQ(list.GetKind(), engine::kUpdLayout);
  EXPECT_EQ(list.Next(), 1);
  EXPECT_EQ(list.GetKind(), engine::kUpdDeleted);
}

TEST_F(UpdListTest, ClearReleasesOnlyTheEntriesMarks) {
  list.Add(engine::kUpdLayout, Pos(1, 0), Pos(1, 4));
  list.Add(engine::kUpdDeleted, Pos(2, 1), Pos(2, 2));
  list.First();
  list.Next();
  list.Clear();
  EXPECT_EQ(list.GetLen(), 0);
  ASSERT_EQ(marks.GetLen(), 1);
  EXPECT_EQ(marks.First(), h_Cursor);
  EXPECT_EQ(marks[h_Cursor], Pos(2, 3));
  // Not walking any more: the next walk finds the new entries only.
  list.Add(engine::kUpdRepaint, Pos(4, 0), Pos(5, 0));
  EXPECT_EQ(Walk(list), (std::vector<Seen>{{engine::kUpdRepaint, Pos(4, 0), Pos(5, 0)}}));
}

TEST_F(UpdListTest, PendingStretchMovesWithLaterEditsOfTheCommand) {
  list.Add(engine::kUpdLayout, Pos(3, 4), Pos(4, 0));
  // Segment 3 joins the end of segment 2, whose old length is 10; then 5
  // characters go in at the start of segment 2.
  AdjustTextMarks(marks, Pos(2, 10), 0, engine::kMarkJoin);
  AdjustTextMarks(marks, Pos(2, 0), 5, engine::kMarkInsert);
  EXPECT_EQ(Walk(list), (std::vector<Seen>{{engine::kUpdLayout, Pos(2, 19), Pos(3, 0)}}));
}

TEST_F(UpdListTest, FirstOnAnEmptyListIsAnInternalError) {
  EXPECT_ASSERT_CODE(list.First(), "UPDLIST C66");
}

TEST(UpdListDeathTest, FirstOnAnEmptyListEndsTheProgram) {
  ct_MarkList marks;
  ct_UpdList list(&marks);
  EXPECT_INTERNAL_ERROR(list.First(), "UPDLIST C66");
}

// More than 100 pending entries collapse into one kind-0 entry over every
// one of them and the new stretch, with the ends where the marks are now.
TEST(UpdListCollapse, SpansEveryPendingEntry) {
  struct Case {
    const char* what;
    uint16_t lowAt, highAt;  // entries holding the extreme ends; 102 = the new one
    ct_TextPos want_from, want_to;
  };
  // Ordinary entries span (50, 0) .. (60, 0); the extremes lie outside.
  const Case cases[] = {
      {"extremes in the middle", 40, 70, Pos(7, 1), Pos(90, 3)},
      {"extremes in the new entry", 102, 102, Pos(7, 1), Pos(90, 3)},
      {"extremes in the first and last", 1, 101, Pos(7, 1), Pos(90, 3)},
      {"low in the last, high in the first", 101, 1, Pos(7, 1), Pos(90, 3)},
      {"no extremes", 0, 0, Pos(50, 0), Pos(60, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ct_MarkList marks;
    ct_UpdList list(&marks);
    auto add = [&](uint16_t n) {
      list.Add(engine::kUpdRepaint, n == c.lowAt ? Pos(7, 1) : Pos(50, 0),
               n == c.highAt ? Pos(90, 3) : Pos(60, 0));
    };
    for (uint16_t n = 1; n <= 101; ++n) add(n);
    EXPECT_EQ(list.GetLen(), 101);
    add(102);
    EXPECT_EQ(Walk(list), (std::vector<Seen>{{engine::kUpdLayout, c.want_from, c.want_to}}));
    EXPECT_EQ(marks.GetLen(), 2);
    // The list fills again from its one entry.
    list.Add(engine::kUpdDeleted, Pos(1, 0), Pos(1, 1));
    EXPECT_EQ(list.GetLen(), 2);
  }
}

TEST(UpdListCollapse, UsesWhereTheMarksAreNow) {
  ct_MarkList marks;
  ct_UpdList list(&marks);
  for (uint16_t n = 1; n <= 101; ++n) list.Add(engine::kUpdDeleted, Pos(20, 5), Pos(20, 6));
  // A new segment in front of everything moves every pending stretch down.
  AdjustTextMarks(marks, Pos(1, 0), 0, engine::kMarkSplit);
  list.Add(engine::kUpdDeleted, Pos(21, 0), Pos(21, 0));
  EXPECT_EQ(Walk(list), (std::vector<Seen>{{engine::kUpdLayout, Pos(21, 0), Pos(21, 6)}}));
}

}  // namespace
