/*
 * Checks how positions held in a text follow its edits: characters inserted or deleted, segments
 * split or joined. AdjustTextPos, the rule for a single position, is tested beside the three
 * containers that apply it: a list reached through handles, and two arrays numbered from 1, the
 * display-line starts and the bookmarks. A test fills a container with SetTextMark or
 * InsertTextMark, moves its entries with AdjustTextMarks or ResetTextMarks, and reads them back
 * through Positions as a plain vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/textmark.h"
#include "internal_error.h"

using engine::kMarkDelete;
using engine::kMarkInsert;
using engine::kMarkJoin;
using engine::kMarkSplit;

namespace {

// Follows the handles from First until Next gives 0, so the vector has the order of the list,
// which need not be the order of the handle values.
std::vector<ct_TextPos> Positions(const ct_MarkList& marks) {
  std::vector<ct_TextPos> out;
  for (auto h = marks.First(); h != 0; h = marks.Next(h)) out.push_back(marks[h]);
  return out;
}
// The counter is wider than the 16-bit index: with 65,535 entries a uint16_t would wrap to 0
// without ever exceeding GetLen, and the loop would not end.
std::vector<ct_TextPos> Positions(const ct_LineStarts& lines) {
  std::vector<ct_TextPos> out;
  for (unsigned i = 1; i <= lines.GetLen(); ++i) out.push_back(lines[static_cast<uint16_t>(i)].tp_Start);
  return out;
}
std::vector<ct_TextPos> Positions(const ct_Bookmarks& marks) {
  std::vector<ct_TextPos> out;
  for (unsigned i = 1; i <= marks.GetLen(); ++i) out.push_back(marks[static_cast<uint16_t>(i)]);
  return out;
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which does not search the unnamed namespace,
// so it stands outside. Failed comparisons then print (2, 5) instead of raw bytes.
void PrintTo(const ct_TextPos& p, std::ostream* os) { *os << "(" << p.u_Seg << ", " << p.i_Col << ")"; }

TEST(TextPos, OrderBySegmentThenSignedColumn) {
  // Chosen so that a wrong order shows: an unsigned column would put (3, -1) behind (3, 5), and
  // comparing columns first would put (4, 32767) behind (0xFFFF, -32768).
  const ct_TextPos ascending[] = {{0, 0}, {3, -1}, {3, 0}, {3, 5}, {4, 0}, {4, 32767}, {0xFFFF, -32768}};
  for (std::size_t i = 0; i < std::size(ascending); ++i)
    for (std::size_t j = 0; j < std::size(ascending); ++j) {
      const ct_TextPos a = ascending[i], b = ascending[j];
      EXPECT_EQ(a < b, i < j);
      EXPECT_EQ(a <= b, i <= j);
      EXPECT_EQ(a > b, i > j);
      EXPECT_EQ(a >= b, i >= j);
      EXPECT_EQ(a == b, i == j);
      EXPECT_EQ(a != b, i != j);
    }
}

// Every case runs through the rule and through each container: the list of
// marks and the bookmarks move every position, the display-line starts keep
// a start at (1, 0).
TEST(TextMarks, AdjustmentTable) {
  struct Case {
    const char* what;
    uint16_t kind;
    ct_TextPos p;
    uint16_t n;
    ct_TextPos q;
    ct_TextPos moved;   // list and bookmarks
    ct_TextPos pinned;  // display-line starts
  };
  // Deleting 3 characters at (2,5) removes columns 5 to 7: column 9 becomes 6, while positions on
  // removed characters go to column 4, just before the gap, or stay at 0 if the gap starts there.
  // A join takes the length of the first segment as its column, so (3,4) joined at (2,10) becomes
  // (2,14). A split at (0,32767) lies before every real segment, so all of them move down by one,
  // but an unset (0,0) lies before it and stays.
  const Case cases[] = {
      {"insert 4 at (2,5): the mark there", kMarkInsert, {2, 5}, 4, {2, 5}, {2, 9}, {2, 9}},
      {"insert: a mark before", kMarkInsert, {2, 5}, 4, {2, 4}, {2, 4}, {2, 4}},
      {"insert: the next segment", kMarkInsert, {2, 5}, 4, {3, 0}, {3, 0}, {3, 0}},
      {"insert at the text start", kMarkInsert, {1, 0}, 3, {1, 0}, {1, 3}, {1, 0}},
      {"delete 3 at (2,5): behind", kMarkDelete, {2, 5}, 3, {2, 9}, {2, 6}, {2, 6}},
      {"delete: just behind", kMarkDelete, {2, 5}, 3, {2, 8}, {2, 5}, {2, 5}},
      {"delete: inside", kMarkDelete, {2, 5}, 3, {2, 6}, {2, 4}, {2, 4}},
      {"delete: the first deleted", kMarkDelete, {2, 5}, 3, {2, 5}, {2, 4}, {2, 4}},
      {"delete 3 at (2,0): inside", kMarkDelete, {2, 0}, 3, {2, 1}, {2, 0}, {2, 0}},
      {"delete: a later segment", kMarkDelete, {2, 0}, 3, {3, 1}, {3, 1}, {3, 1}},
      {"split 2 at 7: behind", kMarkSplit, {2, 7}, 0, {2, 9}, {3, 2}, {3, 2}},
      {"split: at the split", kMarkSplit, {2, 7}, 0, {2, 7}, {3, 0}, {3, 0}},
      {"split: before", kMarkSplit, {2, 7}, 0, {2, 6}, {2, 6}, {2, 6}},
      {"split: a later segment", kMarkSplit, {2, 7}, 0, {5, 1}, {6, 1}, {6, 1}},
      {"new segment before the first", kMarkSplit, {0, 32767}, 0, {1, 0}, {2, 0}, {1, 0}},
      {"new segment before the first: later", kMarkSplit, {0, 32767}, 0, {4, 2}, {5, 2}, {5, 2}},
      {"new segment before the first: unset", kMarkSplit, {0, 32767}, 0, {0, 0}, {0, 0}, {0, 0}},
      {"join 3 to 2 of length 10", kMarkJoin, {2, 10}, 0, {3, 4}, {2, 14}, {2, 14}},
      {"join: a later segment", kMarkJoin, {2, 10}, 0, {6, 0}, {5, 0}, {5, 0}},
      {"join: before", kMarkJoin, {2, 10}, 0, {2, 9}, {2, 9}, {2, 9}},
      {"remove segment 2 whole", kMarkJoin, {2, 0}, 0, {2, 5}, {2, 0}, {2, 0}},
      {"remove segment 2 whole: the next", kMarkJoin, {2, 0}, 0, {3, 5}, {2, 5}, {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // AdjustTextPos changes its argument in place, so the second call below needs a fresh copy of
    // the start value.
    ct_TextPos q = c.q;
    AdjustTextPos(q, c.p, c.n, c.kind, false);
    EXPECT_EQ(q, c.moved);
    q = c.q;
    AdjustTextPos(q, c.p, c.n, c.kind, true);
    EXPECT_EQ(q, c.pinned);

    ct_MarkList marks;
    SetTextMark(marks, 0, c.q);
    AdjustTextMarks(marks, c.p, c.n, c.kind);
    EXPECT_EQ(Positions(marks), std::vector<ct_TextPos>{c.moved});
    ct_Bookmarks bookmarks;
    SetTextMark(bookmarks, 0, c.q);
    AdjustTextMarks(bookmarks, c.p, c.n, c.kind);
    EXPECT_EQ(Positions(bookmarks), std::vector<ct_TextPos>{c.moved});
    ct_LineStarts lines;
    InsertTextMark(lines, 0, c.q);
    AdjustTextMarks(lines, c.p, c.n, c.kind);
    EXPECT_EQ(Positions(lines), std::vector<ct_TextPos>{c.pinned});
    // A new line start carries the repaint word, and the adjustment must not lose it.
    EXPECT_EQ(lines[1].u_Word, engine::kLineRepaint);
  }
}

// The line starts are in text order, so their walk ends at the first start
// before the edit; the other containers visit every position.
TEST(TextMarks, LineStartWalkEndsBeforeTheEdit) {
  // These are deliberately out of text order. A walk from the last entry meets (2,3) first, which
  // lies before the edit at (3,0), and stops there; (5,0) is not reached and keeps its segment.
  const ct_TextPos held[] = {{1, 0}, {5, 0}, {2, 3}};
  ct_LineStarts lines;
  ct_Bookmarks bookmarks;
  ct_MarkList marks;
  for (const ct_TextPos& p : held) {
    SetTextMark(lines, 0, p);
    SetTextMark(bookmarks, 0, p);
    SetTextMark(marks, 0, p);
  }
  AdjustTextMarks(lines, {3, 0}, 0, kMarkSplit);
  AdjustTextMarks(bookmarks, {3, 0}, 0, kMarkSplit);
  AdjustTextMarks(marks, {3, 0}, 0, kMarkSplit);
  const std::vector<ct_TextPos> unchanged(std::begin(held), std::end(held));
  const std::vector<ct_TextPos> moved = {{1, 0}, {6, 0}, {2, 3}};
  EXPECT_EQ(Positions(lines), unchanged);
  EXPECT_EQ(Positions(bookmarks), moved);
  EXPECT_EQ(Positions(marks), moved);
}

TEST(TextMarks, UnknownKindInTheEditedSegment) {
  for (uint16_t kind : {0, 3, 6, 16}) {
    ct_TextPos q{2, 5};
    EXPECT_ASSERT_CODE(AdjustTextPos(q, {2, 1}, 1, kind, false), "TEXTMARK C146");
  }
  // Before the edit, or in a later segment, the kind is never looked at as a whole.
  ct_TextPos before{1, 9}, later{4, 2};
  AdjustTextPos(before, {2, 1}, 1, 3, false);
  AdjustTextPos(later, {2, 1}, 1, 3, false);
  EXPECT_EQ(before, (ct_TextPos{1, 9}));
  EXPECT_EQ(later, (ct_TextPos{4, 2}));
}

// GoogleTest runs suites whose names end in DeathTest before the others. Here the bad kind comes
// in through a container, not through the single-position rule.
TEST(TextMarksDeathTest, UnknownKindEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        ct_MarkList marks;
        SetTextMark(marks, 0, {2, 5});
        AdjustTextMarks(marks, {2, 0}, 1, 3);
      },
      "TEXTMARK C146");
}

TEST(TextMarks, ResetSetsEveryPositionToTheTextStart) {
  ct_MarkList marks;
  ct_LineStarts lines;
  ct_Bookmarks bookmarks;
  // The second entry is unset, (0,0). A reset does not skip it: it becomes (1,0) like the other.
  for (const ct_TextPos& p : {ct_TextPos{3, 4}, ct_TextPos{0, 0}}) {
    SetTextMark(marks, 0, p);
    InsertTextMark(lines, lines.GetLen(), p);
    SetTextMark(bookmarks, 0, p);
  }
  // A value unlike that of a new line start shows that the reset rewrites positions alone: this
  // word stays 5, and the first entry keeps its 0x8000.
  lines[2].u_Word = 0x0005;
  ResetTextMarks(marks);
  ResetTextMarks(lines);
  ResetTextMarks(bookmarks);
  const std::vector<ct_TextPos> start(2, ct_TextPos{1, 0});
  EXPECT_EQ(Positions(marks), start);
  EXPECT_EQ(Positions(lines), start);
  EXPECT_EQ(Positions(bookmarks), start);
  EXPECT_EQ(lines[1].u_Word, 0x8000);
  EXPECT_EQ(lines[2].u_Word, 0x0005);
}

// An array may hold 65,535 entries, as many as its 16-bit index can name:
// a walk over all of them ends at the last one.
TEST(TextMarks, ResetReachesTheLastEntryOfAFullArray) {
  constexpr uint16_t kFull = 65535;
  ct_LineStarts lines;
  ct_Bookmarks bookmarks;
  // Setting entry 65,535 of an empty array first fills the 65,534 before it, so one call builds
  // the full array.
  SetTextMark(lines, kFull, {3, 4});
  SetTextMark(bookmarks, kFull, {3, 4});
  ResetTextMarks(lines);
  ResetTextMarks(bookmarks);
  const std::vector<ct_TextPos> start(kFull, ct_TextPos{1, 0});
  EXPECT_EQ(Positions(lines), start);
  EXPECT_EQ(Positions(bookmarks), start);
}

TEST(TextMarks, InsertAfterAnEntry) {
  ct_MarkList marks;
  // The second argument is a place in the order, 0 meaning before the first entry, even for the
  // list, whose result is a handle. Place 2 below is (2,0), and (3,0) goes behind it.
  const uint16_t b = InsertTextMark(marks, 0, {2, 0});
  InsertTextMark(marks, 0, {1, 0});
  InsertTextMark(marks, 2, {3, 0});
  InsertTextMark(marks, 1, {1, 5});
  EXPECT_EQ(Positions(marks), (std::vector<ct_TextPos>{{1, 0}, {1, 5}, {2, 0}, {3, 0}}));
  EXPECT_EQ(marks[b], (ct_TextPos{2, 0}));  // handles stay

  ct_Bookmarks bookmarks;
  // For the arrays the result is the index of the new entry, and it holds only until something is
  // inserted before it: (2,0) is entry 1 here and entry 2 after the next call.
  EXPECT_EQ(InsertTextMark(bookmarks, 0, {2, 0}), 1);
  EXPECT_EQ(InsertTextMark(bookmarks, 0, {1, 0}), 1);
  EXPECT_EQ(InsertTextMark(bookmarks, 2, {3, 0}), 3);
  EXPECT_EQ(Positions(bookmarks), (std::vector<ct_TextPos>{{1, 0}, {2, 0}, {3, 0}}));

  ct_LineStarts lines;
  InsertTextMark(lines, 0, {1, 0});
  EXPECT_EQ(InsertTextMark(lines, 1, {1, 40}), 2);
  EXPECT_EQ(Positions(lines), (std::vector<ct_TextPos>{{1, 0}, {1, 40}}));
  EXPECT_EQ(lines[2].u_Word, engine::kLineRepaint);
}

TEST(TextMarks, SetFillsUpToTheEntry) {
  ct_Bookmarks bookmarks;
  // An index beyond the end adds unset (0,0) entries up to it, one within the array overwrites,
  // and 0 appends.
  EXPECT_EQ(SetTextMark(bookmarks, 3, {4, 7}), 3);
  EXPECT_EQ(Positions(bookmarks), (std::vector<ct_TextPos>{{0, 0}, {0, 0}, {4, 7}}));
  EXPECT_EQ(SetTextMark(bookmarks, 1, {2, 0}), 1);
  EXPECT_EQ(SetTextMark(bookmarks, 0, {5, 0}), 4);
  EXPECT_EQ(Positions(bookmarks), (std::vector<ct_TextPos>{{2, 0}, {0, 0}, {4, 7}, {5, 0}}));

  ct_LineStarts lines;
  EXPECT_EQ(SetTextMark(lines, 2, {1, 9}), 2);
  EXPECT_EQ(Positions(lines), (std::vector<ct_TextPos>{{0, 0}, {1, 9}}));

  ct_MarkList marks;
  const uint16_t first = SetTextMark(marks, 0, {1, 0});
  // Place 3 in a list of one adds an unset second entry on the way. Setting place 1 again later
  // returns the handle it already had, so kept handles stay usable.
  const uint16_t third = SetTextMark(marks, 3, {2, 2});
  EXPECT_EQ(Positions(marks), (std::vector<ct_TextPos>{{1, 0}, {0, 0}, {2, 2}}));
  EXPECT_EQ(marks[first], (ct_TextPos{1, 0}));
  EXPECT_EQ(marks[third], (ct_TextPos{2, 2}));
  EXPECT_EQ(SetTextMark(marks, 1, {7, 7}), first);
  EXPECT_EQ(marks[first], (ct_TextPos{7, 7}));
}
