// The road of Alt+Insert in the target window against the real terminology
// program on the sample pair: the segment is marked translated, both
// windows move to the next segment to translate, the dictionary window
// lists that segment's known terms and the source window's hit marks stand
// where the background search put them.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

bool Translatable(uint16_t state) { return (state & 7) != 0; }

class Road : public ProgramPairTest {};

TEST_F(Road, AltInsertMarksTheSegmentMovesOnAndShowsTheNextSegmentsTerms) {
  OpenSample();
  SearchToTheEnd();
  ct_TxtRows& source = *src->CursorText();
  ct_TxtRows& target = *dst->CursorText();
  ASSERT_EQ(source.GetSegCount(), target.GetSegCount());
  // An untranslated segment whose next translatable one holds known terms.
  uint16_t k = 0, next = 0;
  for (uint16_t s = 1; s + 1 < target.GetSegCount() && k == 0; ++s) {
    if (target.GetRow(s).GetState() != 1) continue;
    uint16_t m = s + 1;
    while (m < target.GetSegCount() && !Translatable(target.GetRow(m).GetState())) ++m;
    if (m < target.GetSegCount() && (source.GetRow(m).GetFlags() & engine::kRowHasHits) != 0) {
      k = s;
      next = m;
    }
  }
  ASSERT_NE(k, 0) << "no segment to take the road from";
  CursorTo(dst, k);
  const std::string before = Seg(target, k);

  SendMessage(dst->HWindow, WM_COMMAND, CM_SEGMENTTRANSLATED, 0);
  Pump();

  // Marked translated: '*' before the marker's closing character.
  EXPECT_EQ(target.GetRow(k).GetState(), 16);
  EXPECT_EQ(Seg(target, k).size(), before.size() + 1);
  EXPECT_EQ(Seg(target, k).substr(Seg(target, k).size() - 2), "*\xBB");
  // Both windows on the next segment to translate.
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, next);
  EXPECT_EQ(src->o_Cursor.GetTextPos().u_Seg, next);
  // The dictionary lists the segment's terms, each line with its letter.
  ct_TxtRows& dictionary = *dic->CursorText();
  ASSERT_GE(dictionary.GetSegCount(), 2) << "no term listed";
  EXPECT_EQ(Seg(dictionary, 1), "[A]");
  const std::string firstHit = Seg(dictionary, 2);
  const std::string firstTerm = HitText(source, next).substr(0, HitText(source, next).find('|'));
  EXPECT_NE(firstHit.find(firstTerm), std::string::npos) << firstHit << " / " << firstTerm;
  // Hit letter A gives the first line's translation.
  ExchangeText() = "A";
  EXPECT_EQ(SendMessage(dic->HWindow, UM_DICTTRANSLATION, 0, 0), 1);
  EXPECT_FALSE(ExchangeText().empty());
  EXPECT_NE(firstHit.find(ExchangeText()), std::string::npos);

  // A segment already done refuses: nothing changes, the cursor stays.
  CursorTo(dst, k);
  const std::string done = Seg(target, k);
  SendMessage(dst->HWindow, WM_COMMAND, CM_SEGMENTTRANSLATED, 0);
  EXPECT_EQ(Seg(target, k), done);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, k);
}

TEST_F(Road, TheNextSegmentIsSearchedAtOnceAndItsHitsShownWhenTheyArrive) {
  OpenSample();
  ct_TxtRows& source = *src->CursorText();
  ct_TxtRows& target = *dst->CursorText();
  // The last untranslated segment followed by one to translate whose source
  // names the printer: far from where the search began.
  uint16_t k = 0, next = 0;
  for (uint16_t s = 1; s + 1 < target.GetSegCount(); ++s) {
    if (target.GetRow(s).GetState() != 1) continue;
    uint16_t m = s + 1;
    while (m < target.GetSegCount() && !Translatable(target.GetRow(m).GetState())) ++m;
    if (m < target.GetSegCount() && Seg(source, m).find("printer") != std::string::npos) {
      k = s;
      next = m;
    }
  }
  ASSERT_NE(k, 0);
  ASSERT_EQ(source.GetRow(next).GetFlags() & engine::kRowSearched, 0) << "searched before the road";
  CursorTo(dst, k);
  SendMessage(dst->HWindow, WM_COMMAND, CM_SEGMENTTRANSLATED, 0);
  ASSERT_EQ(src->o_Cursor.GetTextPos().u_Seg, next);
  // Not searched yet: the dictionary is empty and the search goes there next.
  EXPECT_EQ(dic->CursorText()->GetSegCount(), 1);
  LoopUntil([&] { return (source.GetRow(next).GetFlags() & engine::kRowSearched) != 0; });
  EXPECT_NE(HitText(source, next).find("printer"), std::string::npos) << HitText(source, next);
  // The result for the cursor's segment was shown as it came.
  ct_TxtRows& dictionary = *dic->CursorText();
  ASSERT_GE(dictionary.GetSegCount(), 2);
  bool printer = false;
  for (uint16_t s = 2; s <= dictionary.GetSegCount(); ++s) printer = printer || Seg(dictionary, s).find(" printer \x1D ") == 0;
  EXPECT_TRUE(printer) << Seg(dictionary, 2);
  // The search then goes on over the rest.
  LoopUntil([&] { return src->o_Search.u_Complete == 1; });
}

}  // namespace
