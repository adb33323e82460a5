// The target window's segment commands without the terminology program:
// the source segment in place of the target's, a reference proposal put
// between the segment's first and last non-blank characters, segments
// marked done and refused, update marks.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "platform/win/script.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

uint16_t FirstOfState(ct_TxtRows& t, uint16_t state) {
  for (uint16_t s = 1; s < t.GetSegCount(); ++s)
    if (t.GetRow(s).GetState() == state) return s;
  return 0;
}

TEST_F(PairTest, ReplaceSegmentPutsTheSourceTextThereUntranslated) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  const uint16_t s = FirstOfState(target, 8);
  ASSERT_NE(s, 0);
  ASSERT_NE(target.SetSegStateMark(FirstOfState(target, 1)), 0);
  const uint16_t checked = FirstOfState(target, 16);
  ASSERT_NE(checked, 0);
  CursorTo(dst, checked);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_REPLACESEGMENT, 0, 0), 1);
  const std::string source = Seg(*src->CursorText(), checked);
  EXPECT_EQ(Seg(target, checked).substr(0, source.find('\xAB')), source.substr(0, source.find('\xAB')));
  EXPECT_EQ(target.GetRow(checked).GetState(), 1);
}

TEST_F(PairTest, AProposalReplacesTheTextBetweenTheBlanksWithItsTagsConverted) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  const uint16_t s = FirstOfState(target, 1);
  ASSERT_NE(s, 0);
  // The reference lookup of the segment (no network window answers it).
  CursorTo(dst, s);
  SendMessage(dst->HWindow, WM_COMMAND, CM_REFERENCELOOKUP, 0);
  EXPECT_EQ(dst->o_ReferencePos.u_Segment, s);
  // The network window's proposal comes back.
  CursorTo(dst, 1);
  ExchangeText() = "Neu \x10<b>\x11" "fett";
  SendMessage(dst->HWindow, UM_REFERENCEPROPOSAL, 13, 0);
  const std::string now = Seg(target, s);
  EXPECT_EQ(now.substr(0, 1), "\n");  // the leading line feed stays
  EXPECT_NE(now.find("Neu \x9B<b>\x8B" "fett\xAB"), std::string::npos) << now;
  // A folded reference segment: a beep, nothing else.
  target.HideSeg(s);
  win::ScriptedUser user;
  user.ClearRecord();
  ExchangeText() = "anders";
  SendMessage(dst->HWindow, UM_REFERENCEPROPOSAL, 13, 0);
  EXPECT_EQ(Seg(target, s), now);
  EXPECT_EQ(user.Beeps().size(), 1u);
}

TEST_F(PairTest, ASegmentAlreadyDoneOrTheLastIsNotMarkedAgain) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  for (uint16_t s : {FirstOfState(target, 8), static_cast<uint16_t>(target.GetSegCount())}) {
    CursorTo(dst, s);
    const std::string before = Seg(target, s);
    SendMessage(dst->HWindow, WM_COMMAND, CM_SEGMENTTRANSLATED, 0);
    EXPECT_EQ(Seg(target, s), before);
    EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, s);
  }
  // The reference lookup of a segment partly translated beeps.
  win::ScriptedUser user;
  user.ClearRecord();
  CursorTo(dst, FirstOfState(target, 4));
  SendMessage(dst->HWindow, WM_COMMAND, CM_REFERENCELOOKUP, 0);
  EXPECT_EQ(user.Beeps().size(), 1u);
}

}  // namespace
