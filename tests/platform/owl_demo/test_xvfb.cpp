// The class-library demo on a real X server: run under xvfb-run, its
// screenshot from the desktop presenter shows what the headless screen
// shows (the picture kept in golden/, a small tolerance). Skipped when
// xvfb-run is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "golden_compare.h"
#include "platform/render/surface.h"
#include "xvfb_run.h"

namespace {

TEST(OwlDemo, TheDesktopScreenshotShowsTheFrameTheDocumentsAndTheDialog) {
  if (!xvfbtest::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  // The process number keeps two builds testing at once apart.
  const std::string shot = ::testing::TempDir() + "owl_demo_shot_" + std::to_string(getpid()) + ".png";
  std::remove(shot.c_str());
  int status = xvfbtest::RunWithLimit(xvfbtest::UnderXvfb({OWL_DEMO, "--screenshot", shot, "--quit-after"}),
                                      std::chrono::seconds(30));
  ASSERT_EQ(status, 0) << "owl_demo failed or hung (-1)";
  auto image = render::ReadPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image) << "no screenshot at " << shot;
  EXPECT_TRUE(goldentest::MatchesGolden(*image, goldentest::GoldenPath(__FILE__, "owl_demo.png"),
                                        goldentest::Tolerance{48, 30}));
}

}  // namespace
