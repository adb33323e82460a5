// Window tree: creation, activation, focus and destruction sequences; stale
// handles; geometry and hit testing.
#include "platform/win/farptr.h"
#include "platform/win/handle_table.h"
#include "win_test_support.h"

using wintest::WinTest;
using Log = std::vector<std::string>;

namespace {

// Drives the window layer through the public window calls and compares the messages the windows
// receive with exact lists. Windows come from Make of the base class, whose procedure writes
// messages to one shared log; TakeLog empties it, so a comparison covers just the calls since the
// last one. Some tests put in handlers with On to answer a message or record its values, others
// ask for rectangles, order and state afterwards. The handle table is also tested alone, without
// windows.
class Windows : public WinTest {};

TEST_F(Windows, TreeCreationActivationFocusAndDestruction) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(TakeLog(), (Log{"frame:NCCREATE", "frame:CREATE", "frame:SIZE", "frame:MOVE", "frame:SHOWWINDOW",
                            "frame:POSCHANGING", "frame:NCACTIVATE", "frame:ACTIVATE", "frame:SETFOCUS",
                            "frame:POSCHANGED"}));
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, frame, RECT{0, 0, 50, 20});
  EXPECT_EQ(TakeLog(), (Log{"child:NCCREATE", "child:CREATE", "child:SIZE", "child:MOVE", "frame:PARENTNOTIFY",
                            "child:SHOWWINDOW", "child:POSCHANGING", "child:POSCHANGED"}));
  SetFocus(child);
  EXPECT_EQ(TakeLog(), (Log{"frame:KILLFOCUS", "child:SETFOCUS"}));

  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), other);
  Log l = TakeLog();
  // Drops the six entries up to POSCHANGING and the POSCHANGED at the end, the same ones as in the
  // frame's list above, and leaves the change of activation between them.
  Log activation(l.begin() + 6, l.end() - 1);
  EXPECT_EQ(activation, (Log{"frame:NCACTIVATE", "frame:ACTIVATE", "other:NCACTIVATE", "other:ACTIVATE",
                             "child:KILLFOCUS", "other:SETFOCUS"}));

  // Reactivation gives the focus back to the child that had it.
  SetActiveWindow(frame);
  EXPECT_EQ(TakeLog(), (Log{"other:NCACTIVATE", "other:ACTIVATE", "frame:NCACTIVATE", "frame:ACTIVATE",
                            "other:KILLFOCUS", "child:SETFOCUS"}));
  EXPECT_EQ(GetFocus(), child);

  // Destroying the active frame: hidden, the next window activated, then
  // WM_DESTROY top-down and WM_NCDESTROY bottom-up.
  DestroyWindow(frame);
  EXPECT_EQ(TakeLog(), (Log{"frame:SHOWWINDOW", "frame:POSCHANGING", "frame:NCACTIVATE", "frame:ACTIVATE",
                            "other:NCACTIVATE", "other:ACTIVATE", "child:KILLFOCUS", "other:SETFOCUS",
                            "frame:POSCHANGED", "frame:DESTROY", "child:DESTROY", "child:NCDESTROY",
                            "frame:NCDESTROY"}));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), other);
}

TEST_F(Windows, StaleHandleIsRefusedEverywhere) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(DestroyWindow(a));
  // The new window is made while a is dead, so that a freed slot can be taken again; the two
  // handles must still differ.
  HWND b = Make("b", WS_OVERLAPPEDWINDOW);
  ASSERT_NE(a, b);
  TakeLog();
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(a));
  EXPECT_FALSE(ShowWindow(a, SW_SHOW));
  EXPECT_EQ(SetFocus(a), 0);
  EXPECT_EQ(SetTimer(a, 1, 10, nullptr), 0u);
  SetWindowText(a, "x");
  char text[8] = "unset";
  EXPECT_EQ(GetWindowText(a, text, sizeof text), 0);
  EXPECT_TRUE(TakeLog().empty());  // nothing reached any procedure
  EXPECT_TRUE(IsWindow(b));
}

TEST(HandleTable, ReusedSlotsNeverRevalidateOldHandles) {
  win::HandleTable<int, 4> table;  // 16 slots, 4096 generations each
  std::vector<uint16_t> dead;
  // Every third value, from 0, stays in the table and the other two go at once, so freed slots are
  // filled again. With 11 kept at i = 30 the loop ends, before the 16 slots run out.
  for (int i = 0; i < 2000; ++i) {
    uint16_t h = table.Add(std::make_unique<int>(i));
    // 0, 1 and 0xFFFF may not come out as handles: as window values they mean HWND_TOP,
    // HWND_BOTTOM and HWND_BROADCAST.
    ASSERT_NE(h, 0);
    ASSERT_NE(h, 1);
    ASSERT_NE(h, 0xFFFF);
    EXPECT_EQ(*table.Get(h), i);
    if (i % 3 != 0) {
      table.Remove(h);
      dead.push_back(h);
    }
    if (table.Count() > 10) break;
  }
  for (uint16_t h : dead) EXPECT_EQ(table.Get(h), nullptr);
}

TEST_F(Windows, DestroyedInsideItsOwnMessageStaysValidUntilItReturns) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  bool validInside = false;
  LRESULT answerInside = 0;
  // The handler destroys its own window while SendMessage is still running for it. Until the outer
  // call returns, the handle must stay valid and messages must still reach its handlers; after it
  // the handle is dead.
  On(w, WM_USER, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
    DestroyWindow(h);
    validInside = IsWindow(h);
    answerInside = SendMessage(h, WM_USER + 1, 0, 0);
    return 5;
  });
  On(w, WM_USER + 1, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 5);
  EXPECT_TRUE(validInside);
  EXPECT_EQ(answerInside, 7);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Windows, DestroyRemovesPostedMessagesAndTimers) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW);
  PostMessage(w, WM_USER, 0, 0);
  SetTimer(w, 1, 10, nullptr);
  DestroyWindow(w);
  // Moves the clock well past the timer's 10, so a timer left behind would be due now, beside the
  // posted message.
  win::AdvanceClock(100);
  EXPECT_EQ(win::RunPending(), 0);
}

TEST_F(Windows, ClientAreaFollowsTheStyle) {
  // Each window is 200 by 150. A border takes 1 on each side, giving 198 by 148, and the caption
  // 20 more of the height, 128. The sizing frame takes 4 on each side: 200 - 8 = 192 and 150 - 8 -
  // 20 = 122. Scroll bars take 16 each: 176 and 106.
  struct Case {
    DWORD style = 0;
    RECT client{};
  } cases[] = {
      {WS_POPUP, {0, 0, 200, 150}},
      {WS_POPUP | WS_BORDER, {0, 0, 198, 148}},
      {WS_OVERLAPPED | WS_CAPTION, {0, 0, 198, 128}},       // border 1, caption 20
      {WS_OVERLAPPEDWINDOW, {0, 0, 192, 122}},              // frame 4
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, {0, 0, 176, 106}},
  };
  for (const Case& c : cases) {
    HWND w = Make("w", c.style);
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r, c.client) << std::hex << c.style;
    DestroyWindow(w);
  }
}

TEST_F(Windows, HitTestCodesOfTheNonClientArea) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, RECT{100, 100, 400, 300});
  // The window is 300 by 200. Inside the frame of 4 the scroll bar of 16 covers x from 280 to 295,
  // so 285 hits it, and 298 is already the right frame.
  struct Case {
    POINT pt{};  // window coordinates
    int code = 0;
  } cases[] = {
      {{150, 100}, HTCLIENT}, {{5, 10}, HTSYSMENU},    {{150, 10}, HTCAPTION},  {{290, 10}, HTMAXBUTTON},
      {{270, 10}, HTMINBUTTON}, {{1, 100}, HTLEFT},    {{298, 100}, HTRIGHT},   {{150, 1}, HTTOP},
      {{1, 1}, HTTOPLEFT},    {{298, 198}, HTBOTTOMRIGHT}, {{285, 100}, HTVSCROLL}, {{-5, 10}, HTNOWHERE},
  };
  for (const Case& c : cases) {
    // WM_NCHITTEST takes screen coordinates, so the window's corner at 100, 100 is added.
    POINT s{100 + c.pt.x, 100 + c.pt.y};
    EXPECT_EQ(static_cast<int16_t>(SendMessage(w, WM_NCHITTEST, 0, PointToLParam(s))), c.code)
        << c.pt.x << "," << c.pt.y;
  }
}

TEST_F(Windows, MinimiseMaximiseRestoreSendSizeWithItsType) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::vector<std::pair<WPARAM, LPARAM>> sizes;
  // Set after Make, so the WM_SIZE of the creation is not recorded and exactly three remain.
  On(w, WM_SIZE, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    sizes.push_back({wp, lp});
    return DefWindowProc(h, m, wp, lp);
  });
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_FALSE(IsZoomed(w));
  // Minimised from the maximised state, the window still comes back at its normal rectangle, 200
  // by 150 with a client area of 192 by 122.
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{10, 10, 210, 160}));
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0].first, SIZE_MAXIMIZED);
  EXPECT_EQ(sizes[0].second, MAKELONG(1024, 748));  // the screen below the caption
  EXPECT_EQ(sizes[1].first, SIZE_MINIMIZED);
  EXPECT_EQ(sizes[2].first, SIZE_RESTORED);
  EXPECT_EQ(sizes[2].second, MAKELONG(192, 122));
}

TEST_F(Windows, WindowPosChangingMayAlterTheMove) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  On(w, WM_WINDOWPOSCHANGING, [](HWND, UINT, WPARAM, LPARAM lp) -> LRESULT {
    // The LPARAM carries a far pointer to the WINDOWPOS of the call, and the layer must honour the
    // flags as they stand after the handler returns.
    win::FarPointer<WINDOWPOS>(lp)->flags |= SWP_NOMOVE;
    return 0;
  });
  SetWindowPos(w, 0, 300, 300, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{10, 10, 110, 110}));  // sized, not moved
}

TEST_F(Windows, TextAndClassQueries) {
  HWND w = Make("w", WS_OVERLAPPEDWINDOW);
  SetWindowText(w, "Corvane - sample.txt");
  // Room for 7 characters and the NUL, so the text of 20 is cut after Corvane and the count leaves
  // out the NUL.
  char buf[8];
  EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Corvane");
  EXPECT_EQ(GetWindowTextLength(w), 20);
  EXPECT_EQ(user.WindowText(w), "Corvane - sample.txt");
  char cls[16];
  EXPECT_EQ(GetClassName(w, cls, sizeof cls), 4);
  EXPECT_STREQ(cls, "Log0");
  int object = 0;
  win::SetWindowObject(w, &object);
  EXPECT_EQ(win::GetWindowObject(w), &object);
}

TEST_F(Windows, DisablingTheFocusWindowTakesTheFocus) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, frame);
  SetFocus(child);
  TakeLog();
  // EnableWindow tells whether the window was disabled before the call, hence false here and true
  // below. The focus goes to no other window.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(TakeLog(), (Log{"child:KILLFOCUS", "child:ENABLE"}));
  EXPECT_TRUE(EnableWindow(child, TRUE));  // it was disabled
  EXPECT_TRUE(IsWindowEnabled(child));
}

}  // namespace

namespace {

TEST_F(Windows, StyleChangeReachesTheFrameWithFrameChanged) {
  HWND w = Make("w", WS_CHILD | WS_BORDER | WS_VISIBLE, Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE),
                RECT{0, 0, 200, 150});
  std::vector<LPARAM> sizes;
  On(w, WM_SIZE, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
    sizes.push_back(l);
    return 0;
  });
  const LONG title = WS_DLGFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // A new style alone does not move the client area; the layout is worked out anew by SetWindowPos
  // with SWP_FRAMECHANGED. The caption then takes 20: 148 becomes 128.
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) | title);
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 198, 148}));  // the frame still has the old layout
  SetWindowPos(w, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  GetClientRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 198, 128}));  // border and caption
  SetWindowLong(w, GWL_STYLE, GetWindowLong(w, GWL_STYLE) & ~title);
  // 0x37 is the same five flags as in the call above: 0x20 + 0x10 + 0x04 + 0x02 + 0x01.
  SetWindowPos(w, 0, 0, 0, 0, 0, 0x37);
  EXPECT_EQ(sizes, (std::vector<LPARAM>{MAKELONG(198, 128), MAKELONG(198, 148)}));
}

}  // namespace

namespace {

TEST_F(Windows, ZOrderOfSiblingsAndTopLevelActivation) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND a = Make("a", WS_CHILD | WS_VISIBLE, frame);
  HWND b = Make("b", WS_CHILD | WS_VISIBLE, frame);
  HWND c = Make("c", WS_CHILD | WS_VISIBLE, frame);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), c);  // the newest is on top
  // From the top the order is c, b, a before this call and a, c, b after it.
  BringWindowToTop(a);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(frame, GW_CHILD), c);
  // The second argument names the window to stand above a: c, b, a becomes c, a, b.
  SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // right below c
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), a);
  EXPECT_EQ(GetActiveWindow(), frame);  // children are never active

  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetTopWindow(0), other);
  BringWindowToTop(frame);  // a top-level window comes up active
  EXPECT_EQ(GetTopWindow(0), frame);
  EXPECT_EQ(GetActiveWindow(), frame);
  // Owned windows stay above their owner when it comes up.
  HWND owned = Make("owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, frame);
  // Puts other above both, so that activating frame must raise the pair again, with owned on top
  // though frame is the active one.
  BringWindowToTop(other);
  SetActiveWindow(frame);
  EXPECT_EQ(GetTopWindow(0), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), frame);
  EXPECT_EQ(GetActiveWindow(), frame);
  // Minimising the owner takes its popups along; restoring brings them back.
  ShowWindow(frame, SW_MINIMIZE);
  EXPECT_FALSE(IsWindowVisible(owned));
  ShowWindow(frame, SW_RESTORE);
  EXPECT_TRUE(IsWindowVisible(owned));
  // owned is hidden first, so other is the visible window left to take over the activation.
  ShowWindow(owned, SW_HIDE);
  ShowWindow(frame, SW_HIDE);  // hiding passes the activation on
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_FALSE(IsWindowVisible(a));  // hidden with its parent
}

TEST_F(Windows, TheStandardClassesAreThereWithoutRegistering) {
  HWND parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  for (const char* name : {"Button", "Static", "Edit", "ListBox", "ComboBox", "ScrollBar", "MDICLIENT"}) {
    SCOPED_TRACE(name);
    HWND made = CreateWindow(name, "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, parent, static_cast<HMENU>(7), 0,
                             nullptr);
    ASSERT_NE(made, 0);
    char got[32] = {};
    GetClassName(made, got, sizeof got);
    // Compared without case, so the layer may spell the registered name differently from the list.
    EXPECT_STRCASEEQ(got, name);
    DestroyWindow(made);
  }
  // A class of the program's own keeps its name; an unknown one still fails.
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, parent, 0, 0, nullptr), 0);
  WNDCLASS again;
  again.lpszClassName = "Button";
  again.lpfnWndProc = DefWindowProc;
  EXPECT_EQ(RegisterClass(&again), 0);  // already there: registered once only
}

}  // namespace
