// The one-string start call: the line becomes an argument vector by our
// own splitting and reaches the program word for word, never a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/kernel_exec.h"

namespace {

namespace fs = std::filesystem;

// Checks how a command line is split into words and how WinExec starts a program from them. The
// first two tests look at the splitter's output and at lines that must start nothing. The last
// runs a real touch command and reads the result from the file system, so it has to wait for the
// program before it looks.
TEST(CommandLine, SplitsAtBlanksAndTabsAndKeepsQuotedStretches) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"vandelix -j", {"vandelix", "-j"}},
      {"  vandelix\t-j   -F3  ", {"vandelix", "-j", "-F3"}},
      {"\"/home/a b/vandelix\" -j", {"/home/a b/vandelix", "-j"}},
      {"prog -M\"two words\"", {"prog", "-Mtwo words"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog a\\b c:\\d", {"prog", "a\\b", "c:\\d"}},
      {"prog ;rm -rf x|y $HOME *", {"prog", ";rm", "-rf", "x|y", "$HOME", "*"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    // The leftover entry proves that the splitter replaces the vector's contents, even for a blank
    // line that yields no words.
    std::vector<std::string> got{"stale"};
    EXPECT_TRUE(win::SplitCommandLine(c.line, got)) << c.line;
    EXPECT_EQ(got, c.args) << c.line;
  }
}

TEST(CommandLine, AnOpenQuoteIsRefusedAndStartsNothing) {
  std::vector<std::string> got{"stale"};
  EXPECT_FALSE(win::SplitCommandLine("prog \"open", got));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(WinExec("/bin/true \"open", SW_MINIMIZE), kExecFileNotFound);
  EXPECT_EQ(WinExec("", SW_MINIMIZE), kExecFileNotFound);
  EXPECT_EQ(WinExec(nullptr, SW_MINIMIZE), kExecFileNotFound);
}

TEST(CommandLine, TheProgramGetsTheWordsAndNoShellRunsTheRest) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("corvane_winexec_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // One word holding blanks and a semicolon: joined again without quotes and given to a shell, it
  // would run a second touch and leave a file named pwned.
  const fs::path target = dir / "a b; touch pwned";
  const std::string line = "touch \"" + target.string() + "\" " + (dir / "second").string();
  UINT started = WinExec(line.c_str(), SW_MINIMIZE);
  // Values below 32 are error codes; from 32 up the result also names the program for
  // WaitForProgram.
  ASSERT_GE(started, 32u);
  EXPECT_EQ(win::WaitForProgram(started), 0);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::exists(dir / "second"));
  // Looks in the current directory, where a relative name would land, and then in the scratch one.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_LT(WinExec((dir / "missing-program").c_str(), SW_MINIMIZE), 32u);
  fs::remove_all(dir);
}

}  // namespace
