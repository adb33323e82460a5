// The queue: sending, posting, retrieval order, filters, timers, quitting.
#include "win_test_support.h"

using wintest::WinTest;
using Log = std::vector<std::string>;

namespace {

// Checks the message queue under a virtual clock, so that timing does not depend on the machine.
// Tests post messages, type input and set timers, move the clock with win::AdvanceClock or let
// GetMessage wait, and compare the order in which things come out. Drain takes and dispatches
// until nothing is left; it does not wait, so it leaves the clock alone. Sent messages bypass the
// queue and are checked through the fixture's log or their results.
class Messages : public WinTest {
 protected:
  // Takes messages until the queue is empty, logging what GetMessage gave.
  Log Drain() {
    Log got;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      got.push_back(wintest::MessageName(m.message) + (m.message == WM_TIMER ? std::to_string(m.wParam) : ""));
      // Dispatching is needed for the loop to end: a paint message comes back until its window has
      // been painted.
      DispatchMessage(&m);
    }
    return got;
  }
};

TEST_F(Messages, SendInsideSendNestsAndReturnsEachResult) {
  HWND a = Make("a", WS_POPUP);
  HWND b = Make("b", WS_POPUP);
  TakeLog();
  On(a, WM_USER, [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    // Called with 1, this sends 2 to b, which adds the 100 it gets back from a. The inner result
    // is 102 and the outer one 1020.
    LRESULT inner = SendMessage(b, WM_USER + 1, static_cast<WPARAM>(w + 1), 0);
    log.push_back("a got " + std::to_string(inner));
    return inner * 10;
  });
  On(b, WM_USER + 1, [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    LRESULT back = SendMessage(a, WM_USER + 2, 0, 0);  // back into the first window while it waits
    return static_cast<LRESULT>(w) + back;
  });
  On(a, WM_USER + 2, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 100; });
  EXPECT_EQ(SendMessage(a, WM_USER, 1, 0), 1020);
  EXPECT_EQ(TakeLog(), (Log{"a:USER+0", "b:USER+1", "a:USER+2", "a got 102"}));
}

TEST_F(Messages, ResultsKeepAllThirtyTwoBits) {
  HWND a = Make("a", WS_POPUP);
  On(a, WM_USER, [](HWND, UINT, WPARAM w, LPARAM l) -> LRESULT { return w == 0xFFFD ? l : 0; });
  // -3 arrives as 0xFFFD because a WPARAM has 16 bits; the LPARAM and the result have 32.
  EXPECT_EQ(SendMessage(a, WM_USER, static_cast<WPARAM>(-3), -1), -1);
  // Only the top bit of 0x80000000 is set, so a result cut to its low word would read 0.
  EXPECT_EQ(SendMessage(a, WM_USER, static_cast<WPARAM>(-3), MAKELONG(0, 0x8000)), static_cast<LRESULT>(0x80000000u));
}

TEST_F(Messages, BroadcastReachesEveryTopLevelWindowOnly) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW);
  Make("kid", WS_CHILD, a);
  Make("b", WS_POPUP);
  TakeLog();
  SendMessage(HWND_BROADCAST, WM_USER + 7, 0, 0);
  Log l = TakeLog();
  // Sorted, because the order among the windows is not part of the check.
  std::sort(l.begin(), l.end());
  EXPECT_EQ(l, (Log{"a:USER+7", "b:USER+7"}));
}

TEST_F(Messages, RetrievalOrderPostedInputPaintTimer) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Drain();  // the first paint
  SetTimer(w, 1, 10, nullptr);
  win::AdvanceClock(10);  // the tick is due before anything else was queued
  InvalidateRect(w, nullptr, FALSE);
  user.Char('x');
  PostMessage(w, WM_USER, 0, 0);
  // Exactly the reverse of the order in which the four came about.
  EXPECT_EQ(Drain(), (Log{"USER+0", "CHAR", "PAINT", "TIMER1"}));
}

TEST_F(Messages, PostedOvertakesPendingPaintAndTimerNeverDoes) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Drain();
  SetTimer(w, 1, 10, nullptr);
  InvalidateRect(w, nullptr, FALSE);
  win::AdvanceClock(50);
  // Whatever the paint handler posts runs before the repaint it may cause;
  // ticks wait until nothing else is left.
  On(w, WM_USER, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
    InvalidateRect(h, nullptr, FALSE);
    return 0;
  });
  PostMessage(w, WM_USER, 0, 0);
  PostMessage(w, WM_USER + 1, 0, 0);
  // The repaint asked for by the handler merges with the one already pending, and the five periods
  // that passed leave one tick.
  EXPECT_EQ(Drain(), (Log{"USER+0", "USER+1", "PAINT", "TIMER1"}));
  // At most one tick waits per timer, however long the clock ran.
  win::AdvanceClock(1000);
  EXPECT_EQ(Drain(), (Log{"TIMER1"}));
}

TEST_F(Messages, KillTimerDropsThePendingTick) {
  HWND w = Make("w", WS_POPUP);
  SetTimer(w, 1, 10, nullptr);
  SetTimer(w, 2, 10, nullptr);
  win::AdvanceClock(10);
  MSG m;
  // Looks without taking, so the ticks are still waiting when timer 1 is killed.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
  EXPECT_EQ(Drain(), (Log{"TIMER2"}));
  EXPECT_FALSE(KillTimer(w, 9));
}

TEST_F(Messages, TimerCallbacksAndRestarts) {
  // A plain timer callback cannot capture, so the ids go through a static, which is emptied first
  // because it outlives one run of the test.
  static std::vector<UINT> fired;
  fired.clear();
  // With no window and id 0, the call picks an id and returns it.
  UINT id = SetTimer(0, 0, 100, [](HWND, UINT, UINT idEvent, DWORD) { fired.push_back(idEvent); });
  ASSERT_NE(id, 0u);
  MSG m;
  // Nothing else is queued, so this waits out the 100 ms on the virtual clock.
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(DispatchMessage(&m), 0);
  EXPECT_EQ(fired, (std::vector<UINT>{id}));
  KillTimer(0, id);
  // Setting a timer again restarts its period.
  HWND w = Make("w", WS_POPUP);
  SetTimer(w, 5, 100, nullptr);
  win::AdvanceClock(90);
  SetTimer(w, 5, 100, nullptr);
  win::AdvanceClock(90);
  // 180 ms have passed since the first call but only 90 since the restart; 10 more complete the
  // period.
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  win::AdvanceClock(10);
  EXPECT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(Messages, SetTimerCanBeMadeToFail) {
  HWND w = Make("w", WS_POPUP);
  win::FailNextSetTimer();
  EXPECT_EQ(SetTimer(w, 2, 500, nullptr), 0u);
  EXPECT_EQ(SetTimer(w, 2, 500, nullptr), 2u);
}

TEST_F(Messages, TimerFilterTakesATickWhileOtherMessagesWait) {
  HWND w = Make("w", WS_POPUP);
  SetTimer(w, 2, 500, nullptr);
  PostMessage(w, WM_USER, 0, 0);
  win::AdvanceClock(500);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
}

TEST_F(Messages, VirtualClockMovesOnlyWhileWaiting) {
  HWND w = Make("w", WS_POPUP);
  DWORD t0 = GetTickCount();
  SetTimer(w, 1, 60000, nullptr);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetTickCount(), t0);
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));  // waits one minute of virtual time
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(GetTickCount(), t0 + 60000);
}

TEST_F(Messages, PeekWithNoRemoveAndFilters) {
  HWND a = Make("a", WS_POPUP);
  HWND b = Make("b", WS_POPUP);
  PostMessage(a, WM_USER, 1, 0);
  PostMessage(b, WM_CHAR, 'q', 0);
  PostMessage(a, WM_USER + 1, 2, 0);
  MSG m;
  // Window filter, range filter, both left in the queue.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_CHAR);
  ASSERT_TRUE(PeekMessage(&m, 0, WM_CHAR, WM_DEADCHAR, PM_NOREMOVE | PM_NOYIELD));
  EXPECT_EQ(m.wParam, 'q');
  // Taken from behind two older messages, which keep their order.
  ASSERT_TRUE(PeekMessage(&m, a, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2);
  // A message for b is waiting, but WM_CHAR lies outside the range.
  EXPECT_FALSE(PeekMessage(&m, b, WM_USER, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(Drain(), (Log{"USER+0", "CHAR"}));
}

TEST_F(Messages, FullQueueRefusesAPost) {
  HWND w = Make("w", WS_POPUP);
  win::SetQueueCapacity(3);
  EXPECT_TRUE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_TRUE(PostMessage(w, WM_USER, 0, 0));
  EXPECT_TRUE(PostMessage(0, WM_USER, 0, 0));  // a message for no window counts too
  EXPECT_FALSE(PostMessage(w, WM_USER + 1, 0, 0));
  Drain();
  EXPECT_TRUE(PostMessage(w, WM_USER + 1, 0, 0));
}

TEST_F(Messages, QuitComesAfterPostedMessagesWithItsCode) {
  HWND w = Make("w", WS_POPUP);
  // Posted first, yet delivered after WM_USER, since quitting waits until no posted message is
  // left.
  PostQuitMessage(3);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3);
  // A filtered pump never swallows it.
  PostQuitMessage(4);
  EXPECT_FALSE(PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE));
  // PeekMessage answers TRUE for a quit, where GetMessage answers FALSE.
  EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 4);
}

TEST_F(Messages, WaitingForInputNobodyGivesFailsAtOnce) {
  Make("w", WS_POPUP);
  expectStall = true;
  MSG m;
  // No timer runs and no input is queued, so nothing could end the wait. It is counted as a stall
  // and turned into a quit.
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(stalls, 1);
  EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(Messages, WaitingThroughTimerTicksAloneEndsAtTheIdleLimit) {
  HWND w = Make("w", WS_POPUP);
  SetTimer(w, 1, 60000, nullptr);  // an autosave timer keeps the clock going
  win::SetIdleTimeLimit(300000);
  expectStall = true;
  MSG m;
  int ticks = 0;
  while (GetMessage(&m, 0, 0, 0)) ++ticks;
  // Five ticks of 60000 ms reach the limit of 300000; the next wait is ended as a stall.
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(stalls, 1);
}

TEST_F(Messages, UnhandledDefaultsAnswerZero) {
  HWND w = Make("w", WS_POPUP);
  EXPECT_EQ(SendMessage(w, 0x1401, 0, 0), 0);
  // The exception to the zeros: by default a window agrees to the end of the session.
  EXPECT_EQ(SendMessage(w, WM_QUERYENDSESSION, 0, 0), 1);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  GetMessage(&m, 0, 0, 0);
  EXPECT_EQ(DispatchMessage(&m), 0);
}

TEST_F(Messages, CloseThroughTheSystemKeys) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Drain();
  TakeLog();
  user.PressWith(VK_F4, false, false, true);
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_FALSE(IsWindow(w));
  Log l = TakeLog();
  // The log may hold other messages as well, so it is searched rather than compared.
  auto has = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  EXPECT_TRUE(has("w:SYSCOMMAND"));
  EXPECT_TRUE(has("w:CLOSE"));
  EXPECT_TRUE(has("w:DESTROY"));
}

TEST_F(Messages, AltAloneAndAltLetterEnterTheMenu) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::vector<WPARAM> menuKeys;
  // Puts a recorder in place of the menu loop; it is given the window and the key.
  win::SetMenuLoop([&](HWND h, WPARAM key) {
    EXPECT_EQ(h, w);
    menuKeys.push_back(key);
  });
  user.Press(VK_MENU);
  user.PressWith('F', false, false, true);
  user.PressWith('X', false, true, true);  // Ctrl+Alt: not a menu key
  win::RunPending();
  // Alt alone arrives as key 0, Alt+F as a small f, and Ctrl+Alt+X not at all.
  EXPECT_EQ(menuKeys, (std::vector<WPARAM>{0, 'f'}));
}

}  // namespace
