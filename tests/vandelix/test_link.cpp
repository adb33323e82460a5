// The editor's link against the real program over the rendezvous socket:
// a program that is already running is found, one that is not is started
// by the link, a lookup reaches the dictionary the program's own import
// filled, and the editor survives the program's death.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/carriage/rendezvous.h"
#include "translation/termlink_fixture.h"

#include "spawn_program.h"

namespace {

using namespace linktest;
using carriage::TLM_LINKCLOSED;

// The caller owns the returned process and must reap it; the test below takes 0 to mean that
// nothing was started.
pid_t Spawn(const std::vector<std::string>& args, const std::string& errFile) {
  return spawntest::Spawn(VANDELIX_PROGRAM, args, errFile);
}

int RunToEnd(const std::vector<std::string>& args, const std::string& errFile) {
  return spawntest::RunToEnd(VANDELIX_PROGRAM, args, errFile);
}

// SetUp builds a private home, program and run directory, fills the dictionary and then wires a
// link to a frame window whose handler passes on what the link has to hear. The tests choose
// whether a program is already running, and only one they spawned themselves is kept in s_Running.
class ProgramLink : public ::testing::Test {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    // FAIL leaves only the lambda, so a stalled wait is recorded as a failure but does not itself
    // end the test.
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    std::string pattern = (std::filesystem::temp_directory_path() / "vandelix-link-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Base = pattern;
    s_Home = s_Base + "/home";
    // The trailing slash matters, because file names are appended to this path directly.
    s_Program = s_Base + "/program/";
    s_Err = s_Base + "/stderr";
    std::filesystem::create_directories(s_Home);
    std::filesystem::create_directories(s_Program);
    std::filesystem::create_directories(s_Base + "/run");
    ::chmod((s_Base + "/run").c_str(), 0700);
    ::setenv("CORVANE_HOME", s_Home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (s_Base + "/run").c_str(), 1);
    std::filesystem::create_symlink(VANDELIX_PROGRAM, s_Program + "vandelix");

    std::ofstream(s_Home + "/terms.tsv") << "Netzkabel\tmains cable\nStecker\tplug\n";
    std::ofstream(s_Home + "/vandelix.ini") << "[Dictionaries]\nCount=1\nMain1=terms.vlq\n";
    // The import has to finish before any program serves lookups, since these two terms are what
    // the test searches for.
    ASSERT_EQ(RunToEnd({"--import", s_Home + "/terms.tsv", "--base", s_Home + "/terms.vlq", "--source-lang", "DEU",
                        "--target-lang", "ENG"},
                       s_Err),
              0);

    s_Link = std::make_unique<ct_TermLink>();
    s_Link->SetProgramPath(s_Program.c_str());
    // The directory is read from the environment, so XDG_RUNTIME_DIR must be set before this.
    ASSERT_TRUE(s_Link->SetRendezvous(carriage::RendezvousDirFromEnvironment()));
    s_Frame = MakeWin();
    s_Frame->hearsInitiates = true;
    // The link gets no messages by itself: without this forwarding it would learn neither of an
    // answer to its initiate nor of the program's end.
    s_Frame->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_INITIATE) s_Link->OnInitiate(s_Frame->hwnd, w, l);
      if (m == WM_DDE_ACK) s_Link->OnAck(w, l);
      if (m == TLM_LINKCLOSED) s_Link->OnTerminate();
      return 0;
    };
    s_Client = MakeWin();
  }
  void TearDown() override {
    // The link goes first, while the windows and the carriage it was connected through still
    // exist.
    s_Link.reset();
    carriage::ResetForTest();  // a program started with -j sees the editor go and leaves
    win::ResetForTest();
    carriage::SetNoteSink({});
    // The guard is needed because kill with process 0 signals the caller's whole process group,
    // which would end the test run too.
    if (s_Running != 0) {
      ::kill(s_Running, SIGKILL);
      ::waitpid(s_Running, nullptr, 0);
    }
    ::unsetenv("CORVANE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(s_Base, ec);
  }

  void LoopUntilClosed() {
    MSG m;
    while (!s_Frame->Got(TLM_LINKCLOSED) && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  }

  // Reads the file afresh on each call, so a failure message shows what had been written up to
  // that moment.
  std::string Errors() const {
    std::ifstream in(s_Err);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string s_Base{};
  std::string s_Home{};
  std::string s_Program{};
  std::string s_Err{};
  pid_t s_Running = 0;
  std::unique_ptr<ct_TermLink> s_Link{};
  std::unique_ptr<Win> s_Frame{};
  std::unique_ptr<Win> s_Client{};
};

bool Mentions(const std::vector<std::string>& answers, const std::string& what) {
  for (const std::string& a : answers)
    if (a.find(what) != std::string::npos) return true;
  return false;
}

TEST_F(ProgramLink, FindsTheRunningProgramLosesItAndStartsItAgain) {
  // Already running: it connects to our socket to announce itself.
  s_Running = Spawn({"--serve"}, s_Err);
  ASSERT_NE(s_Running, 0);
  // Waiting here makes sure that Connect meets the running program instead of having to start one.
  ASSERT_NE(carriage::WaitForConnection(10000), 0u) << Errors();
  s_Link->Connect(s_Frame->hwnd, 1);
  ASSERT_TRUE(s_Link->HasServer()) << Errors();
  s_Link->SetActiveClient(s_Client->hwnd);
  EXPECT_EQ(s_Link->BackgroundSearch("Netzkabel"), ct_TermLink::Copy::kWhole);
  const std::vector<std::string> first = s_Link->LookupAnswers();
  EXPECT_TRUE(Mentions(first, "mains cable")) << (first.empty() ? "no answer" : first.front()) << Errors();

  // It dies: the editor hears the link close and refuses lookups.
  ::kill(s_Running, SIGKILL);
  ::waitpid(s_Running, nullptr, 0);
  // The process is already reaped and its number may be reused, so TearDown must not signal it.
  s_Running = 0;
  LoopUntilClosed();
  EXPECT_FALSE(s_Link->HasServer());
  EXPECT_EQ(s_Link->BackgroundSearch("Netzkabel"), ct_TermLink::Copy::kRefused);

  // The next set-up starts the program from the program path.
  s_Frame->got.clear();
  s_Link->Connect(s_Frame->hwnd, 1);
  // This program was started by the link, so s_Running stays 0 and the test relies on the program
  // leaving by itself.
  ASSERT_TRUE(s_Link->HasServer()) << Errors();
  s_Link->SetActiveClient(s_Client->hwnd);
  s_Link->BackgroundSearch("Stecker");
  const std::vector<std::string> second = s_Link->LookupAnswers();
  EXPECT_TRUE(Mentions(second, "plug")) << (second.empty() ? "no answer" : second.front()) << Errors();
  s_Link->Disconnect();
  EXPECT_FALSE(s_Link->HasServer());

  // Started with -j, it leaves once the editor is gone: its socket stops answering.
  carriage::ResetForTest();
  const std::string dir = carriage::RendezvousDirFromEnvironment();
  bool left = false;
  // At most 500 tries with pauses of 20000 microseconds, about 10 seconds in all; the first
  // refused connection ends the loop.
  for (int i = 0; i < 500 && !left; ++i) {
    std::string why;
    const int fd = carriage::ConnectIn(dir, carriage::kPeerSocketName, &why);
    left = fd < 0;
    // A successful probe is closed at once, so the polling itself holds no connection open to the
    // program.
    if (fd >= 0) ::close(fd);
    if (!left) ::usleep(20000);
  }
  EXPECT_TRUE(left) << Errors();
}

}  // namespace
