// The desktop presenter on a real X server: opens its window under Xvfb,
// shows a drawn screen and takes a screenshot of the display. Skipped unless
// Xvfb and a screenshot tool (ImageMagick's import) are installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <SDL.h>

#include "platform/present/sdl.h"
#include "platform/render/surface.h"

// SDL keeps a session-bus connection it has no way to release; the leak
// checker is told so rather than failing this program at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

bool Have(const char* command) { return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0; }

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The files an X server of display n keeps while it runs.
std::string Socket(int n) {
  std::string s = "/tmp/.X11-unix/X";
  s += std::to_string(n);
  return s;
}
std::string Lock(int n) {
  std::string s = "/tmp/.X";
  s += std::to_string(n);
  s += "-lock";
  return s;
}

class Xvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Have("command -v Xvfb") || !Have("import -version")) GTEST_SKIP() << "Xvfb or import is not installed";
    for (int n = 90; n < 140 && display_ < 0; ++n)
      if (!Exists(Socket(n)) && !Exists(Lock(n))) display_ = n;
    ASSERT_GE(display_, 0);
    std::string name = ":";
    name += std::to_string(display_);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    // The server is up once its socket exists; give it five seconds at most.
    for (int i = 0; i < 100 && !Exists(Socket(display_)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Exists(Socket(display_))) << "Xvfb did not start";
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  int display_ = -1;
  pid_t server_ = -1;
};

TEST_F(Xvfb, TheWindowShowsTheScreen) {
  // Video stays initialised past the presenter, so the libraries SDL loads
  // for X stay loaded and what they keep at exit is still reachable.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  std::string error;
  auto p = present::SdlPresenter::Open("Corvane", 120, 80, &error);
  ASSERT_TRUE(p) << error;
  p->Screen().Fill(p->Screen().Bounds(), 0xFF0000);
  p->Screen().Fill({10, 10, 50, 30}, 0x0000FF);
  p->Present();
  for (int i = 0; i < 10; ++i) p->NextEvent(20);  // let the window map and expose
  p->Present();

  const std::string shot = ::testing::TempDir() + "xvfb_shot.png";
  std::string cmd = "import -display :";
  cmd += std::to_string(display_) + " -window root '" + shot + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto image = render::ReadPng(shot);
  std::remove(shot.c_str());
  ASSERT_TRUE(image);
  int red = 0, blue = 0;
  for (int y = 0; y < image->Height(); ++y)
    for (int x = 0; x < image->Width(); ++x) {
      red += image->Pixel(x, y) == 0xFF0000;
      blue += image->Pixel(x, y) == 0x0000FF;
    }
  EXPECT_EQ(blue, 40 * 20);
  EXPECT_EQ(red, 120 * 80 - 40 * 20);
  p->Quit();
}

}  // namespace
