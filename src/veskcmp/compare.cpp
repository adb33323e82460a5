/*
 * Runs one compare from the item lists to the corrected match value. Old and new items are linked
 * first, then old and target items; the optional transfer and the remaining marks follow. The
 * match value comes last because it depends on the difference flag set by the marks and on the
 * final links.
 */
#include "veskcmp/compare.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/row.h"

ct_VeskCompare::~ct_VeskCompare() {
  if (po_Link != nullptr) po_Link->Close();
  po_Link = nullptr;
}

void ct_VeskCompare::Connect(void* owner, ct_CmpTermSource* link) {
  if (po_Link != nullptr) return;
  pv_Owner = owner;
  po_Link = link;
}

void ct_VeskCompare::Compare(ct_Row* oldRow, ct_Row* newRow, ct_Row* targetRow, int16_t sourceType,
                             int16_t targetType, int16_t match, int16_t transfer) {
  ct_NoTermSource none;
  if (po_Link == nullptr) po_Link = &none;
  i_Match = match;
  ct_CmpItem::si_DiffFlag = 0;
  u_Steps = 0;
  {
    ct_CmpItems oldItems(oldRow, sourceType, 1);
    ct_CmpItems newItems(newRow, sourceType, 1);
    // The old row gets a second list because an item has one reference array: oldItems refers into
    // newItems, oldTarget into target.
    ct_CmpItems oldTarget(oldRow, sourceType, 1);
    ct_CmpItems target(targetRow, targetType, 1);
    // Room for the longest list lets an item reference every item of its partner list.
    const uint16_t n = std::max({oldItems.GetLen(), newItems.GetLen(), oldTarget.GetLen(), target.GetLen()});
    for (ct_CmpItems* list : {&oldItems, &newItems, &oldTarget, &target}) list->AllotRefs(static_cast<int16_t>(n));
    Spend(4u * n);

    OldNewPasses(oldItems, newItems);
    // A negative match turns into a large unsigned number and so gets no term marking, like 100
    // and above.
    if (i_TermMarking && static_cast<uint16_t>(i_Match) < 100) {
      po_Link->MarkTerms(oldRow, 1);
      po_Link->MarkTerms(newRow, 1);
    }
    OldTargetPasses(oldItems, oldTarget, target, (oldRow->GetFlags() & engine::kRowHasHits) ? 1 : 0);
    if (transfer) TransferToTarget(target, oldTarget, oldItems, newItems);
    MarkChanged(oldItems, newItems);
    MarkChanged(newItems, oldItems);
    SettleMarks(oldItems);
    SettleMarks(newItems);
    Synchronise(oldItems, newItems);
    FixMatchValue(targetRow, oldItems, newItems);
  }
  // The local source ends with this call, and a null pointer lets Connect still take a link later.
  if (po_Link == &none) po_Link = nullptr;
}

namespace {

// The last occurrence of the value and its blank whose digits belong to the
// segment's marker: the caller writes the match value into the closing
// marker, and the same digits in the text are none of the compare's business.
int32_t LastMarkerValue(const ct_Row& row, const char* value) {
  const std::string text(row.GetText(), row.GetLen());
  // At column 0 the search must end, since at - 1 would wrap to the largest value and start again
  // from the end.
  for (std::size_t at = text.rfind(value); at != std::string::npos; at = at == 0 ? std::string::npos : text.rfind(value, at - 1)) {
    bool marker = true;
    for (std::size_t k = 0; k < 3; ++k) marker = marker && (row.GetAttr(static_cast<uint16_t>(at + k)) & engine::kAttrMarker);
    if (marker) return static_cast<int32_t>(at);
  }
  return -1;
}

}  // namespace

void ct_VeskCompare::FixMatchValue(ct_Row* targetRow, const ct_CmpItems& oldItems, const ct_CmpItems& newItems) {
  if (i_Match == 101) {
    const int32_t at = LastMarkerValue(*targetRow, "101 ");
    if (at >= 0) {
      const auto col = static_cast<uint16_t>(at);
      std::memcpy(targetRow->GetText() + col, "100", 3);
      targetRow->FillAttr(col, 3, engine::kAttrMarker);
    }
    // Now the next test applies as well, so a marker of 101 on rows with differences ends as 99.
    i_Match = 100;
  }
  if (i_Match == 100 && (ct_CmpItem::si_DiffFlag || HasDifferences(oldItems, newItems))) {
    const int32_t at = LastMarkerValue(*targetRow, "100 ");
    if (at >= 0) {
      const auto col = static_cast<uint16_t>(at);
      targetRow->Delete(col, 3);
      targetRow->Insert(col, "99", 2);
      targetRow->FillAttr(col, 2, engine::kAttrMarker);
    }
  }
}

int16_t ct_VeskCompare::HasDifferences(const ct_CmpItems& a, const ct_CmpItems& b) const {
  for (const ct_CmpItems* list : {&a, &b})
    for (uint16_t i = 1; i <= list->GetLen(); ++i) {
      const ct_CmpItem& item = (*list)[i];
      // A shifted partner counts too: after an insertion in front, old item 1 references new item
      // 2.
      if (item.i_RefCount == 0 || item.pi_Refs[0] != static_cast<int16_t>(i)) return 1;
    }
  return 0;
}
