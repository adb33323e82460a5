// Weak stand-ins for the painting hooks of the GDI part (see paint_dc.h):
// the GDI part's own definitions replace them at link time.
#include "platform/win/paint_dc.h"

namespace gdi_internal {

__attribute__((weak)) HDC DcForWindowPaint(HWND, const RECT&) { return 0; }
__attribute__((weak)) void ReleaseWindowPaintDc(HWND, HDC) {}
__attribute__((weak)) BOOL EraseWithBrush(HDC, HBRUSH, const RECT&) { return FALSE; }

}  // namespace gdi_internal
