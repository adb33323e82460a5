// Word moves, blank skipping and the queries at the cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/cursor.h"
#include "internal_error.h"
#include "view_test_helpers.h"

namespace {

using viewtest::Pos;

struct Place {
  uint16_t part;
  ct_TextPos pos;
};

// Two segmented texts, "one two  three«1»" and "four five«1»", each with
// its final line feed.
class CursorWordsTest : public ::testing::Test {
 protected:
  void Put(uint16_t part, ct_TextPos pos) { cur.SetPartPos(part, pos.u_Seg, pos.i_Col); }
  void ExpectAt(uint16_t part, ct_TextPos pos) {
    EXPECT_EQ(cur.u_Part, part);
    EXPECT_EQ(cur.GetTextPos(), pos);
  }

  // The literals are split after the first hex escape because an escape takes in the hex digits
  // that follow, and the 1 would become part of it. In columns, "two" starts at 4, "three" at 9
  // and the marker at 14; in the second text "five" starts at 5 and the marker at 9.
  std::unique_ptr<ct_TxtRows> a = viewtest::PairText("one two  three\xAB" "1\xBB");
  std::unique_ptr<ct_TxtRows> b = viewtest::PairText("four five\xAB" "1\xBB");
  ct_Views view{a.get()};
  uint16_t pa = view.First();
  uint16_t pb = view.Add(b.get());
  ct_Cursor cur{view};
};

// From column 5 of the second text nine steps are asked for and five done: to column 0, then the
// first text's marker at 14, then 9, 4 and 0. The final line feed of the first text is not a stop
// on the way.
TEST_F(CursorWordsTest, WordMovesLeftCrossPartsOnTheFirstStep) {
  struct Case {
    const char* name;
    uint16_t part;
    ct_TextPos from;
    uint16_t n, steps, endPart;
    ct_TextPos end;
  } cases[] = {
      {"at the view start", pa, Pos(1, 0), 1, 0, pa, Pos(1, 0)},
      {"from inside a word", pa, Pos(1, 6), 1, 1, pa, Pos(1, 4)},
      {"over the blanks", pa, Pos(1, 9), 1, 1, pa, Pos(1, 4)},
      {"into the previous part", pb, Pos(1, 0), 1, 1, pa, Pos(1, 14)},  // its marker
      {"on to the view start", pb, Pos(1, 5), 9, 5, pa, Pos(1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.part, c.from);
    // Set before the move because WordsLeft has to clear it even when it takes no step, as at the
    // view start.
    cur.i_PrefCol = 7;
    EXPECT_EQ(cur.WordsLeft(c.n), c.steps);
    ExpectAt(c.endPart, c.end);
    EXPECT_EQ(cur.i_PrefCol, engine::kPrefColNone);
  }
}

// Unlike in WordsLeft, the first step does not leave the part. From the first text's end one step
// counts as done but stays; a second one crosses and passes "four" to land on "five" at column 5.
TEST_F(CursorWordsTest, WordMovesRightCrossPartsFromTheSecondStepOn) {
  const ct_TextPos aFinal = Pos(2, 0);
  const ct_TextPos bFinal = Pos(2, 0);
  struct Case {
    const char* name;
    bool ends;  // WordEndsRight, else WordsRight
    uint16_t part;
    ct_TextPos from;
    uint16_t n, steps, endPart;
    ct_TextPos end;
  } cases[] = {
      {"to the next word", false, pa, Pos(1, 0), 1, 1, pa, Pos(1, 4)},
      {"over two blanks", false, pa, Pos(1, 4), 1, 1, pa, Pos(1, 9)},
      {"at a part's end the first step stays", false, pa, aFinal, 1, 1, pa, aFinal},
      {"the second step crosses", false, pa, aFinal, 2, 2, pb, Pos(1, 5)},
      {"to a word's end", true, pa, Pos(1, 0), 1, 1, pa, Pos(1, 3)},
      {"from a blank over the next word", true, pa, Pos(1, 3), 1, 1, pa, Pos(1, 7)},
      // five, the marker, the final line feed; then the end stops it
      {"stopped by the view end", true, pb, Pos(1, 5), 5, 3, pb, bFinal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.part, c.from);
    EXPECT_EQ(c.ends ? cur.WordEndsRight(c.n) : cur.WordsRight(c.n), c.steps);
    ExpectAt(c.endPart, c.end);
  }
  EXPECT_EQ(viewtest::HeldMarks(*a) + viewtest::HeldMarks(*b), 1);
}

TEST_F(CursorWordsTest, WordTestsAtTheCursor) {
  struct Case {
    int16_t col;
    // IsWordEnd gives 1 on the first character of "two" and IsWordStart on the blank right after
    // "one"; inside the word both give 0.
    uint16_t end, start;
  } cases[] = {{4, 1, 0}, {3, 0, 1}, {5, 0, 0}};  // 't' of "two", the blank, 'w'
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    Put(pa, Pos(1, c.col));
    EXPECT_EQ(cur.IsWordEnd(), c.end);
    EXPECT_EQ(cur.IsWordStart(), c.start);
  }
}

// Blank skipping with the markers hidden, so blanks run on over segment
// ends: "abc   «1»", "   def«2»" and the final line feed; then the second
// text "  next«1»".
TEST(CursorSkipBlanks, StaysInItsSegmentOrGoesOnAcrossSegmentsAndParts) {
  auto a = viewtest::PairText("abc   \xAB" "1\xBB" "   def\xAB" "2\xBB");
  auto b = viewtest::PairText("  next\xAB" "1\xBB");
  // With the marker hidden, its columns 6 to 8 do not stop a skip: from 3 it runs over the blanks,
  // the marker and the three blanks of segment 2 to 'd' at column 3. With stay set it ends on
  // column 5.
  a->u_MarkerFilter = 0xFE;
  ct_Views view(a.get());
  const uint16_t pa = view.First();
  const uint16_t pb = view.Add(b.get());
  ct_Cursor cur(view);
  struct Case {
    const char* name;
    ct_TextPos from;
    uint16_t stay, part;
    ct_TextPos end;
  } cases[] = {
      {"stays on its segment's last shown character", Pos(1, 3), 1, pa, Pos(1, 5)},
      {"goes on into the next segment", Pos(1, 3), 0, pa, Pos(2, 3)},
      {"stays at the text's end", Pos(3, 0), 1, pa, Pos(3, 0)},
      {"goes on into the next part", Pos(3, 0), 0, pb, Pos(1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cur.SetPartPos(pa, c.from.u_Seg, c.from.i_Col);
    cur.SkipBlanks(c.stay);
    EXPECT_EQ(cur.u_Part, c.part);
    EXPECT_EQ(cur.GetTextPos(), c.end);
  }
}

// A segmented text: blanks, a tag, blanks, a word, then the marker.
TEST(CursorSkipBlanks, PassesTagCharactersAndStopsOnAMarker) {
  auto text = std::make_unique<ct_TxtRows>("tags.txt", 1, 1, 1, 0, 0);
  txttest::Prepare(*text, engine::MarkerKind::kPair);
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(*text, "a  <b>  c   \xAB" "1\xBB");
  viewtest::LayOutAfresh(*text);
  ct_Views view(text.get());
  ct_Cursor cur(view);
  // The tag in columns 3 to 5 is passed like the blanks around it: from 1 the skip ends on 'c' at
  // 8.
  cur.SetCol(1);
  cur.SkipBlanks(1);
  EXPECT_EQ(cur.GetTextPos(), Pos(1, 8));  // 'c'
  cur.SetCol(9);
  // A stay of 0 allows leaving the segment, yet the marker ends the skip at 12.
  cur.SkipBlanks(0);
  EXPECT_EQ(cur.GetTextPos(), Pos(1, 12));  // the marker's first character
  EXPECT_EQ(cur.GetAttr(), engine::kAttrMarker | engine::kAttrFirst);
}

TEST(CursorQueries, CharactersAttributesAndProtection) {
  auto text = std::make_unique<ct_TxtRows>("q.txt", 1, 1, 1, 0, 0);
  txttest::Prepare(*text, engine::MarkerKind::kPair);
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(*text, "<b>x\x1Cy \xAB" "1+\xBB" "tail");
  viewtest::LayOutAfresh(*text);
  // The columns used below rest on this map: the tag at 0 to 2, the marker at 7 to 10, a capital
  // for the first character of each run.
  ASSERT_EQ(txttest::AttrMap(text->GetRow(1)), "Ttt....Mmmm");
  ct_Views view(text.get());
  ct_Cursor cur(view);

  EXPECT_EQ(cur.GetChar(), '<');
  EXPECT_EQ(cur.IsEditable(), 0);  // a protected bit
  EXPECT_EQ(cur.IsNotProtected(), 1);  // but the first of its run
  cur.SetCol(1);
  EXPECT_EQ(cur.IsNotProtected(), 0);
  cur.SetCol(3);
  EXPECT_EQ(cur.GetNextChar(), 0x1C);
  // 0x1C pairs with the character after it, so 'x' before it is outside a pair and 'y' is inside.
  EXPECT_EQ(cur.IsNotInPair(), 1);
  EXPECT_EQ(cur.IsEditable(), 1);
  cur.SetCol(5);
  EXPECT_EQ(cur.GetChar(), 'y');
  EXPECT_EQ(cur.IsNotInPair(), 0);
  cur.SetCol(6);
  EXPECT_EQ(cur.IsOnBlank(), 1);
  EXPECT_EQ(cur.GetSegState(), engine::kStateTranslated);
  cur.GoSegEnd();
  EXPECT_EQ(cur.GetTextPos(), Pos(1, 10));
  EXPECT_EQ(cur.GetNextChar(), 0);
  EXPECT_EQ(cur.IsAtPartEnd(), 0);
  cur.GoViewEnd();
  EXPECT_EQ(cur.IsAtPartEnd(), 1);
  EXPECT_EQ(cur.IsAtViewEnd(), 1);
  EXPECT_EQ(cur.GetSegState(), engine::kStateNone);

  cur.SetSegCol(1, 0);
  text->u_TagFilter = 0xFD;  // the tag no longer shows
  // The answer follows the filter's present value; no new layout comes in between.
  EXPECT_EQ(cur.IsVisible(), 0);
  text->u_TagFilter = engine::kAttrTag;
  EXPECT_EQ(cur.IsVisible(), 1);
  text->u_ReadOnly = 1;
  EXPECT_EQ(cur.IsEditable(), 0);
  // Read-only overrides the exception for the first character of a run, which gave 1 at this
  // column before.
  EXPECT_EQ(cur.IsNotProtected(), 0);

  auto second = viewtest::LineText({"more"});
  view.Add(second.get());
  cur.GoViewEnd();
  cur.SetPartPos(view.First(), 2, static_cast<int16_t>(text->GetRow(2).GetLen() - 1));
  EXPECT_EQ(cur.IsAtPartEnd(), 1);
  EXPECT_EQ(cur.IsAtViewEnd(), 0);
}

}  // namespace
