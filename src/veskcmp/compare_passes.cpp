// The linking passes: equal items, the longest common runs, numbers and tags
// paired in order, and the term translations between the old and the target
// row. Each gives the same links as comparing every item with every other,
// at the cost of a sort and the links it makes.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/row.h"
#include "veskcmp/compare.h"

namespace {

std::string_view TextOf(const ct_CmpItem& item) {
  return {item.po_Row->GetText() + item.u_Start, item.u_Length};
}

// Items of one type ordered by text, equal texts by index.
std::vector<uint16_t> SortedByText(const ct_CmpItems& list, int16_t type) {
  std::vector<uint16_t> order;
  for (uint16_t i = list.FirstOfType(type); i != 0; i = list.NextOfType(i, type))
    if (list[i].i_Type == type) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](uint16_t x, uint16_t y) { return TextOf(list[x]) < TextOf(list[y]); });
  return order;
}

bool Refers(const ct_CmpItem& item, int16_t i) {
  return std::binary_search(item.pi_Refs, item.pi_Refs + item.i_RefCount, i);
}

}  // namespace

void ct_VeskCompare::OldNewPasses(ct_CmpItems& oldItems, ct_CmpItems& newItems) {
  for (int16_t type : {veskcmp::kWord, veskcmp::kNum, veskcmp::kTag, veskcmp::kSpaces})
    LinkEqualItems(oldItems, newItems, type);
  LinkLongestRuns(oldItems, newItems);
  PairNumbers(oldItems, newItems);
  PairTags(oldItems, newItems);
  MarkUnmatched(oldItems, newItems, 1);
  MarkUnmatched(newItems, oldItems, 0);
}

void ct_VeskCompare::OldTargetPasses(ct_CmpItems& oldItems, ct_CmpItems& oldTarget, ct_CmpItems& target,
                                     int16_t termPass) {
  if (termPass) TermPass(oldItems, oldTarget, target);
  LinkEqualItems(oldTarget, target, veskcmp::kNum);
  LinkEqualItems(oldTarget, target, veskcmp::kTag);
}

// A's items in order, each against B's items of equal text in order: the
// references come out as the nested walk over both lists would leave them.
void ct_VeskCompare::LinkEqualItems(ct_CmpItems& a, ct_CmpItems& b, int16_t type) {
  if (a.ai_TypeCounts[type] == 0 || b.ai_TypeCounts[type] == 0 || !SearchesLeft()) return;
  const std::vector<uint16_t> order = SortedByText(b, type);
  Spend(a.GetLen() + b.GetLen() + order.size() * 16);
  for (uint16_t i = a.FirstOfType(type); i != 0; i = a.NextOfType(i, type)) {
    ct_CmpItem& mine = a[i];
    if (mine.i_Type != type) continue;
    const std::string_view text = TextOf(mine);
    auto from = std::lower_bound(order.begin(), order.end(), text,
                                 [&](uint16_t j, std::string_view t) { return TextOf(b[j]) < t; });
    if (!Spend(16)) return;
    for (auto it = from; it != order.end() && TextOf(b[*it]) == text; ++it) {
      if (!Spend(1)) return;
      mine.LinkIfEqual(static_cast<int16_t>(i), b[*it], static_cast<int16_t>(*it), 1, 0);
    }
  }
}

// The longest runs first; for each length the runs of A in order, each with
// the first run of B that answers it pair by pair. A run is a diagonal of
// pairs that reference each other with neither synchronised. References
// between two items that are still free are exactly the ones the equal-item
// pass made, so they are read as they stand and, once the runs are fixed,
// cut down in one sweep: a synchronised item keeps its partner, a free one
// loses its synchronised partners.
void ct_VeskCompare::LinkLongestRuns(ct_CmpItems& a, ct_CmpItems& b) {
  const uint16_t m = std::min(a.GetLen(), b.GetLen());
  if (m == 0) return;
  a.RunLengths();
  b.RunLengths();
  Spend(a.GetLen() + b.GetLen());
  auto free = [&](uint16_t i, uint16_t j) {
    return !a[i].i_SyncFlag && !b[j].i_SyncFlag && Refers(a[i], static_cast<int16_t>(j));
  };
  // The longest diagonal there is: the lengths above it find nothing.
  int16_t longest = 0;
  for (uint16_t i = a.GetLen(); i >= 1 && SearchesLeft(); --i) {
    const ct_CmpItem& mine = a[i];
    for (int16_t r = 0; r < mine.i_RefCount; ++r) {
      const auto j = static_cast<uint16_t>(mine.pi_Refs[r]);
      int16_t d = 1;
      if (!Spend(1)) break;
      if (i > 1 && j > 1 && free(static_cast<uint16_t>(i - 1), static_cast<uint16_t>(j - 1))) continue;
      while (i + d <= a.GetLen() && j + d <= b.GetLen() && free(static_cast<uint16_t>(i + d), static_cast<uint16_t>(j + d)))
        ++d;
      if (!Spend(d)) break;
      longest = std::max(longest, d);
    }
  }
  for (int16_t n = std::min<int16_t>(static_cast<int16_t>(m), longest); n >= 1 && SearchesLeft(); --n) {
    for (uint16_t i = 1; i + n - 1 <= a.GetLen() && SearchesLeft(); ++i) {
      ct_CmpItem& mine = a[i];
      if (!Spend(1) || mine.i_SyncFlag || mine.i_RunLength < n) continue;
      for (int16_t r = 0; r < mine.i_RefCount; ++r) {
        const auto j = static_cast<uint16_t>(mine.pi_Refs[r]);
        if (!Spend(1)) break;
        if (b[j].i_SyncFlag || j + n - 1 > b.GetLen()) continue;
        int16_t d = 0;
        while (d < n && free(static_cast<uint16_t>(i + d), static_cast<uint16_t>(j + d))) ++d;
        if (!Spend(d + 1)) break;
        if (d < n) continue;
        for (int16_t k = 0; k < n; ++k) {
          a[static_cast<uint16_t>(i + k)].i_SyncFlag = 1;
          a[static_cast<uint16_t>(i + k)].i_RunLength = static_cast<int16_t>(j + k);  // the partner, until the sweep
          b[static_cast<uint16_t>(j + k)].i_SyncFlag = 1;
          b[static_cast<uint16_t>(j + k)].i_RunLength = static_cast<int16_t>(i + k);
        }
        i = static_cast<uint16_t>(i + n - 1);
        break;
      }
    }
  }
  for (auto [list, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
    for (uint16_t i = 1; i <= list->GetLen(); ++i) {
      ct_CmpItem& item = (*list)[i];
      Spend(uint64_t{1} + static_cast<uint64_t>(item.i_RefCount));
      if (item.i_SyncFlag) {
        item.SetRef(item.i_RunLength);
        continue;
      }
      int16_t kept = 0;
      for (int16_t r = 0; r < item.i_RefCount; ++r)
        if (!(*other)[static_cast<uint16_t>(item.pi_Refs[r])].i_SyncFlag) item.pi_Refs[kept++] = item.pi_Refs[r];
      item.i_RefCount = kept;
    }
  }
  a.RunLengths();
  b.RunLengths();
}

// Marking is the same however often it is repeated, so one recount marks
// what every round of pairing one number at a time would mark; the numbers
// left over then pair in order.
void ct_VeskCompare::PairNumbers(ct_CmpItems& a, ct_CmpItems& b) {
  a.CountUnmatched(1);
  b.CountUnmatched(1);
  Spend(a.GetLen() + b.GetLen());
  uint16_t i = a.FirstUnmatchedOfType(veskcmp::kNum);
  uint16_t j = b.FirstUnmatchedOfType(veskcmp::kNum);
  while (i != 0 && j != 0) {
    a[i].AddRef(static_cast<int16_t>(j));
    b[j].AddRef(static_cast<int16_t>(i));
    i = a.NextUnmatchedOfType(i, veskcmp::kNum);
    j = b.NextUnmatchedOfType(j, veskcmp::kNum);
  }
}

void ct_VeskCompare::PairTags(ct_CmpItems& a, ct_CmpItems& b) {
  a.CountUnmatched(1);
  b.CountUnmatched(1);
  Spend(a.GetLen() + b.GetLen());
  if (a.ai_Unmatched[veskcmp::kTag] == 0 || b.ai_Unmatched[veskcmp::kTag] == 0) return;
  // B's free tags by kind and normalised text, each queue in order.
  std::map<std::pair<int16_t, std::string>, std::vector<uint16_t>> waiting;
  for (uint16_t j = b.FirstUnmatchedOfType(veskcmp::kTag); j != 0; j = b.NextUnmatchedOfType(j, veskcmp::kTag))
    waiting[{b[j].i_TagKind, std::string(b[j].co_NormTag.GetStr(), b[j].co_NormTag.GetLen())}].push_back(j);
  for (auto& [key, queue] : waiting) std::reverse(queue.begin(), queue.end());
  for (uint16_t i = a.FirstUnmatchedOfType(veskcmp::kTag); i != 0; i = a.NextUnmatchedOfType(i, veskcmp::kTag)) {
    auto found = waiting.find({a[i].i_TagKind, std::string(a[i].co_NormTag.GetStr(), a[i].co_NormTag.GetLen())});
    Spend(16);
    if (found == waiting.end() || found->second.empty()) continue;
    const uint16_t j = found->second.back();
    found->second.pop_back();
    a[i].LinkIfEqual(static_cast<int16_t>(i), b[j], static_cast<int16_t>(j), 1, 1);
  }
}

void ct_VeskCompare::MarkUnmatched(ct_CmpItems& a, ct_CmpItems& b, int16_t removed) {
  a.CountUnmatched(1);
  b.CountUnmatched(1);
  Spend(a.GetLen() + b.GetLen());
  for (uint16_t i = a.FirstUnmatched(); i != 0; i = a.NextUnmatched(i)) {
    if (removed)
      a[i].MarkGone();
    else
      a[i].MarkAdded();
  }
}

void ct_VeskCompare::TermPass(ct_CmpItems& oldItems, ct_CmpItems& oldTarget, ct_CmpItems& target) {
  oldItems.CountUnmatched(1);
  Spend(oldItems.GetLen());
  for (uint16_t i = oldItems.FirstUnmatchedOfType(veskcmp::kWord); i != 0 && SearchesLeft();
       i = oldItems.NextUnmatchedOfType(i, veskcmp::kWord)) {
    if (oldItems[i].i_Type != veskcmp::kWord || i > oldTarget.GetLen()) continue;
    ct_CmpItem& term = oldTarget[i];
    const uint8_t first = term.po_Row->GetAttr(term.u_Start);
    if ((first & (engine::kAttrHit | engine::kAttrFirst)) != (engine::kAttrHit | engine::kAttrFirst)) continue;
    const ct_CmpItem::Text text = term.TermText();
    int16_t count = 0;
    const char* translations = po_Link->LookupTranslations(text.GetStr(), count);
    if (count <= 0 || translations == nullptr) continue;
    for (uint16_t j = target.FirstOfType(veskcmp::kWord); j != 0; j = target.NextOfType(j, veskcmp::kWord)) {
      if (!Spend(4)) return;
      if (target[j].i_Type == veskcmp::kWord)
        term.LinkByTranslation(translations, static_cast<int16_t>(i), target[j], static_cast<int16_t>(j), 1);
    }
  }
}
