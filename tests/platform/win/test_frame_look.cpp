// What a frame draws lines up with what its hit testing answers: each
// caption button's hit area is the drawn button with its glyph inside, and a
// press on the drawn thumb of a window's scroll bar starts a drag.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "headless_screen.h"
#include "win_test_support.h"

using wintest::WinTest;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLight = 0xFFFFFF;

class FrameLook : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    look = std::make_unique<screentest::HeadlessScreen>(400, 300, gdi::FontDevice::FixedMetric);
  }
  void TearDown() override {
    look.reset();
    WinTest::TearDown();
  }
  uint32_t At(int x, int y) { return look->Screen().Pixel(x, y); }

  // The screen rectangle of the points WM_NCHITTEST answers `code` for.
  RECT HitArea(HWND h, LRESULT code) {
    RECT wr;
    GetWindowRect(h, &wr);
    RECT area{wr.right, wr.bottom, wr.left, wr.top};
    for (int y = wr.top; y < wr.bottom; ++y)
      for (int x = wr.left; x < wr.right; ++x) {
        if (SendMessage(h, WM_NCHITTEST, 0, MAKELONG(x, y)) != code) continue;
        area = RECT{std::min<int>(area.left, x), std::min<int>(area.top, y), std::max<int>(area.right, x + 1),
                    std::max<int>(area.bottom, y + 1)};
      }
    return area;
  }

  // Black pixels in each row inside the button's bevel, empty rows left out.
  std::vector<int> GlyphRows(const RECT& button) {
    std::vector<int> rows;
    for (int y = button.top + 3; y < button.bottom - 3; ++y) {
      int ink = 0;
      for (int x = button.left + 3; x < button.right - 3; ++x) ink += At(x, y) == kBlack;
      if (ink > 0) rows.push_back(ink);
    }
    return rows;
  }

  bool OutlinedAndRaised(const RECT& r) {
    for (int x = r.left; x < r.right; ++x)
      if (At(x, r.top) != kBlack || At(x, r.bottom - 1) != kBlack) return false;
    for (int y = r.top; y < r.bottom; ++y)
      if (At(r.left, y) != kBlack || At(r.right - 1, y) != kBlack) return false;
    return At(r.left + 1, r.top + 1) == kLight;
  }

  std::unique_ptr<screentest::HeadlessScreen> look{};
};

TEST_F(FrameLook, EachCaptionButtonIsDrawnWhereItIsHit) {
  HWND h = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{20, 20, 320, 220});
  win::RunPending();
  const std::vector<int> bar = {11, 2, 11}, down = {7, 5, 3, 1}, up = {1, 3, 5, 7};
  const std::vector<std::pair<LRESULT, std::vector<int>>> buttons = {
      {HTSYSMENU, bar}, {HTMINBUTTON, down}, {HTMAXBUTTON, up}};
  for (const auto& [code, glyph] : buttons) {
    RECT area = HitArea(h, code);
    SCOPED_TRACE(code);
    EXPECT_TRUE(OutlinedAndRaised(area));
    EXPECT_EQ(GlyphRows(area), glyph);
  }
  // Maximised, the same button restores and shows the pair.
  ShowWindow(h, SW_SHOWMAXIMIZED);
  win::RunPending();
  RECT restore = HitArea(h, HTMAXBUTTON);
  EXPECT_TRUE(OutlinedAndRaised(restore));
  EXPECT_EQ(GlyphRows(restore), (std::vector<int>{1, 3, 5, 7, 7, 5, 3, 1}));
}

TEST_F(FrameLook, APressOnTheDrawnThumbOfTheWindowsBarDragsIt) {
  // The bar has 152 pixels of travel: fewer steps than pixels, then more.
  struct Case {
    int max = 0;
    int pos = 0;
    int thumbTop = 0;  // 16 + pos * 152 / max, to the nearest pixel
  };
  for (const Case& c : {Case{7, 4, 16 + 87}, Case{1000, 333, 16 + 51}}) {
    SCOPED_TRACE(c.max);
    HWND h = Make("t", WS_POPUP | WS_VSCROLL | WS_VISIBLE, 0, RECT{0, 0, 116, 200});
    SetScrollRange(h, SB_VERT, 0, c.max, FALSE);
    SetScrollPos(h, SB_VERT, c.pos, TRUE);
    std::vector<std::pair<WPARAM, int>> got;
    On(h, WM_VSCROLL, [&](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
      got.push_back({wp, LOWORD(static_cast<DWORD>(lp))});
      return 0;
    });
    win::RunPending();
    // The thumb's lit top edge between the arrows, down the bar's middle.
    constexpr int kX = 108;
    int top = -1;
    for (int y = 17; y < 183 && top < 0; ++y)
      if (At(kX, y) == kLight) top = y;
    ASSERT_EQ(top, c.thumbTop);
    auto press = [&](int y) {
      got.clear();
      win::InjectMouse(WM_LBUTTONDOWN, POINT{kX, y});
      win::InjectMouse(WM_LBUTTONUP, POINT{kX, y});
      win::RunPending();
      return got;
    };
    using Told = std::vector<std::pair<WPARAM, int>>;
    // Pressed and let go in place, the thumb keeps its position.
    const Told kept{{SB_THUMBTRACK, c.pos}, {SB_THUMBPOSITION, c.pos}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(press(top - 1), (Told{{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(press(top), kept);
    EXPECT_EQ(press(top + 15), kept);
    EXPECT_EQ(press(top + 16), (Told{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    DestroyWindow(h);
  }
}

}  // namespace
