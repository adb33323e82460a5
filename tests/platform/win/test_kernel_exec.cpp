/*
 * Starts real programs through WinExecArgv and checks their arguments, signal state, exit codes
 * and the errors for programs that cannot start. A result of 32 or more is an instance to pass to
 * ProgramRunning and WaitForProgram; a smaller one is an error code. The fixture gives each test
 * its own directory for output files and for things that cannot be run.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/kernel_exec.h"

namespace {

namespace fs = std::filesystem;

class Exec : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep runs at the same time apart; leftovers under the same name are
    // cleared first.
    p_Dir = fs::path(::testing::TempDir()) / ("corvane_exec_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(p_Dir);
    fs::create_directories(p_Dir);
  }
  void TearDown() override { fs::remove_all(p_Dir); }
  fs::path p_Dir{};
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Exec, ArgumentsArriveWordForWord) {
  // sh -c assigns the first argument after the script to $0 and the rest to "$@". The script
  // therefore writes to this path, one line for each argument from "-j" on.
  const fs::path out = p_Dir / "args.txt";
  const fs::path marker = p_Dir / "pwned";
  // Text a shell would act on reaches the program untouched.
  const std::vector<std::string> argv = {
      "/bin/sh", "-c", "printf '%s\\n' \"$@\" > \"$0\"", out.string(), "-j",
      "-MTEXT WITH BLANKS", "$(touch " + marker.string() + ")", "; touch " + marker.string(), "*"};
  const UINT instance = WinExecArgv(argv, SW_MINIMIZE);
  ASSERT_GE(instance, 32u);
  EXPECT_EQ(win::WaitForProgram(instance), 0);
  EXPECT_EQ(Slurp(out), "-j\n-MTEXT WITH BLANKS\n$(touch " + marker.string() + ")\n; touch " +
                            marker.string() + "\n*\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(Exec, ProgramStartsWithDefaultSignals) {
  // A caller that ignores broken pipes must not pass that on: the program
  // below dies of SIGPIPE only when the signal is at its default.
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  // Ignored signals stay ignored across exec. Had the setting been passed on, the shell would
  // survive its own kill and end with 3.
  const UINT instance = WinExecArgv({"/bin/sh", "-c", "kill -PIPE $$; exit 3"}, 1);
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_GE(instance, 32u);
  EXPECT_EQ(win::WaitForProgram(instance), 128 + SIGPIPE);
}

TEST_F(Exec, FailuresGiveCodesBelow32) {
  const fs::path plain = p_Dir / "plain.txt";
  std::ofstream(plain) << "just text\n";
  const fs::path garbage = p_Dir / "garbage";
  std::ofstream(garbage) << "\x7f\x01\x02 not a program";
  // With the execute right in place, the contents are what makes the start fail; plain.txt lacks
  // that right and is denied earlier.
  fs::permissions(garbage, fs::perms::owner_all);
  struct Case {
    std::string program;
    UINT code;
  };
  const Case cases[] = {
      {(p_Dir / "missing").string(), kExecFileNotFound},
      {(p_Dir / "no" / "such" / "dir" / "prog").string(), kExecFileNotFound},
      {(plain / "below").string(), kExecPathNotFound},
      {plain.string(), kExecAccessDenied},
      {p_Dir.string(), kExecAccessDenied},
      {garbage.string(), kExecInvalidProgram},
      {"corvane-no-such-program", kExecFileNotFound},
      {"", kExecFileNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(WinExecArgv({c.program}, SW_MINIMIZE), c.code) << c.program;
  // The cast selects the overload that takes a pointer.
  EXPECT_EQ(WinExecArgv(static_cast<const char* const*>(nullptr), 0), kExecFileNotFound);
  EXPECT_EQ(WinExecArgv(std::vector<std::string>{}, 0), kExecFileNotFound);
}

TEST_F(Exec, InstancesTrackTheirPrograms) {
  // Sleeps long enough to be still running when ProgramRunning asks, after two more programs have
  // started.
  const UINT slow = WinExecArgv({"sleep", "0.3"}, 1);  // found along PATH
  const UINT quick = WinExecArgv({"/bin/sh", "-c", "exit 7"}, 1);
  const UINT killed = WinExecArgv({"/bin/sh", "-c", "kill -9 $$"}, 1);
  ASSERT_GE(slow, 32u);
  ASSERT_GE(quick, 32u);
  ASSERT_GE(killed, 32u);
  EXPECT_NE(slow, quick);
  EXPECT_NE(quick, killed);
  EXPECT_TRUE(win::ProgramRunning(slow));
  // The waits follow another order than the starts, so a wait must collect the status of its own
  // program and leave the others alone.
  EXPECT_EQ(win::WaitForProgram(quick), 7);
  // Death by a signal is reported as 128 plus its number, here 137.
  EXPECT_EQ(win::WaitForProgram(killed), 128 + 9);
  EXPECT_EQ(win::WaitForProgram(slow), 0);
  // Ended and reaped: the handles are forgotten.
  EXPECT_FALSE(win::ProgramRunning(slow));
  EXPECT_EQ(win::WaitForProgram(quick), -1);
  EXPECT_EQ(win::WaitForProgram(5), -1);
  EXPECT_EQ(SetHandleCount(30), 30u);
}

}  // namespace
