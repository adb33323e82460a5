/*
 * Exercises the block store template, which hands out fixed-size slots by 1-based handles, with 0
 * meaning none. Table tests fix what a sequence of allocations and frees must leave behind: the
 * slot count, the ascending list of free slots and the handles given out next. A random run
 * repeats these checks against a map of live handles, with policies and handle widths varied. The
 * remaining tests drive the store to its size limit, to failing growth and shrinking and to broken
 * preconditions, and check that a refused call leaves it usable.
 */
#include "coll/blkstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "fake_policies.h"
#include "internal_error.h"

namespace {

using Store8 = gBlS<8, Bn_Bl, unsigned short>;

// Widens the handles to unsigned, so that stores with 16-bit and 32-bit handles compare with the
// same kind of vector. Handle 0 ends the chain.
template <class S>
std::vector<unsigned> FreeList(const S& store) {
  std::vector<unsigned> list;
  for (auto h = store.GetFirstFree(); h != 0; h = store.GetNextFree(h)) list.push_back(h);
  return list;
}

// Needs a store that has no slots yet, since it expects the handles 1 to n. A failed ASSERT leaves
// only this helper; the calling test runs on.
template <class S>
void AllocN(S& store, unsigned n) {
  for (unsigned i = 1; i <= n; ++i) ASSERT_EQ(store.Alloc(1), i);
}

TEST(BlockStore, AllocOfZeroChangesNothingAndAnySizeGivesOneSlot) {
  Store8 store;
  EXPECT_EQ(store.Alloc(0), 0u);
  EXPECT_EQ(store.GetBytes(), 0u);
  EXPECT_EQ(store.GetArray(), nullptr);
  // A request is rounded up to one whole slot: asking for 5 bytes still makes the array 8 bytes
  // long.
  for (unsigned short size : {1, 5, 8}) {
    Store8 fresh;
    EXPECT_EQ(fresh.Alloc(size), 1u) << size;
    EXPECT_EQ(fresh.GetBytes(), 8u) << size;
    EXPECT_NE(fresh.GetArray(), nullptr) << size;
  }
}

struct FreeCase {
  const char* name;
  unsigned slots;              // allocated first: 1..slots
  std::vector<unsigned> frees;  // then freed in this order
  unsigned count;               // slot count afterwards
  std::vector<unsigned> free_list;
  std::vector<unsigned> next_allocs;  // what the following allocations return
};

TEST(BlockStore, FreeKeepsTheListSortedAndShrinksWithTheRunBelowTheLast) {
  // In "only the last run goes", freeing 8 takes the free slots 7, 6 and 5 with it and stops at 4,
  // which is in use. The count becomes 4, while 2 and 3 stay listed because 4 lies above them.
  const FreeCase cases[] = {
      {"two below the last", 5, {2, 4}, 5, {2, 4}, {2, 4, 6}},
      {"last with the run 3,4", 5, {3, 4, 5}, 2, {}, {3}},
      {"last with 4 free below it", 5, {2, 4, 5}, 3, {2}, {2, 4}},
      {"last with a gap below it", 5, {2, 5}, 4, {2}, {2, 5}},
      {"the only slot", 1, {1}, 0, {}, {1}},
      {"out of order, then the last", 6, {5, 2, 4, 3, 6}, 1, {}, {2}},
      {"out of order stays sorted", 7, {6, 2, 4, 3}, 7, {2, 3, 4, 6}, {2, 3, 4, 6, 8}},
      {"only the last run goes", 8, {2, 3, 5, 6, 7, 8}, 4, {2, 3}, {2, 3, 5}},
      {"free 0 does nothing", 3, {0}, 3, {}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store8 store;
    AllocN(store, c.slots);
    for (unsigned h : c.frees) store.Free(static_cast<unsigned short>(h));
    EXPECT_EQ(store.GetCount(), c.count);
    EXPECT_EQ(store.GetBytes(), c.count * 8u);
    EXPECT_EQ(FreeList(store), c.free_list);
    // With no slot left the store holds no block at all, just as before its first allocation.
    if (c.count == 0) {
      EXPECT_EQ(store.GetArray(), nullptr);
    }
    // Free slots are used up lowest first, and only then does the array grow: with 2 and 4 free
    // out of 5, the handles are 2, 4 and 6.
    for (unsigned expected : c.next_allocs) EXPECT_EQ(store.Alloc(8), expected);
  }
}

TEST(BlockStore, ReallocAllocatesFreesOrKeepsTheSlot) {
  Store8 store;
  EXPECT_EQ(store.Realloc(0, 4), 1u);
  EXPECT_EQ(store.Realloc(0, 8), 2u);
  const void* array = store.GetArray();
  EXPECT_EQ(store.Realloc(1, 8), 1u);
  EXPECT_EQ(store.Realloc(1, 1), 1u);
  EXPECT_EQ(store.GetArray(), array);
  EXPECT_EQ(store.GetCount(), 2u);
  // Size 0 frees the slot. Slot 2 above it is still in use, so slot 1 goes to the free list and
  // the count stays 2.
  EXPECT_EQ(store.Realloc(1, 0), 0u);
  EXPECT_EQ(FreeList(store), std::vector<unsigned>{1});
  EXPECT_EQ(store.Realloc(0, 0), 0u);
  EXPECT_EQ(store.GetCount(), 2u);
}

// Random allocations and frees against a simple model: a slot in use keeps
// its bytes however often the array moves, allocation takes the lowest free
// handle, and the array always ends with a slot in use.
template <class Store>
void RunAgainstModel(unsigned seed) {
  using H = typename Store::handle_type;
  constexpr size_t kBytes = Store::kSlotBytes;
  Store store;
  std::map<unsigned, std::vector<unsigned char>> live;  // handle -> contents
  std::mt19937 rng(seed);
  for (int step = 0; step < 4000; ++step) {
    // With 55 allocations in 100 steps the store gains about one slot in ten steps, while the
    // frees keep opening holes.
    const bool alloc = live.empty() || rng() % 100 < 55;
    if (alloc) {
      // The lowest handle not in use is either a hole or, without holes, one past the highest.
      unsigned expected = 1;
      while (live.count(expected)) ++expected;
      const unsigned h = store.Alloc(static_cast<H>(1 + rng() % kBytes));
      ASSERT_EQ(h, expected) << "step " << step;
      std::vector<unsigned char> bytes(kBytes);
      // The whole slot is filled even if fewer bytes were requested, so a move that loses the tail
      // of a slot shows up below.
      for (auto& b : bytes) b = static_cast<unsigned char>(rng());
      std::memcpy(store.GetPtr(static_cast<H>(h)), bytes.data(), bytes.size());
      live[h] = bytes;
    } else {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      store.Free(static_cast<H>(it->first));
      live.erase(it);
    }
    // The map is ordered, so its last key is the highest slot in use, and the array must end
    // exactly there.
    const unsigned highest = live.empty() ? 0 : live.rbegin()->first;
    ASSERT_EQ(store.GetCount(), highest) << "step " << step;
    std::vector<unsigned> holes;
    for (unsigned h = 1; h < highest; ++h)
      if (!live.count(h)) holes.push_back(h);
    ASSERT_EQ(FreeList(store), holes) << "step " << step;
    for (const auto& [h, bytes] : live)
      ASSERT_EQ(std::memcmp(store.GetPtr(static_cast<H>(h)), bytes.data(), kBytes), 0)
          << "slot " << h << " at step " << step;
  }
}

TEST(BlockStore, RandomUseAgainstModel) {
  // The counter is static and may already have been raised elsewhere, so only the difference
  // counts. The run over BnlBl adds nothing to it.
  const int moves = coll_test::MovingPolicy::moves;
  RunAgainstModel<gBlS<12, coll_test::MovingPolicy, unsigned short>>(12345);
  RunAgainstModel<gBlS<18, coll_test::MovingPolicy, uint32_t>>(777);  // 32-bit handles and links
  RunAgainstModel<gBlS<18, BnlBl, uint32_t>>(99);
  EXPECT_GT(coll_test::MovingPolicy::moves - moves, 200);
}

template <class S>
void ExpectSlotLimit(size_t limit) {
  S store;
  for (size_t i = 1; i <= limit; ++i) ASSERT_EQ(store.Alloc(1), i);
  // The refused allocation must not change the count.
  EXPECT_ASSERT_CODE(store.Alloc(1), "UTIL/BLKSTORE C23");
  EXPECT_EQ(store.GetCount(), limit);
  // The store is intact after the refusal: the last slot can go again.
  store.Free(static_cast<typename S::handle_type>(limit));
  EXPECT_EQ(store.GetCount(), limit - 1);
}

TEST(BlockStore, SixteenBitStoresStopBelowSixtyFourKilobytes) {
  // The limit is the largest slot count whose bytes fit in 16 bits: 8191 * 8 = 65528, 5461 * 12 =
  // 65532 and 1820 * 36 = 65520, where one more slot would pass 65535.
  ExpectSlotLimit<Store8>(8191);
  ExpectSlotLimit<gBlS<12, UL_Bl, unsigned short>>(5461);
  ExpectSlotLimit<gBlS<36, Bn_Bl, unsigned short>>(1820);
  // Native 16-byte list nodes keep the limit of the 8-byte store they name;
  // their array outgrows the policy's 16-bit size type.
  ExpectSlotLimit<Store8::Resized<16>>(8191);
}

TEST(BlockStore, PolicyFailures) {
  using Store = gBlS<8, coll_test::FailingPolicy, unsigned short>;
  Store store;
  AllocN(store, 3);
  std::memcpy(store.GetPtr(2), "slot-two", 8);
  // The flags are static, so each is cleared right after the call it is meant for; otherwise later
  // allocations would fail too.
  coll_test::FailingPolicy::fail_grow = true;
  EXPECT_ASSERT_CODE(store.Alloc(8), "UTIL/BLKSTORE C23");
  coll_test::FailingPolicy::fail_grow = false;
  EXPECT_EQ(store.GetCount(), 3u);
  // A block that cannot be moved to a smaller place stays where it is.
  coll_test::FailingPolicy::fail_shrink = true;
  store.Free(3);
  coll_test::FailingPolicy::fail_shrink = false;
  EXPECT_EQ(store.GetCount(), 2u);
  EXPECT_EQ(std::memcmp(store.GetPtr(2), "slot-two", 8), 0);
  // The count did go down although the block kept its size, so the next handle is 3 again.
  EXPECT_EQ(store.Alloc(8), 3u);
}

TEST(BlockStore, PreconditionCodes) {
  Store8 store;
  AllocN(store, 5);
  store.Free(2);
  store.Free(4);  // free list 2, 4
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  // All cases share one store, which works only because a refused call changes nothing. The
  // free-list head and a later entry are caught by separate checks, hence the two codes for a
  // double free.
  const Case cases[] = {
      {"alloc above the slot size", [&] { store.Alloc(9); }, "UTIL/BLKSTORE C12"},
      {"realloc of a slot beyond the array", [&] { store.Realloc(6, 1); }, "UTIL/BLKSTORE C39"},
      {"realloc above the slot size", [&] { store.Realloc(1, 9); }, "UTIL/BLKSTORE C39"},
      {"free beyond the array", [&] { store.Free(6); }, "UTIL/BLKSTORE C61"},
      {"free of the free-list head", [&] { store.Free(2); }, "UTIL/BLKSTORE C91"},
      {"free of a slot on the free list", [&] { store.Free(4); }, "UTIL/BLKSTORE C96"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ASSERT_CODE(c.call(), c.code);
  }
  EXPECT_EQ(FreeList(store), (std::vector<unsigned>{2, 4}));
  EXPECT_EQ(store.GetCount(), 5u);
  // A second free of what was the last slot: the array no longer holds it.
  store.Free(5);
  // Freeing 5 also dropped the free slot 4, which leaves a count of 3, so handle 5 now fails the
  // range check instead of a free-list check.
  EXPECT_ASSERT_CODE(store.Free(5), "UTIL/BLKSTORE C61");
}

TEST(BlockStoreDeathTest, BrokenPreconditionsEndTheProgram) {
  Store8 store;
  EXPECT_INTERNAL_ERROR(store.Alloc(9), "UTIL/BLKSTORE C12");
  store.Alloc(1);
  // One slot exists here, so 2 is the first handle beyond the array.
  EXPECT_INTERNAL_ERROR(store.Free(2), "UTIL/BLKSTORE C61");
}

}  // namespace
