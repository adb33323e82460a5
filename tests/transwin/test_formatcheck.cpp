// The formatting-code check of the target window over small pairs of the
// sample project (its format's rules from the sample tagtest.ini): the
// finding a run stops on, the answers that go on, a run resumed where the
// last one stopped, the white-space correction, the spelling steps, and the
// options dialog as a user fills it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/pumps.h"
#include "platform/dusmora/help.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"
#include "translation/tagrules.h"
#include "translation/windst_check.h"
#include "translation/windst_checkdlg.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;
using namespace fmtcheck;

// Drives the target window's check command from outside and judges it by the message boxes shown,
// the check position left behind and the resulting text. A test writes a small source and target
// file, opens them as a pair, sets options on the freshly opened target window and then sends a
// menu command. Box answers and dialog scripts have to be queued before that message, because it
// comes back only when the command is over. The check position lives in the window and carries
// over from run to run: a stopped run leaves it on its segment, a completed one puts it back to 1.
struct SegPair {
  std::string source;
  std::string target;
};
using Pairs = std::vector<SegPair>;

// "One.«1»Two.«2»..." from the segment texts.
std::string Marked(const Pairs& pairs, bool target) {
  // Segment numbers start at 1 while the vector starts at 0, so pairs[2] is segment 3 in the
  // tests. Source and target get the same numbers, which pairs them up.
  std::string bytes;
  for (size_t i = 0; i < pairs.size(); ++i)
    bytes += (target ? pairs[i].target : pairs[i].source) + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}

class FormatCheck : public PairTest {
 protected:
  void TearDown() override {
    // The scripted speller is a local of the test body and is already destroyed here, so the
    // global pointer to it has to go before the base class tears down the windows.
    SetSpelling(nullptr);
    PairTest::TearDown();
  }

  // A pair of the sample project (English into German, format HTML) made of
  // the segment pairs, with its windows.
  void OpenSmall(const Pairs& pairs) {
    const fs::path project = home / "SAMPLE.PRJ";
    // The project's settings are loaded before the pair is opened, since the check takes its
    // format's rules from the project.
    ASSERT_EQ(GetProjectSettings().Load(project.string().c_str()), 1);
    // Binary mode keeps the bytes exact: in text mode a line feed inside a segment would become
    // two characters on Windows and upset the white-space comparisons.
    std::ofstream(project / "SMALL.ENG", std::ios::binary) << Marked(pairs, false);
    std::ofstream(project / "SMALL.DEU", std::ios::binary) << Marked(pairs, true);
    ASSERT_NE(OpenPair(project / "SMALL.DEU"), nullptr);
    // The windows are looked up again for each pair, so a test that opens several pairs works on
    // the current ones and not on those it closed.
    src = Find<ct_WinSrc>();
    dst = Find<ct_WinDst>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
    ASSERT_STREQ(dst->TextFileExtension(), "DEU");
  }

  // Starts the run from the menu with the answers; what the boxes said.
  std::vector<win::BoxShown> Run(const std::vector<int>& answers) {
    // Answers are used up in order, one per box. The completion message is a box too, so a run
    // that reaches the end needs an answer for it as well, usually a last IDOK.
    win::ScriptedUser user;
    user.ClearRecord();
    for (int a : answers) user.AnswerNextBox(a);
    SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
    return user.Boxes();
  }

  // Captions and the completion text come from the program's own string table, so these
  // comparisons don't depend on the wording.
  static std::string Caption() { return transwin::LoadText(51); }
  static std::string Complete() { return transwin::LoadText(52); }
  std::string TargetSeg(uint16_t s) { return Seg(*dst->CursorText(), s); }
};

std::string Missing(const char* t) { return std::string("Tag \"") + t + "\" not found, ignore?"; }
// The number is the one expected in the target, after the separator choices were applied: for a
// source of 1.5 with dot to comma the box names 1,5.
std::string Number(const char* n) { return std::string("Number \"") + n + "\" not found, ignore?"; }

// One finding with the options that bring it out. The decimal value is the index in the dialog's
// list: 0 ignore, 1 do not change, 2 dot to comma, 3 comma to dot. The thousands value is one more
// than its list index, and 0 means no choice.
struct StopCase {
  const char* name;
  uint8_t options;
  int8_t decimal;
  int8_t thousands;
  SegPair finding;     // segment 2, behind a clean first one
  std::string asked;   // the box of the finding
  UINT icon;
};

// The clean first segment shows that the run passes good text before it stops. A tag or number
// finding asks a yes/no question; a white-space finding is a warning that shows the source text.
TEST_F(FormatCheck, TheRunStopsOnTheFindingTheTranslatorDoesNotIgnore) {
  const SegPair clean{"Press <b>Feed</b> for 2 seconds.", "Halten Sie <b>Feed</b> 2 Sekunden lang."};
  // Example for the separators: with decimal 2 and thousands 3 the source's 1,234.56 is expected
  // as 1.234,56, so a target that still has 1,234.56 is a finding although both texts hold the
  // same characters.
  const std::vector<StopCase> cases = {
      {"missing tag", kTags, 0, 0, {"Press <b>On</b> now.", "Drücken Sie jetzt On."}, Missing("<b>"),
       MB_ICONQUESTION},
      {"changed number", kTags | kNumbers, 1, 0, {"Wait 20 seconds.", "Warten Sie 30 Sekunden."}, Number("20"),
       MB_ICONQUESTION},
      {"decimal dot kept where a comma belongs", kTags | kNumbers, 2, 0,
       {"A gap of 1.5 mm.", "Ein Abstand von 1.5 mm."}, Number("1,5"), MB_ICONQUESTION},
      {"thousands separator left unconverted", kTags | kNumbers, 2, 3,
       {"Price 1,234.56 EUR.", "Preis 1,234.56 EUR."}, Number("1.234,56"), MB_ICONQUESTION},
      {"doubled space in front", kTags | kSpaceBefore, 0, 0, {" Then close it.", "  Dann schließen."},
       " Then close it.", MB_ICONWARNING},
      {"doubled space behind", kTags | kSpaceAfter, 0, 0, {"Then close it. ", "Dann schließen.  "},
       "Then close it. ", MB_ICONWARNING},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSmall({clean, c.finding, {"The end.", "Das Ende."}});
    // Set after opening, because the options are members of the target window and each case gets a
    // new one.
    dst->b_CheckOptions = c.options;
    dst->i_DecimalChoice = c.decimal;
    dst->i_ThousandsChoice = c.thousands;
    const std::string before = TargetSeg(2);
    const auto boxes = Run({IDNO});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.asked);
    // The icon field selects which assertions apply. For the questions only the button type is
    // compared, not the icon.
    if (c.icon == MB_ICONWARNING) {
      EXPECT_NE(boxes[0].flags & MB_ICONWARNING, 0u);
    } else {
      EXPECT_EQ(boxes[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    }
    if (c.icon == MB_ICONWARNING) {
      EXPECT_EQ(boxes[0].caption, Caption());
    }
    // Stopped: the cursor on the segment at the window's top, the check
    // position kept there, nothing changed, nobody busy.
    EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 2);
    EXPECT_EQ(dst->o_Cursor.GetTextPos().i_Col, 0);
    EXPECT_EQ(dst->o_CheckPos.u_Segment, 2);
    // The position is a segment and a part within it; a stop puts the part at 1.
    EXPECT_EQ(dst->o_CheckPos.u_Part, 1);
    EXPECT_EQ(TargetSeg(2), before);
    EXPECT_EQ(GetBusyFlag(), 0);
    EXPECT_TRUE(IsWindowEnabled(dst->HWindow));
    // The pair is closed so that the next case can write the same two files and find only its own
    // windows.
    frame->CloseChildren();
    Pump();
  }
}

// Each segment would be a finding if its conversion or comparison failed: 1.5 must match 1,5, and
// 1,234.56 must match 1.234,56. The last pair shows that an empty source raises nothing, even with
// a 77 in the target.
TEST_F(FormatCheck, MatchingPairsAndSeparatorConversionsRunToTheEnd) {
  // The target's numbers as the choices write the source's.
  OpenSmall({{"A gap of 1.5 mm.", "Ein Abstand von 1,5 mm."},
             {"Price 1,234.56 EUR.", "Preis 1.234,56 EUR."},
             {"Press <b>On</b>, then <i>Feed</i>.", "Drücken Sie <b>On</b>, dann <i>Feed</i>."},
             {"  Indented.", "  Eingerückt."},
             {"", "Nur im Ziel 77."}});
  dst->b_CheckOptions = kTags | kNumbers | kSpaceBefore | kSpaceAfter;
  dst->i_DecimalChoice = 2;
  dst->i_ThousandsChoice = 3;
  const auto boxes = Run({IDOK});
  // A single box that is the completion message proves there was no finding, since a finding would
  // have added a box in front of it.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Complete());
  EXPECT_EQ(boxes[0].caption, Caption());
  EXPECT_NE(boxes[0].flags & MB_ICONINFORMATION, 0u);
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
  // A complete run forgets the rules; the next one reads them again.
  EXPECT_EQ(ct_TagRuleSet::TheRules()->GetRules().GetLen(), 0u);
}

// The delimiters stand around a tag in the first source segment and nested in the second, while
// the targets have none. Neither the tag nor the white-space comparison may count them as a
// difference.
TEST_F(FormatCheck, DelimiterCharactersInOneCopyOnlyMakeNoDifference) {
  OpenSmall({{"Press \x9B<b>On</b>\x8B now.", "Drücken Sie jetzt <b>On</b>."},
             {"A \x9B\x9Bnested\x8B pair\x8B.", "Ein nested pair."}});
  dst->b_CheckOptions = kTags | kSpaceBefore | kSpaceAfter;
  const auto boxes = Run({IDOK});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Complete());
}

TEST_F(FormatCheck, AStoppedRunResumesAtItsSegmentAndAFullRunStartsAtTheFirst) {
  Pairs pairs;
  for (int i = 1; i <= 6; ++i) pairs.push_back({"Step " + std::to_string(i) + ".", "Schritt " + std::to_string(i) + "."});
  // 33 contains a 3 and 55 contains a 5, yet both are findings: numbers are compared whole, not as
  // substrings.
  pairs[2].target = "Schritt 33.";
  pairs[4].target = "Schritt 55.";
  OpenSmall(pairs);
  dst->b_CheckOptions = kTags | kNumbers;
  dst->i_DecimalChoice = 1;

  auto first = Run({IDNO});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].text, Number("3"));
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 3);

  // The cursor moved away meanwhile: the next run still starts at 3.
  CursorTo(dst, 1);
  // The finding in 3 is still in the text, so it is asked again. Yes passes it, 4 is clean, and No
  // stops at 5.
  auto second = Run({IDYES, IDNO});
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].text, Number("3"));
  EXPECT_EQ(second[1].text, Number("5"));
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 5);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 5);

  // Yes passes 5, 6 is clean, and OK closes the completion message, which sets the position back
  // to 1.
  auto third = Run({IDYES, IDOK});
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[1].text, Complete());
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);

  // From the first segment again.
  auto fourth = Run({IDNO});
  ASSERT_EQ(fourth.size(), 1u);
  EXPECT_EQ(fourth[0].text, Number("3"));
}

// Covers missing white space in front, a different run behind, and delimiters mixed into the white
// space at either end. The only box is the completion message, so a corrected difference is not
// reported as well.
TEST_F(FormatCheck, AutoCorrectionGivesTheTargetTheSourcesWhiteRuns) {
  OpenSmall({{"  Hello", "Hallo"},
             {"Tab\t", "Tab  "},
             {"\n Open the cover.", "\x9B \x8B Öffnen Sie die Klappe."},
             {"Close it.", "Schließen. \x9B \x8B"}});
  dst->b_CheckOptions = kTags | kSpaceBefore | kSpaceAfter | kAutoCorrect;
  const auto boxes = Run({IDOK});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Complete());
  // Cuts off the closing segment number, so that only the text itself is compared.
  auto body = [&](uint16_t s) {
    std::string t = TargetSeg(s);
    return t.substr(0, t.rfind('\xAB'));
  };
  EXPECT_EQ(body(1), "  Hallo");
  EXPECT_EQ(body(2), "Tab\t");
  // Delimiters stay; the white run around them becomes the source's.
  EXPECT_EQ(body(3), "\n \x9B\x8BÖffnen Sie die Klappe.");
  // The source ends without white space, so both spaces of the target go and the two delimiters
  // close up behind the full stop.
  EXPECT_EQ(body(4), "Schließen.\x9B\x8B");
  // The corrections are edits of the text, which now needs saving.
  EXPECT_NE(dst->CursorText()->u_Modified, 0);
}

TEST_F(FormatCheck, WithoutAutoCorrectionTheWarningShowsTheWholeSource) {
  OpenSmall({{"  Hello", "Hallo"}});
  dst->b_CheckOptions = kTags | kSpaceBefore;
  const auto boxes = Run({IDOK});
  // The one box is the warning and not the completion message: a white-space warning ends the run
  // even when it is answered with OK.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "  Hello");
  EXPECT_EQ(TargetSeg(1).substr(0, 5), "Hallo");
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
}

// Correction is switched on here, but the read-only flag wins: the run falls back to the warning
// and leaves the target as it was.
TEST_F(FormatCheck, AWriteProtectedTargetIsWarnedAboutNotCorrected) {
  OpenSmall({{"  Hello", "Hallo"}});
  dst->CursorText()->u_ReadOnly = 1;
  dst->b_CheckOptions = kTags | kSpaceBefore | kAutoCorrect;
  const auto boxes = Run({IDOK});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "  Hello");
  EXPECT_EQ(TargetSeg(1).substr(0, 5), "Hallo");
  dst->CursorText()->u_ReadOnly = 0;
}

// Spelling steps that note what they were asked and stop where told.
class ScriptedSpelling : public ct_CheckSpelling {
 public:
  // Returning 0 says the speller could not be opened, and the command then ends before any segment
  // is looked at.
  int16_t Begin(ct_WinText&) override {
    ++begun;
    return open;
  }
  // Notes the context before raising it. If the run hands the same variable to every call, the
  // notes read 0, 1, 2, 3; a fresh one per segment would give 0 each time.
  int16_t Segment(ct_WinText&, ct_ViewTP* start, int16_t* context) override {
    const uint16_t s = start->GetTextPos().u_Seg;
    segments.push_back(s);
    contexts.push_back(*context);
    *context = static_cast<int16_t>(*context + 1);
    // 0 stops the run at this segment, 1 lets it go on.
    return s == stopAt ? 0 : 1;
  }
  int16_t End(ct_WinText&) override {
    ++ended;
    return 1;
  }
  int16_t open = 1;
  // Segments count from 1, so 0 never stops a run.
  uint16_t stopAt = 0;
  int begun = 0;
  int ended = 0;
  std::vector<uint16_t> segments{};
  std::vector<int16_t> contexts{};
};

// Only segment 3 has tags to miss and only 5 makes the speller stop, so the recorded calls show
// both the order of the checks and which segments reach the speller.
TEST_F(FormatCheck, SpellingRunsPerSegmentAfterTheOtherChecksWithOneContext) {
  OpenSmall({{"One.", "Eins."},
             {"", "Nur im Ziel."},
             {"Press <b>On</b>.", "Drücken Sie On."},
             {"Four.", "Vier."},
             {"Five.", "Fünf."},
             {"Six.", "Sechs."}});
  ScriptedSpelling speller;
  speller.stopAt = 5;
  SetSpelling(&speller);
  dst->b_CheckOptions = kTags | kSpelling;
  // The tag finding of 3 is ignored; its spelling is not checked, nor
  // that of the empty source segment 2.
  const auto boxes = Run({IDYES, IDYES});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, Missing("<b>"));
  // Segment 2 is left out for its empty source, 3 is passed on once its findings were ignored, and
  // 6 is not reached because the speller stopped at 5.
  EXPECT_EQ(speller.segments, (std::vector<uint16_t>{1, 3, 4, 5}));
  EXPECT_EQ(speller.contexts, (std::vector<int16_t>{0, 1, 2, 3}));
  EXPECT_EQ(speller.begun, 1);
  // A speller that was opened is closed exactly once, also when it stopped the run itself.
  EXPECT_EQ(speller.ended, 1);
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 5);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 5);
}

TEST_F(FormatCheck, ASpellerThatCannotOpenEndsTheCommandAtOnce) {
  OpenSmall({{"One.", "Eins."}, {"Two 2.", "Zwei 3."}});
  ScriptedSpelling speller;
  speller.open = 0;
  SetSpelling(&speller);
  dst->b_CheckOptions = kTags | kNumbers | kSpelling;
  dst->i_DecimalChoice = 1;
  // Starts at the segment with the wrong number, where a run that got going would show a box. The
  // position staying at 2 also tells this end apart from a completed run, which would set it to 1.
  dst->o_CheckPos = {2, 1};
  const auto boxes = Run({});
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(speller.segments.empty());
  // End is called only after a successful Begin.
  EXPECT_EQ(speller.ended, 0);
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 2);
  EXPECT_EQ(GetBusyFlag(), 0);
}

// No scripted speller is set, so the check uses its own, which depends on the terminology program;
// the failure is told in one box and the text stays untouched.
TEST_F(FormatCheck, WithoutTheTerminologyProgramTheSpellerCannotStart) {
  OpenSmall({{"One.", "Eins."}});
  dst->b_CheckOptions = kTags | kSpelling;
  const std::string before = TargetSeg(1);
  const auto boxes = Run({IDOK});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, transwin::LoadText(123));
  EXPECT_EQ(boxes[0].caption, transwin::LoadText(70));
  EXPECT_EQ(TargetSeg(1), before);
}

// The run has to give up by itself: no question, no completion message, the busy flag cleared
// again, and the lost link noted in the source window.
TEST_F(FormatCheck, TerminologyWithoutALinkStopsInsteadOfWaiting) {
  OpenSmall({{"One.", "Eins."}, {"Two.", "Zwei."}});
  dst->b_CheckOptions = kTags | kTerminology;
  const auto boxes = Run({});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_TRUE(src->o_Runs.b_LinkLost);
}

// ---- the options dialog ----

win::ControlSeen Control(const win::DialogSeen& d, int id) {
  for (const win::ControlSeen& c : d.controls)
    if (c.id == id) return c;
  // Reports without aborting, since a function that returns a value can't use the fatal
  // assertions; the empty result lets the caller go on.
  ADD_FAILURE() << "no control " << id;
  return {};
}

TEST_F(FormatCheck, TheDialogStoresWhatTheUserChoseAndShowsItAgain) {
  OpenSmall({{"One 1.", "Eins 1."}});
  EXPECT_EQ(dst->b_CheckOptions, kTags);
  EXPECT_EQ(dst->i_DecimalChoice, 0);
  EXPECT_EQ(dst->i_ThousandsChoice, 0);
  win::DialogSeen atStart;
  // The script is queued before the command because the dialog runs inside the SendMessage below.
  // Button 10 stores the choices without starting a check, 1 stores and starts, 2 cancels.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND d) { atStart = win::ReadDialog(d); })
                            .Check(110)
                            .Check(101)
                            .Check(102)
                            .Check(120)
                            .Choose(115, "Comma to Dot")
                            .Choose(116, "Make Comma")
                            .Click(10));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  EXPECT_EQ(atStart.caption, "Check-Options");
  // Control 111 is ticked but greyed: the tag check can't be switched off here, which matches
  // kTags being set from the start.
  EXPECT_EQ(Control(atStart, 111).check, 1);
  EXPECT_FALSE(Control(atStart, 111).enabled);
  EXPECT_EQ(Control(atStart, 110).check, 0);
  EXPECT_EQ(Control(atStart, 115).items,
            (std::vector<std::string>{"Ignore", "Do not change", "Dot to Comma", "Comma to Dot"}));
  EXPECT_EQ(Control(atStart, 115).selected, 0);
  EXPECT_EQ(Control(atStart, 116).items.size(), 7u);
  // No selection stands for the stored value 0, as this list has no entry for it.
  EXPECT_EQ(Control(atStart, 116).selected, -1);
  // "Ignore" leaves no thousands choice; the decimal list stays open even
  // with Numbers off.
  EXPECT_FALSE(Control(atStart, 116).enabled);
  EXPECT_FALSE(Control(atStart, 216).enabled);
  EXPECT_TRUE(Control(atStart, 115).enabled);

  EXPECT_EQ(dst->b_CheckOptions, kTags | kNumbers | kSpaceAfter | kAutoCorrect | kTerminology);
  EXPECT_EQ(dst->i_DecimalChoice, 3);
  // The last of the seven entries, index 6, is stored as 7; on reopening, 7 selects index 6 again.
  // The decimal list has an entry for 0 and stores its index unchanged.
  EXPECT_EQ(dst->i_ThousandsChoice, 7);
  // OK ran nothing.
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
  EXPECT_TRUE(win::ScriptedUser().Boxes().empty());

  win::DialogSeen again;
  // Ticks one more box before cancelling, so that options stored by mistake would show up below.
  win::ScriptNextDialog(win::DialogScript().Look([&](HWND d) { again = win::ReadDialog(d); }).Check(100).Click(2));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  EXPECT_EQ(Control(again, 110).check, 1);
  EXPECT_EQ(Control(again, 101).check, 1);
  EXPECT_EQ(Control(again, 100).check, 0);
  EXPECT_EQ(Control(again, 115).selected, 3);
  EXPECT_EQ(Control(again, 116).selected, 6);
  EXPECT_TRUE(Control(again, 116).enabled);
  // Cancel kept the options as they were.
  EXPECT_EQ(dst->b_CheckOptions, kTags | kNumbers | kSpaceAfter | kAutoCorrect | kTerminology);
}

// Takes three snapshots within one dialog: decimal on Ignore, Numbers unticked, and Numbers ticked
// again. Cancel at the end must leave the preset 2 and 4 in the window.
TEST_F(FormatCheck, TheDialogsListsFollowNumbersAndIgnore) {
  OpenSmall({{"One 1.", "Eins 1."}});
  dst->b_CheckOptions = kTags | kNumbers;
  dst->i_DecimalChoice = 2;
  dst->i_ThousandsChoice = 4;
  win::DialogSeen ignored, numbersOff, numbersOn;
  win::ScriptNextDialog(win::DialogScript()
                            .Choose(115, "Ignore")
                            .Look([&](HWND d) { ignored = win::ReadDialog(d); })
                            .Choose(115, "Dot to Comma")
                            .Check(110, false)
                            .Look([&](HWND d) { numbersOff = win::ReadDialog(d); })
                            .Check(110, true)
                            .Look([&](HWND d) { numbersOn = win::ReadDialog(d); })
                            .Click(2));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  EXPECT_FALSE(Control(ignored, 116).enabled);
  EXPECT_FALSE(Control(ignored, 216).enabled);
  // Numbers off closes both lists; the label stays as it was.
  EXPECT_FALSE(Control(numbersOff, 115).enabled);
  EXPECT_FALSE(Control(numbersOff, 116).enabled);
  // The label follows the decimal choice alone, which was set to Dot to Comma before Numbers was
  // unticked.
  EXPECT_TRUE(Control(numbersOff, 216).enabled);
  EXPECT_TRUE(Control(numbersOn, 115).enabled);
  EXPECT_TRUE(Control(numbersOn, 116).enabled);
  EXPECT_EQ(dst->i_DecimalChoice, 2);
  EXPECT_EQ(dst->i_ThousandsChoice, 4);
}

TEST_F(FormatCheck, StartFromTheCursorRunsFromTheCursorsSegment) {
  Pairs pairs;
  // Every target says 9, so each segment is a finding and the number in the box tells where the
  // run began: 4 for the cursor's segment, 1 had it started at the top.
  for (int i = 1; i <= 5; ++i) pairs.push_back({"Step " + std::to_string(i) + ".", "Schritt 9."});
  OpenSmall(pairs);
  CursorTo(dst, 4);
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDNO);
  // Button 1 starts the check straight from the dialog, so the box answer has to be queued before
  // the dialog opens.
  win::ScriptNextDialog(win::DialogScript().Check(110).Choose(115, "Do not change").Check(130).Click(1));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, Number("4"));
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 4);
  EXPECT_NE(dst->b_CheckOptions & kFromCursor, 0);
}

TEST_F(FormatCheck, EnterInTheDialogIsItsDefaultOkAndRunsNothing) {
  // The numbers differ on purpose: had Enter started a check, it would have stopped with a box.
  OpenSmall({{"Step 1.", "Schritt 2."}});
  win::ScriptedUser user;
  user.ClearRecord();
  win::ScriptNextDialog(win::DialogScript().Check(110).Choose(115, "Do not change").Key(VK_RETURN));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  EXPECT_EQ(dst->b_CheckOptions, kTags | kNumbers);
  EXPECT_EQ(dst->i_DecimalChoice, 1);
  EXPECT_TRUE(user.Boxes().empty());
  ASSERT_FALSE(win::DialogsSeen().empty());
  EXPECT_EQ(win::DialogsSeen().back().result, kOk);
}

TEST_F(FormatCheck, HelpShowsTheChecksText) {
  OpenSmall({{"One.", "Eins."}});
  std::string shown;
  win::ScriptNextDialog(win::DialogScript()
                            .Click(998)
                            .Look([&](HWND) {
                              // The text is read from the help viewer's own window, not from the
                              // dialog, and has to be copied before the viewer is closed.
                              char buffer[4096] = {};
                              GetDlgItemText(dusmora::HelpViewer(), 101, buffer, sizeof buffer);
                              shown = buffer;
                              // The viewer stands over the dialog's buttons.
                              SendMessage(dusmora::HelpViewer(), WM_CLOSE, 0, 0);
                            })
                            .Click(2));
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATOPTIONS, 0);
  // Without this, an empty viewer and an empty help text would count as equal.
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown, dusmora::HelpText(kHelpContext));
}

}  // namespace
