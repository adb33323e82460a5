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
  std::free(pco_Units->pa_Slots);  // empty slots: nothing to destroy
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
  for (ct_Entry*& head : pv_Free) head = nullptr;
  void* list = std::calloc(1, sizeof(ct_UnitList));
  if (list == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 454);
  pco_Units = new (list) ct_UnitList();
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

// Each free list is doubly linked with the block freed last at its head:
// blocks join at the head and are taken from it, so the block freed last is
// reused first. The head's back link is never read, so taking the head
// touches no other block.
ct_Entry* BnSto::TakeLast(unsigned order) {
  ct_Entry* head = pv_Free[order];
  if (head == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 305);
  TakeOut(head, order);
  return head;
}

void BnSto::TakeOut(ct_Entry* block, unsigned order) {
  if (!(block->u_Flags & ct_Entry::kFree)) UnlockAndAssertFail(kb::mod::BinStore, 276);
  ct_Entry* head = pv_Free[order];
  if (head == nullptr || head->u_Order != order) UnlockAndAssertFail(kb::mod::BinStore, 283);
  const ct_FreeLinks& links = Links(block);
  if (head == block) {
    pv_Free[order] = links.p_Next;
  } else {
    Links(links.p_Prev).p_Next = links.p_Next;
    if (links.p_Next != nullptr) Links(links.p_Next).p_Prev = links.p_Prev;
  }
  block->u_Flags &= static_cast<uint8_t>(~ct_Entry::kFree);
}

void BnSto::Append(ct_Entry* block, unsigned order) {
  if (block->u_Flags & ct_Entry::kFree) UnlockAndAssertFail(kb::mod::BinDefsH, 178);
  ct_Entry* head = pv_Free[order];
  if (head != nullptr && head->u_Order != order) UnlockAndAssertFail(kb::mod::BinDefsH, 190);
  block->u_Flags |= ct_Entry::kFree;
  Links(block) = ct_FreeLinks{head, nullptr};
  if (head != nullptr) Links(head).p_Prev = block;
  pv_Free[order] = block;
}

// ---- splitting and merging ----

ct_Entry* BnSto::FindMem(unsigned order) {
  if (order > u_MaxOrder) UnlockAndAssertFail(kb::mod::BinStore, 318);
  unsigned from = order;
  while (from <= u_MaxOrder && pv_Free[from] == nullptr) ++from;
  ct_Entry* block;
  if (from > u_MaxOrder) {
    from = u_MaxOrder;
    const uint32_t unit = NewUnit(u_UnitSize, false);
    block = new (UnitAt(unit).pv_Data) ct_Entry{unit, static_cast<uint8_t>(from), 0, ct_Entry::kMagic, 0};
    if (block->u_Order != u_MaxOrder) UnlockAndAssertFail(kb::mod::BinStore, 335);
  } else {
    block = TakeLast(from);
  }
  // Split down to the order asked; each upper half goes to the free lists.
  while (from > order) {
    --from;
    ct_Entry* upper = At(block, OrderSize(from));
    new (upper) ct_Entry{block->u_Unit, static_cast<uint8_t>(from), 0, ct_Entry::kMagic, 0};
    Append(upper, from);
    block->u_Order = static_cast<uint8_t>(from);
  }
  return block;
}

void BnSto::Concat(ct_Entry* block) {
  void* start = UnitAt(block->u_Unit).pv_Data;
  size_t offset = OffsetIn(start, block);
  unsigned order = block->u_Order;
  size_t size = OrderSize(order);
  while (order != u_MaxOrder) {
    ct_Entry* buddy = At(start, offset ^ size);
    if (!(buddy->u_Flags & ct_Entry::kFree) || buddy->u_Order != order) {
      Append(block, order);
      return;
    }
    TakeOut(buddy, order);
    // The upper half's header stays behind marked free, so that freeing it
    // once more is caught as a double free.
    At(start, offset | size)->u_Flags |= ct_Entry::kFree;
    offset &= ~size;
    block = At(start, offset);
    if (block->u_Flags & ct_Entry::kFree) UnlockAndAssertFail(kb::mod::BinStore, 416);
    block->u_Order = static_cast<uint8_t>(++order);
    size *= 2;
  }
  // The whole unit is free: it goes back to the system at once.
  if (offset != 0) UnlockAndAssertFail(kb::mod::BinStore, 403);
  DeleteUnit(block->u_Unit);
}

void BnSto::Release(ct_Entry* block) {
  if (block->u_Order > u_MaxOrder) {
    DeleteUnit(block->u_Unit);
  } else if (i_Merge) {
    Concat(block);
  } else {
    Append(block, block->u_Order);
  }
}

void BnSto::FillBytes(void* from, size_t count) const {
  if (i_Fill && count != 0) std::memset(from, static_cast<unsigned char>(i_FillValue), count);
}

// ---- the public calls ----

void* BnSto::Alloc(size_t size) {
  if (size == 0) return nullptr;
  ct_Guard guard(*this);
  if (i_Init == 0) InitLocked(0x8000, 1);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 580);
  return AllocLocked(size);
}

void* BnSto::AllocLocked(size_t size) {
  if (size > kMaxRequest) UnlockAndAssertFail(kb::mod::BinStore, 244);
  if (size + kHeader > u_UnitSize) {
    const bool zeroed = i_Fill && static_cast<unsigned char>(i_FillValue) == 0;
    const uint32_t unit = NewUnit(size + kHeader, zeroed);
    auto* entry = new (UnitAt(unit).pv_Data)
        ct_Entry{unit, static_cast<uint8_t>(u_MaxOrder + 1), 0, ct_Entry::kMagic, 0};
    if (!zeroed) FillBytes(entry + 1, size);
    return entry + 1;
  }
  const unsigned order = OrderFor(size);
  ct_Entry* block = FindMem(order);
  FillBytes(block + 1, OrderSize(order) - kHeader);
  return block + 1;
}

bool BnSto::EntryValid(const ct_Entry* entry) const {
  if (entry->u_Magic != ct_Entry::kMagic) return false;
  const ct_AU* unit = LiveUnit(entry->u_Unit);
  if (unit == nullptr) return false;
  if (entry->u_Order == u_MaxOrder + 1) return IsOwnUnit(*unit) && entry == unit->pv_Data;
  if (entry->u_Order < kMinOrder || entry->u_Order > u_MaxOrder || IsOwnUnit(*unit)) return false;
  if (entry < unit->pv_Data) return false;
  const size_t offset = OffsetIn(unit->pv_Data, entry);
  return offset < u_UnitSize && (offset & (OrderSize(entry->u_Order) - 1)) == 0;
}

// The header of a block handed to Free or Realloc, checked always: a foreign,
// interior or stale pointer ends with the pointer-check code instead of
// corrupting the store.
ct_Entry* BnSto::CheckedEntry(void* block, int badLine) {
  ct_Entry* entry = EntryOf(block);
  if (!EntryValid(entry)) UnlockAndAssertFail(kb::mod::BinStore, badLine);
  return entry;
}

void BnSto::Free(void* block) {
  if (block == nullptr) return;
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 809);
  if (i_PointerCheck && !(EntryValid(EntryOf(block)) && !(EntryOf(block)->u_Flags & ct_Entry::kFree)))
    UnlockAndAssertFail(kb::mod::BinStore, 816);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 824);
  ct_Entry* entry = CheckedEntry(block, 816);
  if (entry->u_Flags & ct_Entry::kFree) UnlockAndAssertFail(kb::mod::BinDefsH, 178);
  Release(entry);
}

void* BnSto::Realloc(void* block, size_t size) {
  if (block == nullptr) return Alloc(size);
  if (size == 0) {
    Free(block);
    return nullptr;
  }
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 645);
  ct_Entry* entry = EntryOf(block);
  const bool usable = EntryValid(entry) && !(entry->u_Flags & ct_Entry::kFree);
  if (i_PointerCheck && !usable) UnlockAndAssertFail(kb::mod::BinStore, 652);
  if (i_HeapCheck && !HeapOKLocked()) UnlockAndAssertFail(kb::mod::BinStore, 660);
  if (!usable) UnlockAndAssertFail(kb::mod::BinStore, 652);
  if (size > kMaxRequest) UnlockAndAssertFail(kb::mod::BinStore, 244);

  const unsigned old = entry->u_Order;
  if (size + kHeader > u_UnitSize) {
    if (old <= u_MaxOrder) {  // a buddy block grows into a unit of its own
      void* grown = AllocLocked(size);
      std::memcpy(grown, block, OrderSize(old) - kHeader);
      Release(entry);
      return grown;
    }
    ct_AU& unit = UnitAt(entry->u_Unit);
    const size_t before = unit.ul_Size;
    char* data = static_cast<char*>(unit.Realloc(size + kHeader));
    if (size + kHeader > before) FillBytes(data + before, size + kHeader - before);
    return data + kHeader;
  }
  const unsigned order = OrderFor(size);
  if (old == order || (i_KeepBigger && old == order + 1)) return block;
  ct_Entry* moved = FindMem(order);
  const size_t kept = old < order ? OrderSize(old) - kHeader : size;
  std::memcpy(moved + 1, block, kept);
  FillBytes(reinterpret_cast<char*>(moved + 1) + kept, OrderSize(order) - kHeader - kept);
  Release(entry);
  return moved + 1;
}

void BnSto::FreeAll() {
  ct_Guard guard(*this);
  if (i_Init == 0) UnlockAndAssertFail(kb::mod::BinStore, 855);
  FreeAllLocked();
}

void BnSto::FreeAllLocked() {
  for (ct_Entry*& head : pv_Free) head = nullptr;
  ct_UnitList& list = *pco_Units;
  for (uint32_t index = 1; index <= list.u_High; ++index)
    if (list.pa_Slots[index].co_Unit.pv_Data != nullptr) list.pa_Slots[index].co_Unit.FreeData();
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
