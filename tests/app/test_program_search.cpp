// The find, replace and fold commands in the real program on the headless
// screen, on a fresh copy of the sample set-up: a translator replaces with
// a regular expression from the Edit menu, folds the target text down to
// the segments it changed, shows everything again, takes the replacement
// back and saves.
#include <string>

#include "program_session.h"

namespace {

using namespace programtest;

class ProgramSearch : public SampleProgram {
 protected:
  void SetUp() override {
    MakeHome(CORVANE_SAMPLE_SETUP, "corvane_search");
    pair = (home / "SAMPLE.PRJ" / "MANUAL.ENG").string();
  }
  int Run(const std::string& script) { return SampleProgram::Run(CORVANE_PROGRAM, script); }

  std::string pair;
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
