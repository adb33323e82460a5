// The spell-check run of a text window with the spelling engine borrowed
// from the real terminology program: findings replaced, left and the run
// ended from the speller's dialog, the run's start and end, and the engine
// handed back on every way out (the program lends it again afterwards).
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/pumps.h"
#include <fstream>
#include "platform/dusmora/speller.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

constexpr int kWord = 102;
constexpr int kIgnore = 110;
constexpr int kIgnoreAll = 111;
constexpr int kChange = 112;
constexpr int kChangeAll = 113;

// What the user does with one finding, and the word the dialog showed.
struct Answer {
  std::string correction;  // typed into the word field; empty: left as it is
  int button = kChange;
};

// seen gets the block the window shows while the speller asks.
void ScriptFindings(ct_WinText* w, const std::vector<Answer>& answers, std::vector<std::string>* seen) {
  for (const Answer& a : answers) {
    win::DialogScript script;
    script.Look([w, seen](HWND) {
      // Shown as the block; the engine is lent meanwhile.
      if (seen) seen->push_back(w->BlockTextString());
      EXPECT_EQ(ct_TermLink::Get().AcquireSpeller(5000), 0) << "lent to the run";
    });
    if (!a.correction.empty()) script.Fill(kWord, a.correction);
    script.Click(a.button);
    win::ScriptNextDialog(script);
  }
}

class SpellCheck : public ProgramPairTest {
 protected:
  // The waits for the other program's answers take real time.
  void SetUp() override {
    ProgramPairTest::SetUp();
    win::UseRealClock(true);
  }
  void TearDown() override {
    win::UseRealClock(false);
    ProgramPairTest::TearDown();
  }
  // The engine is free again: the program lends it to the next asker.
  static void ExpectEngineHandedBack() {
    EXPECT_EQ(ct_TermLink::Get().AcquireSpeller(5000), 1);
    ct_TermLink::Get().ReleaseSpeller();
  }
  ct_WinSet* Open(const std::string& bytes) {
    ct_WinSet* w = Shown(OpenText("LETTER.ENG", bytes));
    EXPECT_NE(w, nullptr);
    return w;
  }
};

TEST_F(SpellCheck, FindingsAreReplacedOrLeftAndTheRunCompletesAtItsStart) {
  ct_WinSet* w = Open("Ths letter has a smple text.\r\nIt says nothng else.\r\n");
  std::vector<std::string> seen;
  ScriptFindings(w, {{"This", kChange}, {"", kIgnore}, {"nothing", kChange}}, &seen);
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  const LRESULT answer = Send(w, WM_COMMAND, CM_SPELLCHECK, 0);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(TextBytes(w), "This letter has a smple text.\nIt says nothing else.\n\n");
  ASSERT_EQ(seen.size(), 3u);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Spellcheck complete");
  EXPECT_EQ(user.Boxes()[0].caption, "Spellchecker");
  // Back at the run's start, no block, nobody busy.
  EXPECT_EQ(w->o_Cursor.GetTextPos(), (ct_TextPos{1, 0}));
  EXPECT_NE(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
  ExpectEngineHandedBack();
}

// Ignore All and Change All answer for the later findings of the same
// word without asking again.
TEST_F(SpellCheck, IgnoreAllAndChangeAllHoldForTheRestOfTheRun) {
  ct_WinSet* w = Open("The wrdx and teh cat.\r\nA wrdx for teh dog.\r\n");
  std::vector<std::string> seen;
  ScriptFindings(w, {{"", kIgnoreAll}, {"the", kChangeAll}}, &seen);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  EXPECT_EQ(seen, (std::vector<std::string>{"wrdx", "teh"}));
  EXPECT_EQ(TextBytes(w), "The wrdx and the cat.\nA wrdx for the dog.\n\n");
  ExpectEngineHandedBack();
}

TEST_F(SpellCheck, EndingTheRunLeavesTheCursorBehindTheFindingWithoutAMessage) {
  ct_WinSet* w = Open("One wrd here and anothr there.\r\n");
  ScriptFindings(w, {{"", IDCANCEL}}, nullptr);
  win::ScriptedUser user;
  user.ClearRecord();
  Send(w, UM_SPELLCHECK);
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(TextBytes(w), "One wrd here and anothr there.\n\n");
  EXPECT_EQ(w->o_Cursor.GetTextPos(), (ct_TextPos{1, 7})) << "behind \"wrd\"";
  EXPECT_NE(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(GetBusyFlag(), 0);
  ExpectEngineHandedBack();
}

// Where the run starts: the word at the cursor, or the one before it.
TEST_F(SpellCheck, TheRunStartsAtTheWordOfTheCursor) {
  const struct {
    int16_t col;
    std::vector<std::string> findings;
  } cases[] = {
      {0, {"Frst", "scnd", "thrd"}},   // the first word
      {7, {"scnd", "thrd"}},           // inside "scnd"
      {6, {"Frst", "scnd", "thrd"}},   // at its start: the word before
      {11, {"scnd", "thrd"}},          // among the blanks behind it
      {10, {"thrd"}},                  // directly behind it: not checked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    ct_WinSet* w = Open("Frst  scnd  thrd\r\n");
    w->o_Cursor.SetPartPos(w->o_View.First(), 1, c.col);
    w->UpdateAfterCommand(0);
    std::vector<std::string> seen;
    ScriptFindings(w, std::vector<Answer>(c.findings.size(), Answer{"", kIgnore}), &seen);
    win::ScriptedUser user;
    user.AnswerNextBox(IDOK);
    Send(w, UM_SPELLCHECK);
    EXPECT_EQ(seen, c.findings);
    SendMessage(w->HWindow, WM_CLOSE, 0, 0);
    Pump();
  }
  ExpectEngineHandedBack();
}

// A full stop behind a word is checked with it; a correction without one
// keeps the text's, a correction that ends in one replaces it.
TEST_F(SpellCheck, TheFullStopBehindAWordStaysUnlessTheCorrectionBringsOne) {
  ct_WinSet* w = Open("We haev the sellr.\r\nThe lettr.\r\n");
  ScriptFindings(w, {{"have", kChange}, {"seller", kChange}, {"letter.", kChange}}, nullptr);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  EXPECT_EQ(TextBytes(w), "We have the seller.\nThe letter.\n\n");
  ExpectEngineHandedBack();
}

// A correction of a word with a tag inside keeps the tag between the
// replaced characters; a longer one adds its surplus behind the range, a
// shorter one deletes the surplus, also from column 0. The texts are a pair
// of the sample project, whose patterns make "<b>" a tag.
TEST_F(SpellCheck, ATagInsideTheWordKeepsItsPlace) {
  const struct {
    const char* segment;
    const char* correction;
    const char* result;
  } cases[] = {
      {"The cab<b>e</b>l is here.", "cable", "The cab<b>l</b>e is here."},
      {"It is wr<b>o</b> here.", "wrong", "It is wr<b>ong</b> here."},
      {"Wh<b>ii</b>n is it?", "When", "Wh<b>en</b> is it?"},
      {"T<b>eh</b> end.", "The", "T<b>he</b> end."},
      {"Th<b>ee</b>r is it.", "The", "Th<b>e</b> is it."},
  };
  ASSERT_EQ(GetProjectSettings().Load((home / "SAMPLE.PRJ").string().c_str()), 1);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    const std::string stem = "NOTE" + std::to_string(++n);
    const std::string text = std::string(c.segment) + "\xAB" "1\xBB\r\nEnd.\xAB" "2\xBB\r\n";
    std::ofstream(home / "SAMPLE.PRJ" / (stem + ".ENG"), std::ios::binary) << text;
    std::ofstream(home / "SAMPLE.PRJ" / (stem + ".DEU"), std::ios::binary) << text;
    ASSERT_NE(OpenPair(home / "SAMPLE.PRJ" / (stem + ".DEU")), nullptr);
    ct_WinSrc* w = Find<ct_WinSrc>();
    ASSERT_NE(w, nullptr);
    Shown(w);
    w->o_Cursor.SetPartPos(w->o_View.First(), 1, 0);
    w->CursorText()->u_ReadOnly = 0;  // a source text opens protected
    std::vector<std::string> seen;
    ScriptFindings(w, {{c.correction, kChange}}, &seen);
    win::ScriptedUser user;
    user.AnswerNextBox(IDOK);
    Send(w, UM_SPELLCHECK);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Seg(*w->CursorText(), 1), std::string(c.result) + "\xAB" "1\xBB");
    win::ResetDialogScripts();
    SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEALL, 0);
    Pump();
  }
  ExpectEngineHandedBack();
}

// A word that repeats the one before is a finding over both, also when the
// first of them ends the segment before; the correction is the word once.
TEST_F(SpellCheck, ARepeatedWordIsCorrectedOverBoth) {
  ct_WinSet* w = Open("Put it on the the desk\r\nand go to\r\nto the door.\r\n");
  std::vector<std::string> seen;
  ScriptFindings(w, {{"", kChange}, {"", kIgnore}}, &seen);
  win::ScriptedUser user;
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  EXPECT_EQ(seen, (std::vector<std::string>{"the the", "to"}));
  EXPECT_EQ(TextBytes(w), "Put it on the desk\nand go to\nto the door.\n\n");
  ExpectEngineHandedBack();
}

// A text that refuses the edit keeps the word whole (the correction goes
// in before the word goes) and the run goes on.
TEST_F(SpellCheck, ARefusedReplacementKeepsTheWordAndTheRunGoesOn) {
  ct_WinSet* w = Open("Ths is wrng.\r\n");
  w->CursorText()->u_ReadOnly = 1;
  std::vector<std::string> seen;
  // The first correction is typed: it would be checked again.
  ScriptFindings(w, {{"Thsx", kChange}, {"wrong", kChange}}, &seen);
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(TextBytes(w), "Ths is wrng.\n\n");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Spellcheck complete");
  ExpectEngineHandedBack();
}

TEST_F(SpellCheck, AnEngineThatIsNotLentTouchesNothing) {
  ct_WinSet* w = Open("A mistke.\r\n");
  ASSERT_EQ(ct_TermLink::Get().AcquireSpeller(5000), 1);  // someone else has it
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Cannot start spellchecker");
  EXPECT_EQ(TextBytes(w), "A mistke.\n\n");
  EXPECT_EQ(GetBusyFlag(), 0);
  ct_TermLink::Get().ReleaseSpeller();
}

// A language without a dictionary: the engine was lent and goes back at once.
TEST_F(SpellCheck, ASpellerThatCannotOpenHandsTheEngineBack) {
  ct_WinSet* w = Shown(OpenText("LETTER.XYZ", "A mistke.\r\n"));
  ASSERT_NE(w, nullptr);
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  Send(w, UM_SPELLCHECK);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Cannot start spellchecker");
  ExpectEngineHandedBack();
}

class SpellCheckWithoutProgram : public PairTest {};

TEST_F(SpellCheckWithoutProgram, NoTerminologyProgramNoRun) {
  ct_WinSet* w = Shown(OpenText("LETTER.ENG", "A mistke.\r\n"));
  ASSERT_NE(w, nullptr);
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  Send(w, WM_COMMAND, CM_SPELLCHECK, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, "Cannot start spellchecker");
  EXPECT_EQ(user.Boxes()[0].caption, "Spellchecker");
  EXPECT_EQ(TextBytes(w), "A mistke.\n\n");
  EXPECT_EQ(GetBusyFlag(), 0);
}

}  // namespace
