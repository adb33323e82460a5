// Scroll bars in our 3-D look: a pale track, raised arrow buttons at both
// ends and a raised square thumb, placed by one set of measures.
#include <algorithm>

#include "platform/win/ctl_common.h"
#include "platform/win/frame_look.h"
#include "platform/win/state.h"

namespace win::ctl {

namespace {

constexpr COLORREF kTrack = RGB(0xE0, 0xE0, 0xE0);

void ArrowButton(HDC dc, const RECT& box, Pointing direction) {
  FillSolid(dc, box, kFace);
  Bevel(dc, box, kLight, kShadow);
  DrawTriangle(dc, POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, direction);
}

}  // namespace

// Needs range.min <= range.max, as std::clamp does. Example: length 100, thickness 16, range 0 to
// 50, pos 25 gives arrows of 16, a thumb of 16 and a travel of 52, so the thumb starts at 16 + 25
// * 52 / 50 = 42.
ScrollBarParts MeasureScrollBar(int length, int thickness, const win::detail::ScrollBar& range) {
  ScrollBarParts p;
  p.length = std::max(0, length);
  // A short bar gives all its length to the arrows: length 20 at thickness 16 makes two arrows of
  // 10 and leaves no thumb.
  p.arrow = std::clamp(thickness, 0, p.length / 2);
  int between = p.length - 2 * p.arrow;
  p.thumbSize = std::min(p.arrow, between);
  int travel = between - p.thumbSize;
  // At least 1, since MulDiv returns -1 for a zero divisor; an empty range then puts the thumb at
  // the start of the track.
  int span = std::max(1, range.max - range.min);
  p.thumbStart = p.arrow + MulDiv(std::clamp(range.pos, range.min, range.max) - range.min, travel, span);
  p.thumbShown = range.max > range.min && p.thumbSize > 0;
  return p;
}

// The arrows are tested first, so positions before or beyond the bar count as arrows. With the
// measures 100, 16 and 42 from above, 16 to 41 pages up, 42 to 57 is the thumb and 58 to 83 pages
// down.
WPARAM ScrollBarPartAt(const ScrollBarParts& p, int along) {
  if (along < p.arrow) return SB_LINEUP;
  if (along >= p.length - p.arrow) return SB_LINEDOWN;
  if (along < p.thumbStart) return SB_PAGEUP;
  if (along >= p.thumbStart + p.thumbSize) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// The inverse of the thumb placement in MeasureScrollBar: start 42 gives (42 - 16) * 50 / 52 = 25.
// The clamp holds a thumb dragged past either end of the track at the range's limit.
int ScrollPosForThumb(const ScrollBarParts& p, const win::detail::ScrollBar& range, int thumbStart) {
  int travel = std::max(1, p.length - 2 * p.arrow - p.thumbSize);
  return std::clamp(range.min + MulDiv(thumbStart - p.arrow, range.max - range.min, travel), range.min, range.max);
}

void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const win::detail::ScrollBar& range) {
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  if (length <= 0 || thickness <= 0) return;
  FillSolid(dc, bar, kTrack);
  ScrollBarParts p = MeasureScrollBar(length, thickness, range);
  auto box = [&](int from, int size) {
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + from + size}
                    : RECT{bar.left + from, bar.top, bar.left + from + size, bar.bottom};
  };
  ArrowButton(dc, box(0, p.arrow), vertical ? Pointing::Up : Pointing::Left);
  ArrowButton(dc, box(p.length - p.arrow, p.arrow), vertical ? Pointing::Down : Pointing::Right);
  if (p.thumbShown) {
    RECT thumb = box(p.thumbStart, p.thumbSize);
    FillSolid(dc, thumb, kFace);
    Bevel(dc, thumb, kLight, kShadow);
  }
}

void DrawTriangle(HDC dc, POINT centre, Pointing direction) {
  int cx = centre.x, cy = centre.y;
  for (int i = 0; i < 4; ++i) {
    bool widestFirst = direction == Pointing::Down || direction == Pointing::Right;
    // `d` is how far the row is cut in at both ends: 0 to 3 gives widths 7, 5, 3 and 1, and
    // pointing up or left runs through them backwards.
    int d = widestFirst ? i : 3 - i;
    if (direction == Pointing::Up || direction == Pointing::Down)
      FillSolid(dc, RECT{cx - 3 + d, cy - 2 + i, cx + 4 - d, cy - 1 + i}, kText);
    else
      FillSolid(dc, RECT{cx - 2 + i, cy - 3 + d, cx - 1 + i, cy + 4 - d}, kText);
  }
}

}  // namespace win::ctl
