// Allocation units, the unit list and the memory reserve of the buddy store.
#include <sys/mman.h>
#include <unistd.h>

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

namespace {

// Units of a page or more are mapped on their own, aligned by mapping twice
// the size and giving back what lies outside the aligned part; smaller ones
// come from the C heap.
constexpr size_t kMapFrom = 4096;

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

void* TakeAligned(size_t size) {
  if (size >= kMapFrom) return MapAligned(size);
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

}  // namespace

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
  return data;
}

void* ct_AU::AllocAligned(size_t size) {
  if (pv_Data != nullptr) UnitAssertFail(kb::mod::BinStore, 235);
  void* data = Allowed(size) ? TakeAligned(size) : nullptr;
  if (data == nullptr) {
    BnSto::ReleaseReserve();
    data = Allowed(size) ? TakeAligned(size) : nullptr;
  }
  if (data == nullptr) UnitAssertFail(kb::mod::BinStore, 244);
  ul_Size = size;
  pv_Data = data;
  b_Aligned = true;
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
  if (b_Aligned) {
    GiveAligned(pv_Data, ul_Size);
  } else {
    std::free(pv_Data);
  }
  pv_Data = nullptr;
  ul_Size = 0;
  b_Aligned = false;
  RetakeReserve(po_Store != nullptr ? po_Store->pf_Gate : nullptr);
}

// ---- the unit keys ----

bool ct_UnitKeys::Insert(uintptr_t key, uint32_t slot) {
  if (2 * (u_Count + 1) > u_Capacity) {
    const uint32_t capacity = u_Capacity == 0 ? 64 : 2 * u_Capacity;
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
  pa_Keys[at] = ct_Key{key, slot};
  ++u_Count;
  return true;
}

void ct_UnitKeys::Erase(uintptr_t key) {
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

void ct_UnitKeys::Clear() {
  for (uint32_t i = 0; i < u_Capacity; ++i) pa_Keys[i] = ct_Key{};
  u_Count = 0;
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
    slots[i].co_Unit.po_Store = this;
    slots[i].u_NextFree = from.u_NextFree;
    slots[i].po_Map = from.po_Map;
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

// A unit that blocks are cut from: aligned memory, an order map that names
// one block of the highest order, and its key.
uint32_t BnSto::NewBuddyUnit() {
  const uint32_t index = TakeSlot();
  ct_UnitSlot& slot = pco_Units->pa_Slots[index];
  void* map = std::calloc(1, sizeof(ct_UnitMap));
  if (map == nullptr) {
    ReleaseReserve();
    map = std::calloc(1, sizeof(ct_UnitMap));
  }
  if (map == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 244);
  slot.co_Unit.po_Store = this;
  void* data = nullptr;
  ct_UnitList& list = *pco_Units;
  if (list.u_Spares > 0 && pf_Gate == nullptr) {
    data = list.a_Spares[--list.u_Spares];
    slot.co_Unit.pv_Data = data;
    slot.co_Unit.ul_Size = u_UnitSize;
    slot.co_Unit.b_Aligned = true;
  } else {
    // The unit's own failure ends the program; the map must not leak first.
    struct MapKeeper {
      void*& map;
      bool kept = false;
      ~MapKeeper() {
        if (!kept) std::free(map);
      }
    } keeper{map};
    data = slot.co_Unit.AllocAligned(u_UnitSize);
    keeper.kept = true;
  }
  if (!pco_Units->o_Keys.Insert(reinterpret_cast<uintptr_t>(data) >> pco_Units->u_Shift, index)) {
    ReleaseReserve();
    if (!pco_Units->o_Keys.Insert(reinterpret_cast<uintptr_t>(data) >> pco_Units->u_Shift, index)) {
      std::free(map);
      slot.co_Unit.FreeData();
      UnlockAndAssertFail(kb::mod::BinStore, 244);
    }
  }
  slot.po_Map = new (map) ct_UnitMap();
  slot.po_Map->SetMark(0, u_MaxOrder + 1u);
  CommitSlot(*pco_Units, index);
  return index;
}

// A mapped unit given back stays mapped as a spare while there is room and
// no heap gate is set (the gate's tests see every unit asked of the system).
// It counts as given back: the reserve is taken again as for any unit.
bool BnSto::KeepSpare(ct_AU& unit) {
  ct_UnitList& list = *pco_Units;
  if (!unit.b_Aligned || unit.ul_Size < kMapFrom || pf_Gate != nullptr || list.u_Spares == ct_UnitList::kMaxSpares)
    return false;
  list.a_Spares[list.u_Spares++] = unit.pv_Data;
  unit.pv_Data = nullptr;
  unit.ul_Size = 0;
  unit.b_Aligned = false;
  RetakeReserve(nullptr);
  return true;
}

void BnSto::ReleaseSpares() {
  ct_UnitList& list = *pco_Units;
  while (list.u_Spares > 0) GiveAligned(list.a_Spares[--list.u_Spares], u_UnitSize);
}

void BnSto::DeleteUnit(uint32_t index) {
  ct_UnitList& list = *pco_Units;
  ct_UnitSlot& slot = list.pa_Slots[index];
  if (slot.po_Map != nullptr) {
    list.o_Keys.Erase(reinterpret_cast<uintptr_t>(slot.co_Unit.pv_Data) >> list.u_Shift);
    std::free(slot.po_Map);
    slot.po_Map = nullptr;
  }
  if (!KeepSpare(slot.co_Unit)) slot.co_Unit.FreeData();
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

size_t BnSto::MappedBytes() {
  ct_Guard guard(*this);
  if (pco_Units == nullptr) return 0;
  size_t bytes = 0;
  for (uint32_t index = 1; index <= pco_Units->u_High; ++index) {
    const ct_AU* unit = LiveUnit(index);
    if (unit != nullptr && unit->b_Aligned && unit->ul_Size >= kMapFrom) bytes += unit->ul_Size;
  }
  return bytes + size_t{pco_Units->u_Spares} * u_UnitSize;
}
