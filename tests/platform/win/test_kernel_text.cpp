/*
 * Checks the text helpers: wsprintf with an explicit buffer size, and the functions that compare,
 * copy, measure and change case. Format runs wsprintf on a buffer of marked bytes and checks its
 * count against the text, so the formatting tests need only compare strings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/kernel_text.h"

namespace {

template <class... Args>
std::string Format(size_t size, const char* format, Args... args) {
  std::vector<char> buffer(size + 1, '#');
  const int n = wsprintf(buffer.data(), size, format, args...);
  // With size 0 nothing may be written, not even a terminator, so the buffer must not be read as a
  // string here.
  if (size == 0) {
    EXPECT_EQ(n, 0);
    EXPECT_EQ(buffer[0], '#');
    return "";
  }
  // The count is of characters stored, not of those a larger buffer would have taken as with
  // snprintf: "abcdefgh" in 6 bytes gives 5.
  EXPECT_EQ(static_cast<size_t>(n), std::string(buffer.data()).size());
  return buffer.data();
}

TEST(KernelText, FormatConversions) {
  const std::string longText(2000, 'w');
  struct Case {
    std::string got, expected;
  };
  // %ld and %lu take 32-bit arguments here, whatever the width of long on the platform. A null
  // string prints as nothing.
  const Case cases[] = {
      {Format(64, "%d", 42), "42"},
      {Format(64, "[%5d]", -3), "[   -3]"},
      {Format(64, "[%-5d]", 7), "[7    ]"},
      {Format(64, "%05u", 12u), "00012"},
      {Format(64, "%x/%X/%#x", 255, 255, 255), "ff/FF/0xff"},
      {Format(64, "%ld", int32_t{-70000}), "-70000"},
      {Format(64, "%lu", uint32_t{4'000'000'000u}), "4000000000"},
      {Format(64, "%c%c", 'O', 'K'), "OK"},
      {Format(64, "%.3s|%s|", "abcdef", static_cast<const char*>(nullptr)), "abc||"},
      {Format(64, "%d %%", 50), "50 %"},
      {Format(64, "%q%"), "q"},  // no conversion letter: printed; a lone % at the end: dropped
      {Format(64, "no conversions"), "no conversions"},
      {Format(4000, "<%s>", longText.c_str()), "<" + longText + ">"},
      {Format(4000, "%.100s", longText.c_str()), longText.substr(0, 100)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(KernelText, FormatNeverPassesTheBuffer) {
  EXPECT_EQ(Format(6, "%s", "abcdefgh"), "abcde");
  EXPECT_EQ(Format(6, "%d%d", 123, 456), "12345");
  EXPECT_EQ(Format(1, "%d", 9), "");
  EXPECT_EQ(Format(0, "%d", 9), "");
  EXPECT_EQ(Format(1000, "%600d", 1), std::string(599, ' ') + "1");
  EXPECT_EQ(Format(100, "%0999999999999d", 1), "");  // a width beyond reason prints nothing
}

TEST(KernelText, CompareCopyAndCase) {
  struct Case {
    const char *a, *b;
    int exact, folded;
  };
  // Results are exactly -1, 0 or 1, which lets the loop check swapped arguments by negating. A
  // null string compares equal to an empty one.
  const Case cases[] = {
      {"MANUAL.TXT", "manual.txt", -1, 0},
      {"\xC4PFEL", "\xE4pfel", -1, 0},  // A with diaeresis in the base code page
      {"abc", "abd", -1, -1},
      {"b", "A", 1, 1},
      {"\xE4", "z", 1, 1},  // bytes compare unsigned
      {"ab", "abc", -1, -1},
      {nullptr, "", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.folded) << c.b;
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.folded) << c.b;
  }
  EXPECT_EQ(lstrlen("profile.1"), 9);
  EXPECT_EQ(lstrlen(nullptr), 0);

  char out[8] = "xxxxxxx";
  // The size counts the terminator: 4 copies three characters, 1 leaves an empty string, and 0
  // writes nothing, so the 'k' set below stays.
  EXPECT_EQ(lstrcpyn(out, "abcdef", 4), out);
  EXPECT_STREQ(out, "abc");
  EXPECT_STREQ(lstrcpyn(out, "abcdef", 1), "");
  out[0] = 'k';
  lstrcpyn(out, "abcdef", 0);
  EXPECT_EQ(out[0], 'k');

  char arg[] = "-mtext \xE4\xE9 1";
  // Works in place and returns its argument.
  EXPECT_EQ(AnsiUpper(arg), arg);
  EXPECT_STREQ(arg, "-MTEXT \xC4\xC9 1");
  EXPECT_STREQ(AnsiLower(arg), "-mtext \xE4\xE9 1");
  char oem[16] = {};
  AnsiToOem("C:\\\xC4RGER", oem);
  // The byte 0xC4 comes out as it went in.
  EXPECT_STREQ(oem, "C:\\\xC4RGER");
}

}  // namespace
