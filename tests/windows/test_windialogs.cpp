// The Go To, Insert Bookmark and Fold Attributes dialogs, driven by the
// scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "windows/windialogs.h"

#include "program_dialogs.h"

namespace {

// Runs the dialogs against prepared scripts and checks three things: the value Execute returns,
// the variables the dialog writes through its pointers, and snapshots of the controls taken along
// the way. A script has to be complete and handed to ScriptNextDialog before Execute, which comes
// back only once a press has closed the dialog. Each script serves one dialog, so a test that
// opens a second one queues a second script. GoTo wraps this sequence for the table of typed
// numbers.
class TextWindowDialogs : public dialogtest::ProgramDialogs {
 protected:
  // Runs Go To with these presses after filling in `typed`; the last press
  // must close it (Cancel stands behind as the way out when none does).
  int GoTo(const std::string& typed, std::vector<int> presses, int16_t* number) {
    win::DialogScript script;
    script.Fill(103, typed);
    for (int id : presses) script.Click(id);
    script.Click(IDCANCEL);
    win::ScriptNextDialog(script);
    ct_GoToDialog dialog(frame, number);
    return dialog.Execute();
  }
};

TEST_F(TextWindowDialogs, GoToStartsEmptyAndEndsWithTheButtonPressed) {
  // Neither empty nor the number typed below, so 77 would be noticed both in the field and as a
  // result that was not written.
  int16_t number = 77;
  win::DialogSeen first;
  win::DialogScript script;
  // The snapshot is taken at this point of the script, before Fill, and so shows the dialog as it
  // opened.
  Seen(script, first).Fill(103, "12").Click(kGoToLine);
  win::ScriptNextDialog(script);
  ct_GoToDialog dialog(frame, &number);
  EXPECT_EQ(dialog.Execute(), kGoToLine);
  EXPECT_EQ(first.caption, "Go To");
  EXPECT_EQ(win::FindControl(first, 103)->text, "");  // the number passed in is not shown
  EXPECT_EQ(number, 12);
}

TEST_F(TextWindowDialogs, GoToReadsTheNumberAndRefusesWhatNamesNoPlace) {
  struct Case {
    const char* typed;
    int press;
    int ends;       // IDCANCEL: the press left it open
    int16_t stored;  // the number afterwards (starts at -7)
  };
  // Leading blanks are skipped and reading ends at the first character that is no digit, so
  // "12abc" counts as 12. Empty, zero, negative and non-numeric input is refused before anything
  // is stored.
  const Case cases[] = {
      {"", kGoToSegment, IDCANCEL, -7},
      {"", kGoToLine, IDCANCEL, -7},
      {"", kGoToBookmark, IDCANCEL, -7},
      {"0", kGoToSegment, IDCANCEL, -7},
      {"-4", kGoToLine, IDCANCEL, -7},
      {"abc", kGoToSegment, IDCANCEL, -7},
      {"12abc", kGoToSegment, kGoToSegment, 12},
      {"  5", kGoToLine, kGoToLine, 5},
      {"1000", kGoToSegment, kGoToSegment, 1000},
      {"1000", kGoToLine, kGoToLine, 1000},
      {"1000", kGoToBookmark, IDCANCEL, 1000},  // stored, but no bookmark above 999
      {"999", kGoToBookmark, kGoToBookmark, 999},
      {"32767", kGoToSegment, kGoToSegment, 32767},
      // Past 16 bits: refused rather than taken as another number (70000
      // would be segment 4464, 65537 bookmark 1).
      {"70000", kGoToSegment, IDCANCEL, -7},
      {"65537", kGoToBookmark, IDCANCEL, -7},
      {"99999999999999999999", kGoToLine, IDCANCEL, -7},
  };
  for (const Case& c : cases) {
    // Numbers below 1 are refused, so -7 can never come from the dialog: finding it afterwards
    // proves that nothing was written.
    int16_t number = -7;
    EXPECT_EQ(GoTo(c.typed, {c.press}, &number), c.ends) << c.typed << " " << c.press;
    EXPECT_EQ(number, c.stored) << c.typed << " " << c.press;
  }
}

TEST_F(TextWindowDialogs, GoToKeepsTheTextWhenRefusedAndEnterMeansSegment) {
  int16_t number = 0;
  win::DialogSeen after;
  win::DialogScript script;
  // 4000 lies above the bookmark limit of 999, so this press leaves the dialog open for the
  // snapshot that follows. The second Fill replaces the text instead of adding to it, which is why
  // Enter yields 40.
  script.Fill(103, "4000").Click(kGoToBookmark);
  Seen(script, after).Fill(103, "40").Key(VK_RETURN);
  win::ScriptNextDialog(script);
  ct_GoToDialog dialog(frame, &number);
  EXPECT_EQ(dialog.Execute(), kGoToSegment);
  EXPECT_EQ(win::FindControl(after, 103)->text, "4000");
  EXPECT_EQ(number, 40);
}

TEST_F(TextWindowDialogs, BookmarkProposesTheNumberAndTakesOneTo999) {
  int16_t number = 8;
  win::DialogSeen first, refused;
  win::DialogScript script;
  // Three refusals in a row, each leaving the dialog open for the next try. 65537 cut to 16 bits
  // would be 1, a valid bookmark, so the check has to come before any narrowing.
  Seen(script, first).Fill(103, "0").Click(IDOK).Fill(103, "1000").Click(IDOK).Fill(103, "65537").Click(IDOK);
  Seen(script, refused).Fill(103, "999").Click(IDOK);
  win::ScriptNextDialog(script);
  ct_BookmarkDialog dialog(frame, &number);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(first.caption, "Insert Bookmark");
  EXPECT_EQ(win::FindControl(first, 103)->text, "8");
  EXPECT_EQ(win::FindControl(refused, 103)->text, "65537");
  EXPECT_EQ(number, 999);

  // Cancel drops the 5 although it is a valid number; the 999 from the first dialog stays.
  win::ScriptNextDialog(win::DialogScript().Fill(103, "5").Click(IDCANCEL));
  ct_BookmarkDialog cancelled(frame, &number);
  EXPECT_EQ(cancelled.Execute(), IDCANCEL);
  EXPECT_EQ(number, 999);
}

TEST_F(TextWindowDialogs, FoldAttributesShowAndTakeTheDisplayBytes) {
  // Buttons 115 to 117 stand for the limit bytes 1, 129 and 254, buttons 110 to 112 for the tag
  // bytes 2, 130 and 253. The two groups are independent: clicking 116 on the pair 7 and 9 gives
  // 129 and leaves the 9 alone.
  struct Case {
    uint8_t limits, tags;
    std::vector<int> clicks;  // before OK
    uint8_t limitsAfter, tagsAfter;
    // The buttons checked when the dialog opens, before the clicks: starting from 1 and 2 these
    // are 115 and 110, even where 117 and 111 are clicked afterwards.
    int checkedLimit, checkedTag;  // 0: none checked
  };
  const Case cases[] = {
      {1, 2, {}, 1, 2, 115, 110},
      {129, 130, {}, 129, 130, 116, 111},
      {254, 253, {}, 254, 253, 117, 112},
      {1, 2, {117, 111}, 254, 130, 115, 110},
      {254, 253, {115, 110}, 1, 2, 117, 112},
      // A byte of no listed value checks nothing and stays unless chosen.
      {7, 9, {}, 7, 9, 0, 0},
      {7, 9, {116}, 129, 9, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t limits = c.limits, tags = c.tags;
    win::DialogSeen first;
    win::DialogScript script;
    Seen(script, first);
    for (int id : c.clicks) script.Click(id);
    script.Click(IDOK);
    win::ScriptNextDialog(script);
    ct_FoldAttrDialog dialog(frame, &limits, &tags);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(first.caption, "Fold Attributes");
    // Compares the whole group, so a second checked button fails as well. An expected 0 matches no
    // id and thus demands that none is checked.
    for (int id = 115; id <= 117; ++id) EXPECT_EQ(win::FindControl(first, id)->check, id == c.checkedLimit ? 1 : 0) << id;
    for (int id = 110; id <= 112; ++id) EXPECT_EQ(win::FindControl(first, id)->check, id == c.checkedTag ? 1 : 0) << id;
    EXPECT_EQ(limits, c.limitsAfter);
    EXPECT_EQ(tags, c.tagsAfter);
  }
  uint8_t limits = 1, tags = 2;
  // Both groups are changed before Cancel, which shows that clicks alone do not reach the caller's
  // bytes; OK is what writes them.
  win::ScriptNextDialog(win::DialogScript().Click(117).Click(112).Click(IDCANCEL));
  ct_FoldAttrDialog cancelled(frame, &limits, &tags);
  EXPECT_EQ(cancelled.Execute(), IDCANCEL);
  EXPECT_EQ(limits, 1);
  EXPECT_EQ(tags, 2);
}

TEST_F(TextWindowDialogs, TheDialogsComeInTheInterfaceLanguage) {
  // Has to be set before the dialog is created and run, so that its caption comes up in German.
  GetSettings().SetUiLanguage("GER");
  int16_t number = 3;
  win::DialogSeen seen;
  win::DialogScript script;
  Seen(script, seen).Click(IDCANCEL);
  win::ScriptNextDialog(script);
  ct_GoToDialog dialog(frame, &number);
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  EXPECT_EQ(seen.caption, "Gehe zu");
}

// Numbers that do not fit give -1 above the range and 0 below it, and text without leading digits
// gives 0. These results are all below 1, so a caller that accepts only positive numbers refuses
// them without a separate error flag. Small negative numbers such as -3 come back unchanged.
TEST(ReadDialogNumber, ReadsLeadingDigitsWithinSixteenBits) {
  EXPECT_EQ(windows::ReadDialogNumber("12abc"), 12);
  EXPECT_EQ(windows::ReadDialogNumber(" +7"), 7);
  EXPECT_EQ(windows::ReadDialogNumber("-3"), -3);
  EXPECT_EQ(windows::ReadDialogNumber("x1"), 0);
  EXPECT_EQ(windows::ReadDialogNumber("32767"), 32767);
  EXPECT_EQ(windows::ReadDialogNumber("32768"), -1);
  EXPECT_EQ(windows::ReadDialogNumber("-99999"), 0);
}

}  // namespace
