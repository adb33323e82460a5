// Block store: equal slots in one contiguous block, addressed by 1-based
// handles. Free slots are chained through their first bytes in ascending
// order, so an allocation always reuses the lowest free slot; the block grows
// by exactly one slot when none is free and shrinks as soon as its highest
// slot is given back. Handles are stable; slot addresses are not (every grow
// and shrink may move the block), so callers keep handles and turn them into
// addresses only for immediate use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/modules.h"

namespace kb::coll {

// Reallocates through the policy P. A slot array of native nodes can be
// larger than the policy's (16-bit) size type, though its slot count stays
// within the store's limit; such a size goes straight to the policy's store,
// which takes 32 bits. Null pointer allocates, size 0 frees and gives null.
template <class P>
void* ReallocThrough(void* block, std::size_t size) {
  using Size = typename P::size_type;
  if (size <= std::numeric_limits<Size>::max()) return P::Realloc(block, static_cast<Size>(size));
  if (size > std::numeric_limits<uint32_t>::max()) return nullptr;
  auto& store = P::GetStore();
  const auto wide = static_cast<uint32_t>(size);
  return block == nullptr ? store.Alloc(wide) : store.Realloc(block, wide);
}

// The store itself, with the slot size in bytes and the slot limit given
// separately: a list keeps its nodes in slots of the native node size while
// keeping the node limit of the store it names (see gBlS below).
template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
class SlotStore {
  static_assert(std::is_unsigned_v<I>, "handles are unsigned");
  static_assert(SlotBytes >= sizeof(I), "a free slot holds the next free handle");
  static_assert(MaxSlots >= 1 && MaxSlots <= std::numeric_limits<I>::max(),
                "every slot needs a handle");

 public:
  using handle_type = I;
  using policy_type = P;
  static constexpr std::size_t kSlotBytes = SlotBytes;
  static constexpr std::size_t kMaxSlots = MaxSlots;

  // The store of the same policy, handle type and slot limit with slots of M bytes.
  template <std::size_t M>
  using Resized = SlotStore<M, P, I, MaxSlots>;

  SlotStore() = default;
  ~SlotStore() { P::Free(pc_Array); }  // slots still in use are not visited
  // One block per store: a copy would share it.
  SlotStore(const SlotStore&) = delete;
  SlotStore& operator=(const SlotStore&) = delete;

  // A slot for `size` bytes (1..SlotBytes); 0 for size 0.
  I Alloc(I size);
  // Gives slot h back; 0 does nothing.
  void Free(I h);
  // h 0: Alloc(size); size 0: Free(h) and 0; otherwise h (slots keep their size).
  I Realloc(I h, I size);
  void Print() {}
  // Drops every slot at once: the block goes back to the policy.
  void FreeAll();

  // The address of slot h, valid until the next grow or shrink. Not checked.
  void* GetPtr(I h) const { return pc_Array + (static_cast<std::size_t>(h) - 1) * SlotBytes; }

  std::size_t GetBytes() const { return z_Bytes; }
  std::size_t GetCount() const { return z_Bytes / SlotBytes; }
  const void* GetArray() const { return pc_Array; }
  I GetFirstFree() const { return h_FreeHead; }
  I GetNextFree(I h) const { return Link(h); }  // h must be a free slot
  bool Holds(const void* p) const { return PointsInto(p, pc_Array, z_Bytes); }

 private:
  I Link(I h) const {
    I next = 0;
    std::memcpy(&next, GetPtr(h), sizeof next);
    return next;
  }
  void SetLink(I h, I next) { std::memcpy(GetPtr(h), &next, sizeof next); }
  void SetLinkOrHead(I owner, I next) {
    if (owner == 0)
      h_FreeHead = next;
    else
      SetLink(owner, next);
  }
  void ShrinkTo(std::size_t bytes);

  std::size_t z_Bytes = 0;    // always a whole number of slots
  char* pc_Array = nullptr;   // null while the store holds no slot
  I h_FreeHead = 0;           // lowest free handle, 0 when none
};

template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
I SlotStore<SlotBytes, P, I, MaxSlots>::Alloc(I size) {
  KB_REQUIRE(size <= SlotBytes, kb::mod::BlkStore, 12);
  if (size == 0) return 0;
  if (h_FreeHead != 0) {
    const I h = h_FreeHead;
    h_FreeHead = Link(h);
    return h;
  }
  const std::size_t count = GetCount() + 1;
  KB_REQUIRE(count <= MaxSlots, kb::mod::BlkStore, 23);
  void* grown = ReallocThrough<P>(pc_Array, count * SlotBytes);
  KB_REQUIRE(grown != nullptr, kb::mod::BlkStore, 23);
  pc_Array = static_cast<char*>(grown);
  z_Bytes = count * SlotBytes;
  return static_cast<I>(count);
}

template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
void SlotStore<SlotBytes, P, I, MaxSlots>::Free(I h) {
  const std::size_t count = GetCount();
  KB_REQUIRE(h <= count, kb::mod::BlkStore, 61);
  if (h == 0) return;
  if (h_FreeHead == 0) {
    if (h == count) {
      ShrinkTo(z_Bytes - SlotBytes);
    } else {
      SetLink(h, 0);
      h_FreeHead = h;
    }
    return;
  }
  if (h != count) {
    KB_REQUIRE(h != h_FreeHead, kb::mod::BlkStore, 91);
    I owner = 0;  // the free slot whose link leads to `at`; 0 for the head
    I at = h_FreeHead;
    while (at != 0 && at < h) {
      owner = at;
      at = Link(at);
    }
    KB_REQUIRE(at != h, kb::mod::BlkStore, 96);
    SetLink(h, at);
    SetLinkOrHead(owner, h);
    return;
  }
  // The last slot goes, and with it the run of free slots directly below it.
  KB_REQUIRE(h > 1, kb::mod::BlkStore, 67);
  I runOwner = 0;  // link to the first handle of the last run; 0 for the head
  I runStart = h_FreeHead;
  I last = h_FreeHead;
  for (I next = Link(last); next != 0; next = Link(last)) {
    if (next != last + 1) {
      runOwner = last;
      runStart = next;
    }
    last = next;
  }
  if (last == h - 1) {
    SetLinkOrHead(runOwner, 0);
    ShrinkTo((static_cast<std::size_t>(runStart) - 1) * SlotBytes);
  } else {
    ShrinkTo(z_Bytes - SlotBytes);
  }
}

template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
I SlotStore<SlotBytes, P, I, MaxSlots>::Realloc(I h, I size) {
  KB_REQUIRE(h <= GetCount() && size <= SlotBytes, kb::mod::BlkStore, 39);
  if (h == 0) return Alloc(size);
  if (size == 0) {
    Free(h);
    return 0;
  }
  return h;
}

template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
void SlotStore<SlotBytes, P, I, MaxSlots>::FreeAll() {
  ReallocThrough<P>(pc_Array, 0);
  pc_Array = nullptr;
  z_Bytes = 0;
  h_FreeHead = 0;
}

template <std::size_t SlotBytes, class P, class I, std::size_t MaxSlots>
void SlotStore<SlotBytes, P, I, MaxSlots>::ShrinkTo(std::size_t bytes) {
  if (bytes == 0) {
    FreeAll();
    return;
  }
  // A store that cannot move the block to a smaller place leaves it where it
  // is: the slots below `bytes` are intact either way.
  if (void* shrunk = ReallocThrough<P>(pc_Array, bytes)) pc_Array = static_cast<char*>(shrunk);
  z_Bytes = bytes;
}

template <class S>
concept BlockStore = requires { typename S::handle_type; S::kSlotBytes; S::kMaxSlots; };

}  // namespace kb::coll

// The block store of N-byte slots over the policy P with handles of type I.
// With 16-bit handles it holds at most 65,535 / N slots, the limit of a
// 64 KB block (8,191 slots of 8 bytes, 5,461 of 12, 1,820 of 36).
template <unsigned N, class P, class I>
class gBlS : public kb::coll::SlotStore<N, P, I, std::numeric_limits<I>::max() / N> {
  using Base = kb::coll::SlotStore<N, P, I, std::numeric_limits<I>::max() / N>;

 public:
  I Alloc(I size);
  void Free(I h);
  I Realloc(I h, I size);
  void Print();
};

template <unsigned N, class P, class I>
I gBlS<N, P, I>::Alloc(I size) {
  return Base::Alloc(size);
}

template <unsigned N, class P, class I>
void gBlS<N, P, I>::Free(I h) {
  Base::Free(h);
}

template <unsigned N, class P, class I>
I gBlS<N, P, I>::Realloc(I h, I size) {
  return Base::Realloc(h, size);
}

template <unsigned N, class P, class I>
void gBlS<N, P, I>::Print() {}

// The block stores over the unit-list store.
template <unsigned N>
using UL_BS = gBlS<N, UL_Bl, unsigned short>;

// Built once, in the library.
extern template class gBlS<12, UL_Bl, unsigned short>;
