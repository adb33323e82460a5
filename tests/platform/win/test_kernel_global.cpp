/*
 * Checks memory blocks that are named by handles: GlobalAlloc gives a handle, GlobalLock its
 * address, GlobalReAlloc a new size, and GlobalFree ends it. The tests follow the lock count, the
 * flags, the contents across resizing, and the refusal of bad sizes and stale handles. The fixture
 * compares the number of live blocks before and after, so a test that forgets a block fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/kernel_global.h"

namespace {

// An empty range gives true without reading p.
bool AllBytes(const void* p, size_t n, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (bytes[i] != value) return false;
  return true;
}

// Every test must give back what it took.
class GlobalMemory : public ::testing::Test {
 protected:
  void SetUp() override { u_Before = win::GlobalBlockCount(); }
  void TearDown() override { EXPECT_EQ(win::GlobalBlockCount(), u_Before); }
  size_t u_Before = 0;
};

TEST_F(GlobalMemory, SharedBlockLifecycle) {
  // The link's row block: moveable, zero-filled, shareable.
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 0xFFF6);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 0xFFF6u);
  // The moveable and zero-fill bits of the request are not reported back, while the share bit is.
  EXPECT_EQ(GlobalFlags(h), GMEM_DDESHARE);

  char* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  EXPECT_TRUE(AllBytes(p, 0xFFF6, 0));
  EXPECT_EQ(GlobalLock(h), p);  // nested lock, same address
  // The lock count sits in the low bits of the flags: two locks add 2.
  EXPECT_EQ(GlobalFlags(h), GMEM_DDESHARE | 2);
  EXPECT_EQ(GlobalHandle(p), h);
  // An address anywhere inside the block leads back to its handle. The last byte is at 0xFFF5;
  // 0xFFF6 is one past the end.
  EXPECT_EQ(GlobalHandle(p + 0xFFF5), h);
  EXPECT_EQ(GlobalHandle(p + 0xFFF6), 0);
  std::strcpy(p, "C:\\TOOLS\\");

  // The result tells whether locks remain: the count goes from 2 to 1 (true), then to 0 (false).
  // One more unlock gives false as well and must not push the count below zero, or the next lock
  // would be off.
  EXPECT_TRUE(GlobalUnlock(h));  // still locked once
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));  // was not locked
  EXPECT_STREQ(static_cast<char*>(GlobalLock(h)), "C:\\TOOLS\\");
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemory, FlagsAndRefusedRequests) {
  struct Case {
    UINT flags;
    DWORD bytes;
    bool made;
    UINT reported;  // GlobalFlags
  };
  const Case cases[] = {
      {GHND, 4092, true, 0},
      {GPTR, 1, true, 0},
      {GMEM_MOVEABLE | GMEM_DISCARDABLE, 64, true, GMEM_DISCARDABLE},
      {GMEM_SHARE, 10, true, GMEM_DDESHARE},
      {GHND, kMaxGlobalBlock, true, 0},
      {GHND, 0, false, 0},
      {GHND, kMaxGlobalBlock + 1, false, 0},
      {GMEM_FIXED, 0xFFFF'FFFFu, false, 0},
  };
  for (const auto& c : cases) {
    const HGLOBAL h = GlobalAlloc(c.flags, c.bytes);
    EXPECT_EQ(h != 0, c.made) << c.flags << " " << c.bytes;
    if (h == 0) continue;
    EXPECT_EQ(GlobalFlags(h), c.reported);
    EXPECT_EQ(GlobalSize(h), c.bytes);
    // Contents are checked just for blocks that asked for zeros; nothing is promised for the
    // others.
    if (c.flags & GMEM_ZEROINIT) {
      EXPECT_TRUE(AllBytes(GlobalLock(h), c.bytes, 0));
      GlobalUnlock(h);
    }
    EXPECT_EQ(GlobalFree(h), 0);
  }
}

TEST_F(GlobalMemory, FreedHandleIsRefused) {
  const HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, 0);
  ASSERT_NE(GlobalLock(h), nullptr);  // freeing a locked block is allowed
  EXPECT_EQ(GlobalFree(h), 0);
  const HGLOBAL next = GlobalAlloc(GHND, 100);
  EXPECT_NE(next, h);  // the stale value does not name the new block
  // The freed handle is tried while the new block is live, so a stale value that reached that
  // block would show up here.
  for (HGLOBAL stale : {h, HGLOBAL{0}, HGLOBAL{0xFFFF}}) {
    EXPECT_EQ(GlobalLock(stale), nullptr);
    EXPECT_FALSE(GlobalUnlock(stale));
    EXPECT_EQ(GlobalSize(stale), 0u);
    EXPECT_EQ(GlobalReAlloc(stale, 200, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalFlags(stale), GMEM_INVALID_HANDLE);
    EXPECT_EQ(GlobalFree(stale), stale);
  }
  EXPECT_EQ(GlobalFree(next), 0);
}

TEST_F(GlobalMemory, ReAllocKeepsContentsAndLockedAddresses) {
  const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
  ASSERT_NE(h, 0);
  // A fill other than zero tells kept bytes from zeroed ones.
  std::memset(GlobalLock(h), 0x5A, 100);
  GlobalUnlock(h);

  // Unlocked: grows, keeps the contents, zeros what was added.
  EXPECT_EQ(GlobalReAlloc(h, 50'000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  // This lock is held through the resizing below, until the second of the two unlocks near the
  // end.
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(GlobalSize(h), 50'000u);
  EXPECT_TRUE(AllBytes(p, 100, 0x5A));
  EXPECT_TRUE(AllBytes(p + 100, 50'000 - 100, 0));

  // Locked: shrinking and growing back within the block keep the address;
  // growing further needs GMEM_MOVEABLE.
  EXPECT_EQ(GlobalReAlloc(h, 10, 0), h);
  EXPECT_EQ(GlobalSize(h), 10u);
  // Bytes 10 to 99 still held 0x5A before the shrink, so growing back must clear them again, not
  // just memory that is new to the block.
  EXPECT_EQ(GlobalReAlloc(h, 40'000, GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalLock(h), p);
  GlobalUnlock(h);
  EXPECT_TRUE(AllBytes(p, 10, 0x5A));
  EXPECT_TRUE(AllBytes(p + 10, 40'000 - 10, 0));
  // 60,000 bytes exceed the 50,000 the block had at its largest, so it would have to move, which a
  // locked block may not do without GMEM_MOVEABLE.
  EXPECT_EQ(GlobalReAlloc(h, 60'000, 0), 0);
  EXPECT_EQ(GlobalSize(h), 40'000u);  // refused requests change nothing
  EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalReAlloc(h, kMaxGlobalBlock + 1, GMEM_MOVEABLE), 0);
  EXPECT_EQ(GlobalReAlloc(h, 60'000, GMEM_MOVEABLE), h);
  // The block may have moved, so the old pointer is dropped. The lock count survived the move and
  // is now 2, hence two unlocks before the flags read 0.
  p = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_TRUE(AllBytes(p, 10, 0x5A));
  GlobalUnlock(h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFlags(h), 0u);

  // GMEM_MODIFY changes flags only.
  EXPECT_EQ(GlobalReAlloc(h, 1, GMEM_MODIFY | GMEM_MOVEABLE | GMEM_DISCARDABLE), h);
  EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDABLE);
  // The size of 1 passed with GMEM_MODIFY was ignored.
  EXPECT_EQ(GlobalSize(h), 60'000u);
  EXPECT_EQ(GlobalFree(h), 0);
}

TEST_F(GlobalMemory, HandlesRunOutCleanly) {
  std::vector<HGLOBAL> handles;
  for (;;) {
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
    if (h == 0) break;
    handles.push_back(h);
    ASSERT_LT(handles.size(), 70'000u);
  }
  EXPECT_GT(handles.size(), 1'000u);
  EXPECT_EQ(GlobalFree(handles.back()), 0);
  // One freed handle is enough for the next request; it goes back into the list so that the last
  // loop frees it too.
  handles.back() = GlobalAlloc(GMEM_MOVEABLE, 16);
  EXPECT_NE(handles.back(), 0);
  for (HGLOBAL h : handles) EXPECT_EQ(GlobalFree(h), 0);
}

}  // namespace
