// The alignment run unattended from a session script, as an evaluation
// runs it: the real program on a fresh copy of the sample set-up opens a
// pair, aligns it to the end without a question, saves and ends; the
// saved texts hold the pairs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Marked(const Strings& texts) {
  std::string bytes;
  for (size_t i = 0; i < texts.size(); ++i) bytes += texts[i] + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}

class ProgramAlign : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("corvane_program_align_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP, home, fs::copy_options::recursive);
    // Scores from these texts alone: no dictionary entries, no statistics.
    std::ofstream(home / "align.ini") << "[Confirmation]\nAllSteps=1\n[Options]\nEnableDict=0\nUseStat=0\n";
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
  std::string err;
};

TEST_F(ProgramAlign, AScriptAlignsAPairUnattendedAndSavesThePairs) {
  const Strings english = {"The lake is 12 km long.", "Boats leave at 9:30 and come back at 14:00.",
                           "Tickets cost 8 euros.", "Children under 6 travel free."};
  // The second English sentence is two here.
  const Strings german = {"Der See ist 12 km lang.", "Die Boote fahren um 9:30 ab.", "Sie kommen um 14:00 zur\xFC" "ck.",
                          "Karten kosten 8 Euro.", "Kinder unter 6 fahren gratis."};
  const fs::path project = home / "SAMPLE.PRJ";
  std::ofstream(project / "LAKE.ENG", std::ios::binary) << Marked(english);
  std::ofstream(project / "LAKE.DEU", std::ios::binary) << Marked(german);

  const int status = Run("file " + (project / "LAKE.ENG").string() +
                         "\n"
                         "command 251\n"
                         "expect-active LAKE.DEU\n"
                         "command 523\n"
                         "command 257\n"
                         "answer no\n"
                         "command 260\n");
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(ReadAll(project / "LAKE.ENG"), Marked(english));
  EXPECT_EQ(ReadAll(project / "LAKE.DEU"), Marked({german[0], german[1] + german[2], german[3], german[4]}));
}

}  // namespace
