/*
 * Walks a view's segments and passes the unsearched ones to the terminology link, one at a time.
 * ContinueSearch finds the next segment and posts a ready message, OnSearchReady sends it, and
 * OnSearchResult takes the answer and calls ContinueSearch again. These steps share the search
 * position and the pending, in-flight and ready fields, which decide whether an answer still
 * counts.
 */
#include "translation/bgsearch.h"

#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "translation/termlink.h"

using namespace engine;

ct_BackgroundSearch::ct_BackgroundSearch(ct_Views& view, ct_SearchHost& host, ct_TermLink& link)
    : o_SearchPos(view), o_RestartPos(view), r_View(view), r_Host(host), r_Link(link) {}

ct_Row& ct_BackgroundSearch::RowAt(const ct_ViewSeg& pos) const {
  return r_View.GetText(pos.u_Part)->GetRow(pos.u_Segment);
}

void ct_BackgroundSearch::ContinueSearch() {
  if (u_SearchOn == 0 || u_Complete == 1) return;
  // StartSearchAt and Edited only note the restart; the position moves here, at the start of a
  // step. Clearing u_Wrapped allows one more turn past the end.
  if (u_RestartPending) {
    u_Wrapped = 0;
    u_Pending = 0;
    o_SearchPos.u_Part = o_RestartPos.u_Part;
    o_SearchPos.u_Segment = o_RestartPos.u_Segment;
    o_SearchPos.Normalize();
    u_RestartPending = 0;
    u_Moved = 1;
  }
  NextSearchSegment();
  // Without the link the position still advances, but nothing is posted; BecomeActiveClient takes
  // it up from there.
  if (u_Complete == 0 && u_Active == 1) {
    b_ReadyOut = true;
    r_Link.PostSearchReady();
  }
}

void ct_BackgroundSearch::NextSearchSegment() {
  u_Pending = 0;
  // Reaching the end wraps to the start once; a second end completes the search. Started at
  // segment 5 of 8, it checks 5 to 8, then 1 to 8, where rows already flagged are skipped.
  while (RowAt(o_SearchPos).GetFlags() & kRowSearched) {
    u_Moved = 1;
    if (o_SearchPos.Next(0) == 0) {
      if (u_Wrapped == 1) {
        u_Complete = 1;
        return;
      }
      u_Wrapped = 1;
      o_SearchPos.First();
    }
  }
  if (u_Moved == 1) {
    u_Moved = 0;
    if (u_LiveDisplay == 1)
      u_TermsToTarget = r_Host.IsTranslatedInTarget(o_SearchPos.u_Segment, o_SearchPos.u_Part) ? 0 : 1;
  }
}

void ct_BackgroundSearch::OnSearchReady() {
  b_ReadyOut = false;
  ++u_Pending;
  ++u_InFlight;
  ++u_Handed;
  if (!r_Link.SendSegment(RowAt(o_SearchPos), 1)) {
    --u_InFlight;
  }
}

void ct_BackgroundSearch::OnSearchResult(LPARAM lParam) {
  if (u_InFlight > 0) --u_InFlight;
  if (u_Pending == 0 || u_Active != 1) {
    // Dropped: its segment was edited, or the search restarted. With
    // nothing else on its way the search asks again.
    if (u_Active == 1 && !b_ReadyOut && u_InFlight == 0) ContinueSearch();
    return;
  }
  u_Pending = 0;
  // A nonzero low word means there is a marked segment to read back. Zero only sets the searched
  // flag, without which the next step would stop at the same row again.
  if (LOWORD(static_cast<DWORD>(lParam)) != 0) {
    r_Link.ReadSegment(RowAt(o_SearchPos));
    if (u_LiveDisplay == 1 && r_Host.IsCursorSegment(o_SearchPos.u_Segment, o_SearchPos.u_Part))
      r_Host.ShowSegmentTerms(o_SearchPos, u_TermsToTarget);
    r_Host.SegmentMarked(o_SearchPos.u_Segment, o_SearchPos.u_Part);
  } else {
    RowAt(o_SearchPos).u_Flags |= kRowSearched;
  }
  if (u_Active == 1) ContinueSearch();
}

void ct_BackgroundSearch::OnClientLost() {
  u_Active = 0;
  u_Pending = 0;
  b_ReadyOut = false;
}

void ct_BackgroundSearch::BecomeActiveClient() {
  if (r_Link.SetActiveClient(r_Host.SearchWindow()) == 0 && u_Active == 1) return;
  u_Active = 1;
  b_ReadyOut = false;
  ContinueSearch();
}

void ct_BackgroundSearch::StartSearchAt(uint16_t segment, uint16_t part) {
  o_SearchPos.First();
  u_Complete = 0;
  u_Wrapped = 0;
  u_Pending = 0;
  o_RestartPos.u_Part = part;
  o_RestartPos.u_Segment = segment;
  u_RestartPending = 1;
  ContinueSearch();
}

void ct_BackgroundSearch::Edited(uint16_t part, uint16_t first, uint16_t last) {
  ct_TxtRows* text = r_View.GetText(part);
  const uint16_t count = text->GetSegCount();
  // Segments count from 1, so 0 is refused; a last beyond the end is cut to the count.
  if (first == 0 || first > count) return;
  if (last > count) last = count;
  u_Pending = 0;
  const ct_TextPos to{last, static_cast<int16_t>(text->GetRow(last).GetLen() - 1)};
  text->ClearAttr(ct_TextPos{first, 0}, to, kAttrHit, 1);
  // Behind the search position: one more pass from the view's start.
  ct_ViewSeg edited(r_View);
  edited.u_Part = part;
  edited.u_Segment = first;
  if (edited < o_SearchPos) u_Wrapped = 0;
  // A finished search takes the edited segments up again.
  if (u_Complete == 1 && u_SearchOn == 1 && u_Active == 1 && u_InFlight == 0 && !b_ReadyOut) {
    u_Complete = 0;
    o_RestartPos.u_Part = part;
    o_RestartPos.u_Segment = first;
    u_RestartPending = 1;
    ContinueSearch();
  }
}
