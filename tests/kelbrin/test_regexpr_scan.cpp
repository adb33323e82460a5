// The remembering scan against the plain one: ct_RegExpr::Search from the
// start and again behind every match, on fresh texts and along chains of
// edits that the scan follows.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kelbrin/regexpr.h"
#include "kelbrin/regexpr_scan.h"

namespace {

using Matches = std::vector<std::pair<int, int>>;

// What a tag marking finds with Search alone.
Matches Reference(ct_RegExpr& expr, const std::string& text) {
  Matches out;
  expr.UseOldPosis(1);
  for (int from = 0; from <= static_cast<int>(text.size());) {
    int pos = from;
    unsigned len = 0;
    expr.Search(text.c_str(), pos, len, 1);
    if (pos < 0 || len == 0) break;
    out.emplace_back(pos, static_cast<int>(len));
    from = pos + static_cast<int>(len);
  }
  expr.UseOldPosis(0);
  return out;
}

Matches Scanned(ct_RegExprScan& scan, const ct_RegExpr& expr, const std::string& text) {
  Matches out;
  for (const auto& m : scan.Scan(expr, text.c_str(), text.size())) out.emplace_back(m.i_Pos, m.i_Len);
  return out;
}

struct PatternCase {
  const char* pattern;
  int csens;
  int type;
  bool supported;
};

const PatternCase kPatterns[] = {
    {"<[!>]*>", 0, 0, true},  {"<[!>]*>", 1, 0, true},  {"ab", 1, 0, true},       {"a.*b", 1, 0, true},
    {"[ab]+c?", 1, 0, true},  {"x*", 1, 0, true},       {"ba?b", 0, 0, true},      {"<b>|</b>", 1, 0, false},
    {"a&b", 1, 0, false},     {"!a", 1, 0, false},      {"^a", 1, 0, false},       {"a$", 1, 0, false},
    {"(ab)+", 1, 0, false},   {"ab", 1, 1, false},      {"\\{[0-9]\\}", 1, 0, true}, {"a+b+a", 0, 0, true},
};

TEST(RegExprScan, SupportsOneTermOfBytewiseElements) {
  for (const auto& c : kPatterns) {
    ct_RegExpr expr(c.pattern, c.csens, c.type);
    ASSERT_EQ(expr.i_Valid, 1) << c.pattern;
    EXPECT_EQ(ct_RegExprScan::Supports(expr), c.supported) << c.pattern << " type " << c.type;
  }
  EXPECT_FALSE(ct_RegExprScan::Supports(ct_RegExpr()));
}

std::string RandomText(std::mt19937& rng, std::size_t n) {
  static const char kAlphabet[] = "abcAB<>/x{}5 \n";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += kAlphabet[pick(rng)];
  return s;
}

// The first match from the start, also where it is empty.
void ExpectSameFirst(ct_RegExpr& expr, const std::string& text) {
  int want = 0;
  unsigned wantLen = 0;
  expr.Search(text.c_str(), want, wantLen, 1);
  int pos = 0;
  unsigned len = 99;
  ct_RegExprScan::First(expr, text.c_str(), pos, len);
  EXPECT_EQ(pos, want) << text;
  EXPECT_EQ(len, wantLen) << text;
}

TEST(RegExprScan, FirstEqualsSearch) {
  ct_RegExpr marker("\xAB[0-9]+[!\xAB\xBB]*\xBB", 0, 0);
  ct_RegExpr empty("x*", 1, 0);
  const std::string texts[] = {"", "text \xAB" "12+\xBB rest", "\xAB \xAB" "3\xBB", "\xAB" "4", "no marker", "xx", "ax"};
  for (const std::string& text : texts) {
    ExpectSameFirst(marker, text);
    ExpectSameFirst(empty, text);
  }
}

// Random insertions, deletions and replacements, each followed by a scan
// that must equal the plain scan of the new text.
TEST(RegExprScan, EqualsPlainScanAlongEdits) {
  std::mt19937 rng(7);
  for (const auto& c : kPatterns) {
    if (!c.supported) continue;
    ct_RegExpr expr(c.pattern, c.csens, c.type);
    ct_RegExprScan scan;
    std::string text = RandomText(rng, 300);
    for (int step = 0; step < 300; ++step) {
      ASSERT_EQ(Scanned(scan, expr, text), Reference(expr, text)) << c.pattern << " step " << step;
      ExpectSameFirst(expr, text);
      const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(rng);
      const std::size_t cut = std::min<std::size_t>(text.size() - at, rng() % 4);
      text.replace(at, step % 3 == 0 ? cut : 0, RandomText(rng, step % 3 == 1 ? 0 : rng() % 4));
    }
  }
}

// Edits right at the edge of what a search read: the byte behind a match,
// the one a later search starts on, the one that ends a repetition.
TEST(RegExprScan, EditsAtTheEdgeOfASearch) {
  const struct {
    const char* before;
    const char* after;
  } kEdits[] = {
      {"<a>b<c>", "<a><<c>"},    // a later search now starts one byte earlier
      {"<a>b<c>", "<a>b<<c>"},   // an opener in front of the next tag
      {"<a>b<c>", "<a>bc>"},     // the next tag loses its opener
      {"<a b<c>", "<a>b<c>"},    // a repetition now stops earlier
      {"<a>b<c> <d>", "<a>b<c <d>"},  // a closer lost: the next tag joins
      {"x<a", "x<a>"},           // an open tag closed at the text's end
      {"x<a>", "x<a"},
  };
  ct_RegExpr tags("<[!>]*>", 0, 0);
  for (const auto& e : kEdits) {
    ct_RegExprScan scan;
    Scanned(scan, tags, e.before);
    EXPECT_EQ(Scanned(scan, tags, e.after), Reference(tags, e.after)) << e.before << " -> " << e.after;
  }
}

TEST(RegExprScan, FollowsOtherTextsAndPatterns) {
  ct_RegExpr tags("<[!>]*>", 0, 0);
  ct_RegExpr braces("\\{[0-9]\\}", 1, 0);
  ct_RegExprScan scan;
  const std::string texts[] = {"a <b>c</b> d", "", "{1} <i>", "a <b>c</b> d {2}", "<<>>", "x <b"};
  for (const std::string& text : texts) {
    EXPECT_EQ(Scanned(scan, tags, text), Reference(tags, text)) << text;
    EXPECT_EQ(Scanned(scan, braces, text), Reference(braces, text)) << text;
  }
}

// A NUL inside the given length ends the text for every search.
TEST(RegExprScan, NulInsideEndsTheText) {
  ct_RegExpr tags("<[!>]*>", 0, 0);
  ct_RegExprScan scan;
  const std::string text("<a> <b\0> <c>", 12);
  EXPECT_EQ(Scanned(scan, tags, text), (Matches{{0, 3}}));
  std::string edited = text;
  edited[6] = '>';
  EXPECT_EQ(Scanned(scan, tags, edited), (Matches{{0, 3}, {4, 3}, {9, 3}}));
}

// A keystroke in the middle of a long text: the searches before and behind
// it are taken over, even where the text moved.
TEST(RegExprScan, KeystrokeSearchesOnlyNearTheEdit) {
  ct_RegExpr tags("<[!>]*>", 0, 0);
  ct_RegExprScan scan;
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word <b>bold</b> more ";
  scan.Scan(tags, text.c_str(), text.size());
  EXPECT_EQ(scan.ReusedCount(), 0u);
  text.insert(2203, "z");
  EXPECT_EQ(Scanned(scan, tags, text), Reference(tags, text));
  EXPECT_LE(scan.SearchCount() - scan.ReusedCount(), 2u);
  text.erase(100, 1);  // a character in front of a tag
  EXPECT_EQ(Scanned(scan, tags, text), Reference(tags, text));
  EXPECT_LE(scan.SearchCount() - scan.ReusedCount(), 2u);
  // An edit that opens a tag changes the matches behind it.
  text.insert(50, "<");
  EXPECT_EQ(Scanned(scan, tags, text), Reference(tags, text));
}

}  // namespace
