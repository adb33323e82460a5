// The cursor movement commands of a text window, as the key layer posts
// them: a table of commands from given positions to the position reached and
// the command's answer, the marker- and tag-aware line and segment ends, the
// moves by window and page, the two line scrolls and the placements of the
// view around the cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/win/gdi_log.h"

#include "winedit_helpers.h"

namespace {

using winedit::EditTest;
using winedit::Pos;

// Segments: 1 "alpha beta\n", 2 "gamma\n", 3 "\n", 4 "delta epsilon zeta\n",
// 5 the text's final line feed; one display line each.
constexpr char kLines[] = "alpha beta\r\ngamma\r\n\r\ndelta epsilon zeta\r\n";

std::string NumberedLines(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "line " + std::to_string(i) + "\r\n";
  return out;
}

TEST_F(EditTest, EachCommandMovesTheCursorFromItsPlaceAndAnswersWhatItMoved) {
  ct_WinSet* w = OpenText("MOVES.TXT", kLines);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->GetSegCount(), 5);
  struct Case {
    const char* name;
    ct_TextPos from;
    UINT message;
    LPARAM lParam;
    LRESULT result;
    ct_TextPos to;
  } cases[] = {
      {"left at the view's start", Pos(1, 0), UM_CURSORLEFT, 0, 0, Pos(1, 0)},
      {"left over a line start", Pos(2, 0), UM_CURSORLEFT, 0, 1, Pos(1, 10)},
      {"right from the line feed", Pos(1, 10), UM_CURSORRIGHT, 0, 1, Pos(2, 0)},
      {"right at the view's end", Pos(5, 0), UM_CURSORRIGHT, 0, 0, Pos(5, 0)},
      {"up on the first line", Pos(1, 3), UM_CURSORUP, 0, 0, Pos(1, 3)},
      {"up into a longer line", Pos(2, 3), UM_CURSORUP, 0, 1, Pos(1, 3)},
      {"down into a shorter line", Pos(1, 8), UM_CURSORDOWN, 0, 1, Pos(2, 5)},
      {"down into an empty line", Pos(2, 2), UM_CURSORDOWN, 0, 1, Pos(3, 0)},
      {"down on the last line", Pos(5, 0), UM_CURSORDOWN, 0, 0, Pos(5, 0)},
      {"text start", Pos(4, 7), UM_TEXTSTART, 0, 1, Pos(1, 0)},
      {"text end", Pos(1, 2), UM_TEXTEND, 0, 1, Pos(5, 0)},
      {"word left from a word's middle", Pos(4, 9), UM_WORDLEFT, 0, 1, Pos(4, 6)},
      {"word left from a word's start", Pos(4, 6), UM_WORDLEFT, 0, 1, Pos(4, 0)},
      {"word right", Pos(4, 1), UM_WORDRIGHT, 0, 1, Pos(4, 6)},
      {"word right from the last word: onto the line feed", Pos(4, 15), UM_WORDRIGHT, 0, 1, Pos(4, 18)},
      {"line start", Pos(4, 9), UM_LINESTART, 0, 1, Pos(4, 0)},
      {"line end stands on the line feed", Pos(4, 3), UM_LINEEND, 0, 1, Pos(4, 18)},
      {"line end of the text stops before it", Pos(4, 3), UM_LINEENDTEXT, 0, 1, Pos(4, 17)},
      {"segment start", Pos(4, 12), UM_SEGMENTSTART, 0, 1, Pos(4, 0)},
      {"segment end: on the closing line feed", Pos(4, 2), UM_SEGMENTEND, 0, 1, Pos(4, 18)},
      {"segment 4", Pos(1, 3), UM_GOTOSEGMENT, 4, 1, Pos(4, 0)},
      {"the last segment", Pos(1, 3), UM_GOTOSEGMENT, 5, 1, Pos(5, 0)},
      {"a segment beyond the text", Pos(2, 1), UM_GOTOSEGMENT, 6, 0, Pos(2, 1)},
      {"segment 0", Pos(2, 1), UM_GOTOSEGMENT, 0, 0, Pos(2, 1)},
      {"row 4, at its start", Pos(1, 3), UM_GOTOROW, 4, 3, Pos(4, 0)},
      {"row 1 from below", Pos(4, 9), UM_GOTOROW, 1, 3, Pos(1, 0)},
      {"the cursor's own row: no move, no line start", Pos(2, 3), UM_GOTOROW, 2, 0, Pos(2, 3)},
      {"window top", Pos(3, 0), UM_WINDOWTOP, 0, 2, Pos(1, 0)},
      {"window top on the top row", Pos(1, 4), UM_WINDOWTOP, 0, 0, Pos(1, 4)},
      {"window bottom", Pos(1, 0), UM_WINDOWBOTTOM, 0, 4, Pos(5, 0)},
      {"page down runs out at the view's end", Pos(2, 0), UM_PAGEDOWN, 0, 3, Pos(5, 0)},
      {"page up runs out at the view's start", Pos(4, 4), UM_PAGEUP, 0, 3, Pos(1, 4)},
      {"block start without a block", Pos(2, 1), UM_GOTOBLOCKSTART, 0, 0, Pos(2, 1)},
      {"block end without a block", Pos(2, 1), UM_GOTOBLOCKEND, 0, 0, Pos(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(w, c.from);
    EXPECT_EQ(Command(w, c.message, c.lParam), c.result);
    EXPECT_EQ(At(w), c.to);
  }
}

TEST_F(EditTest, VerticalMovesKeepThePreferredColumnOverShortLines) {
  ct_WinSet* w = OpenText("COLUMN.TXT", kLines);
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 8));
  Command(w, UM_CURSORDOWN);
  Command(w, UM_CURSORDOWN);
  EXPECT_EQ(At(w), Pos(3, 0));
  Command(w, UM_CURSORDOWN);
  EXPECT_EQ(At(w), Pos(4, 8));
  Command(w, UM_LINEEND);
  Command(w, UM_CURSORUP);
  EXPECT_EQ(At(w), Pos(3, 0));
  Command(w, UM_CURSORUP);
  EXPECT_EQ(At(w), Pos(2, 5));
}

// Source segment 1: a tag, a word, a tag, then its marker; segment 2 holds
// only its marker.
TEST_F(EditTest, LineAndSegmentEndsWithTheTextFlagGoOverMarkersAndTags) {
  OpenOwnPair("<b>Wort</b>\xAB" "1\xBB\xAB" "2\xBB" "Ende\xAB" "3\xBB", "x\xAB" "1\xBB");
  MarkAngleTags(src);
  ct_TxtRows* text = src->CursorText();
  ASSERT_EQ(text->GetSegCount(), 4);
  struct Case {
    const char* name;
    ct_TextPos from;
    UINT message;
    ct_TextPos to;
  } cases[] = {
      {"segment end: on the marker, behind the tag", Pos(1, 4), UM_SEGMENTEND, Pos(1, 11)},
      {"segment end of the text: on the tag's first character", Pos(1, 4), UM_SEGMENTENDTEXT, Pos(1, 7)},
      {"segment start", Pos(1, 5), UM_SEGMENTSTART, Pos(1, 0)},
      {"segment start of the text: behind the opening tag", Pos(1, 5), UM_SEGMENTSTARTTEXT, Pos(1, 3)},
      {"line start of the text: behind the opening tag", Pos(1, 5), UM_LINESTARTTEXT, Pos(1, 3)},
      {"segment end of a segment of only its marker", Pos(2, 0), UM_SEGMENTEND, Pos(2, 0)},
      {"segment start of the text stays in its segment", Pos(2, 1), UM_SEGMENTSTARTTEXT, Pos(2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(src, c.from);
    EXPECT_EQ(Command(src, c.message), 1);
    EXPECT_EQ(At(src), c.to);
  }
}

TEST_F(EditTest, LineStartOfTheTextOnALineOfOnlyMarkupStopsOnItsLastCharacter) {
  OpenOwnPair("\xAB" "1\xBB", "x\xAB" "1\xBB");
  ASSERT_EQ(src->CursorText()->GetRow(1).GetLen(), 3);
  Place(src, Pos(1, 1));
  EXPECT_EQ(Command(src, UM_LINESTARTTEXT), 1);
  // Column by column over the marker to the line's last character, the
  // text's final line feed, where no column is left to move to.
  EXPECT_EQ(At(src), Pos(2, 0));
}

TEST_F(EditTest, AOneRowWindowPagesNowhere) {
  ct_WinSet* w = OpenText("ONEROW.TXT", NumberedLines(10));
  ASSERT_NE(w, nullptr);
  w->u_Rows = 1;
  Place(w, Pos(3, 0));
  EXPECT_EQ(Command(w, UM_PAGEDOWN), 0);
  EXPECT_EQ(Command(w, UM_PAGEUP), 0);
  EXPECT_EQ(At(w), Pos(3, 0));
}

TEST_F(EditTest, PagesMoveByOneRowLessThanTheWindowHolds) {
  ct_WinSet* w = OpenText("PAGES.TXT", NumberedLines(60));
  ASSERT_NE(w, nullptr);
  const uint16_t rows = w->u_Rows;
  ASSERT_GT(rows, 2);
  EXPECT_EQ(Command(w, UM_PAGEDOWN), rows - 1);
  EXPECT_EQ(w->o_Cursor.GetAbsLine(), rows);
  // The page's last line is still shown at the top of the next page.
  EXPECT_EQ(w->o_Top.GetAbsLine(), 1u);
  Command(w, UM_PAGEDOWN);
  EXPECT_EQ(w->o_Cursor.GetAbsLine(), 2u * rows - 1);
  EXPECT_EQ(w->o_Bottom.GetAbsLine(), 2u * rows - 1);
  EXPECT_EQ(Command(w, UM_PAGEUP), rows - 1);
  EXPECT_EQ(w->o_Cursor.GetAbsLine(), rows);
}

TEST_F(EditTest, TheLineScrollsMoveTextAndCursorTogether) {
  ct_WinSet* w = OpenText("SCROLL.TXT", NumberedLines(60));
  ASSERT_NE(w, nullptr);
  Place(w, Pos(5, 2));
  EXPECT_EQ(Command(w, UM_SCROLLDOWN), 1);
  EXPECT_EQ(At(w), Pos(6, 2));
  EXPECT_EQ(w->o_Top.GetAbsLine(), 2u);
  EXPECT_EQ(Command(w, UM_SCROLLDOWN), 1);
  EXPECT_EQ(w->o_Top.GetAbsLine(), 3u);
  EXPECT_EQ(Command(w, UM_SCROLLUP), 1);
  EXPECT_EQ(At(w), Pos(6, 2));
  EXPECT_EQ(w->o_Top.GetAbsLine(), 2u);
  // The cursor kept its row of the window.
  EXPECT_EQ(w->o_Cursor.GetAbsLine() - w->o_Top.GetAbsLine(), 4u);
}

TEST_F(EditTest, BlockEndsTakeTheEarlierOrTheLaterEnd) {
  ct_WinSet* w = OpenText("ENDS.TXT", kLines);
  ASSERT_NE(w, nullptr);
  Place(w, Pos(4, 10));
  ASSERT_EQ(Command(w, UM_STARTMARKING), 1);
  Command(w, UM_CURSORUP);
  Command(w, UM_CURSORUP);
  Command(w, UM_STOPMARKING);
  ASSERT_EQ(At(w), Pos(2, 5));
  EXPECT_EQ(Command(w, UM_GOTOBLOCKEND), 1);
  EXPECT_EQ(At(w), Pos(4, 10));
  EXPECT_EQ(Command(w, UM_GOTOBLOCKSTART), 1);
  EXPECT_EQ(At(w), Pos(2, 5));
  // Going to a block end never extends it, also while marking.
  w->u_Marking = 1;
  Command(w, UM_GOTOBLOCKEND);
  EXPECT_EQ(w->o_Block.o_End.GetTextPos(), Pos(2, 5));
}

TEST_F(EditTest, AnAnchoredBlockHasNoEndsToGoTo) {
  ct_WinSet* w = OpenText("ANCHOR.TXT", kLines);
  ASSERT_NE(w, nullptr);
  Place(w, Pos(2, 2));
  ASSERT_EQ(Command(w, UM_ANCHORBLOCK), 1);
  ASSERT_EQ(w->o_Block.u_State, engine::kSelAnchored);
  Place(w, Pos(4, 0));
  EXPECT_EQ(Command(w, UM_GOTOBLOCKSTART), 0);
  EXPECT_EQ(At(w), Pos(4, 0));
}

TEST_F(EditTest, AMoveThatFailsWhileMarkingStillExtendsTheBlock) {
  ct_WinSet* w = OpenText("FAIL.TXT", kLines);
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 4));
  Command(w, UM_STARTMARKING);
  Command(w, UM_CURSORLEFT);
  EXPECT_EQ(Command(w, UM_CURSORUP), 0);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(w->o_Block.o_End.GetTextPos(), Pos(1, 3));
  // Without marking a failed move leaves the block as it is.
  Command(w, UM_STOPMARKING);
  Place(w, Pos(1, 0));
  EXPECT_EQ(Command(w, UM_CURSORUP), 0);
  EXPECT_EQ(w->o_Block.o_End.GetTextPos(), Pos(1, 3));
}

TEST_F(EditTest, TheCursorsRowGoesToTheTop) {
  ct_WinSet* w = OpenText("TOTOP.TXT", NumberedLines(60));
  ASSERT_NE(w, nullptr);
  Place(w, Pos(9, 0));
  EXPECT_EQ(w->CursorRowToTop(), 1);
  EXPECT_EQ(w->o_Top.GetAbsLine(), 9u);
  EXPECT_EQ(w->o_Bottom.GetAbsLine(), 9u + w->u_Rows - 1);
  Place(w, Pos(4, 0));
  EXPECT_EQ(w->CursorRowToTop(), 1);
  EXPECT_EQ(w->o_Top.GetAbsLine(), 4u);
}

TEST_F(EditTest, TheViewIsCentredOnTheCursorsSegmentOrTheBlockWhenItFits) {
  ct_WinSet* w = OpenText("CENTRE.TXT", NumberedLines(60));
  ASSERT_NE(w, nullptr);
  const uint16_t rows = w->u_Rows;
  Place(w, Pos(30, 0));
  EXPECT_EQ(w->PlaceViewAroundCursor(), 1);
  // One line of segment and the next segment's start: the free rows split
  // above and below.
  const uint32_t top = 30 - (rows - 2) / 2;
  EXPECT_EQ(w->o_Top.GetAbsLine(), top);
  EXPECT_EQ(w->o_Bottom.GetAbsLine(), top + rows - 1);
  // A block taller than the window keeps the view.
  Place(w, Pos(10, 0));
  Command(w, UM_STARTMARKING);
  for (int i = 0; i < rows + 2; ++i) Command(w, UM_CURSORDOWN);
  Command(w, UM_STOPMARKING);
  const uint32_t before = w->o_Top.GetAbsLine();
  EXPECT_EQ(w->PlaceViewAroundCursor(), 0);
  EXPECT_EQ(w->o_Top.GetAbsLine(), before);
}

TEST_F(EditTest, TheRestOfTheCursorsSegmentIsScrolledIntoView) {
  ct_WinSet* w = OpenText("KEEP.TXT", NumberedLines(60));
  ASSERT_NE(w, nullptr);
  const uint16_t rows = w->u_Rows;
  ASSERT_EQ(w->o_Top.GetAbsLine(), 1u);
  Place(w, Pos(rows, 0));
  EXPECT_EQ(w->KeepCursorInView(), 1);
  // The next segment's start, one line below, came into view.
  EXPECT_EQ(w->o_Top.GetAbsLine(), 2u);
  EXPECT_EQ(w->o_Bottom.GetAbsLine(), rows + 1u);
}

// After each placement the rows it moved are painted by the update alone;
// the picture must be the one a full repaint gives.
TEST_F(EditTest, PlacementsRepaintAsAFullRepaintDoes) {
  ct_WinSet* w = OpenText("PICTURE.TXT", NumberedLines(80));
  ASSERT_NE(w, nullptr);
  auto expectFullRepaintPicture = [&](const char* what) {
    SCOPED_TRACE(what);
    w->UpdateAfterCommand(1);
    Pump();
    const auto incremental = Picture(w);
    w->Redraw();
    Pump();
    EXPECT_EQ(DifferingPixels(*incremental, *Picture(w)), 0);
  };
  // Moves of a few rows, so most rows are moved on the screen, not drawn.
  auto top = [&] { return static_cast<uint16_t>(w->o_Top.GetAbsLine()); };
  Place(w, Pos(30, 0));
  w->CursorRowToTop();
  expectFullRepaintPicture("a long way down");
  Place(w, Pos(top() + 2, 0));
  w->CursorRowToTop();
  expectFullRepaintPicture("two rows down");
  Place(w, Pos(top() - 3, 0));
  w->CursorRowToTop();
  expectFullRepaintPicture("three rows up");
  Place(w, Pos(top() + w->u_Rows / 2 + 2, 0));
  ASSERT_EQ(w->PlaceViewAroundCursor(), 1);
  expectFullRepaintPicture("centred a little further down");
  Place(w, Pos(top() + w->u_Rows / 2 - 3, 0));
  ASSERT_EQ(w->PlaceViewAroundCursor(), 1);
  expectFullRepaintPicture("centred a little further up");
  Place(w, Pos(static_cast<uint16_t>(w->o_Bottom.GetAbsLine()), 0));
  w->KeepCursorInView();
  expectFullRepaintPicture("the segment's rest into view");
  Command(w, UM_SCROLLDOWN);
  Command(w, UM_SCROLLUP);
  expectFullRepaintPicture("line scrolls");
}

// A placement that moves the view a few lines moves the rows that stay on
// the screen and draws only the ones it uncovered.
TEST_F(EditTest, APlacementMovesTheRowsThatStayAndDrawsOnlyTheNewOnes) {
  ct_WinSet* w = OpenText("MOVED.TXT", NumberedLines(80));
  ASSERT_NE(w, nullptr);
  const int lh = w->u_LineHeight;
  const int rows = w->u_Rows;
  struct Case {
    const char* name;
    int cursorRow;  // the cursor's row in the window before, from 0
    int dy;         // the rows' move on the screen
  } cases[] = {{"two lines down", 2, -2 * lh}, {"three lines up", -3, 3 * lh}};
  Place(w, Pos(20, 0));
  w->CursorRowToTop();
  w->UpdateAfterCommand(1);
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(w, Pos(static_cast<uint16_t>(static_cast<int>(w->o_Top.GetAbsLine()) + c.cursorRow), 0));
    gdi::GdiLogScope log;
    w->CursorRowToTop();
    w->UpdateAfterCommand(1);
    Pump();
    std::vector<int> moves;
    std::set<int> drawn;
    for (const gdi::GdiOp& op : log.Ops()) {
      if (op.hwnd != w->HWindow) continue;
      if (op.kind == gdi::GdiOp::Kind::ScrollDC) moves.push_back(op.y);
      if (op.kind == gdi::GdiOp::Kind::ExtTextOut) drawn.insert(op.rect.top / lh);
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], c.dy);
    const int uncovered = std::abs(c.dy) / lh;
    for (int row : drawn) {
      const bool isNew = c.dy < 0 ? row >= rows - uncovered : row < uncovered;
      EXPECT_TRUE(isNew || row >= rows) << "row " << row << " was drawn again";
    }
  }
}

}  // namespace
