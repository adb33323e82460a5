// The demo program on a real X server: run under xvfb-run with typed text,
// it must leave a screenshot that shows its frame and the typed lines.
// Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/render/surface.h"
#include "xvfb_run.h"

namespace {

bool Dark(uint32_t rgb) { return (rgb >> 16 & 0xFF) < 0x60 && (rgb >> 8 & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

TEST(WinDemo, TypedLinesShowInTheScreenshot) {
  if (!xvfbtest::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  // The process number keeps two builds testing at once apart.
  const std::string shot = ::testing::TempDir() + "win_demo_shot_" + std::to_string(getpid()) + ".png";
  std::remove(shot.c_str());
  int status = xvfbtest::RunWithLimit(
      xvfbtest::UnderXvfb({WIN_DEMO, "--type", "Hello\nWorld", "--screenshot", shot, "--quit-after"}),
      std::chrono::seconds(30));
  ASSERT_EQ(status, 0) << "win_demo failed or hung (-1)";
  auto image = render::ReadPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image) << "no screenshot at " << shot;
  ASSERT_EQ(image->Width(), 480);
  ASSERT_EQ(image->Height(), 300);

  // The maximised frame's caption runs across the top; its client area
  // starts at the first white row.
  const int probeX = image->Width() * 2 / 3;
  EXPECT_NE(image->Pixel(probeX, 2), 0xFFFFFFu) << "no caption";
  int top = 0;
  while (top < image->Height() && image->Pixel(probeX, top) != 0xFFFFFF) ++top;
  ASSERT_LT(top, 60) << "no white client area under the caption";

  // Below it, the two typed lines: two bands of rows holding dark pixels.
  int bands = 0;
  bool inBand = false;
  int darkPixels = 0;
  for (int y = top; y < image->Height(); ++y) {
    int darkInRow = 0;
    for (int x = 0; x < image->Width(); ++x) darkInRow += Dark(image->Pixel(x, y)) ? 1 : 0;
    darkPixels += darkInRow;
    if (darkInRow > 0 && !inBand) ++bands;
    inBand = darkInRow > 0;
  }
  EXPECT_EQ(bands, 2) << "expected the lines \"Hello\" and \"World\"";
  EXPECT_GT(darkPixels, 60);
}

}  // namespace
