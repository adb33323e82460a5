// The buddy store: splitting, merging and the public calls.
#include "kelbrin/bin/binstore.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore_impl.h"
#include "kelbrin/modules.h"

using namespace kb::bin;

constinit BnSto co_BnSto{BnSto::ct_Static{}};

void BnSto::UnlockAndAssertFail(const char* module, int line) {
  if (po_Held != nullptr) po_Held->Release();
  AssertFail(module, line);
}

// ---- life cycle ----

BnSto::BnSto() { Attach(); }

BnSto::BnSto(unsigned unitSize, int merge) {
  Init(unitSize, merge);
  ++u_Users;
}

void BnSto::Attach() {
  ct_Guard guard(*this);
  if (i_Init != 0 && i_Init != 1) UnlockAndAssertFail(kb::mod::BinStore, 471);
  if (i_Init == 0) {
    InitLocked(0x8000, 1);
    ++u_Users;
  }
}

BnSto::~BnSto() {
  ct_Guard guard(*this);
  if (u_Users > 0) --u_Users;
  if (u_Users != 0 || pco_Units == nullptr || pco_Units->u_Count != 0) return;
  ReleaseSpares();
  std::free(pco_Units->pa_Slots);  // empty slots: nothing to destroy
  std::free(pco_Units->o_Regions.pa_Keys);
  std::free(pco_Units);
  pco_Units = nullptr;
  i_Init = 0;
}

void* BnSto::operator new(size_t size) {
  void* object = std::calloc(1, size);
  if (object == nullptr) throw std::bad_alloc();
  return object;
}

void BnSto::operator delete(void* object) { std::free(object); }

void BnSto::Init(unsigned unitSize, int merge) {
  ct_Guard guard(*this);
  InitLocked(unitSize, merge);
}

void BnSto::InitLocked(unsigned unitSize, int merge) {
  // Orders above 11 have no size in the order table.
  if (unitSize < 16 || (unitSize & (0u - unitSize)) != unitSize || unitSize > 0x8000 || i_Init != 0)
    UnlockAndAssertFail(kb::mod::BinStore, 437);
  i_Init = 1;
  i_Merge = static_cast<int16_t>(merge);
  i_KeepBigger = 0;
  i_Fill = 0;
  u_UnitSize = static_cast<uint16_t>(unitSize);
  u_MaxOrder = 0;
  for (unsigned n = unitSize / 16; n > 1; n /= 2) ++u_MaxOrder;
  for (ct_FreeBlock*& head : pv_Free) head = nullptr;
  void* list = std::calloc(1, sizeof(ct_UnitList));
  if (list == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 454);
  pco_Units = new (list) ct_UnitList();
  pco_Units->u_Shift = static_cast<unsigned>(std::countr_zero(unitSize));
  pco_Units->u_RegionShift = pco_Units->u_Shift + static_cast<unsigned>(std::countr_zero(ct_Region::kUnits));
  u_CurUnit = 0;
  pv_CurEntry = nullptr;
}

BnSto::HeapGate BnSto::SetHeapGate(HeapGate gate) {
  ct_Guard guard(*this);
  HeapGate previous = pf_Gate;
  pf_Gate = gate;
  return previous;
}

// ---- free lists ----

ct_FreeBlock* BnSto::TakeLast(unsigned order, ct_UnitMap*& map, unsigned& granule) {
  ct_FreeBlock* head = pv_Free[order];
  if (head == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 305);
  const ct_UnitPlace* place = PlaceOf(head);
  if (place == nullptr) UnlockAndAssertFail(kb::mod::DListH, 95);
  map = place->po_Map;
  granule = static_cast<unsigned>(OffsetIn(UnitBase(head), head) >> kGranuleShift);
  TakeHead(*map, head, granule, order);
  return head;
}

// ---- splitting and merging ----

char* BnSto::FindMem(unsigned order) {
  if (order > u_MaxOrder) UnlockAndAssertFail(kb::mod::BinStore, 318);
  unsigned from = order;
  while (from <= u_MaxOrder && pv_Free[from] == nullptr) ++from;
  ct_UnitMap* map = nullptr;
  unsigned granule = 0;
  char* block = nullptr;
  if (from > u_MaxOrder) {
    from = u_MaxOrder;
    const uint32_t unit = NewBuddyUnit();
    block = static_cast<char*>(UnitAt(unit).pv_Data);
    map = &MapAt(unit);
    if (map->Mark(0) != u_MaxOrder + 1u) UnlockAndAssertFail(kb::mod::BinStore, 335);
  } else {
    block = reinterpret_cast<char*>(TakeLast(from, map, granule));
  }
  if (from == order) return block;
  // Split down to the order asked; each upper half goes to the free lists.
  while (from > order) {
    --from;
    const unsigned upper = granule + Granules(from);
    map->SetMark(upper, from + 1);
    Append(*map, block + OrderSize(from), upper, from);
  }
  map->SetMark(granule, order + 1);
  return block;
}

void BnSto::Concat(ct_UnitMap& map, char* start, uint32_t unit, unsigned granule, unsigned order) {
  while (order != u_MaxOrder) {
    const unsigned buddy = granule ^ Granules(order);
    if (map.Mark(buddy) != order + 1 || !map.IsFree(buddy)) {
      Append(map, start + (size_t{granule} << kGranuleShift), granule, order);
      return;
    }
    TakeOut(map, reinterpret_cast<ct_FreeBlock*>(start + (size_t{buddy} << kGranuleShift)), buddy, order);
    // The upper half's start mark goes: inside a block the map is blank, so a
    // pointer to it is found lying in the merged block (a double free when
    // that block is free).
    map.SetMark(granule | Granules(order), 0);
    granule &= ~Granules(order);
    if (map.IsFree(granule)) UnlockAndAssertFail(kb::mod::BinStore, 416);
    map.SetMark(granule, ++order + 1);
  }
  // The whole unit is free: it goes back to its region at once.
  if (granule != 0) UnlockAndAssertFail(kb::mod::BinStore, 403);
  DeleteUnit(unit);
}

void BnSto::ReleaseBlock(const ct_BlockPlace& place) {
  if (i_Merge) {
    Concat(*place.po_Map, place.pc_Start, place.u_Unit, place.u_Granule, place.u_Order);
  } else {
    ct_UnitMap& map = MapAt(place.u_Unit);
    Append(map, At(UnitAt(place.u_Unit).pv_Data, size_t{place.u_Granule} << kGranuleShift), place.u_Granule,
           place.u_Order);
  }
}

// ---- finding a block from its address ----

// The order of the block that holds the granule, and its start; -1 when the
// map names none (a damaged map).
int BnSto::FindBlock(const ct_UnitMap& map, unsigned granule, unsigned* start) const {
  for (unsigned order = 0; order <= u_MaxOrder; ++order) {
    const unsigned place = granule & ~(Granules(order) - 1);
    if (map.Mark(place) == order + 1) {
      *start = place;
      return static_cast<int>(order);
    }
  }
  return -1;
}

// The header of a unit of its own whose data the pointer is, or null.
ct_Entry* BnSto::OwnUnitEntry(const void* block) const {
  if (reinterpret_cast<uintptr_t>(block) % kGranule != 0) return nullptr;
  auto* entry = reinterpret_cast<ct_Entry*>(const_cast<char*>(static_cast<const char*>(block))) - 1;
  if (entry->u_Magic != ct_Entry::kMagic || entry->u_Order != u_MaxOrder + 1) return nullptr;
  const ct_AU* unit = LiveUnit(entry->u_Unit);
  return unit != nullptr && IsOwnUnit(*unit) && unit->pv_Data == entry ? entry : nullptr;
}

// Classifies a pointer: the start of a block in use or free, a place inside a
// free block, or anything else (foreign, inside a block in use, misaligned).
ct_BlockPlace BnSto::Resolve(const void* pointer) const {
  ct_BlockPlace out;
  const ct_UnitPlace* place = PlaceOf(pointer);
  if (place == nullptr) {
    if (const ct_Entry* entry = OwnUnitEntry(pointer)) {
      out.u_Unit = entry->u_Unit;
      out.u_Order = u_MaxOrder + 1u;
      out.e_Kind = ct_BlockPlace::kInUse;
    }
    return out;
  }
  const ct_UnitMap& map = *place->po_Map;
  out.u_Unit = place->u_Slot;
  out.po_Map = place->po_Map;
  out.pc_Start = UnitBase(pointer);
  const size_t offset = OffsetIn(out.pc_Start, pointer);
  if ((offset & (kGranule - 1)) != 0) return out;
  const auto granule = static_cast<unsigned>(offset >> kGranuleShift);
  const unsigned mark = map.Mark(granule);
  if (mark != 0 && (granule & (Granules(mark - 1) - 1)) == 0) {
    out.u_Granule = granule;
    out.u_Order = mark - 1;
    out.e_Kind = map.IsFree(granule) ? ct_BlockPlace::kFree : ct_BlockPlace::kInUse;
    return out;
  }
  unsigned start = 0;
  if (FindBlock(map, granule, &start) >= 0 && map.IsFree(start)) out.e_Kind = ct_BlockPlace::kInsideFree;
  return out;
}

// ---- the public calls ----

void* BnSto::Alloc(size_t size) {
  if (size == 0) return nullptr;
  ct_Guard guard(*this);
  if (i_Init == 0) InitLocked(0x8000, 1);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 580);
  // Most requests are served by the head of their order's list, taken here
  // with the checks of the general path.
  if (size <= u_UnitSize) {
    const unsigned order = OrderFor(size);
    if (ct_FreeBlock* head = pv_Free[order]) {
      const ct_UnitPlace* place = PlaceOf(head);
      if (place == nullptr) UnlockAndAssertFail(kb::mod::DListH, 95);
      TakeHead(*place->po_Map, head, static_cast<unsigned>(OffsetIn(UnitBase(head), head) >> kGranuleShift), order);
      FillBytes(head, size);  // the bytes asked for; the rest of the block is the caller's
      return head;
    }
  }
  return AllocLocked(size);
}

void* BnSto::AllocOwnUnit(size_t size) {
  const bool zeroed = i_Fill && static_cast<unsigned char>(i_FillValue) == 0;
  const uint32_t unit = NewUnit(size + kHeader, zeroed);
  auto* entry = new (UnitAt(unit).pv_Data)
      ct_Entry{unit, static_cast<uint8_t>(u_MaxOrder + 1), 0, ct_Entry::kMagic, 0};
  if (!zeroed) FillBytes(entry + 1, size);
  return entry + 1;
}

void* BnSto::AllocLocked(size_t size) {
  if (size > kMaxRequest) UnlockAndAssertFail(kb::mod::BinStore, 244);
  if (size > u_UnitSize) return AllocOwnUnit(size);
  char* block = FindMem(OrderFor(size));
  FillBytes(block, size);  // the bytes asked for; the rest of the block is the caller's
  return block;
}

void BnSto::Free(void* block) {
  if (block == nullptr) return;
  // A freed block takes its links, and its line is wanted while the order
  // map is read: both loads overlap.
  __builtin_prefetch(block, 1);
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 809);
  if (!i_PointerCheck && !i_HeapCheck && FreeBlockInUse(block)) return;
  const ct_BlockPlace found = Resolve(block);
  if (i_PointerCheck && found.e_Kind != ct_BlockPlace::kInUse) UnlockAndAssertFail(kb::mod::BinStore, 816);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 824);
  if (found.e_Kind == ct_BlockPlace::kFree || found.e_Kind == ct_BlockPlace::kInsideFree)
    UnlockAndAssertFail(kb::mod::BinDefsH, 178);
  if (found.e_Kind != ct_BlockPlace::kInUse) UnlockAndAssertFail(kb::mod::BinStore, 816);
  if (found.u_Order > u_MaxOrder) {
    DeleteUnit(found.u_Unit);
  } else {
    ReleaseBlock(found);
  }
}

// The block in use, cut from a unit, that starts at `block`: what the short
// paths take. False for anything else (foreign, a unit of its own, free,
// inside a block), which the general path resolves and checks.
bool BnSto::BlockInUseAt(const void* block, ct_BlockPlace& out) const {
  const ct_UnitPlace* place = PlaceOf(block);
  if (place == nullptr) return false;
  char* start = UnitBase(block);
  const size_t offset = OffsetIn(start, block);
  if ((offset & (kGranule - 1)) != 0) return false;
  const ct_UnitMap& map = *place->po_Map;
  const auto granule = static_cast<unsigned>(offset >> kGranuleShift);
  const unsigned mark = map.Mark(granule);
  if (mark == 0 || (granule & (Granules(mark - 1) - 1)) != 0 || map.IsFree(granule)) return false;
  out = ct_BlockPlace{ct_BlockPlace::kInUse, place->u_Slot, granule, mark - 1, place->po_Map, start};
  return true;
}

// The common case of Free, with the checks of the general path: a block in
// use, cut from a unit. One whose buddy is not free to merge with joins its
// list here; the others go through the merging. False: anything else, for
// the general path.
bool BnSto::FreeBlockInUse(void* block) {
  ct_BlockPlace found;
  if (!BlockInUseAt(block, found)) return false;
  ct_UnitMap& map = *found.po_Map;
  if (i_Merge) {
    const unsigned buddy = found.u_Granule ^ Granules(found.u_Order);
    if (found.u_Order == u_MaxOrder || (map.Mark(buddy) == found.u_Order + 1 && map.IsFree(buddy))) {
      Concat(map, found.pc_Start, found.u_Unit, found.u_Granule, found.u_Order);
      return true;
    }
  }
  Append(map, static_cast<char*>(block), found.u_Granule, found.u_Order);
  return true;
}

// The common case of Realloc, with the checks of the general path: a block
// in use, cut from a unit, resized to at most a unit. A new size that keeps
// its order (or, with i_KeepBigger, lies one order below) keeps the block;
// the store cannot tell the old size inside a block, so nothing is filled
// then and the block's bytes stay. Else the block moves as on the general
// path, its resolution reused. Null: anything else, for the general path.
void* BnSto::ReallocBlockInUse(void* block, size_t size) {
  ct_BlockPlace found;
  if (!BlockInUseAt(block, found)) return nullptr;
  const unsigned old = found.u_Order;
  const unsigned order = OrderFor(size);
  if (old == order || (i_KeepBigger && old == order + 1)) return block;
  char* moved = FindMem(order);
  const size_t kept = old < order ? OrderSize(old) : size;
  std::memcpy(moved, block, kept);
  FillBytes(moved + kept, size - kept);  // the growth, up to the size asked
  ReleaseBlock(found);
  return moved;
}

void* BnSto::Realloc(void* block, size_t size) {
  if (block == nullptr) return Alloc(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 645);
  if (!i_PointerCheck && !i_HeapCheck && size <= u_UnitSize) {
    if (void* resized = ReallocBlockInUse(block, size)) return resized;
  }
  const ct_BlockPlace found = Resolve(block);
  const bool usable = found.e_Kind == ct_BlockPlace::kInUse;
  if (i_PointerCheck && !usable) UnlockAndAssertFail(kb::mod::BinStore, 652);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 660);
  if (!usable) UnlockAndAssertFail(kb::mod::BinStore, 652);
  if (size > kMaxRequest) UnlockAndAssertFail(kb::mod::BinStore, 244);

  const unsigned old = found.u_Order;
  if (size > u_UnitSize) {
    if (old <= u_MaxOrder) {  // a buddy block grows into a unit of its own
      void* grown = AllocOwnUnit(size);
      std::memcpy(grown, block, OrderSize(old));
      ReleaseBlock(found);
      return grown;
    }
    ct_AU& unit = UnitAt(found.u_Unit);
    const size_t before = unit.ul_Size;
    char* data = static_cast<char*>(unit.Realloc(size + kHeader));
    if (size + kHeader > before) FillBytes(data + before, size + kHeader - before);
    return data + kHeader;
  }
  const unsigned order = OrderFor(size);
  if (old == order || (i_KeepBigger && old == order + 1)) return block;
  char* moved = FindMem(order);
  const size_t kept = old < order ? OrderSize(old) : size;
  std::memcpy(moved, block, kept);
  FillBytes(moved + kept, size - kept);  // the growth, up to the size asked
  if (old > u_MaxOrder) {
    DeleteUnit(found.u_Unit);
  } else {
    ReleaseBlock(found);
  }
  return moved;
}

void BnSto::FreeAll() {
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 855);
  FreeAllLocked();
}

void BnSto::FreeAllLocked() {
  for (ct_FreeBlock*& head : pv_Free) head = nullptr;
  ct_UnitList& list = *pco_Units;
  for (uint32_t index = 1; index <= list.u_High; ++index) {
    ct_UnitSlot& slot = list.pa_Slots[index];
    slot.po_Map = nullptr;  // the maps go with their regions
    slot.po_Place = nullptr;
    if (slot.co_Unit.pv_Data != nullptr) slot.co_Unit.FreeData();
  }
  ReleaseSpares();  // the last region emptied
  for (uint32_t index = 0; index < list.u_Capacity; ++index) list.pa_Slots[index].u_NextFree = 0;
  list.u_High = 0;
  list.u_FreeSlot = 0;
  list.u_Count = 0;
  u_CurUnit = 0;
  pv_CurEntry = nullptr;
}

// ---- library start-up ----

int LibMain(void*, uint16_t, uint16_t, char*) {
  co_BnSto.i_Fill = 1;
  co_BnSto.i_FillValue = 0;
  BnSto::SetReserve(102400);
  return 1;
}

// Runs when the library is loaded: the process-wide store is set up as the
// default constructor would, then the start-up routine runs.
struct ct_LibStart {
  ct_LibStart() {
    co_BnSto.Attach();
    LibMain(nullptr, 0, 0, nullptr);
  }
};
namespace {
ct_LibStart co_LibStart;
}
