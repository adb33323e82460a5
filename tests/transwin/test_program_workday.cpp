// One working session of a translator in the real program, with the real
// terminology program beside it, on the headless screen: the sample pair
// opened, a segment translated and marked with Alt+Insert, a word replaced
// through the Replace dialog, the pair printed into a PDF file, everything
// saved; a second session opens the pair again and saves: the target keeps
// every byte of the first.
#include <cstdlib>
#include <fstream>
#include <string>

#include "program_session.h"

namespace {

using namespace programtest;

class Workday : public SampleProgram {
 protected:
  void SetUp() override {
    MakeHome(CORVANE_SAMPLE_SETUP_DIR, "corvane_workday", VANDELIX_PROGRAM);
    environment += " CORVANE_SCREENSHOT='" + (home / "end.png").string() + "'";
    // The chosen printer: a PDF file in the program directory.
    std::ofstream(home / "printer.ini") << "[Printer]\nDevice=pdf\nOutput=" << (home / "pair.pdf").string()
                                        << "\nPaper=A4\n";
  }
  int Run(const std::string& script) {
    return SampleProgram::Run(CORVANE_PROGRAM, script, "'-o" + (home / "SAMPLE.PRJ" / "MANUAL.ENG").string() + "'");
  }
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
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    EXPECT_NE(Output("pdftotext '" + (home / "pair.pdf").string() + "' -").find("TK-300"), std::string::npos);
  }

  // Opened again and saved: nothing changes.
  ASSERT_EQ(Run("command 257\nanswer no\ncommand 260\n"), 0) << err;
  EXPECT_EQ(ReadAll(target), saved);
}

}  // namespace
