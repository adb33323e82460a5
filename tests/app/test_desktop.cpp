// The program on a real X server: run under xvfb-run with the desktop
// presenter, the sample pair open, its last screen shows what the headless
// screen shows (the same kept picture, a small tolerance). Skipped when
// xvfb-run is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/render/surface.h"
#include "xvfb_run.h"

namespace {

namespace fs = std::filesystem;

TEST(Desktop, TheSamplePairOpensOnTheDesktopAsOnTheHeadlessScreen) {
  if (!xvfbtest::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept picture is drawn in DejaVu Sans";
  const fs::path home = fs::temp_directory_path() / ("corvane_desktop_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::copy(CORVANE_SAMPLE_SETUP, home, fs::copy_options::recursive);
  const std::string shot = (home / "desktop.png").string();
  std::ofstream(home / "session.txt") << "answer no\ncommand 260\n";
  const int status = xvfbtest::RunWithLimit(
      xvfbtest::UnderXvfb({"env", "CORVANE_HOME=" + home.string(), "CORVANE_DEFAULTS=" + home.string(),
                           "CORVANE_PRESENTER=sdl", "CORVANE_SCREENSHOT=" + shot,
                           "CORVANE_SCRIPT=" + (home / "session.txt").string(), CORVANE_PROGRAM,
                           "-o" + (home / "SAMPLE.PRJ" / "MANUAL.ENG").string()}),
      std::chrono::seconds(60));
  ASSERT_EQ(status, 0) << "corvane failed or hung (-1)";
  auto image = render::ReadPng(shot);
  ASSERT_TRUE(image) << "no screenshot at " << shot;
  EXPECT_TRUE(goldentest::MatchesGolden(*image, goldentest::GoldenPath(__FILE__, "frame_pair_open.png"),
                                        goldentest::Tolerance{48, 400}));
  fs::remove_all(home);
}

}  // namespace
