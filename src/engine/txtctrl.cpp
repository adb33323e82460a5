#include "engine/txtctrl.h"

#include <algorithm>

using engine::kAttrFirst;
using engine::kAttrMarker;
using engine::kAttrTag;

// A filter without the bit of its own kind hides that kind, as no attribute
// carries all of its other bits.
int16_t ct_TxtCtrl::IsVisibleAttr(uint8_t attr) const {
  if ((attr & (kAttrMarker | kAttrTag)) == 0) return 1;
  if ((attr & kAttrTag) && (attr & u_TagFilter) == u_TagFilter) return 1;
  if ((attr & kAttrMarker) && (attr & u_MarkerFilter) == u_MarkerFilter) return 1;
  return 0;
}

int16_t ct_TxtCtrl::IsProtected(ct_TextPos pos) const {
  if (u_ReadOnly) return 1;
  const uint8_t attr = GetAttr(pos);
  return (attr & u_ProtectedMask) != 0 && (attr & kAttrFirst) == 0;
}

int16_t ct_TxtCtrl::HasProtected(ct_TextPos from, ct_TextPos to) {
  if (u_ReadOnly) return 1;
  int16_t found = 0;
  PushFilters();
  // An end beyond the last segment covers the text to its end.
  const uint16_t last = std::min(to.u_Seg, GetSegCount());
  for (uint16_t s = from.u_Seg; !found && s != 0 && s <= last; ++s) {
    const ct_Row& row = GetRow(s);
    // Columns outside the row hold no characters.
    const int first = s == from.u_Seg ? std::max<int>(from.i_Col, 0) : 0;
    const int end = s == to.u_Seg ? std::min<int>(to.i_Col, row.GetLen()) : row.GetLen();
    const uint8_t* attrs = row.GetAttrs();
    for (int col = first; col < end; ++col) {
      if ((attrs[col] & u_ProtectedMask) != 0 && IsVisibleAttr(attrs[col])) {
        found = 1;
        break;
      }
    }
  }
  PopFilters();
  return found;
}

void ct_TxtCtrl::ShowAllSegs() {
  for (uint16_t s = 1; s <= o_Rows.GetLen(); ++s) o_Rows[s].u_Flags &= static_cast<uint16_t>(~engine::kRowHidden);
  u_SomeHidden = 0;
}

void ct_TxtCtrl::PushFilters() {
  if (i_FilterNesting++ != 0) return;
  u_SavedMarkerFilter = u_MarkerFilter;
  u_SavedTagFilter = u_TagFilter;
  if (u_MarkerFilter & kAttrMarker) u_MarkerFilter = kAttrMarker;
  if (u_TagFilter & kAttrTag) u_TagFilter = kAttrTag;
}

void ct_TxtCtrl::PopFilters() {
  if (--i_FilterNesting != 0) return;
  u_MarkerFilter = u_SavedMarkerFilter;
  u_TagFilter = u_SavedTagFilter;
}
