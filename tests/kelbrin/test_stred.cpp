#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/regexpr.h"
#include "kelbrin/stred.h"
#include "kelbrin/subst.h"
#include "random_patterns.h"

namespace {

using String = ct_StrEd::String;

enum class By { Text, RegExpr, Subst };

// One search of an editor, set up from a description; the expressions live
// as long as the editor that points to them.
struct Editor {
  Editor(By by, const char* what, const char* repl, int csens, const char* text) : str(text) {
    ed.Assign(&str);
    switch (by) {
      case By::Text:
        ed.SetSearch(what, repl, csens, 1);
        break;
      case By::RegExpr:
        regexpr = ct_RegExpr(what, csens, 0);
        ed.SetSearch(&regexpr, repl, 1);
        break;
      case By::Subst:
        subst = ct_SubstExpr(what, repl, 1, csens, 0, 1);
        ed.SetSearch(&subst, 1);
        break;
    }
  }
  String str;
  ct_RegExpr regexpr;
  ct_SubstExpr subst;
  ct_StrEd ed;
};

struct ReplaceCase {
  By by;
  const char* what;
  const char* repl;
  int csens;
  const char* text;
  const char* all;        // after ReplaceAll
  const char* recursive;  // after ReplaceAllRecursive
};

TEST(StrEdReplace, AllAndRecursive) {
  const std::vector<ReplaceCase> cases = {
      {By::Text, "a", "o", 1, "banana", "bonono", "bonono"},
      {By::Text, "an", "anan", 1, "banana", "banananana", nullptr},  // recursive never ends
      {By::Text, "A", "o", 0, "BAnana", "Bonono", "Bonono"},
      {By::Text, "AN", "x", 0, "bAnan", "bxx", "bxx"},
      {By::Text, "an", "", 1, "banana", "ba", "ba"},
      {By::Text, "aa", "a", 1, "aaaa", "aa", "a"},
      {By::Text, "ab", "ba", 1, "aabb", "abab", "abba"},  // never back before a replacement
      {By::Text, "x", "y", 1, "", "", ""},
      {By::RegExpr, "$", ";", 1, "a\nb", "a;\nb;", nullptr},
      {By::RegExpr, "^", ">", 1, "ab\ncd", ">ab\n>cd", ">ab\n>cd"},
      {By::RegExpr, "x*", "-", 1, "abc", "abc", "abc"},  // its candidates are x's
      {By::RegExpr, "[0-9]+", "#", 1, "a12b345", "a#b#", "a#b#"},
      {By::RegExpr, "a?b+c", "X", 1, "babc", "bX", "bX"},
      {By::RegExpr, "!aa", "X", 1, "a", "Xa", nullptr},  // the text's start lies two bytes back
      {By::Subst, "[\\s\\t\\n]+", "\\s", 1, "a  \t b\n\nc ", "a b c ", nullptr},  // a blank for a blank
      {By::Subst, "<#1>", "#1", 1, "<<a>>", "<a>", "a"},
      {By::Subst, "\x9B#0\x8B", "#0", 1, "x\x9B" "a\x9B" "b\x8B" "c\x8By", "xa\x9B" "bc\x8By", "xabcy"},
  };
  for (const auto& c : cases) {
    Editor all(c.by, c.what, c.repl, c.csens, c.text);
    all.ed.ReplaceAll();
    EXPECT_STREQ(all.str.GetStr(), c.all) << c.what << " -> " << c.repl << " in " << c.text;
    EXPECT_EQ(all.ed.Found(), 0);
    if (!c.recursive) continue;
    Editor rec(c.by, c.what, c.repl, c.csens, c.text);
    EXPECT_EQ(rec.ed.ReplaceAllRecursive(), 1) << c.what;
    EXPECT_STREQ(rec.str.GetStr(), c.recursive) << c.what << " -> " << c.repl << " in " << c.text;
  }
}

// ReplaceAll and Search and Replace in turn, from the same start (mode 1:
// from offset start, 2: behind a first match), must leave the string and
// the editors alike.
void ExpectReplaceAllAsStepwise(By by, const char* what, const char* repl, int csens, const std::string& text,
                                unsigned mode, unsigned start) {
  Editor all(by, what, repl, csens, text.c_str());
  Editor step(by, what, repl, csens, text.c_str());
  if (by == By::RegExpr) {
    ASSERT_EQ(all.regexpr.i_Valid, 1) << what;
  }
  if (by == By::Subst) {
    ASSERT_EQ(all.subst.i_Valid, 1) << what;
  }
  switch (mode) {
    case 1:
      all.ed.Reset(start);
      step.ed.Reset(start);
      break;
    case 2:
      all.ed.Search();
      step.ed.Search();
      if (!all.ed.i_Ready) return;
      break;
  }
  all.ed.ReplaceAll();
  for (step.ed.Search(); step.ed.Found(); step.ed.Search()) step.ed.Replace();
  const std::string where = std::string(what) + " -> " + repl + " in \"" + text + "\"";
  EXPECT_STREQ(all.str.GetStr(), step.str.GetStr()) << where;
  EXPECT_EQ(all.ed.i_Pos, step.ed.i_Pos) << where;
  EXPECT_EQ(all.ed.i_Len, step.ed.i_Len) << where;
  EXPECT_EQ(all.ed.i_Ready, step.ed.i_Ready) << where;
  EXPECT_EQ(all.ed.i_Found, step.ed.i_Found) << where;
  EXPECT_EQ(all.ed.i_EmptyMatch, step.ed.i_EmptyMatch) << where;
}

// ReplaceAll works in one pass over a copy of the string; it must leave the
// string and the editor as Search and Replace in turn leave them, whatever
// the search looks at: line starts, the byte before, empty matches.
TEST(StrEdReplace, ReplaceAllAsStepwise) {
  struct Search {
    By by;
    const char* what;
    int csens;
    std::vector<const char*> repls;
  };
  const std::vector<const char*> repls = {"", "x", "\n", "aa"};
  const std::vector<Search> searches = {
      {By::Text, "a", 1, repls},       {By::Text, "A", 0, repls},       {By::Text, "ab", 1, repls},
      {By::Text, "\n", 1, repls},      {By::RegExpr, "^", 1, repls},    {By::RegExpr, "$", 1, repls},
      {By::RegExpr, "^a", 1, repls},   {By::RegExpr, "a$", 1, repls},   {By::RegExpr, "!a", 1, repls},
      {By::RegExpr, "[!a]", 1, repls}, {By::RegExpr, "a*b", 1, repls},  {By::RegExpr, "b|^", 1, repls},
      {By::RegExpr, ".", 1, repls},    {By::RegExpr, "a&b", 1, repls},  {By::RegExpr, "!^a", 1, repls},
      {By::RegExpr, "(a|\n)+", 1, repls},
      {By::Subst, "#(a)1#2b", 1, {"#2#1", ""}}, {By::Subst, "^#1$", 1, {"[#1]"}},
      {By::Subst, "#(!a)1", 1, {"x", "#1"}},     {By::Subst, "[\n]+", 1, {"\n\n", "-"}},
  };
  uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  std::vector<std::string> texts = {"", "a", "\n", "ab", "ba\n"};
  while (texts.size() < 60) {
    std::string t;
    for (unsigned n = next() % 24; n > 0; --n) t += "aab\n"[next() % 4];
    texts.push_back(t);
  }
  for (const auto& search : searches) {
    for (const char* repl : search.repls) {
      for (const auto& text : texts) {
        // From the start, from a later position, or behind a first match.
        const unsigned start = next() % (text.size() + 1);
        const unsigned mode = next() % 3;
        ExpectReplaceAllAsStepwise(search.by, search.what, repl, search.csens, text, mode, start);
      }
    }
  }
}

// The same on random patterns, whose negated terms look back several bytes
// and whose substitution elements restart behind their first match.
TEST(StrEdReplace, ReplaceAllAsStepwiseOnRandomPatterns) {
  patterntest::Random rnd(99);
  const char* const repls[] = {"", "X", "a", "\n"};
  for (int round = 0; round < 3000; ++round) {
    const std::string pattern = rnd.Pattern();
    if (!ct_RegExpr(pattern.c_str(), 1, 0).i_Valid) continue;
    const std::string text = rnd.Text("aab\n", 10);
    const unsigned mode = rnd.Below(3);
    const unsigned start = rnd.Below(static_cast<uint32_t>(text.size()) + 1);
    ExpectReplaceAllAsStepwise(By::RegExpr, pattern.c_str(), repls[rnd.Below(4)], 1, text, mode, start);
    const std::string subst = "#(" + pattern + ")1" + (rnd.Below(2) ? "b" : "");
    if (ct_SubstExpr(subst.c_str(), "<#1>", 1, 1, 0, 1).i_Valid)
      ExpectReplaceAllAsStepwise(By::Subst, subst.c_str(), "<#1>", 1, text, mode, start);
    if (HasFailure()) break;
  }
}

// Search and Replace one step at a time: where each search begins, and the
// extra step behind an empty match.
TEST(StrEdReplace, Stepping) {
  Editor e(By::Text, "a", "oo", 1, "banana");
  e.ed.Search();
  EXPECT_EQ(e.ed.Found(), 1);
  EXPECT_EQ(e.ed.GetPos(), 1);
  EXPECT_EQ(e.ed.GetLen(), 1);
  e.ed.Replace();
  EXPECT_EQ(e.ed.Found(), 0);
  EXPECT_EQ(e.ed.GetPos(), 1);  // the start of the replacement
  EXPECT_EQ(e.ed.GetLen(), 2);
  e.ed.Search();
  EXPECT_EQ(e.ed.GetPos(), 4);  // "boonana": behind the replacement
  e.ed.Search();                // without a replacement: behind the match
  EXPECT_EQ(e.ed.GetPos(), 6);
  e.ed.Search();
  EXPECT_EQ(e.ed.Found(), 0);
  e.ed.Reset(2);
  e.ed.Search();
  EXPECT_EQ(e.ed.GetPos(), 4);
  EXPECT_STREQ(e.str.GetStr(), "boonana");

  Editor empty(By::RegExpr, "$", ";", 1, "a\nb");
  std::vector<int> positions;
  for (empty.ed.Search(); empty.ed.Found(); empty.ed.Search()) {
    EXPECT_EQ(empty.ed.GetLen(), 0);
    positions.push_back(empty.ed.GetPos());
  }
  EXPECT_EQ(positions, (std::vector<int>{1, 3}));
}

// Replacements over 255 characters take the heap path; positions past
// 32,767 stay positive.
TEST(StrEdReplace, LongTexts) {
  const std::string body(300, 'x');
  Editor longRepl(By::Subst, "<#1>", "[#1]", 1, ("a<" + body + ">b").c_str());
  longRepl.ed.ReplaceAll();
  EXPECT_TRUE(longRepl.str.GetStr() == "a[" + body + "]b");
  Editor longOnce(By::Subst, "<#1>", "[#1]", 1, ("a<" + body + ">b").c_str());
  longOnce.ed.Search();
  longOnce.ed.Replace();
  EXPECT_EQ(longOnce.ed.GetLen(), 302);
  EXPECT_TRUE(longOnce.str.GetStr() == "a[" + body + "]b");

  const std::string pad(40000, 'a');
  const std::string tail(20000, '=');
  Editor far(By::Text, "b", "c", 1, (pad + "b" + tail + "b").c_str());
  far.ed.Search();
  EXPECT_EQ(far.ed.GetPos(), 40000);
  far.ed.Reset(0);
  far.ed.ReplaceAll();
  EXPECT_TRUE(far.str.GetStr() == pad + "c" + tail + "c");

  // A replace-all that would pass the longest string is refused by the
  // string, as the replacement one at a time is.
  const std::string nearlyFull = std::string(64400, '-') + std::string(600, 'a');
  for (By by : {By::Text, By::Subst}) {
    Editor grow(by, by == By::Text ? "a" : "#(a)1", by == By::Text ? "aa" : "#1#1", 1, nearlyFull.c_str());
    EXPECT_ASSERT_CODE(grow.ed.ReplaceAll(), "UTIL/STRPROT C71");
    Editor once(by, by == By::Text ? "a" : "#(a)1", by == By::Text ? "aa" : "#1#1", 1, nearlyFull.c_str());
    EXPECT_ASSERT_CODE(for (;;) { once.ed.Search(); once.ed.Replace(); }, "UTIL/STRPROT C71");
  }
}

// A recursive replacement that recreates its match stops at the bound or
// before the string would grow past its longest length.
TEST(StrEdReplace, RecursiveBound) {
  Editor same(By::Text, "a", "a", 1, "xay");
  EXPECT_EQ(same.ed.ReplaceAllRecursive(), 0);
  EXPECT_STREQ(same.str.GetStr(), "xay");

  const std::string thousand(1000, 'a');
  Editor grow(By::Text, "a", thousand.c_str(), 1, "a");
  EXPECT_EQ(grow.ed.ReplaceAllRecursive(), 0);
  EXPECT_LE(grow.str.GetLen(), String::kMaxLen);
  EXPECT_GT(grow.str.GetLen() + 999, String::kMaxLen);  // stopped at the last that fits
  EXPECT_EQ(grow.ed.Found(), 1);                         // the match it did not replace

  Editor growSubst(By::Subst, "#(a+)1", "#1#1", 1, "a");
  EXPECT_EQ(growSubst.ed.ReplaceAllRecursive(), 0);
  EXPECT_GT(growSubst.str.GetLen() * 2, String::kMaxLen);
}

TEST(StrEdCodes, Misuse) {
  String s("abc");
  ct_RegExpr invalidExpr("[a", 1, 0);
  ct_SubstExpr invalidSubst("a#1", "", 0, 1, 0, 0);
  ct_StrEd fresh;
  EXPECT_ASSERT_CODE(fresh.Assign(nullptr), "STRED C34");
  EXPECT_ASSERT_CODE(fresh.SetSearch("", "x", 1, 1), "STRED C48");
  EXPECT_ASSERT_CODE(fresh.SetSearch(static_cast<const char*>(nullptr), "x", 1, 1), "STRED C48");
  EXPECT_ASSERT_CODE(fresh.SetSearch("a", nullptr, 1, 1), "STRED C48");
  EXPECT_ASSERT_CODE(fresh.SetSearch(static_cast<ct_RegExpr*>(nullptr), "x", 1), "STRED C77");
  EXPECT_ASSERT_CODE(fresh.SetSearch(&invalidExpr, "x", 1), "STRED C77");
  EXPECT_ASSERT_CODE(fresh.SetSearch(static_cast<ct_SubstExpr*>(nullptr), 1), "STRED C95");
  EXPECT_ASSERT_CODE(fresh.SetSearch(&invalidSubst, 1), "STRED C95");
  EXPECT_ASSERT_CODE(fresh.Search(), "STRED C121");  // no search set
  fresh.SetSearch("b", "x", 1, 1);
  EXPECT_ASSERT_CODE(fresh.Search(), "STRED C121");  // no string
  fresh.Assign(&s);
  EXPECT_ASSERT_CODE(fresh.Replace(), "STRED C177");  // nothing found yet
  fresh.Reset(4);
  EXPECT_ASSERT_CODE(fresh.Search(), "STRED C123");
  fresh.Reset(0);
  fresh.Search();
  fresh.Search();  // finds nothing more
  EXPECT_ASSERT_CODE(fresh.Search(), "STRED C121");
  EXPECT_ASSERT_CODE(fresh.ReplaceAll(), "STRED C226");
  EXPECT_ASSERT_CODE(fresh.ReplaceAllRecursive(), "STRED C239");
  EXPECT_ASSERT_CODE(fresh.GetPos(), "STRED C260");
  EXPECT_ASSERT_CODE(fresh.GetLen(), "STRED C267");
}

// Search data lost behind the editor's back, one kind at a time.
TEST(StrEdCodes, MissingSearchData) {
  String s("abc");
  ct_RegExpr expr("b", 1, 0);
  ct_SubstExpr subst("b", "x", 0, 1, 0, 0);
  struct Case {
    void (*setup)(ct_StrEd&, ct_RegExpr&, ct_SubstExpr&);
    void (*spoil)(ct_StrEd&);
    const char* searchCode;
    const char* replaceCode;
  };
  const Case cases[] = {
      {[](ct_StrEd& e, ct_RegExpr&, ct_SubstExpr&) { e.SetSearch("b", "x", 1, 1); },
       [](ct_StrEd& e) { e.c_Char = '\0'; }, "STRED C139", "STRED C184"},
      {[](ct_StrEd& e, ct_RegExpr&, ct_SubstExpr&) { e.SetSearch("bc", "x", 1, 1); },
       [](ct_StrEd& e) { e.pc_Search = nullptr; }, "STRED C144", "STRED C189"},
      {[](ct_StrEd& e, ct_RegExpr& r, ct_SubstExpr&) { e.SetSearch(&r, "x", 1); },
       [](ct_StrEd& e) { e.po_RegExpr = nullptr; }, "STRED C149", "STRED C194"},
      {[](ct_StrEd& e, ct_RegExpr&, ct_SubstExpr& x) { e.SetSearch(&x, 1); },
       [](ct_StrEd& e) { e.po_SubstExpr = nullptr; }, "STRED C153", "STRED C199"},
      {[](ct_StrEd& e, ct_RegExpr&, ct_SubstExpr&) { e.SetSearch("b", "x", 1, 1); },
       [](ct_StrEd& e) { e.i_Kind = 9; }, "STRED C157", "STRED C217"},
  };
  for (const auto& c : cases) {
    ct_StrEd ed;
    ed.Assign(&s);
    c.setup(ed, expr, subst);
    ed.Search();
    ASSERT_EQ(ed.Found(), 1);
    c.spoil(ed);
    EXPECT_ASSERT_CODE(ed.Replace(), c.replaceCode);
    ed.i_Len = 0;
    EXPECT_ASSERT_CODE(ed.Search(), c.searchCode);
  }
}

TEST(StrEdDeath, SearchAfterAFailedSearch) {
  EXPECT_INTERNAL_ERROR(
      {
        String s("abc");
        ct_StrEd ed;
        ed.Assign(&s);
        ed.SetSearch("x", "y", 1, 1);
        ed.Search();
        ed.Search();
      },
      "STRED C121");
}

}  // namespace
