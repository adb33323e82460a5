// Candidate starts of a forward search: a group that can match empty lets
// the element behind it begin the term, as an optional element does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelbrin/regexpr.h"

namespace {

struct Case {
  const char* pattern;
  const char* text;
  int wantPos;
  unsigned wantLen;
};

TEST(RegExprCandidates, AGroupThatCanBeEmptyLetsTheNextElementBegin) {
  const std::vector<Case> cases = {
      {"(a?)b", "xb", 1, 1},       {"(a*|c)b", "xb", 1, 1},   {"((a?))b", "xxb", 2, 1},
      {"(a?)(c?)b", "xb", 1, 1},   {"(a?).", "(a", 0, 1},     {"(^|x)b", "yb", -1, 0},
      {"(a?)b", "xab", 1, 2},      {"(ab)c", "xabc", 1, 3},   {"(a|b)c", "xc", -1, 0},
      {"(a?)+b", "xb", 1, 1},      {"(\n?)b", "\nb", 0, 2},
  };
  for (const Case& c : cases) {
    ct_RegExpr e(c.pattern, 1, 0);
    ASSERT_EQ(e.i_Valid, 1) << c.pattern;
    int pos = 0;
    unsigned len = 0;
    e.Search(c.text, pos, len, 1);
    EXPECT_EQ(pos, c.wantPos) << c.pattern << " on " << c.text;
    if (c.wantPos >= 0) {
      EXPECT_EQ(len, c.wantLen) << c.pattern << " on " << c.text;
    }
  }
}

// The first non-empty match anchored at or after a position is what a
// forward search from there finds, for patterns of groups that can be
// empty.
TEST(RegExprCandidates, ForwardSearchPassesNoNonEmptyStart) {
  const std::string text = "xab\nbb(a)cab";
  for (const char* pattern : {"(a?)b", "(a*|c)b+", "(x?)(a?)b", "(a?)+.", "((b?)|c)a", "(a?)$"}) {
    ct_RegExpr e(pattern, 1, 0);
    ASSERT_EQ(e.i_Valid, 1) << pattern;
    for (int from = 0; from <= static_cast<int>(text.size()); ++from) {
      int first = -1;
      for (int q = from; q <= static_cast<int>(text.size()) && first < 0; ++q) {
        int pos = q;
        unsigned len = 0;
        e.Search(text.c_str(), pos, len, 0);
        if (pos == q && len > 0) first = q;
      }
      int pos = from;
      unsigned len = 0;
      e.Search(text.c_str(), pos, len, 1);
      if (first >= 0) {
        EXPECT_EQ(pos, first) << pattern << " from " << from;
      }
    }
  }
}

}  // namespace
