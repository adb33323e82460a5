// Update regions and the painting protocol; caret; scroll bars.
#include "platform/win/gdi.h"
#include "win_test_support.h"

using wintest::WinTest;
using Log = std::vector<std::string>;

namespace {

// Checks when a window is asked to paint and which area it is told to paint, then how the caret
// and the scroll bars behave. The fixture's window w has a client area of 320 x 160, and its
// WM_PAINT handler records each BeginPaint result. Tests invalidate or validate parts of w, then
// force the paint with UpdateWindow or let win::RunPending find it, and compare the records. The
// scroll bar tests make a window of their own and collect its messages.
class Paint : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    w = Make("w", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 320, 160});
    win::RunPending();
    // Installed after RunPending, so the first paint of the new window is already over and painted
    // starts empty.
    On(w, WM_PAINT, [this](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      painted.push_back(ps.rcPaint);
      // True means that no erasing was left for the painter, either because none was asked for or
      // because WM_ERASEBKGND did it.
      erased.push_back(ps.fErase == 0);
      EndPaint(h, &ps);
      return 0;
    });
    TakeLog();
  }
  HWND w = 0;
  std::vector<RECT> painted{};
  std::vector<bool> erased{};
};

TEST_F(Paint, UpdateWindowPaintsAtOnceTheBoundsOfTheRegion) {
  RECT row1{0, 16, 320, 32}, row3{0, 48, 320, 64};
  InvalidateRect(w, &row1, FALSE);
  InvalidateRect(w, &row3, FALSE);
  RECT r;
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  // The rows leave a gap from 32 to 48, but the reported rectangle is the bounding box and
  // includes it.
  EXPECT_EQ(r, (RECT{0, 16, 320, 64}));
  UpdateWindow(w);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], (RECT{0, 16, 320, 64}));
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  UpdateWindow(w);  // nothing left: no paint
  EXPECT_EQ(painted.size(), 1u);
}

TEST_F(Paint, ValidateRemovesRowsPaintedOutsidePaint) {
  InvalidateRect(w, nullptr, FALSE);
  for (int row = 0; row < 10; ++row) {
    // Leaves rows 0 to 3 and 5 to 9 valid. Keeping only a bounding box would not do: taking row 5
    // out of 64..160 leaves a hole in the middle that a single rectangle cannot express, and the
    // result would be too tall.
    if (row == 4) continue;
    RECT r{0, row * 16, 320, row * 16 + 16};
    ValidateRect(w, &r);
  }
  RECT left;
  EXPECT_TRUE(GetUpdateRect(w, &left, FALSE));
  EXPECT_EQ(left, (RECT{0, 64, 320, 80}));
  RECT row4{0, 64, 320, 80};
  ValidateRect(w, &row4);
  EXPECT_FALSE(GetUpdateRect(w, &left, FALSE));
  // An empty region must not produce a WM_PAINT.
  EXPECT_EQ(win::RunPending(), 0);
}

TEST_F(Paint, InvalidationIsClippedToTheClientArea) {
  RECT outside{400, 400, 500, 500};
  InvalidateRect(w, &outside, FALSE);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  RECT half{300, 150, 400, 400};
  InvalidateRect(w, &half, FALSE);
  GetUpdateRect(w, &r, FALSE);
  // The part beyond 320 x 160 is cut off; a rectangle wholly outside, as above, adds nothing.
  EXPECT_EQ(r, (RECT{300, 150, 320, 160}));
}

TEST_F(Paint, EraseOnlyWhenAsked) {
  int erases = 0;
  On(w, WM_ERASEBKGND, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
    ++erases;
    // Nonzero says the background is done, so BeginPaint reports fErase as 0 on the second paint
    // too.
    return 1;
  });
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_EQ(erases, 0);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(erases, 1);
  EXPECT_EQ(erased, (std::vector<bool>{true, true}));
}

TEST_F(Paint, HiddenWindowsWaitAndAPaintThatValidatesNothingEnds) {
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_TRUE(painted.empty());
  EXPECT_EQ(win::RunPending(), 0);
  // The fixture's handler is removed first, so that only the new one answers WM_PAINT.
  handlers.erase({w, WM_PAINT});
  On(w, WM_PAINT, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });  // forgets BeginPaint
  ShowWindow(w, SW_SHOWNA);
  // The region is still not empty after this handler, so the queue must offer the paint once and
  // then stop; otherwise RunPending would never return.
  EXPECT_EQ(win::RunPending(), 1);
}

TEST_F(Paint, CaretHideCountNeverGoesBelowZero) {
  CreateCaret(w, 0, 2, 16);
  EXPECT_FALSE(win::GetCaretInfo().shown);  // a new caret is hidden
  ShowCaret(w);
  ShowCaret(w);  // one show too many
  EXPECT_TRUE(win::GetCaretInfo().shown);
  // One hide is enough after two shows, because the surplus show was not saved up.
  HideCaret(w);
  EXPECT_FALSE(win::GetCaretInfo().shown);
  ShowCaret(w);
  SetCaretPos(3 + 8 * 5, 2 * 16);
  win::CaretInfo c = win::GetCaretInfo();
  EXPECT_TRUE(c.shown);
  EXPECT_TRUE(c.visibleNow);  // no blinking on the virtual clock
  // 3 + 8 * 5 = 43 and 2 * 16 = 32, extended by the caret's size of 2 x 16.
  EXPECT_EQ(c.rect, (RECT{43, 32, 45, 48}));
  // Painting hides it for the duration and shows it again.
  bool shownWhilePainting = true;
  handlers.erase({w, WM_PAINT});
  On(w, WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    shownWhilePainting = win::GetCaretInfo().shown;
    EndPaint(h, &ps);
    return 0;
  });
  InvalidateRect(w, nullptr, FALSE);
  UpdateWindow(w);
  EXPECT_FALSE(shownWhilePainting);
  EXPECT_TRUE(win::GetCaretInfo().shown);
  DestroyWindow(w);
  // The caret goes away with the window that owns it.
  EXPECT_EQ(win::GetCaretInfo().owner, 0);
}

TEST_F(Paint, ScrollRangeHidesAndShowsTheBar) {
  HWND t = Make("t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
  std::vector<LPARAM> sizes;
  On(t, WM_SIZE, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
    sizes.push_back(l);
    return 0;
  });
  SetScrollRange(t, SB_HORZ, 0, 0, FALSE);  // an empty range removes the bar
  EXPECT_FALSE(GetWindowLong(t, GWL_STYLE) & WS_HSCROLL);
  SetScrollRange(t, SB_VERT, 1, 10, FALSE);
  // The return value is the old position: setting the range 1 to 10 had already raised it from 0
  // to 1.
  EXPECT_EQ(SetScrollPos(t, SB_VERT, 40, TRUE), 1);  // clamped into the range
  EXPECT_EQ(GetScrollPos(t, SB_VERT), 10);
  SetScrollRange(t, SB_HORZ, 1, 40000, FALSE);  // 16-bit: at most 32767 wide
  int lo, hi;
  GetScrollRange(t, SB_HORZ, &lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 32767);
  EXPECT_TRUE(GetWindowLong(t, GWL_STYLE) & WS_HSCROLL);
  // Removing the horizontal bar gives a client height of 122, and its return takes 16 off again.
  // The vertical bar stays throughout, so its calls add no WM_SIZE.
  EXPECT_EQ(sizes, (std::vector<LPARAM>{MAKELONG(176, 122), MAKELONG(176, 106)}));
}

TEST_F(Paint, ClicksOnTheScrollBarSendScrollCodes) {
  HWND t = Make("t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, RECT{0, 0, 300, 224});
  SetScrollRange(t, SB_VERT, 0, 100, FALSE);
  SetScrollPos(t, SB_VERT, 50, FALSE);
  std::vector<std::pair<WPARAM, LPARAM>> got;
  On(t, WM_VSCROLL, [&](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    got.push_back({wp, lp});
    return 0;
  });
  // The bar spans the client height (200) at the right: arrows of 16 at both ends.
  RECT wr;
  GetWindowRect(t, &wr);
  // Clears got first, so each check sees the codes of one click only. The release is queued before
  // RunPending so that the scroll loop can end.
  auto clickAt = [&](int y) {
    got.clear();
    // 4 for the frame and 8 for half the bar put x in the middle of the bar; 24 for frame and
    // caption turns the client y into a screen y.
    POINT p{wr.right - 4 - 8, wr.top + 24 + y};
    win::InjectMouse(WM_LBUTTONDOWN, p);
    win::InjectMouse(WM_LBUTTONUP, p);
    win::RunPending();
  };
  clickAt(5);
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  clickAt(195);
  EXPECT_EQ(got.front().first, SB_LINEDOWN);
  clickAt(30);
  EXPECT_EQ(got.front().first, SB_PAGEUP);
  clickAt(170);
  EXPECT_EQ(got.front().first, SB_PAGEDOWN);
  // The earlier clicks did not move the thumb, since the handler only records and never sets a
  // position.
  clickAt(100);  // the thumb sits in the middle at position 50
  EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{
                     {SB_THUMBTRACK, MAKELONG(50, 0)}, {SB_THUMBPOSITION, MAKELONG(50, 0)}, {SB_ENDSCROLL, 0}}));
}

}  // namespace

namespace {

TEST_F(Paint, CaretIsDrawnByInvertingItsRectangle) {
  HDC dc = GetDC(w);
  RECT all{0, 0, 320, 160};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  COLORREF before = GetPixel(dc, 10, 20);
  CreateCaret(w, 0, 2, 16);
  SetCaretPos(10, 16);
  EXPECT_EQ(GetPixel(dc, 10, 20), before);  // created hidden
  ShowCaret(w);
  EXPECT_NE(GetPixel(dc, 10, 20), before);
  // The caret covers columns 10 and 11, so column 12 is the first one outside.
  EXPECT_EQ(GetPixel(dc, 12, 20), before);  // two pixels wide
  SetCaretPos(30, 16);  // moving takes it along
  // Inverting a second time restores the old place; it has to happen before the caret is drawn at
  // the new one.
  EXPECT_EQ(GetPixel(dc, 10, 20), before);
  EXPECT_NE(GetPixel(dc, 31, 20), before);
  HideCaret(w);
  EXPECT_EQ(GetPixel(dc, 31, 20), before);
  ShowCaret(w);
  // Destroying a visible caret must also invert it back, or its mark would stay on the window.
  DestroyCaret();
  EXPECT_EQ(GetPixel(dc, 31, 20), before);
  ReleaseDC(w, dc);
}

}  // namespace
