#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/regexpr.h"
#include "random_patterns.h"

namespace {

struct SearchCase {
  const char* pattern;
  int csens;
  int type;
  const char* text;
  int pos;
  int forward;
  int wantPos;
  unsigned wantLen;
};

std::string Describe(const SearchCase& c) {
  return std::string("pattern \"") + c.pattern + "\" csens " + std::to_string(c.csens) + " type " +
         std::to_string(c.type) + " text \"" + c.text + "\" from " + std::to_string(c.pos) +
         (c.forward ? " forward" : " anchored");
}

void RunSearchCases(const std::vector<SearchCase>& cases) {
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, c.csens, c.type);
    ASSERT_EQ(expr.i_Valid, 1) << Describe(c);
    int pos = c.pos;
    unsigned len = 12345;
    const unsigned result = expr.Search(c.text, pos, len, c.forward);
    EXPECT_EQ(pos, c.wantPos) << Describe(c);
    if (c.wantPos >= 0) {
      EXPECT_EQ(len, c.wantLen) << Describe(c);
      EXPECT_EQ(result, c.wantLen) << Describe(c);
    } else {
      EXPECT_EQ(result, 0u) << Describe(c);
    }
  }
}

TEST(RegExprSearch, ElementKinds) {
  RunSearchCases({
      {"abc", 1, 0, "xxabcx", 0, 1, 2, 3},
      {"b", 1, 0, "abc", 0, 1, 1, 1},
      {"^b", 1, 0, "a\nb", 0, 1, 2, 1},
      {"^", 1, 0, "", 0, 1, 0, 0},
      {"$", 1, 0, "abc", 0, 1, 3, 0},
      {"c$", 1, 0, "abc\nc", 0, 1, 2, 1},
      {"b.d", 1, 0, "abxd", 0, 1, 1, 3},
      {"a.c", 1, 0, "a\nc", 0, 1, -1, 0},  // '.' never takes a line feed
      {"[0-9]+", 1, 0, "ab123c", 0, 1, 2, 3},
      {"[!0-9]+", 1, 0, "12ab3", 0, 1, 2, 2},
      {"[]a", 1, 0, "a", 0, 1, -1, 0},  // an empty set matches nothing
      {"(ab)+", 1, 0, "xababa", 0, 1, 1, 4},
      {"(ab)*c", 1, 0, "ababc", 0, 1, 0, 5},
      {"(a|b)+c", 1, 0, "xabbac", 0, 1, 1, 5},
      {"x(a(b(c)))y", 1, 0, "xabcy", 0, 1, 0, 5},
      {"a)b", 1, 0, "xa", 0, 1, 1, 1},  // everything after an unmatched ')' is ignored
  });
}

TEST(RegExprSearch, EscapesSetsAndCase) {
  RunSearchCases({
      {"[\\s\\t\\n]+", 1, 0, "a \tb", 0, 1, 1, 2},
      {"\\n", 1, 0, "ab\ncd", 0, 1, 2, 1},
      {"\\b\\c\\e\\f\\o\\r\\t\\s", 1, 0, "\x08\x1F\x1B\x0C\x1E\x0D\x09 ", 0, 1, 0, 8},
      {"a\\*", 1, 0, "xa*", 0, 1, 1, 2},
      {"\\\\", 1, 0, "a\\b", 0, 1, 1, 1},
      {"\\q\\.", 1, 0, "aq.", 0, 1, 1, 2},
      {"\\[[0-9]+\\]", 1, 0, "x[12]", 0, 1, 1, 4},
      {"[a-c]+", 1, 0, "xabcd", 0, 1, 1, 3},
      {"[a-c]+", 1, 0, "ABC", 0, 1, -1, 0},
      {"[a-c]+", 0, 0, "xABcd", 0, 1, 1, 3},
      {"[-a]+", 1, 0, "x-a-", 0, 1, 1, 3},
      {"ABC", 0, 0, "xabc", 0, 1, 1, 3},
      {"ABC", 1, 0, "xabc", 0, 1, -1, 0},
      {"\xE4" "b", 0, 0, "\xC4" "b", 0, 1, 0, 2},
      // Single-byte code pages of their own compare bytes from 0x80 on exactly.
      {"\xE4" "b", 0, -2, "\xC4" "b", 0, 1, -1, 0},
      // The segment marker of the language-pair texts.
      {"\xAB[0-9]+[!\xAB\xBB]*\xBB", 0, 0, "x\xAB" "12*\xBBy", 0, 1, 1, 5},
  });
}

TEST(RegExprSearch, RepetitionNeverGivesBack) {
  RunSearchCases({
      {"a.*b", 1, 0, "axb", 0, 1, -1, 0},
      {"abc*", 1, 0, "ab", 0, 1, 0, 2},
      {"abc*", 1, 0, "abc", 0, 1, 0, 3},
      {"abc*", 1, 0, "abccc", 0, 1, 0, 5},
      {"a+", 1, 0, "baaa", 0, 1, 1, 3},
      {"ba?c", 1, 0, "bc", 0, 1, 0, 2},
      {"ba?c", 1, 0, "bac", 0, 1, 0, 3},
      {"a*a", 1, 0, "aaa", 0, 1, -1, 0},
      {"[ab]*b", 1, 0, "aab", 0, 1, -1, 0},
      {"(a*)a", 1, 0, "aaa", 0, 1, -1, 0},
      {"(ab|abc)c", 1, 0, "abc", 0, 1, -1, 0},  // the group keeps its longest alternative
      {"(ab|abc)d", 1, 0, "abcd", 0, 1, 0, 4},
      {"(a|ab)c", 1, 0, "abc", 0, 1, 0, 3},
      // A term that may be empty is still tried only where an element can begin.
      {"x*", 1, 0, "abc", 0, 1, -1, 0},
      {"x*y", 1, 0, "abyc", 0, 1, 2, 1},
      // An optional element may match at a start inside the run that failed.
      {"a?b+c", 1, 0, "babc", 0, 1, 1, 3},
      {"[x]?a+c", 1, 0, "axaac", 0, 1, 1, 4},
  });
}

TEST(RegExprSearch, FollowedByAndAlternatives) {
  RunSearchCases({
      {"a&b", 1, 0, "axb", 0, 1, 0, 3},
      {"a&b", 1, 0, "a\n\nb", 0, 1, 0, 4},
      {"a&b", 1, 0, "ba", 0, 1, -1, 0},
      {"a&b&c", 1, 0, "axbxc", 0, 1, 0, 5},
      {"a&b&c", 1, 0, "abab", 0, 1, -1, 0},
      {"a&b|c", 1, 0, "xcab", 0, 1, 1, 1},
      {"a&b|c", 1, 0, "abc", 0, 1, 0, 2},
      {"ab|abc", 1, 0, "abcd", 0, 1, 0, 3},
      {"b|abc", 1, 0, "abc", 0, 1, 0, 3},
      {"x|y|z", 1, 0, "..z.y", 0, 1, 2, 1},
      // The control-character tag pattern of the dictionary texts.
      {"\x11&\x10|\x1D|\x1C", 1, 0, "a\x1C" "b\x11" "c\x10", 0, 1, 1, 1},
  });
}

TEST(RegExprSearch, NegatedTerms) {
  RunSearchCases({
      {"!a", 1, 0, "abcd", 0, 1, 2, 0},  // the character before must not match either
      {"!a", 1, 0, "aab", 0, 1, -1, 0},
      {"!a", 1, 0, "", 0, 1, 0, 0},
      {"!^", 1, 0, "ab\ncd", 0, 1, 1, 0},
      {"!$", 1, 0, "ab", 0, 1, 0, 0},
      {"!.", 1, 0, "ab\ncd", 0, 1, -1, 0},
      {"!.", 1, 0, "ab\n\ncd", 0, 1, 3, 0},
      {"!ab", 1, 0, "abxab", 0, 1, 4, 0},
      {"!ab", 1, 0, "xyz", 0, 1, 0, 0},
      {"!(a|b)", 1, 0, "abcd", 0, 1, 3, 0},
      {"(!a)b", 1, 0, "abab", 0, 1, -1, 0},
      {"(!a)b", 1, 0, "abcb", 0, 1, 3, 1},
      {"a&!b", 1, 0, "ab", 0, 1, -1, 0},
      {"a&!b", 1, 0, "acd", 0, 1, 0, 1},
      {"!!a", 1, 0, "!a", 0, 1, -1, 0},  // a '!' inside a run is a character
  });
}

TEST(RegExprSearch, StartPositionAndAnchoredTests) {
  RunSearchCases({
      {"ab", 1, 0, "xab", 1, 0, 1, 2},
      {"ab", 1, 0, "xab", 0, 0, -1, 0},
      {"a", 1, 0, "aba", 1, 1, 2, 1},
      {"^a", 1, 0, "aa", 1, 0, -1, 0},  // line starts are judged against the whole text
      {"^a", 1, 0, "b\na", 2, 0, 2, 1},
      {"a&c", 1, 0, "abc", 0, 0, 0, 3},  // the follower is searched forward even then
  });
}

// Type 1: the lead bytes 0x81-0x9F and 0xE0-0xFC take the next byte with them.
TEST(RegExprSearch, DoubleByteText) {
  RunSearchCases({
      {"A", 1, 1, "\x82\x41\x41", 0, 1, 2, 1},  // a trail byte is no character
      {"A", 1, 0, "\x82\x41\x41", 0, 1, 1, 1},
      {"[A]", 1, 1, "\x82\x41\x41", 0, 1, 2, 1},
      {".A", 1, 1, "\x82\x41\x41", 0, 1, 0, 3},
      {".AA", 1, 1, "\x82\x41\x41", 0, 1, -1, 0},  // '.' and the search step take whole characters
      {".AA", 1, 0, "\x82\x41\x41", 0, 1, 0, 3},
      {".AA", 1, 1, "\x82\x41\x41\x41", 0, 1, 0, 4},
      {"x\x82\xA0*", 1, 1, "x\x82\xA0\x82\xA0y", 0, 1, 0, 5},
      {"[!x]+", 1, 1, "\x82xy", 0, 1, 0, 3},
      {"[!x]+", 1, 0, "\x82xy", 0, 1, 0, 1},
      {"x.?y", 1, 1, "x\x83\x79y", 0, 1, 0, 4},  // an optional '.' takes a whole character
      {".", 1, 1, "\x82", 0, 1, 0, 1},            // a cut-off lead byte counts as one byte
      {"\x82\xA0" "a", 0, 1, "\x82\xA0" "A", 0, 1, 0, 3},
  });
}

TEST(RegExprSearch, SearchSetsTheTextStart) {
  ct_RegExpr expr("b", 1, 0);
  const char text[] = "ab";
  int pos = 0;
  unsigned len = 0;
  expr.Search(text, pos, len, 1);
  EXPECT_EQ(ct_RegExpr::pc_Start, text);
}

struct ValidityCase {
  const char* pattern;
  int type;
  int valid;
};

TEST(RegExprCompile, Validity) {
  const ValidityCase cases[] = {
      {"", 0, 0},      {"!", 0, 0},      {"^*", 0, 0},     {"$+", 0, 0},     {"a|", 0, 0},
      {"a&", 0, 0},    {"*a", 0, 0},     {"]a", 0, 0},     {"|a", 0, 0},     {"&a", 0, 0},
      {"?a", 0, 0},    {"(ab", 0, 0},    {"((a)", 0, 0},   {"()", 0, 0},     {"(a|)", 0, 0},
      {"[b-a]", 0, 0}, {"[abc", 0, 0},   {"[a-", 0, 0},    {"[a-]", 0, 0},   {"a\\", 0, 0},
      {"[a\\", 0, 0},  {"a**", 0, 0},    {"a&&b", 0, 0},   {"a||b", 0, 0},   {"a|!", 0, 0},
      {"[\x82]", 1, 0}, {"[a-\x82]", 1, 0}, {"a\x82", 1, 0}, {"a\\\x82", 1, 0},
      {"[\x82]", 0, 1}, {"a\x82", 0, 1},  {"[\xA0]", 1, 1}, {"a", 0, 1},      {"!a", 0, 1},
      {"a|!b", 0, 1},  {"a)b", 0, 1},    {"(a))", 0, 1},   {"[]", 0, 1},     {"[!]", 0, 1},
      {"!!a", 0, 1},   {"\\(", 0, 1},    {"[\\]]", 0, 1},  {"a]", 0, 1},     {"(a)*", 0, 1},
      {"a&!b|c", 0, 1}, {"[!-]", 0, 1},   {"[!-]]", 0, 0},
  };
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, 1, c.type);
    EXPECT_EQ(expr.i_Valid, c.valid) << '"' << c.pattern << "\" type " << c.type;
  }
  EXPECT_EQ(ct_RegExpr().i_Valid, 0);
}

// What a pattern compiles to: the kinds, repetitions and literal bytes of the
// first term's elements.
std::string Shape(const ct_RegExpr& expr) {
  std::string out;
  for (const ct_SimpleExpr* e = expr.po_Elements; e; e = e->po_Next) {
    out += std::to_string(e->i_Kind) + "/" + std::to_string(e->i_Repeat);
    if (e->i_Kind == ct_SimpleExpr::kChar) out += std::string(":") + static_cast<char>(e->c_Char);
    if (e->i_Kind == ct_SimpleExpr::kString) out += std::string(":") + e->pc_Text;
    out += ' ';
  }
  return out;
}

TEST(RegExprCompile, RunsGiveBackTheirLastCharacterToARepetition) {
  struct ShapeCase {
    const char* pattern;
    int type;
    const char* shape;
  };
  const ShapeCase cases[] = {
      {"abc*", 0, "6/0:ab 5/2:c "},
      {"a+", 0, "5/3:a "},
      {"ab\\*?", 0, "6/0:ab 5/1:* "},  // an escaped character is given back whole
      {"x\x82\xA0", 1, "6/0:x\x82\xA0 "},
      {"x\x82\xA0+", 1, "5/0:x 6/3:\x82\xA0 "},  // both bytes are given back
      {"a]!b", 0, "6/0:a]!b "},
      {"^.[a](b)$", 0, "1/0 3/0 4/0 7/0 2/0 "},
  };
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, 1, c.type);
    ASSERT_EQ(expr.i_Valid, 1) << c.pattern;
    EXPECT_EQ(Shape(expr), c.shape) << c.pattern;
  }
}

TEST(RegExprCompile, SetsHoldBothCaseFormsWithoutCaseMode) {
  ct_RegExpr folded("[a-c]", 0, 0);
  ct_RegExpr exact("[a-c]", 1, 0);
  const char* f = folded.po_Elements->pc_Text;
  const char* x = exact.po_Elements->pc_Text;
  EXPECT_EQ(f['A'] + f['B'] + f['C'] + f['a'] + f['b'] + f['c'], 6);
  EXPECT_EQ(x['A'] + x['B'] + x['C'], 0);
  // Double-byte types list high bytes exactly; the base code page folds them.
  ct_RegExpr high0("[\xE4]", 0, 0);
  ct_RegExpr high1("[\xE4]", 0, 1);
  EXPECT_EQ(high0.po_Elements->pc_Text[0xC4], 1);
  EXPECT_EQ(high1.po_Elements->pc_Text[0xC4], 0);
  // A set always holds its own listed bytes, also one that is neither its
  // own upper nor its own lower form.
  ct_RegExpr thorn("[\xDE]", 0, 0);
  EXPECT_EQ(thorn.po_Elements->pc_Text[0xDE], 1);
  EXPECT_EQ(thorn.po_Elements->pc_Text[0xFE], 1);
  ct_RegExpr negated("[!a]", 0, 0);
  EXPECT_EQ(negated.po_Elements->pc_Text[0], 0);
  EXPECT_EQ(negated.po_Elements->pc_Text['A'], 0);
  EXPECT_EQ(negated.po_Elements->pc_Text['\n'], 1);
}

TEST(RegExprCompile, ElementConstructorStopsAtTheEndOfItsTerm) {
  const char* p = "ab.c|d";
  ct_SimpleExpr element(p, 1, 0);
  EXPECT_STREQ(p, "|d");
  EXPECT_EQ(element.i_Kind, ct_SimpleExpr::kString);
  ASSERT_NE(element.po_Next, nullptr);
  EXPECT_EQ(element.po_Next->i_Kind, ct_SimpleExpr::kAnyChar);

  const char* bad = "ab[c";
  ct_SimpleExpr invalid(bad, 1, 0);
  EXPECT_EQ(invalid.i_Kind, ct_SimpleExpr::kInvalid);  // the whole term is invalid
}

TEST(RegExprQueries, StartsNegIsCSensAndGetOrExpr) {
  EXPECT_EQ(ct_RegExpr("!a", 1, 0).StartsNeg(), 1);
  EXPECT_EQ(ct_RegExpr("(!a)b", 1, 0).StartsNeg(), 1);
  EXPECT_EQ(ct_RegExpr("((!a))", 1, 0).StartsNeg(), 1);
  EXPECT_EQ(ct_RegExpr("a(!b)", 1, 0).StartsNeg(), 0);
  EXPECT_EQ(ct_RegExpr("a|!b", 1, 0).StartsNeg(), 0);

  EXPECT_EQ(ct_RegExpr("a", 0, 0).IsCSens(), 0);
  EXPECT_EQ(ct_RegExpr("a", 1, 0).IsCSens(), 1);
  EXPECT_EQ(ct_RegExpr().IsCSens(), 1);

  ct_RegExpr chain("a&b|c|d&e", 1, 0);
  const ct_RegExpr* second = chain.GetOrExpr();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->po_Elements->c_Char, 'c');
  const ct_RegExpr* third = second->GetOrExpr();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->po_Elements->c_Char, 'd');
  EXPECT_EQ(third->GetOrExpr(), nullptr);
  EXPECT_EQ(ct_RegExpr("a&b", 1, 0).GetOrExpr(), nullptr);
}

int Find(ct_RegExpr& expr, const char* text, int from = 0) {
  int pos = from;
  unsigned len = 0;
  expr.Search(text, pos, len, 1);
  return pos;
}

TEST(RegExprCopy, DeepCopiesAreIndependent) {
  auto* original = new ct_RegExpr("(x[0-9]+|yz)&!q", 0, 0);
  original->UseOldPosis(1);
  ct_RegExpr copy(*original);
  ct_RegExpr assigned;
  assigned = *original;
  delete original;  // the copies own everything they use
  for (ct_RegExpr* e : {&copy, &assigned}) {
    EXPECT_EQ(e->i_Valid, 1);
    EXPECT_EQ(e->i_UseOldPosis, 1);
    EXPECT_EQ(e->pc_CacheText, nullptr);
    EXPECT_EQ(Find(*e, "..X12.."), 2);
  }
  const ct_RegExpr before = assigned;
  assigned = assigned;
  EXPECT_EQ(Find(assigned, "..YZ.."), 2);
  EXPECT_EQ(before.i_Valid, 1);
}

TEST(RegExprCopy, AssigningAPatternUsesExactBytesAndKeepsOldPositions) {
  ct_RegExpr expr("abc", 0, 1);
  expr.UseOldPosis(1);
  expr = "ABC";
  EXPECT_EQ(expr.i_Valid, 1);
  EXPECT_EQ(expr.i_UseOldPosis, 1);
  EXPECT_EQ(expr.IsCSens(), 1);
  EXPECT_EQ(expr.po_Elements->i_Type, 0);
  EXPECT_EQ(Find(expr, "abcABC"), 3);
  expr = "(";
  EXPECT_EQ(expr.i_Valid, 0);
}

// The candidate cache answers a later search from a position its last answer
// still covers; only old positions keep it from one Search to the next.
TEST(RegExprCache, OldPositionsKeepCandidatesUntilCleared) {
  char text[] = "xxab";
  ct_RegExpr expr("ab", 1, 0);
  expr.UseOldPosis(1);
  EXPECT_EQ(Find(expr, text), 2);
  EXPECT_EQ(expr.pc_CacheText, text);
  std::memcpy(text, "abab", 4);  // changed behind the cache's back
  EXPECT_EQ(Find(expr, text), 2);
  expr.ClearOldPosis();
  EXPECT_EQ(Find(expr, text), 0);

  std::memcpy(text, "xxab", 4);
  expr.UseOldPosis(0);
  EXPECT_EQ(Find(expr, text), 2);
  std::memcpy(text, "abab", 4);
  EXPECT_EQ(Find(expr, text), 0);
}

// Scanning one unchanged text forward match after match, as the tag marking
// does, finds the same matches with the caches kept as with fresh searches.
TEST(RegExprCache, OldPositionsFindTheSameMatchesOnAnUnchangedText) {
  const char text[] = "<b>bold</b> and <i>x</i>\n[12] [3a] <b></b> tail\n";
  for (const char* pattern : {"<[!>]*>", "<&>", "\\[[0-9]+\\]|<b>", "(<[a-z]>)+|!a", "[a-z]+&[0-9]"}) {
    std::vector<std::pair<int, unsigned>> found[2];
    for (int old = 0; old < 2; ++old) {
      ct_RegExpr expr(pattern, 1, 0);
      ASSERT_EQ(expr.i_Valid, 1) << pattern;
      expr.UseOldPosis(old);
      for (int from = 0;;) {
        int pos = from;
        unsigned len = 0;
        expr.Search(text, pos, len, 1);
        if (pos < 0) break;
        found[old].emplace_back(pos, len);
        from = pos + (len ? static_cast<int>(len) : 1);
        if (from > static_cast<int>(sizeof text) - 1) break;
      }
    }
    EXPECT_EQ(found[0], found[1]) << pattern;
    EXPECT_FALSE(found[0].empty()) << pattern;
  }
}

using Matches = std::vector<std::pair<int, unsigned>>;

// Every match of a scan over one unchanged text that searches on behind each
// match, one byte on behind an empty one.
Matches ScanMatches(ct_RegExpr& expr, const std::string& text, int old) {
  Matches found;
  expr.UseOldPosis(old);
  for (int from = 0; from <= static_cast<int>(text.size());) {
    int pos = from;
    unsigned len = 0;
    expr.Search(text.c_str(), pos, len, 1);
    if (pos < 0) break;
    found.emplace_back(pos, len);
    from = pos + (len ? static_cast<int>(len) : 1);
  }
  return found;
}

// A negated term's candidate from a position depends on the bytes before it,
// so an answer given for an earlier position says nothing about a later one.
TEST(RegExprCache, NegatedTermsFindTheSameMatchesWithOldPositions) {
  const struct {
    const char* pattern;
    const char* text;
    Matches want;
  } cases[] = {
      {"a|!ab", "aba", {{0, 1}, {1, 0}, {2, 1}}},
      {"a|(!ab)b", "ab", {{0, 1}, {1, 1}}},
      {"x|(a|!ab)", "aba", {{0, 1}, {1, 0}, {2, 1}}},
  };
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, 1, 0);
    ASSERT_EQ(expr.i_Valid, 1) << c.pattern;
    EXPECT_EQ(ScanMatches(expr, c.text, 0), c.want) << c.pattern << " on " << c.text;
    ct_RegExpr cached(c.pattern, 1, 0);
    EXPECT_EQ(ScanMatches(cached, c.text, 1), c.want) << c.pattern << " on " << c.text << " with old positions";
  }
}

// The caches only save work: random patterns scanned over random texts find
// the same matches with old positions on as with fresh searches.
TEST(RegExprCache, OldPositionsNeverChangeAResult) {
  patterntest::Random rnd(2024);
  int compared = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::string pattern = rnd.Pattern();
    const int type = rnd.Below(4) == 0 ? 1 : 0;  // type 1: 0x82 is a lead byte
    ct_RegExpr fresh(pattern.c_str(), 1, type);
    if (!fresh.i_Valid) continue;
    ct_RegExpr cached(fresh);
    for (int t = 0; t < 4; ++t) {
      const std::string text = rnd.Text(type ? "aab\n\x82" : "aab\n", 12);
      ASSERT_EQ(ScanMatches(cached, text, 1), ScanMatches(fresh, text, 0))
          << pattern << " type " << type << " on \"" << text << "\"";
      ++compared;
    }
  }
  EXPECT_GT(compared, 5000);
}

TEST(RegExprCache, ClearOldPosisReachesFollowersAndGroups) {
  ct_RegExpr expr("(a|b)&c", 1, 0);
  expr.UseOldPosis(1);
  EXPECT_EQ(Find(expr, "xacb"), 1);
  ct_RegExpr* groupTerm = expr.po_Elements->po_Group;
  EXPECT_NE(expr.po_NextTerm->pc_CacheText, nullptr);
  EXPECT_NE(groupTerm->pc_CacheText, nullptr);
  expr.ClearOldPosis();
  EXPECT_EQ(expr.po_NextTerm->pc_CacheText, nullptr);
  EXPECT_EQ(groupTerm->pc_CacheText, nullptr);
  EXPECT_EQ(groupTerm->po_NextTerm->pc_CacheText, nullptr);
}

TEST(RegExprHostile, DeepNestingIsInvalidNotACrash) {
  const int deep = 100000;
  const std::string tooDeep = std::string(deep, '(') + "a" + std::string(deep, ')');
  EXPECT_EQ(ct_RegExpr(tooDeep.c_str(), 1, 0).i_Valid, 0);

  const int limit = ct_RegExpr::kMaxGroupDepth;
  const std::string atLimit = std::string(limit, '(') + "a*" + std::string(limit, ')') + "b";
  ct_RegExpr nested(atLimit.c_str(), 1, 0);
  ASSERT_EQ(nested.i_Valid, 1);
  const std::string past = std::string(limit + 1, '(') + "a" + std::string(limit + 1, ')');
  EXPECT_EQ(ct_RegExpr(past.c_str(), 1, 0).i_Valid, 0);
  EXPECT_EQ(Find(nested, "xxaab"), 2);
  ct_RegExpr copy(nested);
  EXPECT_EQ(Find(copy, std::string(5000, 'a').c_str()), -1);
}

TEST(RegExprHostile, LongChainsCompileCopyAndDestroyWithoutRecursion) {
  std::string elements;
  for (int i = 0; i < 200000; ++i) elements += ".a";
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "xa";
  ct_RegExpr many(elements.c_str(), 1, 0);
  ASSERT_EQ(many.i_Valid, 1);
  ct_RegExpr copy(many);
  int pos = 0;
  unsigned len = 0;
  copy.Search(text.c_str(), pos, len, 1);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(len, text.size());

  std::string alternatives;
  for (int i = 0; i < 100000; ++i) alternatives += "a|";
  alternatives += "b";
  ct_RegExpr either(alternatives.c_str(), 1, 0);
  ASSERT_EQ(either.i_Valid, 1);
  ct_RegExpr eitherCopy(either);
  EXPECT_EQ(Find(eitherCopy, "xxb"), 2);
}

TEST(RegExprHostile, FollowerChainsEndQuickly) {
  const std::string as(20000, 'a');
  std::string failing;
  for (int i = 0; i < 60; ++i) failing += "a&";
  failing += "b";
  ct_RegExpr never(failing.c_str(), 1, 0);
  EXPECT_EQ(Find(never, as.c_str()), -1);

  std::string found = failing.substr(0, failing.size() - 2);
  ct_RegExpr always(found.c_str(), 1, 0);
  int pos = 0;
  unsigned len = 0;
  always.Search(as.c_str(), pos, len, 1);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(len, 60u);

  // Negated terms and groups around the followers, which the chain search
  // cannot shortcut, still end.
  ct_RegExpr negated("!(x|y)&a&a&a&b", 1, 0);
  EXPECT_EQ(Find(negated, std::string(2000, 'a').c_str()), -1);
  std::string optionals;
  for (int i = 0; i < 3000; ++i) optionals += "x?";
  ct_RegExpr optional(optionals.c_str(), 1, 0);
  EXPECT_EQ(Find(optional, as.c_str()), -1);
}

// Terms that fail only after a long repetition, tried at every position of a
// long line.
TEST(RegExprHostile, LongRepetitionsBeforeAMissingCharacterEndQuickly) {
  const std::string line(30000, 'a');
  std::string pairs;
  for (int i = 0; i < 15000; ++i) pairs += "ab";
  const struct {
    const char* pattern;
    const std::string* text;
  } cases[] = {
      {".*x", &line},    {"a.*x", &line},           {"[ab]+x", &line},    {"(a|b)*x", &line},
      {"a?(a|b)*x", &line}, {"((a|b)(a|b))*x", &line}, {"(ab)+x", &pairs}, {"b(ab)*x", &pairs},
  };
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, 1, 0);
    EXPECT_EQ(Find(expr, c.text->c_str()), -1) << c.pattern;
  }
}

void DropShortcuts(ct_RegExpr* expr) {
  for (ct_RegExpr* t = expr; t; t = t->po_NextTerm) {
    t->i_Plain = 0;
    t->i_FailMemo = 0;
    for (ct_SimpleExpr* e = t->po_Elements; e; e = e->po_Next)
      if (e->i_Kind == ct_SimpleExpr::kGroup) DropShortcuts(e->po_Group);
  }
}

// The search skips positions where a failed term must fail again and
// remembers followers that failed; that may only save work, never change a
// result. Random patterns over a small alphabet, searched with and without
// the shortcuts, must agree everywhere.
TEST(RegExprHostile, ShortcutsNeverChangeAResult) {
  uint32_t seed = 12345;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  static const char* const atoms[] = {"a",      "b",      "ab",   ".",      "[ab]", "[!a]",   "^",
                                      "$",      "(a|b)",  "(a&b)", "(b*a)", "(ab)", "(a|ab)", "(.a)",
                                      "(!a|b)", "(a&!b)", "(!b)"};
  static const char* const repeats[] = {"", "", "*", "+", "?"};
  int compared = 0;
  for (int round = 0; round < 8000; ++round) {
    std::string pattern;
    const int terms = 1 + static_cast<int>(rnd(4));
    for (int t = 0; t < terms; ++t) {
      if (t) pattern += rnd(3) ? "&" : "|";
      if (rnd(6) == 0) pattern += '!';
      const int elements = 1 + static_cast<int>(rnd(3));
      for (int e = 0; e < elements; ++e) {
        const char* atom = atoms[rnd(sizeof atoms / sizeof *atoms)];
        pattern += atom;
        if (atom[0] != '^' && atom[0] != '$') pattern += repeats[rnd(5)];
      }
    }
    const int type = rnd(3) == 0 ? 1 : 0;  // type 1: 0x82 is a lead byte
    ct_RegExpr withMemo(pattern.c_str(), 1, type);
    if (!withMemo.i_Valid) continue;
    ct_RegExpr without(withMemo);
    DropShortcuts(&without);
    std::string text;
    const int length = static_cast<int>(rnd(40));
    for (int i = 0; i < length; ++i) text += "aab\nbac\x82"[rnd(8)];
    for (int from = 0; from <= length; from += 3) {
      int p1 = from, p2 = from;
      unsigned l1 = 0, l2 = 0;
      withMemo.Search(text.c_str(), p1, l1, 1);
      without.Search(text.c_str(), p2, l2, 1);
      ASSERT_EQ(p1, p2) << pattern << " type " << type << " on \"" << text << "\" from " << from;
      if (p1 >= 0) {
        ASSERT_EQ(l1, l2) << pattern << " on \"" << text << "\" from " << from;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 1000);
}

TEST(RegExprErrors, SearchPreconditionsEndTheProgram) {
  ct_RegExpr invalid("(", 1, 0);
  int pos = 0;
  unsigned len = 0;
  EXPECT_INTERNAL_ERROR((invalid.Search("a", pos, len, 1)), "REGEXPR C1389");
  ct_RegExpr valid("a", 1, 0);
  int negative = -1;
  EXPECT_INTERNAL_ERROR((valid.Search("a", negative, len, 1)), "REGEXPR C1390");
}

// The steps check their element records; these states cannot come out of the
// compiler, so the records are altered by hand and restored afterwards.
TEST(RegExprErrors, ImpossibleElementsAreInternalErrors) {
  const char text[] = "abc";
  ct_RegExpr::pc_Start = text;
  const char* end = nullptr;

  EXPECT_ASSERT_CODE((ct_RegExpr(nullptr, 1, 0)), "REGEXPR C86");
  const char* empty = "";
  EXPECT_ASSERT_CODE((ct_SimpleExpr(empty, 1, 0)), "REGEXPR C87");

  struct KindCase {
    const char* pattern;
    int16_t kind;
    int16_t repeat;
    int step;  // 0 copy, 1 StartNormal, 2 StartNeg, 3 TestMatchExpr
    const char* code;
  };
  const KindCase cases[] = {
      {"a", 9, 0, 0, "REGEXPR C65"},    {"a", 9, 0, 1, "REGEXPR C545"},
      {"a", 5, 7, 1, "REGEXPR C568"},   {"a", 9, 0, 2, "REGEXPR C822"},
      {"^", 1, 1, 2, "REGEXPR C849"},   {"$", 2, 3, 2, "REGEXPR C849"},
      {"^", 1, 2, 3, "REGEXPR C899"},   {"$", 2, 1, 3, "REGEXPR C905"},
      {"a", 9, 0, 3, "REGEXPR C913"},   {".", 3, 4, 3, "REGEXPR C1036"},
      {"[a]", 4, 4, 3, "REGEXPR C1048"}, {"a", 5, -1, 3, "REGEXPR C1075"},
      {"ab", 6, 4, 3, "REGEXPR C1075"}, {"(a)", 7, 4, 3, "REGEXPR C1075"},
  };
  for (const auto& c : cases) {
    ct_RegExpr expr(c.pattern, 1, 0);
    ct_SimpleExpr* e = expr.po_Elements;
    const int16_t kind = e->i_Kind;
    const int16_t repeat = e->i_Repeat;
    e->i_Kind = c.kind;
    e->i_Repeat = c.repeat;
    switch (c.step) {
      case 0: EXPECT_ASSERT_CODE(ct_RegExpr copy(expr), c.code); break;
      case 1: EXPECT_ASSERT_CODE(e->StartNormal(text), c.code); break;
      case 2: EXPECT_ASSERT_CODE(e->StartNeg(text + 1), c.code); break;
      default: EXPECT_ASSERT_CODE((e->TestMatchExpr(text, end)), c.code); break;
    }
    e->i_Kind = kind;
    e->i_Repeat = repeat;
  }

  ct_RegExpr dangling("a", 1, 0);
  dangling.i_Connector = ct_RegExpr::kFollowedBy;  // a connector without a next term
  EXPECT_ASSERT_CODE(ct_RegExpr copy(dangling), "REGEXPR C1110");
  dangling.i_Connector = ct_RegExpr::kNone;

  ct_RegExpr bare("a|b", 1, 0);
  ct_RegExpr* second = bare.po_NextTerm;
  ct_SimpleExpr* elements = second->po_Elements;
  second->po_Elements = nullptr;  // a term without elements
  EXPECT_ASSERT_CODE(second->StartMatchSeq(text), "REGEXPR C1240");
  EXPECT_ASSERT_CODE((second->TestMatchSeq(text, end)), "REGEXPR C1240");
  second->po_Elements = elements;
}

}  // namespace
