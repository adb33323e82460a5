// The compiled term against the scan's own first search, from every
// position of each text: random supported patterns on random texts, and the
// cases where a table could part from the elements' tests.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kelbrin/regexpr.h"
#include "kelbrin/regexpr_scan.h"
#include "kelbrin/regexpr_term.h"

namespace {

void ExpectSameFirsts(const ct_RegExpr& expr, const std::string& text, std::size_t step = 1) {
  ct_RegExprTerm term;
  ASSERT_TRUE(term.Compile(expr));
  for (std::size_t from = 0; from <= text.size(); from += step) {
    int want = 0, got = 0;
    unsigned wantLen = 0, gotLen = 7;
    ct_RegExprScan::First(expr, text.c_str() + from, want, wantLen);
    term.First(text.c_str() + from, got, gotLen);
    ASSERT_EQ(got, want) << "from " << from << " in \"" << text << "\"";
    ASSERT_EQ(gotLen, wantLen) << "from " << from << " in \"" << text << "\"";
  }
}

TEST(RegExprTerm, CompilesWhatTheScanSupports) {
  const struct {
    const char* pattern;
    int type;
  } kCases[] = {{"<[!>]*>", 0}, {"ab", 0}, {"a|b", 0}, {"!a", 0}, {"^a", 0}, {"(ab)+", 0}, {"ab", 1}, {"a&b", 0}};
  for (const auto& c : kCases) {
    const ct_RegExpr expr(c.pattern, 1, c.type);
    ct_RegExprTerm term;
    EXPECT_EQ(term.Compile(expr), ct_RegExprScan::Supports(expr)) << c.pattern;
    EXPECT_EQ(term.IsCompiled(), ct_RegExprScan::Supports(expr)) << c.pattern;
  }
  ct_RegExprTerm term;
  EXPECT_FALSE(term.Compile(ct_RegExpr()));
  int pos = 0;
  unsigned len = 3;
  term.First("abc", pos, len);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(len, 0u);
}

// Case forms beyond ASCII, line ends for '.', strings that begin the term
// or stand behind an optional element, empty matches, a repetition longer
// than its limit.
TEST(RegExprTerm, EdgeCasesFindWhatTheScanFinds) {
  const struct {
    const char* pattern;
    int csens;
    std::string text;
  } kCases[] = {
      {"<[!>]*>", 0, "a <b>c</b> <d"},
      {"\xE4+", 0, "x\xC4\xE4 a\xE4"},
      {"[a-c]+", 0, "xAbC dcba"},
      {"a.+", 1, "ab\nc a\n a"},
      {".?x", 1, "\nx\n\nx"},
      {"x*", 1, "ab"},
      {"a?b*", 1, "ccbba"},
      {"ab+c", 0, "AB abbc ABBC"},
      {"ab?cd", 0, "xcd abcd CD"},
      {"x?abc", 0, "ab ABC xabc"},
      {"a*bcd+", 1, "bcbcdd abcd"},
      {"[!a]", 1, "aaa\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const ct_RegExpr expr(c.pattern, c.csens, 0);
    ASSERT_EQ(expr.i_Valid, 1);
    ExpectSameFirsts(expr, c.text);
  }
  // A repetition stops at its limit (65,535) and the next search goes on.
  for (const char* pattern : {"a+", "a*b?"})
    ExpectSameFirsts(ct_RegExpr(pattern, 1, 0), std::string(70000, 'a') + "b" + std::string(3, 'a'), 4465);
}

// Patterns of characters, sets, '.' and strings with every repetition.
std::string RandomPattern(std::mt19937& rng) {
  static const char* const kAtoms[] = {"a", "b", "<", ">", ".", "[ab]", "[!>]", "[a-c<]", "ab", "ba", "\xE4", "[!a\n]"};
  static const char* const kRepeats[] = {"", "", "?", "*", "+"};
  std::string p;
  const unsigned n = 1 + rng() % 4;
  for (unsigned i = 0; i < n; ++i) {
    p += kAtoms[rng() % std::size(kAtoms)];
    p += kRepeats[rng() % std::size(kRepeats)];
  }
  return p;
}

std::string RandomText(std::mt19937& rng) {
  static const char kAlphabet[] = "abcAB<>\n \xE4\xC4";
  std::string s;
  const unsigned n = rng() % 40;
  for (unsigned i = 0; i < n; ++i) s += kAlphabet[rng() % (sizeof kAlphabet - 1)];
  return s;
}

TEST(RegExprTerm, RandomPatternsFindWhatTheScanFinds) {
  std::mt19937 rng(20261227);
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    const std::string pattern = RandomPattern(rng);
    const ct_RegExpr expr(pattern.c_str(), static_cast<int>(rng() % 2), 0);
    if (!ct_RegExprScan::Supports(expr)) continue;
    SCOPED_TRACE(pattern + " csens " + std::to_string(expr.po_Elements->i_CSens));
    ExpectSameFirsts(expr, RandomText(rng));
  }
}

}  // namespace
