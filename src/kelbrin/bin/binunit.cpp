// Allocation units, the unit list and the memory reserve of the buddy store.
#include <atomic>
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

void* ct_AU::Obtain(size_t size, bool zeroed) const {
  if (po_Store != nullptr && po_Store->pf_Gate != nullptr && !po_Store->pf_Gate(size)) return nullptr;
  if (zeroed) return std::calloc(1, size);
  // Cache-line alignment keeps a block's header and its free-list links in
  // one line for every block of 64 bytes or more.
  void* data = nullptr;
  return posix_memalign(&data, 64, size) == 0 ? data : nullptr;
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
  return data;
}

void* ct_AU::Realloc(size_t size) {
  if (pv_Data == nullptr) UnitAssertFail(kb::mod::BinStore, 255);
  // The probe tells whether the heap can still give this much; when not, the
  // reserve goes first so that the resize has a chance.
  if (void* probe = Obtain(size, false)) {
    std::free(probe);
  } else {
    BnSto::ReleaseReserve();
  }
  const bool allowed = po_Store == nullptr || po_Store->pf_Gate == nullptr || po_Store->pf_Gate(size);
  void* data = allowed ? std::realloc(pv_Data, size) : nullptr;
  if (data == nullptr) UnitAssertFail(kb::mod::BinStore, 265);
  ul_Size = size;
  pv_Data = data;
  return data;
}

void ct_AU::FreeData() {
  if (pv_Data == nullptr) UnitAssertFail(kb::mod::BinStore, 222);
  std::free(pv_Data);
  pv_Data = nullptr;
  ul_Size = 0;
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
    slots[i].co_Unit.po_Store = this;
    slots[i].u_NextFree = from.u_NextFree;
  }
  // The old slots' unit objects end here without their destructor: their
  // memory now belongs to the new slots.
  std::free(list.pa_Slots);
  list.pa_Slots = slots;
  list.u_Capacity = capacity;
}

uint32_t BnSto::NewUnit(size_t size, bool zeroed) {
  ct_UnitList& list = *pco_Units;
  uint32_t index = list.u_FreeSlot;
  if (index == 0) {
    if (list.u_High == UINT32_MAX - 1) UnlockAndAssertFail(kb::mod::BinStore, 244);
    index = list.u_High + 1;
    if (index >= list.u_Capacity) GrowUnitList();
  }
  ct_UnitSlot& slot = list.pa_Slots[index];
  slot.co_Unit.po_Store = this;
  slot.co_Unit.Alloc(size, zeroed);  // ends the program when no memory is had
  if (index == list.u_FreeSlot) {
    list.u_FreeSlot = slot.u_NextFree;
    slot.u_NextFree = 0;
  } else {
    list.u_High = index;
  }
  ++list.u_Count;
  return index;
}

void BnSto::DeleteUnit(uint32_t index) {
  ct_UnitList& list = *pco_Units;
  ct_UnitSlot& slot = list.pa_Slots[index];
  slot.co_Unit.FreeData();
  slot.u_NextFree = list.u_FreeSlot;
  list.u_FreeSlot = index;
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
