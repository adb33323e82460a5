#include "engine/updlist.h"

#include <algorithm>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

void ct_UpdList::Add(uint16_t kind, ct_TextPos from, ct_TextPos to) {
  if (o_Entries.GetLen() > kMaxPending) {
    // One stretch over everything pending: the layout then works once
    // instead of many times, and every edit moves two marks instead of 200.
    for (uint16_t i = 1; i <= o_Entries.GetLen(); ++i) {
      from = std::min(from, (*po_Marks)[o_Entries[i].h_From]);
      to = std::max(to, (*po_Marks)[o_Entries[i].h_To]);
    }
    Clear();
    kind = engine::kUpdLayout;
  }
  ct_UpdEntry entry{kind, 0, 0};
  entry.h_From = SetTextMark(*po_Marks, 0, from);
  entry.h_To = SetTextMark(*po_Marks, 0, to);
  o_Entries.AddLast(&entry);
}

void ct_UpdList::Clear() {
  for (uint16_t i = 1; i <= o_Entries.GetLen(); ++i) {
    po_Marks->Delete(o_Entries[i].h_From);
    po_Marks->Delete(o_Entries[i].h_To);
  }
  o_Entries.DelAll();
  u_Iter = 0;
}

void ct_UpdList::First() {
  KB_REQUIRE(o_Entries.GetLen() != 0, kb::mod::UpdList, 66);
  u_Iter = 1;
}

int16_t ct_UpdList::Next() {
  if (u_Iter < o_Entries.GetLen()) {
    ++u_Iter;
    return 1;
  }
  u_Iter = 0;
  return 0;
}
