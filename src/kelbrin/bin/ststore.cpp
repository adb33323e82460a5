#include "kelbrin/bin/ststore.h"

#include <cstdlib>
#include <new>

StSto co_StSto;

namespace {

// A heap block starts with this header; it is as large as the heap's own
// alignment, so the caller's area behind it keeps that alignment.
struct alignas(16) BlockHeader {
  uint32_t ul_Size = 0;  // the size the caller asked for
};
static_assert(sizeof(BlockHeader) == 16);

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void* Publish(void* raw, uint32_t size) {
  auto* header = new (raw) BlockHeader;
  header->ul_Size = size;
  return header + 1;
}

}  // namespace

uint16_t StSto::Flags() {
  constexpr uint16_t kMoveable = 0x0002, kShare = 0x2000, kNoCompact = 0x0010, kNoDiscard = 0x0020;
  uint16_t flags = kMoveable | kShare;
  if (i_Discard == 0) flags |= kNoDiscard;
  if (i_Compact == 0) flags |= kNoCompact;
  return flags;
}

void* StSto::Alloc(uint32_t size) {
  if (size == 0) return nullptr;
  void* raw = std::malloc(sizeof(BlockHeader) + size);
  return raw ? Publish(raw, size) : nullptr;
}

void* StSto::Realloc(void* block, uint32_t size) {
  if (block == nullptr) return Alloc(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  void* raw = std::realloc(HeaderOf(block), sizeof(BlockHeader) + size);
  return raw ? Publish(raw, size) : nullptr;  // on failure the old block is untouched
}

void StSto::Free(void* block) {
  if (block != nullptr) std::free(HeaderOf(block));
}
