// A minimised window in our look: a grey tile with a black outline holding
// a small framed picture of a window (its caption strip in the caption's
// colour) and, below it, as much of the title as fits. Everything stays
// inside the tile, so the icon places of the MDI arrangement hold it whole.
#include <algorithm>

#include "platform/win/ctl_common.h"
#include "platform/win/frame_look.h"

namespace win::ctl {

namespace {

constexpr int kPictureWidth = 22;
constexpr int kPictureHeight = 14;

// A framed window picture: caption strip, white page, two lines of text.
void WindowPicture(HDC dc, const RECT& r, bool active) {
  FillSolid(dc, r, kDark);
  RECT page{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  FillSolid(dc, page, kWindow);
  FillSolid(dc, RECT{page.left, page.top, page.right, page.top + 3}, active ? kHighlight : kShadow);
  FillSolid(dc, RECT{page.left + 2, page.top + 5, page.right - 3, page.top + 6}, kShadow);
  FillSolid(dc, RECT{page.left + 2, page.top + 8, page.right - 7, page.top + 9}, kShadow);
}

}  // namespace

void DrawIconicWindow(HDC dc, const RECT& box, const std::string& title, bool active) {
  FillSolid(dc, box, kFace);
  Bevel(dc, box, kDark, kDark);
  RECT inner{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (inner.right - inner.left < kPictureWidth || inner.bottom - inner.top < kPictureHeight + 1) return;
  int left = (inner.left + inner.right - kPictureWidth) / 2;
  RECT picture{left, inner.top + 1, left + kPictureWidth, inner.top + 1 + kPictureHeight};
  WindowPicture(dc, picture, active);

  RECT band{inner.left, picture.bottom + 1, inner.right, inner.bottom};
  if (band.bottom <= band.top) return;
  if (active) FillSolid(dc, band, kHighlight);
  SaveDC(dc);
  IntersectClipRect(dc, band.left, band.top, band.right, band.bottom);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, active ? kHighlightText : kText);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int width = LOWORD(GetTextExtent(dc, title.c_str(), static_cast<int>(title.size())));
  // Centred when it fits; a longer title shows its start.
  int x = width <= band.right - band.left ? (band.left + band.right - width) / 2 : band.left + 1;
  int y = band.top + std::max(0, (band.bottom - band.top - tm.tmHeight) / 2);
  TextOut(dc, x, y, title.c_str(), static_cast<int>(title.size()));
  RestoreDC(dc, -1);
}

}  // namespace win::ctl
