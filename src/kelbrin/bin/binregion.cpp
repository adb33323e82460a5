// The regions of the buddy store: units are taken from the system 64 at a
// time, in one piece aligned to its own size, and a region goes back when
// its last unit does. One empty region stays for the next unit.
#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/bin/binstore_impl.h"
#include "kelbrin/modules.h"

namespace kb::bin {

namespace {

// Maps `size` bytes aligned to `size`: when the first mapping does not lie
// on the size, twice the size is mapped and what lies outside the aligned
// part is given back.
void* MapAligned(size_t size) {
  void* first = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (first == MAP_FAILED) return nullptr;
  if (reinterpret_cast<uintptr_t>(first) % size == 0) return first;
  munmap(first, size);
  void* wide = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (wide == MAP_FAILED) return nullptr;
  const uintptr_t from = reinterpret_cast<uintptr_t>(wide);
  const uintptr_t aligned = (from + size - 1) & ~(uintptr_t{size} - 1);
  if (aligned > from) munmap(wide, aligned - from);
  if (aligned + size < from + 2 * size) munmap(reinterpret_cast<void*>(aligned + size), from + 2 * size - aligned - size);
  return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* TakeAligned(size_t size) {
  if (size >= kMapFrom) {
    void* data = MapAligned(size);
    // Advice only: where the kernel has no huge page to give, small pages serve.
    if (data != nullptr && size % kHugePage == 0) madvise(data, size, MADV_HUGEPAGE);
    return data;
  }
  void* data = nullptr;
  return posix_memalign(&data, size, size) == 0 ? data : nullptr;
}

void GiveAligned(void* data, size_t size) {
  if (size >= kMapFrom) {
    munmap(data, size);
  } else {
    std::free(data);
  }
}

}  // namespace kb::bin

using namespace kb::bin;

size_t BnSto::RegionSize() const { return size_t{u_UnitSize} * ct_Region::kUnits; }

namespace {

void Unlink(ct_Region*& head, ct_Region* region) {
  if (region->po_Prev != nullptr) {
    region->po_Prev->po_Next = region->po_Next;
  } else {
    head = region->po_Next;
  }
  if (region->po_Next != nullptr) region->po_Next->po_Prev = region->po_Prev;
  region->po_Next = nullptr;
  region->po_Prev = nullptr;
}

void Push(ct_Region*& head, ct_Region* region) {
  region->po_Prev = nullptr;
  region->po_Next = head;
  if (head != nullptr) head->po_Prev = region;
  head = region;
}

}  // namespace

// A new region, registered; null when the system gives none.
ct_Region* BnSto::MapRegion() {
  const size_t size = RegionSize();
  void* base = TakeAligned(size);
  if (base == nullptr) return nullptr;
  void* memory = std::calloc(1, sizeof(ct_Region));
  ct_UnitList& list = *pco_Units;
  if (memory == nullptr ||
      !list.o_Regions.Insert(reinterpret_cast<uintptr_t>(base) >> list.u_RegionShift, static_cast<ct_Region*>(memory))) {
    std::free(memory);
    GiveAligned(base, size);
    return nullptr;
  }
  auto* region = new (memory) ct_Region();
  region->pc_Base = static_cast<char*>(base);
  return region;
}

void BnSto::ReleaseRegion(ct_Region* region) {
  ct_UnitList& list = *pco_Units;
  list.o_Regions.Erase(reinterpret_cast<uintptr_t>(region->pc_Base) >> list.u_RegionShift);
  for (ct_UnitPlace& place : region->a_Places) std::free(place.po_Map);
  GiveAligned(region->pc_Base, RegionSize());
  std::free(region);
}

// The memory of a new unit: the lowest free place of an open region, else
// of the spare, else of a new region; null when the system gives none.
void* BnSto::TakeRegionUnit() {
  ct_UnitList& list = *pco_Units;
  ct_Region* region = list.po_Open;
  if (region == nullptr) {
    region = list.po_Spare;
    list.po_Spare = nullptr;
    if (region == nullptr) region = MapRegion();
    if (region == nullptr) return nullptr;
    Push(list.po_Open, region);
  }
  const auto place = static_cast<unsigned>(std::countr_one(region->u_Used));
  region->u_Used |= uint64_t{1} << place;
  if (region->u_Used == ct_Region::kFull) Unlink(list.po_Open, region);
  return region->pc_Base + (size_t{place} << list.u_Shift);
}

// A unit's place becomes free; a region whose last unit this was becomes
// the spare, or goes back when there is one already.
void BnSto::GiveRegionUnit(void* data) {
  ct_UnitList& list = *pco_Units;
  const auto at = reinterpret_cast<uintptr_t>(data);
  ct_Region* region = list.o_Regions.Find(at >> list.u_RegionShift);
  const unsigned place = (at >> list.u_Shift) & (ct_Region::kUnits - 1);
  const uint64_t bit = uint64_t{1} << place;
  if (region == nullptr || (region->u_Used & bit) == 0) UnlockAndAssertFail(kb::mod::BinStore, 222);
  if (region->u_Used == ct_Region::kFull) Push(list.po_Open, region);
  region->u_Used &= ~bit;
  region->a_Places[place].u_Slot = 0;
  if (region->u_Used != 0) return;
  Unlink(list.po_Open, region);
  if (list.po_Spare == nullptr && !SpareUnitHoldsARegion()) {
    list.po_Spare = region;
  } else {
    ReleaseRegion(region);
  }
}

// Whether the spare unit is all that its region holds.
bool BnSto::SpareUnitHoldsARegion() const {
  const ct_UnitList& list = *pco_Units;
  if (list.u_SpareSlot == 0) return false;
  const auto at = reinterpret_cast<uintptr_t>(list.pv_SpareData);
  const ct_Region* region = list.o_Regions.Find(at >> list.u_RegionShift);
  return region != nullptr && region->u_Used == uint64_t{1} << ((at >> list.u_Shift) & (ct_Region::kUnits - 1));
}

void BnSto::ReleaseSpares() {
  ct_UnitList& list = *pco_Units;
  if (list.u_SpareSlot != 0) DropSpareUnit();
  if (list.po_Spare != nullptr) ReleaseRegion(list.po_Spare);
  list.po_Spare = nullptr;
}

// Every region is registered and lies on its size; a place holds a unit
// exactly when its bit is set, and that unit lies there and reads the
// place's map; the open list holds exactly the regions partly in use, and
// an empty region is the spare. The spare unit keeps its place taken; at
// most one region holds no unit in use.
int BnSto::RegionsOK(size_t buddyUnits) {
  const ct_UnitList& list = *pco_Units;
  const ct_RegionKeys& keys = list.o_Regions;
  size_t units = 0, open = 0, listed = 0, idle = 0;
  const unsigned spareAt =
      static_cast<unsigned>(reinterpret_cast<uintptr_t>(list.pv_SpareData) >> list.u_Shift) & (ct_Region::kUnits - 1);
  for (uint32_t at = 0; at < keys.u_Capacity; ++at) {
    const ct_Region* region = keys.pa_Keys[at].po_Region;
    if (keys.pa_Keys[at].u_Key == 0) continue;
    const auto base = reinterpret_cast<uintptr_t>(region->pc_Base);
    if (base % RegionSize() != 0 || keys.pa_Keys[at].u_Key != base >> list.u_RegionShift) return 0;
    for (unsigned place = 0; place < ct_Region::kUnits; ++place) {
      const ct_UnitPlace& p = region->a_Places[place];
      const bool used = (region->u_Used >> place) & 1u;
      const bool spare = list.u_SpareSlot != 0 && list.pa_Slots[list.u_SpareSlot].po_Place == &p;
      if (spare && (!used || p.u_Slot != 0 || list.pv_SpareData != region->pc_Base + (size_t{place} << list.u_Shift)))
        return 0;
      if (spare) continue;
      if (used != (p.u_Slot != 0)) return 0;
      if (!used) continue;
      const ct_AU* unit = LiveUnit(p.u_Slot);
      const ct_UnitSlot& slot = pco_Units->pa_Slots[p.u_Slot];
      if (unit == nullptr || !unit->b_InRegion || slot.po_Map != p.po_Map || slot.po_Place != &p ||
          unit->pv_Data != region->pc_Base + (size_t{place} << list.u_Shift))
        return 0;
      ++units;
    }
    if (region->u_Used == 0 && region != list.po_Spare) return 0;
    const bool spareHere = list.u_SpareSlot != 0 && list.pa_Slots[list.u_SpareSlot].po_Place == &region->a_Places[spareAt];
    if (region->u_Used == 0 || (spareHere && region->u_Used == uint64_t{1} << spareAt)) ++idle;
    if (region->u_Used != 0 && region->u_Used != ct_Region::kFull) ++open;
  }
  for (const ct_Region* region = list.po_Open; region != nullptr; region = region->po_Next) {
    if (++listed > open || region->u_Used == 0 || region->u_Used == ct_Region::kFull) return 0;
    if (keys.Find(reinterpret_cast<uintptr_t>(region->pc_Base) >> list.u_RegionShift) != region) return 0;
  }
  if (list.po_Spare != nullptr && list.po_Spare->u_Used != 0) return 0;
  return units == buddyUnits && listed == open && idle <= 1 ? 1 : 0;
}

// ---- the region keys ----

bool ct_RegionKeys::Insert(uintptr_t key, ct_Region* region) {
  if (2 * (u_Count + 1) > u_Capacity) {
    const uint32_t capacity = u_Capacity == 0 ? 16 : 2 * u_Capacity;
    auto* keys = static_cast<ct_Key*>(std::calloc(capacity, sizeof(ct_Key)));
    if (keys == nullptr) return false;
    ct_Key* old = pa_Keys;
    const uint32_t oldCapacity = u_Capacity;
    pa_Keys = keys;
    u_Capacity = capacity;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].u_Key == 0) continue;
      uint32_t at = Home(old[i].u_Key);
      while (pa_Keys[at].u_Key != 0) at = (at + 1) & (u_Capacity - 1);
      pa_Keys[at] = old[i];
    }
    std::free(old);
  }
  uint32_t at = Home(key);
  while (pa_Keys[at].u_Key != 0) at = (at + 1) & (u_Capacity - 1);
  pa_Keys[at] = ct_Key{key, region};
  ++u_Count;
  return true;
}

void ct_RegionKeys::Erase(uintptr_t key) {
  if (u_Capacity == 0) return;
  const uint32_t mask = u_Capacity - 1;
  uint32_t hole = Home(key);
  while (pa_Keys[hole].u_Key != key) {
    if (pa_Keys[hole].u_Key == 0) return;
    hole = (hole + 1) & mask;
  }
  // Later entries of the same run move back into the hole when their home
  // lies at or before it, so no search stops early at the emptied place.
  for (uint32_t next = (hole + 1) & mask; pa_Keys[next].u_Key != 0; next = (next + 1) & mask) {
    const uint32_t home = Home(pa_Keys[next].u_Key);
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      pa_Keys[hole] = pa_Keys[next];
      hole = next;
    }
  }
  pa_Keys[hole] = ct_Key{};
  --u_Count;
}
