// Drawing on tiny surfaces with exact pixels: fills, frames, lines, raster
// operations, bit blocks, clipping and ScrollDC; stale handles refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "gdi_support.h"
#include "platform/present/headless.h"

namespace {

using gdi_test::Bits;
using gdi_test::kBlack;
using gdi_test::kBlue;
using gdi_test::kRed;
using gdi_test::Rows;

TEST(GdiFill, FillRectAndClipping) {
  Bits b(6, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 6, 4};
  RECT part{1, 1, 4, 3};
  FillRect(b.dc, &part, red);
  EXPECT_EQ(b.Picture(), Rows({"......", ".rrr..", ".rrr..", "......"}));

  // Clipping cuts later fills; a null region lifts it again.
  EXPECT_EQ(IntersectClipRect(b.dc, 3, 0, 6, 2), SIMPLEREGION);
  HBRUSH blue = CreateSolidBrush(kBlue);
  FillRect(b.dc, &all, blue);
  RECT box;
  EXPECT_EQ(GetClipBox(b.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{3, 0, 6, 2}));
  EXPECT_EQ(b.Picture(), Rows({"...bbb", ".rrbbb", ".rrr..", "......"}));
  EXPECT_EQ(IntersectClipRect(b.dc, 0, 3, 1, 4), NULLREGION);
  FillRect(b.dc, &all, red);  // nothing left to draw into
  EXPECT_EQ(b.Picture(), Rows({"...bbb", ".rrbbb", ".rrr..", "......"}));

  HRGN rgn = CreateRectRgn(0, 2, 2, 4);
  EXPECT_EQ(SelectClipRgn(b.dc, rgn), SIMPLEREGION);
  SetRectRgn(rgn, 0, 0, 6, 4);  // the DC keeps its own copy
  FillRect(b.dc, &all, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(b.Picture(), Rows({"...bbb", ".rrbbb", "##rr..", "##...."}));
  SelectClipRgn(b.dc, 0);
  // A class background may name a system colour (index + 1) instead of a brush.
  RECT corner{5, 3, 6, 4};
  EXPECT_TRUE(FillRect(b.dc, &corner, static_cast<HBRUSH>(13 + 1)));  // the highlight colour
  EXPECT_EQ(GetPixel(b.dc, 5, 3), RGB(0, 0, 128));
  EXPECT_TRUE(FillRect(b.dc, &corner, static_cast<HBRUSH>(5 + 1)));   // the window colour
  FillRect(b.dc, &all, GetStockObject(NULL_BRUSH));  // hollow: paints nothing
  EXPECT_EQ(GetPixel(b.dc, 5, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(b.dc, 6, 0), 0xFFFFFFFFu);  // outside the bitmap
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(rgn);
}

TEST(GdiFill, RectangleFrameAndLines) {
  Bits b(7, 6);
  HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(b.dc, pen);
  SelectObject(b.dc, red);
  Rectangle(b.dc, 0, 0, 5, 4);
  EXPECT_EQ(b.Picture(), Rows({"bbbbb..", "brrrb..", "brrrb..", "bbbbb..", ".......", "......."}));

  // Lines leave out their end point, in every direction.
  PatBlt(b.dc, 0, 0, 7, 6, WHITENESS);
  MoveTo(b.dc, 0, 0);
  LineTo(b.dc, 4, 0);
  LineTo(b.dc, 4, 3);
  LineTo(b.dc, 1, 3);
  MoveTo(b.dc, 6, 5);
  LineTo(b.dc, 6, 2);
  MoveTo(b.dc, 0, 2);
  LineTo(b.dc, 3, 5);
  EXPECT_EQ(GetCurrentPosition(b.dc), static_cast<DWORD>(MAKELONG(3, 5)));
  EXPECT_EQ(b.Picture(), Rows({"bbbbb..", "....b..", "b...b..", ".bbbb.b", "..b...b", "......b"}));

  RECT frame{1, 1, 6, 5};
  PatBlt(b.dc, 0, 0, 7, 6, WHITENESS);
  FrameRect(b.dc, &frame, red);
  EXPECT_EQ(b.Picture(), Rows({".......", ".rrrrr.", ".r...r.", ".r...r.", ".rrrrr.", "......."}));
  SelectObject(b.dc, GetStockObject(BLACK_PEN));
  SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(red);
}

TEST(GdiFill, RasterOperations) {
  Bits b(4, 2);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(b.dc, red);
  struct Case {
    DWORD rop;
    const char* row;  // after the operation on "..##" (white, white, black, black), columns 1..2
  } const cases[] = {
      {PATCOPY, ".rr#"}, {DSTINVERT, ".#.#"}, {BLACKNESS, ".###"}, {WHITENESS, "...#"}, {PATINVERT, ".cr#"},
  };
  for (const Case& c : cases) {
    PatBlt(b.dc, 0, 0, 2, 2, WHITENESS);
    PatBlt(b.dc, 2, 0, 2, 2, BLACKNESS);
    EXPECT_TRUE(PatBlt(b.dc, 1, 0, 2, 1, c.rop));
    EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 0, 4, 1}), std::string(c.row) + "\n") << std::hex << c.rop;
  }
  EXPECT_FALSE(PatBlt(b.dc, 0, 0, 1, 1, SRCCOPY));  // needs a source
  RECT r{0, 1, 3, 2};
  InvertRect(b.dc, &r);
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 1, 4, 2}), "##.#\n");
  SelectObject(b.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

TEST(GdiFill, BitBltCopiesAndCombines) {
  Bits src(3, 2);
  Bits dst(5, 3);
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT left{0, 0, 1, 2};
  FillRect(src.dc, &left, blue);
  SetPixel(src.dc, 2, 1, kRed);
  EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 3, 2, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.Picture(), Rows({".....", ".b...", ".b.r."}));
  EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 3, 2, src.dc, 0, 0, SRCINVERT));  // twice is nothing
  EXPECT_EQ(dst.Picture(), Rows({".....", ".###.", ".###."}));
  // A block partly beyond the source changes only what has a source.
  PatBlt(dst.dc, 0, 0, 5, 3, WHITENESS);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 5, 3, src.dc, 1, 0, SRCCOPY));
  EXPECT_EQ(dst.Picture(), Rows({".....", ".r...", "....."}));
  // The same DC as source and target: overlapping blocks copy as through a buffer.
  Bits one(5, 1);
  SetPixel(one.dc, 0, 0, kRed);
  SetPixel(one.dc, 1, 0, kBlue);
  BitBlt(one.dc, 1, 0, 4, 1, one.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(one.Picture(), "rrb..\n");
  DeleteObject(blue);
}

struct ScrollCase {
  const char* name;
  int dy;
  RECT scroll;
  RECT clip;
  const char* after;  // the rows' colours afterwards, top to bottom
  RECT update;
};

TEST(GdiScroll, MovesRowsAndReturnsTheUncoveredBand) {
  // A 2-wide surface of six rows coloured r, g, b, c, y, # from the top.
  const COLORREF rows[6] = {kRed, gdi_test::kGreen, kBlue, RGB(0, 255, 255), RGB(255, 255, 0), kBlack};
  const ScrollCase cases[] = {
      {"down two inside the clip", 2, {0, 0, 2, 3}, {0, 0, 2, 5}, "rgrgb#", {0, 0, 2, 2}},
      {"up one", -1, {0, 1, 2, 6}, {0, 0, 2, 6}, "gbcy##", {0, 5, 2, 6}},
      {"the clip cuts the move", 1, {0, 0, 2, 4}, {0, 0, 2, 3}, "rrgcy#", {0, 0, 2, 1}},
      {"farther than the rectangle", 4, {0, 0, 2, 2}, {0, 0, 2, 6}, "rgbcrg", {0, 0, 2, 4}},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bits b(2, 6);
    for (int y = 0; y < 6; ++y) {
      HBRUSH br = CreateSolidBrush(rows[y]);
      RECT r{0, y, 2, y + 1};
      FillRect(b.dc, &r, br);
      DeleteObject(br);
    }
    RECT update{-1, -1, -1, -1};
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(ScrollDC(b.dc, 0, c.dy, &c.scroll, &c.clip, rgn, &update));
    EXPECT_EQ(update, c.update);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box, c.update);
    DeleteObject(rgn);
    std::string column;
    for (int y = 0; y < 6; ++y) column += gdi_test::Letter(GetPixel(b.dc, 1, y));
    EXPECT_EQ(column, c.after);
  }
}

TEST(GdiObjects, StaleAndForeignHandlesAreRefused) {
  Bits b(2, 2);
  HBRUSH brush = CreateSolidBrush(kRed);
  ASSERT_NE(brush, 0);
  EXPECT_TRUE(DeleteObject(brush));
  RECT r{0, 0, 2, 2};
  EXPECT_FALSE(FillRect(b.dc, &r, brush));
  EXPECT_EQ(SelectObject(b.dc, brush), 0);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(b.dc));            // a DC is no drawing object
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
  EXPECT_TRUE(FillRect(b.dc, &r, GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(SelectObject(b.dc, 0x7777), 0);

  // A font deleted while selected keeps working until the DC lets go of it.
  HFONT font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Fixed");
  HGDIOBJ old = SelectObject(b.dc, font);
  EXPECT_TRUE(DeleteObject(font));
  TEXTMETRIC tm;
  GetTextMetrics(b.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  SelectObject(b.dc, old);
  EXPECT_EQ(SelectObject(b.dc, font), 0);  // gone now

  HDC dc = CreateCompatibleDC(0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 0);
  EXPECT_FALSE(DeleteDC(dc));
  // A bitmap is in one memory DC at a time.
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, b.bitmap), 0);
  DeleteDC(other);
}

// Brushes made and deleted over and over cycle every handle through all
// its generations; none may come out as a value that names a system colour.
TEST(GdiObjects, ABrushAlwaysFillsWithItsOwnColour) {
  Bits b(1, 1);
  RECT r{0, 0, 1, 1};
  int wrong = 0;
  for (int i = 0; i < 4096 * 16 + 64; ++i) {
    HBRUSH brush = CreateSolidBrush(kRed);
    FillRect(b.dc, &r, brush);
    DeleteObject(brush);
    if (GetPixel(b.dc, 0, 0) != kRed) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
  // A system colour's value still fills with that colour: the window colour's index + 1, white.
  FillRect(b.dc, &r, static_cast<HBRUSH>(5 + 1));
  EXPECT_EQ(GetPixel(b.dc, 0, 0), RGB(255, 255, 255));
}

TEST(GdiScreen, ScreenDcDrawsOnThePresenterAndMarksItDirty) {
  present::HeadlessPresenter screen(20, 10);
  present::SetActive(&screen);
  HDC dc = GetDC(0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 10);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
  RECT r{2, 3, 30, 5};
  FillRect(dc, &r, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(screen.Screen().Pixel(19, 4), 0x000000u);
  EXPECT_EQ(screen.Screen().Pixel(1, 4), 0xFFFFFFu);
  screen.Present();
  EXPECT_EQ(screen.Presented(), (std::vector<render::Box>{{2, 3, 20, 5}}));
  EXPECT_EQ(ReleaseDC(0, dc), 1);
  EXPECT_EQ(ReleaseDC(0, dc), 0);
  present::SetActive(nullptr);
}

TEST(GdiBitmap, LoadsBitmapFilesFromTheProgramDirectory) {
  const std::string dir = ::testing::TempDir() + "gdi_home";
  std::string mk = "mkdir -p " + dir;
  ASSERT_EQ(std::system(mk.c_str()), 0);
  // A 2 x 1 bitmap of 24 bits: blue, red (rows padded to 4 bytes).
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string info = u32(40) + u32(2) + u32(1) + u16(1) + u16(24) + u32(0) + u32(8) + u32(0) + u32(0) + u32(0) + u32(0);
  std::string pixels = std::string{'\xFF', 0, 0, 0, 0, '\xFF', 0, 0};
  std::ofstream(dir + "/Splash.BMP", std::ios::binary) << "BM" + u32(62) + u32(0) + u32(54) + info + pixels;
  setenv("CORVANE_HOME", dir.c_str(), 1);
  HBITMAP bm = LoadBitmap(0, "splash");  // another letter case, no extension
  ASSERT_NE(bm, 0);
  BITMAP info2;
  ASSERT_EQ(GetObject(bm, sizeof info2, &info2), static_cast<int>(sizeof info2));
  EXPECT_EQ(info2.bmWidth, 2);
  EXPECT_EQ(info2.bmHeight, 1);
  Bits target(3, 1);
  HDC mem = CreateCompatibleDC(target.dc);
  SelectObject(mem, bm);
  BitBlt(target.dc, 1, 0, 2, 1, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(target.Picture(), ".br\n");
  DeleteDC(mem);
  DeleteObject(bm);
  EXPECT_EQ(LoadBitmap(0, "missing"), 0);
  unsetenv("CORVANE_HOME");
}

}  // namespace
