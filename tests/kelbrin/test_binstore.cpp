#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "internal_error.h"
#include "kelbrin/bin/binstore.h"

namespace {

constexpr size_t kUnit = 0x8000;
constexpr size_t kRegion = 64 * kUnit;  // units are taken from the system this many at a time

// A store of its own, set up as the process-wide one is after start-up
// (zero-filled blocks), and emptied when the test ends.
struct TestStore {
  explicit TestStore(unsigned unitSize = kUnit, int merge = 1) : store(unitSize, merge) {
    store.i_Fill = 1;
    store.i_FillValue = 0;
  }
  ~TestStore() {
    if (store.i_Init) store.FreeAll();
  }
  BnSto* operator->() { return &store; }
  BnSto store;
};

// Damage to a block's entry in its unit's order map: the order (-1 leaves
// it), the free flag.
void Mark(BnSto& store, const void* block, int order, bool free) {
  const int mark = order < 0 ? store.GetMark(block) : order + 1;
  ASSERT_TRUE(store.SetMark(block, mark, free));
}

bool AllBytesAre(const void* block, size_t size, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  return std::all_of(bytes, bytes + size, [value](unsigned char b) { return b == value; });
}

// Heap gate for the tests: refuses the next `g_Refusals` requests (all of
// them while negative).
int g_Refusals = 0;
bool CountedGate(size_t) {
  if (g_Refusals == 0) return true;
  if (g_Refusals > 0) --g_Refusals;
  return false;
}

// Heap gate that counts what it is asked and refuses nothing.
int g_Asked = 0;
bool AskedGate(size_t) {
  ++g_Asked;
  return true;
}

// Restores the process-wide reserve after a test that spends it.
struct ReserveRestorer {
  ~ReserveRestorer() {
    g_Refusals = 0;
    BnSto::SetReserve(102400);
  }
};

TEST(BuddyStore, RequestSizeChoosesBlockSize) {
  struct Case {
    size_t request;
    unsigned order;  // 12: a unit of its own
    size_t usable;
  };
  const Case cases[] = {
      {1, 0, 16},         {16, 0, 16},         {17, 1, 32},       {32, 1, 32},
      {33, 2, 64},        {1000, 6, 1024},     {1024, 6, 1024},   {1025, 7, 2048},
      {16384, 10, 16384}, {16385, 11, 32768},  {32768, 11, 32768}, {32769, 12, 32769},
      {100000, 12, 100000},
  };
  for (const Case& c : cases) {
    TestStore store;
    void* block = store->Alloc(c.request);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << c.request;
    EXPECT_EQ(store->BlockOrder(block), static_cast<int>(c.order)) << c.request;
    store->FirstEntry();
    EXPECT_EQ(store->GetData(), block);
    EXPECT_EQ(store->GetLength(), c.usable) << c.request;
    EXPECT_EQ(store->UnitCount(), 1u);
  }
}

TEST(BuddyStore, ZeroSizeAndNullPointer) {
  TestStore store;
  EXPECT_EQ(store->Alloc(0), nullptr);
  store->Free(nullptr);
  void* block = store->Realloc(nullptr, 20);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(store->Realloc(block, 0), nullptr);
  EXPECT_EQ(store->UnitCount(), 0u);
}

TEST(BuddyStore, SplittingLeavesOneFreeBuddyPerOrder) {
  TestStore store;
  void* small = store->Alloc(10);
  void* own = store->Alloc(40000);
  std::vector<std::pair<size_t, int>> walked;
  for (store->FirstEntry(); store->GetEntry() != nullptr; store->NextEntry())
    walked.emplace_back(store->GetLength(), store->HasData());
  const std::vector<std::pair<size_t, int>> expected = {
      {16, 1},   {16, 0},   {32, 0},   {64, 0},   {128, 0},   {256, 0},  {512, 0},
      {1024, 0}, {2048, 0}, {4096, 0}, {8192, 0}, {16384, 0}, {40000, 1}};
  EXPECT_EQ(walked, expected);
  store->Free(small);
  store->Free(own);
  EXPECT_EQ(store->UnitCount(), 0u);  // merging gave the unit back at once
}

TEST(BuddyStore, WholeUnitGoesBackWhenItsLastBlockIsFreed) {
  TestStore store;
  void* a = store->Alloc(16);
  void* b = store->Alloc(16);
  EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 16);  // buddies
  EXPECT_EQ(store->UnitCount(), 1u);
  store->Free(a);
  EXPECT_EQ(store->UnitCount(), 1u);
  store->Free(b);
  EXPECT_EQ(store->UnitCount(), 0u);
}

TEST(BuddyStore, LastFreedBlockIsReusedFirstAndReadsZero) {
  TestStore store;
  std::vector<void*> blocks;
  for (int i = 0; i < 6; ++i) blocks.push_back(store->Alloc(30));  // order 1
  for (void* block : blocks) std::memset(block, 0xAA, 32);
  // Each freed block's buddy is still in use, so nothing merges.
  store->Free(blocks[0]);
  store->Free(blocks[2]);
  store->Free(blocks[4]);
  void* first = store->Alloc(32);
  void* second = store->Alloc(17);
  EXPECT_EQ(first, blocks[4]);
  EXPECT_EQ(second, blocks[2]);
  EXPECT_TRUE(AllBytesAre(first, 32, 0));
  EXPECT_TRUE(AllBytesAre(second, 17, 0));
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStore, ReallocKeepsContentsAcrossOrdersAndUnits) {
  TestStore store;
  char* block = static_cast<char*>(store->Alloc(20));
  std::memset(block, 'x', 20);
  EXPECT_EQ(store->Realloc(block, 32), block);  // same order: unchanged
  char* smaller = static_cast<char*>(store->Realloc(block, 16));
  EXPECT_NE(smaller, block);                    // one order down moves
  EXPECT_TRUE(AllBytesAre(smaller, 16, 'x'));

  char* big = static_cast<char*>(store->Realloc(smaller, 50000));  // into a unit of its own
  EXPECT_TRUE(AllBytesAre(big, 16, 'x'));
  EXPECT_TRUE(AllBytesAre(big + 16, 50000 - 16, 0));  // grown part reads zero
  std::memset(big, 'y', 50000);
  char* bigger = static_cast<char*>(store->Realloc(big, 200000));
  EXPECT_TRUE(AllBytesAre(bigger, 50000, 'y'));
  EXPECT_TRUE(AllBytesAre(bigger + 50000, 150000, 0));
  char* back = static_cast<char*>(store->Realloc(bigger, 100));  // back into a buddy block
  EXPECT_EQ(store->BlockOrder(back), 3);
  EXPECT_TRUE(AllBytesAre(back, 100, 'y'));
  EXPECT_EQ(store->UnitCount(), 1u);
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStore, KeepBiggerKeepsABlockOneOrderTooLarge) {
  TestStore store;
  store->i_KeepBigger = 1;
  void* block = store->Alloc(100);  // order 3
  EXPECT_EQ(store->Realloc(block, 40), block);
  EXPECT_NE(store->Realloc(block, 10), block);
}

// Resizes of one block: within its order (one order below too, with the
// keep-bigger flag) it stays where it is with every byte it had, the bytes
// beyond the old size included, since nothing is filled then; otherwise it
// moves with its bytes. Every case both with and without the checks, which
// take the general path.
TEST(BuddyStore, ReallocWithinItsOrderKeepsTheBlockAndItsBytes) {
  struct Case {
    size_t from, to;
    bool keepBigger;
    bool stays;
  };
  const Case cases[] = {
      {20, 32, false, true},        {32, 17, false, true},        {17, 16, false, false},
      {1, 16, false, true},         {16, 17, false, false},       {100, 128, false, true},
      {100, 40, false, false},      {100, 40, true, true},        {100, 10, true, false},
      {129, 128, true, true},        {16385, 32768, false, true},  {32768, 16385, false, true},
      {32768, 16384, false, false}, {32768, 16384, true, true},   {32768, 32769, false, false},
  };
  for (int checks = 0; checks < 2; ++checks) {
    for (const Case& c : cases) {
      TestStore store;
      store->i_FillValue = 0xAB;
      store->i_KeepBigger = c.keepBigger;
      if (checks) {
        BnSto::EnablePointerCheck();
        BnSto::EnableHeapCheck();
      }
      void* other = store->Alloc(24);  // a neighbour, so the unit is not given back
      auto* block = static_cast<char*>(store->Alloc(c.from));
      const size_t usable = size_t{16} << store->BlockOrder(block);
      std::memset(block, 0x5A, usable);
      auto* resized = static_cast<char*>(store->Realloc(block, c.to));
      BnSto::DisablePointerCheck();
      BnSto::DisableHeapCheck();
      const std::string at = std::to_string(c.from) + " to " + std::to_string(c.to) + (checks ? ", checks" : "");
      EXPECT_EQ(resized == block, c.stays) << at;
      const size_t kept = c.stays ? usable : std::min(usable, c.to);
      EXPECT_TRUE(AllBytesAre(resized, kept, 0x5A)) << at;
      if (c.to > kept) {
        EXPECT_TRUE(AllBytesAre(resized + kept, c.to - kept, 0xAB)) << at;  // a move's growth
      }
      EXPECT_TRUE(store->HeapOK()) << at;
      store->Free(resized);
      store->Free(other);
      EXPECT_EQ(store->UnitCount(), 0u) << at;
    }
  }
}

// Many blocks resized at random among each other, most within their
// orders, with blocks freed and taken in between: every byte kept and the
// heap sound all through, both with and without merging.
TEST(BuddyStore, MixedReallocationsKeepTheHeapSound) {
  for (int merge = 0; merge < 2; ++merge) {
    TestStore store(kUnit, merge);
    std::mt19937 random(11 + merge);
    std::vector<std::pair<char*, size_t>> blocks;
    for (int i = 0; i < 300; ++i) blocks.emplace_back(static_cast<char*>(store->Alloc(1 + random() % 300)), 0);
    for (auto& [block, size] : blocks) {
      size = 1;
      block[0] = 'a' + 1;
    }
    for (int step = 0; step < 20000; ++step) {
      auto& [block, size] = blocks[random() % blocks.size()];
      const unsigned kind = random() % 8;
      if (kind == 0) {
        store->Free(block);
        block = static_cast<char*>(store->Alloc(1 + random() % 300));
        size = 0;
      } else {
        // Mostly a step of a few bytes, as strings grow and shrink.
        const size_t to = kind < 6 ? std::clamp<size_t>(size + random() % 9, 5, 4000) - 4 : 1 + random() % 3000;
        block = static_cast<char*>(store->Realloc(block, to));
        ASSERT_TRUE(AllBytesAre(block, std::min(size, to), static_cast<unsigned char>('a' + size % 26)))
            << "step " << step;
        size = to;
      }
      std::memset(block, 'a' + size % 26, size);
      if (step % 1000 == 999) {
        ASSERT_TRUE(store->HeapOK()) << "step " << step;
      }
    }
    ASSERT_TRUE(store->HeapOK());
    for (auto& [block, size] : blocks) store->Free(block);
    if (!merge) store->GarbColl();
    EXPECT_EQ(store->UnitCount(), 0u);
  }
}

TEST(BuddyStore, FreeAllGivesEveryUnitBack) {
  TestStore store;
  for (int i = 0; i < 2000; ++i) store->Alloc(100 + i % 300);
  store->Alloc(70000);
  EXPECT_GT(store->UnitCount(), 10u);
  store->FreeAll();
  EXPECT_EQ(store->UnitCount(), 0u);
  store->FirstEntry();
  EXPECT_EQ(store->GetEntry(), nullptr);
  void* again = store->Alloc(8);
  EXPECT_TRUE(store->PointerOK(again));
}

TEST(BuddyStore, WithoutMergingGarbCollJoinsBuddies) {
  TestStore store(kUnit, 0);
  std::vector<void*> blocks;
  for (int i = 0; i < 64; ++i) blocks.push_back(store->Alloc(16 + i % 100));
  for (void* block : blocks) store->Free(block);
  EXPECT_GE(store->UnitCount(), 1u);  // nothing merged yet
  EXPECT_TRUE(store->HeapOK());
  store->GarbColl();
  EXPECT_EQ(store->UnitCount(), 0u);
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStore, PointerOKAndSearchData) {
  TestStore store;
  char* block = static_cast<char*>(store->Alloc(100));
  char* other = static_cast<char*>(store->Alloc(100));
  char* own = static_cast<char*>(store->Alloc(50000));
  alignas(16) char foreign[64] = {};
  store->Free(other);
  struct Case {
    const void* pointer;
    int ok;
  };
  const Case cases[] = {{block, 1}, {own, 1}, {nullptr, 0}, {block + 16, 0},
                        {other, 0}, {own + 32, 0}, {foreign + 16, 0}};
  for (const Case& c : cases) EXPECT_EQ(store->PointerOK(c.pointer), c.ok) << c.pointer;

  EXPECT_EQ(store->SearchData(block + 57), block);
  EXPECT_EQ(store->SearchData(block + 127), block);  // its last byte
  EXPECT_EQ(store->SearchData(block + 128), other);  // the next block, free
  EXPECT_EQ(store->SearchData(own + 40000), own);
  EXPECT_EQ(store->SearchData(foreign), nullptr);
}

TEST(BuddyStore, HeapOKFindsBrokenMapsAndLists) {
  struct Case {
    const char* what;
    void (*damage)(BnSto&, char* used, char* freed);
  };
  const Case cases[] = {
      {"used block marked free", [](BnSto& s, char* used, char*) { Mark(s, used, -1, true); }},
      {"free block marked used", [](BnSto& s, char*, char* freed) { Mark(s, freed, -1, false); }},
      {"wrong order", [](BnSto& s, char* used, char*) { Mark(s, used, 5, false); }},
      {"no block starts at a block", [](BnSto& s, char* used, char*) { ASSERT_TRUE(s.SetMark(used, 0, false)); }},
      {"a start inside a block", [](BnSto& s, char* used, char*) { Mark(s, used + 16, 0, false); }},
      {"lost list head", [](BnSto& s, char*, char*) { s.pv_Free[0] = nullptr; }},
      {"list in a loop",
       [](BnSto&, char*, char* freed) {
         auto* block = reinterpret_cast<ct_FreeBlock*>(freed);
         block->p_Next = block;
       }},
  };
  for (const Case& c : cases) {
    TestStore store;
    auto* used = static_cast<char*>(store->Alloc(64));
    auto* freed = static_cast<char*>(store->Alloc(16));
    store->Alloc(16);  // keeps the buddy of `freed` in use
    store->Free(freed);
    ASSERT_TRUE(store->HeapOK());
    c.damage(store.store, used, freed);
    EXPECT_FALSE(store->HeapOK()) << c.what;
    store->FreeAll();
  }
}

TEST(BuddyStore, BlocksOfEveryOrderAreFoundFromTheirAddressInManyUnits) {
  TestStore store;
  std::mt19937 random(11);
  struct Block {
    char* data;
    unsigned order;
  };
  std::vector<Block> blocks;
  for (int i = 0; i < 3000; ++i) {
    const unsigned order = i < 12 ? i : random() % (random() % 4 == 0 ? 12 : 6);
    const size_t size = (size_t{16} << order) - random() % (order == 0 ? 16 : size_t{8} << order);
    blocks.push_back({static_cast<char*>(store->Alloc(size)), order});
  }
  EXPECT_GT(store->UnitCount(), 40u);
  for (const Block& b : blocks) {
    const size_t bytes = size_t{16} << b.order;
    // Units lie on their own size, so a block lies on its own size too.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % bytes, 0u) << b.order;
    EXPECT_EQ(store->BlockOrder(b.data), static_cast<int>(b.order));
    EXPECT_EQ(store->SearchData(b.data + bytes - 1), b.data);
    EXPECT_EQ(store->PointerOK(b.data), 1);
    if (b.order > 0) {
      EXPECT_EQ(store->PointerOK(b.data + 16), 0);
    }
  }
  EXPECT_TRUE(store->HeapOK());
  std::shuffle(blocks.begin(), blocks.end(), random);
  for (size_t i = 0; i < blocks.size(); ++i) {
    store->Free(blocks[i].data);
    if (i % 500 == 0) {
      ASSERT_TRUE(store->HeapOK()) << i;
    }
  }
  EXPECT_EQ(store->UnitCount(), 0u);
}

TEST(BuddyStore, BookkeepingLiesOutsideTheBlocks) {
  TestStore store;
  auto* before = static_cast<char*>(store->Alloc(64));
  auto* block = static_cast<char*>(store->Alloc(64));
  auto* after = static_cast<char*>(store->Alloc(64));
  std::memset(block, 0xFF, 64);  // every byte the caller was given
  EXPECT_TRUE(store->HeapOK());
  EXPECT_EQ(store->PointerOK(after), 1);
  store->Free(before);
  store->Free(block);
  store->Free(after);
  EXPECT_EQ(store->UnitCount(), 0u);
}

TEST(BuddyStore, FillsTheBytesAskedForAndTheGrowth) {
  TestStore store;
  store->i_FillValue = 0xAB;
  auto* keep = static_cast<char*>(store->Alloc(16));  // the buddy, so nothing merges
  auto* block = static_cast<char*>(store->Alloc(32));
  std::memset(block, 0x11, 32);
  store->Free(block);
  ASSERT_EQ(store->Alloc(20), block);  // the block freed last
  EXPECT_TRUE(AllBytesAre(block, 20, 0xAB));
  EXPECT_TRUE(AllBytesAre(block + 20, 12, 0x11));  // not asked for: not touched

  auto* grown = static_cast<char*>(store->Realloc(block, 100));  // order 1 to 3
  EXPECT_TRUE(AllBytesAre(grown, 20, 0xAB));
  EXPECT_TRUE(AllBytesAre(grown + 20, 12, 0x11));  // the old block's bytes
  EXPECT_TRUE(AllBytesAre(grown + 32, 68, 0xAB));  // the growth, up to the size asked
  std::memset(grown, 0x22, 128);
  EXPECT_EQ(store->Realloc(grown, 120), grown);  // within its order: untouched
  EXPECT_TRUE(AllBytesAre(grown, 128, 0x22));
  store->Free(grown);
  store->Free(keep);

  store->i_FillValue = 0;  // zero-filling, as the process-wide store runs
  std::vector<char*> painted;
  for (size_t size : {1, 15, 16, 17, 100, 1000, 5000, 32768, 40000}) {
    auto* fresh = static_cast<char*>(store->Alloc(size));
    EXPECT_TRUE(AllBytesAre(fresh, size, 0)) << size;
    std::memset(fresh, 0x5A, size);
    painted.push_back(fresh);
  }
  for (char* p : painted) store->Free(p);
}

TEST(BuddyStore, AUnitGivenBackStaysMappedForTheNextUnit) {
  TestStore store;
  auto* first = static_cast<char*>(store->Alloc(20000));  // a whole unit's block
  std::memset(first, 0x77, 20000);
  store->Free(first);
  EXPECT_EQ(store->UnitCount(), 0u);  // given back, as far as the store's callers can tell
  EXPECT_EQ(store->MappedBytes(), kRegion);  // its region stays, as the spare
  auto* again = static_cast<char*>(store->Alloc(30000));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(AllBytesAre(again, 30000, 0));
  store->Free(again);
  store->FreeAll();
  EXPECT_EQ(store->MappedBytes(), 0u);
}

// ---- regions ----

// Whole-unit blocks (a request of half a unit to a unit takes a unit), so
// that each block stands for one unit.
std::vector<char*> TakeUnits(BnSto& store, size_t count) {
  std::vector<char*> units;
  for (size_t i = 0; i < count; ++i) units.push_back(static_cast<char*>(store.Alloc(20000)));
  return units;
}

uintptr_t RegionOf(const void* p) { return reinterpret_cast<uintptr_t>(p) / kRegion; }

TEST(BuddyStoreRegions, UnitsFillARegionInOrderAndLieOnTheirSize) {
  TestStore store;
  const std::vector<char*> units = TakeUnits(store.store, 64 + 10);
  // The first 64 units fill one region from its start, place by place.
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(units[i]) % kUnit, 0u) << i;
    EXPECT_EQ(RegionOf(units[i]), RegionOf(units[0])) << i;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(units[i]) % kRegion, i * kUnit) << i;
  }
  EXPECT_NE(RegionOf(units[64]), RegionOf(units[0]));  // a full region: the next one is mapped
  EXPECT_EQ(store->MappedBytes(), 2 * kRegion);
  // A place given back is the next one taken, before any new region.
  store->Free(units[5]);
  EXPECT_EQ(store->Alloc(30000), units[5]);
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStoreRegions, ARegionGoesBackWithItsLastUnitBeyondOneSpare) {
  TestStore store;
  std::vector<char*> units = TakeUnits(store.store, 3 * 64);
  ASSERT_EQ(store->MappedBytes(), 3 * kRegion);
  std::map<uintptr_t, std::vector<char*>> byRegion;
  for (char* unit : units) byRegion[RegionOf(unit)].push_back(unit);
  ASSERT_EQ(byRegion.size(), 3u);
  auto region = byRegion.begin();
  // Emptying one region keeps it mapped as the spare; emptying a second
  // one gives it back, since there is a spare already.
  for (char* unit : region->second) store->Free(unit);
  EXPECT_EQ(store->MappedBytes(), 3 * kRegion);
  EXPECT_TRUE(store->HeapOK());
  ++region;
  for (size_t i = 0; i + 1 < region->second.size(); ++i) store->Free(region->second[i]);
  EXPECT_EQ(store->MappedBytes(), 3 * kRegion);  // one unit keeps it
  store->Free(region->second.back());
  EXPECT_EQ(store->MappedBytes(), 2 * kRegion);
  EXPECT_TRUE(store->HeapOK());
  // The spare serves the next units before a region is mapped again.
  const std::vector<char*> again = TakeUnits(store.store, 64);
  EXPECT_EQ(store->MappedBytes(), 2 * kRegion);
  ++region;
  for (char* unit : region->second) store->Free(unit);
  for (char* unit : again) store->Free(unit);
  EXPECT_EQ(store->UnitCount(), 0u);
  EXPECT_EQ(store->MappedBytes(), kRegion);  // the spare alone
  store->FreeAll();
  EXPECT_EQ(store->MappedBytes(), 0u);
}

TEST(BuddyStoreRegions, FreePlacesAndTheSpareHoldNoBlocks) {
  TestStore store;
  std::vector<char*> units = TakeUnits(store.store, 64 + 1);
  store->Free(units[64]);  // the second region empties: the spare
  char* inSpare = units[64] + 4096;
  store->Free(units[1]);  // a free place between two units
  char* inFreePlace = units[1];
  ASSERT_EQ(store->MappedBytes(), 2 * kRegion);
  for (char* pointer : {inFreePlace, inFreePlace + 64, inSpare}) {
    EXPECT_EQ(store->PointerOK(pointer), 0);
    EXPECT_EQ(store->BlockOrder(pointer), -1);
    EXPECT_EQ(store->GetMark(pointer), -1);
    EXPECT_EQ(store->SearchData(pointer), nullptr);
    EXPECT_ASSERT_CODE(store->Free(pointer), "BINSTORE C816");
  }
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStoreRegions, HeapStaysSoundThroughRegionChurn) {
  TestStore store;
  std::mt19937 random(23);
  std::vector<char*> live;
  size_t mostMapped = 0;
  for (int round = 0; round < 6; ++round) {
    // Grow over several regions with blocks of every order, then free most
    // of them in random order, so that regions empty and come back.
    for (int i = 0; i < 1500; ++i) {
      const size_t size = random() % 3 == 0 ? 16384 + random() % 16384 : 1 + random() % 3000;
      auto* block = static_cast<char*>(store->Alloc(size));
      std::memset(block, 0x3C, size);
      live.push_back(block);
    }
    mostMapped = std::max(mostMapped, store->MappedBytes());
    ASSERT_TRUE(store->HeapOK()) << round;
    std::shuffle(live.begin(), live.end(), random);
    const size_t keep = round % 2 == 0 ? 50 : 0;
    while (live.size() > keep) {
      store->Free(live.back());
      live.pop_back();
      if (live.size() % 400 == 0) {
        ASSERT_TRUE(store->HeapOK()) << round;
      }
    }
    // At most the regions the kept blocks lie in, and one spare.
    std::set<uintptr_t> regions;
    for (char* block : live) regions.insert(RegionOf(block));
    EXPECT_LE(store->MappedBytes(), (regions.size() + 1) * kRegion) << round;
  }
  EXPECT_GE(mostMapped, 4 * kRegion);
  for (char* block : live) store->Free(block);
  EXPECT_EQ(store->UnitCount(), 0u);
  EXPECT_EQ(store->MappedBytes(), kRegion);
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStoreRegions, TheUnitGivenBackLastServesTheNextOne) {
  TestStore store;
  std::vector<char*> units = TakeUnits(store.store, 3);
  store->Free(units[1]);
  store->Free(units[2]);  // kept for the next unit; units[1] went back to its place
  EXPECT_EQ(store->UnitCount(), 1u);
  size_t walked = 0;
  for (store->FirstEntry(); store->GetEntry() != nullptr; store->NextEntry()) {
    EXPECT_EQ(store->GetData(), units[0]);
    ++walked;
  }
  EXPECT_EQ(walked, 1u);
  EXPECT_TRUE(store->HeapOK());
  EXPECT_EQ(store->Alloc(25000), units[2]);
  EXPECT_EQ(store->Alloc(25000), units[1]);  // then the lowest free place
  EXPECT_TRUE(store->HeapOK());
  // With a heap gate set none is kept: the gate sees every unit taken.
  g_Asked = 0;
  store->SetHeapGate(&AskedGate);
  store->Free(units[2]);
  EXPECT_EQ(store->Alloc(25000), units[2]);
  EXPECT_EQ(g_Asked, 1);
  EXPECT_TRUE(store->HeapOK());
  store->SetHeapGate(nullptr);
}

TEST(BuddyStoreRegions, AMapDamagedThroughTheSeamIsNotHandedOn) {
  TestStore store;
  auto* block = static_cast<char*>(store->Alloc(16));  // granule 0; free blocks of every order follow
  // A stray mark inside the free 32-byte block at granule 2: merging does
  // not look there, so the unit still goes back whole when the block goes.
  ASSERT_TRUE(store->SetMark(block + 48, 1, false));
  EXPECT_FALSE(store->HeapOK());
  store->Free(block);
  EXPECT_EQ(store->UnitCount(), 0u);
  EXPECT_EQ(store->Alloc(16), block);  // the same place, with a clean map
  EXPECT_EQ(store->GetMark(block + 48), 0);
  EXPECT_TRUE(store->HeapOK());
}

TEST(BuddyStoreRegions, TheGateIsAskedForEveryUnitARegionHasRoomFor) {
  ReserveRestorer restore;
  TestStore store;
  store->Alloc(20000);  // the region is mapped, with 63 places free
  store->SetHeapGate(&CountedGate);
  g_Refusals = 1;
  void* unit = store->Alloc(20000);  // refused once: the reserve goes, the retry succeeds
  EXPECT_NE(unit, nullptr);
  EXPECT_FALSE(BnSto::HasReserve());
  store->Free(unit);
  EXPECT_TRUE(BnSto::HasReserve());
  g_Refusals = -1;
  EXPECT_ASSERT_CODE(store->Alloc(20000), "BINSTORE C244");
  g_Refusals = 0;
}

// ---- internal errors ----

TEST(BuddyStoreErrors, Codes) {
  struct Case {
    const char* code;
    void (*run)(BnSto&);
  };
  static char foreign[64];
  const Case cases[] = {
      {"BINSTORE C437", [](BnSto& s) { s.Init(kUnit, 1); }},  // already initialised
      {"BINSTORE C244", [](BnSto& s) { s.Alloc(SIZE_MAX - 8); }},
      {"BINSTORE C244", [](BnSto& s) { s.Realloc(s.Alloc(10), SIZE_MAX / 2 + 1); }},
      {"BINSTORE C816", [](BnSto& s) { s.Free(foreign + 16); }},
      {"BINSTORE C816", [](BnSto& s) { s.Free(static_cast<char*>(s.Alloc(64)) + 16); }},
      {"BINSTORE C652", [](BnSto& s) { s.Realloc(foreign + 16, 10); }},
      // Pointers that are no block in use, resized within the order they
      // would have: the same code as any other size.
      {"BINSTORE C652", [](BnSto& s) { s.Realloc(static_cast<char*>(s.Alloc(64)) + 16, 10); }},
      {"BINSTORE C652", [](BnSto& s) { s.Realloc(static_cast<char*>(s.Alloc(64)) + 1, 64); }},
      {"BINSTORE C652",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         s.Realloc(a, 12);  // freed already, same order
       }},
      {"BINSTORE C652",
       [](BnSto& s) {
         auto* a = static_cast<char*>(s.Alloc(100));
         s.Alloc(100);
         s.Free(a);
         s.Realloc(a + 32, 20);  // inside a free block
       }},
      {"BINSTORE C652",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         s.Realloc(a, 100);  // freed already
       }},
      {"UTIL/BIN/DEFS H178",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         s.Free(a);
       }},
      {"UTIL/BIN/DEFS H178",
       [](BnSto& s) {  // the freed block was merged into its buddy
         void* a = s.Alloc(10);
         void* b = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         s.Free(b);
         s.Free(b);
       }},
      {"BINSTORE C961", [](BnSto& s) { s.NextEntry(); }},
      {"BINSTORE C995", [](BnSto& s) { s.GetUnit(); }},
      {"BINSTORE C1002", [](BnSto& s) { s.GetLength(); }},
      {"BINSTORE C1014", [](BnSto& s) { s.HasData(); }},
      {"BINSTORE C1021", [](BnSto& s) { s.GetData(); }},
      {"BINSTORE C276",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         Mark(s, a, -1, false);
         s.Alloc(10);
       }},
      {"BINSTORE C283",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         s.Alloc(10);
         s.Free(a);
         Mark(s, a, 2, true);
         s.Alloc(10);
       }},
      {"BINSTORE C283",
       [](BnSto& s) {  // the buddy taken out of a list headed by another order
         void* x = s.Alloc(10);
         void* buddy = s.Alloc(10);
         void* z = s.Alloc(20);
         s.Alloc(20);
         s.Free(x);
         s.Free(z);
         s.pv_Free[0] = s.pv_Free[1];
         s.Free(buddy);
       }},
      {"BINSTORE C1213",
       [](BnSto& s) {
         void* a = s.Alloc(10);
         ASSERT_TRUE(s.SetMark(a, 0, false));
         s.SearchData(a);
       }},
  };
  for (const Case& c : cases) {
    TestStore store;
    EXPECT_ASSERT_CODE(c.run(store.store), c.code);
  }
}

TEST(BuddyStoreErrors, CodesWithoutMerging) {
  {
    TestStore store(kUnit, 0);  // a free-list head of another order
    void* a = store->Alloc(10);
    void* b = store->Alloc(10);
    void* c = store->Alloc(20);
    store->Alloc(20);
    store->Free(a);
    store->Free(c);
    store->pv_Free[0] = store->pv_Free[1];  // heads the list of order 0
    EXPECT_ASSERT_CODE(store->Free(b), "UTIL/BIN/DEFS H190");
    store->pv_Free[0] = static_cast<ct_FreeBlock*>(a);
  }
  {
    TestStore store(kUnit, 0);  // a unit-sized free block inside its unit
    store->Alloc(16000);
    void* upper = store->Alloc(16000);
    store->Free(upper);
    Mark(store.store, upper, 11, true);
    store->pv_Free[11] = store->pv_Free[10];
    store->pv_Free[10] = nullptr;
    EXPECT_ASSERT_CODE(store->GarbColl(), "BINSTORE C367");
  }
  {
    TestStore store(kUnit, 0);  // a free block that lies in no unit
    alignas(16) static ct_FreeBlock foreign;
    store->pv_Free[0] = &foreign;
    EXPECT_ASSERT_CODE(store->GarbColl(), "COLL/DLIST H95");
    store->pv_Free[0] = nullptr;
  }
}

TEST(BuddyStoreErrors, UninitialisedStoreAndBadUnitSizes) {
  BnSto bare{BnSto::ct_Static{}};
  int dummy = 0;
  EXPECT_ASSERT_CODE(bare.Free(&dummy), "BINSTORE C809");
  EXPECT_ASSERT_CODE(bare.Realloc(&dummy, 4), "BINSTORE C645");
  EXPECT_ASSERT_CODE(bare.FreeAll(), "BINSTORE C855");
  for (unsigned size : {0u, 8u, 15u, 48u, 1000u, 65536u}) {
    BnSto fresh{BnSto::ct_Static{}};
    EXPECT_ASSERT_CODE(fresh.Init(size, 1), "BINSTORE C437");
  }
}

TEST(BuddyStoreErrors, DebugSwitchesCheckEveryCall) {
  TestStore store;
  void* a = store->Alloc(10);
  store->Alloc(10);
  store->Free(a);
  BnSto::EnablePointerCheck();
  EXPECT_TRUE(BnSto::PointerCheckEnabled());
  EXPECT_ASSERT_CODE(store->Free(a), "BINSTORE C816");  // freed: the pointer check sees it first
  BnSto::DisablePointerCheck();

  auto* b = static_cast<char*>(store->Alloc(200));
  Mark(store.store, b + 16, 0, false);  // breaks the heap, not this call's pointer
  BnSto::EnableHeapCheck();
  EXPECT_ASSERT_CODE(store->Alloc(10), "BINSTORE C580");
  EXPECT_ASSERT_CODE(store->Realloc(a, 10), "BINSTORE C660");
  EXPECT_ASSERT_CODE(store->Free(a), "BINSTORE C824");
  BnSto::DisableHeapCheck();
  EXPECT_FALSE(BnSto::HeapCheckEnabled());
  ASSERT_TRUE(store->SetMark(b + 16, 0, false));
}

TEST(BuddyStoreErrors, UnitObjectPreconditions) {
  {
    ct_AU unit;
    unit.Alloc(64);
    EXPECT_ASSERT_CODE(unit.Alloc(64), "BINSTORE C235");
  }
  ct_AU empty;
  EXPECT_ASSERT_CODE(empty.Realloc(64), "BINSTORE C255");
  empty.Alloc(8);
}

TEST(BuddyStoreDeathTest, RealFailuresEndTheProgram) {
  EXPECT_INTERNAL_ERROR({ ct_AU unit; }, "BINSTORE C222");
  EXPECT_INTERNAL_ERROR(
      {
        void* block = co_BnSto.Alloc(100);
        co_BnSto.Alloc(100);  // keeps the unit, so the header is still there
        co_BnSto.Free(block);
        co_BnSto.Free(block);
      },
      "UTIL/BIN/DEFS H178");
  EXPECT_INTERNAL_ERROR(
      {
        TestStore store;
        g_Refusals = -1;
        store->SetHeapGate(&CountedGate);
        store->Alloc(100);
      },
      "BINSTORE C244");
}

// ---- the reserve ----

TEST(BuddyStoreReserve, SpentWhenAUnitCannotBeHadAndTakenAgain) {
  ReserveRestorer restore;
  EXPECT_TRUE(BnSto::HasReserve());  // taken at start-up
  TestStore store;
  store->SetHeapGate(&CountedGate);
  g_Refusals = 1;
  void* block = store->Alloc(100);  // the retry after releasing the reserve succeeds
  EXPECT_NE(block, nullptr);
  EXPECT_FALSE(BnSto::HasReserve());
  store->Free(block);  // a unit goes back: the reserve is taken again
  EXPECT_TRUE(BnSto::HasReserve());
}

TEST(BuddyStoreReserve, ResizeReleasesItAndFailedRetakeIsSilent) {
  ReserveRestorer restore;
  TestStore store;
  store->SetHeapGate(&CountedGate);
  void* own = store->Alloc(50000);
  g_Refusals = 1;  // the probe is refused, the resize itself succeeds
  own = store->Realloc(own, 90000);
  EXPECT_FALSE(BnSto::HasReserve());
  g_Refusals = -1;
  store->Free(own);  // the retake is refused: no error, still spent
  EXPECT_FALSE(BnSto::HasReserve());
  g_Refusals = 0;
  store->Free(store->Alloc(10));
  EXPECT_TRUE(BnSto::HasReserve());

  own = store->Alloc(50000);
  g_Refusals = -1;
  EXPECT_ASSERT_CODE(store->Realloc(own, 90000), "BINSTORE C265");
  g_Refusals = 0;
}

TEST(BuddyStoreReserve, SetReserveZeroStopsRetaking) {
  ReserveRestorer restore;
  BnSto::SetReserve(0);
  EXPECT_FALSE(BnSto::HasReserve());
  TestStore store;
  store->Free(store->Alloc(10));
  EXPECT_FALSE(BnSto::HasReserve());
  BnSto::SetReserve(1000);
  EXPECT_TRUE(BnSto::HasReserve());
}

// ---- randomised model test against a shadow ----

// Live blocks hold a slice of one random pattern, so checking them is a memcmp.
const std::vector<unsigned char>& Pattern() {
  static const std::vector<unsigned char> pattern = [] {
    std::vector<unsigned char> bytes(256 + 200000);
    std::mt19937 random(7);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
  }();
  return pattern;
}

struct Live {
  size_t size = 0;
  size_t slice = 0;  // where in the pattern the block's bytes begin
};

void Paint(char* block, size_t from, size_t to, const Live& live) {
  std::memcpy(block + from, Pattern().data() + live.slice + from, to - from);
}

bool Intact(const char* block, const Live& live) {
  return std::memcmp(block, Pattern().data() + live.slice, live.size) == 0;
}

class BuddyStoreModel : public ::testing::TestWithParam<std::pair<unsigned, int>> {};

TEST_P(BuddyStoreModel, RandomAllocReallocFreeKeepsEveryByte) {
  const auto [unitSize, merge] = GetParam();
  TestStore store(unitSize, merge);
  std::mt19937 random(unitSize * 2 + merge);
  std::map<char*, Live> shadow;  // ordered by address: neighbours must not overlap
  auto size = [&]() -> size_t {
    const unsigned kind = random() % 20;
    if (kind < 14) return 1 + random() % 200;
    if (kind < 19) return 1 + random() % (2 * unitSize);
    return 1 + random() % 100000;
  };
  auto pick = [&]() {
    auto it = shadow.begin();
    std::advance(it, random() % shadow.size());
    return it;
  };
  for (int step = 0; step < 4000; ++step) {
    const unsigned op = random() % 10;
    if (shadow.empty() || (op < 5 && shadow.size() < 200)) {
      const size_t n = size();
      auto* block = static_cast<char*>(store->Alloc(n));
      ASSERT_TRUE(AllBytesAre(block, n, 0)) << "step " << step;
      const Live live{n, random() % 256};
      Paint(block, 0, n, live);
      ASSERT_TRUE(shadow.emplace(block, live).second);
    } else if (op < 8) {
      auto it = pick();
      Live live = it->second;
      const size_t n = size();
      char* const old = it->first;
      const int oldOrder = store->BlockOrder(old);
      ASSERT_GE(oldOrder, 0);
      const size_t oldUsable = oldOrder <= 11 ? size_t{16} << oldOrder : live.size;
      auto* block = static_cast<char*>(store->Realloc(old, n));
      shadow.erase(it);
      const size_t kept = std::min(n, live.size);
      ASSERT_TRUE(Intact(block, Live{kept, live.slice})) << "step " << step;
      // A block resized within its order is not touched by the store; a moved
      // one gets the old block's bytes and zeros beyond them.
      const size_t zeroFrom = block == old ? n : std::clamp(oldUsable, kept, n);
      ASSERT_TRUE(AllBytesAre(block + zeroFrom, n - zeroFrom, 0)) << "step " << step;
      Paint(block, kept, n, live);
      live.size = n;
      ASSERT_TRUE(shadow.emplace(block, live).second);
    } else {
      auto it = pick();
      store->Free(it->first);
      shadow.erase(it);
    }
    if (!merge && step % 500 == 499) store->GarbColl();
    ASSERT_TRUE(store->HeapOK()) << "step " << step;
    char* end = nullptr;
    for (const auto& [block, live] : shadow) {
      ASSERT_GE(block, end) << "blocks overlap at step " << step;
      ASSERT_TRUE(Intact(block, live)) << "step " << step;
      end = block + live.size;
    }
  }
  for (const auto& [block, live] : shadow) store->Free(block);
  if (!merge) store->GarbColl();
  EXPECT_EQ(store->UnitCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(UnitSizesAndMerging, BuddyStoreModel,
                         ::testing::Values(std::pair{0x8000u, 1}, std::pair{0x8000u, 0},
                                           std::pair{4096u, 1}, std::pair{256u, 1}, std::pair{32u, 1},
                                           std::pair{16u, 1}));

TEST(BuddyStore, ThreadsShareOneStore) {
  TestStore store;
  auto work = [&](unsigned seed) {
    std::mt19937 random(seed);
    std::vector<void*> mine;
    for (int i = 0; i < 20000; ++i) {
      if (mine.size() < 100 && random() % 2) {
        mine.push_back(store->Alloc(1 + random() % 3000));
      } else if (!mine.empty()) {
        const size_t at = random() % mine.size();
        store->Free(mine[at]);
        mine[at] = mine.back();
        mine.pop_back();
      }
    }
    for (void* block : mine) store->Free(block);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 4; ++t) threads.emplace_back(work, t);
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(store->HeapOK());
  EXPECT_EQ(store->UnitCount(), 0u);
}

// ---- the process-wide store ----

TEST(ProcessStore, StartsFilledWithAReserve) {
  EXPECT_EQ(co_BnSto.i_Init, 1);
  EXPECT_EQ(co_BnSto.i_Fill, 1);
  EXPECT_EQ(co_BnSto.u_UnitSize, kUnit);
  EXPECT_EQ(co_BnSto.u_MaxOrder, 11);
  EXPECT_EQ(co_BnSto.i_Merge, 1);
  EXPECT_EQ(BnSto::u_ResLen, 102400u);
  EXPECT_TRUE(BnSto::HasReserve());
}

#if KELBRIN_GLOBAL_NEW
TEST(ProcessStore, ServesEveryFormOfOperatorNew) {
  void* zero1 = ::operator new(0);
  void* zero2 = ::operator new(0);
  EXPECT_NE(zero1, nullptr);
  EXPECT_NE(zero1, zero2);
  EXPECT_TRUE(co_BnSto.PointerOK(zero1));
  ::operator delete(zero1);
  ::operator delete(zero2, size_t{0});

  int* one = new int(5);
  int* many = new int[1000];
  auto* quiet = new (std::nothrow) double[3];
  EXPECT_TRUE(co_BnSto.PointerOK(one));
  EXPECT_TRUE(co_BnSto.PointerOK(many));
  EXPECT_TRUE(co_BnSto.PointerOK(quiet));
  delete one;
  delete[] many;
  delete[] quiet;

  for (size_t align : {8, 16, 32, 64, 4096}) {
    void* block = ::operator new(100, std::align_val_t{align});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % align, 0u) << align;
    std::memset(block, 1, 100);
    ::operator delete(block, 100, std::align_val_t{align});
    void* array = ::operator new[](50, std::align_val_t{align}, std::nothrow);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array) % align, 0u) << align;
    ::operator delete[](array, std::align_val_t{align});
  }
  EXPECT_TRUE(co_BnSto.HeapOK());
}
#else
TEST(ProcessStore, NewHandlerSpendsTheReserveFirst) {
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  ReserveRestorer restore;
  handler();
  EXPECT_FALSE(BnSto::HasReserve());
  EXPECT_INTERNAL_ERROR(handler(), "BINSTORE C244");
}
#endif

}  // namespace
