#include <gtest/gtest.h>

#include "internal_error.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

struct CodeCase {
  const char* file;
  int line;
  const char* code;
};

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

TEST(ErrorCodeDeathTest, SecondFailureWhileBoxIsUpExitsSilently) {
  EXPECT_EXIT(
      {
        kb::SetAssertSink(&ReenteringSink);
        AssertFail(kb::mod::Except, 50);
      },
      ::testing::ExitedWithCode(1), "^first box\n$");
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
