/*
 * Keeps a marked block as an anchor and an end, with a state that says which of the two count.
 * Start sets the anchor, the two extend methods turn it into a range, and Contains tests a
 * position against that range. The ends may stand in either order, so they are sorted when the
 * test is made, not when they are set.
 */
#include "engine/selection.h"

uint16_t ct_Selection::Start(const ct_ViewTP& p) {
  o_Anchor.Assign(p);
  u_State = engine::kSelAnchored;
  return 1;
}

uint16_t ct_Selection::Set(const ct_ViewTP& p) {
  if (u_State != engine::kSelRange) return Start(p);
  o_Anchor.Assign(p);
  return 1;
}

uint16_t ct_Selection::Extend(const ct_ViewTP& p) {
  if (u_State == engine::kSelNone) return 0;
  o_End.Assign(p);
  u_State = engine::kSelRange;
  return 1;
}

uint16_t ct_Selection::ExtendKeep(const ct_ViewTP& p) {
  if (u_State == engine::kSelNone) return 0;
  // With anchor 5 and end 9, a new end 2 first moves the anchor to 9, so 2 to 9 is marked; Extend
  // would leave 2 to 5.
  if (u_State == engine::kSelRange && p < o_Anchor) o_Anchor.Assign(o_End);
  o_End.Assign(p);
  u_State = engine::kSelRange;
  return 1;
}

void ct_Selection::Swap() {
  const ct_ViewTP end(o_End);
  o_End.Assign(o_Anchor);
  o_Anchor.Assign(end);
}

void ct_Selection::Clear() {
  u_State = engine::kSelNone;
  o_Anchor.ReleaseMark();
  o_End.ReleaseMark();
}

uint16_t ct_Selection::Contains(uint16_t part, const ct_TextPos& p) const {
  if (u_State != engine::kSelRange) return 0;
  const bool swapped = o_Anchor > o_End;
  const ct_ViewTP& lo = swapped ? o_End : o_Anchor;
  const ct_ViewTP& hi = swapped ? o_Anchor : o_End;
  if (o_Anchor.u_Part == o_End.u_Part)
    return part == lo.u_Part && !(p < lo.GetTextPos()) && p < hi.GetTextPos();
  // A position across parts: ordered as a view text position would be,
  // without registering a mark for it.
  const ct_Views& view = *o_Anchor.po_View;
  KB_REQUIRE(view.GetText(part)->IsValidPos(p), kb::mod::ViewTP, 69);
  const auto order = [&](const ct_ViewTP& q) {  // -1, 0, 1: (part, p) before, at, after q
    const int16_t parts = view.CompPtr(part, q.u_Part);
    if (parts != 0) return static_cast<int>(parts);
    const ct_TextPos at = q.GetTextPos();
    return p < at ? -1 : (at < p ? 1 : 0);
  };
  return order(lo) >= 0 && order(hi) < 0;
}
