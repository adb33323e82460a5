/*
 * Exercises visibility, protection, segment hiding and bounds-checked row access on one small
 * text. Attribute bit 1 belongs to marker characters and bit 2 to tag characters, and 128 is added
 * on the first character of each. The two filters decide which of these characters show, and the
 * mask and the read-only flag decide which may be edited. Range protection depends on both,
 * because hidden characters do not count. Tests overwrite these fields directly, then check that
 * the calls put the filters back.
 */
#include "engine/txtctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "internal_error.h"
#include "txt_helpers.h"

namespace {

// Segments count from 1 and columns from 0, so Pos(1, 0) is the text's first character.
ct_TextPos Pos(uint16_t seg, int16_t col) { return ct_TextPos{seg, col}; }

// "ab<b>cd«1»", then the text end: a tag-pattern match at columns 2-4 and
// the marker at 7-9.
class TxtCtrlTest : public ::testing::Test {
 protected:
  // The tag pattern is registered before the text is filled, so that the fill already marks "<b>"
  // as a tag. The assertion on the attribute map stops a test early if it does not, since the
  // column numbers used below depend on that layout.
  void SetUp() override {
    txttest::Prepare(text, engine::MarkerKind::kPair);
    text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    txttest::Fill(text, "ab<b>cd\xAB" "1\xBB");
    ASSERT_EQ(txttest::AttrMap(text.o_Rows[1]), "..Ttt..Mmm");
  }

  ct_TxtCtrl text{1};
};

// Even a fresh text has one segment, the one that holds the text end.
TEST_F(TxtCtrlTest, InitialValuesShowEverythingAndProtectMarkersAndTags) {
  ct_TxtCtrl fresh(0);
  EXPECT_EQ(fresh.i_FilterNesting, 0);
  EXPECT_EQ(fresh.u_MarkerFilter, 1);
  EXPECT_EQ(fresh.u_TagFilter, 2);
  EXPECT_EQ(fresh.u_ProtectedMask, 3);
  EXPECT_EQ(fresh.u_ReadOnly, 0);
  EXPECT_EQ(fresh.u_SomeHidden, 0);
  EXPECT_EQ(fresh.u_Segmented, 0);
  EXPECT_EQ(fresh.GetSegCount(), 1);
}

// A filter of 129 or 130 shows just the first character: under marker filter 129, attribute 129 is
// visible and 1 is not. A push turns it into plain 1 or 2, so both show. 0xFE and 0xFD hide the
// whole marker or tag and stay that way inside a push. Attributes with neither bit 1 nor bit 2,
// such as 12, show even when both filters hide.
TEST_F(TxtCtrlTest, VisibilityUnderTheFiltersAndInsidePush) {
  struct Case {
    uint8_t markerFilter, tagFilter, attr;
    int16_t visible, visiblePushed;
  } cases[] = {
      {1, 2, 0, 1, 1},        {1, 2, 1, 1, 1},        {1, 2, 129, 1, 1},      {1, 2, 2, 1, 1},
      {1, 2, 130, 1, 1},      {129, 2, 1, 0, 1},      {129, 2, 129, 1, 1},    {0xFE, 2, 1, 0, 0},
      {0xFE, 2, 129, 0, 0},   {0xFE, 2, 2, 1, 1},     {1, 0xFD, 2, 0, 0},     {1, 0xFD, 130, 0, 0},
      {1, 130, 2, 0, 1},      {1, 130, 130, 1, 1},    {0xFE, 0xFD, 4, 1, 1},  {0xFE, 0xFD, 8, 1, 1},
      {0xFE, 0xFD, 128, 1, 1}, {0xFE, 0xFD, 12, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filters " << int{c.markerFilter} << "/" << int{c.tagFilter} << " attr "
                                    << int{c.attr});
    text.u_MarkerFilter = c.markerFilter;
    text.u_TagFilter = c.tagFilter;
    EXPECT_EQ(text.IsVisibleAttr(c.attr), c.visible);
    text.PushFilters();
    EXPECT_EQ(text.IsVisibleAttr(c.attr), c.visiblePushed);
    text.PopFilters();
    EXPECT_EQ(text.u_MarkerFilter, c.markerFilter);
    EXPECT_EQ(text.u_TagFilter, c.tagFilter);
  }
}

// A position stands for the gap in front of its character, so the first character of a tag or
// marker is free: column 2 is open while 3 and 4 are protected. Mask 1 covers markers alone and
// leaves column 3 free. A read-only text protects every position tried, whatever the mask.
TEST_F(TxtCtrlTest, ProtectionOfSinglePositions) {
  struct Case {
    uint8_t mask;
    uint16_t readOnly;
    int16_t col;
    int16_t expected;
  } cases[] = {
      {3, 0, 0, 0}, {3, 0, 2, 0}, {3, 0, 3, 1}, {3, 0, 4, 1}, {3, 0, 7, 0}, {3, 0, 8, 1}, {3, 0, 9, 1},
      {1, 0, 3, 0}, {1, 0, 8, 1}, {0, 0, 8, 0}, {0, 1, 0, 1}, {0, 1, 7, 1}, {3, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << int{c.mask} << " read-only " << c.readOnly << " col " << c.col);
    text.u_ProtectedMask = c.mask;
    text.u_ReadOnly = c.readOnly;
    EXPECT_EQ(text.IsProtected(Pos(1, c.col)), c.expected);
  }
}

// Here the characters themselves count, so a range starting at column 2 is protected although the
// single position is not. The end is exclusive: columns 5 to 7 stop short of the marker. Columns 8
// and 9 are hidden under filter 129, yet the range counts as protected, as the filter is widened
// during the check. Read-only wins even for an empty range.
TEST_F(TxtCtrlTest, ProtectedCharactersInRanges) {
  struct Case {
    const char* name;
    uint8_t markerFilter, tagFilter, mask;
    uint16_t readOnly;
    ct_TextPos from, to;
    int16_t expected;
  } cases[] = {
      {"plain characters", 1, 2, 3, 0, Pos(1, 0), Pos(1, 2), 0},
      {"starts at a match's first character", 1, 2, 3, 0, Pos(1, 2), Pos(1, 3), 1},
      {"between match and marker", 1, 2, 3, 0, Pos(1, 5), Pos(1, 7), 0},
      {"over the marker", 1, 2, 3, 0, Pos(1, 5), Pos(2, 0), 1},
      {"hidden marker only", 0xFE, 2, 3, 0, Pos(1, 5), Pos(2, 0), 0},
      {"partly shown marker opens inside", 129, 2, 3, 0, Pos(1, 8), Pos(1, 10), 1},
      {"hidden match and marker", 0xFE, 0xFD, 3, 0, Pos(1, 0), Pos(2, 1), 0},
      {"hidden match, shown marker", 1, 0xFD, 3, 0, Pos(1, 0), Pos(2, 1), 1},
      {"no mask", 1, 2, 0, 0, Pos(1, 0), Pos(2, 1), 0},
      {"empty range", 1, 2, 3, 0, Pos(1, 3), Pos(1, 3), 0},
      {"empty range, read-only", 1, 2, 0, 1, Pos(1, 3), Pos(1, 3), 1},
      {"end beyond the text", 1, 2, 3, 0, Pos(2, 0), Pos(3, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text.u_MarkerFilter = c.markerFilter;
    text.u_TagFilter = c.tagFilter;
    text.u_ProtectedMask = c.mask;
    text.u_ReadOnly = c.readOnly;
    EXPECT_EQ(text.HasProtected(c.from, c.to), c.expected);
    // The check must leave no push open, or later visibility tests would run with widened filters.
    EXPECT_EQ(text.i_FilterNesting, 0);
    EXPECT_EQ(text.u_MarkerFilter, c.markerFilter);
    EXPECT_EQ(text.u_TagFilter, c.tagFilter);
  }
}

// Only the outermost push saves the filters. A nested one just raises the count, so the 0xFE set
// in between survives the first pop and is replaced by 129 at the second.
TEST_F(TxtCtrlTest, NestedPushesRestoreOnlyAtTheLastPop) {
  text.u_MarkerFilter = 129;
  text.u_TagFilter = 0xFD;
  text.PushFilters();
  EXPECT_EQ(text.u_MarkerFilter, 1);
  EXPECT_EQ(text.u_TagFilter, 0xFD);
  text.u_MarkerFilter = 0xFE;  // changed inside: the outermost values come back
  text.PushFilters();
  EXPECT_EQ(text.i_FilterNesting, 2);
  EXPECT_EQ(text.u_MarkerFilter, 0xFE);
  text.PopFilters();
  EXPECT_EQ(text.u_MarkerFilter, 0xFE);
  text.PopFilters();
  EXPECT_EQ(text.i_FilterNesting, 0);
  EXPECT_EQ(text.u_MarkerFilter, 129);
  EXPECT_EQ(text.u_TagFilter, 0xFD);
}

TEST_F(TxtCtrlTest, HidingNeverHidesTheLastSegment) {
  txttest::Fill(text, "x\xAB" "1\xBB");  // now three segments
  ASSERT_EQ(text.GetSegCount(), 3);
  // Neither the last segment nor a number beyond the end is hidden, and neither raises the
  // some-hidden flag. Segment 0 is different: it is an internal error, as tested further down.
  text.HideSeg(3);
  text.HideSeg(40);
  EXPECT_EQ(text.u_SomeHidden, 0);
  EXPECT_EQ(text.IsSegHidden(3), 0);
  text.HideSeg(2);
  EXPECT_EQ(text.u_SomeHidden, 1);
  EXPECT_EQ(text.IsSegHidden(1), 0);
  EXPECT_EQ(text.IsSegHidden(2), 1);
  EXPECT_EQ(text.GetRow(2).GetState(), 1);  // the state bits stay
  text.ShowAllSegs();
  EXPECT_EQ(text.u_SomeHidden, 0);
  EXPECT_EQ(text.IsSegHidden(2), 0);
}

// The neighbour accessors stay within the row: behind column 9, the segment's last, comes '\0' and
// not the line feed of segment 2.
TEST_F(TxtCtrlTest, RowAccessorsReadTheSegment) {
  const uint16_t mark = SetTextMark(text.o_Marks, 0, Pos(1, 3));
  EXPECT_EQ(text.GetChar(Pos(1, 2)), '<');
  EXPECT_EQ(text.GetNextChar(Pos(1, 2)), 'b');
  EXPECT_EQ(text.GetNextChar(Pos(1, 9)), '\0');
  EXPECT_EQ(text.GetPrevChar(Pos(1, 1)), 'a');
  EXPECT_EQ(text.GetMarkChar(mark), 'b');
  EXPECT_EQ(text.GetAttr(Pos(1, 7)), 129);
  EXPECT_EQ(std::string(text.GetSegText(2)), "\n");
  EXPECT_EQ(text.GetSegAttrs(1)[2], 130);
  EXPECT_EQ(&text.GetRow(1), &text.o_Rows[1]);
  text.GetSegText(1)[0] = 'A';  // the accessors hand out the row itself
  EXPECT_EQ(text.GetChar(Pos(1, 0)), 'A');
}

// The text has two segments, so 0 and 3 are the nearest invalid numbers on either side, each with
// a code of its own. The marks are set to such positions beforehand, because GetMarkChar gets its
// segment from the mark.
TEST_F(TxtCtrlTest, RowAccessorsCheckTheSegmentNumber) {
  const uint16_t zeroMark = SetTextMark(text.o_Marks, 0, Pos(0, 0));
  const uint16_t farMark = SetTextMark(text.o_Marks, 0, Pos(3, 0));
  struct Case {
    const char* zeroCode;
    const char* beyondCode;
    std::function<void(uint16_t)> call;
  } cases[] = {
      {"TXTCTRL H97", "TXTCTRL H98", [&](uint16_t s) { text.GetChar(Pos(s, 0)); }},
      {"TXTCTRL H102", "TXTCTRL H103", [&](uint16_t s) { text.GetNextChar(Pos(s, 0)); }},
      {"TXTCTRL H107", "TXTCTRL H108", [&](uint16_t s) { text.GetMarkChar(s == 0 ? zeroMark : farMark); }},
      {"TXTCTRL H112", "TXTCTRL H113", [&](uint16_t s) { text.GetAttr(Pos(s, 0)); }},
      {"TXTCTRL H117", "TXTCTRL H118", [&](uint16_t s) { text.GetPrevChar(Pos(s, 1)); }},
      {"TXTCTRL H124", "TXTCTRL H125", [&](uint16_t s) { text.GetSegText(s); }},
      {"TXTCTRL H129", "TXTCTRL H130", [&](uint16_t s) { text.GetSegAttrs(s); }},
      {"TXTCTRL H135", "TXTCTRL H136", [&](uint16_t s) { text.GetRow(s); }},
      {"TXTCTRL H140", "TXTCTRL H141", [&](uint16_t s) { text.IsSegHidden(s); }},
  };
  for (const Case& c : cases) {
    EXPECT_ASSERT_CODE(c.call(0), c.zeroCode);
    EXPECT_ASSERT_CODE(c.call(3), c.beyondCode);
  }
  EXPECT_ASSERT_CODE(text.HideSeg(0), "TXTCTRL H145");
}

using TxtCtrlDeathTest = TxtCtrlTest;

TEST_F(TxtCtrlDeathTest, RowOfSegmentZeroEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(text.GetRow(0), "TXTCTRL H135");
}

}  // namespace
