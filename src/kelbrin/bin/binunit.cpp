// Allocation units, the unit list and the memory reserve of the buddy store.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/bin/binstore_impl.h"
#include "kelbrin/modules.h"

int16_t BnSto::i_HeapCheck = 0;
int16_t BnSto::i_PointerCheck = 0;
uint32_t BnSto::u_ResLen = 0;
void* BnSto::pv_Reserve = nullptr;

namespace {

// Guards u_ResLen and pv_Reserve, which every store shares. Taken inside a
// store's lock, never the other way round.
std::mutex co_ReserveLock;

void* ReserveNow() { return std::atomic_ref<void*>(BnSto::pv_Reserve).load(std::memory_order_acquire); }
void SetReserveNow(void* block) {
  std::atomic_ref<void*>(BnSto::pv_Reserve).store(block, std::memory_order_release);
}

// A spent reserve is taken again, unless it was set to 0; failure leaves it spent.
void RetakeReserve(BnSto::HeapGate gate) {
  if (ReserveNow() != nullptr) return;
  std::lock_guard lock(co_ReserveLock);
  if (ReserveNow() != nullptr || BnSto::u_ResLen == 0) return;
  if (gate != nullptr && !gate(BnSto::u_ResLen)) return;
  SetReserveNow(std::malloc(BnSto::u_ResLen));
}

}  // namespace

void BnSto::SetReserve(uint32_t size) {
  std::lock_guard lock(co_ReserveLock);
  u_ResLen = size;
  void* old = ReserveNow();
  if (size == 0) {
    std::free(old);
    SetReserveNow(nullptr);
    return;
  }
  void* block = std::realloc(old, size);
  if (block == nullptr) std::free(old);  // the reserve could not be had: spent
  SetReserveNow(block);
}

int BnSto::HasReserve() { return ReserveNow() != nullptr ? 1 : 0; }

void BnSto::ReleaseReserve() {
  std::lock_guard lock(co_ReserveLock);
  std::free(ReserveNow());
  SetReserveNow(nullptr);
}

// ---- ct_AU ----

ct_AU::~ct_AU() { FreeData(); }

bool ct_AU::Allowed(size_t size) const {
  return po_Store == nullptr || po_Store->pf_Gate == nullptr || po_Store->pf_Gate(size);
}

void* ct_AU::Obtain(size_t size, bool zeroed) const {
  if (!Allowed(size)) return nullptr;
  return zeroed ? std::calloc(1, size) : std::malloc(size);
}

void ct_AU::UnitAssertFail(const char* module, int line) const {
  if (po_Store != nullptr) po_Store->UnlockAndAssertFail(module, line);
  AssertFail(module, line);
}

void* ct_AU::Alloc(size_t size, bool zeroed) {
  if (pv_Data != nullptr) UnitAssertFail(kb::mod::BinStore, 235);
  void* data = Obtain(size, zeroed);
  if (data == nullptr) {
    BnSto::ReleaseReserve();
    data = Obtain(size, zeroed);
  }
  if (data == nullptr) UnitAssertFail(kb::mod::BinStore, 244);
  ul_Size = size;
  pv_Data = data;
  b_Aligned = false;
  b_InRegion = false;
  return data;
}

void* ct_AU::AllocAligned(size_t size) {
  if (pv_Data != nullptr) UnitAssertFail(kb::mod::BinStore, 235);
  // A unit of its store's size lies in one of the store's regions.
  const bool inRegion = po_Store != nullptr && size == po_Store->u_UnitSize;
  auto take = [&]() -> void* {
    if (!Allowed(size)) return nullptr;
    return inRegion ? po_Store->TakeRegionUnit() : kb::bin::TakeAligned(size);
  };
  void* data = take();
  if (data == nullptr) {
    BnSto::ReleaseReserve();
    data = take();
  }
  if (data == nullptr) UnitAssertFail(kb::mod::BinStore, 244);
  ul_Size = size;
  pv_Data = data;
  b_Aligned = true;
  b_InRegion = inRegion;
  return data;
}

void* ct_AU::Realloc(size_t size) {
  if (pv_Data == nullptr || b_Aligned) UnitAssertFail(kb::mod::BinStore, 255);
  // The probe tells whether the heap can still give this much; when not, the
  // reserve goes first so that the resize has a chance.
  if (void* probe = Obtain(size, false)) {
    std::free(probe);
  } else {
    BnSto::ReleaseReserve();
  }
  void* data = Allowed(size) ? std::realloc(pv_Data, size) : nullptr;
  if (data == nullptr) UnitAssertFail(kb::mod::BinStore, 265);
  ul_Size = size;
  pv_Data = data;
  return data;
}

void ct_AU::FreeData() {
  if (pv_Data == nullptr) UnitAssertFail(kb::mod::BinStore, 222);
  if (b_InRegion) {
    po_Store->GiveRegionUnit(pv_Data);
  } else if (b_Aligned) {
    kb::bin::GiveAligned(pv_Data, ul_Size);
  } else {
    std::free(pv_Data);
  }
  pv_Data = nullptr;
  ul_Size = 0;
  b_Aligned = false;
  b_InRegion = false;
  RetakeReserve(po_Store != nullptr ? po_Store->pf_Gate : nullptr);
}

// ---- the unit list ----

void BnSto::GrowUnitList() {
  ct_UnitList& list = *pco_Units;
  if (list.u_Capacity >= UINT32_MAX / 2) UnlockAndAssertFail(kb::mod::BinStore, 244);
  const uint32_t capacity = list.u_Capacity == 0 ? 64 : list.u_Capacity * 2;
  void* memory = std::malloc(sizeof(ct_UnitSlot) * capacity);
  if (memory == nullptr) {
    ReleaseReserve();
    memory = std::malloc(sizeof(ct_UnitSlot) * capacity);
  }
  if (memory == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 244);
  auto* slots = static_cast<ct_UnitSlot*>(memory);
  for (uint32_t i = 0; i < capacity; ++i) new (&slots[i]) ct_UnitSlot();
  for (uint32_t i = 0; i < list.u_Capacity; ++i) {
    ct_UnitSlot& from = list.pa_Slots[i];
    slots[i].co_Unit.ul_Size = from.co_Unit.ul_Size;
    slots[i].co_Unit.pv_Data = from.co_Unit.pv_Data;
    slots[i].co_Unit.b_Aligned = from.co_Unit.b_Aligned;
    slots[i].co_Unit.b_InRegion = from.co_Unit.b_InRegion;
    slots[i].co_Unit.po_Store = this;
    slots[i].u_NextFree = from.u_NextFree;
    slots[i].po_Map = from.po_Map;
    slots[i].po_Place = from.po_Place;
  }
  // The old slots' unit objects end here without their destructor: their
  // memory now belongs to the new slots.
  std::free(list.pa_Slots);
  list.pa_Slots = slots;
  list.u_Capacity = capacity;
}

// The index of a slot for a new unit: the slot is not taken yet.
uint32_t BnSto::TakeSlot() {
  ct_UnitList& list = *pco_Units;
  uint32_t index = list.u_FreeSlot;
  if (index == 0) {
    if (list.u_High == UINT32_MAX - 1) UnlockAndAssertFail(kb::mod::BinStore, 244);
    index = list.u_High + 1;
    if (index >= list.u_Capacity) GrowUnitList();
  }
  return index;
}

// Marks the slot taken, once its unit holds memory.
static void CommitSlot(ct_UnitList& list, uint32_t index) {
  ct_UnitSlot& slot = list.pa_Slots[index];
  if (index == list.u_FreeSlot) {
    list.u_FreeSlot = slot.u_NextFree;
    slot.u_NextFree = 0;
  } else {
    list.u_High = index;
  }
  ++list.u_Count;
}

uint32_t BnSto::NewUnit(size_t size, bool zeroed) {
  const uint32_t index = TakeSlot();
  ct_UnitSlot& slot = pco_Units->pa_Slots[index];
  slot.co_Unit.po_Store = this;
  slot.co_Unit.Alloc(size, zeroed);  // ends the program when no memory is had
  CommitSlot(*pco_Units, index);
  return index;
}

// A unit that blocks are cut from: a place in a region, and the place's
// order map naming one block of the highest order.
uint32_t BnSto::NewBuddyUnit() {
  ct_UnitList& list = *pco_Units;
  if (list.u_SpareSlot != 0) {
    if (pf_Gate == nullptr) {
      const uint32_t index = list.u_SpareSlot;
      ct_UnitSlot& slot = list.pa_Slots[index];
      slot.co_Unit.pv_Data = list.pv_SpareData;
      slot.co_Unit.ul_Size = u_UnitSize;
      slot.co_Unit.b_Aligned = true;
      slot.co_Unit.b_InRegion = true;
      list.u_SpareSlot = 0;
      list.pv_SpareData = nullptr;
      LayUnit(index);
      ++list.u_Count;
      return index;
    }
    DropSpareUnit();
  }
  const uint32_t index = TakeSlot();
  ct_UnitSlot& slot = list.pa_Slots[index];
  slot.co_Unit.po_Store = this;
  void* data = slot.co_Unit.AllocAligned(u_UnitSize);  // ends the program when no memory is had
  ct_Region* region = list.o_Regions.Find(reinterpret_cast<uintptr_t>(data) >> list.u_RegionShift);
  ct_UnitPlace& place = region->a_Places[(reinterpret_cast<uintptr_t>(data) >> list.u_Shift) & (ct_Region::kUnits - 1)];
  if (place.po_Map == nullptr) {
    void* map = std::calloc(1, sizeof(ct_UnitMap));
    if (map == nullptr) {
      ReleaseReserve();
      map = std::calloc(1, sizeof(ct_UnitMap));
    }
    if (map == nullptr) {
      slot.co_Unit.FreeData();
      UnlockAndAssertFail(kb::mod::BinStore, 244);
    }
    place.po_Map = static_cast<ct_UnitMap*>(map);
  }
  slot.po_Place = &place;
  LayUnit(index);
  CommitSlot(list, index);
  return index;
}

// Joins a unit holding its memory to its place, with a map naming one
// block of the highest order.
void BnSto::LayUnit(uint32_t index) {
  ct_UnitSlot& slot = pco_Units->pa_Slots[index];
  ct_UnitPlace& place = *slot.po_Place;
  if (place.b_Marked) {
    new (place.po_Map) ct_UnitMap();
    place.b_Marked = false;
  }
  place.po_Map->SetMark(0, u_MaxOrder + 1u);
  place.u_Slot = index;
  slot.po_Map = place.po_Map;
}

// The spare unit goes back to its region, and its slot to the free slots.
void BnSto::DropSpareUnit() {
  ct_UnitList& list = *pco_Units;
  ct_UnitSlot& slot = list.pa_Slots[list.u_SpareSlot];
  slot.po_Place = nullptr;
  slot.u_NextFree = list.u_FreeSlot;
  list.u_FreeSlot = list.u_SpareSlot;
  void* data = list.pv_SpareData;
  list.u_SpareSlot = 0;
  list.pv_SpareData = nullptr;
  GiveRegionUnit(data);
}

void BnSto::DeleteUnit(uint32_t index) {
  ct_UnitList& list = *pco_Units;
  ct_UnitSlot& slot = list.pa_Slots[index];
  slot.po_Map = nullptr;  // the map stays with the unit's place
  if (slot.po_Place != nullptr) slot.po_Place->u_Slot = 0;  // no address lies in the unit now
  if (slot.po_Place != nullptr && pf_Gate == nullptr) {
    if (list.u_SpareSlot != 0) DropSpareUnit();
    list.u_SpareSlot = index;
    list.pv_SpareData = slot.co_Unit.pv_Data;
    slot.co_Unit.pv_Data = nullptr;
    slot.co_Unit.ul_Size = 0;
    slot.co_Unit.b_Aligned = false;
    slot.co_Unit.b_InRegion = false;
    RetakeReserve(nullptr);  // it counts as given back
    // At most one region stays without units in use: this one, when the
    // spare unit is all it holds.
    if (list.po_Spare != nullptr && SpareUnitHoldsARegion()) {
      ReleaseRegion(list.po_Spare);
      list.po_Spare = nullptr;
    }
  } else {
    slot.po_Place = nullptr;
    slot.co_Unit.FreeData();
    slot.u_NextFree = list.u_FreeSlot;
    list.u_FreeSlot = index;
  }
  --list.u_Count;
  if (u_CurUnit == index) {  // the walk must not go on in memory given back
    u_CurUnit = 0;
    pv_CurEntry = nullptr;
  }
}

size_t BnSto::UnitCount() {
  ct_Guard guard(*this);
  return pco_Units != nullptr ? pco_Units->u_Count : 0;
}

size_t BnSto::MappedBytes() {
  ct_Guard guard(*this);
  if (pco_Units == nullptr || RegionSize() < kb::bin::kMapFrom) return 0;
  return size_t{pco_Units->o_Regions.u_Count} * RegionSize();
}
