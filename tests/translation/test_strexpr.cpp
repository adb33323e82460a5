#include "translation/strexpr.h"

#include <gtest/gtest.h>

#include "coll/array.h"

// Every member exists for the rule set's array.
template class gArr<ct_StrExpr, Bn_Bl>;

namespace {

using Rules = gArr<ct_StrExpr, Bn_Bl>;

int MatchAt(ct_StrExpr& rule, const char* text) {
  int pos = 0;
  unsigned len = 0;
  rule.po_Compiled->Search(text, pos, len, 1);
  return pos;
}

void Compile(ct_StrExpr& rule, const char* pattern) {
  rule.i_RegExpr = 1;
  rule.co_Pattern.Assign(pattern);
  rule.po_Compiled = new ct_RegExpr(pattern, 1, 0);
}

TEST(StrExpr, ArrayBuildsEmptyRulesInPlace) {
  Rules rules;
  rules.Ins(1, nullptr);
  const ct_StrExpr& rule = rules[1];
  EXPECT_EQ(rule.co_Pattern.GetSize(), 1u);
  EXPECT_STREQ(rule.co_Pattern.GetStr(), "");
  EXPECT_EQ(rule.po_Compiled, nullptr);
  EXPECT_EQ(rule.i_Case + rule.i_RegExpr + rule.i_Order, 0);
}

// The array moves rules as bytes while it grows and shrinks; each rule keeps
// its compiled pattern and frees it when deleted (the sanitizer build checks
// that nothing leaks or is freed twice).
TEST(StrExpr, CompiledPatternsSurviveMovesAndAreFreedWithTheirRule) {
  Rules rules;
  const char* patterns[] = {"ab+", "[0-9]+", "x", "c.d"};
  for (const char* p : patterns) {
    rules.AddFirst(nullptr);
    Compile(rules[1], p);
  }
  rules.AddLast(nullptr);  // one rule without a compiled pattern
  EXPECT_EQ(MatchAt(rules[1], "abc cxd"), 4);   // c.d
  EXPECT_EQ(MatchAt(rules[3], "no 42"), 3);     // [0-9]+
  EXPECT_EQ(rules.Delete(2), 2u);
  EXPECT_EQ(MatchAt(rules[2], "zzabbb"), -1);   // [0-9]+
  EXPECT_EQ(MatchAt(rules[3], "zzabbb"), 2);    // ab+
  EXPECT_EQ(rules.Delete(4), 0u);
  rules.DelAll();
  EXPECT_EQ(rules.GetLen(), 0u);
}

TEST(StrExpr, CopiesOwnTheirCompiledPattern) {
  auto* rule = new ct_StrExpr;
  rule->i_Case = 1;
  rule->i_Order = 2;
  Compile(*rule, "q+r");
  ct_StrExpr copy(*rule);
  EXPECT_NE(copy.po_Compiled, rule->po_Compiled);
  EXPECT_STREQ(copy.co_Pattern.GetStr(), "q+r");
  EXPECT_EQ(copy.i_Order, 2);

  ct_StrExpr assigned;
  Compile(assigned, "old");
  assigned = *rule;
  assigned = assigned;
  delete rule;  // the copies work on without it
  EXPECT_EQ(MatchAt(copy, "aqqr"), 1);
  EXPECT_EQ(MatchAt(assigned, "qr"), 0);
  EXPECT_EQ(assigned.i_Case, 1);

  const ct_StrExpr plain;
  assigned = plain;  // drops the compiled pattern
  EXPECT_EQ(assigned.po_Compiled, nullptr);
}

}  // namespace
