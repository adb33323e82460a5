#include "windows/foldwalk.h"

#include "engine/cursor.h"
#include "engine/txtrows.h"

void ct_FoldWalk::ShowAll(ct_Views& view) {
  for (uint16_t part = view.First(); part != 0; part = view.Next(part)) view.GetText(part)->ShowAllSegs();
}

void ct_FoldWalk::FoldRange(ct_ViewSeg from, const ct_ViewSeg& to) {
  while (from < to) {
    // Segment 0 is a broken precondition, which HideSeg reports; the last
    // segment stays shown.
    from.po_View->GetText(from.u_Part)->HideSeg(from.u_Segment);
    if (!from.Next(0)) break;
  }
}

uint16_t ct_FoldWalk::FoldMatches(ct_FoldParams& f) {
  ct_ViewSeg a(r_View);
  ct_ViewSeg b(r_View);
  ct_Cursor run(r_View);
  run.GoViewStart();
  f.b_FirstExpr = 1;
  ct_SearchWalk walk(r_Block, po_Progress);
  if (!walk.SearchOrigin(f, run)) return 0;
  const int mode = f.i_Mode;
  while (walk.MatchAtCursor(f, run) >= 0) {
    const bool first = f.b_FirstExpr != 0;
    ct_ViewSeg hit(r_View);
    hit.u_Part = run.u_Part;
    hit.u_Segment = run.GetTextPos().u_Seg;
    // The kept or folded range around the hit: from `a` (the hit, or in
    // mode 3 the segment after a first-expression hit, moved up by the
    // segments above) to `b`, excluded (the segment after the hit, or in
    // mode 3 a second-expression hit, moved down by the segments below).
    // The context never leaves the hit's text.
    if (!(mode == 3 && !first)) {
      a = hit;
      if (mode == 3) a.Next(0);
      for (int i = 0; i < f.i_Above && a.Prev(1); ++i) {
      }
    }
    if (mode == 2 || (mode == 4 && first)) FoldRange(b, a);
    if (!(mode == 3 && first)) {
      b = hit;
      if (mode != 3) b.Next(1);
      for (int i = 0; i < f.i_Below && b.Next(1); ++i) {
      }
    }
    if (mode == 1 || (mode == 3 && !first)) FoldRange(a, b);
    if (f.NeedsSecondExpression()) f.b_FirstExpr = first ? 0 : 1;
    // A run cursor in a segment just folded moves on to the next shown
    // one, where the search goes on; otherwise one character on.
    if (run.Normalize() && !walk.StepSearchStart(f, run, 0)) break;
  }
  b_Stopped = walk.b_Stopped;
  // A stopped run folds nothing it has not searched.
  if (b_Stopped) return 1;
  a.Last();
  if (mode == 2 || mode == 4) FoldRange(b, a);
  return 1;
}
