// The system store: one heap block per allocation, which keeps its address
// until it is freed or reallocated.
#pragma once

#include <cstdint>

class StSto {
 public:
  // Null for a size of 0 or when the heap is exhausted.
  static void* Alloc(uint32_t size);
  // Null pointer allocates; size 0 frees and gives null. On failure null is
  // returned and the old block stays allocated and valid.
  static void* Realloc(void* block, uint32_t size);
  // A null pointer does nothing.
  static void Free(void* block);

  // Switches kept for callers that set them; they do not change how the
  // heap behaves.
  static bool DiscardEnabled() { return i_Discard != 0; }
  static void EnableDiscard() { i_Discard = 1; }
  static void DisableDiscard() { i_Discard = 0; }
  static bool CompactEnabled() { return i_Compact != 0; }
  static void EnableCompact() { i_Compact = 1; }
  static void DisableCompact() { i_Compact = 0; }

  // Allocation flags the switches select (moveable, shareable, and the
  // no-discard / no-compact bits when a switch is off).
  static uint16_t Flags();

  static inline uint16_t i_Discard = 1;
  static inline uint16_t i_Compact = 0;
};

extern StSto co_StSto;
