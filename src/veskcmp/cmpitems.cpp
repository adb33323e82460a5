/*
 * Searches, links and edits the items of one row. Indexes are 1-based and 0 means nothing found,
 * so a search for the next item covers the whole list when started at 0. References are indexes
 * into the partner list, which is why linking two runs changes both lists. The methods that edit
 * text also move the starts of the items behind the edit, since a start is a column of the row.
 */
#include <algorithm>

#include "engine/row.h"
#include "veskcmp/rowitems.h"

void ct_CmpItems::AllotRefs(int16_t n) {
  for (uint16_t i = 1; i <= GetLen(); ++i) (*this)[i].AllocRefs(n);
}

uint16_t ct_CmpItems::NextUnmatched(uint16_t i) const {
  for (uint32_t j = uint32_t{i} + 1; j <= GetLen(); ++j)
    if ((*this)[static_cast<uint16_t>(j)].i_RefCount == 0) return static_cast<uint16_t>(j);
  return 0;
}

uint16_t ct_CmpItems::NextOfType(uint16_t i, int16_t mask) const {
  for (uint32_t j = uint32_t{i} + 1; j <= GetLen(); ++j)
    if ((*this)[static_cast<uint16_t>(j)].i_Type & mask) return static_cast<uint16_t>(j);
  return 0;
}

uint16_t ct_CmpItems::NextUnmatchedOfType(uint16_t i, int16_t mask) const {
  for (uint32_t j = uint32_t{i} + 1; j <= GetLen(); ++j) {
    const ct_CmpItem& item = (*this)[static_cast<uint16_t>(j)];
    if (item.i_RefCount == 0 && (item.i_Type & mask)) return static_cast<uint16_t>(j);
  }
  return 0;
}

void ct_CmpItems::RunLengths() {
  int16_t run = 0;
  // Going from the end, each run is one more than that of the item behind it: reference counts 1,
  // 2, 0, 1 give run lengths 2, 1, 0, 1.
  for (uint16_t i = GetLen(); i >= 1; --i) {
    ct_CmpItem& item = (*this)[i];
    run = item.i_RefCount > 0 ? static_cast<int16_t>(run + 1) : 0;
    item.i_RunLength = run;
  }
}

uint16_t ct_CmpItems::FindRun(int16_t n, uint16_t& position) const {
  if (n <= 0) return 0;
  // The whole run must fit: among 10 items a run of 4 starts at 7 at the latest. Starting from 0
  // finds nothing, and position changes only on success.
  for (uint32_t p = position; p >= 1 && p + static_cast<uint32_t>(n) - 1 <= GetLen(); ++p) {
    const ct_CmpItem& item = (*this)[static_cast<uint16_t>(p)];
    if (item.i_SyncFlag || item.i_RunLength < n) continue;
    position = static_cast<uint16_t>(p);
    return position;
  }
  return 0;
}

int16_t ct_CmpItems::RunsMatch(int16_t n, uint16_t a, ct_CmpItems& other, uint16_t b) const {
  if (a == 0 || b == 0 || uint32_t{a} + n - 1 > GetLen() || uint32_t{b} + n - 1 > other.GetLen()) return 0;
  for (int16_t k = 0; k < n; ++k) {
    const ct_CmpItem& mine = (*this)[static_cast<uint16_t>(a + k)];
    const ct_CmpItem& theirs = other[static_cast<uint16_t>(b + k)];
    if (mine.i_SyncFlag || theirs.i_SyncFlag) return 0;
    if (!mine.HasRef(static_cast<int16_t>(b + k)) || !theirs.HasRef(static_cast<int16_t>(a + k))) return 0;
  }
  return 1;
}

void ct_CmpItems::LinkRuns(int16_t n, uint16_t a, ct_CmpItems& other, uint16_t b) {
  for (int16_t k = 0; k < n; ++k) {
    const auto ai = static_cast<int16_t>(a + k);
    const auto bi = static_cast<int16_t>(b + k);
    ct_CmpItem& mine = (*this)[static_cast<uint16_t>(ai)];
    ct_CmpItem& theirs = other[static_cast<uint16_t>(bi)];
    // The other partners of both items lose their references to the pair. If item 2 references 4
    // and 7 and is paired with 7, item 4 drops its reference to 2 and cannot claim it later.
    for (int16_t r = 0; r < mine.i_RefCount; ++r)
      if (mine.pi_Refs[r] != bi) other[static_cast<uint16_t>(mine.pi_Refs[r])].RemoveRef(ai);
    for (int16_t r = 0; r < theirs.i_RefCount; ++r)
      if (theirs.pi_Refs[r] != ai) (*this)[static_cast<uint16_t>(theirs.pi_Refs[r])].RemoveRef(bi);
    mine.SetRef(bi);
    theirs.SetRef(ai);
    mine.i_SyncFlag = 1;
    theirs.i_SyncFlag = 1;
  }
}

void ct_CmpItems::CountUnmatched(int16_t mark) {
  std::fill(std::begin(ai_Unmatched), std::end(ai_Unmatched), int16_t{0});
  for (uint16_t i = 1; i <= GetLen(); ++i) {
    ct_CmpItem& item = (*this)[i];
    if (item.i_RefCount != 0) continue;
    // A combined type counts under its own value, not under each of its bits: type 3 goes to slot
    // 3.
    if (item.i_Type >= 0 && item.i_Type < 9) ++ai_Unmatched[item.i_Type];
    if (mark) item.MarkChanged();
  }
}

// The blank behind the item goes with it only when the item took it.
void ct_CmpItems::DeleteItemText(uint16_t i, int16_t marker) {
  ct_CmpItem& item = (*this)[i];
  const uint16_t start = item.u_Start;
  // Clipped at the end of the row: an item at column 10 with length 5 and a blank asks for 6
  // characters, but a row of 15 gives 5.
  const uint16_t gone = static_cast<uint16_t>(
      std::min<uint32_t>(uint32_t{item.u_Length} + (item.i_SpaceFlag ? 1u : 0u), po_Row->GetLen() - start));
  po_Row->Delete(start, gone);
  int32_t delta = -int32_t{gone};
  if (marker && po_Row->GetLen() + 2u <= engine::kRowMaxLen) {
    po_Row->Insert(start, "\x10\x11", 2);
    po_Row->FillAttr(start, 2, engine::kAttrRun);
    po_Row->SetAttr(start, 1, engine::kAttrFirst, 0);
    delta += 2;
  }
  // This comes before Delete, while the items behind still begin at i + 1. With 6 characters gone
  // and the marker put in, they move by -4.
  ShiftPositions(i, static_cast<int16_t>(delta));
  Delete(i);
}

// Closes the gap left by item i of the partner list: with i = 4, references 2, 4, 6 become 2, 5.
// Removal goes first, or a 5 moved down to 4 would look like the deleted item.
void ct_CmpItems::DropReferences(uint16_t i) {
  for (uint16_t k = 1; k <= GetLen(); ++k) {
    (*this)[k].RemoveRef(static_cast<int16_t>(i));
    (*this)[k].ShiftRefs(static_cast<int16_t>(i));
  }
}

void ct_CmpItems::ShiftPositions(uint16_t i, int16_t delta) {
  for (uint32_t k = uint32_t{i} + 1; k <= GetLen(); ++k) {
    ct_CmpItem& item = (*this)[static_cast<uint16_t>(k)];
    item.u_Start = static_cast<uint16_t>(item.u_Start + delta);
  }
}

// Behind the last item, or at the row's start in an empty list.
void ct_CmpItems::InsertItem(const char* text, uint16_t length, int16_t type, int16_t blank, uint16_t index,
                             int16_t flags) {
  uint16_t start = 0;
  if (index == 0 || index > GetLen()) {
    index = static_cast<uint16_t>(GetLen() + 1);
    if (GetLen() > 0) {
      const ct_CmpItem& last = (*this)[GetLen()];
      start = static_cast<uint16_t>(last.u_Start + last.u_Length);
    }
  } else {
    start = (*this)[index].u_Start;
  }
  Ins(index, nullptr);
  (*this)[index].Init(po_Row, type, start, 0, 0);
  // The new item has length 0, so no old text is replaced and the full inserted length shifts the
  // items behind.
  ReplaceItemText(index, text, length, type, flags, blank);
}

void ct_CmpItems::ReplaceItemText(uint16_t index, const char* text, uint16_t length, int16_t type, int16_t flags,
                                  int16_t blank) {
  ct_CmpItem& item = (*this)[index];
  const int16_t change = item.ReplaceText(text, length, type, flags != 0 ? 1 : 0, blank);
  // Transferred text carries the transfer bit and the changed code; an open
  // term carries the term bits alone, so that it reads as a term to look up.
  if (flags != 0) item.MarkSet(engine::kAttrRun);
  // With any flag set the text is bracketed, so the term itself begins one column after the item's
  // start.
  if ((flags & veskcmp::kInsertOpenTerm) && length > 0) {
    po_Row->FillAttr(static_cast<uint16_t>(item.u_Start + 1), length, engine::kAttrHit);
    po_Row->SetAttr(static_cast<uint16_t>(item.u_Start + 1), 1, engine::kAttrFirst, 0);
    po_Row->u_Flags |= engine::kRowHasHits | engine::kRowSearched;
  } else {
    item.MarkChanged();
  }
  if (type == veskcmp::kTag) item.MarkSet(engine::kAttrTag);
  if (change != 0) ShiftPositions(index, change);
}
