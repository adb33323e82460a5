// The real program with the real terminology program beside it, driven by a
// session script on the headless screen: the sample pair opened, three
// segments done with Alt+Insert, the words at both cursors sent as a term
// pair, everything saved; a second session opens the pair again and saves:
// the target file keeps every byte, with the three segments checked.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

size_t Count(const std::string& bytes, const std::string& what) {
  size_t n = 0;
  for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

class ProgramSession : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("corvane_transwin_script_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP_DIR, home, fs::copy_options::recursive);
    fs::create_symlink(VANDELIX_PROGRAM, home / "vandelix");
    fs::create_directories(home / "run");
    ::chmod((home / "run").c_str(), 0700);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home);
  }
  int Run(const std::string& script) {
    std::ofstream(home / "session.txt") << script;
    const std::string command = "cd '" + (home / "SAMPLE.PRJ").string() + "' && env CORVANE_HOME='" + home.string() +
                                "' CORVANE_DEFAULTS='" + home.string() + "' XDG_RUNTIME_DIR='" +
                                (home / "run").string() + "' CORVANE_PRESENTER=headless CORVANE_SCRIPT='" +
                                (home / "session.txt").string() + "' '" + CORVANE_PROGRAM + "' '-o" +
                                (home / "SAMPLE.PRJ" / "MANUAL.ENG").string() + "' 2>'" +
                                (home / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(home / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  fs::path home;
  std::string err;
};

TEST_F(ProgramSession, AltInsertThreeTimesATermPairSaveAndReopen) {
  const fs::path target = home / "SAMPLE.PRJ" / "MANUAL.DEU";
  const std::string original = ReadAll(target);
  ASSERT_EQ(Run("command 409\n"
                "key alt+Insert\n"
                "key alt+Insert\n"
                "key alt+Insert\n"
                "command 318\n"
                "command 257\n"
                "answer no\n"
                "command 260\n"),
            0)
      << err;
  const std::string saved = ReadAll(target);
  EXPECT_EQ(Count(saved, "*\xBB"), Count(original, "*\xBB") + 3);
  EXPECT_EQ(saved.size(), original.size() + 3);
  // Opened again and saved: nothing changes.
  ASSERT_EQ(Run("command 257\nanswer no\ncommand 260\n"), 0) << err;
  EXPECT_EQ(ReadAll(target), saved);
}

}  // namespace
