// The kept pictures of the pair's source, target and dictionary windows on
// a segment whose terms the terminology program marked: the hits in the
// term colour in source and target, the dictionary's lettered lines.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "golden_compare.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

// Readable glyphs: the pictures are for people to look at.
class Pictures : public ProgramPairTest {
 protected:
  void SetUp() override {
    fontDevice = gdi::FontDevice::FreeType;
    ProgramPairTest::SetUp();
  }
};

TEST_F(Pictures, SourceTargetAndDictionaryWithMarkedHits) {
  OpenSample();
  SearchToTheEnd();
  // The first untranslated segment: its target is still the English copy.
  CursorTo(dst, 1);
  SendMessage(dst->HWindow, WM_COMMAND, CM_NEXTUNTRANSLATED, 0);
  Pump();
  const uint16_t s = dst->o_Cursor.GetTextPos().u_Seg;
  ASSERT_FALSE(HitText(*src->CursorText(), s).empty());
  ASSERT_FALSE(HitText(*dst->CursorText(), s).empty());
  for (ct_WinText* w : {static_cast<ct_WinText*>(src), static_cast<ct_WinText*>(dst), static_cast<ct_WinText*>(dic)}) {
    InvalidateRect(w->HWindow, nullptr, FALSE);
    UpdateWindow(w->HWindow);
  }
  Pump();
  const goldentest::Tolerance tolerance{8, 40};
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(src), goldentest::GoldenPath(__FILE__, "hits_source.png"), tolerance));
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(dst), goldentest::GoldenPath(__FILE__, "hits_target.png"), tolerance));
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(dic), goldentest::GoldenPath(__FILE__, "hits_dictionary.png"), tolerance));
}

}  // namespace
