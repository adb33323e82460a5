// The keyboard layer of the text windows: keys and characters reach the
// key bindings once each, the commands come back as posted messages, and
// the small answers of the command layer (bookmark numbers, segment
// numbers, view toggles).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "platform/dusmora/settings.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

struct Posted {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posted& p) {
  return out << "{0x" << std::hex << p.message << ", 0x" << p.wParam << ", 0x" << p.lParam << std::dec << "}";
}

class KeyLayer : public WinTextTest {
 protected:
  void SetUp() override {
    WinTextTest::SetUp();
    w = OpenText("KEYS.TXT", "alpha beta gamma\r\nsecond line\r\n");
    ASSERT_NE(w, nullptr);
  }
  // Holds exactly these modifiers (Shift, Ctrl, Alt) from now on.
  static void Hold(bool shift, bool ctrl, bool alt) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  // What the window has been posted since, taken off the queue unanswered.
  std::vector<Posted> Taken() {
    std::vector<Posted> out;
    MSG m;
    while (PeekMessage(&m, w->HWindow, 0, 0, PM_REMOVE))
      if (m.message >= 0x1400) out.push_back({m.message, m.wParam, m.lParam});
    return out;
  }
  ct_WinSet* w = nullptr;
};

TEST_F(KeyLayer, EveryKeyGoesToTheBindingsWhichPostTheCommands) {
  Pump();
  struct Case {
    const char* what;
    UINT message;
    WPARAM key;
    bool shift, ctrl;
    std::vector<Posted> posted;
  };
  const auto kTypedA = static_cast<LPARAM>(VkKeyScan('a'));
  const std::vector<Case> cases = {
      {"Del", WM_KEYDOWN, VK_DELETE, false, false, {{UM_DELETECHAR, 0, VK_DELETE}, {UM_REDRAW, 0, 0}}},
      {"Backspace key", WM_KEYDOWN, VK_BACK, false, false, {{UM_BACKSPACE, 0, VK_BACK}, {UM_REDRAW, 0, 0}}},
      {"Ctrl+Y", WM_KEYDOWN, 'Y', false, true, {{UM_DELETELINE, 0, 'Y'}, {UM_REDRAW, 0, 0}}},
      {"Ctrl+T", WM_KEYDOWN, 'T', false, true, {{UM_DELETEWORD, 0, 'T'}, {UM_REDRAW, 0, 0}}},
      {"Insert", WM_KEYDOWN, VK_INSERT, false, false, {{UM_TOGGLEOVERWRITE, 0, VK_INSERT}, {UM_REDRAW, 0, 0}}},
      {"Right", WM_KEYDOWN, VK_RIGHT, false, false, {{UM_CURSORRIGHT, 0, VK_RIGHT}, {UM_REDRAW, 0, 0}}},
      {"Shift held alone", WM_KEYDOWN, VK_SHIFT, true, false, {}},
      {"a typed", WM_CHAR, 'a', false, false, {{UM_TYPECHAR, 'a', kTypedA}, {UM_REDRAW, 0, 0}}},
      {"Enter typed", WM_CHAR, 13, false, false, {{UM_TYPECHAR, 13, VK_RETURN}, {UM_REDRAW, 0, 0}}},
  };
  for (const Case& c : cases) {
    Hold(c.shift, c.ctrl, false);
    Send(w, c.message, c.key, 1);
    EXPECT_EQ(Taken(), c.posted) << c.what;
  }
  Hold(false, false, false);
}

TEST_F(KeyLayer, AKeyThatGivesACharacterIsTranslatedOnceAsTheCharacter) {
  Pump();
  // The character waits behind its key, as TranslateMessage leaves it.
  Post(w, WM_CHAR, 'q', 1);
  Send(w, WM_KEYDOWN, 'Q', 1);
  MSG waiting;
  EXPECT_TRUE(PeekMessage(&waiting, w->HWindow, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_TRUE(Taken().empty());  // the key itself posted nothing
  // A release with a control character below 10 goes to the default processing.
  Send(w, WM_CHAR, 8, static_cast<LPARAM>(0x80000000u));
  EXPECT_TRUE(Taken().empty());
}

TEST_F(KeyLayer, AltLettersTheBindingsLeaveOpenReachTheMenu) {
  Pump();
  Hold(false, false, true);
  // Alt+D has no binding in the first mode: the default processing gets it,
  // nothing is posted to the window.
  Send(w, WM_SYSCHAR, 'd', 1);
  EXPECT_TRUE(Taken().empty());
  Hold(false, false, false);
}

TEST_F(KeyLayer, BookmarkNumbersOutsideTheirRangeAreRefused) {
  EXPECT_EQ(Send(w, UM_SETBOOKMARKKEY, 0, '0'), 0);
  EXPECT_EQ(Send(w, UM_GOTOBOOKMARKKEY, 0, '0'), 0);
  EXPECT_EQ(Send(w, UM_SETBOOKMARKKEY, 0, 'A'), 0);
  EXPECT_EQ(Send(w, UM_SETBOOKMARK, 0, 0), 0);
  EXPECT_EQ(Send(w, UM_SETBOOKMARK, 0, 1000), 0);
  EXPECT_EQ(Send(w, UM_GOTOBOOKMARK, 0, 1000), 0);
  EXPECT_EQ(Send(w, UM_GOTOBOOKMARK, 0, 0x10001), 0);  // all 32 bits count
}

TEST_F(KeyLayer, SegmentNumbersOfTheCursorAndOfTheEarlierBlockEnd) {
  w->o_Cursor.SetPos(ct_TextPos{2, 3});
  EXPECT_EQ(Send(w, UM_GETSEGMENT), 2);
  EXPECT_EQ(Send(w, UM_GETENDSEGMENT), 2);  // no block
  // Marked backwards: the anchor lies after the end.
  ct_ViewTP anchor(w->o_View), end(w->o_View);
  anchor.SetPart(w->o_View.First());
  anchor.SetPos(ct_TextPos{3, 0});
  end.SetPart(w->o_View.First());
  end.SetPos(ct_TextPos{1, 2});
  w->o_Block.Start(anchor);
  w->o_Block.Extend(end);
  ASSERT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(Send(w, UM_GETENDSEGMENT), 1);
  w->o_Block.Clear();
  w->o_Block.u_State = engine::kSelNone;
}

TEST_F(KeyLayer, AViewToggleThatLandsWhereTheArrangementStandsChangesNoProfile) {
  ct_Settings& settings = GetSettings();
  uint8_t& flags = settings.ab_Arrange[settings.b_Arrangement][wintext::kTxt][2];
  // Colours for segment type: on in the window, on in the arrangement.
  flags |= 4;
  w->u_SegTypeColors = 0;
  settings.u_Modified = 0;
  Send(w, WM_COMMAND, CM_SEGMENTCOLORS, 0);
  EXPECT_NE(w->u_SegTypeColors, 0);
  EXPECT_EQ(settings.u_Modified, 0);
  // Off again: the bit follows and the profile is to be saved.
  Send(w, WM_COMMAND, CM_SEGMENTCOLORS, 0);
  EXPECT_EQ(w->u_SegTypeColors, 0);
  EXPECT_EQ(flags & 4, 0);
  EXPECT_EQ(settings.u_Modified, 1);
}

TEST_F(KeyLayer, WriteProtectionTogglesButNotOnATextReadOnlyOnDisk) {
  ct_TxtRows* text = w->CursorText();
  EXPECT_EQ(text->u_ReadOnly, 0);
  Send(w, WM_COMMAND, CM_READONLY, 0);
  EXPECT_NE(text->u_ReadOnly, 0);
  Send(w, WM_COMMAND, CM_READONLY, 0);
  EXPECT_EQ(text->u_ReadOnly, 0);
  // Refused instead of ending the program.
  text->u_OpenedReadOnly = 1;
  text->u_ReadOnly = 1;
  Send(w, WM_COMMAND, CM_READONLY, 0);
  EXPECT_EQ(text->u_ReadOnly, 1);
}

}  // namespace

namespace {

// Ctrl and Alt during a drag of the mouse only change its cursor; letting
// Alt go cancels a tag drag.
TEST_F(KeyLayer, CtrlAndAltChangeTheDragCursorAndAltUpCancelsATagDrag) {
  Pump();
  const HCURSOR before = SetCursor(LoadCursor(0, IDC_IBEAM));
  w->u_LeftDrag = 1;
  ct_WinText::i_DragMode = 2;  // a tag
  Send(w, WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_EQ(win::CursorName(GetCursor()), "TagPlus");
  ASSERT_NE(w->h_SavedCursor, HCURSOR{0});
  Send(w, WM_KEYUP, VK_CONTROL, 0xC0000001);
  EXPECT_EQ(win::CursorName(GetCursor()), "IDC_IBEAM");  // the one before the drag
  EXPECT_EQ(w->h_SavedCursor, HCURSOR{0});
  ct_WinText::i_DragMode = 1;  // text
  Send(w, WM_KEYDOWN, VK_CONTROL, 1);
  EXPECT_EQ(win::CursorName(GetCursor()), "MovePlus");
  Send(w, WM_KEYUP, VK_CONTROL, 0xC0000001);
  EXPECT_EQ(win::CursorName(GetCursor()), "Move");
  // Alt let go while a cursor is kept: the drag ends, the block goes.
  ct_WinText::i_DragMode = 2;
  w->o_Cursor.SetPos(ct_TextPos{1, 0});
  w->AnchorBlock();
  w->o_Cursor.SetPos(ct_TextPos{1, 3});
  w->ExtendBlock();
  // Alt let go goes on to the default processing, which opens the menu
  // bar; Esc closes it again.
  win::ScriptedUser user;
  user.Press(VK_ESCAPE);
  Send(w, WM_SYSKEYUP, VK_MENU, 0xC0000001);
  Pump();
  EXPECT_EQ(ct_WinText::i_DragMode, 0);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(w->h_SavedCursor, HCURSOR{0});
  w->u_LeftDrag = 0;
  SetCursor(before);
}

}  // namespace

namespace {

TEST_F(KeyLayer, TheViewTogglesWriteTheirBitsOfTheArrangement) {
  ct_Settings& s = GetSettings();
  auto bits = [&s] { return s.ab_Arrange[s.b_Arrangement][wintext::kTxt][2]; };
  struct Case {
    WORD command;
    uint8_t bit;
    uint16_t ct_WinText::*flag;
  };
  const Case cases[] = {
      {CM_LINEBREAK, 0x01, &ct_WinText::u_LineBreak},
      {CM_MARKACTIVESEGMENT, 0x02, &ct_WinText::u_MarkActiveSeg},
      {CM_SEGMENTCOLORS, 0x04, &ct_WinText::u_SegTypeColors},
      {CM_SEGMENTPERLINE, 0x10, &ct_WinText::u_SegPerLine},
      {CM_SHOWWINDOWTITLE, 0x20, &ct_WinText::u_WindowTitle},
  };
  for (const Case& c : cases) {
    const bool was = (w->*c.flag) != 0;
    Send(w, WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ((w->*c.flag) != 0, !was) << c.command;
    EXPECT_EQ((bits() & c.bit) != 0, !was) << c.command;
    Send(w, WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ((w->*c.flag) != 0, was) << c.command;
    EXPECT_EQ((bits() & c.bit) != 0, was) << c.command;
  }
  // The texts follow the window's segment-per-line switch.
  Send(w, WM_COMMAND, CM_SEGMENTPERLINE, 0);
  EXPECT_EQ(w->CursorText()->u_SegPerLine != 0, w->u_SegPerLine != 0);
  // Mark Active Segment remembers the segment under the cursor.
  w->o_Cursor.SetPos(ct_TextPos{2, 1});
  Send(w, WM_COMMAND, CM_MARKACTIVESEGMENT, 0);
  EXPECT_EQ(w->u_ActiveSeg, 2);
  EXPECT_EQ(w->u_ActivePart, w->o_Cursor.u_Part);
}

}  // namespace
