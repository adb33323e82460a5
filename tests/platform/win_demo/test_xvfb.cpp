// The demo program on a real X server: run under xvfb-run with typed text,
// it must leave a screenshot that shows its frame and the typed lines.
// Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/surface.h"

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs the arguments as a program in a process group of its own; the group
// is ended when it outlives `limit`. Returns the exit status, -1 on a timeout.
int RunWithLimit(std::vector<std::string> args, std::chrono::seconds limit) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setpgid(0, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Dark(uint32_t rgb) { return (rgb >> 16 & 0xFF) < 0x60 && (rgb >> 8 & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

TEST(WinDemo, TypedLinesShowInTheScreenshot) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  // The process number keeps two builds testing at once apart.
  const std::string shot = ::testing::TempDir() + "win_demo_shot_" + std::to_string(getpid()) + ".png";
  std::remove(shot.c_str());
  // xvfb-run -a takes the first display free from -n on; starting from a
  // number of our own keeps programs run at the same moment off one display.
  const std::string firstDisplay = std::to_string(150 + getpid() % 800);
  int status = RunWithLimit({"xvfb-run", "-n", firstDisplay, "-a", WIN_DEMO, "--type", "Hello\nWorld", "--screenshot",
                             shot, "--quit-after"},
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
