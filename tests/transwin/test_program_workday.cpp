// One working session of a translator in the real program, with the real
// terminology program beside it, on the headless screen: the sample pair
// opened, a segment translated and marked with Alt+Insert, a word replaced
// through the Replace dialog, the pair printed into a PDF file, everything
// saved; a second session opens the pair again and saves: the target keeps
// every byte of the first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class Workday : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("corvane_workday_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP_DIR, home, fs::copy_options::recursive);
    fs::create_symlink(VANDELIX_PROGRAM, home / "vandelix");
    fs::create_directories(home / "run");
    ::chmod((home / "run").c_str(), 0700);
    // The chosen printer: a PDF file in the program directory.
    std::ofstream(home / "printer.ini") << "[Printer]\nDevice=pdf\nOutput=" << (home / "pair.pdf").string()
                                        << "\nPaper=A4\n";
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home);
  }
  int Run(const std::string& script) {
    std::ofstream(home / "session.txt") << script;
    const std::string command = "cd '" + (home / "SAMPLE.PRJ").string() + "' && env CORVANE_HOME='" + home.string() +
                                "' CORVANE_DEFAULTS='" + home.string() + "' XDG_RUNTIME_DIR='" +
                                (home / "run").string() + "' CORVANE_PRESENTER=headless CORVANE_SCRIPT='" +
                                (home / "session.txt").string() + "' CORVANE_SCREENSHOT='" +
                                (home / "end.png").string() + "' '" + CORVANE_PROGRAM + "' '-o" +
                                (home / "SAMPLE.PRJ" / "MANUAL.ENG").string() + "' 2>'" +
                                (home / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(home / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  fs::path home;
  std::string err;
};

TEST_F(Workday, TranslateReplacePrintSaveAndReopen) {
  const fs::path target = home / "SAMPLE.PRJ" / "MANUAL.DEU";
  const std::string original = ReadAll(target);
  ASSERT_GT(Count(original, "TK-200"), 1u);
  ASSERT_EQ(Run(
                // To the first untranslated segment, a word typed, the segment
                // marked translated.
                "key alt+2\n"
                "expect-active MANUAL.DEU\n"
                "command 409\n"
                "type Bitte\n"
                "key alt+Insert\n"
                // Every TK-200 of the target becomes TK-300, without questions.
                "dialog fill 101 TK-200 ; fill 102 TK-300 ; check 122 off ; check 104 off ; check 113 on ; click 1\n"
                "command 308\n"
                // The pair printed, all of it.
                "dialog click 111 ; click 1\n"
                "command 258\n"
                "command 257\n"
                "answer no\n"
                "command 260\n"),
            0)
      << err;
  const std::string saved = ReadAll(target);
  EXPECT_EQ(Count(saved, "TK-200"), 0u);
  EXPECT_EQ(Count(saved, "TK-300"), Count(original, "TK-200"));
  EXPECT_NE(saved.find("Bitte<b>"), std::string::npos);
  EXPECT_EQ(Count(saved, "*\xBB"), Count(original, "*\xBB") + 1);
  // The print shows the replaced word.
  ASSERT_TRUE(fs::exists(home / "pair.pdf")) << err;
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0)
    EXPECT_NE(Output("pdftotext '" + (home / "pair.pdf").string() + "' -").find("TK-300"), std::string::npos);

  // Opened again and saved: nothing changes.
  ASSERT_EQ(Run("command 257\nanswer no\ncommand 260\n"), 0) << err;
  EXPECT_EQ(ReadAll(target), saved);
}

}  // namespace
