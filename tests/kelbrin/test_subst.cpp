#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/subst.h"

namespace {

constexpr int kLiteral = 0;
constexpr int kRegExpr = 1;

// The substitution for the last match, read through both query forms.
std::string Substitution(ct_SubstExpr& e) {
  const unsigned n = e.GetSubstLen();
  std::string out(n + 1, '?');
  EXPECT_EQ(e.CopySubstString(out.data(), out.size()), n);
  EXPECT_EQ(out[n], '\0');
  out.resize(n);
  return out;
}

std::string Register(ct_SubstExpr& e, char reg) {
  const unsigned n = e.GetSubLen(reg);
  std::string out(n + 1, '?');
  EXPECT_EQ(e.CopySubString(reg, out.data(), out.size()), n);
  out.resize(n);
  return out;
}

struct ParseCase {
  const char* search;
  const char* subst;
  int mode;
  int valid;
};

TEST(SubstExprParse, Validity) {
  const std::vector<ParseCase> cases = {
      {"<#1>", "[#1]", kLiteral, 1},
      {"#(a)1#(b)2", "#2#1", kLiteral, 1},
      {"#(a)1#2b", "#1#2", kLiteral, 1},     // a tag behind a captured element
      {"#((ab)+)1", "#1", kRegExpr, 1},     // nested parentheses
      {"#(a\\)b)1", "#1", kLiteral, 1},     // an escaped ')' does not close
      {"a#-b", "", kLiteral, 1},            // a '#' that begins no tag is text
      {"abc#", "x", kLiteral, 1},
      {"abc", "", kLiteral, 1},             // an empty substitution
      {"a\\#1", "\\#1", kLiteral, 1},       // escaped: no tag, no reference
      {"", "x", kLiteral, 0},
      {"#1abc", "", kLiteral, 0},           // a tag without a previous element
      {"abc#1", "", kLiteral, 0},           // ends with a tag
      {"a#1#2b", "", kLiteral, 0},          // a tag behind a tag
      {"a#1b#1c", "", kLiteral, 0},         // register used twice
      {"#()1", "", kLiteral, 0},
      {"#(a)", "", kLiteral, 0},            // no register character
      {"#(a)-", "", kLiteral, 0},
      {"#(a)1#(b)1", "", kLiteral, 0},
      {"#(a", "", kLiteral, 0},             // never closed
      {"#(a#b)1", "", kLiteral, 0},         // '#' inside
      {"#(a\\", "", kLiteral, 0},
      {"a#1b", "#5", kLiteral, 0},          // reference to a free register
      {"a#1b", "#", kLiteral, 0},
      {"a#1b", "x#!", kLiteral, 0},         // '#' names no register
      {"[a", "", kRegExpr, 0},              // the element does not compile
      {"a#1[b", "#1", kRegExpr, 0},
      {"#([)1", "#1", kRegExpr, 0},
      {"a[", "", kLiteral, 1},              // the same text is fine as a literal
  };
  for (const auto& c : cases) {
    ct_SubstExpr e(c.search, c.subst, c.mode, 1, 0, 0);
    EXPECT_EQ(e.i_Valid, c.valid) << "search \"" << c.search << "\" subst \"" << c.subst << "\" mode " << c.mode;
  }
}

TEST(SubstExprParse, BrokenSearchPatternKeepsNoSubstitution) {
  ct_SubstExpr broken("abc#1", "xyz", kLiteral, 1, 0, 0);
  EXPECT_EQ(broken.po_Subst, nullptr);
  ct_SubstExpr empty;
  EXPECT_EQ(empty.i_Valid, 0);
  for (const auto& r : empty.ao_Registers) EXPECT_EQ(r.i_Kind, -1);
}

struct MatchCase {
  const char* search;
  const char* subst;
  int mode;
  int csens;
  int type;
  int escapes;
  const char* text;
  int from;
  int wantPos;
  unsigned wantLen;
  const char* wantSubst;
};

void RunMatchCases(const std::vector<MatchCase>& cases) {
  for (const auto& c : cases) {
    ct_SubstExpr e(c.search, c.subst, c.mode, c.csens, c.type, c.escapes);
    const std::string what = std::string("search \"") + c.search + "\" subst \"" + c.subst + "\" in \"" + c.text + "\"";
    ASSERT_EQ(e.i_Valid, 1) << what;
    int pos = c.from;
    unsigned len = 999;
    const unsigned result = e.Search(c.text, pos, len);
    EXPECT_EQ(pos, c.wantPos) << what;
    EXPECT_EQ(e.i_Found, c.wantPos >= 0) << what;
    if (c.wantPos < 0) continue;
    EXPECT_EQ(len, c.wantLen) << what;
    EXPECT_EQ(result, c.wantLen) << what;
    EXPECT_EQ(Substitution(e), c.wantSubst) << what;
  }
}

TEST(SubstExprSearch, RegistersAndElements) {
  RunMatchCases({
      {"<#1>", "[#1]", kLiteral, 1, 0, 0, "x<abc>y", 0, 1, 5, "[abc]"},
      {"<#1>", "[#1]", kLiteral, 1, 0, 0, "<a><bc>", 3, 3, 4, "[bc]"},
      {"#([0-9])0#([0-9][0-9][0-9])1#([,.xy])2", "#0|#1|#2", kRegExpr, 1, 0, 0, "1234,5", 0, 0, 5, "1|234|,"},
      {"#([0-9])0#([0-9][0-9][0-9])1#([,.xy])2", "#0", kRegExpr, 1, 0, 0, "12a4", 0, -1, 0, ""},
      {"a#1b#2c", "#2#1", kLiteral, 1, 0, 0, "a12b34c", 0, 0, 7, "3412"},
      {"#(a)1#2b", "#2#1", kLiteral, 1, 0, 0, "xa--b", 0, 1, 4, "--a"},
      {"#(x)a#(y)Z", "#A#z", kLiteral, 1, 0, 0, "xy", 0, 0, 2, "xy"},  // letters in either case
      {"a#-b", "!", kLiteral, 1, 0, 0, "a#-a#-b", 0, 3, 4, "!"},
      {"ABC", "", kLiteral, 0, 0, 0, "xabcx", 0, 1, 3, ""},
      {"#(a)1BC", "#1", kLiteral, 0, 0, 0, "xAbc", 0, 1, 3, "A"},    // anchored, without case
      {"#(a)1BC", "#1", kLiteral, 1, 0, 0, "xAbc", 0, -1, 0, ""},
      {"#([a-z]+)1#2;", "#2#1", kRegExpr, 1, 0, 0, "12 ab  ;", 0, 3, 5, "  ab"},
      {"^a", "", kRegExpr, 1, 0, 0, "x\na", 1, 2, 1, ""},           // line starts from the text start
      {"^a", "", kRegExpr, 1, 0, 0, "xa", 1, -1, 0, ""},
      {"$", ";", kRegExpr, 1, 0, 0, "ab", 0, 2, 0, ";"},
      {"x*", "", kRegExpr, 1, 0, 0, "abc", 0, -1, 0, ""},
  });
}

// A failing element restarts the chain one character behind the first
// element's match start, not behind its end.
TEST(SubstExprSearch, RestartRule) {
  RunMatchCases({
      {"aa#(b)1", "#1", kLiteral, 1, 0, 0, "aaab", 0, 1, 3, "b"},
      {"ab#(c)1", "", kLiteral, 1, 0, 0, "abxabc", 0, 3, 3, ""},
      {"a#1b", "#1", kLiteral, 1, 0, 0, "aXaYb", 0, 0, 5, "XaY"},  // the gap spans later a's
      {"#([0-9]+)1#(x)2", "#1", kRegExpr, 1, 0, 0, "12 34x", 0, 3, 3, "34"},
      {"#([0-9]+)1#(x)2", "#1", kRegExpr, 1, 0, 0, "12 34", 0, -1, 0, ""},
      // A lone lead byte at the end counts as one byte: no step past the NUL.
      {"#(.)1#(x)2", "#1", kRegExpr, 1, 1, 0, "a\x95", 0, -1, 0, ""},
  });
}

TEST(SubstExprSearch, Escapes) {
  RunMatchCases({
      {"a\\sb", "", kLiteral, 1, 0, 0, "a b", 0, 0, 3, ""},
      {"\\#", "", kLiteral, 1, 0, 0, "x#", 0, 1, 1, ""},
      {"a\\\\n", "", kLiteral, 1, 0, 0, "a\\n", 0, 0, 3, ""},          // a backslash and n
      {"\\e\\f\\n\\r\\t\\o\\c", "", kLiteral, 1, 0, 0, "-\x1B\x0C\x0A\x0D\x09\x1E\x1F", 0, 1, 7, ""},
      {"\\q\\b", "", kLiteral, 1, 0, 0, "\\q\\b", 0, 0, 4, ""},        // other backslashes stay
      {"a\\\\#1b", "", kLiteral, 1, 0, 0, "a\\#1b", 0, 0, 5, ""},   // no tag behind any backslash
      {"\x01n", "", kLiteral, 1, 0, 0, "\x01n", 0, 0, 2, ""},         // a byte 1 is a byte 1
      // Substitution escapes only when asked.
      {"<#1>", "\\t#1\\#\\\\n", kLiteral, 1, 0, 1, "<a>", 0, 0, 3, "\ta#\\n"},
      {"<#1>", "\\t#1\\#", kLiteral, 1, 0, 0, "<a>", 0, 0, 3, "\\ta\\#"},
      {"<#1>", "\\#1", kLiteral, 1, 0, 1, "<a>", 0, 0, 3, "#1"},
      // Regular-expression elements take their escapes from the expression.
      {"\\#\\s", "", kRegExpr, 1, 0, 0, "x# ", 0, 1, 2, ""},
  });
}

// 0x5C is a trail byte of the first double-byte code page, not a backslash.
TEST(SubstExprSearch, DoubleByteText) {
  RunMatchCases({
      {"\x95\x5C#1x", "#1", kLiteral, 1, 1, 0, "\x95\x5C" "abx", 0, 0, 5, "ab"},
      {"\x95\x5Cn", "", kLiteral, 1, 1, 0, "\x95\x5Cn", 0, 0, 3, ""},
      {"#(\x95\x5C)1", "[#1]", kLiteral, 1, 1, 0, "a\x95\x5C", 0, 1, 2, "[\x95\x5C]"},
      {"\\\\", "", kRegExpr, 1, 1, 0, "\x95\x5C\x5C", 0, 2, 1, ""},
  });
}

TEST(SubstExprSearch, RegisterQueries) {
  ct_SubstExpr e("#(k)1=#2;", "#1", kLiteral, 1, 0, 0);
  int pos = 0;
  unsigned len = 0;
  e.Search("a k=value; b", pos, len);
  ASSERT_EQ(pos, 2);
  EXPECT_EQ(Register(e, '1'), "k");
  EXPECT_EQ(Register(e, '2'), "value");
  EXPECT_EQ(e.GetSubLen('2'), 5u);

  // A failing search drops the match: the queries need a new one.
  pos = 0;
  e.Search("nothing", pos, len);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(e.i_Found, 0);
  EXPECT_ASSERT_CODE(e.GetSubstLen(), "SUBST C733");
}

// The copies never write past the capacity and report the full length.
TEST(SubstExprSearch, CopiesRespectTheCapacity) {
  ct_SubstExpr e("<#1>", "[#1]", kLiteral, 1, 0, 0);
  int pos = 0;
  unsigned len = 0;
  e.Search("<abcdef>", pos, len);
  struct Case {
    size_t cap;
    const char* subst;  // what the buffer holds
    const char* reg;
  };
  const Case cases[] = {
      {0, "", ""}, {1, "", ""}, {4, "[ab", "abc"}, {7, "[abcde", "abcdef"}, {8, "[abcdef", "abcdef"},
      {9, "[abcdef]", "abcdef"},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(e.CopySubstString(buf, c.cap), 8u) << c.cap;
    if (c.cap != 0) {
      EXPECT_STREQ(buf, c.subst) << c.cap;
    }
    EXPECT_EQ(buf[c.cap], '#') << c.cap;
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(e.CopySubString('1', buf, c.cap), 6u) << c.cap;
    if (c.cap != 0) {
      EXPECT_STREQ(buf, c.reg) << c.cap;
    }
    EXPECT_EQ(buf[c.cap], '#') << c.cap;
  }
}

TEST(SubstExprCopy, CopiesAreIndependent) {
  auto* original = new ct_SubstExpr("#(a)1#2b", "#2#1", kRegExpr, 1, 0, 0);
  ct_SubstExpr copy(*original);
  ct_SubstExpr assigned;
  assigned = *original;
  delete original;  // the copies must not point into it
  for (ct_SubstExpr* e : {&copy, &assigned}) {
    ASSERT_EQ(e->i_Valid, 1);
    EXPECT_NE(e->ao_Registers[1].po_Element, nullptr);
    EXPECT_EQ(e->ao_Registers[1].po_Element, e->po_Search);
    EXPECT_EQ(e->ao_Registers[2].po_Element, e->po_Search);
    int pos = 0;
    unsigned len = 0;
    e->Search("xa12b", pos, len);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(Substitution(*e), "12a");
  }
  ct_SubstExpr& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.i_Valid, 1);
  EXPECT_EQ(Substitution(assigned), "12a");  // the match survives too

  ct_SubstExpr invalid("#1", "", kLiteral, 1, 0, 0);
  assigned = invalid;
  EXPECT_EQ(assigned.i_Valid, 0);
  EXPECT_EQ(assigned.po_Subst, nullptr);
}

TEST(SubstExpr, CalcNumber) {
  const std::pair<char, int> cases[] = {{'0', 0}, {'9', 9},  {'A', 10}, {'Z', 35}, {'a', 10},
                                        {'z', 35}, {'#', -1}, {'(', -1}, {'\0', -1}, {'\xC4', -1}};
  for (const auto& [c, n] : cases) EXPECT_EQ(ct_SubstExpr::CalcNumber(c), n) << int(c);
}

TEST(SubstExpr, ReplPairs) {
  struct Case {
    const char* text;
    const char* pair;
    char c;
    int type;
    const char* want;
  };
  const Case cases[] = {
      {"xaay", "aa", 'b', 0, "xby"},
      {"aaaa", "aa", 'a', 0, "a"},  // the search goes on at the replaced byte
      {"ab", "b", 'x', 0, "ab"},    // not a pair
      {"\x95\x5C\x5C\x5C", "\x5C\x5C", '|', 0, "\x95|\x5C"},
      {"\x95\x5C\x5C\x5C", "\x5C\x5C", '|', 1, "\x95\x5C|"},  // a trail byte is not the pair's start
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ct_SubstExpr_Repl(text.data(), c.pair, c.c, c.type);
    EXPECT_STREQ(text.c_str(), c.want) << c.text << " type " << c.type;
  }
}

TEST(SubstExprCodes, Misuse) {
  ct_SubstExpr invalid;
  ct_SubstExpr e("<#1>", "#1", kLiteral, 1, 0, 0);
  int pos = 0;
  unsigned len = 0;
  char buf[8];
  EXPECT_ASSERT_CODE(invalid.Search("x", pos, len), "SUBST C709");
  pos = -1;
  EXPECT_ASSERT_CODE(e.Search("x", pos, len), "SUBST C710");
  EXPECT_ASSERT_CODE(invalid.TestExpr("x"), "SUBST C300");
  EXPECT_ASSERT_CODE(e.TestExpr(nullptr), "SUBST C301");
  EXPECT_ASSERT_CODE(e.GetSubstLen(), "SUBST C733");
  EXPECT_ASSERT_CODE(e.CopySubstString(buf, sizeof buf), "SUBST C776");
  EXPECT_ASSERT_CODE(e.GetSubLen('1'), "SUBST C834");
  EXPECT_ASSERT_CODE(e.CopySubString('1', buf, sizeof buf), "SUBST C865");
  EXPECT_ASSERT_CODE(ct_SubstExpr::ct_SearchElement("", 0, 1, 0, 1, 0), "SUBST C45");

  pos = 0;
  e.Search("<a>", pos, len);
  ASSERT_EQ(pos, 0);
  EXPECT_ASSERT_CODE(e.GetSubLen('#'), "SUBST C838");
  EXPECT_ASSERT_CODE(e.CopySubString('#', buf, sizeof buf), "SUBST C871");
  EXPECT_ASSERT_CODE(e.GetSubLen('2'), "SUBST C839");
  EXPECT_ASSERT_CODE(e.CopySubString('2', buf, sizeof buf), "SUBST C872");
}

// States the parser never builds, set up by hand: the queries and the copy
// still refuse them with their own codes.
TEST(SubstExprCodes, BrokenState) {
  ct_SubstExpr e("<#1>", "#1", kLiteral, 1, 0, 0);
  int pos = 0;
  unsigned len = 0;
  char buf[8];
  e.Search("<a>", pos, len);
  ASSERT_EQ(pos, 0);
  ct_SubstExpr::ct_SearchElement* last = e.po_Search->po_Next;
  e.ao_Registers[1].po_Element = last;  // a gap behind the last element
  EXPECT_ASSERT_CODE(e.GetSubstLen(), "SUBST C752");
  EXPECT_ASSERT_CODE(e.CopySubstString(buf, sizeof buf), "SUBST C802");
  EXPECT_ASSERT_CODE(e.GetSubLen('1'), "SUBST C846");
  EXPECT_ASSERT_CODE(e.CopySubString('1', buf, sizeof buf), "SUBST C879");
  e.ao_Registers[1] = {};
  EXPECT_ASSERT_CODE(e.GetSubstLen(), "SUBST C745");
  EXPECT_ASSERT_CODE(e.CopySubstString(buf, sizeof buf), "SUBST C795");

  ct_SubstExpr foreign("<#1>", "#1", kLiteral, 1, 0, 0);
  ct_SubstExpr other("a#2b", "#2", kLiteral, 1, 0, 0);
  foreign.ao_Registers[1].po_Element = other.po_Search;  // not in its own chain
  ct_SubstExpr copy;
  EXPECT_ASSERT_CODE(copy = foreign, "SUBST C274");

  ct_SubstExpr textless("<#1>", "#1", kLiteral, 1, 0, 0);
  char* text = textless.po_Search->pc_Text;
  textless.po_Search->pc_Text = nullptr;
  pos = 0;
  EXPECT_ASSERT_CODE(textless.Search("<a>", pos, len), "SUBST C325");
  textless.po_Search->pc_Text = text;

  ct_SubstExpr exprless("<#1>", "#1", kRegExpr, 1, 0, 0);
  auto* expr = exprless.po_Search->po_Expr;
  exprless.po_Search->po_Expr = nullptr;
  pos = 0;
  EXPECT_ASSERT_CODE(exprless.Search("<a>", pos, len), "SUBST C339");
  exprless.po_Search->po_Expr = expr;
}

TEST(SubstExprDeath, SearchOnAnInvalidExpression) {
  EXPECT_INTERNAL_ERROR(
      {
        ct_SubstExpr e("abc#1", "", kLiteral, 1, 0, 0);
        int pos = 0;
        unsigned len = 0;
        e.Search("abc", pos, len);
      },
      "SUBST C709");
}

}  // namespace
