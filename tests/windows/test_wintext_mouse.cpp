// The mouse in a text window, as the scripted user drives it: clicks place
// the cursor, drags mark blocks by characters, words or lines, a marked
// block dragged elsewhere moves (Ctrl: copies) in one undoable edit, and in
// the pair's windows the right button moves, splits, joins and deletes
// segments.
#include <gtest/gtest.h>

#include <string>

#include "app/messages.h"
#include "platform/win/constants.h"
#include "platform/win/script.h"
#include "winedit_helpers.h"

namespace {

using winedit::EditTest;

class MouseTest : public EditTest {
 protected:
  // The client point of column col (its left quarter) in row `row`.
  static POINT At(const ct_WinText* w, int row, int col) {
    return {static_cast<LONG>(w->u_LeftMargin + col * w->u_CharWidth + w->u_CharWidth / 4),
            static_cast<LONG>(row * w->u_LineHeight + w->u_LineHeight / 2)};
  }
  void Click(ct_WinText* w, POINT p) {
    user.Click(w->HWindow, p.x, p.y);
    Pump();
  }
  void Drag(ct_WinText* w, POINT from, POINT to, bool right = false) {
    user.ButtonDown(w->HWindow, from.x, from.y, right);
    Pump();
    user.MoveTo(w->HWindow, (from.x + to.x) / 2, (from.y + to.y) / 2);
    Pump();
    user.MoveTo(w->HWindow, to.x, to.y);
    Pump();
    user.ButtonUp(w->HWindow, to.x, to.y, right);
    Pump();
  }
  static std::string Block(ct_WinText* w) {
    ct_WinText::BlockText text;
    if (w->GetBlockText(text, 1) == 0) return "<none>";
    return std::string(text.GetStr(), text.GetLen());
  }
  static ct_TextPos Cursor(const ct_WinText* w) { return w->o_Cursor.GetTextPos(); }

  win::ScriptedUser user;
};

TEST_F(MouseTest, AClickPlacesTheCursorByTheHalfOfTheCharacter) {
  ct_WinSet* w = OpenText("CLICK.TXT", "alpha beta\r\ngamma\r\n");
  ASSERT_NE(w, nullptr);
  struct Case {
    const char* name;
    int row;
    int x;  // pixels right of the left margin
    ct_TextPos expected;
  };
  const int cw = w->u_CharWidth;
  const std::vector<Case> cases = {
      {"left half of the third character", 0, 2 * cw + 1, {1, 2}},
      {"right half of the third character", 0, 2 * cw + cw - 1, {1, 3}},
      {"second line, first character", 1, 1, {2, 0}},
      // The line's last character is its line feed: after it is the next line.
      {"beyond the end of the first line: after its last character", 0, 40 * cw, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(w, POINT{static_cast<LONG>(w->u_LeftMargin + c.x), static_cast<LONG>(c.row * w->u_LineHeight + 2)});
    EXPECT_EQ(Cursor(w), c.expected);
    EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  }
}

TEST_F(MouseTest, DraggingMarksCharactersAndShiftClickExtends) {
  ct_WinSet* w = OpenText("DRAG.TXT", "alpha beta gamma\r\n");
  ASSERT_NE(w, nullptr);
  Drag(w, At(w, 0, 0), At(w, 0, 5));
  EXPECT_EQ(Block(w), "alpha");
  EXPECT_EQ(w->u_Marking, 0);  // the release ends the marking, the block stays

  // A plain click removes it; Shift+click marks from the cursor on.
  Click(w, At(w, 0, 6));
  EXPECT_EQ(Block(w), "<none>");
  user.KeyDown(VK_SHIFT);
  Click(w, At(w, 0, 10));
  user.KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Block(w), "beta");
}

TEST_F(MouseTest, ADoubleClickMarksAWordAndDraggingOnGoesByWords) {
  ct_WinSet* w = OpenText("WORDS.TXT", "one two three four\r\n");
  ASSERT_NE(w, nullptr);
  // The second press of a double click, held, then dragged.
  const POINT two = At(w, 0, 5);
  user.ButtonDown(w->HWindow, two.x, two.y);
  user.ButtonUp(w->HWindow, two.x, two.y);
  user.ButtonDown(w->HWindow, two.x, two.y);
  Pump();
  EXPECT_EQ(w->u_MarkingMode, 1);
  const POINT three = At(w, 0, 10);
  user.MoveTo(w->HWindow, three.x, three.y);
  Pump();
  user.ButtonUp(w->HWindow, three.x, three.y);
  Pump();
  const std::string marked = Block(w);
  EXPECT_EQ(marked.rfind("two ", 0), 0u) << marked;
  EXPECT_NE(marked.find("three"), std::string::npos) << marked;
}

TEST_F(MouseTest, ADraggedBlockMovesOrWithCtrlCopiesInOneUndoStep) {
  struct Case {
    const char* name;
    bool ctrl;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"move", false, " beta alphagamma"},
      {"copy", true, "alpha beta alphagamma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_WinSet* w = OpenText(std::string(c.ctrl ? "COPY" : "MOVE") + ".TXT", "alpha beta gamma\r\n");
    ASSERT_NE(w, nullptr);
    const std::string before = TextBytes(w);
    Drag(w, At(w, 0, 0), At(w, 0, 5));
    ASSERT_EQ(Block(w), "alpha");
    if (c.ctrl) user.KeyDown(VK_CONTROL);
    Drag(w, At(w, 0, 2), At(w, 0, 11));
    if (c.ctrl) user.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(TextBytes(w).substr(0, TextBytes(w).find('\n')), c.after);
    EXPECT_EQ(Block(w), "<none>");
    // One undo step takes the drop back.
    Command(w, UM_UNDO);
    if (!c.ctrl) Command(w, UM_UNDO);  // a move is its deletion and its insertion
    EXPECT_EQ(TextBytes(w), before);
  }
}

TEST_F(MouseTest, ADropOnTheBlockOrRightAfterItChangesNothing) {
  ct_WinSet* w = OpenText("STAY.TXT", "alpha beta gamma\r\n");
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  for (const int dropCol : {3, 5}) {
    SCOPED_TRACE(dropCol);
    Drag(w, At(w, 0, 0), At(w, 0, 5));
    ASSERT_EQ(Block(w), "alpha");
    Drag(w, At(w, 0, 1), At(w, 0, dropCol));
    EXPECT_EQ(TextBytes(w), before);
    EXPECT_EQ(Block(w), "<none>");
  }
}

TEST_F(MouseTest, RightDoubleClicksSplitJoinAndDeleteSegmentsOfThePair) {
  OpenOwnPair("Erster Satz.\xAB" "1\xBB Zweiter Satz.\xAB" "2\xBB Dritter.\xAB" "3\xBB\r\n",
              "First sentence.\xAB" "1\xBB Second one.\xAB" "2\xBB Third.\xAB" "3\xBB\r\n");
  ct_TxtRows* text = dst->CursorText();
  const uint16_t count = text->GetSegCount();
  // On ordinary text: a split.
  const POINT inFirst = At(dst, 0, 6);
  SendMessage(dst->HWindow, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELONG(inFirst.x, inFirst.y));
  Pump();
  EXPECT_EQ(text->GetSegCount(), count + 1);
  // Undo joins them again.
  Command(dst, UM_UNDO);
  EXPECT_EQ(text->GetSegCount(), count);
  // Ctrl: the segment under the point goes, the markers are renumbered.
  SendMessage(dst->HWindow, WM_RBUTTONDBLCLK, MK_RBUTTON | MK_CONTROL, MAKELONG(inFirst.x, inFirst.y));
  Pump();
  EXPECT_EQ(text->GetSegCount(), count - 1);
  EXPECT_EQ(std::string(text->GetRow(1).GetText(), text->GetRow(1).GetLen()).find("First"), std::string::npos);
}

TEST_F(MouseTest, ARightDragMovesASegmentOfThePairAndRenumbersTheMarkers) {
  OpenOwnPair("Eins.\xAB" "1\xBB Zwei.\xAB" "2\xBB Drei.\xAB" "3\xBB\r\n",
              "One.\xAB" "1\xBB Two.\xAB" "2\xBB Three.\xAB" "3\xBB\r\n");
  Shown(dst);
  ct_TxtRows* text = dst->CursorText();
  auto row = [&](uint16_t s) { return std::string(text->GetRow(s).GetText(), text->GetRow(s).GetLen()); };
  ASSERT_EQ(text->GetSegCount(), 4);  // the line end after the last marker is one more
  // Segment 1 dropped onto segment 3 lands after it.
  const ct_TextPos third{3, 2};
  Place(dst, third);
  dst->UpdateAfterCommand(0);
  POINT drop{0, 0};
  GetCaretPos(&drop);
  Drag(dst, At(dst, 0, 1), POINT{drop.x + 1, drop.y + 2}, true);
  EXPECT_EQ(row(1).rfind(" Two.", 0), 0u) << row(1);
  EXPECT_NE(row(3).find("One."), std::string::npos) << row(3);
  // Each marker carries its segment's number again.
  for (uint16_t s = 1; s <= 3; ++s) EXPECT_NE(row(s).find("\xAB" + std::to_string(s) + "\xBB"), std::string::npos) << row(s);
}

TEST_F(MouseTest, InASingleTextTheRightButtonOnlyPlacesTheCursor) {
  ct_WinSet* w = OpenText("ONE.TXT", "first line\r\nsecond line\r\n");
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  Drag(w, At(w, 0, 2), At(w, 1, 3), true);
  SendMessage(w->HWindow, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELONG(At(w, 0, 3).x, At(w, 0, 3).y));
  Pump();
  EXPECT_EQ(TextBytes(w), before);
}

TEST_F(MouseTest, AboveTheWindowTheRowCountsTowardZero) {
  std::string many;
  for (int i = 1; i <= 80; ++i) many += "line " + std::to_string(i) + "\r\n";
  ct_WinSet* w = OpenText("MANY.TXT", many);
  ASSERT_NE(w, nullptr);
  Command(w, UM_GOTOSEGMENT, 40);
  Command(w, UM_SCROLLDOWN);
  ASSERT_GT(w->o_Top.GetAbsLine(), 5u);
  // Each point taken with the view as it stands (the cursor scrolls it).
  struct Case {
    int y;
    uint32_t linesAbove;
  };
  const int lh = w->u_LineHeight;
  for (const Case& c : {Case{-(lh / 2), 0}, Case{-lh, 1}, Case{-3 * lh - 1, 3}}) {
    SCOPED_TRACE(c.y);
    const uint32_t top = w->o_Top.GetAbsLine();
    TMessage msg(w->HWindow, WM_MOUSEMOVE, 0, MAKELONG(w->u_LeftMargin + 1, static_cast<WORD>(static_cast<int16_t>(c.y))));
    w->PointToPosition(msg);
    EXPECT_EQ(w->o_Cursor.GetAbsLine(), top - c.linesAbove);
  }
}

}  // namespace
