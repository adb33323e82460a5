// Caption buttons in our 3-D look: a raised grey box with a black outline
// and its glyph in the middle (the system-menu bar, the minimise and
// maximise triangles, the restore pair).
#include "platform/win/ctl_common.h"
#include "platform/win/frame_look.h"

namespace win::ctl {

namespace {

RECT Inset(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A short bar with a drop shadow, as wide as a triangle's base and more.
void SystemMenuBar(HDC dc, POINT c) {
  RECT bar{c.x - 5, c.y - 1, c.x + 6, c.y + 2};
  FillSolid(dc, RECT{bar.left + 1, bar.bottom, bar.right + 1, bar.bottom + 1}, kShadow);
  FillSolid(dc, RECT{bar.right, bar.top + 1, bar.right + 1, bar.bottom}, kShadow);
  FillSolid(dc, bar, kDark);
  FillSolid(dc, Inset(bar, 1), kLight);
}

}  // namespace

void DrawCaptionButton(HDC dc, const RECT& box, CaptionGlyph glyph) {
  if (box.right - box.left < 4 || box.bottom - box.top < 4) return;
  FillSolid(dc, box, kFace);
  Bevel(dc, box, kDark, kDark);
  RECT raised = Inset(box, 1);
  Bevel(dc, raised, kLight, kShadow);
  Bevel(dc, Inset(raised, 1), kFace, kShadow);
  POINT c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  switch (glyph) {
    case CaptionGlyph::SystemMenu: SystemMenuBar(dc, c); break;
    case CaptionGlyph::Minimize: DrawTriangle(dc, c, Pointing::Down); break;
    case CaptionGlyph::Maximize: DrawTriangle(dc, c, Pointing::Up); break;
    case CaptionGlyph::Restore:
      DrawTriangle(dc, POINT{c.x, c.y - 3}, Pointing::Up);
      DrawTriangle(dc, POINT{c.x, c.y + 3}, Pointing::Down);
      break;
  }
}

}  // namespace win::ctl
