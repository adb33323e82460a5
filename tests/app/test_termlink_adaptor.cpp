// The frame's link calls over the real link: with no program installed the
// editor goes on without a link and asks nothing; with the program in the
// program directory the frame's set-up starts it and the link answers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/termlink_adaptor.h"
#include "translation/termlink_fixture.h"

namespace {

using namespace linktest;

// Each test gets a temporary directory with a home and a runtime folder, and the environment is
// pointed at both. A real ct_TermLink sits behind the adaptor, and a test window plays the frame,
// handing acknowledgements and link-closed messages back to the adaptor. The tests set the program
// path first, then connect, and read the result from HasServer.
class AdaptorLink : public ::testing::Test {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    // Turns a wait that would never end into a test failure.
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    std::string pattern = (std::filesystem::temp_directory_path() / "adaptor-link-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Base = pattern;
    // The closing slash matters: file names are appended to s_Home directly.
    s_Home = s_Base + "/home/";
    std::filesystem::create_directories(s_Home);
    std::filesystem::create_directories(s_Base + "/run");
    ::chmod((s_Base + "/run").c_str(), 0700);
    ::setenv("CORVANE_HOME", s_Home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (s_Base + "/run").c_str(), 1);
    s_Link = std::make_unique<ct_TermLink>();
    s_Calls = std::make_unique<app::ct_TermLinkAdaptor>(*s_Link);
    s_Frame = MakeWin();
    s_Frame->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_ACK) s_Calls->OnAck(s_Frame->hwnd, w, l);
      if (m == carriage::TLM_LINKCLOSED) s_Calls->OnTerminate(s_Frame->hwnd, w, l);
      return 0;
    };
  }
  void TearDown() override {
    // The adaptor was built on the link, so it goes first.
    s_Calls.reset();
    s_Link.reset();
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink({});
    ::unsetenv("CORVANE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(s_Base, ec);
  }

  std::string s_Base{};
  std::string s_Home{};
  std::unique_ptr<ct_TermLink> s_Link{};
  std::unique_ptr<app::ct_TermLinkAdaptor> s_Calls{};
  std::unique_ptr<Win> s_Frame{};
};

TEST_F(AdaptorLink, WithoutTheProgramTheEditorGoesOnAndAsksNothing) {
  s_Calls->SetProgramPath(s_Home.c_str());
  EXPECT_FALSE(s_Calls->ProgramInstalled());
  s_Calls->Connect(s_Frame->hwnd, 1);  // a box here would stall the test
  s_Calls->Connect(s_Frame->hwnd, 0);
  EXPECT_FALSE(s_Calls->HasServer());
  // The attempts must leave no runtime folder behind either.
  EXPECT_FALSE(std::filesystem::exists(s_Base + "/run/corvane"));
}

TEST_F(AdaptorLink, TheFramesSetUpStartsTheInstalledProgram) {
  // A symbolic link makes the built program appear installed without copying it.
  std::filesystem::create_symlink(VANDELIX_PROGRAM, s_Home + "vandelix");
  std::ofstream(s_Home + "vandelix.ini") << "[Dictionaries]\nCount=0\n";
  s_Calls->SetProgramPath(s_Home.c_str());
  ASSERT_TRUE(s_Calls->ProgramInstalled());
  s_Calls->Connect(s_Frame->hwnd, 1);
  ASSERT_TRUE(s_Calls->HasServer());
  s_Calls->Disconnect();
  EXPECT_FALSE(s_Calls->HasServer());
}

}  // namespace
