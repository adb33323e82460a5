/*
 * Walks the segments of a view and comes to rest on those that folding does not hide. Going
 * forward it steps once and then lets SkipHidden run on; going back it tests each segment itself.
 * Both rely on the last segment of a text being shown: it ends the unbounded loop in SkipHidden,
 * and Last and Prev land on it untested.
 */
#include "engine/viewpos.h"

void ct_ViewSeg::First() {
  u_Part = po_View->First();
  u_Segment = 1;
  SkipHidden();
}

void ct_ViewSeg::Last() {
  u_Part = po_View->Last();
  u_Segment = Text()->GetSegCount();
}

uint16_t ct_ViewSeg::Next(uint16_t stay) {
  const uint16_t count = Text()->GetSegCount();
  if (u_Segment == count) {
    if (stay != 0) return 0;
    const uint16_t next = po_View->Next(u_Part);
    if (next == 0) {
      Last();
      return 0;
    }
    u_Part = next;
    u_Segment = 1;
  } else {
    // A number left over after segments were deleted.
    KB_REQUIRE(u_Segment < count, kb::mod::ViewSeg, 41);
    ++u_Segment;
  }
  SkipHidden();
  return 1;
}

uint16_t ct_ViewSeg::Prev(uint16_t stay) {
  const uint16_t start = u_Segment;
  const ct_TxtRows* text = Text();
  do {
    --u_Segment;
  } while (u_Segment != 0 && text->IsSegHidden(u_Segment));
  // Zero means that only hidden segments, or none, lay before the start.
  if (u_Segment != 0) return 1;
  if (stay != 0) {
    u_Segment = start;
    return 0;
  }
  const uint16_t prev = po_View->Prev(u_Part);
  if (prev == 0) {
    // The count has run down to 0 here, so First puts the position back on the view's first shown
    // segment.
    First();
    return 0;
  }
  u_Part = prev;
  u_Segment = Text()->GetSegCount();
  return 1;
}

void ct_ViewSeg::SkipHidden() {
  const ct_TxtRows* text = Text();
  while (text->GetRow(u_Segment).GetFlags() & engine::kRowHidden) ++u_Segment;
}

void ct_ViewSeg::Normalize() {
  const uint16_t count = Text()->GetSegCount();
  if (u_Segment < count)
    SkipHidden();
  else
    u_Segment = count;
}

int ct_ViewSeg::Compare(const ct_ViewSeg& other) const {
  const int16_t order = po_View->CompPtr(u_Part, other.u_Part);
  if (order != 0) return order;
  return u_Segment < other.u_Segment ? -1 : (u_Segment > other.u_Segment ? 1 : 0);
}
