// Diagnostics of the buddy store: the block walk, the consistency checks,
// the address search, the collection of free buddies and the order-map seam.
#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/bin/binstore_impl.h"
#include "kelbrin/modules.h"

using namespace kb::bin;

// ---- the block walk ----

void BnSto::MoveWalkToUnitFrom(uint32_t index) {
  // Cleared first, so that a search which finds no live unit leaves the walk ended, with
  // pv_CurEntry null.
  u_CurUnit = 0;
  pv_CurEntry = nullptr;
  if (pco_Units == nullptr) return;
  for (; index <= pco_Units->u_High; ++index) {
    if (ct_AU* unit = LiveUnit(index)) {
      u_CurUnit = index;
      pv_CurEntry = unit->pv_Data;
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
  // Stepping on after the end is an error, so callers test for the end before each step.
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 961);
  ct_AU& unit = UnitAt(u_CurUnit);
  // A unit of its own holds a single block, so the walk goes straight on to the next unit.
  if (!IsOwnUnit(unit)) {
    const size_t offset = OffsetIn(unit.pv_Data, pv_CurEntry);
    // A mark is the block's order plus 1, and 0 means that no block starts at this granule.
    // Without a size to step by, the walk leaves the rest of the unit.
    const unsigned mark = MapAt(u_CurUnit).Mark(static_cast<unsigned>(offset >> kGranuleShift));
    if (mark != 0) {
      const size_t next = offset + OrderSize(mark - 1);
      if (next < u_UnitSize) {
        pv_CurEntry = At(unit.pv_Data, next);
        return;
      }
    }
  }
  MoveWalkToUnitFrom(u_CurUnit + 1);
}

uint32_t BnSto::GetUnit() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 995);
  return u_CurUnit;
}

size_t BnSto::GetLength() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1002);
  const ct_AU& unit = UnitAt(u_CurUnit);
  // The size of such a unit includes the header in front of the data, which is not part of the
  // length. A block cut from a shared unit reports the full size of its order.
  if (IsOwnUnit(unit)) return unit.ul_Size - kHeader;
  const unsigned mark = MapAt(u_CurUnit).Mark(static_cast<unsigned>(OffsetIn(unit.pv_Data, pv_CurEntry) >> kGranuleShift));
  return mark != 0 ? OrderSize(mark - 1) : 0;
}

int BnSto::HasData() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1014);
  const ct_AU& unit = UnitAt(u_CurUnit);
  // A unit of its own has no free state: it counts as in use for as long as it is live.
  if (IsOwnUnit(unit)) return 1;
  return MapAt(u_CurUnit).IsFree(static_cast<unsigned>(OffsetIn(unit.pv_Data, pv_CurEntry) >> kGranuleShift)) ? 0 : 1;
}

void* BnSto::GetData() {
  ct_Guard guard(*this);
  if (pv_CurEntry == nullptr) UnlockAndAssertFail(kb::mod::BinStore, 1021);
  // The walk stands on the header of such a unit; the data begins right after it.
  if (IsOwnUnit(UnitAt(u_CurUnit))) return static_cast<ct_Entry*>(pv_CurEntry) + 1;
  return pv_CurEntry;
}

// ---- consistency checks ----

int BnSto::HeapOK() {
  ct_Guard guard(*this);
  return HeapOKLocked();
}

// One unit that blocks are cut from: its key finds it, its map tiles it with
// aligned blocks, and inside a block the map is blank.
int BnSto::BuddyUnitOK(uint32_t index, size_t& freeBytes, size_t& freeBlocks) {
  const ct_UnitSlot& slot = pco_Units->pa_Slots[index];
  if (slot.co_Unit.ul_Size != u_UnitSize || slot.po_Map == nullptr || UnitOfAddress(slot.co_Unit.pv_Data) != index)
    return 0;
  const ct_UnitMap& map = *slot.po_Map;
  const unsigned granules = u_UnitSize >> kGranuleShift;
  for (unsigned granule = 0; granule < granules;) {
    // Valid marks run from 1 to u_MaxOrder + 1. The mask tests alignment: a block of 4 granules
    // may start at 0, 4 or 8, while 6 & 3 = 2 rejects one at 6.
    const unsigned mark = map.Mark(granule);
    if (mark == 0 || mark > u_MaxOrder + 1u || (granule & (Granules(mark - 1) - 1)) != 0) return 0;
    const unsigned end = granule + Granules(mark - 1);
    // A mark or free bit left inside a block would look like a second block starting there.
    for (unsigned inside = granule + 1; inside < end; ++inside)
      if (map.Mark(inside) != 0 || map.IsFree(inside)) return 0;
    if (map.IsFree(granule)) {
      freeBytes += OrderSize(mark - 1);
      ++freeBlocks;
    }
    granule = end;
  }
  return 1;
}

// Every region and every block of every unit is walked, and every free list: the free blocks
// found both ways must be the same in number and size. Links are followed
// only into blocks that check out, so a broken list ends the check, not the
// program.
int BnSto::HeapOKLocked() {
  // A store that is not set up or has no units passes as consistent.
  if (i_Init == 0 || pco_Units == nullptr) return 1;
  size_t freeBytes = 0;
  size_t freeBlocks = 0;
  uint32_t highest = 0;
  size_t buddyUnits = 0;
  for (uint32_t index = 1; index <= pco_Units->u_High; ++index) {
    const ct_AU* unit = LiveUnit(index);
    if (unit == nullptr) continue;
    highest = index;
    if (IsOwnUnit(*unit)) {
      const auto* entry = static_cast<const ct_Entry*>(unit->pv_Data);
      // The header must name its own unit, and the lookup from the data pointer must lead back to
      // this header.
      if (entry->u_Unit != index || OwnUnitEntry(entry + 1) != entry) return 0;
      continue;
    }
    if (!BuddyUnitOK(index, freeBytes, freeBlocks)) return 0;
    ++buddyUnits;
  }
  if (!RegionsOK(buddyUnits)) return 0;
  const size_t total = freeBlocks;  // bounds the list walks: a list may loop
  size_t listed = 0;
  for (unsigned order = 0; order <= u_MaxOrder; ++order) {
    const ct_FreeBlock* previous = nullptr;
    for (ct_FreeBlock* block = pv_Free[order]; block != nullptr; block = block->p_Next) {
      if (++listed > total) return 0;
      // The tests run left to right: Order() and Prev() read the block's own memory, so they come
      // after Resolve has placed it as a free block. The back link is compared from the second
      // block on.
      const ct_BlockPlace place = Resolve(block);
      if (place.u_Unit < 1 || place.u_Unit > highest || place.e_Kind != ct_BlockPlace::kFree ||
          place.u_Order != order || block->Order() != order || (previous != nullptr && block->Prev() != previous))
        return 0;
      // Each listed block is taken off the totals of the map walk. Free blocks of 64 and 128 bytes
      // give 192 bytes and 2 blocks, which must both come down to 0; a free block on no list
      // leaves a remainder.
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
  // A free block gives 0 just as an unknown address does.
  return Resolve(block).e_Kind == ct_BlockPlace::kInUse ? 1 : 0;
}

void* BnSto::SearchData(void* address) {
  ct_Guard guard(*this);
  if (pco_Units == nullptr) return nullptr;
  // Unit 0 means that the address lies in no shared unit; the units of their own are then searched
  // one by one.
  if (const uint32_t unit = UnitOfAddress(address)) {
    void* base = UnitAt(unit).pv_Data;
    unsigned start = 0;
    if (FindBlock(MapAt(unit), static_cast<unsigned>(OffsetIn(base, address) >> kGranuleShift), &start) < 0)
      UnlockAndAssertFail(kb::mod::BinStore, 1213);
    return At(base, size_t{start} << kGranuleShift);
  }
  for (uint32_t index = 1; index <= pco_Units->u_High; ++index) {
    const ct_AU* unit = LiveUnit(index);
    // Addresses below the unit are passed over first, so the offset taken next is not negative.
    if (unit == nullptr || !IsOwnUnit(*unit) || address < unit->pv_Data) continue;
    // The range includes the header, so an address inside it also gives the start of the data.
    if (OffsetIn(unit->pv_Data, address) < unit->ul_Size) return static_cast<ct_Entry*>(unit->pv_Data) + 1;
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
  auto placeOf = [this](ct_FreeBlock* block, uint32_t& unit) {
    unit = UnitOfAddress(block);
    if (unit == 0) UnlockAndAssertFail(kb::mod::DListH, 95);
    return static_cast<unsigned>(OffsetIn(UnitAt(unit).pv_Data, block) >> kGranuleShift);
  };
  for (unsigned order = 0; order < u_MaxOrder; ++order) {
    // Counted before any merge. Merged blocks go to the next order's list, so this count only
    // falls: by 2 for a pair, by 1 for a block left alone.
    size_t remaining = 0;
    for (ct_FreeBlock* block = pv_Free[order]; block != nullptr; block = block->p_Next) ++remaining;
    ct_FreeBlock* block = pv_Free[order];
    while (remaining > 0) {
      ct_FreeBlock* next = block->p_Next;
      uint32_t unit = 0;
      const unsigned granule = placeOf(block, unit);
      ct_UnitMap& map = MapAt(unit);
      char* start = static_cast<char*>(UnitAt(unit).pv_Data);
      // Flipping the size bit gives the other half of the pair. With 2 granules to a block, 4 and
      // 6 are buddies, and clearing that bit below gives 4 as the merged start from either side.
      const unsigned buddy = granule ^ Granules(order);
      // The buddy must be free and whole: if it has been split, the mark at its start shows a
      // smaller order.
      if (map.Mark(buddy) == order + 1 && map.IsFree(buddy)) {
        auto* other = reinterpret_cast<ct_FreeBlock*>(start + (size_t{buddy} << kGranuleShift));
        // The buddy may be the very next block on this list. It is about to be taken out, so the
        // walk must already point past it.
        if (next == other) next = other->p_Next;
        TakeOut(map, block, granule, order);
        TakeOut(map, other, buddy, order);
        remaining -= 2;
        // The upper half now lies inside the merged block, where BuddyUnitOK requires a blank map.
        map.SetMark(granule | Granules(order), 0);
        const unsigned merged = granule & ~Granules(order);
        if (map.IsFree(merged)) UnlockAndAssertFail(kb::mod::BinStore, 387);
        // The merged block has order + 1, and its mark is one more than that.
        map.SetMark(merged, order + 2);
        Append(map, start + (size_t{merged} << kGranuleShift), merged, order + 1);
      } else {
        --remaining;
      }
      block = next;
    }
  }
  // Runs after the loop above, whose last round can still add blocks of the highest order. The
  // head is read afresh each time because TakeOut removes it.
  while (ct_FreeBlock* whole = pv_Free[u_MaxOrder]) {
    uint32_t unit = 0;
    const unsigned granule = placeOf(whole, unit);
    if (granule != 0) UnlockAndAssertFail(kb::mod::BinStore, 367);
    // The links lie in the block's own memory, so it leaves the list before its unit is deleted.
    TakeOut(MapAt(unit), whole, granule, u_MaxOrder);
    DeleteUnit(unit);
  }
}

// ---- the order-map seam ----

bool BnSto::MarkAt(const void* address, uint32_t& unit, unsigned& granule) {
  unit = UnitOfAddress(address);
  if (unit == 0) return false;
  // The shift rounds down, so an address anywhere in a granule names that granule, whether or not
  // a block starts there.
  granule = static_cast<unsigned>(OffsetIn(UnitAt(unit).pv_Data, address) >> kGranuleShift);
  return true;
}

int BnSto::BlockOrder(const void* block) {
  ct_Guard guard(*this);
  if (pco_Units == nullptr) return -1;
  const ct_BlockPlace place = Resolve(block);
  if (place.e_Kind == ct_BlockPlace::kInUse || place.e_Kind == ct_BlockPlace::kFree)
    return static_cast<int>(place.u_Order);
  return -1;
}

int BnSto::GetMark(const void* address, bool* free) {
  ct_Guard guard(*this);
  uint32_t unit = 0;
  unsigned granule = 0;
  // On -1 the caller's free flag is left untouched.
  if (!MarkAt(address, unit, granule)) return -1;
  if (free != nullptr) *free = MapAt(unit).IsFree(granule);
  return static_cast<int>(MapAt(unit).Mark(granule));
}

bool BnSto::SetMark(const void* address, int mark, bool free) {
  ct_Guard guard(*this);
  uint32_t unit = 0;
  unsigned granule = 0;
  if (!MarkAt(address, unit, granule)) return false;
  const_cast<ct_UnitPlace*>(PlaceOf(address))->b_Marked = true;
  // Only the low four bits are kept: 16 becomes 0 and -1 becomes 15. The free lists are not
  // adjusted to the new mark or free bit, so HeapOK can give 0 afterwards.
  MapAt(unit).SetMark(granule, static_cast<unsigned>(mark) & 15u);
  MapAt(unit).SetFree(granule, free);
  return true;
}
