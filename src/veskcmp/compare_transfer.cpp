// Carrying the differences of the source rows into the target row: removed
// items leave it, changed numbers and tags are replaced, added items arrive
// at the place of their neighbours.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/row.h"
#include "veskcmp/compare.h"

namespace {

// Target items deleted so far, by their index when the list was built: the
// old-target references keep those indexes, and a reference to a deleted
// item counts as gone. Each deletion would otherwise renumber every
// reference of the list.
class DeletedItems {
 public:
  explicit DeletedItems(uint16_t count) : tree_(std::size_t{count} + 1, 0) {}
  bool Gone(int16_t i) const { return i < 1 || static_cast<std::size_t>(i) >= tree_.size() || IsGone(i); }
  void Delete(int16_t i) {
    for (std::size_t k = static_cast<std::size_t>(i); k < tree_.size(); k += k & (~k + 1)) ++tree_[k];
  }
  // The item's index in the list as it is now.
  int16_t Now(int16_t i) const { return static_cast<int16_t>(i - Below(i)); }

 private:
  int32_t Prefix(int16_t i) const {
    int32_t sum = 0;
    for (std::size_t k = static_cast<std::size_t>(i); k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
  }
  int32_t Below(int16_t i) const { return Prefix(static_cast<int16_t>(i - 1)); }
  bool IsGone(int16_t i) const { return Prefix(i) - Below(i) > 0; }
  std::vector<int32_t> tree_;
};

// The references still standing, as indexes of the list as it is now.
std::vector<int16_t> LiveRefs(const ct_CmpItem& item, const DeletedItems& deleted) {
  std::vector<int16_t> out;
  for (int16_t r = 0; r < item.i_RefCount; ++r)
    if (!deleted.Gone(item.pi_Refs[r])) out.push_back(deleted.Now(item.pi_Refs[r]));
  return out;
}

bool SameText(const ct_CmpItem& x, const ct_CmpItem& y) {
  return x.u_Length == y.u_Length &&
         std::memcmp(x.po_Row->GetText() + x.u_Start, y.po_Row->GetText() + y.u_Start, x.u_Length) == 0;
}

}  // namespace

// Each deletion, replacement and insertion walks the target list once. A
// transfer that cannot be carried out whole within the budget is left out:
// the target row stays the stored translation, and the marks of the source
// rows still show every difference. Half a transfer would read as a
// finished proposal.
bool ct_VeskCompare::TransferFits(const ct_CmpItems& target, const ct_CmpItems& oldTarget,
                                  const ct_CmpItems& newItems) {
  uint64_t edits = 0;
  for (uint16_t i = 1; i <= oldTarget.GetLen(); ++i)
    if (oldTarget[i].i_RefCount > 0) ++edits;
  for (uint16_t j = 1; j <= newItems.GetLen(); ++j)
    if (newItems[j].po_Row->GetAttr(newItems[j].u_Start) & veskcmp::kMarkAdded) ++edits;
  Spend(uint64_t{oldTarget.GetLen()} + newItems.GetLen());
  const uint64_t cost = edits * (uint64_t{target.GetLen()} + newItems.GetLen() + 1);
  return u_Steps + cost <= kSearchBudget;
}

void ct_VeskCompare::TransferToTarget(ct_CmpItems& target, ct_CmpItems& oldTarget, ct_CmpItems& oldItems,
                                      ct_CmpItems& newItems) {
  if (!TransferFits(target, oldTarget, newItems)) return;
  DeletedItems deleted(target.GetLen());
  const uint16_t olds = std::min(oldItems.GetLen(), oldTarget.GetLen());
  for (uint16_t i = 1; i <= olds; ++i) {
    const std::vector<int16_t> refs = LiveRefs(oldTarget[i], deleted);
    Spend(uint64_t{1} + static_cast<uint64_t>(oldTarget[i].i_RefCount));
    if (refs.empty()) continue;
    // The k-th of several equal old items goes with the k-th equal target item.
    int16_t c = refs.back();
    for (std::size_t k = 0; k < refs.size(); ++k) {
      const ct_CmpItem& t = target[static_cast<uint16_t>(refs[k])];
      if (static_cast<int16_t>(k) < t.i_RefCount && t.pi_Refs[k] == static_cast<int16_t>(i)) {
        c = refs[k];
        break;
      }
    }
    const ct_CmpItem& old = oldItems[i];
    if (old.po_Row->GetAttr(old.u_Start) & veskcmp::kMarkRemoved) {
      int16_t original = 0;
      for (int16_t r = 0; r < oldTarget[i].i_RefCount && original == 0; ++r)
        if (!deleted.Gone(oldTarget[i].pi_Refs[r]) && deleted.Now(oldTarget[i].pi_Refs[r]) == c)
          original = oldTarget[i].pi_Refs[r];
      target.DeleteItemText(static_cast<uint16_t>(c), 1);
      deleted.Delete(original);
      Spend(target.GetLen());
    } else if (old.i_RefCount > 0) {
      const ct_CmpItem& partner = newItems[static_cast<uint16_t>(old.pi_Refs[0])];
      if (SameText(target[static_cast<uint16_t>(c)], partner)) continue;
      target.ReplaceItemText(static_cast<uint16_t>(c), partner.po_Row->GetText() + partner.u_Start, partner.u_Length,
                             partner.i_Type, veskcmp::kInsertBracketed, 0);
      Spend(target.GetLen());
    }
  }

  // Where the added items go: behind the target item of their left
  // neighbour; consecutive added items share one index.
  const uint16_t news = newItems.GetLen();
  for (uint16_t j = 1; j <= news; ++j) {
    ct_CmpItem& item = newItems[j];
    if (!(item.po_Row->GetAttr(item.u_Start) & veskcmp::kMarkAdded)) continue;
    if (j == 1) {
      item.i_InsertIndex = 1;
    } else if (j == news) {
      item.i_InsertIndex = static_cast<int16_t>(target.GetLen() + 1);
    } else {
      const ct_CmpItem& q = newItems[static_cast<uint16_t>(j - 1)];
      int16_t index = static_cast<int16_t>(target.GetLen() + 1);
      if (q.i_InsertIndex > 0) {
        index = q.i_InsertIndex;
      } else if (q.i_RefCount > 0 && q.pi_Refs[0] <= oldTarget.GetLen()) {
        const ct_CmpItem& anchor = oldTarget[static_cast<uint16_t>(q.pi_Refs[0])];
        for (int16_t r = 0; r < anchor.i_RefCount; ++r) {
          Spend(1);
          if (deleted.Gone(anchor.pi_Refs[r])) continue;
          index = static_cast<int16_t>(deleted.Now(anchor.pi_Refs[r]) + 1);
          break;
        }
      }
      item.i_InsertIndex = index;
    }
  }

  // Backwards, so the earlier indexes still hold and items that share one
  // arrive in their source order.
  for (uint16_t j = news; j >= 1; --j) {
    ct_CmpItem& item = newItems[j];
    if (!(item.po_Row->GetAttr(item.u_Start) & veskcmp::kMarkAdded)) continue;
    Spend(target.GetLen() + 1u);
    const char* text = item.po_Row->GetText() + item.u_Start;
    const auto index = static_cast<uint16_t>(item.i_InsertIndex);
    if (item.i_Type == veskcmp::kWord && (item.po_Row->GetAttr(item.u_Start) & engine::kAttrHit)) {
      const ct_CmpItem::Text term = item.TermText();
      int16_t count = 0;
      const char* translations = po_Link->LookupTranslations(term.GetStr(), count);
      if (count == 1 && translations != nullptr) {
        // The one translation may still carry the separator of an empty one.
        const auto length = static_cast<uint16_t>(std::strcspn(translations, "\x1C"));
        target.InsertItem(translations, length, veskcmp::kWord, item.i_SpaceFlag, index, veskcmp::kInsertBracketed);
      } else {
        target.InsertItem(text, item.u_Length, veskcmp::kWord, item.i_SpaceFlag, index,
                          veskcmp::kInsertBracketed | veskcmp::kInsertOpenTerm);
      }
    } else {
      target.InsertItem(text, item.u_Length, item.i_Type, item.i_SpaceFlag, index, veskcmp::kInsertBracketed);
    }
  }
}
