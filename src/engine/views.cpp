/*
 * Keeps the list of texts that make up a view and answers questions that run over all of them by
 * walking the parts in order. It also looks after the positions made over the view, which are
 * chained from p_Positions: when a part or the whole view goes, their marks are released while the
 * text can still be reached through its node.
 */
#include "engine/views.h"

ct_Views::ct_Views(ct_TxtRows* text) { Add(text); }

ct_Views::~ct_Views() {
  // The texts still in the view are alive (their owner removes them before
  // destroying them), so the marks can be given back.
  while (p_Positions != nullptr) {
    // Unregister moves p_Positions on, which ends the loop. ReleaseMark comes before it and before
    // the fields are cleared, since it finds the text through po_View and u_Part.
    ct_ViewTP* pos = p_Positions;
    pos->ReleaseMark();
    pos->Unregister();
    pos->u_Part = 0;
    pos->po_View = nullptr;
  }
  DelAll();
}

uint16_t ct_Views::Add(ct_TxtRows* text) {
  void* item = text;
  return AddLast(&item);
}

uint16_t ct_Views::Remove(ct_TxtRows* text) {
  const uint16_t part = Find(text);
  // Two passes: marks must go while the node still leads to the text, but the new head is known
  // only after Delete, as the removed part may have been the head. Part 0 tags the positions in
  // between.
  for (ct_ViewTP* pos = p_Positions; pos != nullptr; pos = pos->p_NextInView)
    if (pos->u_Part == part) {
      pos->ReleaseMark();
      pos->u_Part = 0;
    }
  const uint16_t next = Delete(part);
  for (ct_ViewTP* pos = p_Positions; pos != nullptr; pos = pos->p_NextInView)
    if (pos->u_Part == 0) pos->u_Part = First();
  return next;
}

uint16_t ct_Views::Find(const ct_TxtRows* text) const {
  KB_REQUIRE(First() != 0 && GetLen() != 0, kb::mod::DListH, 95);
  for (uint16_t part = First(); part != 0; part = Next(part))
    if ((*this)[part] == text) return part;
  AssertFail(kb::mod::Views, 63);
}

uint16_t ct_Views::GetLaidOutLines(uint16_t part) const {
  return static_cast<uint16_t>(GetText(part)->o_LineStarts.GetLen());
}

uint32_t ct_Views::GetEstimatedLineCount() const {
  uint32_t sum = 0;
  for (uint16_t part = First(); part != 0; part = Next(part)) sum += GetText(part)->GetEstimatedLineCount();
  return sum;
}

uint32_t ct_Views::GetSegmentCount() const {
  uint32_t sum = 0;
  for (uint16_t part = First(); part != 0; part = Next(part)) sum += GetText(part)->GetSegCount();
  return sum;
}

uint16_t ct_Views::FindLine(uint32_t n) const {
  if (GetLen() == 0) return 0;
  uint32_t sum = 0;
  for (uint16_t part = First(); part != 0; part = Next(part)) {
    // With parts of 10, 0 and 5 lines, n = 11 passes the sums 10 and 10 and stops in the third
    // part; LineInText gives 1 for it.
    sum += GetLaidOutLines(part);
    if (n <= sum) return part;
  }
  return Last();
}

uint16_t ct_Views::LineInText(uint32_t n) const {
  KB_REQUIRE(First() != 0 && GetLen() != 0, kb::mod::DListH, 95);
  for (uint16_t part = First(); part != 0; part = Next(part)) {
    const uint16_t lines = GetLaidOutLines(part);
    if (lines >= n) return static_cast<uint16_t>(n);
    n -= lines;
  }
  return GetLaidOutLines(Last());
}
