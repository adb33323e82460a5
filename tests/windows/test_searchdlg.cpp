// The find / replace dialog, the question before a replacement, the
// one-line message and the fold dialog, driven by the scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/history.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "windows/folddlg.h"
#include "windows/replacewalk.h"
#include "windows/searchdlg.h"

#include "program_dialogs.h"

namespace {

// Runs the dialogs against scripts that are queued with ScriptNextDialog before Execute. Seen
// records the controls at its place in a script, so a test can compare what the dialog showed with
// the parameters it was given, and then what was stored in them. The expression and replacement
// histories are shared, so SetUp clears them; refusals with a message collect in errors. Control
// looks up a recorded control, and for an unknown id it fails the test but returns an empty
// record, so later checks still run.
const win::ControlSeen& Control(const win::DialogSeen& seen, int id) {
  // Static because a reference to it is returned.
  static const win::ControlSeen none{};
  if (const win::ControlSeen* c = win::FindControl(seen, id)) return *c;
  ADD_FAILURE() << "no control " << id;
  return none;
}

class SearchDialogs : public dialogtest::ProgramDialogs {
 protected:
  void SetUp() override {
    // The tests compare whole history lists, so an entry from an earlier test would make them
    // fail.
    GetHistory().Clear();
    ProgramDialogs::SetUp();
  }
  // One template serves both forms; the argument after it in the ct_SearchDialog constructor
  // chooses, 0 for find and 1 for replace.
  WORD Find() const { return static_cast<WORD>(search::kSearchDialog + 1000); }
  dusmora::RecordingFileErrors errors{};
};

TEST_F(SearchDialogs, TheFindFormShowsAndStoresTheOptions) {
  ct_SearchParams p;
  p.co_Pattern.Assign("old");
  p.b_CaseSens = 1;
  p.i_Direction = 2;
  p.i_Origin = 2;
  win::DialogSeen first;
  win::DialogScript script;
  // Seen comes first, so the record holds the state before the script changes it. The script then
  // sets the options to other values than p had, so a field that was not stored shows up.
  Seen(script, first).Fill(101, "new").Check(122).Check(103).Check(121, false).Check(110).Check(115).Click(IDOK);
  win::ScriptNextDialog(script);
  ct_SearchDialog dialog(frame, Find(), 0, &p, 0, 0);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(first.caption, "Find");
  EXPECT_EQ(Control(first, 101).text, "old");
  EXPECT_EQ(Control(first, 121).check, 1);
  EXPECT_EQ(Control(first, 122).check, 0);
  // Button 111 stands for direction 2 and 113 for origin 2. 114 is the scope at the start, which
  // the script changes to 2 with 115.
  EXPECT_EQ(Control(first, 111).check, 1);
  EXPECT_EQ(Control(first, 113).check, 1);
  EXPECT_EQ(Control(first, 114).check, 1);
  // The find form hides the replacement field, the confirm box and, with a last argument of 0, the
  // language buttons.
  EXPECT_FALSE(Control(first, 102).visible);
  EXPECT_FALSE(Control(first, 104).visible);
  EXPECT_FALSE(Control(first, 130).visible);
  EXPECT_STREQ(p.co_Pattern.GetStr(), "new");
  EXPECT_EQ(p.b_RegExpr, 1);
  EXPECT_EQ(p.b_WholeWords, 1);
  EXPECT_EQ(p.b_CaseSens, 0);
  EXPECT_EQ(p.i_Direction, 1);
  EXPECT_EQ(p.i_Scope, 2);
  EXPECT_EQ(p.i_Origin, 2);
  // OK also compiles the expression, so p is ready for a search when the dialog closes.
  EXPECT_NE(p.pco_RegExpr, nullptr);
  EXPECT_EQ(GetHistory().Get(ct_MatchParams::kExpressionHistory), std::vector<std::string>{"new"});
  EXPECT_TRUE(errors.said.empty());
}

// A pattern or replacement that does not compile keeps the dialog open with
// the message on the field at fault; the options are stored all the same.
// The boxes take no more than 512 characters, well within what a pattern
// may hold. Cancel stores nothing more.
TEST_F(SearchDialogs, BadTextsAreRefusedWithTheMessageOnTheirField) {
  ct_ReplaceParams p;
  const std::string overlong(ct_MatchParams::kMaxText + 1, 'a');
  win::DialogSeen replaceForm;
  win::DialogScript script;
  // One dialog goes through three rounds. "ab(" fails as a pattern; then "cat" is valid, but "#5"
  // names a register that the pattern does not have; Cancel then closes the dialog.
  Seen(script, replaceForm).Check(122).Fill(101, "ab(").Fill(102, "x").Click(IDOK);
  script.Fill(101, "cat").Fill(102, "#5").Click(IDOK).Click(IDCANCEL);
  win::ScriptNextDialog(script);
  ct_SearchDialog dialog(frame, Find(), 1, &p, 0, 0);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(replaceForm.caption, "Replace");
  EXPECT_TRUE(Control(replaceForm, 102).visible);
  EXPECT_TRUE(Control(replaceForm, 104).visible);
  EXPECT_EQ(Control(replaceForm, 104).check, 1);
  ASSERT_EQ(errors.said.size(), 2u);
  EXPECT_EQ(errors.said[0].code, dusmora::kBadExpression);
  EXPECT_NE(errors.said[0].text.find("ab("), std::string::npos);
  EXPECT_NE(errors.said[1].text.find("#5"), std::string::npos) << "the replacement is at fault";
  // Stored by the refused OK, though the dialog ended with Cancel.
  EXPECT_EQ(p.b_RegExpr, 1);
  EXPECT_EQ(p.pco_SubstExpr, nullptr);
  // A refused pattern must not enter the history, and neither must "cat", whose replacement was at
  // fault.
  EXPECT_TRUE(GetHistory().Get(ct_MatchParams::kExpressionHistory).empty());

  // The text is one character longer than a pattern may be, yet OK accepts it, because the box has
  // already cut it to 511 characters and a terminator. Regular expressions are switched off here,
  // since the last round left them on.
  win::ScriptNextDialog(win::DialogScript().Check(122, false).Fill(101, overlong).Fill(102, "b").Click(IDOK));
  ct_SearchDialog again(frame, Find(), 1, &p, 0, 0);
  EXPECT_EQ(again.Execute(), IDOK);
  EXPECT_EQ(p.co_Pattern.GetLen(), 511u);  // the box's room of 512 bytes
}

TEST_F(SearchDialogs, TheReplaceFormStoresReplacementAndConfirm) {
  ct_ReplaceParams p;
  // Stored before the dialog opens, so that it shows up in the list of field 102.
  GetHistory().Add(ct_MatchParams::kReplaceHistory, "earlier");
  win::DialogSeen seen;
  win::DialogScript script;
  Seen(script, seen).Fill(101, "cat").Fill(102, "dog").Check(104, false).Click(IDOK);
  win::ScriptNextDialog(script);
  ct_SearchDialog dialog(frame, Find(), 1, &p, 0, 0);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(Control(seen, 102).items, std::vector<std::string>{"earlier"});
  EXPECT_STREQ(p.co_Replace.GetStr(), "dog");
  EXPECT_EQ(p.b_Confirm, 0);
  EXPECT_NE(p.pco_SubstExpr, nullptr);
  // The newest entry stands first.
  EXPECT_EQ(GetHistory().Get(ct_MatchParams::kReplaceHistory), (std::vector<std::string>{"dog", "earlier"}));
}

// In a target window whose text has two scripts the language buttons are
// offered, labelled with the project's codes; a pattern entered with Src
// comes back with Src checked, an empty one always with Dst.
TEST_F(SearchDialogs, LanguageButtonsOfATextWithTwoScripts) {
  for (bool entered : {true, false}) {
    ct_SearchParams p;
    if (entered) p.co_Pattern.Assign("mot");
    // The same in both rounds, so the difference comes only from whether a pattern was there
    // before.
    p.i_Lang = 3;
    win::DialogSeen seen;
    win::DialogScript script;
    // Both rounds type the same word and touch no button, so the language stored is the one the
    // dialog had checked itself: 3 with button 130, 0 with 131.
    Seen(script, seen).Fill(101, "wort").Click(IDOK);
    win::ScriptNextDialog(script);
    ct_SearchDialog dialog(frame, Find(), 0, &p, 0, 3);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_TRUE(Control(seen, 130).visible);
    EXPECT_EQ(Control(seen, 130).text, "DEU");
    EXPECT_EQ(Control(seen, 131).text, "ENG");
    EXPECT_EQ(Control(seen, 130).check, entered ? 1 : 0);
    EXPECT_EQ(Control(seen, 131).check, entered ? 0 : 1);
    EXPECT_EQ(p.i_Lang, entered ? 3 : 0);
  }
}

TEST_F(SearchDialogs, TheQuestionIsPlacedOnceAndRemembered) {
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // -1 means that the question has not been placed yet. On the way in y holds the height of the
  // match; after the dialog closes x and y hold the dialog's own position.
  int16_t x = -1;
  int16_t y = static_cast<int16_t>(screenH - 10);  // the match in the lower half
  char buffer[search::kReplaceBuffer] = "dog";
  win::DialogSeen seen;
  win::DialogScript script;
  Seen(script, seen).Fill(102, "cow").Click(802);
  win::ScriptNextDialog(script);
  // The pattern has 150 characters, of which the question shows 100. The buffer works both ways:
  // it brings the proposal and takes back the edited text.
  ct_QueryReplaceDialog ask(frame, std::string(150, 'c').c_str(), buffer, sizeof buffer, 0, 0, &x, &y);
  EXPECT_EQ(ask.Execute(), 802);
  EXPECT_EQ(Control(seen, 101).text, "Replace \"" + std::string(100, 'c') + "\" with ");
  EXPECT_EQ(Control(seen, 102).text, "dog");
  EXPECT_EQ(Control(seen, 103).text, "?");
  EXPECT_STREQ(buffer, "cow");
  // The match is near the bottom of the screen, so the dialog goes near the top and does not cover
  // it.
  EXPECT_EQ(y, 50);
  EXPECT_GT(x, 0);

  // Escape answers Cancel; the dialog stands where the last one closed.
  const int16_t oldX = x;
  // x is no longer -1, so the position is kept and y is not read as the height of a match.
  win::ScriptNextDialog(win::DialogScript().Key(VK_ESCAPE));
  ct_QueryReplaceDialog again(frame, "cat", buffer, sizeof buffer, 0, 0, &x, &y);
  EXPECT_EQ(again.Execute(), 803);
  EXPECT_EQ(x, oldX);
  EXPECT_EQ(y, 50);

  // In the upper half the first question goes near the bottom.
  x = -1;
  y = 5;
  win::ScriptNextDialog(win::DialogScript().Click(800));
  ct_QueryReplaceDialog upper(frame, "cat", buffer, sizeof buffer, 0, 0, &x, &y);
  EXPECT_EQ(upper.Execute(), 800);
  EXPECT_GT(y, screenH / 2);
}

TEST_F(SearchDialogs, TheMessageCutsALongPatternToItsLine) {
  for (const std::string& pattern : {std::string("cat"), std::string(1023, 'q')}) {
    win::DialogSeen seen;
    win::DialogScript script;
    Seen(script, seen).Click(IDOK);
    win::ScriptNextDialog(script);
    ct_MessageDialog message(frame, search::kStrNotFound, pattern.c_str(), 0);
    EXPECT_EQ(message.Execute(), IDOK);
    EXPECT_EQ(seen.caption, "Corvane");
    const std::string& line = Control(seen, 101).text;
    // The short pattern fits whole. The long one is cut until the line fills its room of
    // kMessageLine, less one for the terminator.
    if (pattern.size() < 10)
      EXPECT_EQ(line, "\"cat\" not found");
    else
      EXPECT_EQ(line.size(), search::kMessageLine - 1);
  }
}

TEST_F(SearchDialogs, TheFoldDialog) {
  ct_FoldParams f;
  f.i_Mode = 1;
  f.co_Expr1.Assign("first");
  f.i_Above = 3;
  win::DialogSeen seen, between;
  win::DialogScript script;
  // The refused OK leaves the dialog open, so the script goes on in the same dialog with the next
  // fields.
  Seen(script, seen).Fill(126, "-5").Click(IDOK);  // refused without a message
  // The number is read up to the first character that is not a digit, so "12abc" is stored as 12.
  // Button 108 switches to mode 3.
  script.Fill(126, "12abc").Click(108);
  Seen(script, between).Click(IDOK);  // mode 3 needs the second expression
  script.Fill(102, "second").Check(111).Check(117).Fill(127, "7").Click(IDOK);
  win::ScriptNextDialog(script);
  ct_FoldDialog dialog(frame, static_cast<WORD>(search::kFoldDialog + 1000), "ENG", 0, 0, &f);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(Control(seen, 101).text, "first");
  EXPECT_EQ(Control(seen, 126).text, "3");
  EXPECT_EQ(Control(seen, 127).text, "0");
  EXPECT_EQ(Control(seen, 106).check, 1);
  EXPECT_EQ(Control(seen, 112).check, 1);
  EXPECT_EQ(Control(seen, 116).check, 1);
  // Mode 1 uses one expression and locks the second field; the record taken after the change to
  // mode 3 shows it open.
  EXPECT_FALSE(Control(seen, 102).enabled);
  EXPECT_TRUE(Control(between, 102).enabled);
  // Neither the negative number nor the missing second expression produced a message.
  EXPECT_TRUE(errors.said.empty());
  EXPECT_EQ(f.i_Mode, 3);
  EXPECT_EQ(f.i_Above, 12);
  EXPECT_EQ(f.i_Below, 7);
  EXPECT_EQ(f.i_Scope, 2);
  EXPECT_EQ(f.b_KeepFolding, 1);
  EXPECT_STREQ(f.co_Expr2.GetStr(), "second");
  // Both expressions enter the history, the first before the second, so the second stands in
  // front.
  EXPECT_EQ(GetHistory().Get(ct_MatchParams::kExpressionHistory), (std::vector<std::string>{"second", "first"}));
}

}  // namespace
