// The tag, number and white-space comparisons of one source/target pair,
// with the questions a user answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/messages.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/win/types.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "translation/tagrules.h"
#include "translation/tagspaces.h"
#include "window_layer_fixture.h"

namespace {

using Text = ct_TagRuleSet::Text;

// Each test writes its own rules file into dir and queues the user's answers beforehand, so a
// check with questions runs through without a person.
class TagCheck : public FreshWindowLayerTest {
 protected:
  void SetUp() override { SetUpWindowLayer("tagcheck"); }
  void TearDown() override { TearDownWindowLayer(); }

  // Puts the lines under a [TEST] header and loads that section. The fallback list is empty, so a
  // section without a valid rule leaves the set empty instead of filling it with other patterns.
  void UseRules(ct_TagRuleSet& set, const std::string& lines) {
    const std::string path = dir + "/tagtest.ini";
    testfiles::WriteAll(path, "[TEST]\n" + lines);
    set.LoadFrom(path, "TEST", {});
  }

  // The questions asked, in order, after giving the answers.
  std::vector<std::string> Asked() const {
    // The record of boxes is shared between ScriptedUser objects: this temporary one reads what
    // was collected while the test held another. A loop over cases must therefore clear the record
    // for each case.
    std::vector<std::string> out;
    for (const auto& box : win::ScriptedUser().Boxes()) out.push_back(box.text);
    return out;
  }
};

// These helpers spell out the whole English question, and the tests compare whole strings, so a
// changed message text has to be changed here as well.
std::string Missing(const char* t) { return std::string("Tag \"") + t + "\" not found, ignore?"; }
std::string Added(const char* t) { return std::string("Tag \"") + t + "\" was added to target file, ignore?"; }
std::string Order(const char* t) { return std::string("Order of tags is different - \"") + t + "\", ignore?"; }
std::string Number(const char* n) { return std::string("Number \"") + n + "\" not found, ignore?"; }

// One check of a pair. The rule lines have three digits, for regular expression, case and order,
// and then the pattern; the answers are used up in the order in which the questions come.
struct TagCase {
  const char* name;
  const char* rules;
  const char* source;
  const char* target;
  std::vector<int> answers;
  std::vector<std::string> questions;
  // False when a No ended the check. The two texts below are then not compared and may be null.
  bool result;
  const char* sourceLeft;  // the copies after a check that went on
  const char* targetLeft;
};

TEST_F(TagCheck, TagFindingsAndAnswers) {
  // A regular expression (1), compared without case (0), with the order checked (1). It matches
  // <b> and <i> alike, so one rule yields a mixed list of tags whose order can differ.
  const char* both = "1 0 1 <[bi]>\n";
  // Example: in x<b>y<b> against x<b>y the first <b> finds its partner and the second does not, so
  // there is one question, and after Yes both copies read xy. With <b>x<i>y against <i>y<b>x both
  // tags exist but stand in other places, so each source tag brings an order question.
  const TagCase cases[] = {
      {"each tag found", "0 0 0 <b>\n0 0 0 </b>\n", "A <b>bold</b> text", "Ein <b>fetter</b> Text", {}, {}, true,
       "A bold text", "Ein fetter Text"},
      {"missing tag, Yes", "0 0 0 <b>\n", "x<b>y<b>", "x<b>y", {IDYES}, {Missing("<b>")}, true, "xy", "xy"},
      {"missing tag, No", "0 0 0 <b>\n", "<b>", "none", {IDNO}, {Missing("<b>")}, false, nullptr, nullptr},
      {"added tag asked after the source's", "0 0 0 <br>\n0 0 0 <i>\n", "a<i>b", "<br>a<i>b<br>", {IDYES, IDYES},
       {Added("<br>"), Added("<br>")}, true, "ab", "ab"},
      {"another order, Yes twice", both, "<b>x<i>y", "<i>y<b>x", {IDYES, IDYES}, {Order("<b>"), Order("<i>")}, true,
       "xy", "yx"},
      {"another order, No", both, "<b>x<i>y", "<i>y<b>x", {IDNO}, {Order("<b>")}, false, nullptr, nullptr},
      {"order not checked", "1 0 0 <[bi]>\n", "<b>x<i>y", "<i>y<b>x", {}, {}, true, "xy", "yx"},
      {"without case the target's <B> counts", "1 0 0 <[bB]>\n", "<b>", "<B>", {}, {}, true, "", ""},
      {"with case <b> is missing and <B> added", "1 1 0 <[bB]>\n", "<b>", "<B>", {IDYES, IDYES},
       {Missing("<b>"), Added("<B>")}, true, "", ""},
      // A missing tag in an ordered rule leaves a place for it, so the tags
      // behind it are still expected where they stand.
      {"ordered rule, a missing tag keeps the rest in order", both, "<b>1<i>2<b>3", "<b>1<b>3", {IDYES},
       {Missing("<i>")}, true, "123", "13"},
      {"plain rule compared with its case flag", "0 1 0 <B>\n", "<b>", "<B>", {IDYES}, {Added("<B>")}, true, "<b>",
       ""},
      {"a rule's matches are gone for the next rule", "1 0 0 <[!>]*>\n0 0 0 >\n", "<a>x>", "<a>x>", {}, {}, true,
       "x", "x"},
      {"an empty match is passed over", "1 0 0 <?\n", "a<b", "a<b", {}, {}, true, "ab", "ab"},
  };
  for (const TagCase& c : cases) {
    win::ScriptedUser user;
    // Without this the boxes of the earlier cases would still be in the record and Asked() would
    // return them too.
    user.ClearRecord();
    for (int a : c.answers) user.AnswerNextBox(a);
    // A new set for each case, because each one loads a section named TEST and a set that already
    // holds a name does not read the file again.
    ct_TagRuleSet set;
    UseRules(set, c.rules);
    // CheckTags takes the matched tags out of both texts, so they are built anew here and the
    // literals of the table stay as they are.
    Text source(c.source);
    Text target(c.target);
    // The target comes first and the source second. Both have the same type, so swapped arguments
    // would compile and turn missing tags into added ones.
    EXPECT_EQ(set.CheckTags(target, source, 0), c.result) << c.name;
    EXPECT_EQ(Asked(), c.questions) << c.name;
    if (c.result) {
      EXPECT_STREQ(source.GetStr(), c.sourceLeft) << c.name;
      EXPECT_STREQ(target.GetStr(), c.targetLeft) << c.name;
    }
  }
}

// Global because a window procedure is a plain function without access to the test object. The
// test empties it before use.
std::vector<UINT> g_Heard;

// Stands in for the translation window. It records the request to show the position and checks on
// arrival that no box has been opened yet, which could not be told from the records afterwards.
LRESULT ListenerProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == UM_SHOWPOSITION) {
    g_Heard.push_back(message);
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, 0);
    EXPECT_TRUE(win::ScriptedUser().Boxes().empty());  // before the question
    return 1;
  }
  // The messages of window creation come through here too. Under Windows, answering 0 to
  // WM_NCCREATE would make CreateWindow fail.
  return DefWindowProc(wnd, message, wParam, lParam);
}

// Every question first brings the segment into view, then asks in the
// interface language, owned by the window.
TEST_F(TagCheck, QuestionsShowThePositionAndSpeakTheInterfaceLanguage) {
  win::UseProgramResources();
  WNDCLASS wc{};
  wc.lpfnWndProc = ListenerProc;
  wc.lpszClassName = "TagListener";
  RegisterClass(&wc);
  const HWND window = CreateWindow("TagListener", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  g_Heard.clear();
  // The settings belong to the process, so the language is kept here and put back below for the
  // tests that follow.
  const int16_t base = GetSettings().i_UiBase;
  GetSettings().i_UiBase = dusmora::kUiGerman;
  win::ScriptedUser user;
  user.AnswerNextBox(IDYES);
  ct_TagRuleSet set;
  UseRules(set, "0 0 0 {1}\n");
  Text source("{1}");
  // With an empty target the tag {1} has no partner, which gives exactly one question to look at.
  Text target("");
  EXPECT_TRUE(set.CheckTags(target, source, window));
  // Put back before the ASSERT, because a failed ASSERT leaves the function at once and later
  // tests would run in German.
  GetSettings().i_UiBase = base;
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(g_Heard, std::vector<UINT>{UM_SHOWPOSITION});
  EXPECT_EQ(user.Boxes()[0].owner, window);
  EXPECT_EQ(user.Boxes()[0].text, "Tag \"{1}\" nicht gefunden, ignorieren?");
  // The literal is split because a hex escape takes in every hex digit that follows it: the f of
  // "fung" would become part of \xFC.
  EXPECT_EQ(user.Boxes()[0].caption, "FMT  Pr\xFC" "fung");
  EXPECT_EQ(user.Boxes()[0].flags, MB_YESNO | MB_ICONINFORMATION);
}

// The set of the process reads tagtest.ini of the program directory, whatever
// the case of its name, and falls back on the current project's patterns.
TEST_F(TagCheck, TheProcessSetReadsTheProgramDirectory) {
  // The program path and the project's patterns are shared by the process. Both are kept here and
  // restored at the end.
  const std::string program = GetPaths().GetProgramPath();
  GetPaths().SetProgramPath(dir.c_str());
  const auto patterns = GetProjectSettings().a_TagPatterns;
  GetProjectSettings().a_TagPatterns = {{"\\{[0-9]+\\}", 1}};
  // HTML has one valid rule. RTF has a section but only an invalid line in it, so loading RTF has
  // to end at the project pattern set above.
  testfiles::WriteAll(dir + "/TagTest.INI", "[HTML]\n1 0 1 <[!>]+>\n[RTF]\nbad line\n");
  ct_TagRuleSet* rules = ct_TagRuleSet::TheRules();
  // Repeated calls must give the same object, since the rules loaded through one pointer are
  // expected behind the other.
  EXPECT_EQ(rules, ct_TagRuleSet::TheRules());
  rules->Load("HTML");
  ASSERT_EQ(rules->GetRules().GetLen(), 1u);
  // The rule list counts from 1, so [1] is the first rule.
  EXPECT_STREQ(rules->GetRules()[1].co_Pattern.GetStr(), "<[!>]+>");
  rules->Load("RTF");
  ASSERT_EQ(rules->GetRules().GetLen(), 1u);
  EXPECT_STREQ(rules->GetRules()[1].co_Pattern.GetStr(), "\\{[0-9]+\\}");
  // The 1 given with the project pattern arrives as the rule's case flag.
  EXPECT_EQ(rules->GetRules()[1].i_Case, 1);
  // Empties the shared set, so that a later load of RTF reads its file instead of keeping the
  // rules of this test's directory.
  rules->Clear();
  GetProjectSettings().a_TagPatterns = patterns;
  GetPaths().SetProgramPath(program.c_str());
}

// The shipped HTML rules on a pair of our sample guide: a closing tag lost in
// the translation and a changed number are found; a heading's digit is no
// number.
TEST_F(TagCheck, TheShippedHtmlRulesOnASamplePair) {
  ct_TagRuleSet set;
  // No fallback is given, so rules can come only from the shipped file, and the next line stops
  // the test if there are none.
  set.LoadFrom(dusmora::ShippedDefaultsDir() + "/tagtest.ini", "HTML", {});
  ASSERT_GT(set.GetRules().GetLen(), 0u);
  win::ScriptedUser user;
  user.AnswerNextBox(IDYES);
  user.AnswerNextBox(IDYES);
  Text source("<h1>Schritt 2</h1> Dr\xFC" "cken Sie <b>Ein</b> nach 20 Sekunden.");
  Text target("<h1>Step 2</h1> Press <b>On after 30 seconds.");
  EXPECT_TRUE(set.CheckTags(target, source, 0));
  // Runs on the texts that CheckTags has already stripped of tags. The 2 of the headings pairs up,
  // 20 has no partner and is asked about, and the 30 left over in the target brings no question.
  EXPECT_TRUE(set.CheckNumbers(target, source, 1, 1, 0));
  EXPECT_EQ(Asked(), (std::vector<std::string>{Missing("</b>"), Number("20")}));
}

// Segment text of any length: the question stays within its 250 bytes and
// shows the beginning of the text, never half a double-byte character.
TEST(TagQuestion, ALongTextIsShortenedToFit) {
  const std::string format = "Tag \"%s\" not found, ignore?";
  const std::string longTag(1000, 'a');
  const std::string q = ct_TagRuleSet::FormatQuestion(format, longTag.c_str(), 250, 0);
  // The limit of 250 includes the closing NUL. The fixed text takes 25 bytes, which leaves 224 for
  // the tag: 221 letters and three dots.
  EXPECT_EQ(q.size(), 249u);
  EXPECT_EQ(q.substr(0, 8), "Tag \"aaa");
  EXPECT_EQ(q.substr(q.size() - 25), "aa...\" not found, ignore?");
  EXPECT_EQ(ct_TagRuleSet::FormatQuestion(format, "<b>", 250, 0), "Tag \"<b>\" not found, ignore?");
  // The format follows printf, so %% has to come out as a single percent sign.
  EXPECT_EQ(ct_TagRuleSet::FormatQuestion("100%% %s", "x", 250, 0), "100% x");

  // Pairs of a lead byte (0x82 in code page type 1) and a trail byte: the
  // cut falls between pairs.
  std::string pairs;
  for (int i = 0; i < 300; ++i) pairs += "\x82\xA0";
  const std::string d = ct_TagRuleSet::FormatQuestion("%s", pairs.c_str(), 20, 1);
  // Of 20 bytes one is for the NUL and three are for the dots. The 16 left hold exactly eight
  // pairs.
  EXPECT_EQ(d, pairs.substr(0, 16) + "...");
  const std::string odd = ct_TagRuleSet::FormatQuestion("-%s", pairs.c_str(), 20, 1);
  // The leading hyphen leaves 15 bytes, an odd number. The cut goes back to 14, which is seven
  // whole pairs, and one byte stays unused.
  EXPECT_EQ(odd, "-" + pairs.substr(0, 14) + "...");
}

struct NumberCase {
  const char* source;
  // 1 keeps the decimal sign, 2 turns a point into a comma and 3 a comma into a point.
  int decimal;
  // 2 turns a point into a comma, 3 a comma into a point, 4 drops points, 5 drops commas, 6 puts
  // in a point and 7 a comma.
  int thousands;
  const char* expected;
};

TEST(TagNumbers, SeparatorConversion) {
  // In 1,234.56 with 2 and 3 the two signs change places and give 1.234,56. A replacement done
  // sign by sign over the whole text would turn the fresh comma back into a point.
  const NumberCase cases[] = {
      {"1,234.56", 2, 3, "1.234,56"}, {"1.234,56", 3, 2, "1,234.56"}, {"12345", 1, 6, "12.345"},
      {"1234,5", 1, 6, "1.234,5"},    {"1234567", 1, 6, "1234.567"},  {"12345", 1, 7, "12,345"},
      {"1234.5", 1, 7, "1,234.5"},    {"1.234.567", 1, 4, "1234567"}, {"1,234", 1, 5, "1234"},
      {"3.5", 2, 0, "3,5"},           {"3,5", 3, 1, "3.5"},           {"-7", 2, 3, "-7"},
      {"1.000", 1, 2, "1,000"},       {"2,000", 1, 3, "2.000"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(ct_TagRuleSet::ConvertNumber(c.source, c.decimal, c.thousands), c.expected)
        << c.source << " d" << c.decimal << " k" << c.thousands;
}

struct NumberCheckCase {
  const char* name;
  const char* source;
  const char* target;
  int decimal;
  int thousands;
  std::vector<int> answers;
  std::vector<std::string> questions;
  bool result;
};

TEST_F(TagCheck, NumberFindingsAndAnswers) {
  // Each target number serves one source number: 3 and 3 against a single 3 leaves one question.
  // With decimal 0 the text 1.5 is the two numbers 1 and 5, which are found in any order in "5 und
  // 1", while 1,6 lacks the 5.
  const NumberCheckCase cases[] = {
      {"converted number found", "Price 1,234.56 EUR", "Preis 1.234,56 EUR", 2, 3, {}, {}, true},
      {"number looked for as converted", "Price 1,234.56", "Preis 1,234.56", 2, 3, {IDYES},
       {Number("1.234,56")}, true},
      {"decimal 0 splits at separators", "1.5", "5 und 1", 0, 0, {}, {}, true},
      {"decimal 0: the parts are numbers of their own", "1.5", "1,6", 0, 0, {IDYES}, {Number("5")}, true},
      {"twice in the source, once in the target", "3 and 3", "3", 1, 1, {IDYES}, {Number("3")}, true},
      {"extra target numbers are not reported", "7", "7 8 9", 1, 1, {}, {}, true},
      {"digits before '>' or '@' are no number", "<h1>mail 2@host</h1> 4", "4", 1, 1, {}, {}, true},
      {"No stops", "10 20", "20", 1, 1, {IDNO}, {Number("10")}, false},
      {"signs belong to the number", "-5", "5", 1, 1, {IDYES}, {Number("-5")}, true},
  };
  for (const NumberCheckCase& c : cases) {
    win::ScriptedUser user;
    user.ClearRecord();
    for (int a : c.answers) user.AnswerNextBox(a);
    // No rules are loaded, since the number check works without them.
    ct_TagRuleSet set;
    const Text source(c.source);
    const Text target(c.target);
    EXPECT_EQ(set.CheckNumbers(target, source, c.decimal, c.thousands, 0), c.result) << c.name;
    EXPECT_EQ(Asked(), c.questions) << c.name;
    // The numbers are converted for the comparison only, so the source text must come out
    // unchanged.
    EXPECT_STREQ(source.GetStr(), c.source) << c.name;
  }
}

struct SpaceCase {
  const char* source;
  const char* target;
  // 1 compares the white space at the beginning of the texts, 0 that at their end.
  int before;
  bool equal;
  const char* corrected;
};

TEST(TagSpaces, RunsComparedAndCorrected) {
  // The kind of white space counts as well as its amount: a tab against two blanks is unequal, and
  // the target gets the tab. A carriage return at the end is not counted, so "a\r" equals "b". A
  // source of blanks only is a run as a whole.
  const SpaceCase cases[] = {
      {"  a", "  b", 1, true, "  b"},      {" a", "b", 1, false, " b"},        {"a", "\t b", 1, false, "b"},
      {"a \n", "b \n", 0, true, "b \n"},   {"a\t", "b  ", 0, false, "b\t"},    {"a\r", "b", 0, true, "b"},
      {"   ", "", 1, false, "   "},       {"", "  ", 0, false, ""},           {"x", "y", 0, true, "y"},
  };
  for (const SpaceCase& c : cases) {
    const ct_SpaceRuns::Text source(c.source);
    ct_SpaceRuns::Text target(c.target);
    const ct_SpaceRuns runs = ct_SpaceRuns::Of(source, target, c.before);
    EXPECT_EQ(runs.Equal(), c.equal) << "[" << c.source << "] [" << c.target << "]";
    // Called for equal pairs too, which must leave the target as it was. It takes the same side as
    // Of, since the runs were measured there.
    runs.Correct(target, c.before);
    EXPECT_STREQ(target.GetStr(), c.corrected) << "[" << c.source << "] [" << c.target << "]";
  }
}

}  // namespace
