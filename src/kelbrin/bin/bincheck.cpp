// Diagnostics of the buddy store: the block walk, the consistency checks,
// the address search and the collection of free buddies.
#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/bin/binstore_impl.h"
#include "kelbrin/modules.h"

using namespace kb::bin;

// ---- the block walk ----

void BnSto::MoveWalkToUnitFrom(uint32_t index) {
  u_CurUnit = 0;
  pv_CurEntry = nullptr;
  if (pco_Units == nullptr) return;
  for (; index <= pco_Units->u_High; ++index) {
    if (ct_AU* unit = LiveUnit(index)) {
      u_CurUnit = index;
      pv_CurEntry = static_cast<ct_Entry*>(unit->pv_Data);
      return;
    }
  }
}

void BnSto::FirstEntry() {
  ct_Guard guard(*this);
  MoveWalkToUnitFrom(1);
}

void BnSto::NextEntry() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 961);
  ct_AU& unit = UnitAt(u_CurUnit);
  const unsigned order = pv_CurEntry->u_Order;
  if (!IsOwnUnit(unit) && order <= u_MaxOrder && order >= kMinOrder) {
    const size_t next = OffsetIn(unit.pv_Data, pv_CurEntry) + OrderSize(order);
    if (next < u_UnitSize) {
      pv_CurEntry = At(unit.pv_Data, next);
      return;
    }
  }
  MoveWalkToUnitFrom(u_CurUnit + 1);
}

uint32_t BnSto::GetUnit() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 995);
  return pv_CurEntry->u_Unit;
}

size_t BnSto::GetLength() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1002);
  if (pv_CurEntry->u_Order > u_MaxOrder) return UnitAt(u_CurUnit).ul_Size - kHeader;
  return OrderSize(pv_CurEntry->u_Order) - kHeader;
}

int BnSto::HasData() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1014);
  return (pv_CurEntry->u_Flags & ct_Entry::kFree) ? 0 : 1;
}

void* BnSto::GetData() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1021);
  return pv_CurEntry + 1;
}

// ---- consistency checks ----

int BnSto::HeapOK() {
  ct_Guard guard(*this);
  return HeapOKLocked();
}

// Every block of every unit is walked, and every free list: the free blocks
// found both ways must be the same in number and size. Links are followed
// only into headers that check out, so a broken list ends the check, not
// the program.
int BnSto::HeapOKLocked() {
  if (i_Init == 0 || pco_Units == nullptr) return 1;
  size_t freeBytes = 0;
  size_t freeBlocks = 0;
  uint32_t highest = 0;
  for (uint32_t index = 1; index <= pco_Units->u_High; ++index) {
    const ct_AU* unit = LiveUnit(index);
    if (unit == nullptr) continue;
    highest = index;
    if (IsOwnUnit(*unit)) {
      const auto* entry = static_cast<const ct_Entry*>(unit->pv_Data);
      if (entry->u_Unit != index || entry->u_Order != u_MaxOrder + 1 || !EntryValid(entry) ||
          (entry->u_Flags & ct_Entry::kFree))
        return 0;
      continue;
    }
    if (unit->ul_Size != u_UnitSize) return 0;
    for (size_t offset = 0; offset < u_UnitSize;) {
      const ct_Entry* entry = At(unit->pv_Data, offset);
      if (entry->u_Unit != index || !EntryValid(entry) || entry->u_Order > u_MaxOrder) return 0;
      if (entry->u_Flags & ct_Entry::kFree) {
        freeBytes += OrderSize(entry->u_Order);
        ++freeBlocks;
      }
      offset += OrderSize(entry->u_Order);
    }
  }
  const size_t total = freeBlocks;  // bounds the list walks: a list may loop
  size_t listed = 0;
  for (unsigned order = 0; order <= u_MaxOrder; ++order) {
    const ct_Entry* previous = nullptr;
    for (ct_Entry* block = pv_Free[order]; block != nullptr; block = Links(block).p_Next) {
      if (++listed > total) return 0;
      if (block->u_Unit < 1 || block->u_Unit > highest || !EntryValid(block) ||
          !(block->u_Flags & ct_Entry::kFree) || block->u_Order != order ||
          (previous != nullptr && Links(block).p_Prev != previous))
        return 0;
      freeBytes -= OrderSize(order);
      --freeBlocks;
      previous = block;
    }
  }
  return freeBytes == 0 && freeBlocks == 0 ? 1 : 0;
}

int BnSto::PointerOK(const void* block) {
  if (block == nullptr) return 0;
  ct_Guard guard(*this);
  if (i_Init == 0) return 0;
  const ct_Entry* entry = EntryOf(block);
  return EntryValid(entry) && !(entry->u_Flags & ct_Entry::kFree) ? 1 : 0;
}

void* BnSto::SearchData(void* address) {
  ct_Guard guard(*this);
  if (pco_Units == nullptr) return nullptr;
  for (uint32_t index = 1; index <= pco_Units->u_High; ++index) {
    const ct_AU* unit = LiveUnit(index);
    if (unit == nullptr || address < unit->pv_Data) continue;
    const size_t offset = OffsetIn(unit->pv_Data, address);
    if (offset >= unit->ul_Size) continue;
    if (IsOwnUnit(*unit)) return static_cast<ct_Entry*>(unit->pv_Data) + 1;
    // Halve the unit towards the address until a block of that size starts there.
    size_t place = 0;
    for (size_t size = u_UnitSize; size >= OrderSize(kMinOrder); size /= 2) {
      ct_Entry* entry = At(unit->pv_Data, place);
      if (entry->u_Order <= u_MaxOrder && OrderSize(entry->u_Order) == size) return entry + 1;
      if (offset & (size / 2)) place += size / 2;
    }
    UnlockAndAssertFail(kb::mod::BinStore, 1213);
  }
  return nullptr;
}

// ---- collecting free buddies ----

// With merging off, free buddies stay apart until this runs: each order's
// list is walked once; a pair of free buddies joins the next order's list,
// which is walked later. A free block the size of a unit gives its unit back.
void BnSto::GarbColl() {
  ct_Guard guard(*this);
  if (i_Init == 0) return;
  for (unsigned order = kMinOrder; order < u_MaxOrder; ++order) {
    const size_t size = OrderSize(order);
    size_t remaining = 0;
    for (ct_Entry* block = pv_Free[order]; block != nullptr; block = Links(block).p_Next) ++remaining;
    ct_Entry* block = pv_Free[order];
    while (remaining > 0) {
      ct_Entry* next = Links(block).p_Next;
      void* start = UnitAt(block->u_Unit).pv_Data;
      const size_t offset = OffsetIn(start, block);
      ct_Entry* buddy = At(start, offset ^ size);
      if (buddy != block && (buddy->u_Flags & ct_Entry::kFree) && buddy->u_Order == order) {
        if (next == buddy) next = Links(buddy).p_Next;
        TakeOut(block, order);
        TakeOut(buddy, order);
        remaining -= 2;
        At(start, offset | size)->u_Flags |= ct_Entry::kFree;  // the stale upper header
        ct_Entry* merged = At(start, offset & ~size);
        if (merged->u_Flags & ct_Entry::kFree) UnlockAndAssertFail(kb::mod::BinStore, 387);
        merged->u_Order = static_cast<uint8_t>(order + 1);
        Append(merged, order + 1);
      } else {
        --remaining;
      }
      block = next;
    }
  }
  while (ct_Entry* whole = pv_Free[u_MaxOrder]) {
    if (OffsetIn(UnitAt(whole->u_Unit).pv_Data, whole) != 0) UnlockAndAssertFail(kb::mod::BinStore, 367);
    TakeOut(whole, u_MaxOrder);
    DeleteUnit(whole->u_Unit);
  }
}
