// Our 3-D look for the parts of a window's frame: the scroll bars (drawn
// alike in the frame and by the scroll-bar control), the caption buttons and
// a minimised window's tile.
// The same measures serve drawing and hit testing, so a press lands on the
// part that is drawn under it.
#pragma once

#include <string>

#include "platform/win/gdi.h"

namespace win::detail {
struct ScrollBar;
}

namespace win::ctl {

// Where the parts of a scroll bar lie along it, from its start: an arrow
// button at each end as long as the bar is thick (at most half its length),
// a square thumb in the track between them.
struct ScrollBarParts {
  int length = 0;  // the whole bar, arrows included
  int arrow = 0;   // each arrow button
  int thumbStart = 0;
  int thumbSize = 0;
  bool thumbShown = false;  // an empty range shows no thumb
};

ScrollBarParts MeasureScrollBar(int length, int thickness, const win::detail::ScrollBar& range);
// What a press `along` the bar does: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP,
// SB_PAGEDOWN, or SB_THUMBTRACK on the thumb.
WPARAM ScrollBarPartAt(const ScrollBarParts& parts, int along);
// The position that puts the thumb's start at `thumbStart`, in the range.
int ScrollPosForThumb(const ScrollBarParts& parts, const win::detail::ScrollBar& range, int thumbStart);
// The whole bar in `bar`: its track, both arrow buttons and the thumb.
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const win::detail::ScrollBar& range);

enum class Pointing { Up, Down, Left, Right };
// A solid triangle of four rows (or columns) centred on `centre`.
void DrawTriangle(HDC dc, POINT centre, Pointing direction);

enum class CaptionGlyph { SystemMenu, Minimize, Maximize, Restore };
// A raised caption button in `box` with its glyph, outlined in black.
void DrawCaptionButton(HDC dc, const RECT& box, CaptionGlyph glyph);

// A minimised window filling `box`: a small framed window picture and the
// title below it, on the caption's colour when the window is active.
void DrawIconicWindow(HDC dc, const RECT& box, const std::string& title, bool active);

}  // namespace win::ctl
