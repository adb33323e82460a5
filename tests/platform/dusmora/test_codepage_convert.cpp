// Strict conversion between code pages: round trips, and failures that
// say where they are instead of changing bytes.
#include <gtest/gtest.h>

#include "platform/dusmora/codepage_convert.h"

using dusmora::ConvertBytes;

// Each text is converted to UTF-8, compared with known bytes, and converted back, so two errors
// that cancel each other out would still show.
TEST(CodePageConvert, TextsGoToUtf8AndBackUnchanged) {
  struct Case {
    int codePage;
    std::string bytes;
    std::string utf8;
  };
  // Byte 0x80 in page 1252 is the euro sign, three bytes in UTF-8, and four bytes in page 932 make
  // two characters of three bytes each. Literals are split before "d" because it is a hexadecimal
  // digit.
  const Case cases[] = {
      {1252, "H\xE4user \x80 \xDF", "H\xC3\xA4user \xE2\x82\xAC \xC3\x9F"},
      {1250, "\xA3\xF3" "d\x9F", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
      {932, "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {1252, "", ""},
  };
  for (const Case& c : cases) {
    std::string utf8, back;
    ASSERT_TRUE(ConvertBytes(dusmora::IconvName(c.codePage), "UTF-8", c.bytes, utf8)) << c.codePage;
    EXPECT_EQ(utf8, c.utf8);
    ASSERT_TRUE(ConvertBytes("UTF-8", dusmora::IconvName(c.codePage), utf8, back));
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(CodePageConvert, AFailureNamesTheFirstByteThatDidNotConvert) {
  struct Case {
    const char* from;
    const char* to;
    std::string in;
    size_t at;
  };
  // Offsets count bytes from zero: "ok " fills 0 to 2, so the letter that page 1252 lacks starts
  // at 3.
  const Case cases[] = {
      {"UTF-8", "CP1252", "ok \xC5\x81 rest", 3},  // a letter the page lacks
      {"UTF-8", "CP1252", "bad \xFF", 4},          // no UTF-8
      {"CP932", "UTF-8", "ab\x81", 3},             // the text ends inside a character
      {"NO-SUCH-PAGE", "UTF-8", "abc", 3},
  };
  for (const Case& c : cases) {
    std::string out;
    // No row expects 99, so an offset that was not written is noticed.
    size_t at = 99;
    EXPECT_FALSE(ConvertBytes(c.from, c.to, c.in, out, &at)) << c.from << " " << c.in;
    EXPECT_EQ(at, c.at) << c.from << " " << c.in;
  }
  EXPECT_TRUE(dusmora::IsKnownEncoding("CP1250"));
  EXPECT_TRUE(dusmora::IsKnownEncoding("ISO-8859-15"));
  EXPECT_FALSE(dusmora::IsKnownEncoding("NO-SUCH-PAGE"));
  EXPECT_FALSE(dusmora::IsKnownEncoding(""));
}
