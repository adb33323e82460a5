/*
 * Checks the memory policies and the stores behind them with byte patterns: a block is filled from
 * a seed, resized, and read back to see that its contents survived. The typed suite runs one
 * contract over a list of policies; the later tests look at single points, such as sizes too wide
 * for a policy or how a store rounds and aligns its blocks. The stores and the switches of StSto
 * are shared state, so a test gives its blocks back and restores the switches.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

#include "kelbrin/bin/policy.h"

namespace {

// Fills n bytes with a pattern that depends on the seed.
void Fill(void* p, size_t n, unsigned seed) {
  auto* bytes = static_cast<unsigned char*>(p);
  // The step 7 is odd, so the values repeat only after 256 bytes and contents shifted by fewer
  // bytes show up; seed 1 gives 1, 8, 15.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
}
bool Holds(const void* p, size_t n, unsigned seed) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  // Each value depends on seed and index alone, so a shorter n checks just the start of a filled
  // block, as needed after a shrink.
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  return true;
}
bool Aligned16(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

template <class Policy>
class PolicyContract : public ::testing::Test {};

using AllPolicies = ::testing::Types<Bn_ST, BncST, BnsST, BnlST, Rn_ST, RncST, RnsST, RnlST,
                                     St_ST, StcST, StsST, StlST, UL_ST>;
TYPED_TEST_SUITE(PolicyContract, AllPolicies);

TYPED_TEST(PolicyContract, EdgeCasesAndContents) {
  using P = TypeParam;
  EXPECT_EQ(P::Alloc(0), nullptr);
  P::Free(nullptr);  // does nothing

  void* p = P::Realloc(nullptr, 100);  // allocates
  ASSERT_NE(p, nullptr);
  Fill(p, 100, 1);
  // 250 still fits the narrowest policy: BncST takes 255 and refuses 300, so larger sizes would
  // not do for the whole list.
  p = P::Realloc(p, 250);  // grows and keeps the contents
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Holds(p, 100, 1));
  Fill(p, 250, 2);
  p = P::Realloc(p, 30);  // shrinks and keeps what still fits
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Holds(p, 30, 2));
  EXPECT_EQ(P::Realloc(p, 0), nullptr);  // frees (the sanitizer build sees a leak otherwise)

  void* q = P::Alloc(1);
  ASSERT_NE(q, nullptr);
  P::Free(q);
}

// Sizes of other integer types are taken only when they fit the policy's
// own size type; otherwise the request fails like an exhausted store.
TEST(Policies, SizesBeyondTheSizeTypeAreRefused) {
  EXPECT_EQ(Bn_ST::Alloc(size_t{65'536}), nullptr);
  // Cut to 8 bits, 300 would become 44 and be served, so null shows that the value is tested
  // before it is narrowed.
  EXPECT_EQ(BncST::Alloc(300), nullptr);
  EXPECT_EQ(Rn_ST::Alloc(-1), nullptr);
  EXPECT_EQ(StlST::Alloc(uint64_t{1} << 32), nullptr);
  void* p = St_ST::Alloc(size_t{65'535});
  ASSERT_NE(p, nullptr);
  Fill(p, 16, 4);
  // 70,000 cut to 16 bits would be 4,464 and would succeed. After the refusal p is still owned
  // here, and the call with 0 frees it.
  EXPECT_EQ(St_ST::Realloc(p, 70'000), nullptr);  // the block stays as it was
  EXPECT_TRUE(Holds(p, 16, 4));
  EXPECT_EQ(St_ST::Realloc(p, 0), nullptr);
  void* c = BncST::Alloc(255);
  ASSERT_NE(c, nullptr);
  BncST::Free(c);
}

// Each policy forwards to the store of its family.
TEST(Policies, ForwardToTheirStore) {
  EXPECT_EQ(&Bn_ST::GetStore(), &co_BnSto);
  EXPECT_EQ(&BncST::GetStore(), &co_BnSto);
  EXPECT_EQ(&BnsST::GetStore(), &co_BnSto);
  EXPECT_EQ(&BnlST::GetStore(), &co_BnSto);
  EXPECT_EQ(&Rn_ST::GetStore(), &co_RnStore);
  EXPECT_EQ(&RnlST::GetStore(), &co_RnStore);
  EXPECT_EQ(&St_ST::GetStore(), &co_StSto);
  EXPECT_EQ(&StlST::GetStore(), &co_StSto);
  EXPECT_EQ(&UL_ST::GetStore(), &co_ULStore);
  EXPECT_EQ(&UL_Bl::GetStore(), &co_ULStore);
}

// The long members carry sizes beyond 16 bits to the store whole.
TEST(Policies, LongSizesReachTheStore) {
  // The low 16 bits of 102,400 are 36,864. A size cut to them would round to 65,520, so the
  // 131,056 below shows that the full value arrived.
  constexpr uint32_t big = 102'400;
  void* s = StlST::Alloc(big);
  void* r = RnlST::Alloc(big);
  void* b = BnlST::Alloc(big);
  ASSERT_TRUE(s && r && b);
  Fill(s, big, 3);
  Fill(r, big, 4);
  Fill(b, big, 5);
  EXPECT_EQ(ct_RoundStore::RoundedSize(r), 131'056u);
  EXPECT_TRUE(Holds(s, big, 3) && Holds(r, big, 4) && Holds(b, big, 5));
  StlST::Free(s);
  RnlST::Free(r);
  BnlST::Free(b);
}

TEST(SystemStore, BlocksAreAlignedAndKeepTheirContents) {
  std::vector<void*> blocks;
  for (uint32_t n : {1u, 2u, 15u, 16u, 17u, 4'092u, 65'535u}) {
    void* p = StSto::Alloc(n);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned16(p)) << n;
    Fill(p, n, n);
    blocks.push_back(p);
  }
  for (void* p : blocks) StSto::Free(p);
  void* p = StSto::Alloc(40);
  Fill(p, 40, 9);
  p = StSto::Realloc(p, 70'000);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Aligned16(p));
  EXPECT_TRUE(Holds(p, 40, 9));
  StSto::Free(p);
}

TEST(SystemStore, SwitchesSelectTheFlags) {
  struct Case {
    bool discard, compact;
    uint16_t flags;
  };
  // Starting from 0x2002, discard off adds 0x20 and compact off adds 0x10, so both off give
  // 0x2032.
  const Case cases[] = {
      {true, false, 0x2012},  // as at load
      {false, false, 0x2032},
      {true, true, 0x2002},
      {false, true, 0x2022},
  };
  // Holds only if no earlier test left a switch changed, which is why this test ends by setting
  // both as they were at load.
  EXPECT_TRUE(StSto::DiscardEnabled());
  EXPECT_FALSE(StSto::CompactEnabled());
  EXPECT_EQ(StSto::Flags(), 0x2012);
  for (const auto& c : cases) {
    c.discard ? StSto::EnableDiscard() : StSto::DisableDiscard();
    c.compact ? StSto::EnableCompact() : StSto::DisableCompact();
    EXPECT_EQ(StSto::DiscardEnabled(), c.discard);
    EXPECT_EQ(StSto::CompactEnabled(), c.compact);
    EXPECT_EQ(StSto::Flags(), c.flags);
  }
  StSto::EnableDiscard();
  StSto::DisableCompact();
}

TEST(RoundStore, RoundTable) {
  struct Case {
    uint32_t minimum, size, rounded;
  };
  // Each result other than 0 is the minimum times a power of two, less 16, and leaves at least 4
  // bytes beyond the size. With minimum 16, size 44 needs 48 and gets 64 - 16 = 48, while 45 needs
  // 49 and gets 128 - 16 = 112. Minimum 0 gives the same as 16.
  const Case cases[] = {
      {16, 12, 16},         {16, 100, 112},       {16, 32'768, 65'520}, {16, 102'400, 131'056},
      {576, 12, 560},       {576, 576, 1'136},    {0, 12, 16},          {0, 100, 112},
      {16, 0, 16},          {16, 28, 48},         {16, 29, 48},         {16, 44, 48},
      {16, 45, 112},        {576, 556, 560},      {576, 557, 1'136},
      {16, 0x8000'0000u, 0xFFFF'FFF0u},  // the largest block that can be asked for
      {16, 0xFFFF'FFECu, 0xFFFF'FFF0u},
      {16, 0xFFFF'FFEDu, 0},             // no block large enough: 0
      {576, 0xF000'0000u, 0},
  };
  for (const auto& c : cases) {
    ct_RoundStore store;
    store.ul_Minimum = c.minimum;
    EXPECT_EQ(store.Round(c.size), c.rounded) << c.minimum << " " << c.size;
  }
}

// A block asked for 100 bytes (rounded 112) reallocated to each size.
TEST(RoundStore, ReallocStaysOrMoves) {
  struct Case {
    uint32_t size;
    bool stays;
    uint32_t rounded;  // recorded in the block afterwards
  };
  // Staying keeps the recorded 112 even for 8 bytes. 112 needs 116 with the 4 extra bytes and so
  // goes to 240; 20 is the one smaller size here that moves, to 48.
  const Case cases[] = {
      {100, true, 112}, {96, true, 112},  {48, true, 112},  {40, true, 112},
      {20, false, 48},  {8, true, 112},   {112, false, 240}, {1'000, false, 1'008},
  };
  for (const auto& c : cases) {
    void* p = co_RnStore.Alloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Aligned16(p));
    EXPECT_EQ(ct_RoundStore::RoundedSize(p), 112u);
    Fill(p, 100, c.size);
    void* q = co_RnStore.Realloc(p, c.size);
    ASSERT_NE(q, nullptr) << c.size;
    if (c.stays) {
      EXPECT_EQ(q, p) << c.size;
    }
    EXPECT_TRUE(Aligned16(q));
    EXPECT_EQ(ct_RoundStore::RoundedSize(q), c.rounded) << c.size;
    EXPECT_TRUE(Holds(q, std::min<uint32_t>(c.size, 100), c.size)) << c.size;
    co_RnStore.Free(q);
  }
}

TEST(RoundStore, CallerHasTheWholeRoundedArea) {
  ct_RoundStore store;
  store.ul_Minimum = 576;
  void* p = store.Alloc(12);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ct_RoundStore::RoundedSize(p), 560u);
  Fill(p, 560 - 4, 6);  // R - 4 bytes are the caller's
  p = store.Realloc(p, 600);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ct_RoundStore::RoundedSize(p), 1'136u);
  EXPECT_TRUE(Holds(p, 556, 6));
  store.Free(p);
}

TEST(RoundStore, FailedReallocKeepsTheBlock) {
  void* p = co_RnStore.Alloc(64);
  ASSERT_NE(p, nullptr);
  Fill(p, 64, 8);
  // The largest block is 0xFFFF'FFF0 and must hold 4 bytes more than the size, so this request
  // fits none and fails in both calls.
  EXPECT_EQ(co_RnStore.Realloc(p, 0xFFFF'FFF0u), nullptr);
  EXPECT_EQ(co_RnStore.Alloc(0xFFFF'FFF0u), nullptr);
  EXPECT_TRUE(Holds(p, 64, 8));
  EXPECT_EQ(ct_RoundStore::RoundedSize(p), 112u);
  co_RnStore.Free(p);
  co_RnStore.Free(nullptr);
  EXPECT_EQ(co_RnStore.Realloc(nullptr, 0), nullptr);
}

}  // namespace
