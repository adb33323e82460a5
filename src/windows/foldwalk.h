// Folding the segments of a view by search: the fold run of the fold
// command over the view's texts with the fold parameters, and the ranges it
// hides. The run searches with a cursor of its own, so the window's cursor
// stays where it is; laying the texts out again afterwards is the caller's.
#pragma once

#include <cstdint>

#include "engine/selection.h"
#include "engine/viewpos.h"
#include "windows/searchwalk.h"

class ct_FoldWalk {
 public:
  ct_FoldWalk(ct_Views& view, const ct_Selection& block, ct_SearchProgress* progress = nullptr)
      : r_View(view), r_Block(block), po_Progress(progress) {}

  // Folds around the hits of the fold parameters' expressions in their
  // mode; 0 when the search has no scope (marked text without a block).
  // The folding already present stays: the caller removes it first when
  // the parameters say so.
  uint16_t FoldMatches(ct_FoldParams& params);
  // Hides the segments from `from` up to, not including, `to`; the last
  // segment of a text stays shown.
  static void FoldRange(ct_ViewSeg from, const ct_ViewSeg& to);
  // Shows every segment of every text of the view again.
  static void ShowAll(ct_Views& view);

  uint16_t b_Stopped = 0;  // the progress hook asked to stop

 private:
  ct_Views& r_View;
  const ct_Selection& r_Block;
  ct_SearchProgress* po_Progress = nullptr;
};
