// The relative cursor place partner windows hand each other.
#include <gtest/gtest.h>

#include "translation/syncpos.h"

namespace {

TEST(SyncPos, CodesScaleToThePartnersSegmentLength) {
  struct Case {
    uint16_t code, len;
    int16_t col;
  } cases[] = {
      {5001, 20, 10}, {5001, 7, 3}, {1, 40, 0}, {10001, 30, 30} /* past the end: the caller clamps */,
      {0, 20, 0},     {0xFFFA, 20, 0} /* -6: a named code */,  {0xFFF7, 2, 13},
      {7000, 0, 0} /* an empty segment */,
  };
  for (const Case& c : cases) EXPECT_EQ(syncpos::ColumnOf(c.code, c.len), c.col) << c.code << " " << c.len;
}

TEST(SyncPos, ColumnZeroSendsOneAndAnEmptySegmentToo) {
  EXPECT_EQ(syncpos::CodeOf(0, 20), 1);
  EXPECT_EQ(syncpos::CodeOf(10, 20), 5001);
  EXPECT_EQ(syncpos::CodeOf(19, 20), 9501);
  EXPECT_EQ(syncpos::CodeOf(0, 0), 1);
  // There and back keeps the relative place.
  EXPECT_EQ(syncpos::ColumnOf(syncpos::CodeOf(10, 20), 40), 20);
}

}  // namespace
