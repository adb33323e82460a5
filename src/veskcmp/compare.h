// The associative compare of a triple of rows: the stored source segment
// (old row), the segment being translated (new row) and the stored
// translation of the old segment (target row). Compare marks in both source
// rows what was changed, added, removed or moved, carries into the target row
// what can be carried mechanically, and corrects the match value written in
// the target row's marker. All three rows are edited in place; the compare
// owns only the four item lists of one call, built and destroyed inside it.
//
// Work: every pass counts its steps. Once a call has spent kSearchBudget
// steps, the passes that search pairs of items stop and what they linked so
// far stands (fewer links only mean more marks); rows of a thousand items,
// however repetitive, finish within it. The other passes are linear in the
// items and the links (each link is held by both its items), so a call never
// costs more than kStepBound steps, however long or repetitive its rows.
#pragma once

#include <cstdint>

#include "veskcmp/rowitems.h"
#include "veskcmp/termsource.h"

struct ct_Row;

class ct_VeskCompare {
 public:
  static constexpr uint64_t kSearchBudget = 10'000'000;
  static constexpr uint64_t kStepBound = 3 * kSearchBudget + 2'000'000;

  ct_VeskCompare() = default;
  // Closes the link when there is one.
  ~ct_VeskCompare();
  ct_VeskCompare(const ct_VeskCompare&) = delete;
  ct_VeskCompare& operator=(const ct_VeskCompare&) = delete;

  // Keeps the first link it is given; later calls change nothing. The link
  // is not owned.
  void Connect(void* owner, ct_CmpTermSource* link);

  // Without a link it runs without terms.
  void Compare(ct_Row* oldRow, ct_Row* newRow, ct_Row* targetRow, int16_t sourceType, int16_t targetType,
               int16_t match, int16_t transfer);

  // The passes.
  void OldNewPasses(ct_CmpItems& oldItems, ct_CmpItems& newItems);
  void OldTargetPasses(ct_CmpItems& oldItems, ct_CmpItems& oldTarget, ct_CmpItems& target, int16_t termPass);
  void LinkEqualItems(ct_CmpItems& a, ct_CmpItems& b, int16_t type);
  void LinkLongestRuns(ct_CmpItems& a, ct_CmpItems& b);
  void PairNumbers(ct_CmpItems& a, ct_CmpItems& b);
  void PairTags(ct_CmpItems& a, ct_CmpItems& b);
  void MarkUnmatched(ct_CmpItems& a, ct_CmpItems& b, int16_t removed);
  void TermPass(ct_CmpItems& oldItems, ct_CmpItems& oldTarget, ct_CmpItems& target);
  void TransferToTarget(ct_CmpItems& target, ct_CmpItems& oldTarget, ct_CmpItems& oldItems, ct_CmpItems& newItems);
  void MarkChanged(ct_CmpItems& a, ct_CmpItems& b);
  void SettleMarks(ct_CmpItems& list);
  void Synchronise(ct_CmpItems& oldItems, ct_CmpItems& newItems);
  void NumberSyncItems(ct_CmpItems& list);
  int16_t NumberGroups(ct_CmpItems& oldItems, ct_CmpItems& newItems);
  int16_t HasDifferences(const ct_CmpItems& a, const ct_CmpItems& b) const;

  // The steps the last Compare took.
  uint64_t Steps() const { return u_Steps; }

  void* pv_Owner = nullptr;
  int16_t i_Match = 0;
  ct_CmpTermSource* po_Link = nullptr;  // not owned
  int16_t i_TermMarking = 0;            // the profile's term-marking option

 private:
  // Counts n steps; false once the searches have spent their budget.
  bool Spend(uint64_t n) {
    u_Steps += n;
    return u_Steps <= kSearchBudget;
  }
  bool SearchesLeft() const { return u_Steps <= kSearchBudget; }
  bool TransferFits(const ct_CmpItems& target, const ct_CmpItems& oldTarget, const ct_CmpItems& newItems);
  void FixMatchValue(ct_Row* targetRow, const ct_CmpItems& oldItems, const ct_CmpItems& newItems);

  uint64_t u_Steps = 0;
};
