// Journal hooks: recording input and playing it back; message filters.
#include <cstdio>

#include "platform/win/farptr.h"
#include "win_test_support.h"

using wintest::WinTest;
using Log = std::vector<std::string>;

namespace {

class Journal : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    win::SetKeyboardLayout(win::LayoutId::De);
    edit = Make("edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::RunPending();
    quiet.insert(WM_PAINT);
    keyLog.clear();
    // Each message becomes a line with its name, wParam and lParam before it goes on to
    // DefWindowProc. Two runs can then be compared as text, down to the scan codes and repeat
    // counts in lParam.
    for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR, WM_DEADCHAR, WM_LBUTTONDOWN,
                   WM_LBUTTONUP, WM_MOUSEMOVE})
      On(edit, m, [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %02x %08x", wintest::MessageName(msg).c_str(), w,
                      static_cast<unsigned>(l));
        keyLog.push_back(buf);
        return DefWindowProc(h, msg, w, l);
      });
  }

  HWND edit = 0;
  Log keyLog{};
};

TEST_F(Journal, RecordedInputPlaysBackAsTheSameMessages) {
  std::vector<EVENTMSG> recorded;
  HHOOK rec = SetWindowsHookEx(WH_JOURNALRECORD, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    // The event is copied out, as the pointer is only used during the call.
    if (code == HC_ACTION) recorded.push_back(*win::FarPointer<EVENTMSG>(l));
    return 0;
  }, 0, 0);
  ASSERT_NE(rec, 0u);
  // The literal is split after \xDF because e is a hex digit too.
  user.Type("Grü\xDF" "e, Welt! \xEA");  // ê: no key, entered as Alt + keypad
  user.PressWith(VK_LEFT, true, false, false);
  user.MoveTo(edit, 30, 40);
  user.Click(edit, 31, 41);
  // The queue is run while the hook is still in place, so that input not yet taken from it is
  // recorded as well.
  win::RunPending();
  UnhookWindowsHookEx(rec);
  Log typed = keyLog;
  // Guards the comparison at the end, which two empty logs would pass.
  ASSERT_GT(typed.size(), 20u);
  EXPECT_EQ(std::count_if(typed.begin(), typed.end(), [](const std::string& s) { return s.rfind("LBUTTONDOWN", 0) == 0; }), 1);
  keyLog.clear();

  // Play the events back: HC_GETNEXT shows the current one, HC_SKIP moves on
  // and the hook removes itself after the last.
  size_t next = 0;
  // Declared before the hook is set because the lambda holds it by reference and needs the handle
  // to remove itself.
  HHOOK play = 0;
  play = SetWindowsHookEx(WH_JOURNALPLAYBACK, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    if (code == HC_GETNEXT) {
      *win::FarPointer<EVENTMSG>(l) = recorded[next];
      return 0;
    }
    // next counts the events done. Unhooking when it reaches the size keeps HC_GETNEXT from
    // reading past the end of recorded.
    if (code == HC_SKIP && ++next == recorded.size()) UnhookWindowsHookEx(play);
    return 0;
  }, 0, 0);
  ASSERT_NE(play, 0u);
  win::RunPending();
  EXPECT_EQ(next, recorded.size());
  EXPECT_EQ(keyLog, typed);
  // The high bit marks a key as down and would make the value negative, so this shows that Shift
  // was not left pressed.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(Journal, PlaybackDelaysWaitOnTheClockAndRealInputWaits) {
  // The key code is in the low byte and the scan code in the high byte: 0x1E and 'A' (0x41) give
  // 0x1E41.
  std::vector<EVENTMSG> events = {
      {WM_KEYDOWN, static_cast<UINT>((0x1E << 8) | 'A'), 1, 0},
      {WM_KEYUP, static_cast<UINT>((0x1E << 8) | 'A'), 1, 0},
  };
  size_t next = 0;
  HHOOK play = 0;
  int asks = 0;
  play = SetWindowsHookEx(WH_JOURNALPLAYBACK, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    if (code == HC_GETNEXT) {
      ++asks;
      *win::FarPointer<EVENTMSG>(l) = events[next];
      return next == 0 ? 250 : 0;  // the first event after a quarter second
    }
    if (code == HC_SKIP && ++next == events.size()) UnhookWindowsHookEx(play);
    return 0;
  }, 0, 0);
  user.Press('B');  // real input waits while the journal plays
  MSG m;
  // The first event is not due for 250 ms and the real B is held back, so there is nothing to take
  // yet.
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  DWORD t0 = GetTickCount();
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(GetTickCount() - t0, 250u);
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(m.wParam, 'A');
  // PeekMessage and GetMessage have both looked at the same event by now.
  EXPECT_EQ(asks, 1);  // asked once per event, however often the queue is looked at
  // This message was taken by hand, so it must be translated and dispatched by hand too, or the
  // log would lack the A down and its character.
  TranslateMessage(&m);
  DispatchMessage(&m);
  win::RunPending();
  EXPECT_EQ(keyLog.size(), 6u);  // A down, a, A up, then the real B down, b, B up
}

TEST_F(Journal, SystemModalBoxTellsThePlaybackHook) {
  std::vector<int> codes;
  HHOOK play = 0;
  play = SetWindowsHookEx(WH_JOURNALPLAYBACK, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    codes.push_back(code);
    if (code == HC_SYSMODALON) {
      // The hook removes itself at the first code, so the end of the box adds no second one to
      // codes.
      UnhookWindowsHookEx(play);
      return CallNextHookEx(play, code, w, l);
    }
    return 0;
  }, 0, 0);
  // Arranged beforehand, since MessageBox does not return until it is answered.
  user.AnswerNextBox(IDOK);
  EXPECT_EQ(MessageBox(0, "Internal error", "CORVANE", MB_SYSTEMMODAL | MB_ICONHAND), IDOK);
  EXPECT_EQ(codes, (std::vector<int>{HC_SYSMODALON}));
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Journal, MessageFilterHooksChainAndSeeTheirCode) {
  std::vector<std::string> seen;
  HHOOK first = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    seen.push_back("first " + std::to_string(code) + " " + wintest::MessageName(win::FarPointer<MSG>(l)->message));
    return 0;
  }, 0, 0);
  HHOOK second = 0;
  second = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM w, LPARAM l) -> LRESULT {
    seen.push_back("second " + std::to_string(code));
    // The hook set last is called first; the earlier one sees the message only because this call
    // passes it on.
    return CallNextHookEx(second, code, w, l);
  }, 0, 0);
  MSG m{};
  m.message = WM_KEYDOWN;
  // Both hooks return 0, so the message counts as not handled.
  EXPECT_FALSE(CallMsgFilter(&m, MSGF_MENU));
  EXPECT_EQ(seen, (std::vector<std::string>{"second 2", "first 2 KEYDOWN"}));
  EXPECT_TRUE(UnhookWindowsHookEx(second));
  // The handle is already used up, so removing it again must fail.
  EXPECT_FALSE(UnhookWindowsHookEx(second));
  EXPECT_TRUE(UnhookWindowsHookEx(first));
}

TEST_F(Journal, ProcInstanceCanBeMadeToFail) {
  HOOKPROC p = [](int, WPARAM, LPARAM) -> LRESULT { return 0; };
  // The failure holds for one call: the next MakeProcInstance succeeds again.
  win::FailNextProcInstance();
  EXPECT_FALSE(MakeProcInstance(p, 0));
  EXPECT_TRUE(MakeProcInstance(p, 0));
}

}  // namespace
