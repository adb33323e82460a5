// The find, replace and fold commands in the real program on the headless
// screen, on a fresh copy of the sample set-up: a translator replaces with
// a regular expression from the Edit menu, folds the target text down to
// the segments it changed, shows everything again, takes the replacement
// back and saves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class ProgramSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("corvane_search_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP, home, fs::copy_options::recursive);
    pair = (home / "SAMPLE.PRJ" / "MANUAL.ENG").string();
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home);
  }
  int Run(const std::string& script) {
    std::ofstream(home / "session.txt") << script;
    const std::string errFile = (home / "stderr.txt").string();
    const std::string command = "cd '" + (home / "SAMPLE.PRJ").string() + "' && env CORVANE_HOME='" + home.string() +
                                "' CORVANE_DEFAULTS='" + home.string() +
                                "' CORVANE_PRESENTER=headless CORVANE_SCRIPT='" + (home / "session.txt").string() +
                                "' '" + CORVANE_PROGRAM + "' 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path home;
  std::string pair;
  std::string err;
};

TEST_F(ProgramSearch, ReplaceSaveUndoAndFoldFromTheMenus) {
  const fs::path target = home / "SAMPLE.PRJ" / "MANUAL.DEU";
  const std::string before = ReadAll(target);
  const int hits = Count(before, "TK-200");
  ASSERT_GT(hits, 1);
  // The pictures stay in the test's temporary folder, to look at.
  const std::string shots = ::testing::TempDir() + "corvane_search_" + std::to_string(::getpid());
  const int status = Run("file " + pair + "\n"
                         "command 251\n"
                         "expect-active MANUAL.DEU\n"
                         "dialog fill 101 #(TK)0-#([0-9]+)1 ; fill 102 #1-#0 ; check 122 on ; check 104 off ; "
                         "check 113 on ; click 1\n"
                         "command 308\n"
                         "dialog fill 101 200-TK ; click 107 ; click 1\n"
                         "command 451\n"
                         "shot " + shots + "_folded.png\n"
                         "command 452\n"
                         "command 301\n"
                         "command 255\n"
                         // The profile keeps the recent files: not saved.
                         "answer no\n"
                         "command 260\n");
  EXPECT_EQ(status, 0) << err;
  // Saved after the undo: the text as it was.
  EXPECT_EQ(ReadAll(target), before);
  EXPECT_TRUE(fs::exists(shots + "_folded.png"));
}

}  // namespace
