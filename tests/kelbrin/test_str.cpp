/*
 * Runs tables of small operations on gStr and compares text, size, results and failure codes. A
 * row holds a lambda: RunEdits applies it to a new string and hands the outcome to ExpectSound,
 * while RunCodes expects it to fail with a given code. As each row gets its own string, rows can
 * be added or reordered freely. Broken supplies strings with a NUL inside for the closing checks.
 * CountingPolicy takes the place of the usual policy to count reallocations in static counters,
 * which have to be reset before an operation is measured.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/str.h"
#include "kelbrin/str_edit.h"
#include "kelbrin/str_query.h"
#include "kelbrin/str_shape.h"

namespace {

using Str = gStr<Bn_Bl, unsigned>;
using Op = std::function<void(Str&)>;

// Built from pointer and length, so a NUL inside the string is kept and shows in the comparison
// instead of ending the text early.
std::string Text(const Str& s) { return std::string(s.GetStr(), s.GetLen()); }

// The string holds exactly its size - 1 characters and no NUL among them.
void ExpectSound(const Str& s, const std::string& expected, const char* what) {
  EXPECT_EQ(Text(s), expected) << what;
  // The size counts the closing NUL: "abc" has size 4.
  EXPECT_EQ(s.GetSize(), expected.size() + 1) << what;
  // strlen stops at the first NUL, so a value equal to the length means that the only NUL is the
  // closing one.
  EXPECT_EQ(std::strlen(s.GetStr()), expected.size()) << what;
}

// One row of an edit table. expected is a std::string, so that a row can compute it, as
// Many(40000, 'y') does.
struct EditCase {
  const char* what;
  const char* start;
  Op op;
  std::string expected;
};

void RunEdits(const std::vector<EditCase>& cases) {
  for (const auto& c : cases) {
    Str s(c.start);
    c.op(s);
    ExpectSound(s, c.expected, c.what);
  }
}

// A string whose buffer holds a NUL inside, as the unchecked construction
// from n characters can make one: every member's closing check catches it.
Str Broken() { return Str("xa\0b", 4); }

std::string Many(size_t n, char c = 'x') { return std::string(n, c); }

TEST(StrBasics, EmptyCopyAndMove) {
  Str empty;
  ExpectSound(empty, "", "default");
  Str a("abc");
  Str copy(a);
  // Changing the copy and finding a unchanged shows that the two do not share a buffer.
  copy.Append('d');
  ExpectSound(a, "abc", "copy source untouched");
  ExpectSound(copy, "abcd", "copy");

  Str moved(std::move(copy));
  ExpectSound(moved, "abcd", "move target");
  // The moved-from string is read on purpose: it must be a usable empty string of size 1, not just
  // one that can be destroyed.
  ExpectSound(copy, "", "move source is left empty");
  Str target("zz");
  target = std::move(moved);
  ExpectSound(target, "abcd", "move-assigned");
  ExpectSound(moved, "", "move-assign source is left empty");
  target = a;
  ExpectSound(target, "abc", "copy-assigned");
}

TEST(StrBasics, HeaderConstructionsAndAccess) {
  // With a gStr as source the count is cut to what is there: from 4 in "abcdef" two characters
  // remain, so a count of 100 gives "ef". A start equal to the length is allowed and gives an
  // empty string; a start beyond it fails, as the "part beyond" row of StrCodes shows.
  const Str abc("abcdef");
  ExpectSound(Str("abcdef", 3), "abc", "n characters");
  ExpectSound(Str(abc, 2, 3), "cde", "part");
  ExpectSound(Str(abc, 4, 100), "ef", "part cut to what is there");
  ExpectSound(Str(abc, 6, 1), "", "part at the end");
  ExpectSound(Str(abc, 2), "ab", "first n");
  ExpectSound(Str(abc, 50), "abcdef", "first n cut to the length");
  EXPECT_EQ(abc[0], 'a');
  EXPECT_EQ(abc[5], 'f');
  Str w("abc");
  w[1] = 'B';
  ExpectSound(w, "aBc", "write through index");
}

TEST(StrAssignAppend, FiveFormsEach) {
  // The rows that pass the string's own buffer guard against a stale pointer: a change
  // reallocates, which can move the buffer and leave the argument pointing at the old one. "abc"
  // appended from its offset 1 must still give "abcbc". int32_t{...} selects the number form
  // instead of the character form. The smallest number is a case of its own, because 2147483648
  // does not fit an int32_t and the value cannot simply be negated.
  RunEdits({
      {"Assign gStr", "ab", [](Str& s) { s.Assign(Str("xyz")); }, "xyz"},
      {"Assign itself", "ab", [](Str& s) { s.Assign(s); }, "ab"},
      {"Assign text", "ab", [](Str& s) { s.Assign("longer text"); }, "longer text"},
      {"Assign empty text", "ab", [](Str& s) { s.Assign(""); }, ""},
      {"Assign own buffer", "ab", [](Str& s) { s.Assign(s.GetStr()); }, "ab"},
      {"Assign inside own buffer", "abc", [](Str& s) { s.Assign(s.GetStr() + 1); }, "bc"},
      {"Assign n bytes", "ab", [](Str& s) { s.Assign("abcdef", 4); }, "abcd"},
      {"Assign 0 bytes", "ab", [](Str& s) { s.Assign("abcdef", 0); }, ""},
      {"Assign char", "ab", [](Str& s) { s.Assign('q'); }, "q"},
      {"Assign number", "ab", [](Str& s) { s.Assign(int32_t{-42}); }, "-42"},
      {"Assign zero", "ab", [](Str& s) { s.Assign(int32_t{0}); }, "0"},
      {"Assign smallest", "", [](Str& s) { s.Assign(int32_t{INT32_MIN}); }, "-2147483648"},
      {"Append gStr", "ab", [](Str& s) { s.Append(Str("cd")); }, "abcd"},
      {"Append itself", "ab", [](Str& s) { s.Append(s); }, "abab"},
      {"Append own buffer", "ab", [](Str& s) { s.Append(s.GetStr()); }, "abab"},
      {"Append inside own buffer", "abc", [](Str& s) { s.Append(s.GetStr() + 1); }, "abcbc"},
      {"Append own bytes", "abc", [](Str& s) { s.Append(s.GetStr() + 1, 1); }, "abcb"},
      {"Append text", "ab", [](Str& s) { s.Append("cde"); }, "abcde"},
      {"Append empty text", "ab", [](Str& s) { s.Append(""); }, "ab"},
      {"Append n bytes", "ab", [](Str& s) { s.Append("xyz", 2); }, "abxy"},
      {"Append char", "ab", [](Str& s) { s.Append('!'); }, "ab!"},
      {"Append char to empty", "", [](Str& s) { s.Append('!'); }, "!"},
      {"Append number", "n=", [](Str& s) { s.Append(int32_t{12345}); }, "n=12345"},
      {"Append negative", "n=", [](Str& s) { s.Append(int32_t{-7}); }, "n=-7"},
  });
}

TEST(StrEdit, InsReplDeleteSet) {
  // Positions from 0 up to the length are valid, so 3 in "abc" means the end. Counts to remove are
  // cut to what remains: 1 + UINT_MAX would wrap to 0, yet exactly "bc" goes. In the straddling
  // row the source "bc" lies on both sides of position 2; opening the gap moves c but not b, and
  // the result must still be "ab" + "bc" + "cd". Replace by itself puts the old "abc" between a
  // and c, giving "aabcc".
  RunEdits({
      {"Ins middle", "abc", [](Str& s) { s.Ins(1, "XY", 2); }, "aXYbc"},
      {"Ins end", "abc", [](Str& s) { s.Ins(3, "XY", 2); }, "abcXY"},
      {"Ins part of text", "abc", [](Str& s) { s.Ins(0, "XY", 1); }, "Xabc"},
      {"Ins own characters", "abc", [](Str& s) { s.Ins(0, s.GetStr() + 1, 2); }, "bcabc"},
      {"Ins own straddling", "abcd", [](Str& s) { s.Ins(2, s.GetStr() + 1, 2); }, "abbccd"},
      {"Ins open for caller", "abc",
       [](Str& s) {
         // A null text only opens a gap of 2 characters at 1; the caller has to write them before
         // the string is checked.
         s.Ins(1, nullptr, 2);
         std::memset(s.GetBuf() + 1, '-', 2);
       },
       "a--bc"},
      {"Insert char", "abc", [](Str& s) { s.Insert(1, 'z'); }, "azbc"},
      {"Insert text", "abc", [](Str& s) { s.Insert(0, "pre"); }, "preabc"},
      {"Insert n of text", "abc", [](Str& s) { s.Insert(3, "xyz", 2); }, "abcxy"},
      {"Repl grows inside", "abc", [](Str& s) { s.Repl(1, 1, "XYZ", 3); }, "aXYZc"},
      {"Repl shrinks inside", "abcd", [](Str& s) { s.Repl(0, 2, "Q", 1); }, "Qcd"},
      {"Repl same length", "abc", [](Str& s) { s.Repl(1, 1, "Q", 1); }, "aQc"},
      {"Repl by nothing", "abc", [](Str& s) { s.Repl(1, 1, "", 0); }, "ac"},
      {"Repl past the end", "abc", [](Str& s) { s.Repl(2, 5, "Z", 1); }, "abZ"},
      {"Repl at the end", "abc", [](Str& s) { s.Repl(3, 0, "de", 2); }, "abcde"},
      {"Repl huge count", "abc", [](Str& s) { s.Repl(1, UINT_MAX, "Z", 1); }, "aZ"},
      {"Repl by own text", "abcd", [](Str& s) { s.Repl(0, 1, s.GetStr() + 2, 2); }, "cdbcd"},
      {"Replace by char run", "abc", [](Str& s) { s.Replace(1, 1, '-', 3); }, "a---c"},
      {"Replace by text", "abc", [](Str& s) { s.Replace(0, 1, "XY"); }, "XYbc"},
      {"Replace by n of text", "abc", [](Str& s) { s.Replace(1, 2, "WXYZ", 2); }, "aWX"},
      {"Replace by gStr", "abc", [](Str& s) { s.Replace(1, 1, Str("12")); }, "a12c"},
      {"Replace by itself", "abc", [](Str& s) { s.Replace(1, 1, s); }, "aabcc"},
      {"Delete nothing", "abc", [](Str& s) { s.Delete(1, 0); }, "abc"},
      {"Delete past end", "abc", [](Str& s) { s.Delete(1, 10); }, "a"},
      {"Delete front", "abc", [](Str& s) { s.Delete(0, 1); }, "bc"},
      {"Delete all", "abc", [](Str& s) { s.Delete(0, 3); }, ""},
      {"Delete at end", "abc", [](Str& s) { s.Delete(3, 5); }, "abc"},
      {"Delete count that would wrap", "abc", [](Str& s) { s.Delete(1, UINT_MAX); }, "a"},
      {"Set grows", "abc", [](Str& s) { s.Set(2, '-', 3); }, "ab---"},
      {"Set inside", "abc", [](Str& s) { s.Set(0, 'x', 1); }, "xbc"},
      {"Set zero count", "abc", [](Str& s) { s.Set(1, 'y', 0); }, "abc"},
      {"Set from the end", "abc", [](Str& s) { s.Set(3, 'z', 2); }, "abczz"},
      {"Cut", "abc", [](Str& s) { s.Cut(1); }, "a"},
      {"Cut at the end", "abc", [](Str& s) { s.Cut(3); }, "abc"},
      {"Cut to empty", "abc", [](Str& s) { s.Cut(0); }, ""},
  });
}

TEST(StrShape, TruncGrowExpandTab) {
  // Grow puts half of the padding, rounded down, on the left: from 2 to 5 characters there are 3
  // to add, 1 left and 2 right. A width not above the length changes nothing. ExpandTab counts
  // columns from the start of the string, through line ends: in "ab\ncd\te" the tab stands at
  // offset 5 and is filled up to 8 with 3 blanks, where a count per line would give 2.
  RunEdits({
      {"Trunc all", "  ", [](Str& s) { s.Trunc(" "); }, ""},
      {"Trunc both ends", " a b ", [](Str& s) { s.Trunc(" "); }, "a b"},
      {"Trunc set", "\t x\r\n", [](Str& s) { s.Trunc(" \n\r\t"); }, "x"},
      {"Trunc nothing", "abc", [](Str& s) { s.Trunc("x"); }, "abc"},
      {"Trunc empty", "", [](Str& s) { s.Trunc(" "); }, ""},
      {"TruncLeft", " a ", [](Str& s) { s.TruncLeft(" "); }, "a "},
      {"TruncLeft all", "   ", [](Str& s) { s.TruncLeft(" "); }, ""},
      {"TruncRight", " a ", [](Str& s) { s.TruncRight(" "); }, " a"},
      {"TruncRight all", "   ", [](Str& s) { s.TruncRight(" "); }, ""},
      {"Grow centres", "ab", [](Str& s) { s.Grow(5, '*'); }, "*ab**"},
      {"Grow even", "a", [](Str& s) { s.Grow(3, '-'); }, "-a-"},
      {"Grow by one", "a", [](Str& s) { s.Grow(2, '-'); }, "a-"},
      {"Grow empty", "", [](Str& s) { s.Grow(4, '-'); }, "----"},
      {"Grow shorter", "abc", [](Str& s) { s.Grow(2, '*'); }, "abc"},
      {"GrowLeft shorter", "abc", [](Str& s) { s.GrowLeft(2, '0'); }, "abc"},
      {"GrowLeft", "42", [](Str& s) { s.GrowLeft(5, '0'); }, "00042"},
      {"GrowRight", "ab", [](Str& s) { s.GrowRight(4, '.'); }, "ab.."},
      {"GrowRight same", "ab", [](Str& s) { s.GrowRight(2, '.'); }, "ab"},
      // 40,000 - 0 is negative as a signed 16-bit value; the padding still happens.
      {"GrowRight far", "", [](Str& s) { s.GrowRight(40000, 'y'); }, Many(40000, 'y')},
      {"ExpandTab", "a\tb", [](Str& s) { s.ExpandTab(4); }, "a   b"},
      {"ExpandTab two", "\t\t", [](Str& s) { s.ExpandTab(4); }, Many(8, ' ')},
      {"ExpandTab at a stop", "abcd\t", [](Str& s) { s.ExpandTab(4); }, "abcd    "},
      {"ExpandTab ignores lines", "ab\ncd\te", [](Str& s) { s.ExpandTab(4); }, "ab\ncd   e"},
      {"ExpandTab width 1", "\tx\t", [](Str& s) { s.ExpandTab(1); }, " x "},
      {"ExpandTab none", "abc", [](Str& s) { s.ExpandTab(8); }, "abc"},
  });
}

TEST(StrShape, CountBySet) {
  const Str s("  \tab c \t");
  // Counting stops at the first character outside the set, so the blank between b and c belongs to
  // neither count.
  EXPECT_EQ(s.CountLeft(" \t"), 3u);
  EXPECT_EQ(s.CountRight(" \t"), 2u);
  EXPECT_EQ(s.CountLeft("x"), 0u);
  EXPECT_EQ(Str("   ").CountRight(" "), 3u);
  EXPECT_EQ(Str("").CountLeft(" "), 0u);
}

// One row for members that return a number without changing the string; the comparison and the
// search tables share it.
struct CompCase {
  const char* what;
  const char* text;
  std::function<int(const Str&)> call;
  int expected;
};

TEST(StrCompare, CompToAndCompSubBothModes) {
  // How large a result is depends on the form. Against a text with case it is the difference of
  // the first unequal bytes: 0xE4 against 'a' is 228 - 97 = 131, and a longer string gives its
  // next byte less the NUL, here 'c'. The forms with n and with a char report a longer string as
  // 1. CompNum skips blanks, reads a sign and digits, ignores the tail, takes text without a
  // number as 0 and holds values beyond 32 bits at the nearest limit.
  const CompCase cases[] = {
      {"CompTo less", "abc", [](const Str& s) { return s.CompTo("abd", 1); }, 'c' - 'd'},
      {"CompTo equal", "abc", [](const Str& s) { return s.CompTo("abc", 1); }, 0},
      {"CompTo longer", "abc", [](const Str& s) { return s.CompTo("ab", 1); }, 'c'},
      {"CompTo case", "ABC", [](const Str& s) { return s.CompTo("abc", 1); }, 'A' - 'a'},
      {"CompTo no case", "ABC", [](const Str& s) { return s.CompTo("abc", 0); }, 0},
      // Exact: unsigned byte difference; without case: 0xC4 is a negative signed byte.
      {"CompTo high byte exact", "\xE4", [](const Str& s) { return s.CompTo("a", 1); }, 0xE4 - 'a'},
      {"CompTo high byte no case", "\xE4", [](const Str& s) { return s.CompTo("a", 0); }, -1},
      {"CompTo gStr", "abc", [](const Str& s) { return s.CompTo(Str("abd"), 1); }, -1},
      {"CompTo gStr no case", "abc", [](const Str& s) { return s.CompTo(Str("ABD"), 0); }, -1},
      {"CompTo n longer", "abc", [](const Str& s) { return s.CompTo("ab", 2, 1); }, 1},
      {"CompTo n equal", "ab", [](const Str& s) { return s.CompTo("ab", 2, 1); }, 0},
      {"CompTo n differs", "aa", [](const Str& s) { return s.CompTo("ab", 2, 1); }, 'a' - 'b'},
      {"CompTo n no case", "abc", [](const Str& s) { return s.CompTo("AB", 2, 0); }, 1},
      {"CompTo n no case equal", "ab", [](const Str& s) { return s.CompTo("AB", 2, 0); }, 0},
      {"CompTo char equal", "a", [](const Str& s) { return s.CompTo('a', 1); }, 0},
      {"CompTo char longer", "ab", [](const Str& s) { return s.CompTo('a', 1); }, 1},
      {"CompTo char greater", "b", [](const Str& s) { return s.CompTo('a', 1); }, 1},
      {"CompTo char empty", "", [](const Str& s) { return s.CompTo('a', 1); }, -1},
      {"CompTo char signed", "\xE4", [](const Str& s) { return s.CompTo('a', 1); }, -1},
      {"CompTo char no case", "a", [](const Str& s) { return s.CompTo('A', 0); }, 0},
      {"CompSub prefix", "abc", [](const Str& s) { return s.CompSub(0, "ab", 1); }, 0},
      {"CompSub inside", "abc", [](const Str& s) { return s.CompSub(1, "bc", 1); }, 0},
      {"CompSub case", "abc", [](const Str& s) { return s.CompSub(1, "BC", 1); }, 'b' - 'B'},
      {"CompSub no case", "abc", [](const Str& s) { return s.CompSub(1, "BC", 0); }, 0},
      {"CompSub past end", "abc", [](const Str& s) { return s.CompSub(2, "cd", 1); }, -'d'},
      {"CompSub empty at end", "abc", [](const Str& s) { return s.CompSub(3, "", 1); }, 0},
      {"CompSub n", "abc", [](const Str& s) { return s.CompSub(0, "abx", 2, 1); }, 0},
      {"CompSub n no case", "abc", [](const Str& s) { return s.CompSub(0, "ABx", 2, 0); }, 0},
      {"CompSub gStr", "abc", [](const Str& s) { return s.CompSub(0, Str("ab"), 1); }, 0},
      {"CompSub gStr no case", "abc", [](const Str& s) { return s.CompSub(1, Str("BD"), 0); }, -1},
      {"CompSub char", "abc", [](const Str& s) { return s.CompSub(1, 'b', 1); }, 0},
      {"CompSub char at end", "abc", [](const Str& s) { return s.CompSub(3, 'a', 1); }, -1},
      {"CompSub char no case", "abc", [](const Str& s) { return s.CompSub(0, 'A', 0); }, 0},
      {"CompNum equal", "42", [](const Str& s) { return s.CompNum(42); }, 0},
      {"CompNum blanks and tail", " \t-5x", [](const Str& s) { return s.CompNum(-5); }, 0},
      {"CompNum no number", "abc", [](const Str& s) { return s.CompNum(0); }, 0},
      {"CompNum plus", "+7", [](const Str& s) { return s.CompNum(8); }, -1},
      {"CompNum greater", "12", [](const Str& s) { return s.CompNum(-3); }, 1},
      {"CompNum saturates up", "99999999999", [](const Str& s) { return s.CompNum(INT32_MAX); }, 0},
      {"CompNum saturates down", "-99999999999", [](const Str& s) { return s.CompNum(INT32_MIN); }, 0},
      {"CompNum smallest", "-2147483648", [](const Str& s) { return s.CompNum(INT32_MIN); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(Str(c.text)), c.expected) << c.what;
}

TEST(StrSearch, FirstAndLastGiveOffsetsFromTheBeginning) {
  // The position is where the search may begin, while the result counts from the beginning of the
  // string: First("bc", 2, 1) in "abcbc" gives 3, not 1. Last also looks only from that position
  // on and takes the rightmost start: in "aaa" the text "aa" is found at 1, overlapping the one at
  // 0. -1 means not found, since 0 is a valid offset.
  const CompCase cases[] = {
      {"First char none", "abc", [](const Str& s) { return s.First('x', 0, 1); }, -1},
      {"First char from pos", "abc", [](const Str& s) { return s.First('c', 1, 1); }, 2},
      {"First char at end", "abc", [](const Str& s) { return s.First('a', 3, 1); }, -1},
      {"First char before pos", "abca", [](const Str& s) { return s.First('a', 1, 1); }, 3},
      {"First char no case", "abc", [](const Str& s) { return s.First('B', 0, 0); }, 1},
      {"First char case", "abc", [](const Str& s) { return s.First('B', 0, 1); }, -1},
      {"First text", "abcbc", [](const Str& s) { return s.First("bc", 2, 1); }, 3},
      {"First text no case", "abc", [](const Str& s) { return s.First("BC", 0, 0); }, 1},
      {"First text none", "abc", [](const Str& s) { return s.First("bc", 2, 1); }, -1},
      {"First gStr", "abc", [](const Str& s) { return s.First(Str("c"), 1, 1); }, 2},
      {"First gStr no case", "abc", [](const Str& s) { return s.First(Str("C"), 0, 0); }, 2},
      {"Last char", "abca", [](const Str& s) { return s.Last('a', 1, 1); }, 3},
      {"Last char only before pos", "abcd", [](const Str& s) { return s.Last('a', 1, 1); }, -1},
      {"Last char no case", "abca", [](const Str& s) { return s.Last('A', 0, 0); }, 3},
      {"Last text", "abab", [](const Str& s) { return s.Last("ab", 0, 1); }, 2},
      {"Last text overlapping", "aaa", [](const Str& s) { return s.Last("aa", 0, 1); }, 1},
      {"Last text no case", "abab", [](const Str& s) { return s.Last("AB", 0, 0); }, 2},
      {"Last text none", "abab", [](const Str& s) { return s.Last("ab", 3, 1); }, -1},
      {"Last gStr", "abab", [](const Str& s) { return s.Last(Str("b"), 0, 1); }, 3},
      {"Last gStr no case", "abab", [](const Str& s) { return s.Last(Str("A"), 1, 0); }, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(Str(c.text)), c.expected) << c.what;
}

TEST(StrSearch, OffsetsBeyondSignedSixteenBits) {
  std::string text = Many(40000, 'a');
  // 39,000 is above 32,767; held in a signed 16-bit value it would read as -26,536.
  text[39000] = 'b';
  const Str s(text.c_str());
  EXPECT_EQ(s.First('b', 0, 1), 39000);
  EXPECT_EQ(s.First("ba", 33000, 0), 39000);
  EXPECT_EQ(s.Last('a', 0, 1), 39999);
}

TEST(StrHash, SignedSixteenBitProduct) {
  // The hash is the product of the first, middle and last character, the middle at length / 2,
  // wrapped to a signed 16-bit value. For "a", 97 * 97 * 97 = 912,673; less 13 * 65,536 that is
  // 60,705, which reads as -4,831. With one character all three factors are the same one. An empty
  // string has no factors and gives 0.
  const struct {
    const char* text;
    int16_t hash;
  } cases[] = {
      {"", 0},
      {"a", -4831},      // 97^3 kept to 16 bits
      {"abc", 23590},    // 98 * 97 * 99
      {"ab", 14084},     // the middle of two characters is the second
      {"\xFF", -1},      // bytes are signed
      {"\xE4z\x81", -24920},  // 'z' * -28 * -127
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.text).GetHash(), c.hash) << c.text;
}

TEST(StrLimit, HoldsUpTo65534Characters) {
  Str s(Many(65533).c_str());
  s.Append('y');
  EXPECT_EQ(s.GetLen(), 65534u);
  // 65,534 characters and the closing NUL make 65,535, the largest size that fits 16 bits.
  EXPECT_EQ(s.GetSize(), 65535u);
  EXPECT_EQ(s[65533], 'y');
  Str t;
  t.Set(0, 'z', 65534);
  EXPECT_EQ(t.GetLen(), 65534u);
}

// One row for a call that must fail: op breaks a rule or a limit, and code is what the failed
// check has to report.
struct CodeCase {
  const char* what;
  Op op;
  const char* code;
};

// start defaults to "abc", where 3 is the last valid position and 4 the first invalid one; the
// limit test passes a full string instead.
void RunCodes(const std::vector<CodeCase>& cases, const char* start = "abc") {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new string per row: a closing check fails after the contents were changed, so the string
    // is not used again.
    Str s(start);
    EXPECT_ASSERT_CODE(c.op(s), c.code);
  }
}

TEST(StrCodes, PreconditionsOfTheHeaderMembers) {
  // The casts of nullptr pick the const char* form among the overloads. s[3] in "abc" fails
  // although the closing NUL stands there: an index must be below the length, whereas an insert
  // may also be at the length and so fails only from 4 on. A count larger than the text given,
  // such as 3 for "ab", is refused and not cut.
  RunCodes({
      {"from null", [](Str&) { Str t(static_cast<const char*>(nullptr)); }, "UTIL/STR H56"},
      {"n from null", [](Str&) { Str t(nullptr, 1); }, "UTIL/STR H59"},
      {"part beyond", [](Str& s) { Str t(s, 4, 1); }, "UTIL/STR H65"},
      {"index at length", [](Str& s) { (void)s[3]; }, "UTIL/STR H148"},
      {"index of empty", [](Str&) { const Str e; (void)e[0]; }, "UTIL/STR H148"},
      {"first n of empty", [](Str&) { Str t(Str(), 1); }, "UTIL/STR H179"},
      {"cut beyond", [](Str& s) { s.Cut(4); }, "UTIL/STR H222"},
      {"insert char beyond", [](Str& s) { s.Insert(4, 'x'); }, "UTIL/STR H239"},
      {"insert NUL", [](Str& s) { s.Insert(0, '\0'); }, "UTIL/STR H239"},
      {"insert null", [](Str& s) { s.Insert(0, static_cast<const char*>(nullptr)); }, "UTIL/STR H258"},
      {"insert n too few", [](Str& s) { s.Insert(0, "ab", 3); }, "UTIL/STR H277"},
      {"replace run beyond", [](Str& s) { s.Replace(4, 1, ' ', 1); }, "UTIL/STR H313"},
      {"replace null", [](Str& s) { s.Replace(0, 1, static_cast<const char*>(nullptr)); }, "UTIL/STR H335"},
      {"replace n too few", [](Str& s) { s.Replace(0, 1, "ab", 3); }, "UTIL/STR H357"},
      {"replace gStr beyond", [](Str& s) { s.Replace(4, 0, Str("x")); }, "UTIL/STR H375"},
      // The header form forwards an empty text to Ins, which takes no count 0.
      {"insert empty text", [](Str& s) { s.Insert(0, ""); }, "UTIL/STRPROT C17"},
  });
}

TEST(StrCodes, PreconditionsAndClosingChecksOfTheLibraryMembers) {
  // A code belongs to the check that fires, which can lie in another member: Trunc with a null set
  // reports the C138 of CountRight, and TruncLeft the C124 of CountLeft. Repl has two closing
  // checks: Repl(0, 1) on "abc" leaves text behind the replaced part and ends in C71, while
  // Repl(2, 5) reaches the end and ends in C83.
  RunCodes({
      {"First char", [](Str& s) { s.First('a', 4, 1); }, "UTIL/STR C31"},
      {"First text", [](Str& s) { s.First("a", 4, 1); }, "UTIL/STR C51"},
      {"First gStr", [](Str& s) { s.First(Str("a"), 4, 0); }, "UTIL/STR C71"},
      {"Last char", [](Str& s) { s.Last('a', 4, 1); }, "UTIL/STR C91"},
      {"Last text", [](Str& s) { s.Last("a", 4, 1); }, "UTIL/STR C111"},
      {"Last gStr", [](Str& s) { s.Last(Str("a"), 4, 0); }, "UTIL/STR C131"},
      {"CompSub char", [](Str& s) { s.CompSub(4, 'a', 1); }, "UTIL/STR C163"},
      {"CompSub text", [](Str& s) { s.CompSub(4, "a", 1); }, "UTIL/STR C180"},
      {"CompSub n", [](Str& s) { s.CompSub(4, "a", 1, 1); }, "UTIL/STR C198"},
      {"CompSub gStr", [](Str& s) { s.CompSub(4, Str("a"), 0); }, "UTIL/STR C215"},
      {"Assign NUL", [](Str& s) { s.Assign('\0'); }, "UTIL/STR C308"},
      {"Assign null", [](Str& s) { s.Assign(static_cast<const char*>(nullptr)); }, "UTIL/STR C322"},
      {"Assign n null", [](Str& s) { s.Assign(nullptr, 1); }, "UTIL/STR C339"},
      {"Assign n holding NUL", [](Str& s) { s.Assign("a\0b", 3); }, "UTIL/STR C342"},
      {"Assign broken gStr", [](Str& s) { s.Assign(Broken()); }, "UTIL/STR C357"},
      {"Append NUL", [](Str& s) { s.Append('\0'); }, "UTIL/STR C382"},
      {"Append null", [](Str& s) { s.Append(static_cast<const char*>(nullptr)); }, "UTIL/STR C395"},
      {"Append n null", [](Str& s) { s.Append(nullptr, 1); }, "UTIL/STR C419"},
      {"Append n holding NUL", [](Str& s) { s.Append("a\0b", 3); }, "UTIL/STR C423"},
      {"Append broken gStr", [](Str& s) { s.Append(Broken()); }, "UTIL/STR C446"},
      {"Ins beyond", [](Str& s) { s.Ins(4, "x", 1); }, "UTIL/STRPROT C17"},
      {"Ins count 0", [](Str& s) { s.Ins(0, "x", 0); }, "UTIL/STRPROT C17"},
      {"Ins holding NUL", [](Str& s) { s.Ins(1, "a\0", 2); }, "UTIL/STRPROT C28"},
      {"Repl beyond", [](Str& s) { s.Repl(4, 0, "x", 1); }, "UTIL/STRPROT C43"},
      {"Repl inside holding NUL", [](Str& s) { s.Repl(0, 1, "\0x", 2); }, "UTIL/STRPROT C71"},
      {"Repl at end holding NUL", [](Str& s) { s.Repl(2, 5, "\0", 1); }, "UTIL/STRPROT C83"},
      {"Delete beyond", [](Str& s) { s.Delete(4, 1); }, "UTIL/STRMANIP C17"},
      {"Grow by NUL", [](Str& s) { s.Grow(6, '\0'); }, "UTIL/STRMANIP C69"},
      {"GrowLeft by NUL", [](Str& s) { s.GrowLeft(6, '\0'); }, "UTIL/STRMANIP C91"},
      {"GrowRight by NUL", [](Str& s) { s.GrowRight(6, '\0'); }, "UTIL/STRMANIP C113"},
      {"CountLeft null", [](Str& s) { s.CountLeft(nullptr); }, "UTIL/STRMANIP C124"},
      {"CountLeft empty set", [](Str& s) { s.CountLeft(""); }, "UTIL/STRMANIP C124"},
      {"CountRight empty set", [](Str& s) { s.CountRight(""); }, "UTIL/STRMANIP C138"},
      {"Trunc null set", [](Str& s) { s.Trunc(nullptr); }, "UTIL/STRMANIP C138"},
      {"TruncLeft empty set", [](Str& s) { s.TruncLeft(""); }, "UTIL/STRMANIP C124"},
      {"TruncRight empty set", [](Str& s) { s.TruncRight(""); }, "UTIL/STRMANIP C138"},
      {"Set beyond", [](Str& s) { s.Set(4, 'x', 1); }, "UTIL/STRMANIP C239"},
      {"Set NUL", [](Str& s) { s.Set(0, '\0', 1); }, "UTIL/STRMANIP C239"},
      {"ExpandTab width 0", [](Str& s) { s.ExpandTab(0); }, "UTIL/STRMANIP C259"},
  });
}

TEST(StrCodes, ClosingChecksCatchANulInside) {
  // None of these calls removes the NUL: Delete(0, 1) turns x, a, NUL, b into a, NUL, b, and Set
  // only overwrites x. Position and count are valid, so the failure comes from the check after the
  // change.
  const struct {
    const char* what;
    Op op;
    const char* code;
  } cases[] = {
      {"Delete", [](Str& s) { s.Delete(0, 1); }, "UTIL/STRMANIP C38"},
      {"Trunc", [](Str& s) { s.Trunc("x"); }, "UTIL/STRMANIP C170"},
      {"TruncLeft", [](Str& s) { s.TruncLeft("x"); }, "UTIL/STRMANIP C202"},
      {"TruncRight", [](Str& s) { s.TruncRight("x"); }, "UTIL/STRMANIP C223"},
      {"Set", [](Str& s) { s.Set(0, 'y', 1); }, "UTIL/STRMANIP C248"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Str s = Broken();
    EXPECT_ASSERT_CODE(c.op(s), c.code);
  }
}

// A change that would pass 65,534 characters fails with the member's own
// closing-check line before the buffer is touched.
TEST(StrCodes, GrowthPastTheLimit) {
  // full is at the limit and over is one past it. Both must outlive the table, whose lambdas refer
  // to over.
  const std::string full = Many(65534);
  const std::string over = Many(65535);
  // Starting from the full string, a single extra character is enough: Repl(0, 1, "yy", 2) would
  // end at 65,535, and appending the string to itself at 131,068. The rows for Assign and the
  // constructors do not build on that start and bring a text of 65,535 characters themselves.
  RunCodes({
      {"Assign text", [&](Str& s) { s.Assign(over.c_str()); }, "UTIL/STR C326"},
      {"Assign n", [&](Str& s) { s.Assign(over.c_str(), 65535); }, "UTIL/STR C342"},
      {"Append char", [](Str& s) { s.Append('y'); }, "UTIL/STR C385"},
      {"Append text", [](Str& s) { s.Append("y"); }, "UTIL/STR C408"},
      {"Append n", [](Str& s) { s.Append("y", 1); }, "UTIL/STR C423"},
      {"Append gStr", [](Str& s) { s.Append(Str("y")); }, "UTIL/STR C446"},
      {"Append itself", [](Str& s) { s.Append(s); }, "UTIL/STR C446"},
      {"Append number", [](Str& s) { s.Append(int32_t{1}); }, "UTIL/STR C372"},
      {"Ins", [](Str& s) { s.Ins(0, "y", 1); }, "UTIL/STRPROT C28"},
      {"Repl inside", [](Str& s) { s.Repl(0, 1, "yy", 2); }, "UTIL/STRPROT C71"},
      {"Repl at end", [](Str& s) { s.Repl(65534, 0, "y", 1); }, "UTIL/STRPROT C83"},
      {"Set", [](Str& s) { s.Set(65534, 'y', 1); }, "UTIL/STRMANIP C248"},
      {"Grow", [](Str& s) { s.Grow(65535, 'y'); }, "UTIL/STRMANIP C69"},
      {"GrowLeft", [](Str& s) { s.GrowLeft(65535, 'y'); }, "UTIL/STRMANIP C91"},
      {"GrowRight", [](Str& s) { s.GrowRight(70000, 'y'); }, "UTIL/STRMANIP C113"},
      {"from text", [&](Str&) { Str t(over.c_str()); }, "UTIL/STR H56"},
      {"from n", [&](Str&) { Str t(over.c_str(), 65535); }, "UTIL/STR H59"},
  },
           full.c_str());
  // 65,533 characters and a tab are 65,534 and still fit. The tab at offset 65,533 has to be
  // filled up to 65,536, so 3 blanks replace 1 character and the limit is passed. The tab is last,
  // which is why the code is the one of Repl at the end.
  Str tab((Many(65533) + "\t").c_str());
  EXPECT_ASSERT_CODE(tab.ExpandTab(8), "UTIL/STRPROT C83");
}

// Repeats failures from the tables above, now expected to end the program. googletest runs suites
// whose name ends in DeathTest before the others.
TEST(StrCodesDeathTest, EndTheProgram) {
  Str s("abc");
  EXPECT_INTERNAL_ERROR(s.First('a', 4, 1), "UTIL/STR C31");
  EXPECT_INTERNAL_ERROR(s.Assign('\0'), "UTIL/STR C308");
  EXPECT_INTERNAL_ERROR(Broken().Delete(0, 1), "UTIL/STRMANIP C38");
}

// A policy that records every reallocation, to see that each change makes
// exactly one, to the new exact size.
struct CountingPolicy {
  // Static, because gStr gets the policy as a type and calls it without an object; the counters
  // are thus shared by all CountedStr strings.
  static inline int i_Calls = 0;
  static inline uint32_t u_LastSize = 0;
  static void* Realloc(void* p, uint16_t size) {
    ++i_Calls;
    u_LastSize = size;
    return Bn_ST::Realloc(p, size);
  }
  static void Free(void* p) { Bn_ST::Free(p); }
};
using CountedStr = gStr<CountingPolicy, unsigned>;

TEST(StrStorage, EveryChangeReallocatesOnceToTheExactSize) {
  // The operations all change the length of "abcd", so one reallocation is due in each row. Grow
  // pads both ends, from 4 to 9 characters with 2 left and 3 right, and the shrinking Repl also
  // moves the rest of the text, yet neither may take a second one.
  const struct {
    const char* what;
    std::function<void(CountedStr&)> op;
  } cases[] = {
      {"Assign", [](CountedStr& s) { s.Assign("longer"); }},
      {"Append char", [](CountedStr& s) { s.Append('x'); }},
      {"Append text", [](CountedStr& s) { s.Append("xyz"); }},
      {"Ins", [](CountedStr& s) { s.Ins(1, "xy", 2); }},
      {"Repl grow", [](CountedStr& s) { s.Repl(1, 1, "xyz", 3); }},
      {"Repl shrink", [](CountedStr& s) { s.Repl(0, 3, "x", 1); }},
      {"Delete", [](CountedStr& s) { s.Delete(1, 2); }},
      {"Set", [](CountedStr& s) { s.Set(3, 'x', 4); }},
      {"Trunc", [](CountedStr& s) { s.Trunc("a"); }},
      {"Grow", [](CountedStr& s) { s.Grow(9, '-'); }},
      {"Cut", [](CountedStr& s) { s.Cut(2); }},
  };
  for (const auto& c : cases) {
    CountedStr s("abcd");
    // Set back after construction, so that calls made for building "abcd" do not count.
    CountingPolicy::i_Calls = 0;
    c.op(s);
    EXPECT_EQ(CountingPolicy::i_Calls, 1) << c.what;
    // GetSize includes the NUL and the buffer has no spare room: after Cut(2) the last request
    // must be for 3 bytes.
    EXPECT_EQ(CountingPolicy::u_LastSize, s.GetSize()) << c.what;
  }
}

}  // namespace
