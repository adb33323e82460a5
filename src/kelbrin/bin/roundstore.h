// The rounding store: every size is rounded up to a power-of-two multiple of
// a minimum, so that blocks which grow a little stay where they are.
#pragma once

#include <cstdint>

class ct_RoundStore {
 public:
  // The usable size of the block that serves `size` bytes: the smallest
  // minimum * 2^k - 16 that holds size + 4. 0 when no such block fits in
  // 32 bits.
  uint32_t Round(uint32_t size) const;

  void* Alloc(uint32_t size);
  // Null pointer allocates; size 0 frees and gives null; on failure null is
  // returned and the old block stays valid.
  void* Realloc(void* block, uint32_t size);
  void Free(void* block);

  // The rounded size recorded in a block's header.
  static uint32_t RoundedSize(const void* block);

  uint32_t ul_Minimum = 16;  // 0 counts as 16
};

extern ct_RoundStore co_RnStore;  // the general rounding store
extern ct_RoundStore co_ULStore;  // serves only the unit list of the buddy store
