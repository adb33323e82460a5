/*
 * Checks the stream's position and its range operations on short texts: the position moves with
 * edits made before it, and a range between the stream and another position is the same whichever
 * comes first. SetPos has to come before each range call, since the stream is one end of the
 * range.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal_error.h"
#include "txtstrm_helpers.h"

namespace {

using strmtest::Pos;
using strmtest::StrmText;

TEST(TxtStrmRange, AFreshStreamStandsAtTheTextStartAndFollowsEdits) {
  StrmText text;
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
  EXPECT_EQ(text.u_EndFlag, 0);
  txttest::Fill(text, "abc\xAB" "1\xBB");
  text.SetPos(Pos(1, 2), 1);
  ASSERT_EQ(text.Insert(Pos(1, 0), "xy", 2, 1, 0), 1);
  EXPECT_EQ(text.GetPos(), Pos(1, 4));
}

TEST(TxtStrmRange, RangesRunFromTheSmallerPositionEitherWay) {
  for (bool streamFirst : {true, false}) {
    SCOPED_TRACE(streamFirst ? "stream first" : "stream last");
    StrmText text("abcdef\xAB" "1\xBB");
    const ct_TextPos a = Pos(1, 1), b = Pos(1, 4);
    text.SetPos(streamFirst ? a : b, 1);
    // Columns 1 to 3 change, as the end at 4 is left out. The same pair of positions is still good
    // for the deletion, because a case change keeps the length.
    ASSERT_EQ(text.UpperRange(streamFirst ? b : a), 1);
    EXPECT_EQ(txttest::SegText(text, 1), "aBCDef\xAB" "1\xBB");
    ASSERT_EQ(text.DeleteRange(streamFirst ? b : a), 1);
    EXPECT_EQ(txttest::SegText(text, 1), "aef\xAB" "1\xBB");
  }
}

TEST(TxtStrmRange, SetAttrRangeNeedsAValidPosition) {
  StrmText text("abc\xAB" "1\xBB");
  text.SetPos(Pos(1, 0), 1);
  EXPECT_ASSERT_CODE(text.SetAttrRange(Pos(1, 40), engine::kAttrHit, 0), "TXTSTRM C711");
  EXPECT_INTERNAL_ERROR(text.SetAttrRange(Pos(0, 0), engine::kAttrHit, 0), "TXTSTRM C711");
}

}  // namespace
