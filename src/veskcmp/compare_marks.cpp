// The marks that remain once the links are made: replacements, one clear
// code per item, and the groups of items that moved.
#include "engine/row.h"
#include "veskcmp/compare.h"

// Marks as replaced each stretch of unmatched items in a that faces an unmatched item of b. Only a
// gets this mark, so Compare calls the method both ways.
void ct_VeskCompare::MarkChanged(ct_CmpItems& a, ct_CmpItems& b) {
  a.CountUnmatched(1);
  b.CountUnmatched(1);
  Spend(a.GetLen() + b.GetLen());
  auto unmatched = [&](int32_t j) { return j >= 1 && j <= b.GetLen() && b[static_cast<uint16_t>(j)].i_RefCount == 0; };
  auto partner = [&](uint16_t i) -> int32_t { return a[i].pi_Refs[0]; };
  uint16_t i = 1;
  while (i <= a.GetLen()) {
    if (a[i].i_RefCount > 0) {
      ++i;
      continue;
    }
    const uint16_t first = i;
    while (i <= a.GetLen() && a[i].i_RefCount == 0) ++i;
    const uint16_t last = static_cast<uint16_t>(i - 1);
    // A stretch is as long as possible, so its neighbours are matched and partner can read their
    // reference. With items 3 and 4 free and item 2 linked to b's item 2, b's item 3 is tried,
    // then the one before the partner of item 5. An index outside b counts as not free.
    bool faces = unmatched(first == 1 ? 1 : partner(static_cast<uint16_t>(first - 1)) + 1);
    if (!faces) faces = unmatched(last == a.GetLen() ? b.GetLen() : partner(static_cast<uint16_t>(last + 1)) - 1);
    if (faces)
      for (uint16_t k = first; k <= last; ++k) a[k].MarkReplaced();
  }
}

void ct_VeskCompare::SettleMarks(ct_CmpItems& list) {
  Spend(list.GetLen());
  for (uint16_t i = 1; i <= list.GetLen(); ++i) {
    ct_CmpItem& item = list[i];
    if (item.i_GroupFlag != 0 || item.u_Length == 0) continue;
    const uint8_t first = item.po_Row->GetAttr(item.u_Start);
    // The first character decides for the whole item, and added wins when both bits are set.
    if (first & veskcmp::kMarkAdded)
      item.MarkAdded();
    else if (first & veskcmp::kMarkRemoved)
      item.MarkGone();
  }
}

// Unmatched items take no number, so insertions and removals alone leave linked items with equal
// numbers.
void ct_VeskCompare::NumberSyncItems(ct_CmpItems& list) {
  int16_t number = 0;
  for (uint16_t i = 1; i <= list.GetLen(); ++i)
    list[i].i_SyncNumber = list[i].i_RefCount > 0 ? ++number : 0;
}

int16_t ct_VeskCompare::NumberGroups(ct_CmpItems& oldItems, ct_CmpItems& newItems) {
  int16_t group = 0;
  int32_t lastDistance = 0;
  for (uint16_t i = 1; i <= oldItems.GetLen(); ++i) {
    ct_CmpItem& old = oldItems[i];
    if (old.i_RefCount == 0) continue;
    ct_CmpItem& partner = newItems[static_cast<uint16_t>(old.pi_Refs[0])];
    if (old.i_SyncNumber == partner.i_SyncNumber) continue;
    const int32_t distance = int32_t{old.i_SyncNumber} - partner.i_SyncNumber;
    // Old A B C against new C A B gives distances -1, -1 and 2: A and B form group 1, C forms
    // group 2.
    if (distance != lastDistance) ++group;
    lastDistance = distance;
    old.i_GroupFlag = group;
    partner.i_GroupFlag = group;
  }
  return group;
}

void ct_VeskCompare::Synchronise(ct_CmpItems& oldItems, ct_CmpItems& newItems) {
  NumberSyncItems(oldItems);
  NumberSyncItems(newItems);
  const int16_t groups = NumberGroups(oldItems, newItems);
  Spend(oldItems.GetLen() + newItems.GetLen());
  // Each round walks the lists; past the budget the groups stay unmarked.
  for (int16_t g = 1; g <= groups; ++g) {
    Spend(4u * (oldItems.GetLen() + newItems.GetLen()));
    if (!SearchesLeft()) return;
    const int16_t r = newItems.GroupRank(g);
    if (r == g) continue;
    // In that example group 1 stands second in the new list, so the smaller group 2, the single C,
    // is marked as moved, and the swap then puts the groups in order.
    const int16_t moved = newItems.SmallerGroup(g, r);
    newItems.MarkMovedGroup(moved);
    oldItems.MarkMovedGroup(moved);
    newItems.SwapGroups(g, r);
  }
}
