// The synchronised windows of the sample pair without terminology: partner
// positions by relative column, the codes of the segment moves, the
// segment-state navigation and the sync modes.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "internal_error.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

// Gives segment s of the text exactly n characters with its marker.
void MakeLength(ct_TxtRows& t, uint16_t s, uint16_t n) {
  const uint16_t marker = static_cast<uint16_t>(("\xAB" + std::to_string(s) + "\xBB").size());
  ASSERT_NE(t.ReplaceSegText(s, std::string(n - marker, 'x').c_str()), 0);
  ASSERT_EQ(t.GetRow(s).GetLen(), n);
}

TEST_F(PairTest, ThePairGetsItsTranslationWindows) {
  OpenSample();
  EXPECT_STREQ(src->GetClassName(), "Src");
  EXPECT_STREQ(dst->GetClassName(), "Dst");
  EXPECT_STREQ(dic->GetClassName(), "Dic");
  EXPECT_STREQ(rem->GetClassName(), "Rem");
  EXPECT_EQ(src->PartnerMask(), 0x20000u);
  EXPECT_EQ(dst->PartnerMask(), 0x10000u);
  EXPECT_EQ(rem->PartnerMask(), 0x30000u);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOn);
}

TEST_F(PairTest, APartnerTakesTheRelativeColumnInItsOwnSegment) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  MakeLength(target, 5, 20);
  MakeLength(target, 6, 7);
  struct Case {
    uint16_t segment;
    WPARAM code;
    int16_t column;
  } cases[] = {{5, 5001, 10}, {6, 5001, 3}, {5, 1, 0}, {5, 10001, 19} /* past the end: the last character */};
  for (const Case& c : cases) {
    SendMessage(dst->HWindow, UM_SYNCPARTNER, c.code, MAKELONG(c.segment, 1));
    EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{c.segment, c.column})) << c.code;
  }
  // The source at column 0 of a segment sends 1: the target at its column 0.
  CursorTo(src, 9, 0);
  SendMessage(src->HWindow, UM_CURSORMOVED, 0, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{9, 0}));
  // Not in sync: nothing is sent.
  SendMessage(src->HWindow, WM_COMMAND, CM_SYNCHRONIZE, 0);
  CursorTo(src, 12, 0);
  SendMessage(src->HWindow, UM_CURSORMOVED, 0, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 9);
}

TEST_F(PairTest, TheCodesOfTheSegmentMoves) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  // -4: nothing at all in the same segment; another segment as -2.
  CursorTo(dst, 7, 5);
  SendMessage(dst->HWindow, UM_SYNCGOTO, winsync::kCodeIfOther, MAKELONG(7, 1));
  EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{7, 5}));
  SendMessage(dst->HWindow, UM_SYNCGOTO, winsync::kCodeIfOther, MAKELONG(8, 1));
  EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{8, 0}));
  // Beyond the end: the last segment.
  SendMessage(dst->HWindow, UM_SYNCGOTO, winsync::kCodeStart, MAKELONG(500, 1));
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, target.GetSegCount());
  // -6 skips the segment's leading blanks and markers: a line feed starts
  // the second segment.
  ASSERT_EQ(target.GetSegText(2)[0], '\n');
  SendMessage(dst->HWindow, UM_SYNCGOTO, winsync::kCodeTopSkip, MAKELONG(2, 1));
  EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{2, 1}));
  // Part 0 names no text of the view.
  EXPECT_ASSERT_CODE(dst->SyncGoto(winsync::kCodeStart, MAKELONG(3, 0)), "WINSYNC C165");
}

TEST_F(PairTest, TheNavigationFindsSegmentsByStateAndTellsThePartner) {
  OpenSample();
  ct_TxtRows& target = *dst->CursorText();
  // The text's final segment has no marker (state 31) and counts too.
  uint16_t lastUntranslated = 0;
  for (uint16_t s = 1; s <= target.GetSegCount(); ++s)
    if ((target.GetRow(s).GetState() & 1) != 0) lastUntranslated = s;
  ASSERT_EQ(lastUntranslated, target.GetSegCount());
  ASSERT_NE(lastUntranslated, 0);
  // From the start, the next untranslated one; the source follows.
  CursorTo(dst, 1);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTUNTRANSLATED, 0);
  const uint16_t first = dst->o_Cursor.GetTextPos().u_Seg;
  EXPECT_EQ(target.GetRow(first).GetState(), 1);
  EXPECT_EQ(src->o_Cursor.GetTextPos().u_Seg, first);
  // In the last untranslated one: the cursor stays and nobody is told.
  CursorTo(dst, lastUntranslated, 0);
  CursorTo(src, 1);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTUNTRANSLATED, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos(), (ct_TextPos{lastUntranslated, 0}));
  EXPECT_EQ(src->o_Cursor.GetTextPos().u_Seg, 1);
  // Next segment moves on by one whatever the state; previous comes back.
  CursorTo(dst, 4);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTSEGMENT, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 5);
  SendMessage(dst->HWindow, WM_COMMAND, CM_PREVSEGMENT, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 4);
  // The previous translatable segment lies before the cursor.
  CursorTo(dst, lastUntranslated);
  SendMessage(dst->HWindow, WM_COMMAND, CM_PREVTRANSLATABLE, 0);
  const uint16_t before = dst->o_Cursor.GetTextPos().u_Seg;
  EXPECT_LT(before, lastUntranslated);
  EXPECT_NE(target.GetRow(before).GetState() & 7, 0);
}

TEST_F(PairTest, SynchronizeSwitchesAndTheTranslatedQuestion) {
  OpenSample();
  dst->u_SyncMode = winsync::kAligning;
  SendMessage(dst->HWindow, WM_COMMAND, CM_SYNCHRONIZE, 0);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOff);
  SendMessage(dst->HWindow, WM_COMMAND, CM_SYNCHRONIZE, 0);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOn);
  // A key ends the pause the target window gave the source.
  SendMessage(dst->HWindow, UM_SCROLLSOURCEDOWN, 0, 0);
  EXPECT_EQ(dst->u_SyncMode, winsync::kUntilKey);
  SendMessage(dst->HWindow, WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_EQ(dst->u_SyncMode, winsync::kOn);

  ct_TxtRows& target = *dst->CursorText();
  uint16_t untranslated = 0, partial = 0, translated = 0;
  for (uint16_t s = 1; s < target.GetSegCount(); ++s) {
    const uint16_t state = target.GetRow(s).GetState();
    if (state == 1 && untranslated == 0) untranslated = s;
    if (state == 4 && partial == 0) partial = s;
    if (state == 8 && translated == 0) translated = s;
  }
  ASSERT_NE(untranslated * partial * translated, 0);
  // Checked (state 16) as Alt+Insert leaves it.
  ASSERT_NE(target.SetSegStateMark(untranslated), 0);
  ASSERT_EQ(target.GetRow(untranslated).GetState(), 16);
  const uint16_t checked = untranslated;
  EXPECT_EQ(SendMessage(dst->HWindow, UM_ISSEGMENTTRANSLATED, 0, MAKELONG(translated, 1)), 1);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_ISSEGMENTTRANSLATED, 0, MAKELONG(checked, 1)), 1);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_ISSEGMENTTRANSLATED, 0, MAKELONG(partial, 1)), 0);
  EXPECT_EQ(SendMessage(dst->HWindow, UM_ISSEGMENTTRANSLATED, 0, MAKELONG(9000, 1)), 1);
}

}  // namespace
