/*
 * Checks how a failed internal check becomes a code such as BINFILE C249, how the message around
 * it is built and how the process then ends. The formatting tests call the kb functions directly.
 * The death tests run their statement in a child process, so the exit and a sink set there leave
 * the test program untouched; exit code and standard error are what they compare. The scoped form,
 * which throws instead of exiting, is tested at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal_error.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

struct CodeCase {
  const char* file;
  int line;
  const char* code;
};

// With ..\UTIL/STR.CPP and 357, the part behind the last backslash is UTIL/STR.CPP; the forward
// slash stays, the last dot becomes a space, and one letter of the extension stands before the
// line: UTIL/STR C357.
TEST(ErrorCode, FormedFromModuleKindAndLine) {
  const CodeCase cases[] = {
      {"..\\UTIL\\BINFILE.CPP", 249, "BINFILE C249"},
      {"..\\UTIL\\EXCEPT.CPP", 50, "EXCEPT C50"},
      {"..\\UTIL/STR.CPP", 357, "UTIL/STR C357"},
      {"..\\UTIL/STR.H", 148, "UTIL/STR H148"},
      {"..\\COLL/ARRAY.CPP", 53, "COLL/ARRAY C53"},
      {"..\\COLL\\ARRAY.CPP", 53, "ARRAY C53"},
      {"UTIL/STR.CPP", 357, "UTIL/STR C357"},  // no backslash: used whole
      {"MAKEFILE", 7, "MAKEFILE7"},            // no dot: line appended directly
      {"..\\X\\A.B.CPP", 3, "A.B C3"},         // only the last dot counts
      {"..\\UTIL\\BIN\\BINSTORE.CPP", 244, "BINSTORE C244"},
  };
  for (const auto& c : cases) EXPECT_EQ(kb::FormatErrorCode(c.file, c.line), c.code) << c.file;
}

TEST(ErrorCode, BoxTextWrapsTheCode) {
  const std::string text = kb::FormatErrorText(kb::mod::BinFile, 249);
  // rfind with start 0 can match only at the front, so this tests a prefix.
  EXPECT_EQ(text.rfind("An internal error occurred.  Error code: BINFILE C249\n", 0), 0u);
  EXPECT_NE(text.find("contact the CORVANE-Hotline for further assistance.\nProgram aborted."),
            std::string::npos);
}

TEST(ErrorCodeDeathTest, EndsTheProgramWithExitCodeOne) {
  EXPECT_INTERNAL_ERROR(AssertFail(kb::mod::BinFile, 249), "BINFILE C249");
  EXPECT_INTERNAL_ERROR(KB_REQUIRE(1 == 2, kb::mod::StrC, 357), "UTIL/STR C357");
}

void ReenteringSink(const char*, const char*, unsigned) {
  // A failure while the box is up ends the program at once, showing nothing.
  std::fputs("first box\n", stderr);
  AssertFail(kb::mod::Except, 56);
}

// Anchored at both ends, the pattern makes the sink's own line the whole of standard error:
// neither C50 nor C56 may be printed.
TEST(ErrorCodeDeathTest, SecondFailureWhileBoxIsUpExitsSilently) {
  EXPECT_EXIT(
      {
        kb::SetAssertSink(&ReenteringSink);
        AssertFail(kb::mod::Except, 50);
      },
      ::testing::ExitedWithCode(1), "^first box\n$");
}

std::string g_SinkTitle, g_SinkText;
unsigned g_SinkStyle = 0;
// Copies the strings, because the exit handler reads them after this call has returned.
void RecordingSink(const char* title, const char* text, unsigned style) {
  g_SinkTitle = title;
  g_SinkText = text;
  g_SinkStyle = style;
}

TEST(ErrorCode, LongModuleNamesAreCutNotOverrun) {
  const std::string file = "..\\" + std::string(2000, 'Q') + ".CPP";
  const std::string code = kb::FormatErrorCode(file.c_str(), 12345);
  // The cut has to fall on the 2000 letters of the name, so that the line number behind them
  // survives whole.
  EXPECT_LT(code.size(), 600u);
  EXPECT_EQ(code.substr(code.size() - 5), "12345");
  const std::string text = kb::FormatErrorText(file.c_str(), 12345);
  EXPECT_NE(text.find("Program aborted."), std::string::npos);
  EXPECT_EQ(kb::FormatErrorCode(nullptr, 4), "4");
  EXPECT_EQ(kb::FormatErrorCode("..\\UTIL\\DIR.", 21), "DIR 21");  // dot with no kind letter
}

TEST(ErrorCodeDeathTest, EveryEntryShowsOnlyTheCode) {
  // The sink gets title, text and style; the standard assert hook shows
  // neither its message nor its condition.
  char writable[] = "..\\UTIL\\DIRTREE.CPP";
  EXPECT_INTERNAL_ERROR(AssertFail(writable, 81), "DIRTREE C81");
  EXPECT_EXIT(kb::AssertFailWithText("secret message", "x > 0", kb::mod::Dir, 21),
              ::testing::ExitedWithCode(1), "^CORVANE / Vandelix\nAn internal error occurred.  Error code: DIR C21\n");
  EXPECT_EXIT(
      {
        kb::SetAssertSink(&RecordingSink);
        std::atexit([] {
          // Runs during the exit that AssertFail starts, so it must be registered first. 53
          // characters reach exactly to the end of C249, before the line break.
          std::fprintf(stderr, "[%s|%s|%x]", g_SinkTitle.c_str(),
                       g_SinkText.substr(0, 53).c_str(), g_SinkStyle);
        });
        AssertFail(kb::mod::BinFile, 249);
      },
      ::testing::ExitedWithCode(1),
      "^\\[CORVANE / Vandelix\\|An internal error occurred.  Error code: BINFILE C249\\|1010\\]$");
}

TEST(ErrorCodeDeathTest, FailureDuringExitEndsAtOnce) {
  // A check failing in an exit handler, after the first box, must not run the
  // exit sequence a second time.
  EXPECT_EXIT(
      {
        std::atexit([] { AssertFail(kb::mod::Except, 56); });
        AssertFail(kb::mod::Except, 50);
      },
      ::testing::ExitedWithCode(1), "EXCEPT C50\nPlease[^\n]*\nProgram aborted.\n$");
}

TEST(ErrorCode, ScopedThrowsTurnsFailureIntoException) {
  EXPECT_ASSERT_CODE(KB_REQUIRE(false, kb::mod::DListH, 95), "COLL/DLIST H95");
  int ok = 0;
  EXPECT_NO_THROW({
    kb::ScopedAssertThrows t;
    KB_REQUIRE(true, kb::mod::DListH, 95);
    ok = 1;
  });
  EXPECT_EQ(ok, 1);
}

}  // namespace
