// Scrolling, caret, status line and command state of a text window: the
// scroll-bar scaling of long views, the scroll commands, the command-state
// bytes, the status pane record, activation and the busy state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/pumps.h"
#include "engine/fonttable.h"
#include "platform/dusmora/ime.h"
#include "platform/win/farptr.h"
#include "windows/srchrepl.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

// count lines "x" (each its own segment and display line).
std::string Lines(int count) {
  std::string out;
  // Three bytes a line, so the long texts are built in one allocation.
  out.reserve(static_cast<std::size_t>(count) * 3);
  for (int i = 0; i < count; ++i) out += "x\r\n";
  return out;
}

struct VRange {
  int min = 0;
  int max = 0;
};

class ScrollTest : public WinTextTest {
 protected:
  VRange Vertical(ct_WinText* w) {
    VRange r;
    GetScrollRange(w->HWindow, SB_VERT, &r.min, &r.max);
    return r;
  }
  // A window over texts of these many display lines, one part each.
  ct_WinSet* ViewOfLines(std::initializer_list<int> partLines) {
    // The first window is the one returned, and the texts of the later ones are added to its view.
    // Those texts stay with their own windows, so the caller has to remove the borrowed parts
    // before it closes the windows.
    ct_WinSet* w = nullptr;
    int n = 0;
    for (int lines : partLines) {
      // The text's final segment is a display line of its own.
      ct_WinSet* made = OpenText("PART" + std::to_string(++n) + ".TXT", Lines(lines - 1));
      made->CursorText()->GetLineCount();
      if (w == nullptr) w = made;
      else w->o_View.Add(made->CursorText());
    }
    // The bars are updated after the last part is added, so that the range covers the whole view
    // and not just the first text.
    w->UpdateScrollBars();
    return w;
  }
};

TEST_F(ScrollTest, TheVerticalRangeIsScaledToSixteenBits) {
  struct Case {
    std::initializer_list<int> parts;
    uint32_t total;
    int16_t step;
    int max;
  };
  // The step is the smallest divisor that brings the range below 32767. 32767 lines need a step of
  // 2 and give 32767 / 2 = 16383; for 100000 lines a step of 3 would still give 33333, so it is 4,
  // with 25000.
  const Case cases[] = {
      {{1}, 1, 1, 2},                      // one line still gets a range of two
      {{32767}, 32767, 2, 16383},          // the first count that needs a step of 2
      {{50000, 50000}, 100000, 4, 25000},  // two parts beyond one text's lines
  };
  for (const Case& c : cases) {
    ct_WinSet* w = ViewOfLines(c.parts);
    EXPECT_EQ(w->o_View.GetEstimatedLineCount(), c.total);
    EXPECT_EQ(w->i_VertStep, c.step) << c.total;
    EXPECT_EQ(Vertical(w).min, 1) << c.total;
    EXPECT_EQ(Vertical(w).max, c.max) << c.total;
    // The thumb at the last unit brings the top row near the end.
    Send(w, WM_VSCROLL, SB_THUMBPOSITION, c.max);
    EXPECT_EQ(w->o_Top.GetAbsLine(), std::min<uint32_t>(c.total, static_cast<uint32_t>(c.max) * c.step)) << c.total;
    EXPECT_EQ(GetScrollPos(w->HWindow, SB_VERT), static_cast<int>(w->o_Top.GetEstimatedAbsLine() / c.step));
    // The parts borrowed from the other windows go before their texts do.
    while (w->o_View.Last() != w->o_View.First()) w->o_View.Remove(w->o_View.GetText(w->o_View.Last()));
    // The next case opens its texts under the same names again, so the windows of this one are
    // closed first.
    frame->CloseChildren();
    Pump();
  }
}

TEST_F(ScrollTest, TheScrollCommandsMoveTopAndBottom) {
  ct_WinSet* w = OpenText("MANY.TXT", Lines(300));
  ASSERT_NE(w, nullptr);
  const uint16_t rows = w->u_Rows;
  ASSERT_GT(rows, 3);
  struct Step {
    WPARAM code;
    LPARAM thumb;
    uint32_t top;
  };
  const Step steps[] = {
      {SB_LINEUP, 0, 1},                    // nothing above the first line
      {SB_LINEDOWN, 0, 2},
      {SB_PAGEDOWN, 0, 2u + rows - 1},
      {SB_PAGEUP, 0, 2},
      {SB_PAGEUP, 0, 1},                    // as far as possible
      {SB_THUMBTRACK, 40, 40},              // tracking scrolls as the position does
      {SB_THUMBPOSITION, 90, 90},
      {SB_BOTTOM, 0, 301},                  // the last line in the top row
      {SB_TOP, 0, 1},
      {SB_ENDSCROLL, 0, 1},                 // code 8 is ignored
      {SB_ENDSCROLL + 5, 0, 1},
  };
  for (const Step& s : steps) {
    Send(w, WM_VSCROLL, s.code, s.thumb);
    EXPECT_EQ(w->o_Top.GetAbsLine(), s.top) << "code " << s.code;
    if (s.code != SB_BOTTOM) {
      EXPECT_EQ(w->o_Bottom.GetAbsLine(), std::min<uint32_t>(s.top + rows - 1, 301)) << "code " << s.code;
    }
  }
}

TEST_F(ScrollTest, HorizontalScrollingKeepsTheOffsetInRange) {
  std::string wide(300, 'w');
  ct_WinSet* w = OpenText("WIDE.TXT", wide + "\r\nshort\r\n");
  ASSERT_NE(w, nullptr);
  // Without line break the long line keeps its full width, so there is something to scroll to.
  w->Rewrap(0, 1, 0, 0);
  ASSERT_GE(w->i_WidestChars, 300);
  struct Step {
    WPARAM code;
    LPARAM thumb;
    int16_t offset;
  };
  // These steps build on each other too. A page is 10 characters: 1 goes to 11 and back, and a
  // page left from 1 stops at 0. The thumb counts from 1 and the offset from 0, so thumb 21 gives
  // offset 20.
  const Step steps[] = {
      {SB_LINELEFT, 0, 0},  {SB_LINERIGHT, 0, 1},  {SB_PAGERIGHT, 0, 11},
      {SB_PAGELEFT, 0, 1},  {SB_PAGELEFT, 0, 0},   {SB_RIGHT, 0, w->i_WidestChars},
      {SB_LINERIGHT, 0, w->i_WidestChars},         {SB_THUMBPOSITION, 21, 20},
      {SB_LEFT, 0, 0},      {SB_ENDSCROLL, 0, 0},
  };
  for (const Step& s : steps) {
    Send(w, WM_HSCROLL, s.code, s.thumb);
    EXPECT_EQ(w->i_HorzOffset, s.offset) << "code " << s.code;
  }
  int min = 0, max = 0;
  GetScrollRange(w->HWindow, SB_HORZ, &min, &max);
  EXPECT_EQ(min, 1);
  // The highest position stands for an offset of i_WidestChars, one more because the bar counts
  // from 1.
  EXPECT_EQ(max, w->i_WidestChars + 1);
}

TEST_F(ScrollTest, AWideEnoughWindowNeverScrollsSideways) {
  ct_WinSet* w = OpenText("NARROW.TXT", "short\r\nlines\r\n");
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  w->o_Cursor.GoLineEnd();
  w->EnsureCursorVisible();
  EXPECT_EQ(w->i_HorzOffset, 0);
  int min = 0, max = 0;
  GetScrollRange(w->HWindow, SB_HORZ, &min, &max);
  EXPECT_EQ(min, 1);
  // Equal ends mean that there is nothing to scroll; Windows hides a standard bar with such a
  // range.
  EXPECT_EQ(max, 1);
}

TEST_F(ScrollTest, TheCursorIsBroughtIntoViewBothWays) {
  ct_WinSet* w = OpenText("MANY.TXT", std::string(200, 'q') + "\r\n" + Lines(200));
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  w->o_Cursor.ViewLinesDown(150);
  w->UpdateAfterCommand(0);
  EXPECT_EQ(w->o_Bottom.GetAbsLine(), 151u);
  EXPECT_EQ(w->o_Top.GetAbsLine(), 151u - (w->u_Rows - 1));
  w->o_Cursor.GoViewStart();
  w->o_Cursor.GoLineEnd();
  w->UpdateAfterCommand(0);
  EXPECT_EQ(w->o_Top.GetAbsLine(), 1u);
  // The line's end lies right of the client: the offset puts it in the middle.
  EXPECT_EQ(w->i_HorzOffset, static_cast<int16_t>(w->o_Cursor.GetColInLine() - w->u_Columns / 2));
  w->o_Cursor.GoLineStart();
  w->UpdateAfterCommand(0);
  EXPECT_EQ(w->i_HorzOffset, 0);
}

// ---- command state ----

class CommandState : public WinTextTest {
 protected:
  // Packs the four bytes with the first one lowest, so that a flag can be named by one bit number:
  // bit 8 is the lowest bit of the second byte. The bytes go in as zero; the test of the full
  // refresh passes a 2 in the third.
  uint32_t State(ct_WinText* w) {
    uint8_t b[4] = {0, 0, 0, 0};
    w->GetCommandState(b);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
};

TEST_F(CommandState, EachFlagHasItsBit) {
  ct_WinSet* w = OpenText("STATE.TXT", "one two\r\nthree\r\n");
  ASSERT_NE(w, nullptr);
  ct_TxtRows* text = w->CursorText();
  // Taken before any edit, for the check of the undo and redo bits further down.
  const uint32_t plain = State(w);
  struct Case {
    const char* name;
    std::function<void()> set;
    std::function<void()> unset;
    uint32_t bit;
  };
  // The lambdas hold these two by reference, so they have to outlive the table of cases.
  ct_ViewTP a(w->o_View), b(w->o_View);
  const Case cases[] = {
      {"block",
       [&] {
         a.SetPart(w->o_View.First());
         a.SetPos(ct_TextPos{1, 0});
         b.SetPart(w->o_View.First());
         b.SetPos(ct_TextPos{1, 3});
         w->o_Block.Start(a);
         w->o_Block.Extend(b);
       },
       [&] { w->o_Block.Clear(); }, 1u << 0},
      {"line break", [&] { w->u_LineBreak = 0xFFFF; }, [&] { w->u_LineBreak = 0; }, 1u << 2},
      {"tag protection", [&] { w->u_TagProtection = 1; }, [&] { w->u_TagProtection = 0; }, 1u << 3},
      {"search pattern", [&] { co_SearchParams.co_Pattern.Assign("two"); },
       [&] { co_SearchParams.co_Pattern.Assign(""); }, 1u << 7},
      {"folded", [&] { text->HideSeg(1); }, [&] { text->ShowAllSegs(); }, 1u << 8},
      {"read-only", [&] { text->u_ReadOnly = 1; }, [&] { text->u_ReadOnly = 0; }, 1u << 9},
      {"active segment", [&] { w->u_MarkActiveSeg = 0xFFFF; }, [&] { w->u_MarkActiveSeg = 0; }, 1u << 11},
      {"segment colours", [&] { w->u_SegTypeColors = 0xFFFF; }, [&] { w->u_SegTypeColors = 0; }, 1u << 12},
      {"short dictionary entries",
       [&] { GetSettings().ab_Arrange[GetSettings().b_Arrangement][wintext::kDic][2] |= 8; },
       [&] { GetSettings().ab_Arrange[GetSettings().b_Arrangement][wintext::kDic][2] &= ~8; }, 1u << 13},
      {"segment per line", [&] { w->u_SegPerLine = 0xFFFF; }, [&] { w->u_SegPerLine = 0; }, 1u << 14},
      {"title", [&] { w->u_WindowTitle = 0xFFFF; }, [&] { w->u_WindowTitle = 0; }, 1u << 15},
  };
  for (const Case& c : cases) {
    // A flag may be on from the start, so it is switched off before the first reading. The two
    // readings must then differ in the one expected bit, with no other bit set or lost. The last
    // unset matters as well: the search pattern and the arrangement are global and would carry
    // over into later tests.
    c.unset();
    const uint32_t off = State(w);
    c.set();
    const uint32_t on = State(w);
    EXPECT_EQ(on & ~off, c.bit) << c.name;
    EXPECT_EQ(off & ~on, 0u) << c.name;
    c.unset();
  }
  // Undo and redo follow the text at the cursor.
  EXPECT_EQ(plain & (3u << 5), 0u);
  text->Insert(ct_TextPos{1, 0}, "x", 1, 1, 0);
  // Ends the edit step, so that the insert stands as a step to undo. Bit 5 is then set alone;
  // after the undo the text has only a redo to offer, and bit 6 takes its place.
  text->EndEditStep();
  EXPECT_EQ(State(w) & (3u << 5), 1u << 5);
  ct_TextPos where{};
  text->Undo(where);
  EXPECT_EQ(State(w) & (3u << 5), 1u << 6);
  // The subclasses' bits and the whole of byte 2 stay clear in the base.
  EXPECT_EQ(State(w) & (1u << 1 | 1u << 4 | 1u << 10 | 0xFF0000u), 0u);
}

TEST_F(CommandState, AFullRefreshAsksTheFrameToEnableByKind) {
  ct_WinSet* w = OpenText("STATE.TXT", "one\r\n");
  ASSERT_NE(w, nullptr);
  // The 2 in the third byte goes in as a request and has to be there still when the call returns.
  uint8_t b[4] = {0, 0, 2, 0};
  w->GetCommandState(b);
  EXPECT_EQ(b[2], 2);
}

// ---- status line and focus ----

TEST_F(WinTextTest, TheStatusLineShowsTheCharacterAndItsCode) {
  ct_WinSet* w = OpenText("STATUS.TXT", "Ab\r\nsecond\r\n");
  ASSERT_NE(w, nullptr);
  w->o_Cursor.CharsRight(1);
  Send(w, UM_CURSORMOVED);
  EXPECT_EQ(frame->s_LastText, "b : Alt+098");
  // The frame is given places counted from 1: one character to the right of the start is column 2.
  // The code of "b", 98, is filled up to three digits.
  EXPECT_EQ(frame->u_Row, 1);
  EXPECT_EQ(frame->i_Col, 2);
  EXPECT_EQ(frame->u_Seg, 1);
  EXPECT_EQ(frame->i_Pos, 2);
  EXPECT_EQ(frame->u_State, 0);  // a single text has no segment states
}

TEST_F(WinTextTest, ADoubleByteCharacterShowsBothBytesAndOneCode) {
  ct_WinSet* w = OpenText("STATUS.JPN", "\x93\xFA\x96\x7B\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->CursorText()->i_MainScript, 0);
  Send(w, UM_CURSORMOVED);
  // Lead byte low, trail byte high.
  EXPECT_EQ(frame->s_LastText, std::string("\x93\xFA") + " : Alt+0" + std::to_string(0x93 | 0xFA << 8));
}

TEST_F(WinTextTest, AWindowWithoutTheFocusTellsTheFrameNothing) {
  ct_WinSet* first = OpenText("FIRST.TXT", "first\r\n");
  ct_WinSet* second = OpenText("SECOND.TXT", "zz\r\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->u_Focused, 0);
  EXPECT_NE(second->u_Focused, 0);
  // The focused window reports first, so that a known text is on show. The two texts begin with
  // different letters, so a report from the first window would change it.
  Send(second, UM_CURSORMOVED);
  const std::string shown = frame->s_LastText;
  Send(first, UM_CURSORMOVED);
  EXPECT_EQ(frame->s_LastText, shown);
}

TEST_F(WinTextTest, TheCaretStandsAtTheCursorsColumn) {
  ct_WinSet* w = OpenText("CARET.TXT", "abcdef\r\nsecond line\r\n");
  ASSERT_NE(w, nullptr);
  w->o_Cursor.ViewLinesDown(1);
  w->o_Cursor.CharsRight(3);
  w->UpdateAfterCommand(0);
  const win::CaretInfo caret = win::GetCaretInfo();
  EXPECT_EQ(caret.owner, w->HWindow);
  EXPECT_TRUE(caret.shown);
  // The text begins 3 pixels in from the client's left edge, so the caret stands 3 pixels right of
  // the column's own x. The cursor is in segment 2, the second row, which makes its top one line
  // height.
  EXPECT_EQ(caret.rect.left, w->CursorText()->XOfCol(2, 3, 0) + 3);
  EXPECT_EQ(caret.rect.top, w->u_LineHeight);
  EXPECT_EQ(caret.rect.right - caret.rect.left, 2);
  EXPECT_EQ(caret.rect.bottom - caret.rect.top, w->u_LineHeight);
}

TEST_F(WinTextTest, ActivationByMouseWhileBusyAndForTheFirstClick) {
  ct_WinSet* first = OpenText("FIRST.TXT", "first\r\n");
  ct_WinSet* second = OpenText("SECOND.TXT", "second\r\n");
  ASSERT_NE(first, nullptr);
  // The click that activates a window is swallowed, so it does not also act on the text. A click
  // on the caption, or in the window that is already active, goes through.
  EXPECT_EQ(Send(first, WM_MOUSEACTIVATE, 0, MAKELONG(HTCLIENT, WM_LBUTTONDOWN)), MA_ACTIVATEANDEAT);
  EXPECT_EQ(Send(first, WM_MOUSEACTIVATE, 0, MAKELONG(2 /* caption */, WM_LBUTTONDOWN)), MA_ACTIVATE);
  EXPECT_EQ(Send(second, WM_MOUSEACTIVATE, 0, MAKELONG(HTCLIENT, WM_LBUTTONDOWN)), MA_ACTIVATE);
  // The busy flag is global and has to be cleared again before the test ends.
  SetBusyFlag(1);
  EXPECT_EQ(Send(first, WM_MOUSEACTIVATE, 0, MAKELONG(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
  SetBusyFlag(0);
}

TEST_F(WinTextTest, BusyDisablesTheFocusedWindowUntilItEnds) {
  ct_WinSet* w = OpenText("BUSY.TXT", "text\r\n");
  ASSERT_NE(w, nullptr);
  w->BeginBusy();
  EXPECT_NE(GetBusyFlag(), 0);
  EXPECT_FALSE(IsWindowEnabled(w->HWindow));
  w->EndBusy();
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_TRUE(IsWindowEnabled(w->HWindow));
  // Ending the busy state must bring back the focus as well, not just enable the window.
  EXPECT_EQ(GetFocus(), w->HWindow);
}

TEST_F(WinTextTest, ResizingStoresThePlacementOfTheKind) {
  ct_WinSet* w = OpenText("PLACE.TXT", "text\r\n");
  ASSERT_NE(w, nullptr);
  MoveWindow(w->HWindow, 30, 40, 300, 200, TRUE);
  ct_WinPlacement place;
  GetSettings().GetWinPlacement(place, wintext::kTxt);
  EXPECT_EQ(place.i_W, 300);
  EXPECT_EQ(place.i_H, 200);
  EXPECT_EQ(place.i_X, 30);
  // Where the window stands in the frame's client, whatever the tool bar.
  EXPECT_EQ(place.i_Y, 40);
  // Made again from its placement, a window stands where it stood.
  ct_WinSet* again = OpenText("PLACE2.TXT", "text\r\n");
  ASSERT_NE(again, nullptr);
  RECT r{};
  GetWindowRect(again->HWindow, &r);
  // GetWindowRect gives screen coordinates, while the stored placement is relative to the frame's
  // client window, so the corner is converted before it is compared.
  POINT origin{r.left, r.top};
  ScreenToClient(frame->ClientWnd->HWindow, &origin);
  EXPECT_EQ(origin.y, 40);
  // While an arrangement is applied nothing is stored.
  w->u_PlacementTracking = 0;
  // The new width of 250 must not reach the settings: the 300 stored before is still there.
  MoveWindow(w->HWindow, 10, 10, 250, 150, TRUE);
  GetSettings().GetWinPlacement(place, wintext::kTxt);
  EXPECT_EQ(place.i_W, 300);
}

}  // namespace

namespace {

TEST_F(WinTextTest, TheInputMethodServesADoubleByteWindowWhileItHasTheFocus) {
  ct_WinSet* plain = OpenText("PLAIN.TXT", "abc\r\n");
  ct_WinSet* japanese = OpenText("IME.JPN", "\x93\xFA\x96\x7B\r\n");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(japanese, nullptr);
  // The window opened last has the focus, which is why the Japanese text is opened second.
  ASSERT_EQ(GetFocus(), japanese->HWindow);
  EXPECT_TRUE(GetIme().IsOpen());
  EXPECT_EQ(GetIme().GetWindow(), japanese->HWindow);
  EXPECT_EQ(GetIme().GetFont(),
            GetFontTable().GetEntry(static_cast<uint16_t>(japanese->CursorText()->i_MainFont))->h_Screen);
  // The caret's place goes to the input method.
  japanese->o_Cursor.CharsRight(1);
  japanese->UpdateAfterCommand(0);
  // The same 3 pixels of margin as for the caret are added to the x of column 1.
  EXPECT_EQ(GetIme().GetPos().x, japanese->CursorText()->XOfCol(1, 1, 0) + 3);
  // Another window takes the focus: the input method closes and forgets.
  Shown(plain);
  // The font goes back to 0 and both coordinates to -1, so nothing of the Japanese window is left
  // for the next one.
  EXPECT_FALSE(GetIme().IsOpen());
  EXPECT_EQ(GetIme().GetFont(), 0);
  EXPECT_EQ(GetIme().GetPos().x, -1);
  EXPECT_EQ(GetIme().GetPos().y, -1);
}

}  // namespace

namespace {

// A new document window, made as the frame makes it, ends up with the
// input method and the caret.
TEST_F(WinTextTest, ANewDoubleByteWindowHoldsTheInputMethodAndTheCaret) {
  const std::filesystem::path file = dir / "FRESH.JPN";
  std::ofstream(file, std::ios::binary) << "\x93\xFA\x96\x7B\r\n";
  HDC dc = GetDC(frame->HWindow);
  uint16_t font = GetFontTable().FindFont("JPN");
  // FindFont answers 0 when the table has no font for the language; the font is then added, which
  // needs a device context. The context is released as soon as the number is known.
  if (font == 0) font = GetFontTable().AddFont("JPN", dc);
  ReleaseDC(frame->HWindow, dc);
  auto* doc = new ct_TextDoc(frame, file.string(), static_cast<int16_t>(font), GetLangScript("JPN"), 1);
  frame->co_TextDocs.AddLast(&doc);
  // The window is looked up and the focus checked after the messages have run.
  Pump();
  ct_WinSet* w = wintext::GetWinFactory().LastMade();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(GetFocus(), w->HWindow);
  EXPECT_TRUE(GetIme().IsOpen());
  EXPECT_EQ(GetIme().GetWindow(), w->HWindow);
  EXPECT_TRUE(win::GetCaretInfo().shown);
}

TEST_F(WinTextTest, AJumpOfManyLinesRedrawsTheWholeWindow) {
  std::string bytes;
  // The lines carry their numbers, so a row left over from before the jump would show as a
  // difference in pixels.
  for (int i = 0; i < 40000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  ct_WinSet* w = OpenText("LONG.TXT", bytes);
  ASSERT_NE(w, nullptr);
  // 32,768 lines and a few: a count that would wrap in a 15-bit shift.
  w->o_Cursor.ViewLinesDown(32768 + 3);
  w->UpdateAfterCommand(0);
  Pump();
  auto jumped = Picture(w);
  w->Redraw();
  Pump();
  EXPECT_EQ(DifferingPixels(*jumped, *Picture(w)), 0);
}

}  // namespace

namespace {

TEST_F(WinTextTest, WhileBusyAMoveNeitherActivatesNorRaises) {
  ct_WinSet* w = OpenText("POS.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  WINDOWPOS pos{};
  pos.hwnd = w->HWindow;
  pos.flags = SWP_NOSIZE;
  // The message parameter carries a token in place of the pointer. The loan has to live until Send
  // returns, so that the window can reach pos through it.
  win::PointerLoan loan(&pos);
  SetBusyFlag(1);
  EXPECT_EQ(Send(w, WM_WINDOWPOSCHANGING, 0, loan.Token()), 0);
  SetBusyFlag(0);
  // The flag that was passed in is kept, and the new ones are added to it.
  EXPECT_EQ(pos.flags, static_cast<UINT>(SWP_NOSIZE | 0x214));
}

TEST_F(WinTextTest, NewFontsAreMeasuredAndTheRowsFollow) {
  ct_WinSet* w = OpenText("FONTS.TXT", "some text\r\nmore\r\n");
  ASSERT_NE(w, nullptr);
  const uint16_t height = w->u_LineHeight, rows = w->u_Rows;
  ct_Settings& settings = GetSettings();
  const LONG saved = settings.lf_Font.lfHeight;
  // Doubling works for either sign of lfHeight. The order matters: the settings make their font,
  // the font table is rebuilt, and then the window is told to measure again.
  settings.lf_Font.lfHeight = saved * 2;
  settings.MakeFont();
  HDC dc = GetDC(frame->HWindow);
  GetFontTable().RebuildFonts(dc);
  ReleaseDC(frame->HWindow, dc);
  Send(w, UM_FONTSCHANGED);
  Pump();
  EXPECT_GT(w->u_LineHeight, height);
  EXPECT_LT(w->u_Rows, rows);
  // Only full rows count: a client 200 pixels high with lines of 30 has 6 rows.
  EXPECT_EQ(w->u_Rows, w->u_ClientH / w->u_LineHeight);
  auto after = Picture(w);
  w->Redraw();
  Pump();
  EXPECT_EQ(DifferingPixels(*after, *Picture(w)), 0);
  // The settings are shared with other tests, so the old height is put back and the font made
  // again.
  settings.lf_Font.lfHeight = saved;
  settings.MakeFont();
}

}  // namespace

namespace {

// A moved thumb redraws the bars alone: the screen then shows what a
// redraw of the whole frame shows.
TEST_F(WinTextTest, AMovedThumbLooksAsAfterAWholeFrameRedraw) {
  std::string bytes;
  // Lines of 200 characters and 400 of them give both bars something to scroll.
  for (int i = 0; i < 400; ++i) bytes += std::string(200, 'w') + "\r\n";
  ct_WinSet* w = OpenText("THUMB.TXT", bytes);
  ASSERT_NE(w, nullptr);
  w->Rewrap(0, 1, 0, 0);
  Pump();
  for (int i = 0; i < 3; ++i) Send(w, WM_VSCROLL, SB_PAGEDOWN, 0);
  for (int i = 0; i < 2; ++i) Send(w, WM_HSCROLL, SB_PAGERIGHT, 0);
  Pump();
  const render::Surface& s = screen->Screen();
  // The screen surface is live and s refers to it, so the state before the frame redraw is copied
  // pixel by pixel; otherwise the comparison would be of the screen with itself.
  render::Surface thumbOnly(s.Width(), s.Height());
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) thumbOnly.SetPixel(x, y, s.Pixel(x, y));
  // The flags leave size, place, order and activation alone, so the call does nothing but have the
  // frame worked out and drawn again.
  SetWindowPos(w->HWindow, 0, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Pump();
  EXPECT_EQ(DifferingPixels(thumbOnly, s), 0);
  EXPECT_GT(GetScrollPos(w->HWindow, SB_VERT), 1);
  // Two pages of 10 characters make an offset of 20, which is position 21 on a bar that counts
  // from 1. The two checks make sure that both thumbs had really moved.
  EXPECT_EQ(GetScrollPos(w->HWindow, SB_HORZ), 21);
}

}  // namespace
