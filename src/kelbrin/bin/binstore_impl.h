// Internals shared by the buddy store's source files.
#pragma once

#include <sys/single_threaded.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/modules.h"

namespace kb::bin {

inline constexpr size_t kHeader = sizeof(ct_Entry);
inline constexpr unsigned kMinOrder = 1;  // 32 bytes: header and two free-list links
// Larger requests cannot be served at all (the header would overflow).
inline constexpr size_t kMaxRequest = static_cast<size_t>(PTRDIFF_MAX) - 4096;

// The links a free block carries right behind its header.
struct [[gnu::may_alias]] ct_FreeLinks {
  ct_Entry* p_Next = nullptr;
  ct_Entry* p_Prev = nullptr;
};

inline ct_FreeLinks& Links(ct_Entry* e) { return *reinterpret_cast<ct_FreeLinks*>(e + 1); }
inline ct_Entry* EntryOf(void* data) { return static_cast<ct_Entry*>(data) - 1; }
inline const ct_Entry* EntryOf(const void* data) { return static_cast<const ct_Entry*>(data) - 1; }
inline ct_Entry* At(void* base, size_t offset) {
  return reinterpret_cast<ct_Entry*>(static_cast<char*>(base) + offset);
}
inline size_t OffsetIn(const void* base, const void* p) {
  return static_cast<size_t>(static_cast<const char*>(p) - static_cast<const char*>(base));
}
inline size_t OrderSize(unsigned order) { return order < 16 ? BnSto::u_OrderSize[order] : 0; }

// The smallest order whose block holds the header and `size` bytes:
// 16 * 2^k >= size + 16, that is 2^k > (size + 15) / 16.
inline unsigned OrderFor(size_t size) { return static_cast<unsigned>(std::bit_width((size + 15) >> 4)); }

}  // namespace kb::bin

// One slot of the unit list. A slot's unit object lives as long as the slot
// array; a slot without memory is free and chained through u_NextFree.
struct ct_UnitSlot {
  ct_AU co_Unit;
  uint32_t u_NextFree = 0;
};

// The unit list: a native array (from the C heap, never from operator new,
// which this store serves) indexed by unit index; slot 0 stays unused.
struct ct_UnitList {
  ct_UnitSlot* pa_Slots = nullptr;
  uint32_t u_Capacity = 0;  // slots in pa_Slots
  uint32_t u_High = 0;      // highest index in use so far
  uint32_t u_FreeSlot = 0;  // first free slot below u_High, 0 when none
  uint32_t u_Count = 0;     // units that hold memory
};

// The unit an index names, or null.
inline ct_AU* BnSto::LiveUnit(uint32_t index) const {
  if (pco_Units == nullptr || index == 0 || index > pco_Units->u_High) return nullptr;
  ct_AU& unit = pco_Units->pa_Slots[index].co_Unit;
  return unit.pv_Data != nullptr ? &unit : nullptr;
}

// The unit an index names; a missing unit is the unit list's element error.
inline ct_AU& BnSto::UnitAt(uint32_t index) {
  ct_AU* unit = LiveUnit(index);
  if (unit == nullptr) UnlockAndAssertFail(kb::mod::DListH, 95);
  return *unit;
}

// Holds the store's lock for one call (not taken while the process has a
// single thread). A failing check releases it before the internal-error box
// appears, because the box allocates from this very store.
// The store keeps the guard's address only while the guard lives (the
// destructor or Release takes it back), which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
class BnSto::ct_Guard {
 public:
  explicit ct_Guard(BnSto& store) : po_Store(&store), co_Hold(store.co_Lock, std::defer_lock) {
    if (!__libc_single_threaded) co_Hold.lock();
    store.po_Held = this;
  }
  ~ct_Guard() {
    if (b_Active) po_Store->po_Held = nullptr;
  }
  ct_Guard(const ct_Guard&) = delete;
  ct_Guard& operator=(const ct_Guard&) = delete;

  void Release() {
    b_Active = false;
    po_Store->po_Held = nullptr;
    if (co_Hold.owns_lock()) co_Hold.unlock();
  }

 private:
  BnSto* po_Store = nullptr;
  std::unique_lock<std::mutex> co_Hold;
  bool b_Active = true;
};
#pragma GCC diagnostic pop
