#include "coll/pagesto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "internal_error.h"

namespace {

using Store = gPgS<18, BnlBl, uint32_t>;

TEST(PageStoreTest, SetPageUnitsTakesTheBitsOfTheCount) {
  struct Case {
    uint32_t units;
    uint8_t shift;
  };
  const Case cases[] = {{0, 1},     {1, 1},     {2, 2},          {3, 2},          {1819, 11},
                        {1820, 11}, {2047, 11}, {2048, 12},      {0x80000000u, 32}, {0xFFFFFFFFu, 32}};
  for (const Case& c : cases) {
    Store store;
    store.SetPageUnits(c.units);
    EXPECT_EQ(store.GetShift(), c.shift) << c.units;
  }
  Store store;
  EXPECT_EQ(store.GetShift(), 11) << "a new store holds 1,820 units per page";
  EXPECT_EQ(store.GetPageUnits(), 1820u);  // (2^11 * 16 - 8) / 18
  store.SetPageUnits(1);
  EXPECT_EQ(store.GetPageUnits(), 1u);  // (2 * 16 - 8) / 18
}

TEST(PageStoreTest, TheUnitAfterAFullPageOpensTheNextPage) {
  Store store;
  store.SetPageUnits(1820);
  for (uint32_t k = 1; k <= 1820; ++k) ASSERT_EQ(store.Alloc(18), (1u << 11) | k);
  EXPECT_EQ(store.GetPageCount(), 1u);
  EXPECT_EQ(store.GetPage(1).GetBytes(), 32760u);
  EXPECT_EQ(store.GetCurrentPage(), 0u) << "a full page sends the next Alloc to a new page";

  EXPECT_EQ(store.Alloc(18), 4097u);  // (2 << 11) | 1
  EXPECT_EQ(store.GetPageCount(), 2u);

  // Freeing every unit of the last page drops it; the next Alloc appends it again.
  store.Free(4097);
  EXPECT_EQ(store.GetPageCount(), 1u);
  EXPECT_EQ(store.GetCurrentPage(), 0u) << "the dropped page was the current one";
  EXPECT_EQ(store.Alloc(18), 4097u);
  EXPECT_EQ(store.GetPageCount(), 2u);
}

TEST(PageStoreTest, FreeingInALowerPageSendsTheNextUnitThere) {
  Store store;
  store.SetPageUnits(2);  // shift 2: a 64-byte budget holds 3 units of 18 bytes
  ASSERT_EQ(store.GetPageUnits(), 3u);
  std::vector<uint32_t> handles;
  for (int k = 0; k < 7; ++k) handles.push_back(store.Alloc(1));
  const std::vector<uint32_t> expected = {5, 6, 7, 9, 10, 11, 13};
  EXPECT_EQ(handles, expected);

  store.Free(6);  // page 1, slot 2
  EXPECT_EQ(store.GetCurrentPage(), 1u);
  EXPECT_EQ(store.Alloc(18), 6u) << "lowest free slot of the lowest page with room";
  EXPECT_EQ(store.GetCurrentPage(), 3u) << "pages 1 and 2 are full again";
  EXPECT_EQ(store.Alloc(18), 14u);

  // A page in the middle that empties stays; trailing empty pages go, all of them.
  for (uint32_t h : {9u, 10u, 11u}) store.Free(h);
  EXPECT_EQ(store.GetPageCount(), 3u);
  EXPECT_EQ(store.GetPage(2).GetBytes(), 0u);
  for (uint32_t h : {13u, 14u}) store.Free(h);
  EXPECT_EQ(store.GetPageCount(), 1u);
  EXPECT_EQ(store.GetCurrentPage(), 0u) << "page 1 is full";
}

TEST(PageStoreTest, ReallocAllocatesFreesOrKeepsTheHandle) {
  Store store;
  EXPECT_EQ(store.Alloc(0), 0u);
  EXPECT_EQ(store.GetPageCount(), 0u) << "size 0 takes no page";
  const uint32_t h = store.Realloc(0, 10);
  EXPECT_EQ(h, (1u << 11) | 1);
  EXPECT_EQ(store.Realloc(h, 18), h);
  EXPECT_EQ(store.Realloc(h, 0), 0u);
  EXPECT_EQ(store.GetPageCount(), 0u);
  store.Free(0);
  store.Print();
  store.Dummy();
}

TEST(PageStoreTest, BadHandlesAndSizesAreInternalErrors) {
  Store store;
  const uint32_t h = store.Alloc(18);
  EXPECT_ASSERT_CODE(store.Free(5), "COLL/ARRAY H94");               // page 0
  EXPECT_ASSERT_CODE(store.Free(h + (1u << 11)), "COLL/ARRAY H94");  // page 2 does not exist
  EXPECT_ASSERT_CODE(store.GetPtr(3u << 11 | 1), "COLL/ARRAY H94");
  EXPECT_ASSERT_CODE(store.Realloc(h, 19), "UTIL/BLKSTORE C39");     // more than a unit
  EXPECT_ASSERT_CODE(store.Alloc(19), "UTIL/BLKSTORE C12");

  Store wide;
  wide.SetPageUnits(0xFFFFFFFFu);  // shift 32: page 1 no longer fits in a handle
  EXPECT_ASSERT_CODE(wide.Alloc(1), "UTIL/PAGESTO C22");
  Store wide2;
  wide2.SetPageUnits(0xFFFFFFFFu);
  EXPECT_INTERNAL_ERROR(wide2.Alloc(1), "UTIL/PAGESTO C22");
}

// Random allocations and frees: every live handle keeps its unit's bytes, no
// two live handles share a unit, and the store drops all its pages at the end.
TEST(PageStoreTest, ModelOfLiveUnitsUnderRandomUse) {
  Store store;
  store.SetPageUnits(8);  // shift 4: 13 units of 18 bytes per page, many pages
  std::map<uint32_t, uint32_t> live;  // handle -> stamp written into the unit
  std::mt19937 random(2106);
  uint32_t stamp = 0;
  for (int step = 0; step < 20000; ++step) {
    const bool add = live.empty() || random() % 100 < (step < 10000 ? 60 : 35);
    if (add) {
      const uint32_t h = store.Alloc(18);
      ASSERT_NE(h, 0u);
      ASSERT_EQ(live.count(h), 0u) << "handle handed out twice: " << h;
      ASSERT_LE(h & 15u, store.GetPageUnits());
      ++stamp;
      std::memcpy(store.GetPtr(h), &stamp, sizeof stamp);
      std::memset(static_cast<char*>(store.GetPtr(h)) + 4, static_cast<int>(stamp & 0xFF), 14);
      live[h] = stamp;
    } else {
      auto it = live.begin();
      std::advance(it, random() % live.size());
      store.Free(it->first);
      live.erase(it);
    }
    if (step % 997 == 0) {
      for (const auto& [h, s] : live) {
        uint32_t stored = 0;
        std::memcpy(&stored, store.GetPtr(h), sizeof stored);
        ASSERT_EQ(stored, s) << "unit " << h;
        const auto* tail = static_cast<const unsigned char*>(store.GetPtr(h)) + 4;
        for (int k = 0; k < 14; ++k) ASSERT_EQ(tail[k], s & 0xFF);
      }
      // Pages beyond the last live unit's page have been dropped.
      const uint32_t lastPage = live.empty() ? 0 : live.rbegin()->first >> 4;
      ASSERT_EQ(store.GetPageCount(), lastPage);
    }
  }
  while (!live.empty()) {
    store.Free(live.begin()->first);
    live.erase(live.begin());
  }
  EXPECT_EQ(store.GetPageCount(), 0u);
  EXPECT_EQ(store.GetCurrentPage(), 0u);
}

// The tree's store keeps the named store's page budget with native node sizes.
TEST(PageStoreTest, AResizedStoreKeepsThePageBudget) {
  using Wide = Store::Resized<32>;
  Wide store;
  store.SetPageUnits(1820);
  EXPECT_EQ(store.GetPageUnits(), 1023u);  // (2^11 * 16 - 8) / 32
  for (uint32_t k = 1; k <= 1023; ++k) ASSERT_EQ(store.Alloc(32), (1u << 11) | k);
  EXPECT_EQ(store.Alloc(32), 4097u);
  EXPECT_LE(store.GetPage(1).GetBytes(), 32768u - 8);
}

}  // namespace
