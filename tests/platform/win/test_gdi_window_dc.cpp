// Window DCs: painting a window's client area on the screen surface, through
// BeginPaint (limited to the update box), GetDC and the class background.
#include <gtest/gtest.h>

#include <functional>

#include "platform/present/headless.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace {

// Shared by the window procedure, which captures nothing, and the tests, which put their painting
// here. While it is empty, WM_PAINT goes to DefWindowProc; TearDown empties it so that no painter
// reaches the next test.
std::function<void(HWND)>& OnPaint() {
  static std::function<void(HWND)> f;
  return f;
}

class WindowDc : public ::testing::Test {
 protected:
  void SetUp() override {
    present::SetActive(&screen_);
    red_ = CreateSolidBrush(RGB(255, 0, 0));
    static int serial = 0;
    // TearDown does not unregister the class, so a serial number gives each test a class of its
    // own, with its own brush.
    className_ = "GdiWindowDc" + std::to_string(++serial);
    WNDCLASS wc;
    wc.lpszClassName = className_.c_str();
    wc.hbrBackground = red_;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_PAINT && OnPaint()) {
        OnPaint()(h);
        return 0;
      }
      return DefWindowProc(h, m, w, l);
    };
    ASSERT_NE(RegisterClass(&wc), 0);
    hwnd_ = CreateWindow(className_.c_str(), "Fenster", WS_OVERLAPPED | WS_VISIBLE, 20, 30, 100, 80, 0, 0, 0, nullptr);
    ASSERT_NE(hwnd_, 0);
    // OnPaint is still empty here. Painting now also uses up the first update region, so later
    // tests start with nothing to repaint.
    UpdateWindow(hwnd_);  // the first paint, with the red background
    GetClientRect(hwnd_, &client_);
    // origin_ starts as client point (0, 0) and becomes its place on the screen, which At adds to
    // every position.
    ClientToScreen(hwnd_, &origin_);
  }
  void TearDown() override {
    OnPaint() = nullptr;
    // The window goes before the brush its class paints with.
    DestroyWindow(hwnd_);
    DeleteObject(red_);
    present::SetActive(nullptr);
  }
  // The screen pixel at a client position.
  uint32_t At(int x, int y) { return screen_.Screen().Pixel(origin_.x + x, origin_.y + y); }
  void Whiten() { screen_.Screen().Fill(screen_.Screen().Bounds(), 0xFFFFFF); }

  present::HeadlessPresenter screen_{200, 150};
  std::string className_;
  HBRUSH red_ = 0;
  HWND hwnd_ = 0;
  RECT client_{};
  POINT origin_{};
};

TEST_F(WindowDc, TheClassBackgroundFillsTheClientArea) {
  ASSERT_GT(client_.right, 10);
  EXPECT_EQ(At(0, 0), 0xFF0000u);
  // The client rectangle excludes its right and bottom edges, so the last pixel inside is one less
  // on each.
  EXPECT_EQ(At(client_.right - 1, client_.bottom - 1), 0xFF0000u);
  EXPECT_NE(At(client_.right, client_.bottom - 1), 0xFF0000u);
  EXPECT_NE(At(0, client_.bottom), 0xFF0000u);
}

TEST_F(WindowDc, BeginPaintDrawsOnlyInsideTheUpdateBox) {
  Whiten();
  OnPaint() = [](HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT everything{-50, -50, 500, 500};
    FillRect(dc, &everything, GetStockObject(BLACK_BRUSH));
    EndPaint(h, &ps);
  };
  RECT box{10, 10, 30, 20};
  // FALSE leaves the background alone; an erase would paint the box in the class's red first.
  InvalidateRect(hwnd_, &box, FALSE);
  UpdateWindow(hwnd_);
  EXPECT_EQ(At(10, 10), 0x000000u);
  EXPECT_EQ(At(29, 19), 0x000000u);
  EXPECT_EQ(At(9, 10), 0xFFFFFFu);
  EXPECT_EQ(At(30, 19), 0xFFFFFFu);
  EXPECT_EQ(At(29, 20), 0xFFFFFFu);
}

TEST_F(WindowDc, GetDcDrawsInClientCoordinatesWithinTheClient) {
  Whiten();
  HDC dc = GetDC(hwnd_);
  ASSERT_NE(dc, 0);
  RECT r{-5, -5, 5, 5};
  FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
  SetPixel(dc, client_.right, 0, RGB(0, 0, 0));  // just outside: not drawn
  EXPECT_EQ(At(0, 0), 0x000000u);
  EXPECT_EQ(At(4, 4), 0x000000u);
  EXPECT_EQ(At(5, 4), 0xFFFFFFu);
  // Whiten covered the frame as well, so white here shows that the fill was cut off at the
  // client's edge.
  EXPECT_EQ(At(-1, 0), 0xFFFFFFu);
  EXPECT_EQ(At(client_.right, 0), 0xFFFFFFu);
  RECT clip;
  GetClipBox(dc, &clip);
  EXPECT_EQ(clip, client_);
  EXPECT_EQ(ReleaseDC(hwnd_, dc), 1);
  EXPECT_EQ(GetDC(0x7777), 0);  // no such window
}

}  // namespace
