// Internals shared by the buddy store's source files.
#pragma once

#include <sys/single_threaded.h>

#include <bit>
#include <cstring>
#include <new>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/modules.h"

namespace kb::bin {

inline constexpr size_t kHeader = sizeof(ct_Entry);  // in front of a unit of its own
inline constexpr unsigned kGranule = 16;             // the smallest block; order maps count in these
inline constexpr unsigned kGranuleShift = 4;
// Larger requests cannot be served at all (the header would overflow).
inline constexpr size_t kMaxRequest = static_cast<size_t>(PTRDIFF_MAX) - 4096;

// Regions (and units without a store) of a page or more are mapped; smaller
// ones come from the C heap. Regions that are a multiple of the huge page
// are advised to the kernel as huge-page memory.
inline constexpr size_t kMapFrom = 4096;
inline constexpr size_t kHugePage = size_t{2} << 20;
void* TakeAligned(size_t size);  // aligned to its size; null when refused
void GiveAligned(void* data, size_t size);

inline ct_FreeBlock& Links(void* block) { return *static_cast<ct_FreeBlock*>(block); }
inline char* At(void* base, size_t offset) { return static_cast<char*>(base) + offset; }
inline size_t OffsetIn(const void* base, const void* p) {
  return static_cast<size_t>(static_cast<const char*>(p) - static_cast<const char*>(base));
}
inline size_t OrderSize(unsigned order) { return order < 16 ? BnSto::u_OrderSize[order] : 0; }
inline unsigned Granules(unsigned order) { return 1u << order; }

// The smallest order whose block holds `size` bytes (1 to the unit size):
// 16 * 2^k >= size, that is 2^k > (size - 1) / 16.
inline unsigned OrderFor(size_t size) { return static_cast<unsigned>(std::bit_width((size - 1) >> kGranuleShift)); }

}  // namespace kb::bin

// The order map of a unit that blocks are cut from: for every 16 bytes a
// nibble that is the order + 1 of the block starting there (0 inside a
// block), and a bit that is set while that block is free. Only block starts
// carry marks, so the block that holds an address is found by looking at
// the few places where a block holding it could start.
struct ct_UnitMap {
  static constexpr unsigned kMaxGranules = 0x8000 / kb::bin::kGranule;

  unsigned Mark(unsigned granule) const { return (a_Orders[granule >> 1] >> ((granule & 1) * 4)) & 15u; }
  void SetMark(unsigned granule, unsigned mark) {
    uint8_t& pair = a_Orders[granule >> 1];
    const unsigned shift = (granule & 1) * 4;
    pair = static_cast<uint8_t>((pair & ~(15u << shift)) | (mark << shift));
  }
  bool IsFree(unsigned granule) const { return (a_Free[granule >> 3] >> (granule & 7)) & 1u; }
  void SetFree(unsigned granule, bool free) {
    const auto bit = static_cast<uint8_t>(1u << (granule & 7));
    a_Free[granule >> 3] = static_cast<uint8_t>(free ? a_Free[granule >> 3] | bit : a_Free[granule >> 3] & ~bit);
  }

  uint8_t a_Orders[kMaxGranules / 2] = {};
  uint8_t a_Free[kMaxGranules / 8] = {};
};

// What a pointer handed back to the store is.
struct ct_BlockPlace {
  enum Kind { kForeign, kInUse, kFree, kInsideFree } e_Kind = kForeign;
  uint32_t u_Unit = 0;  // the unit (a unit of its own: its index)
  unsigned u_Granule = 0;
  unsigned u_Order = 0;  // u_MaxOrder + 1 for a unit of its own
  ct_UnitMap* po_Map = nullptr;  // a block cut from a unit: its unit's map
  char* pc_Start = nullptr;      // and its unit's start
};

// One slot of the unit list. A slot's unit object lives as long as the slot
// array; a slot without memory is free and chained through u_NextFree.
struct ct_UnitSlot {
  ct_AU co_Unit;
  uint32_t u_NextFree = 0;
  ct_UnitMap* po_Map = nullptr;      // null for a unit of its own
  ct_UnitPlace* po_Place = nullptr;  // a unit blocks are cut from: its place in its region
};

// The place of one unit in its region.
struct ct_UnitPlace {
  // Kept while the region lives, so that a unit taken again costs no
  // allocation. A unit goes back only once its blocks have merged into one,
  // which leaves its map as a new unit's; only a map changed through the
  // SetMark seam is cleared for the next unit.
  ct_UnitMap* po_Map = nullptr;
  uint32_t u_Slot = 0;    // the unit lying here; 0 while the place is free
  bool b_Marked = false;  // SetMark changed the map
};

// A region: kUnits units side by side, taken from the system at once and
// aligned to its own size (mapped when it spans a page or more, from the C
// heap below). Units are handed out from regions and a region goes back
// when its last unit does, so the system is asked once for many units: one
// mapping, and for the 32,768-byte unit a 2 MB region that the kernel may
// back with one huge page instead of faulting in every page of every unit.
struct ct_Region {
  static constexpr unsigned kUnits = 64;
  static constexpr uint64_t kFull = ~uint64_t{0};

  char* pc_Base = nullptr;
  uint64_t u_Used = 0;  // a bit for every place that holds a unit
  // The open regions, which have a unit in use and a place free.
  ct_Region* po_Next = nullptr;
  ct_Region* po_Prev = nullptr;
  ct_UnitPlace a_Places[kUnits] = {};
};

// Finds a region by its address shifted right by the region size's bits:
// open addressing, linear probing, at most half full, deletion by moving
// later entries back.
struct ct_RegionKeys {
  struct ct_Key {
    uintptr_t u_Key = 0;  // 0: empty (no region lies at address 0)
    ct_Region* po_Region = nullptr;
  };

  ct_Region* Find(uintptr_t key) const {
    if (u_Capacity == 0) return nullptr;
    for (uint32_t at = Home(key);; at = (at + 1) & (u_Capacity - 1)) {
      const ct_Key& entry = pa_Keys[at];
      if (entry.u_Key == key) return entry.po_Region;
      if (entry.u_Key == 0) return nullptr;
    }
  }
  // Regions are mostly mapped side by side, so their keys mostly follow one
  // another: the key itself spreads them over the table.
  uint32_t Home(uintptr_t key) const {
    return static_cast<uint32_t>(key) & (u_Capacity - 1);
  }
  bool Insert(uintptr_t key, ct_Region* region);  // false when no memory for a larger table
  void Erase(uintptr_t key);

  ct_Key* pa_Keys = nullptr;  // from the C heap
  uint32_t u_Capacity = 0;    // a power of two, or 0
  uint32_t u_Count = 0;
};

// The unit list: a native array (from the C heap, never from operator new,
// which this store serves) indexed by unit index; slot 0 stays unused.
struct ct_UnitList {
  ct_UnitSlot* pa_Slots = nullptr;
  uint32_t u_Capacity = 0;  // slots in pa_Slots
  uint32_t u_High = 0;      // highest index in use so far
  uint32_t u_FreeSlot = 0;  // first free slot below u_High, 0 when none
  uint32_t u_Count = 0;     // units that hold memory
  unsigned u_Shift = 0;     // log2 of the unit size
  unsigned u_RegionShift = 0;  // log2 of the region size
  ct_RegionKeys o_Regions{};   // every region the store holds
  ct_Region* po_Open = nullptr;
  // An empty region kept for the next unit: a request between half a unit
  // and a unit takes a whole unit each time, and giving the region back and
  // mapping it again for every such request costs far more than the request.
  ct_Region* po_Spare = nullptr;
  // The buddy unit given back last, kept in its place and its slot for the
  // next one while no heap gate is set (a gate sees every unit asked for):
  // it counts as given back, and no address in it lies in a unit.
  uint32_t u_SpareSlot = 0;  // 0: none
  void* pv_SpareData = nullptr;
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

inline ct_UnitMap& BnSto::MapAt(uint32_t index) {
  UnitAt(index);
  ct_UnitMap* map = pco_Units->pa_Slots[index].po_Map;
  if (map == nullptr) UnlockAndAssertFail(kb::mod::DListH, 95);
  return *map;
}

// The place of the unit, blocks cut from it, that holds the address; null
// when none (a free place of a region holds none either).
inline const ct_UnitPlace* BnSto::PlaceOf(const void* address) const {
  if (pco_Units == nullptr) return nullptr;
  const auto at = reinterpret_cast<uintptr_t>(address);
  const ct_Region* region = pco_Units->o_Regions.Find(at >> pco_Units->u_RegionShift);
  if (region == nullptr) return nullptr;
  const ct_UnitPlace& place = region->a_Places[(at >> pco_Units->u_Shift) & (ct_Region::kUnits - 1)];
  return place.u_Slot != 0 ? &place : nullptr;
}

// The index of the unit, blocks cut from it, that holds the address; 0 when none.
inline uint32_t BnSto::UnitOfAddress(const void* address) const {
  const ct_UnitPlace* place = PlaceOf(address);
  return place != nullptr ? place->u_Slot : 0;
}

// The start of the unit that holds a block: units lie on their own size.
inline char* BnSto::UnitBase(const void* block) const {
  return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{u_UnitSize} - 1));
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
  explicit ct_Guard(BnSto& store) : po_Store(&store) {
    if (!__libc_single_threaded) {
      store.co_Lock.lock();
      b_Locked = true;
    }
    store.po_Held = this;
  }
  ~ct_Guard() {
    if (b_Active) Release();
  }
  ct_Guard(const ct_Guard&) = delete;
  ct_Guard& operator=(const ct_Guard&) = delete;

  void Release() {
    b_Active = false;
    po_Store->po_Held = nullptr;
    if (b_Locked) {
      b_Locked = false;
      po_Store->co_Lock.unlock();
    }
  }

 private:
  BnSto* po_Store = nullptr;
  bool b_Locked = false;
  bool b_Active = true;
};
#pragma GCC diagnostic pop

// ---- the free lists (inline: the calls on every request) ----

// Each free list is doubly linked with the block freed last at its head:
// blocks join at the head and are taken from it, so the block freed last is
// reused first. The head's back link is never read, so taking the head
// touches no other block. The links lie in the free block itself; its order
// and free flag in its unit's order map.

// Takes the head of its list: `block` is pv_Free[order].
inline void BnSto::TakeHead(ct_UnitMap& map, ct_FreeBlock* block, unsigned granule, unsigned order) {
  if (!map.IsFree(granule)) UnlockAndAssertFail(kb::mod::BinStore, 276);
  if (map.Mark(granule) != order + 1) UnlockAndAssertFail(kb::mod::BinStore, 283);
  ct_FreeBlock* next = block->p_Next;
  pv_Free[order] = next;
  // The next head is what the next request of this order takes, and what
  // the next block freed at this order links to: its line is fetched now.
  if (next != nullptr) __builtin_prefetch(next, 1);
  map.SetFree(granule, false);
}

inline void BnSto::TakeOut(ct_UnitMap& map, ct_FreeBlock* block, unsigned granule, unsigned order) {
  if (!map.IsFree(granule)) UnlockAndAssertFail(kb::mod::BinStore, 276);
  ct_FreeBlock* head = pv_Free[order];
  if (head == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 283);
  if (head == block) {
    TakeHead(map, block, granule, order);
    return;
  }
  if (head->Order() != order) UnlockAndAssertFail(kb::mod::BinStore, 283);
  block->Prev()->p_Next = block->p_Next;
  if (block->p_Next != nullptr) block->p_Next->SetPrev(block->Prev());
  map.SetFree(granule, false);
}

inline void BnSto::Append(ct_UnitMap& map, char* block, unsigned granule, unsigned order) {
  if (map.IsFree(granule)) UnlockAndAssertFail(kb::mod::BinDefsH, 178);
  ct_FreeBlock* head = pv_Free[order];
  if (head != nullptr && head->Order() != order) UnlockAndAssertFail(kb::mod::BinDefsH, 190);
  map.SetFree(granule, true);
  auto* links = new (block) ct_FreeBlock{head, order};
  if (head != nullptr) {
    head->SetPrev(links);
    // The old head's line is here anyway: the block after it is fetched, so
    // that two requests of this order in a row find their heads at hand.
    if (head->p_Next != nullptr) __builtin_prefetch(head->p_Next, 1);
  }
  pv_Free[order] = links;
}

inline void BnSto::FillBytes(void* from, size_t count) const {
  if (i_Fill && count != 0) std::memset(from, static_cast<unsigned char>(i_FillValue), count);
}
