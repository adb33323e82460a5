// Mouse routing, double clicks, capture, activation by click, cursors,
// beeps, boxes and the help call.
#include "win_test_support.h"

using wintest::WinTest;
using Log = std::vector<std::string>;

namespace {

// Feeds scripted mouse input to windows and checks which messages arrive, in what order and with
// what coordinates. A test makes its windows, injects input through user or win::InjectMouse, and
// lets win::RunPending deliver it; only then are the log, the handlers' captures or the window
// state worth reading. Creating, enabling and activating windows also leave traces, so a test that
// compares the log drains the queue and empties the log just before the input it measures. Later
// tests follow the move, size and thumb-drag loops, which take their input from the same queue.
class Mouse : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    quiet.insert(WM_PAINT);
  }
  // Empties the whole log through TakeLog and keeps, in order, the entries whose text contains one
  // of the three words. Everything else is lost, so a test that needs other entries has to take
  // the log itself. The search also covers the window's name, so no window should be named after a
  // message.
  Log Buttons() {
    Log out;
    for (const std::string& s : TakeLog())
      if (s.find("BUTTON") != std::string::npos || s.find("MOUSEMOVE") != std::string::npos ||
          s.find("MOUSEACTIVATE") != std::string::npos)
        out.push_back(s);
    return out;
  }
};

TEST_F(Mouse, DoubleClicksNeedTheClassStyleAndTheTime) {
  HWND plain = Make("plain", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
  HWND dbl = Make("dbl", WS_POPUP | WS_VISIBLE, 0, RECT{200, 0, 300, 100}, CS_DBLCLKS);
  // Activated beforehand, because Buttons also keeps MOUSEACTIVATE entries and the expected list
  // has none.
  SetActiveWindow(plain);
  win::RunPending();
  TakeLog();
  user.DoubleClick(plain, 10, 10);
  win::RunPending();
  EXPECT_EQ(Buttons(), (Log{"plain:LBUTTONDOWN", "plain:LBUTTONUP", "plain:LBUTTONDOWN", "plain:LBUTTONUP"}));
  SetActiveWindow(dbl);
  win::RunPending();
  TakeLog();
  user.DoubleClick(dbl, 10, 10);
  win::RunPending();
  // The same input as for plain, but with CS_DBLCLKS the second press arrives as LBUTTONDBLCLK in
  // place of LBUTTONDOWN, not in addition to it.
  EXPECT_EQ(Buttons(), (Log{"dbl:LBUTTONDOWN", "dbl:LBUTTONUP", "dbl:LBUTTONDBLCLK", "dbl:LBUTTONUP"}));
  // Too slow: two single clicks.
  user.Click(dbl, 10, 10);
  win::RunPending();
  // One tick past the limit, so the style and the position alone no longer make a double click.
  win::AdvanceClock(GetDoubleClickTime() + 1);
  user.Click(dbl, 10, 10);
  win::RunPending();
  // The first press here comes after the double click above without the test moving the clock, yet
  // it is a plain LBUTTONDOWN: a double click ends the series and a third press starts a new one.
  EXPECT_EQ(Buttons(), (Log{"dbl:LBUTTONDOWN", "dbl:LBUTTONUP", "dbl:LBUTTONDOWN", "dbl:LBUTTONUP"}));
}

TEST_F(Mouse, CoordinatesAreClientRelativeAndSignedUnderCapture) {
  HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 300, 200});
  win::RunPending();
  std::vector<POINT> seen;
  std::vector<WPARAM> keys;
  On(w, WM_MOUSEMOVE, [&](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    // MAKEPOINT reads both halves as signed 16-bit values; LOWORD would turn -10 into 65526.
    seen.push_back(MAKEPOINT(lp));
    keys.push_back(wp);
    return 0;
  });
  user.MoveTo(w, 5, 6);
  win::RunPending();
  // The move to 90,80 falls outside the window and reaches w only because of the capture.
  SetCapture(w);
  user.ButtonDown(w, 10, 10);
  win::InjectMouse(WM_MOUSEMOVE, POINT{90, 80});  // above and left of the window
  win::RunPending();
  ReleaseCapture();
  // Checked with ASSERT since the next lines index seen. A popup without a border has its client
  // origin at 100,100, so 90,80 becomes -10,-20.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (POINT{5, 6}));
  EXPECT_EQ(seen[1], (POINT{-10, -20}));
  EXPECT_EQ(keys[1], MK_LBUTTON);
  // The button was never released, so the high bit of the 16-bit key state is set, which makes the
  // value negative.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(Mouse, FirstClickIntoAnUnfocusedChildCanBeEaten) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 400, 300});
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, frame, RECT{0, 0, 100, 100});
  HWND b = Make("b", WS_CHILD | WS_VISIBLE, frame, RECT{150, 0, 250, 100});
  SetFocus(a);
  On(b, WM_MOUSEACTIVATE, [&](HWND h, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    // wParam names the top-level window, not the child under the pointer; lParam packs the hit
    // code low and the mouse message high.
    EXPECT_EQ(wp, frame);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<DWORD>(lp))), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(lp)), WM_LBUTTONDOWN);
    // Taking the focus here is what spares the second click another WM_MOUSEACTIVATE.
    SetFocus(h);
    // This eats the press only: the matching LBUTTONUP still arrives, so b sees an up without a
    // down.
    return MA_ACTIVATEANDEAT;
  });
  win::RunPending();
  TakeLog();
  user.Click(b, 5, 5);
  user.Click(b, 50, 5);
  win::RunPending();
  // The first down is eaten; the focused window gets the second click whole.
  EXPECT_EQ(Buttons(), (Log{"b:MOUSEACTIVATE", "b:LBUTTONUP", "b:LBUTTONDOWN", "b:LBUTTONUP"}));
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(Mouse, ClickActivatesAnInactiveTopLevelWindow) {
  HWND one = Make("one", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 200, 200});
  HWND two = Make("two", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{300, 0, 500, 200});
  // The window created last is active, so the click has to move both activation and focus to one.
  EXPECT_EQ(GetActiveWindow(), two);
  user.Click(one, 20, 20);
  win::RunPending();
  EXPECT_EQ(GetActiveWindow(), one);
  EXPECT_EQ(GetFocus(), one);
}

TEST_F(Mouse, DisabledWindowsGetNoClicksAndBordersGetNonClientMessages) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 200, 200});
  win::RunPending();
  EnableWindow(w, FALSE);
  // Emptied after EnableWindow, so that only the refused click could leave entries.
  TakeLog();
  user.Click(w, 20, 20);
  win::RunPending();
  EXPECT_TRUE(Buttons().empty());
  EXPECT_EQ(user.Beeps(), (std::vector<UINT>{0}));  // the refused click beeps once
  EnableWindow(w, TRUE);
  std::vector<WPARAM> hits;
  On(w, WM_NCMOUSEMOVE, [&](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
    hits.push_back(wp);
    return 0;
  });
  // Screen points: x 1 lies on the left frame and y 10 in the caption. WM_NCMOUSEMOVE carries the
  // hit code in wParam, which is what hits collects.
  win::InjectMouse(WM_MOUSEMOVE, POINT{1, 100});
  win::InjectMouse(WM_MOUSEMOVE, POINT{100, 10});
  win::RunPending();
  EXPECT_EQ(hits, (std::vector<WPARAM>{static_cast<WPARAM>(HTLEFT), static_cast<WPARAM>(HTCAPTION)}));
}

TEST_F(Mouse, CursorsByNameAndTheClassCursor) {
  HCURSOR wait = LoadCursor(0, IDC_WAIT);
  EXPECT_NE(wait, 0);
  EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
  EXPECT_EQ(win::CursorName(wait), "IDC_WAIT");
  HCURSOR move = LoadCursor(1, "Move");
  // Names match without regard to case but over their full length, so MovePlus is a different
  // cursor.
  EXPECT_EQ(LoadCursor(1, "MOVE"), move);
  EXPECT_NE(LoadCursor(1, "MovePlus"), move);
  EXPECT_EQ(win::CursorName(move), "Move");
  HCURSOR before = SetCursor(wait);
  // SetCursor returns the cursor it replaces, which proves that the call before took effect.
  EXPECT_EQ(SetCursor(move), wait);
  SetCursor(before);

  WNDCLASS wc;
  wc.lpszClassName = "Beam";
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
  wc.lpfnWndProc = DefWindowProc;
  RegisterClass(&wc);
  HWND w = CreateWindow("Beam", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // The test never sets the I-beam itself; moving the pointer over the window makes DefWindowProc
  // choose the class cursor.
  user.MoveTo(w, 10, 10);
  win::RunPending();
  EXPECT_EQ(win::CursorName(GetCursor()), "IDC_IBEAM");
}

TEST_F(Mouse, BoxesAreAnsweredByScriptAndRecorded) {
  HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Answers are used up in the order given: IDNO for the first box, IDYES for the second, none for
  // the third.
  user.AnswerNextBox(IDNO);
  user.AnswerNextBox(IDYES);
  EXPECT_EQ(MessageBox(owner, "Save changes?", "CORVANE", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(0, "Ignore?", nullptr, MB_YESNO), IDYES);
  // Must be set before the box opens: a box without an answer counts as a stall and returns 0, but
  // is still recorded.
  expectStall = true;
  EXPECT_EQ(MessageBox(0, "Nobody answers", "x", MB_OK), 0);
  EXPECT_EQ(stalls, 1);
  auto boxes = user.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, "Save changes?");
  EXPECT_EQ(boxes[0].caption, "CORVANE");
  EXPECT_EQ(boxes[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(boxes[1].caption, "Error");  // no caption given
  EXPECT_EQ(boxes[2].answer, 0);

  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(0);
  // Only the two explicit beeps are listed; the box with the question icon added none.
  EXPECT_EQ(user.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0}));
  WinHelp(owner, nullptr, HELP_HELPONHELP, 0);
  ASSERT_EQ(user.Seen().help.size(), 1u);
  EXPECT_EQ(user.Seen().help[0].command, HELP_HELPONHELP);
  EXPECT_TRUE(Ctl3dRegister(0));
  EXPECT_TRUE(Ctl3dAutoSubclass(0));
}

}  // namespace

namespace {

TEST_F(Mouse, CaptionMovesAndFrameSizesTheWindow) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{100, 100, 300, 250});
  win::RunPending();
  std::vector<int> filterCodes;
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM, LPARAM) -> LRESULT {
    filterCodes.push_back(code);
    return 0;
  }, 0, 0);
  // All three events are queued before RunPending, because the move loop takes them from the queue
  // while it runs. The release decides the final place: 180,150 minus 150,110 shifts the window by
  // 30,40.
  win::InjectMouse(WM_LBUTTONDOWN, POINT{150, 110});  // caption
  win::InjectMouse(WM_MOUSEMOVE, POINT{170, 140});
  win::InjectMouse(WM_LBUTTONUP, POINT{180, 150});
  win::RunPending();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{130, 140, 330, 290}));
  win::InjectMouse(WM_LBUTTONDOWN, POINT{329, 289});  // bottom-right corner of the frame
  // Moves the corner by 30,10, so the right edge goes from 330 to 360 and the bottom from 290 to
  // 300 while left and top stay.
  win::InjectMouse(WM_LBUTTONUP, POINT{359, 299});
  win::RunPending();
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{130, 140, 360, 300}));
  win::InjectMouse(WM_LBUTTONDOWN, POINT{131, 200});  // left edge, pulled past the minimum width
  // The left edge would land at about 399, beyond the right edge at 360; the width stops at the
  // minimum instead of turning negative.
  win::InjectMouse(WM_LBUTTONUP, POINT{400, 200});
  win::RunPending();
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_NE(std::find(filterCodes.begin(), filterCodes.end(), MSGF_MOVE), filterCodes.end());
  EXPECT_NE(std::find(filterCodes.begin(), filterCodes.end(), MSGF_SIZE), filterCodes.end());
  // The hook refers to the local filterCodes, so it must go before the test returns.
  UnhookWindowsHookEx(hook);
}

TEST_F(Mouse, DraggingTheThumbTracksThePosition) {
  HWND t = Make("t", WS_POPUP | WS_VSCROLL | WS_VISIBLE, 0, RECT{0, 0, 116, 216});
  // Height 216 less two arrows and a thumb of 16 each leaves 168 pixels of travel, hence the range
  // 0 to 168.
  SetScrollRange(t, SB_VERT, 0, 168, FALSE);  // one position per pixel of thumb travel
  std::vector<std::pair<WPARAM, int>> got;
  On(t, WM_VSCROLL, [&](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    got.push_back({wp, LOWORD(static_cast<DWORD>(lp))});
    return 0;
  });
  win::RunPending();
  // Bar at x 100..116, arrows 0..16 and 200..216, thumb 16..32 at position 0.
  win::InjectMouse(WM_LBUTTONDOWN, POINT{108, 20});
  win::InjectMouse(WM_MOUSEMOVE, POINT{108, 30});
  win::InjectMouse(WM_MOUSEMOVE, POINT{108, 500});  // beyond the end: clamped
  win::InjectMouse(WM_LBUTTONUP, POINT{108, 500});
  win::RunPending();
  // The press alone already reports a track at 0. The release repeats no track; it sends the final
  // position and then the end code.
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, int>>{
                     {SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 10}, {SB_THUMBTRACK, 168}, {SB_THUMBPOSITION, 168},
                     {SB_ENDSCROLL, 0}}));
  // Esc during the drag puts the thumb back.
  got.clear();
  // The handler never calls SetScrollPos, so the thumb is back at 16..32 and y 20 hits it again.
  win::InjectMouse(WM_LBUTTONDOWN, POINT{108, 20});
  win::InjectMouse(WM_MOUSEMOVE, POINT{108, 60});
  win::InjectKey(VK_ESCAPE, false);
  win::RunPending();
  EXPECT_EQ(got.back(), (std::pair<WPARAM, int>{SB_ENDSCROLL, 0}));
  EXPECT_EQ(got[got.size() - 2], (std::pair<WPARAM, int>{SB_THUMBPOSITION, 0}));
  // No button release was injected: Esc alone has to end the drag and give up the capture.
  EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
