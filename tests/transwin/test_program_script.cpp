// The real program with the real terminology program beside it, driven by a
// session script on the headless screen: the sample pair opened, three
// segments done with Alt+Insert, the words at both cursors sent as a term
// pair, everything saved; a second session opens the pair again and saves:
// the target file keeps every byte, with the three segments checked.
#include <string>

#include "program_session.h"

namespace {

using namespace programtest;

class ProgramSession : public SampleProgram {
 protected:
  void SetUp() override { MakeHome(CORVANE_SAMPLE_SETUP_DIR, "corvane_transwin_script", VANDELIX_PROGRAM); }
  int Run(const std::string& script) {
    return SampleProgram::Run(CORVANE_PROGRAM, script, "'-o" + (home / "SAMPLE.PRJ" / "MANUAL.ENG").string() + "'");
  }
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
