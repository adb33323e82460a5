// Pictures: bitmap files drawn scaled, and the start-up picture on the
// headless screen.
#include <memory>

#include "headless_screen.h"
#include "outside_test_support.h"
#include "platform/dusmora/bitmap.h"
#include "platform/dusmora/splash.h"

namespace {

// A 24-bit bitmap file of w x h pixels; colour(x, y) gives 0xRRGGBB.
template <class F>
std::string Bmp(int w, int h, F colour) {
  // Rows of a bitmap file are padded to a multiple of 4 bytes. For w = 2 the 6 colour bytes take
  // (6 + 3) / 4 * 4 = 8, so a 2 x 2 file has 54 + 16 = 70 bytes.
  const int row = (w * 3 + 3) / 4 * 4;
  const uint32_t size = 54 + static_cast<uint32_t>(row * h);
  std::string b(size, '\0');
  // Writes the low n bytes of v, lowest first, as the header fields need it. Fields not set here
  // stay zero from the string's constructor, among them the compression, where zero means plain
  // pixels.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      // A positive height means the bottom row comes first, so y = 0 goes into the last row of the
      // file. Within a pixel the order is blue, green, red.
      const size_t at = 54 + static_cast<size_t>((h - 1 - y) * row + x * 3);
      b[at] = static_cast<char>(c & 0xFF);
      b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
      b[at + 2] = static_cast<char>((c >> 16) & 0xFF);
    }
  return b;
}

// Red, green / blue, white quarters.
uint32_t Quarters(int x, int y) {
  static const uint32_t c[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  return c[y][x];
}

// A COLORREF has red in its low byte, the reverse of 0xRRGGBB: 0xFF0000 becomes 0x0000FF.
COLORREF Rgb(uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

class Pictures : public outsidetest::OutsideTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    outsidetest::WriteAll(dir + name, bytes);
    return dir + name;
  }
};

TEST_F(Pictures, ABitmapIsDrawnScaledIntoTheRectangle) {
  ct_Bitmap b;
  ASSERT_EQ(b.Load(Write("q.bmp", Bmp(2, 2, Quarters)).c_str()), 1);
  EXPECT_EQ(b.GetWidth(), 2);
  EXPECT_EQ(b.GetHeight(), 2);
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 20, 12);
  HGDIOBJ old = SelectObject(dc, canvas);
  RECT all = {0, 0, 20, 12};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  struct Case {
    int left, top, right, bottom;
  };
  for (const Case& c : {Case{2, 2, 10, 6}, Case{0, 0, 20, 12}, Case{5, 5, 6, 6}}) {
    b.Draw(dc, c.left, c.top, c.right, c.bottom);
    const int w = c.right - c.left, h = c.bottom - c.top;
    // Each target pixel takes the source pixel under its centre. At w = 8, x = 3 gives 14 / 16 = 0
    // and x = 4 gives 18 / 16 = 1. The 1 x 1 case gives 2 / 2 = 1 both ways and so shows the white
    // quarter.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(GetPixel(dc, c.left + x, c.top + y), Rgb(Quarters((2 * x + 1) * 2 / (2 * w), (2 * y + 1) * 2 / (2 * h))))
            << c.left << "," << c.top << " " << w << "x" << h << " at " << x << "," << y;
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}

TEST_F(Pictures, AMissingOrBrokenFileLeavesNoPicture) {
  ct_Bitmap b;
  // The short file stops at byte 40, inside the 54 bytes of headers.
  for (const std::string& path :
       {dir + "none.bmp", Write("short.bmp", Bmp(2, 2, Quarters).substr(0, 40)), Write("text.bmp", "hello"), std::string()}) {
    EXPECT_EQ(b.Load(path.c_str()), 0) << path;
    EXPECT_FALSE(b.IsLoaded());
  }
  HDC screen = GetDC(0);
  b.Draw(screen, 0, 0, 10, 10);  // nothing to draw, nothing happens
  ReleaseDC(0, screen);
}

class Splash : public Pictures {
 protected:
  void SetUp() override {
    Pictures::SetUp();
    look = std::make_unique<screentest::HeadlessScreen>(200, 100, gdi::FontDevice::FixedMetric);
  }
  void TearDown() override {
    // The splash object is shared between tests, so its window and picture are removed here, while
    // the headless screen still exists.
    GetSplash().Hide();
    GetSplash().o_Picture.Free();
    look.reset();
    Pictures::TearDown();
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
};

TEST_F(Splash, ThePictureShowsCentredUntilHidden) {
  GetSplash().o_Picture.Load(Write("cv_start.bmp", Bmp(40, 20, [](int x, int y) { return Quarters(x / 20, y / 10); })).c_str());
  GetSplash().Show();
  HWND w = GetSplash().GetWindow();
  ASSERT_NE(w, 0);
  RECT r;
  GetWindowRect(w, &r);
  // Centred on 200 x 100: (200 - 40) / 2 = 80 and (100 - 20) / 2 = 40. The screen point 115, 55 is
  // then 35, 15 in the picture, in the white quarter.
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 40);
  const render::Surface& s = look->Screen();
  EXPECT_EQ(s.Pixel(85, 45), 0xFF0000u);
  EXPECT_EQ(s.Pixel(115, 55), 0xFFFFFFu);
  GetSplash().Hide();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetSplash().GetWindow(), 0);
}

TEST_F(Splash, APictureLargerThanTheScreenIsShrunkToFit) {
  GetSplash().o_Picture.Load(Write("big.bmp", Bmp(400, 100, [](int x, int y) { return Quarters(x / 200, y / 50); })).c_str());
  GetSplash().Show();
  RECT r;
  GetWindowRect(GetSplash().GetWindow(), &r);
  // The width decides: 400 to 200 halves both sides, so 100 becomes 50 and the top is (100 - 50) /
  // 2 = 25. The screen point 150, 70 comes from 300, 90 in the file, which is white.
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 50);
  EXPECT_EQ(r.top, 25);
  EXPECT_EQ(look->Screen().Pixel(150, 70), 0xFFFFFFu);
}

TEST_F(Splash, WithoutAPictureNothingShows) {
  // No file of this name was written, so the load fails; Show must then make no window, and Hide
  // must cope with having none.
  GetSplash().o_Picture.Load((dir + "cv_start.bmp").c_str());
  GetSplash().Show();
  EXPECT_EQ(GetSplash().GetWindow(), 0);
  GetSplash().Hide();
}

}  // namespace
