// Storage policies for the collection tests: one that moves every block it
// reallocates (so a stale address shows at once), and one that can be told
// to fail.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace coll_test {

struct NoWideStore {
  void* Alloc(uint32_t) { return nullptr; }
  void* Realloc(void*, uint32_t) { return nullptr; }
  void Free(void*) {}
};
inline NoWideStore no_wide_store;

// Every reallocation takes a new block, copies, scribbles over the old one
// and frees it. A size header in front keeps the copy length known.
struct MovingPolicy {
  using size_type = uint32_t;
  static constexpr std::size_t kHeader = 16;

  static void* Alloc(size_type size) { return Realloc(nullptr, size); }
  static void* Realloc(void* block, size_type size) {
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
    std::memcpy(raw, &size, sizeof size);
    if (block != nullptr) {
      auto* old = static_cast<unsigned char*>(block) - kHeader;
      size_type oldSize = 0;
      std::memcpy(&oldSize, old, sizeof oldSize);
      std::memcpy(raw + kHeader, block, oldSize < size ? oldSize : size);
      std::memset(old, 0xDD, kHeader + oldSize);
      std::free(old);
    }
    ++moves;
    return raw + kHeader;
  }
  static void Free(void* block) {
    if (block != nullptr) std::free(static_cast<unsigned char*>(block) - kHeader);
  }
  static NoWideStore& GetStore() { return no_wide_store; }

  static inline int moves = 0;
};

// Plain heap blocks, with switches that make allocation (growing) or
// shrinking report failure.
struct FailingPolicy {
  using size_type = uint16_t;

  static void* Alloc(size_type size) {
    if (size == 0 || fail_grow) return nullptr;
    return std::calloc(1, size);
  }
  static void* Realloc(void* block, size_type size) {
    if (block == nullptr) return Alloc(size);
    if (size == 0) {
      Free(block);
      return nullptr;
    }
    if (fail_grow || fail_shrink) return nullptr;
    return std::realloc(block, size);
  }
  static void Free(void* block) { std::free(block); }
  static NoWideStore& GetStore() { return no_wide_store; }

  static inline bool fail_grow = false;
  static inline bool fail_shrink = false;
};

}  // namespace coll_test
