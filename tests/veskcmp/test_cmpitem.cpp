/*
 * Checks that compare items live and die properly inside their paged array and when copied. An
 * item owns the heap array behind pi_Refs, so inserting, deleting, clearing, copying and assigning
 * must neither share nor lose it. The last test pins the assertion codes for positions outside the
 * array, which counts from 1.
 */
#include "veskcmp/cmpitem.h"

#include <gtest/gtest.h>

#include "internal_error.h"

// Every member exists for the compare items' paged array.
template class gPAr<ct_CmpItem, Bn_Bl>;

namespace {

using Items = gPAr<ct_CmpItem, Bn_Bl>;

// The item must hold no references yet, because the old pointer is overwritten without being
// freed.
void GiveRefs(ct_CmpItem& item, std::initializer_list<int16_t> refs) {
  item.i_RefCapacity = static_cast<int16_t>(refs.size());
  item.i_RefCount = item.i_RefCapacity;
  item.pi_Refs = new int16_t[refs.size()];
  std::copy(refs.begin(), refs.end(), item.pi_Refs);
}

TEST(CmpItem, ArrayBuildsEmptyItemsInPlace) {
  Items items;
  items.Ins(1, nullptr);
  items[1].i_Matched = 1;
  items.Ins(1, nullptr);
  const ct_CmpItem& item = items[1];
  EXPECT_EQ(item.co_NormTag.GetSize(), 1u);
  EXPECT_EQ(item.pi_Refs, nullptr);
  EXPECT_EQ(item.i_RefCapacity + item.i_RefCount + item.i_RunLength + item.i_SyncFlag + item.i_InsertIndex +
                item.i_SyncNumber + item.i_GroupFlag + item.i_Matched + item.i_TagKind,
            0);
  // The second insert at 1 pushed the first item to 2 with its value.
  EXPECT_EQ(items[2].i_Matched, 1);
}

// Many items over several pages, each with references of its own: deleting
// and clearing free every reference array exactly once (the sanitizer build
// checks it).
TEST(CmpItem, ReferencesAreFreedWithTheirItem) {
  Items items;
  const uint16_t perPage = static_cast<uint16_t>(items.GetMask() + 1u);
  // Each item goes in at the front, so the highest k stands first. With 8 items a page that is 19
  // items: deleting the first leaves 18 in front and 1 at the end.
  for (uint16_t k = 1; k <= 2 * perPage + 3; ++k) {
    items.Ins(1, nullptr);
    GiveRefs(items[1], {static_cast<int16_t>(k), 1});
    items[1].co_NormTag.Assign("tag");
  }
  EXPECT_EQ(items.GetPageCount(), 3u);
  EXPECT_EQ(items.Delete(1), 1u);
  EXPECT_EQ(items[1].pi_Refs[0], 2 * perPage + 2);
  EXPECT_EQ(items[items.GetLen()].pi_Refs[0], 1);
  items.DelAll();
  EXPECT_EQ(items.GetLen(), 0u);
}

TEST(CmpItem, CopiesOwnTheirReferences) {
  ct_CmpItem item;
  GiveRefs(item, {4, 9});
  item.co_NormTag.Assign("|fld#");
  item.i_TagKind = 1;
  ct_CmpItem copy(item);
  EXPECT_NE(copy.pi_Refs, item.pi_Refs);
  EXPECT_EQ(copy.pi_Refs[1], 9);
  EXPECT_STREQ(copy.co_NormTag.GetStr(), "|fld#");

  ct_CmpItem assigned;
  GiveRefs(assigned, {1});
  assigned = item;
  // Assigning an item to itself must not free the references it is about to copy.
  assigned = assigned;
  EXPECT_EQ(assigned.i_RefCount, 2);
  EXPECT_EQ(assigned.pi_Refs[0], 4);
  EXPECT_EQ(assigned.i_TagKind, 1);
}

TEST(CmpItem, ItsArrayReportsUnderTheBackslashPath) {
  EXPECT_ASSERT_CODE(([] { Items a; a.Ins(0, nullptr); }()), "PGARRAY C101");
  EXPECT_ASSERT_CODE(([] { Items a; a.Delete(1); }()), "PGARRAY C171");
  EXPECT_ASSERT_CODE(([] { Items a; (void)a[0]; }()), "COLL/PGARRAY H110");
}

}  // namespace
