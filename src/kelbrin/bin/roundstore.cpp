#include "kelbrin/bin/roundstore.h"

#include <new>

#include "kelbrin/bin/policy.h"

ct_RoundStore co_RnStore;
ct_RoundStore co_ULStore;

namespace {

// The header in front of the caller's area holds the rounded size R. It is
// 16 bytes so the area stays 16-byte aligned; the block taken from the
// system store is R + 12 bytes, which leaves the caller R - 4 bytes.
struct alignas(16) RoundHeader {
  uint32_t ul_Rounded = 0;
};
static_assert(sizeof(RoundHeader) == 16);
constexpr uint32_t kExtra = sizeof(RoundHeader) - 4;

RoundHeader* HeaderOf(void* block) { return static_cast<RoundHeader*>(block) - 1; }

void* Publish(void* raw, uint32_t rounded) {
  auto* header = new (raw) RoundHeader;
  header->ul_Rounded = rounded;
  return header + 1;
}

}  // namespace

uint32_t ct_RoundStore::Round(uint32_t size) const {
  const uint64_t needed = uint64_t{size} + 20;
  uint64_t capacity = ul_Minimum != 0 ? ul_Minimum : 16;
  while (capacity < needed) capacity *= 2;
  const uint64_t rounded = capacity - 16;
  if (rounded + kExtra > UINT32_MAX) return 0;  // no block this large can be asked for
  return static_cast<uint32_t>(rounded);
}

uint32_t ct_RoundStore::RoundedSize(const void* block) {
  return (static_cast<const RoundHeader*>(block) - 1)->ul_Rounded;
}

void* ct_RoundStore::Alloc(uint32_t size) {
  if (size == 0) return nullptr;
  const uint32_t rounded = Round(size);
  if (rounded == 0) return nullptr;
  void* raw = StlST::Alloc(rounded + kExtra);
  return raw ? Publish(raw, rounded) : nullptr;
}

void* ct_RoundStore::Realloc(void* block, uint32_t size) {
  if (block == nullptr) return Alloc(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  const uint32_t rounded = Round(size);
  if (rounded == 0) return nullptr;
  const uint32_t old = RoundedSize(block);
  const uint64_t minimum = ul_Minimum != 0 ? ul_Minimum : 16;
  // Shrinking keeps the block unless at least a minimum's worth would be spare.
  if (rounded == old || (rounded < old && rounded < uint64_t{size} + minimum)) return block;
  void* raw = StlST::Realloc(HeaderOf(block), rounded + kExtra);
  return raw ? Publish(raw, rounded) : nullptr;
}

void ct_RoundStore::Free(void* block) {
  if (block != nullptr) StlST::Free(HeaderOf(block));
}
