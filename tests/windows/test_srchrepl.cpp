// The options of the find, replace and fold commands: defaults, compiling,
// searching one row, the replacement with its registers, and the limits.
#include "windows/srchrepl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/regexpr.h"
#include "platform/dusmora/errorbox.h"

namespace {

// Exercises the parameter objects behind find, replace and fold by compiling them and searching
// one row of text at a time. The search cases fill the text fields and flags, call Compile, then
// go through Find, which packs the position and length that Search writes back into a Hit for
// comparison. The replacement cases depend on that order, because CopyReplacement yields nothing
// until a search has hit. Hit's own defaults, -1 and 0, equal the result expected of a search that
// finds nothing.
struct Hit {
  int pos = -1;
  int len = 0;
  bool operator==(const Hit&) const = default;
};

// The position works both ways: it goes into Search as the offset to start from and comes back as
// the place of the hit, or -1.
Hit Find(ct_MatchParams& p, const char* text, int from) {
  int16_t pos = static_cast<int16_t>(from);
  uint16_t len = 0;
  p.Search(text, pos, len);
  return {pos, len};
}

// Lets a failed comparison print as {pos,len}. It has to stay in the namespace of Hit, where
// argument-dependent lookup finds it for gtest.
std::ostream& operator<<(std::ostream& os, const Hit& h) { return os << "{" << h.pos << "," << h.len << "}"; }

TEST(SearchParams, DefaultsOfTheThreeObjects) {
  const ct_SearchParams s;
  const ct_ReplaceParams r;
  const ct_FoldParams f;
  for (const ct_MatchParams* p : {static_cast<const ct_MatchParams*>(&s), static_cast<const ct_MatchParams*>(&r),
                                  static_cast<const ct_MatchParams*>(&f)}) {
    EXPECT_EQ(p->i_Lang, 0);
    EXPECT_EQ(p->i_Scope, 1);
    EXPECT_EQ(p->b_WholeWords, 0);
    EXPECT_EQ(p->i_Direction, 1);
    EXPECT_EQ(p->i_Origin, 1);
    EXPECT_EQ(p->b_RegExpr, 0);
    EXPECT_EQ(p->b_CaseSens, 0);
  }
  EXPECT_STREQ(s.co_Pattern.GetStr(), "");
  EXPECT_EQ(s.pco_RegExpr, nullptr);
  EXPECT_EQ(r.b_Confirm, 1);
  EXPECT_EQ(r.pco_SubstExpr, nullptr);
  EXPECT_EQ(f.i_Mode, 2);
  EXPECT_EQ(f.i_Above + f.i_Below + f.b_KeepFolding, 0);
  EXPECT_EQ(f.pco_RegExpr1, nullptr);
  EXPECT_EQ(f.pco_RegExpr2, nullptr);
  // Not one of the locals above but the shared object, so this check relies on nothing having
  // filled its pattern earlier in the same process.
  EXPECT_FALSE(co_SearchParams.IsSet());
}

struct SearchCase {
  const char* name;
  const char* pattern;
  int regexpr;
  int csens;
  int lang;
  const char* text;
  int from;
  int compiled;
  Hit hit;
};

TEST(SearchParams, CompileAndSearchOneRow) {
  // The table keeps only the c_str() pointer, so this string must outlive the loop. Its length is
  // kMaxText, 1023, as the hit of the last case shows.
  const std::string longest(ct_MatchParams::kMaxText, 'q');
  // Positions count from the start of the row, not from the offset: searching "xAbc abc" from 2
  // passes over the hit at 1 and gives 5. The "\x82" literals are split from the letters behind
  // them because 'a' would otherwise be read as a further hex digit.
  const SearchCase cases[] = {
      {"plain without case", "abc", 0, 0, 0, "xAbc abc", 0, 1, {1, 3}},
      {"plain with case", "abc", 0, 1, 0, "xAbc abc", 0, 1, {5, 3}},
      {"plain from an offset", "abc", 0, 0, 0, "xAbc abc", 2, 1, {5, 3}},
      {"plain, nothing there", "abd", 0, 0, 0, "xAbc abc", 0, 1, {-1, 0}},
      {"expression with case", "[a-c]+", 1, 1, 0, "xAbc", 0, 1, {2, 2}},
      {"expression without case", "[a-c]+", 1, 0, 0, "xAbc", 0, 1, {1, 3}},
      {"an empty match has length 0", "^", 1, 0, 0, "xAbc", 0, 1, {0, 0}},
      // The trail byte of a double-byte character is no match of its own.
      {"byte-wise for type 0", "a", 0, 1, 0, "\x82" "a" "a", 0, 1, {1, 1}},
      {"double-byte for type 1", "a", 0, 1, 1, "\x82" "a" "a", 0, 1, {2, 1}},
      {"double-byte without case for type 1", "A", 0, 0, 1, "\x82" "a" "a", 0, 1, {2, 1}},
      {"the longest pattern", longest.c_str(), 0, 1, 0, longest.c_str(), 0, 1, {0, 1023}},
  };
  for (const SearchCase& c : cases) {
    ct_SearchParams p;
    p.co_Pattern.Assign(c.pattern);
    p.b_RegExpr = static_cast<int16_t>(c.regexpr);
    p.b_CaseSens = static_cast<int16_t>(c.csens);
    p.i_Lang = static_cast<int16_t>(c.lang);
    ASSERT_EQ(p.Compile(), c.compiled) << c.name;
    // A plain pattern compiles successfully without creating an expression object, so a null
    // pointer here is no sign of failure.
    EXPECT_EQ(p.pco_RegExpr != nullptr, c.regexpr == 1) << c.name;
    EXPECT_EQ(Find(p, c.text, c.from), c.hit) << c.name;
  }
}

TEST(SearchParams, CompileRefusesEmptyBrokenAndOverlongPatterns) {
  struct Case {
    const char* name;
    // The two long patterns check the limit from both sides of 16 bits: 1024 is one past it, while
    // 40000 would turn into -25536 in a signed 16-bit length and so look short.
    std::string pattern;
    int regexpr;
  } cases[] = {
      {"empty plain", "", 0},
      {"empty expression", "", 1},
      {"broken expression", "ab(", 1},
      {"one character too long", std::string(ct_MatchParams::kMaxText + 1, 'a'), 0},
      {"far too long", std::string(40000, 'a'), 1},
  };
  for (const Case& c : cases) {
    ct_SearchParams p;
    p.co_Pattern.Assign(c.pattern.c_str());
    p.b_RegExpr = static_cast<int16_t>(c.regexpr);
    EXPECT_EQ(p.Compile(), 0) << c.name;
    EXPECT_EQ(p.pco_RegExpr, nullptr) << c.name;
  }
}

// A failed Compile leaves nothing a later search could use: Find Next after
// a bad expression finds nothing rather than searching with the old one.
TEST(SearchParams, AFailedCompileLeavesNoExpression) {
  ct_SearchParams p;
  p.b_RegExpr = 1;
  p.co_Pattern.Assign("b+");
  ASSERT_EQ(p.Compile(), 1);
  EXPECT_EQ(Find(p, "abb", 0), (Hit{1, 2}));
  p.co_Pattern.Assign("b+(");
  EXPECT_EQ(p.Compile(), 0);
  EXPECT_EQ(p.pco_RegExpr, nullptr);
  // IsSet still answers true because the broken text stays in the pattern field; it does not tell
  // whether a search can succeed.
  EXPECT_TRUE(p.IsSet());
  EXPECT_EQ(Find(p, "abb", 0), (Hit{-1, 0}));
  p.co_Pattern.Assign("a");
  EXPECT_EQ(p.Compile(), 1);
  EXPECT_EQ(Find(p, "abb", 0), (Hit{0, 1}));
}

std::string Replacement(ct_ReplaceParams& p, std::size_t cap = 1024) {
  std::string buf(cap, '\x7f');
  if (!p.CopyReplacement(buf.data(), cap)) return "<none>";
  return buf.c_str();
}

TEST(ReplaceParams, SubstitutionWithRegisters) {
  // The character after the closing parenthesis names the register: "#([a-z]+)0 #([0-9]+)1" on
  // "key 42" puts "key" in 0 and "42" in 1, so "#1-#0" gives "42-key". Registers also work in
  // plain patterns, where "#0" stands for the gap between the texts around it. A dot is literal
  // there, which is why "a.b" passes over "aab" and hits at 4.
  struct Case {
    const char* name;
    const char* pattern;
    const char* replace;
    int regexpr;
    const char* text;
    Hit hit;
    const char* replacement;
  } cases[] = {
      {"two registers swapped", "#([a-z]+)0 #([0-9]+)1", "#1-#0", 1, "key 42", {0, 6}, "42-key"},
      {"registers A and Z", "#([a-z]+)A=#([a-z]+)Z", "#Z=#A", 1, "x ab=cd", {2, 5}, "cd=ab"},
      {"a gap kept in a register", "<#0>", "[#0]", 0, "a<bc>d", {1, 4}, "[bc]"},
      {"literal text", "a.b", "x", 0, "aab a.b", {4, 3}, "x"},
      {"without case", "ABC", "d", 0, "xabc", {1, 3}, "d"},
  };
  for (const Case& c : cases) {
    ct_ReplaceParams p;
    p.co_Pattern.Assign(c.pattern);
    p.co_Replace.Assign(c.replace);
    p.b_RegExpr = static_cast<int16_t>(c.regexpr);
    ASSERT_EQ(p.Compile(), 1) << c.name;
    EXPECT_EQ(Replacement(p), "<none>") << c.name;  // no hit yet
    EXPECT_EQ(Find(p, c.text, 0), c.hit) << c.name;
    EXPECT_EQ(Replacement(p), c.replacement) << c.name;
  }
}

TEST(ReplaceParams, AReplacementOnlyGoesIntoABufferItFits) {
  ct_ReplaceParams p;
  p.b_RegExpr = 1;
  p.co_Pattern.Assign("#([a-z]+)0");
  // Four copies of a 400-character register make 1,600 characters from a replacement text of only
  // eight, so the size needed is known only after the hit.
  p.co_Replace.Assign("#0#0#0#0");
  ASSERT_EQ(p.Compile(), 1);
  const std::string word(400, 'w');
  EXPECT_EQ(Find(p, word.c_str(), 0), (Hit{0, 400}));
  EXPECT_EQ(Replacement(p, 1601), std::string(1600, 'w'));
  EXPECT_EQ(Replacement(p, 1600), "<none>");  // 1,600 characters need 1,601 bytes
  // The default buffer of 1,024 bytes is refused as well; the text is not cut to fit.
  EXPECT_EQ(Replacement(p), "<none>");
}

// Validate returning 0 blames the replacement, while 1 after a failed Compile points to the
// pattern. With an empty pattern and "#9" it gives 1, so the pattern comes first even though the
// replacement names a register nobody set.
TEST(ReplaceParams, ValidateNamesTheFieldAtFault) {
  struct Case {
    const char* name;
    std::string pattern;
    std::string replace;
    int regexpr;
    int compiled;
    int valid;
  } cases[] = {
      {"both well formed", "a+", "b", 1, 1, 1},
      {"empty pattern", "", "#9", 1, 0, 1},
      {"malformed pattern", "a(", "b", 1, 0, 1},
      {"replacement names an unset register", "#(a)0", "#5", 1, 0, 0},
      {"replacement names an unset register behind text", "#(a)0", "x#0y#7", 1, 0, 0},
      {"overlong pattern", std::string(1024, 'a'), "b", 0, 0, 1},
      {"overlong replacement", "a", std::string(1024, 'b'), 0, 0, 0},
  };
  for (const Case& c : cases) {
    ct_ReplaceParams p;
    p.co_Pattern.Assign(c.pattern.c_str());
    p.co_Replace.Assign(c.replace.c_str());
    p.b_RegExpr = static_cast<int16_t>(c.regexpr);
    EXPECT_EQ(p.Compile(), c.compiled) << c.name;
    // One bad half is enough to leave no substitution: the pattern "a(" does so although its
    // replacement "b" is well formed.
    EXPECT_EQ(p.pco_SubstExpr != nullptr, c.compiled == 1) << c.name;
    EXPECT_EQ(p.Validate(), c.valid) << c.name;
  }
}

TEST(FoldParams, CompileByModeAndTheMessagesOfBadExpressions) {
  struct Case {
    const char* name;
    int mode;
    int regexpr;
    std::string expr1;
    std::string expr2;
    int compiled;
    // Texts expected in the error boxes, in order. An empty expression that the mode needs fails
    // without a box, whereas a malformed or overlong one is named.
    std::vector<std::string> reported;
  } cases[] = {
      {"mode 1 needs only the first", 1, 1, "a+", "", 1, {}},
      {"mode 2 ignores a broken second", 2, 1, "a+", "(", 1, {}},
      {"mode 3 needs the second", 3, 1, "a+", "", 0, {}},
      {"mode 4 with both", 4, 1, "a+", "b", 1, {}},
      {"no first expression", 1, 0, "", "b", 0, {}},
      {"plain texts compile nothing", 3, 0, "(", "[", 1, {}},
      {"broken first", 1, 1, "a(", "", 0, {"a("}},
      {"both broken", 4, 1, "a(", "[b", 0, {"a(", "[b"}},
      {"broken second", 3, 1, "a", "[b", 0, {"[b"}},
      {"overlong first", 1, 0, std::string(1024, 'x'), "", 0, {std::string(1024, 'x')}},
  };
  for (const Case& c : cases) {
    // Created anew before Compile, so that its list holds the messages of this case alone.
    dusmora::RecordingFileErrors boxes;
    ct_FoldParams p;
    p.i_Mode = static_cast<int16_t>(c.mode);
    p.b_RegExpr = static_cast<int16_t>(c.regexpr);
    p.co_Expr1.Assign(c.expr1.c_str());
    p.co_Expr2.Assign(c.expr2.c_str());
    EXPECT_EQ(p.Compile(), c.compiled) << c.name;
    // The expressions stand or fall together: in mode 3 with "a" and "[b", the first pointer must
    // be null too, although "a" itself is well formed.
    const bool withExprs = c.compiled == 1 && c.regexpr == 1;
    EXPECT_EQ(p.pco_RegExpr1 != nullptr, withExprs) << c.name;
    EXPECT_EQ(p.pco_RegExpr2 != nullptr, withExprs && c.mode >= 3) << c.name;
    // Must stop the test on a mismatch, since the loop below indexes said by the expected count.
    ASSERT_EQ(boxes.said.size(), c.reported.size()) << c.name;
    for (std::size_t i = 0; i < c.reported.size(); ++i) {
      EXPECT_EQ(boxes.said[i].code, dusmora::kBadExpression) << c.name;
      EXPECT_NE(boxes.said[i].text.find(c.reported[i]), std::string::npos) << c.name << ": " << boxes.said[i].text;
    }
  }
}

TEST(FoldParams, SearchesTheCurrentExpressionWithItsLanguage) {
  // The row holds the bytes 0x82 'a' 'a' 'b'. With type 1 the first two form one character, so "a"
  // hits at 2, and "b" hits at 3. Both rounds expect the same positions, so plain texts and
  // expressions must respect the type alike.
  for (int regexpr : {0, 1}) {
    ct_FoldParams p;
    p.i_Mode = 3;
    p.b_RegExpr = static_cast<int16_t>(regexpr);
    p.co_Expr1.Assign("a");
    p.co_Expr2.Assign("b");
    p.i_Lang1 = 1;  // double-byte: the trail byte 'a' is no hit
    ASSERT_EQ(p.Compile(), 1);
    const char* text = "\x82" "a" "ab";
    p.b_FirstExpr = 1;
    EXPECT_EQ(Find(p, text, 0), (Hit{2, 1})) << regexpr;
    // Switching between the two expressions takes effect at the next search, without another
    // Compile.
    p.b_FirstExpr = 0;
    EXPECT_EQ(Find(p, text, 0), (Hit{3, 1})) << regexpr;
  }
}

// Searching an object that never got a pattern raises an internal error, unlike the search after a
// failed Compile above, which just finds nothing. The three classes report different codes, so the
// code tells which search was called too early.
TEST(SearchParams, SearchingWithoutAPatternOrSubstitutionIsAnInternalError) {
  ct_SearchParams s;
  ct_ReplaceParams r;
  ct_FoldParams f;
  EXPECT_ASSERT_CODE(Find(s, "x", 0), "SRCHREPL C70");
  EXPECT_ASSERT_CODE(Find(r, "x", 0), "SRCHREPL H104");
  EXPECT_ASSERT_CODE(Find(f, "x", 0), "SRCHREPL C249");
  EXPECT_INTERNAL_ERROR(Find(s, "x", 0), "SRCHREPL C70");
}

}  // namespace
