// The terminology part of the formatting-code check on the sample pair,
// against the real terminology program: a known term whose translation the
// target segment lacks stops the run there; with the translation in place
// the segment passes, and ignoring every finding runs to the view's end.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/commands.h"
#include "app/pumps.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"
#include "translation/windst_checkdlg.h"
#include "translation/wintexts.h"

namespace {

using namespace transwintest;
using namespace fmtcheck;

class CheckTerms : public ProgramPairTest {
 protected:
  // The segment of the printer sentence, its target made of the text given.
  uint16_t PrinterSegment(const std::string& targetText) {
    ct_TxtRows& source = *src->CursorText();
    const uint16_t s = SegmentHolding(source, "use the printer for the first time");
    EXPECT_NE(s, 0);
    EXPECT_NE(dst->CursorText()->ReplaceSegText(s, targetText.c_str()), 0);
    dst->UpdateAfterCommand(0);
    return s;
  }
};

TEST_F(CheckTerms, ATermWithoutItsTranslationStopsTheRunAtItsSegment) {
  OpenSample();
  SearchToTheEnd();
  const uint16_t s = PrinterSegment(" Lesen Sie diese Anleitung, bevor Sie den printer zum ersten Mal benutzen.");
  dst->b_CheckOptions = kTags | kTerminology;
  dst->o_CheckPos = {s, 1};
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDNO);
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  const std::string asked = transwin::LoadText(28);
  EXPECT_EQ(user.Boxes()[0].text.substr(0, asked.find("%s")), asked.substr(0, asked.find("%s")))
      << user.Boxes()[0].text;
  EXPECT_EQ(user.Boxes()[0].caption, transwin::LoadText(27));
  // Stopped on the segment: both windows on it, the next run starts there.
  EXPECT_EQ(dst->o_CheckPos.u_Segment, s);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, s);
  EXPECT_EQ(src->o_Cursor.GetTextPos().u_Seg, s);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_TRUE(IsWindowEnabled(dst->HWindow));
  EXPECT_FALSE(src->o_Runs.b_LinkLost);
}

TEST_F(CheckTerms, WithTheTranslationTheSegmentPassesAndIgnoringAllRunsToTheEnd) {
  OpenSample();
  SearchToTheEnd();
  const uint16_t s = PrinterSegment(" Lesen Sie diese Anleitung vor der ersten Verwendung: der Drucker ist neu.");
  dst->b_CheckOptions = kTags | kTerminology;
  dst->o_CheckPos = {s, 1};
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDNO);
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  // The first finding lies behind the printer sentence's segment.
  EXPECT_GT(dst->o_CheckPos.u_Segment, s) << user.Boxes()[0].text;

  user.ClearRecord();
  for (int i = 0; i < 400; ++i) user.AnswerNextBox(IDYES);
  SendMessage(dst->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  const auto boxes = user.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, transwin::LoadText(52));
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
  EXPECT_EQ(GetBusyFlag(), 0);
  EXPECT_TRUE(IsWindowEnabled(dst->HWindow));
}

}  // namespace

namespace {

using namespace transwintest;
using namespace fmtcheck;

class CheckSample : public PairTest {};

// From the frame's menu with the target window active, on the sample pair
// with two faults put in: the run stops on the first, the translator puts
// it right, the next run starts there, passes it and stops on the second;
// put right too, the check runs to the end.
TEST_F(CheckSample, TwoFindingsCorrectedFromTheMenu) {
  OpenSample();
  Shown(dst);
  dst->b_CheckOptions = kTags | kNumbers | kSpaceBefore | kSpaceAfter;
  dst->i_DecimalChoice = 1;
  ct_TxtRows& target = *dst->CursorText();
  auto body = [&](uint16_t s) {
    const std::string t = Seg(target, s);
    return t.substr(0, t.rfind('\xAB'));
  };
  struct Fault {
    uint16_t s;
    std::string good;
    std::string asked;
  };
  std::vector<Fault> faults;
  for (auto [holding, from, to, asked] :
       {std::tuple<const char*, const char*, const char*, const char*>{"10 cm", "10 cm", "12 cm",
                                                                       "Number \"10\" not found, ignore?"},
        {"<b>Ein</b>", "<b>Ein</b>", "Ein", "Tag \"<b>\" not found, ignore?"}}) {
    const uint16_t s = SegmentHolding(target, holding);
    ASSERT_NE(s, 0) << holding;
    std::string bad = body(s);
    faults.push_back({s, bad, asked});
    bad.replace(bad.find(from), std::string(from).size(), to);
    ASSERT_NE(target.ReplaceSegText(s, bad.c_str()), 0);
  }
  dst->UpdateAfterCommand(0);
  win::ScriptedUser user;
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.s);
    user.ClearRecord();
    user.AnswerNextBox(IDNO);
    SendMessage(frame->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, f.asked);
    EXPECT_EQ(dst->o_CheckPos.u_Segment, f.s);
    EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, f.s);
    ASSERT_NE(target.ReplaceSegText(f.s, f.good.c_str()), 0);
    dst->UpdateAfterCommand(0);
  }
  user.ClearRecord();
  user.AnswerNextBox(IDOK);
  SendMessage(frame->HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].text, transwin::LoadText(52));
  EXPECT_EQ(dst->o_CheckPos.u_Segment, 1);
}

}  // namespace
