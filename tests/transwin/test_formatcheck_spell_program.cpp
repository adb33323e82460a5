// The formatting-code check with Spelling on, against the real terminology
// program: the speller it lends stops the run on a misspelt target word and
// the next run resumes at that segment and goes past it; and the run's busy
// state and progress display, which a term question ends for itself, shown
// again for the segments after the translator's answer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/mainframe.h"
#include "app/pumps.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"
#include "translation/windst_check.h"
#include "translation/windst_checkdlg.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;
using namespace fmtcheck;

constexpr int kWord = 102;
constexpr int kIgnore = 110;
constexpr int kChange = 112;

class FormatCheckSpelling : public ProgramPairTest {
 protected:
  // The waits for the other program's answers take real time.
  void SetUp() override {
    ProgramPairTest::SetUp();
    win::UseRealClock(true);
  }
  void TearDown() override {
    SetSpelling(nullptr);
    win::ResetDialogScripts();
    win::UseRealClock(false);
    ProgramPairTest::TearDown();
  }

  // A pair of the sample project (English into German) of one segment per
  // line, with its windows.
  void OpenSmall(const std::vector<std::pair<std::string, std::string>>& pairs) {
    const fs::path project = home / "SAMPLE.PRJ";
    ASSERT_EQ(GetProjectSettings().Load(project.string().c_str()), 1);
    std::string source;
    std::string target;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const std::string mark = "\xAB" + std::to_string(i + 1) + "\xBB";
      source += pairs[i].first + mark;
      target += pairs[i].second + mark;
    }
    std::ofstream(project / "SMALL.ENG", std::ios::binary) << source;
    std::ofstream(project / "SMALL.DEU", std::ios::binary) << target;
    ASSERT_NE(OpenPair(project / "SMALL.DEU"), nullptr);
    src = Find<ct_WinSrc>();
    dst = Find<ct_WinDst>();
    ASSERT_NE(src, nullptr);
    ASSERT_NE(dst, nullptr);
  }

  // The speller's dialog for the next finding: the block it showed noted,
  // the engine lent meanwhile, answered with the button (and correction).
  void AnswerFinding(int button, const std::string& correction, std::vector<std::string>* seen) {
    win::DialogScript script;
    ct_WinDst* w = dst;
    script.Look([w, seen](HWND) {
      seen->push_back(w->BlockTextString());
      EXPECT_EQ(ct_TermLink::Get().AcquireSpeller(5000), 0) << "lent to the run";
      EXPECT_NE(GetBusyFlag(), 0) << "the run is busy while the speller asks";
    });
    if (!correction.empty()) script.Fill(kWord, correction);
    script.Click(button);
    win::ScriptNextDialog(script);
  }

  static void ExpectEngineHandedBack() {
    EXPECT_EQ(ct_TermLink::Get().AcquireSpeller(5000), 1);
    ct_TermLink::Get().ReleaseSpeller();
  }
  std::string TargetSeg(uint16_t s) { return Seg(*dst->CursorText(), s); }
};

TEST_F(FormatCheckSpelling, AMisspeltWordStopsTheRunAndTheNextRunGoesOnPastIt) {
  OpenSmall({{"The house is old.", "Das Haus ist alt."},
             {"The cat is bad.", "Die Katze ist schlect."},
             {"The dog does not bark.", "Der Hund bellt nciht."}});
  dst->b_CheckOptions = kTags | kSpelling;
  std::vector<std::string> seen;

  // Ended from the speller's dialog: no message, the run stays on the
  // finding's segment and the engine goes back to the program.
  AnswerFinding(IDCANCEL, "", &seen);
  win::ScriptedUser user;
  user.ClearRecord();
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  // The full stop behind the word is checked and shown with it.
  EXPECT_EQ(seen, (std::vector<std::string>{"schlect."}));
  EXPECT_TRUE(user.Boxes().empty());
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 2);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 2);
  EXPECT_EQ(TargetSeg(2), "Die Katze ist schlect.\xAB" "2\xBB");
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
  ExpectEngineHandedBack();

  // The next run starts at that segment: the word corrected, the run goes
  // on to the later finding and, that one left, to the end. The correction
  // without a full stop keeps the text's.
  seen.clear();
  AnswerFinding(kChange, "schlecht", &seen);
  AnswerFinding(kIgnore, "", &seen);
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"schlect.", "nciht."}));
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, transwin::LoadText(52));
  EXPECT_EQ(TargetSeg(1), "Das Haus ist alt.\xAB" "1\xBB");
  EXPECT_EQ(TargetSeg(2), "Die Katze ist schlecht.\xAB" "2\xBB");
  EXPECT_EQ(TargetSeg(3), "Der Hund bellt nciht.\xAB" "3\xBB");
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
  EXPECT_NE(dst->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
  ExpectEngineHandedBack();
}

// Spelling steps that note, per segment, whether the run is busy and shows
// its progress, and end the run at the first segment behind the given one.
class BusyNotingSpelling : public ct_CheckSpelling {
 public:
  struct Seen {
    uint16_t segment = 0;
    uint16_t busyFlag = 0;
    uint16_t frameBusy = 0;
    bool progress = false;
  };
  int16_t Begin(ct_WinText&) override { return 1; }
  int16_t Segment(ct_WinText&, ct_ViewTP* start, int16_t*) override {
    const uint16_t s = start->GetTextPos().u_Seg;
    ct_MainFrame* frame = GetMainFrame();
    seen.push_back({s, GetBusyFlag(), frame != nullptr ? frame->u_Busy : uint16_t{0},
                    frame != nullptr && frame->pu_Counter != nullptr});
    return s > stopBehind ? 0 : 1;
  }
  int16_t End(ct_WinText&) override { return 1; }
  uint16_t stopBehind = 0;
  std::vector<Seen> seen{};
};

TEST_F(FormatCheckSpelling, AfterATermQuestionTheRunIsBusyAndShowsProgressAgain) {
  OpenSample();
  SearchToTheEnd();
  // The printer sentence without the term's translation: a term question.
  ct_TxtRows& source = *src->CursorText();
  const uint16_t s = SegmentHolding(source, "use the printer for the first time");
  ASSERT_NE(s, 0);
  ASSERT_NE(dst->CursorText()->ReplaceSegText(
                s, " Lesen Sie diese Anleitung, bevor Sie den printer zum ersten Mal benutzen."),
            0);
  dst->UpdateAfterCommand(0);
  BusyNotingSpelling speller;
  speller.stopBehind = s;
  SetSpelling(&speller);
  dst->b_CheckOptions = kTags | kTerminology | kSpelling;
  dst->o_CheckPos = {s, 1};

  win::ScriptedUser user;
  user.ClearRecord();
  for (int i = 0; i < 20; ++i) user.AnswerNextBox(IDYES);
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  // The question about the printer term came and was answered to go on.
  ASSERT_FALSE(user.Boxes().empty());
  const std::string asked = transwin::LoadText(28);
  EXPECT_EQ(user.Boxes()[0].text.substr(0, asked.find("%s")), asked.substr(0, asked.find("%s")))
      << user.Boxes()[0].text;

  ASSERT_GE(speller.seen.size(), 2u);
  EXPECT_EQ(speller.seen.front().segment, s);
  EXPECT_GT(speller.seen.back().segment, s);
  for (const BusyNotingSpelling::Seen& at : speller.seen) {
    SCOPED_TRACE(at.segment);
    EXPECT_NE(at.busyFlag, 0);
    EXPECT_NE(at.frameBusy, 0);
    EXPECT_TRUE(at.progress);
  }
  // Ended on that segment: nothing busy, no progress left behind.
  EXPECT_EQ(dst->o_CheckPos.u_Segment, speller.seen.back().segment);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_EQ(frame->u_Busy, 0);
  EXPECT_EQ(frame->pu_Counter, nullptr);
  EXPECT_TRUE(IsWindowEnabled(dst->HWindow));
}

}  // namespace
