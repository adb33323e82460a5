// The real program on a fresh copy of the sample set-up, driven by a session
// script as a translator would work on the pair by keyboard: go to a
// segment, type, delete, mark a block with the block keys, copy, paste,
// undo, redo, set a bookmark and follow it, save; then a second session
// reopens the saved pair, follows the bookmark kept with it, and saves again.
#include <string>

#include "program_session.h"

namespace {

using namespace programtest;

class ProgramByKeyboard : public SampleProgram {
 protected:
  void SetUp() override {
    MakeHome(CORVANE_SAMPLE_SETUP_DIR, "corvane_keys");
    pair = (home / "SAMPLE.PRJ" / "MANUAL.ENG").string();
    target = home / "SAMPLE.PRJ" / "MANUAL.DEU";
  }
  int Run(const std::string& script) { return SampleProgram::Run(CORVANE_PROGRAM, script, "-o" + pair); }
  // The target with its third segment's opening words replaced.
  std::string TargetWith(const std::string& words) const {
    std::string bytes = ReadAll(fs::path(CORVANE_SAMPLE_SETUP_DIR) / "SAMPLE.PRJ" / "MANUAL.DEU");
    const std::string was = " Lesen Sie diese Anleitung,";
    const std::size_t at = bytes.find(was);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at, was.size(), words + " Anleitung,");
    return bytes;
  }

  std::string pair;
  fs::path target;
};

TEST_F(ProgramByKeyboard, ASessionOfEditsIsSavedAndReopenedByteForByte) {
  // Segment 3 of the target reads " Lesen Sie diese Anleitung, ...".
  const int status = Run(
      "dialog fill 103 3 ; click 110\n"
      "command 309\n"      // Go To segment 3: the cursor on "Lesen"
      "type Neu:\n"
      "key backspace\n"    // the colon again
      "key delete\n"       // the L
      "key ctrl+k\n"
      "key b\n"            // the block from "esen" ...
      "key right\n"
      "key right\n"
      "key right\n"
      "key ctrl+k\n"
      "key k\n"            // ... to its n
      "command 304\n"      // Copy
      "key ctrl+k\n"
      "key h\n"            // the block hidden
      "key ctrl+right\n"
      "key ctrl+right\n"   // onto "diese"
      "command 305\n"      // Paste
      "command 301\n"      // Undo takes the paste back ...
      "command 302\n"      // ... and Redo brings it again
      "key ctrl+k\n"
      "key 1\n"            // bookmark 1 behind what was pasted
      "key ctrl+pgup\n"    // the text's start
      "key ctrl+q\n"
      "key 1\n"            // back to the bookmark
      "type !\n"
      "command 257\n"      // Save All
      "answer no\n"
      "command 260\n");
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(ReadAll(target), TargetWith(" Neuesen Sie esen!diese"));

  // The bookmark was kept with the text: a second session finds it.
  ASSERT_EQ(Run("key ctrl+q\nkey 1\ntype #\ncommand 257\nanswer no\ncommand 260\n"), 0) << err;
  EXPECT_EQ(ReadAll(target), TargetWith(" Neuesen Sie esen!#diese"));
  // A session without edits leaves the bytes as they are.
  ASSERT_EQ(Run("command 257\nanswer no\ncommand 260\n"), 0) << err;
  EXPECT_EQ(ReadAll(target), TargetWith(" Neuesen Sie esen!#diese"));
}

}  // namespace
