/*
 * Pins down the byte-level behaviour of a set of C string helpers: case mapping, comparison,
 * searching, number text and double-byte characters. Nearly every test walks a table of inputs and
 * expected results, and prints the failing row with the assertion. The int type passed around
 * picks the character set: 1 to 4 have lead bytes, while 0 and the negative types are read one
 * byte at a time. The case mappings come first because the caseless comparisons and searches
 * tested after them rest on the same upper-case forms. Expected offsets count bytes, not
 * characters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "internal_error.h"
#include "kelbrin/charstr.h"

namespace {

// Turns a hex byte value into a char. Where char is signed, values from 0x80 up become negative,
// for example B(0xC4) is -60, and the comparison tests depend on that.
constexpr char B(unsigned v) { return static_cast<char>(v); }

// Offset of a search result, -1 for none.
std::ptrdiff_t Offset(const char* text, const char* found) { return found ? found - text : -1; }

// Both ends belong to the range, so a single byte is written with lo equal to hi.
struct ByteRange {
  unsigned lo = 0;
  unsigned hi = 0;
};

// An empty list matches nothing, which is how the tables describe a type without such bytes.
bool InRanges(unsigned b, const std::vector<ByteRange>& ranges) {
  for (const auto& r : ranges)
    if (b >= r.lo && b <= r.hi) return true;
  return false;
}

// FNV-1a over the 256 values of a byte mapping.
template <class Map>
uint32_t Checksum(Map map) {
  uint32_t h = 0x811C9DC5u;
  // The cast to unsigned char keeps a negative char from being sign-extended, which would flip the
  // upper 24 bits of the hash. The product wraps modulo 2^32 as FNV-1a requires, and because each
  // step feeds the next, the order of the bytes counts too.
  for (unsigned b = 0; b < 256; ++b) h = (h ^ static_cast<unsigned char>(map(B(b)))) * 0x01000193u;
  return h;
}

// --- Case tables ------------------------------------------------------------

TEST(CaseTables, BaseUpperFollowsCodePage1252WithItsExceptions) {
  // The expected value is built in layers, and a later rule overrides an earlier one. 0xF7 is left
  // out of the accented range because it is the division sign, not a letter.
  for (unsigned b = 0; b < 256; ++b) {
    unsigned expected = b;
    if (b >= 'a' && b <= 'z') expected = b - 0x20;
    if (b >= 0xE0 && b <= 0xFD && b != 0xF7) expected = b - 0x20;
    if (b == 0x9A) expected = 0x8A;
    if (b == 0x9C) expected = 0x8C;
    if (b == 0xFF) expected = 0x9F;
    // 0xDE goes up to 0xFE and 0xFE stays, so the two still share one upper form and compare
    // equal, although the direction is the reverse of the neighbouring letters.
    if (b == 0xDE) expected = 0xFE;  // not to itself
    // 0x9E and 0xFE stay, as do 0x83, 0xB5 and 0xDF
    EXPECT_EQ(static_cast<unsigned char>(ToUpper(B(b))), expected) << std::hex << b;
  }
}

TEST(CaseTables, BaseLowerFollowsIsoLatin1WithItsException) {
  for (unsigned b = 0; b < 256; ++b) {
    unsigned expected = b;
    if (b >= 'A' && b <= 'Z') expected = b + 0x20;
    // 0xD7 is the multiplication sign and stays. The range turns 0xDE into 0xFE while the next
    // rule turns 0xFE into 0xDE, so lowering swaps these two and applying it twice brings both
    // back.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) expected = b + 0x20;
    if (b == 0xFE) expected = 0xDE;
    // 0x8A, 0x8C, 0x8E and 0x9F have no lower form here
    EXPECT_EQ(static_cast<unsigned char>(ToLower(B(b))), expected) << std::hex << b;
  }
}

TEST(CaseTables, EveryListedExceptionOfTheCodePageTables) {
  struct Case {
    int type;
    unsigned byte;
    unsigned upper;
  };
  // The rows of type -4 show that upper-casing is not a fixed distance there: 0xE1 drops by 0x20
  // to 0xC1, but 0xFC drops by 0x40 to 0xBC, and 0xC0 even rises to 0xDA.
  const Case cases[] = {
      {0, 0x9E, 0x9E}, {0, 0xDE, 0xFE}, {0, 0xFE, 0xFE},            // base
      {-2, 0xDE, 0xFE}, {-2, 0xFE, 0xFE},                           // 1250
      {-3, 0xDE, 0xFE}, {-3, 0xFE, 0xFE},                           // 1251
      {-4, 0xB5, 0xB5}, {-4, 0xF2, 0xF2}, {-4, 0xC0, 0xDA}, {-4, 0xE0, 0xDB},  // 1253
      {-10, 0x9A, 0x8A}, {-10, 0xDE, 0xFE},                         // 1258
      // and letters of each code page through its own mapping
      {-2, 0xB9, 0xA5}, {-2, 0x9A, 0x8A}, {-3, 0xE0, 0xC0}, {-3, 0xFF, 0xDF},
      {-4, 0xE1, 0xC1}, {-4, 0xFC, 0xBC}, {-10, 0xE0, 0xC0}, {-10, 0xFF, 0x9F},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<unsigned char>(ToDBCSUpper(B(c.byte), c.type)), c.upper)
        << "type " << c.type << " byte " << std::hex << c.byte;
}

TEST(CaseTables, ChecksumPerTable) {
  struct Case {
    const char* table;
    int type;
    uint32_t sum;
  };
  const Case cases[] = {
      {"base", 0, 0xA5A22865u}, {"1250", -2, 0xF3397E7Fu}, {"1251", -3, 0xF370449Au},
      {"1253", -4, 0x1E6282F9u}, {"1258", -10, 0xA3329BE5u},
  };
  // One sum covers all 256 entries of a table, so a change to a byte that no listed case mentions
  // still shows up. The sum does not tell which byte changed; the case lists above help to find
  // it.
  for (const auto& c : cases)
    EXPECT_EQ(Checksum([&](char b) { return ToDBCSUpper(b, c.type); }), c.sum) << c.table;
  EXPECT_EQ(Checksum([](char b) { return ToLower(b); }), 0x796FAA25u) << "base lower";
}

TEST(CaseTables, LanguageTypeSelectsTheUpperTable) {
  struct Case {
    int type;
    unsigned byte;
    unsigned upper;
  };
  // Types 7 and -11 lie outside the known set and leave even 'a' alone. Types -1, 1 and 4 are
  // known but leave 0xE4 unchanged, and the rows for -1 and 1 show that ASCII letters are still
  // converted.
  const Case cases[] = {
      {0, 0xE4, 0xC4},  {-1, 0xE4, 0xE4}, {7, 0xE4, 0xE4},   {7, 'a', 'a'},    {-11, 'a', 'a'},
      {1, 'a', 'A'},    {1, 0xE4, 0xE4},  {4, 0xE4, 0xE4},   {-1, 'q', 'Q'},   {-5, 0xE4, 0xC4},
      {-6, 0xE4, 0xC4}, {-7, 0xFF, 0x9F}, {-8, 0xDE, 0xFE},  {-9, 0x9A, 0x8A}, {-2, 0xFF, 0xFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<unsigned char>(ToDBCSUpper(B(c.byte), c.type)), c.upper)
        << "type " << c.type << " byte " << std::hex << c.byte;
}

TEST(CaseTables, LowerWithATypeChangesOnlyAscii) {
  // Unlike the upper-case function, this one also converts 'Q' for unknown types such as 9 and
  // -99. Type 0 is no exception to the ASCII limit: 0xC4 stays here, whereas ToLower without a
  // type gives 0xE4.
  for (int type : {0, -1, 1, 3, -2, -4, 9, -99}) {
    EXPECT_EQ(ToDBCSLower('Q', type), 'q') << type;
    EXPECT_EQ(ToDBCSLower(B(0xC4), type), B(0xC4)) << type;
    EXPECT_EQ(ToDBCSLower(B(0xFE), type), B(0xFE)) << type;
  }
}

TEST(CaseTables, StringFormsConvertInPlace) {
  char text[] = "Abc \xE4\xDE\xFE!";
  // This compares pointers: the function must return the buffer it was given. The text is checked
  // separately below.
  EXPECT_EQ(ToUpper(text), text);
  EXPECT_STREQ(text, "ABC \xC4\xFE\xFE!");
  // Lowering starts from the upper-cased text, in which 0xDE and 0xFE have already merged into
  // 0xFE. Both therefore come back as 0xDE, so a round trip does not restore the original string.
  EXPECT_EQ(ToLower(text), text);
  EXPECT_STREQ(text, "abc \xE4\xDE\xDE!");
}

// --- Comparisons -------------------------------------------------------------

TEST(Compare, PairsComparedAsSignedUpperValues) {
  struct Case {
    char a, b;
    int expected;
  };
  // Results are exactly -1, 0 or 1, not a difference. For 'a' against 0xE4 the upper forms are 65
  // and -60, hence 1; for 0xC4 against 0xD6 they are -60 and -42, hence -1. The terminator counts
  // as 0, which puts it above every byte from 0x80 on.
  const Case cases[] = {
      {'a', 'A', 0},          {'a', B(0xE4), 1},  // 0xC4 as a signed byte is negative
      {B(0xE4), B(0xC4), 0},  {B(0xDE), B(0xFE), 0}, {'a', 'b', -1},
      {B(0x9A), B(0x8A), 0},  {B(0xFF), B(0x9F), 0}, {B(0x80), 'z', -1},
      {'\0', 'a', -1},        {'\0', B(0xE4), 1},    {B(0xC4), B(0xD6), -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ICompChar(c.a, c.b), c.expected) << std::hex << +c.a << " " << +c.b;
}

TEST(Compare, WholeStringsAndPrefixes) {
  struct Case {
    const char* a;
    const char* b;
    int whole;   // ICompTo(a, b)
    int prefix;  // ICompSub(a, b)
  };
  // The two functions differ when the second string ends first: "abc" against "AB" is 1 as a whole
  // but 0 as a prefix. 0xDF is not expanded to "SS"; it is compared as -33 against 'S', which
  // gives -1. That literal is split in two because the 'e' would otherwise be read as part of the
  // hex escape.
  const Case cases[] = {
      {"abc", "ABD", -1, -1}, {"ab", "abc", -1, -1}, {"abc", "AB", 1, 0},
      {"", "", 0, 0},         {"x", "", 1, 0},       {"", "x", -1, -1},
      {"\xE4z", "\xC4Z", 0, 0},
      {"\xE4", "z", -1, -1},  // letters from 0x80 on sort before ASCII
      {"", "\xE4", 1, 1},     // and after the end of a string
      {"Stra\xDF" "e", "STRASSE", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ICompTo(c.a, c.b), c.whole) << c.a << " / " << c.b;
    EXPECT_EQ(ICompSub(c.a, c.b), c.prefix) << c.a << " / " << c.b;
  }
}

TEST(Compare, PrefixOfAtMostNBytes) {
  struct Case {
    const char* text;
    const char* pat;
    unsigned n;
    int expected;
  };
  // The limit n is an upper bound, and the end of the pattern can stop the comparison sooner. With
  // n = 2 the differing third letters of "abX" and "ABY" are never reached. With "ab" against
  // "ABC" the text runs out first, so its terminator is compared with 'C' and gives -1.
  const Case cases[] = {
      {"abX", "ABY", 2, 0}, {"abX", "ABY", 3, -1}, {"abc", "zzz", 0, 0},
      {"ab", "ABC", 5, -1}, {"abc", "AB", 9, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ICompSub(c.text, c.pat, c.n), c.expected) << c.pat << " " << c.n;
}

// --- Single-byte searches ------------------------------------------------------

TEST(Search, CharactersInEitherCase) {
  struct Case {
    const char* text;
    char c;
    std::ptrdiff_t first, last;
  };
  // A byte matches when its upper form equals that of the wanted character. Searching for 0xFE in
  // "\xFE\xDE" therefore hits both bytes, first at 0 and last at 1.
  const Case cases[] = {
      {"xaXA", 'a', 1, 3},       {"xAxa", 'A', 1, 3},       {"none", 'z', -1, -1},
      {"", 'a', -1, -1},         {"\xC4-\xE4", B(0xE4), 0, 2},
      {"-\xDE-", B(0xDE), 1, 1},  // found although neither table maps 0xDE to itself
      {"\xFE\xDE", B(0xFE), 0, 1},
      // The lower table leaves 0x8A, 0x8C and 0x9F alone, yet their
      // lower-case letters compare equal to them and are found.
      {"\x8A\x9A", B(0x8A), 0, 1},
      {"-\xFF\x9F", B(0x9F), 1, 2},
      {"\x9C", B(0x8C), 0, 0},
      {"\x8E\x9E", B(0x8E), 0, 0},  // 0x9E has no upper-case form
      {"ab", '\0', 2, 2},          // the terminator
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Offset(c.text, IFirstChar(c.text, c.c)), c.first) << c.text;
    EXPECT_EQ(Offset(c.text, ILastChar(c.text, c.c)), c.last) << c.text;
  }
}

TEST(Search, SubstringsFirstAndLast) {
  struct Case {
    const char* text;
    const char* pat;
    std::ptrdiff_t ifirst, ilast, last;  // IFirstSub, ILastSub, LastSub
  };
  // LastSub compares bytes exactly while the other two ignore case, so "abAB" gives 0 for it and 2
  // for ILastSub. In "aaaa" the last match of "aa" is at 2 although matches also start at 0 and 1.
  // "yzz" runs off the end of "xyz" in mid-match and must not count.
  const Case cases[] = {
      {"One two ONE", "one", 0, 8, -1},  {"aaaa", "aa", 0, 2, 2},  // overlapping matches
      {"abAB", "ab", 0, 2, 0},           {"xyz", "yzz", -1, -1, -1},
      {"x\xC4rger \xE4rger", "\xE4rger", 1, 7, 7},
      {"aXbaXB", "axb", 0, 3, -1},       {"ab", "abc", -1, -1, -1},
      {"Tab\tTAB", "\t", 3, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Offset(c.text, IFirstSub(c.text, c.pat)), c.ifirst) << c.text << " / " << c.pat;
    EXPECT_EQ(Offset(c.text, ILastSub(c.text, c.pat)), c.ilast) << c.text << " / " << c.pat;
    EXPECT_EQ(Offset(c.text, LastSub(c.text, c.pat)), c.last) << c.text << " / " << c.pat;
  }
}

TEST(Search, EmptyPatternIsFoundAtTheEnd) {
  const char text[] = "abc";
  // This differs from strstr, which returns the start of the text for an empty pattern.
  EXPECT_EQ(IFirstSub(text, ""), text + 3);
  // Callers never pass an empty pattern to the backward searches; they still
  // stay inside the text.
  EXPECT_EQ(ILastSub(text, ""), text + 3);
  EXPECT_EQ(LastSub(text, ""), text + 3);
}

TEST(Search, MutableTextGivesMutableResult) {
  char text[] = "find me";
  // Assigning to a plain char pointer is part of the test: it compiles only if a mutable argument
  // gives a mutable result.
  char* hit = IFirstSub(text, "ME");
  // A fatal assertion, since the next line writes through the pointer.
  ASSERT_NE(hit, nullptr);
  *hit = 'W';
  EXPECT_STREQ(text, "find We");
}

// --- Numbers -----------------------------------------------------------------

TEST(ToStr, DecimalTextInOneStaticBuffer) {
  // INT32_MIN is the edge case: its magnitude, 2147483648, does not fit a signed 32-bit integer,
  // so simply negating the value would overflow.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {10, "10"}, {-305, "-305"},
      {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& [v, text] : cases) EXPECT_STREQ(ToStr(v), text);
  // Eleven characters is the longest result, so the buffer needs at least twelve bytes with the
  // terminator.
  EXPECT_EQ(std::strlen(ToStr(INT32_MIN)), 11u);
  const char* first = ToStr(12);
  // The addresses are compared here, not the text. A caller who needs two numbers at once has to
  // copy the first before asking for the second.
  EXPECT_EQ(ToStr(345), first);  // the next call overwrites the buffer
  EXPECT_STREQ(first, "345");
}

// --- Double-byte text ----------------------------------------------------------

TEST(DoubleByte, LeadBytesPerType) {
  // The gaps matter as much as the ranges: 0xC7 is no lead byte in type 3 and 0xC9 is none in type
  // 4. The last four entries expect no lead byte at all.
  const std::pair<int, std::vector<ByteRange>> types[] = {
      {1, {{0x81, 0x9F}, {0xE0, 0xFC}}},
      {2, {{0xA1, 0xA9}, {0xB0, 0xF7}}},
      {3, {{0xA1, 0xC6}, {0xC9, 0xF9}}},
      {4, {{0xA1, 0xAC}, {0xB0, 0xC8}, {0xCA, 0xFD}}},
      {0, {}}, {-1, {}}, {5, {}}, {-4, {}},
  };
  for (const auto& [type, ranges] : types)
    for (unsigned b = 0; b < 256; ++b)
      EXPECT_EQ(IsDBCSLeadByte(B(b), type), InRanges(b, ranges) ? 1 : 0) << "type " << type << " " << std::hex << b;
}

TEST(DoubleByte, CharSearchStepsOverTrailBytes) {
  struct Case {
    int type;
    const char* text;
    char c;
    std::ptrdiff_t first, ifirst;  // FirstDBCSChar, IFirstDBCSChar
  };
  // The search moves two bytes past a lead byte and one past anything else. In "\x88\x9F\x9F" the
  // first 0x9F belongs to the character begun by 0x88, so the hit is at 2. A lead byte itself can
  // be found, as in "\x82\x82\x41", where the answer is 0.
  const Case cases[] = {
      {1, "\x82\x41\x41", 'A', 2, 2},     // not the trail byte at 1
      {1, "\x82\x61" "A", 'a', -1, 2},
      {2, "\xB0\x61" "a", 'a', 2, 2},     {2, "\x81\x61", 'a', 1, 1},  // 0x81 leads only in type 1
      {3, "\xA4\x61" "a", 'a', 2, 2},     {3, "\xC7\x61", 'a', 1, 1},
      {4, "\xB0\x41" "A", 'A', 2, 2},     {4, "\xC9\x41", 'A', 1, 1},
      {0, "\x82\x41", 'A', 1, 1},
      {1, "ab\x82", 'x', -1, -1},         // a lead byte before the NUL ends the search
      {1, "ab\x82", B(0x82), 2, 2},       // but is found itself
      {1, "\x82\x82\x41", B(0x82), 0, 0}, {1, "\x88\x9F\x9F", B(0x9F), 2, 2},
      {1, "\x82 x y", ' ', 1, 1},         // control and blank: plain scan
      {1, "Ab", 'B', -1, 1},              {1, "x", '\0', 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Offset(c.text, FirstDBCSChar(c.text, c.c, c.type)), c.first) << c.type << " " << c.text;
    EXPECT_EQ(Offset(c.text, IFirstDBCSChar(c.text, c.c, c.type)), c.ifirst) << c.type << " " << c.text;
  }
}

TEST(DoubleByte, SubstringSearchStepsOverCharacters) {
  struct Case {
    int type;
    const char* text;
    const char* pat;
    std::ptrdiff_t first, ifirst;  // FirstDBCSSub, IFirstDBCSSub
  };
  // Matches may start only where a character starts. "\x82\x82\x41" splits into 82 82 and 41, so
  // "\x82\x41" is not found, but one more 0x82 in front shifts the split and it is found at 2.
  // Folding applies to single bytes only: in type 4, B0 41 does not match B0 61 even when case is
  // ignored.
  const Case cases[] = {
      {1, "\x82" "ab ab", "ab", 4, 4},           // 'a' at 1 is a trail byte
      {1, "\x82" "aB AB", "ab", -1, 4},
      {1, "\x82\x82\x41", "\x82\x41", -1, -1},   // the match at 1 would split a character
      {1, "\x82\x82\x82\x41", "\x82\x41", 2, 2},
      {1, "x\x82\x61y", "\x82\x41", -1, -1},     // trail bytes compare exactly
      {2, "\xB0\xA1\xB0\xA2", "\xB0\xA2", 2, 2}, {3, "\xA4\x40" "@", "@", 2, 2},
      {4, "\xB0\x41\xB0\x61", "\xB0" "a", 2, 2},
      {0, "\xC4rger \xE4rger", "\xE4rger", 6, 6},  // exact from 0x80 on
      {1, "abc", "", 3, 3},                        {1, "ab\x82", "b\x82", 1, 1},
      {1, "ab\x82", "\x82\x41", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Offset(c.text, FirstDBCSSub(c.text, c.pat, c.type)), c.first) << c.type << " " << c.text;
    EXPECT_EQ(Offset(c.text, IFirstDBCSSub(c.text, c.pat, c.type)), c.ifirst) << c.type << " " << c.text;
  }
}

TEST(DoubleByte, PrefixTest) {
  // A marker for rows without a limit. It selects the overload that takes no count and is never
  // passed on as one.
  constexpr unsigned kWhole = ~0u;
  struct Case {
    int type;
    const char* text;
    const char* pat;
    unsigned n;
    int expected;
  };
  // The count n is in characters, not bytes. In 82 41 'b' 'X', n = 2 covers the double-byte
  // character and 'b', and n = 3 reaches 'X' against 'Y'. With type 0, 0xE4 and 0xC4 are not
  // folded together as in ICompSub: they compare as -28 and -60, which gives 1.
  const Case cases[] = {
      {1, "abc", "AB", kWhole, 0},
      {1, "\x82\x41x", "\x82\x41X", kWhole, 0},
      {1, "\x82\x41x", "\x82\x61", kWhole, -1},  // trail bytes exactly
      {0, "\xE4", "\xC4", kWhole, 1},              // from 0x80 on exactly, signed
      {0, "\xC4", "\xE4", kWhole, -1},
      {1, "a", "ab", kWhole, -1},                  {1, "", "\xE4", kWhole, 1},
      {1, "\x82\x41" "bX", "\x82\x41" "BY", 2, 0},  // a double-byte character counts once
      {1, "\x82\x41" "bX", "\x82\x41" "BY", 3, -1},
      {1, "zzz", "abc", 0, 0},
      {1, "\x82\x41", "\x82", kWhole, 0},           // cut-off character in the pattern
      {1, "\x82", "\x82\x41", kWhole, -1},          // and in the text
  };
  for (const auto& c : cases) {
    const int r = c.n == kWhole ? ICompDBCSSub(c.text, c.pat, c.type) : ICompDBCSSub(c.text, c.pat, c.n, c.type);
    EXPECT_EQ(r, c.expected) << c.type << " " << c.text << " / " << c.pat << " n " << c.n;
  }
}

TEST(DoubleByte, WholeStringCompare) {
  struct Case {
    int type;
    const char* a;
    const char* b;
    int expected;
  };
  // Both strings must end together to be equal, so 82 41 against a lone 82 is 1 here, though the
  // prefix test accepts it. A cut-off character sorts before the complete one.
  const Case cases[] = {
      {1, "abc", "ABC", 0},           {1, "ab", "abc", -1},         {1, "abc", "ab", 1},
      {1, "\x82\x41", "\x82\x41", 0}, {1, "\x82\x41", "\x82\x61", -1},
      {1, "\x82", "\x82\x41", -1},    {1, "\x82\x41", "\x82", 1},   {1, "\x82", "\x82", 0},
      {0, "\xE4", "\xC4", 1},         {0, "\xE4", "a", -1},         {0, "a", "\xE4", 1},
      {2, "\xB0\xA1x", "\xB0\xA1X", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ICompDBCSTo(c.a, c.b, c.type), c.expected) << c.type << " " << c.a << " / " << c.b;
}

TEST(DoubleByte, CaseConversionLeavesCharactersAlone) {
  struct Case {
    int type;
    const char* text;
    const char* upper;
    const char* lower;
  };
  // The same bytes convert differently by type: the 0x61 after 0x82 is a trail byte in type 1 and
  // stays, but in type 0 it is an ordinary 'a' and becomes 'A'. Likewise 0xC9 leads nothing in
  // type 4, so the 'a' behind it is converted.
  const Case cases[] = {
      {1, "a\x82\x61" "b", "A\x82\x61" "B", "a\x82\x61" "b"},
      {1, "A\x82\x41" "B", "A\x82\x41" "B", "a\x82\x41" "b"},
      {0, "\x82\x61\xE4", "\x82" "A\xC4", "\x82\x61\xE4"},
      {-1, "a\xE4", "A\xE4", "a\xE4"},
      {-3, "\xE0Z", "\xC0Z", "\xE0z"},
      {4, "\xB0" "a\xC9" "a", "\xB0" "a\xC9" "A", "\xB0" "a\xC9" "a"},
  };
  for (const auto& c : cases) {
    // Both conversions write in place, so each gets its own copy of the input.
    std::string up = c.text, low = c.text;
    EXPECT_EQ(ToDBCSUpper(up.data(), c.type), up.data());
    EXPECT_EQ(up, c.upper) << c.type << " " << c.text;
    EXPECT_EQ(ToDBCSLower(low.data(), c.type), low.data());
    EXPECT_EQ(low, c.lower) << c.type << " " << c.text;
  }
}

TEST(DoubleByte, CutOffCharacterEndsTheConversion) {
  // Whatever lies behind the terminator stays untouched.
  char up[] = "a\x82\0zz";
  ToDBCSUpper(up, 1);
  // The length is given explicitly because a C string comparison would stop at the terminator at
  // index 2. Stepping two bytes over 0x82 and the terminator would go on to convert the "zz"
  // behind it.
  EXPECT_EQ(std::string(up, 5), std::string("A\x82\0zz", 5));
  char low[] = "A\x82\0ZZ";
  ToDBCSLower(low, 1);
  EXPECT_EQ(std::string(low, 5), std::string("a\x82\0ZZ", 5));
}

// Exact-size heap copy, so the sanitizer build catches any read past the NUL.
std::unique_ptr<char[]> Exact(const char* text) {
  const size_t n = std::strlen(text) + 1;
  auto copy = std::make_unique<char[]>(n);
  std::memcpy(copy.get(), text, n);
  return copy;
}

TEST(DoubleByte, CutOffCharacterStaysInsideTheText) {
  for (int type : {1, 2, 3, 4}) {
    const char lead = B(0xB0);  // a lead byte in every double-byte type
    const std::string cut = std::string("aB") + lead;
    const auto text = Exact(cut.c_str());
    const auto pat = Exact(cut.c_str());
    EXPECT_EQ(Offset(text.get(), FirstDBCSChar(text.get(), 'z', type)), -1) << type;
    EXPECT_EQ(Offset(text.get(), IFirstDBCSChar(text.get(), 'z', type)), -1) << type;
    EXPECT_EQ(Offset(text.get(), FirstDBCSSub(text.get(), pat.get(), type)), 0) << type;
    EXPECT_EQ(Offset(text.get(), IFirstDBCSSub(text.get(), "b", type)), 1) << type;
    EXPECT_EQ(Offset(text.get(), FirstDBCSSub(text.get(), std::string(1, lead).c_str(), type)), 2) << type;
    EXPECT_EQ(ICompDBCSSub(text.get(), pat.get(), type), 0) << type;
    EXPECT_EQ(ICompDBCSSub(text.get(), pat.get(), 9, type), 0) << type;
    EXPECT_EQ(ICompDBCSTo(text.get(), pat.get(), type), 0) << type;
    // The conversions come last because they rewrite the text. Once it begins with "AB", the exact
    // search for the unchanged pattern above would no longer find it at 0. Each pass of the loop
    // starts with fresh copies.
    EXPECT_EQ(ToDBCSUpper(text.get(), type), text.get());
    EXPECT_STREQ(text.get(), (std::string("AB") + lead).c_str()) << type;
    EXPECT_EQ(ToDBCSLower(text.get(), type), text.get());
    EXPECT_STREQ(text.get(), (std::string("ab") + lead).c_str()) << type;
  }
}

TEST(DoubleByte, DontSort) {
  // Type 5 answers 1 although it has no lead bytes, and -1 does so as the one negative type in
  // these lists.
  for (int type : {1, 2, 3, 4, 5, -1}) EXPECT_EQ(DontSortDBCS(type), 1) << type;
  for (int type : {0, -2, -3, -4, -10, -99}) EXPECT_EQ(DontSortDBCS(type), 0) << type;
}

TEST(DoubleByte, StateWordsPerType) {
  struct Range {
    unsigned lo, hi;
    uint16_t value;
  };
  // These ranges are not the lead byte ranges tested above. In type 1, 0x85 is a lead byte but has
  // state 0, and in type 4, 0x81 has state 0x13 without being a lead byte.
  const std::pair<int, std::vector<Range>> types[] = {
      {1, {{0x81, 0x81, 0x13}, {0x82, 0x82, 0x14}, {0x83, 0x83, 0x24}, {0x84, 0x84, 0x34}, {0x87, 0x87, 0x23},
           {0x88, 0x9F, 0x33}, {0xA1, 0xDF, 0x02}, {0xE0, 0xEA, 0x33}, {0xED, 0xEE, 0x33}, {0xFA, 0xFC, 0x33}}},
      {2, {{0xA1, 0xA1, 0x13}, {0xA2, 0xA2, 0x23}, {0xA3, 0xA3, 0x33}, {0xA4, 0xA5, 0x83}, {0xA6, 0xA6, 0x43},
           {0xA7, 0xA7, 0x53}, {0xA8, 0xA8, 0x63}, {0xA9, 0xA9, 0x73}, {0xB0, 0xF7, 0x83}}},
      {3, {{0xA1, 0xA1, 0x13}, {0xA2, 0xA2, 0x23}, {0xA3, 0xA3, 0x33}, {0xA4, 0xF9, 0x43}}},
      {4, {{0x81, 0xA0, 0x13}, {0xA1, 0xA1, 0x14}, {0xA2, 0xA2, 0x24}, {0xA3, 0xA3, 0x34}, {0xA4, 0xA4, 0x44},
           {0xA5, 0xA5, 0x54}, {0xA6, 0xA6, 0x64}, {0xA7, 0xA7, 0x74}, {0xA8, 0xA8, 0x84}, {0xA9, 0xA9, 0x94},
           {0xAA, 0xAB, 0x13}, {0xAC, 0xAC, 0xA4}, {0xAD, 0xFD, 0x13}}},
  };
  for (const auto& [type, ranges] : types) {
    for (unsigned b = 0; b < 256; ++b) {
      // The value for bytes no range lists: 1 for ASCII and 0 from 0x80 on.
      uint16_t expected = b < 0x80 ? 0x0001 : 0;
      for (const auto& r : ranges)
        if (b >= r.lo && b <= r.hi) expected = r.value;
      EXPECT_EQ(GetDBCSState(B(b), B(0x9F), type), expected) << "type " << type << " " << std::hex << b;
    }
  }
  EXPECT_EQ(GetDBCSState('A', 0, 1), 1);
  EXPECT_EQ(GetDBCSState(B(0x88), B(0x9F), 1), 0x33);
  EXPECT_EQ(GetDBCSState(B(0x88), 'x', 1), 0x33);  // the trail byte takes no part
}

TEST(DoubleByte, FullWidthSignsDigitsAndNumberDots) {
  struct Case {
    int type;
    unsigned lead, trail;
    int sign, number, dot;
  };
  // A row sets at most one of the three results. Digits fill ten trail bytes in a row, for example
  // 0x4F to 0x58 in type 1, and the rows just past the end check the upper limit. Types 2 and 4
  // agree on many pairs, but A1 C0 is a sign only in type 2. Type 5 simply answers 0.
  const Case cases[] = {
      {1, 0x81, 0x7B, 1, 0, 0}, {1, 0x81, 0x7D, 1, 0, 0}, {1, 0x81, 0x7E, 0, 0, 0}, {1, 0x81, 0x7A, 0, 0, 0},
      {1, 0x82, 0x4F, 0, 1, 0}, {1, 0x82, 0x58, 0, 1, 0}, {1, 0x82, 0x59, 0, 0, 0},
      {1, 0x82, 0xA0, 0, 0, 0},  // a hiragana, not a digit
      {1, 0x81, 0x43, 0, 0, 1}, {1, 0x81, 0x44, 0, 0, 1}, {1, 0x81, 0x45, 0, 0, 0},
      {2, 0xA3, 0xAB, 1, 0, 0}, {2, 0xA3, 0xAD, 1, 0, 0}, {2, 0xA1, 0xC0, 1, 0, 0}, {2, 0xA3, 0xAC, 0, 0, 1},
      {2, 0xA3, 0xAE, 0, 0, 1}, {2, 0xA3, 0xB0, 0, 1, 0}, {2, 0xA3, 0xB9, 0, 1, 0}, {2, 0xA3, 0xBA, 0, 0, 0},
      {3, 0xA1, 0xCF, 1, 0, 0}, {3, 0xA1, 0xD0, 1, 0, 0}, {3, 0xA1, 0xDE, 1, 0, 0}, {3, 0xA1, 0xDF, 1, 0, 0},
      {3, 0xA1, 0xD1, 0, 0, 0}, {3, 0xA2, 0xAF, 0, 1, 0}, {3, 0xA2, 0xB8, 0, 1, 0}, {3, 0xA2, 0xB9, 0, 0, 0},
      {3, 0xA1, 0x4B, 0, 0, 1}, {3, 0xA1, 0x4D, 0, 0, 1}, {3, 0xA1, 0x4F, 0, 0, 1}, {3, 0xA1, 0x4C, 0, 0, 0},
      {4, 0xA3, 0xAB, 1, 0, 0}, {4, 0xA1, 0xC0, 0, 0, 0}, {4, 0xA3, 0xB0, 0, 1, 0}, {4, 0xA3, 0xAE, 0, 0, 1},
      {5, 0xA3, 0xB0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDBCSSignChar(B(c.lead), B(c.trail), c.type), c.sign) << c.type << std::hex << " " << c.lead << " " << c.trail;
    EXPECT_EQ(IsDBCSNumberChar(B(c.lead), B(c.trail), c.type), c.number) << c.type << std::hex << " " << c.lead << " " << c.trail;
    EXPECT_EQ(IsDBCSNumDotChar(B(c.lead), B(c.trail), c.type), c.dot) << c.type << std::hex << " " << c.lead << " " << c.trail;
  }
}

TEST(DoubleByte, TypeAboveZeroRequired) {
  // The type must be above zero whatever the bytes are, and each function reports its own code.
  // INT_MIN covers the far end of the refused range.
  for (int type : {0, -1, -4, INT_MIN}) {
    EXPECT_ASSERT_CODE(GetDBCSState('a', 'b', type), "CHARSTR C1441");
    EXPECT_ASSERT_CODE(IsDBCSSignChar(B(0x81), B(0x7B), type), "CHARSTR C1502");
    EXPECT_ASSERT_CODE(IsDBCSNumberChar(B(0x82), B(0x4F), type), "CHARSTR C1546");
    EXPECT_ASSERT_CODE(IsDBCSNumDotChar(B(0x81), B(0x43), type), "CHARSTR C1590");
  }
}

// GoogleTest runs suites whose names end in DeathTest before the others, so the suffix should be
// kept if this is renamed.
TEST(DoubleByteDeathTest, TypeNotAboveZeroEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(GetDBCSState('a', 0, 0), "CHARSTR C1441");
  EXPECT_INTERNAL_ERROR(IsDBCSNumDotChar(B(0x81), B(0x43), -1), "CHARSTR C1590");
}

// --- Letters and digits ----------------------------------------------------------

TEST(AlphaNumeric, TablePerType) {
  const std::vector<ByteRange> kAscii = {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}};
  // The gaps at 0xD7 and 0xF7 are the multiplication and division signs. 0x8E and 0x9E are missing
  // as well, while the 1250 table below includes both.
  const std::vector<ByteRange> kBase = {{0x8A, 0x8A}, {0x8C, 0x8C}, {0x9A, 0x9A}, {0x9C, 0x9C},
                                                 {0x9F, 0x9F}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0xFF}};
  const std::vector<ByteRange> k1250 = {
      {0x8A, 0x8A}, {0x8C, 0x8F}, {0x9A, 0x9A}, {0x9C, 0x9F}, {0xA3, 0xA3}, {0xA5, 0xA5}, {0xAA, 0xAA},
      {0xAF, 0xAF}, {0xB3, 0xB3}, {0xB9, 0xBA}, {0xBC, 0xBC}, {0xBE, 0xD6}, {0xD8, 0xF6}, {0xF8, 0xFE}};
  const std::vector<ByteRange> k1251 = {
      {0x80, 0x81}, {0x83, 0x83}, {0x8A, 0x8A}, {0x8C, 0x90}, {0x9A, 0x9A}, {0x9C, 0x9F}, {0xA1, 0xA3},
      {0xA5, 0xA5}, {0xA8, 0xA8}, {0xAA, 0xAA}, {0xAF, 0xAF}, {0xB2, 0xB4}, {0xB8, 0xB8}, {0xBA, 0xBA},
      {0xBC, 0xFF}};
  const std::vector<ByteRange> k1253 = {{0xA2, 0xA2}, {0xB8, 0xBA}, {0xBC, 0xBC}, {0xBE, 0xD1},
                                                 {0xD3, 0xFE}};
  const std::vector<ByteRange> kNone = {};
  // Several types share one table, and -6 goes with the 1250 letters rather than the base ones.
  // Together the entries cover every type from -10 to 4.
  const std::pair<int, std::vector<ByteRange>> types[] = {
      {0, kBase},   {-5, kBase},  {-7, kBase},  {-8, kBase},  {-9, kBase},  {-10, kBase},
      {-2, k1250},  {-6, k1250},  {-3, k1251},  {-4, k1253},
      {1, kNone},   {2, kNone},   {3, kNone},   {4, kNone},   {-1, kNone},  // ASCII only
  };
  // ASCII letters and digits count for all of these types, and the high ranges are added to them.
  // The conditional applies to the whole "or" expression, so the expected result is exactly 1 or
  // 0.
  for (const auto& [type, high] : types)
    for (unsigned b = 0; b < 256; ++b)
      EXPECT_EQ(IsCharAlphaNumeric(B(b), type), InRanges(b, kAscii) || InRanges(b, high) ? 1 : 0)
          << "type " << type << " " << std::hex << b;
  // Outside -10 to 4 nothing is alphanumeric, not even '0' or 'a'. That is stricter than the types
  // marked as ASCII only.
  for (int type : {5, -11, 100})
    for (unsigned b = 0; b < 256; ++b) EXPECT_EQ(IsCharAlphaNumeric(B(b), type), 0) << type << " " << std::hex << b;
  EXPECT_EQ(IsCharAlphaNumeric(B(0xE4), 1), 0);
  EXPECT_EQ(IsCharAlphaNumeric(B(0xE4), 0), 1);
}

}  // namespace
