// What the painting protocol needs from the GDI part of the layer, which
// defines these.
#pragma once

#include "platform/win/types.h"

namespace gdi_internal {

// A device context for painting the client area of hwnd, clipped to paint
// (client coordinates). BeginPaint returns it; EndPaint releases it.
HDC DcForWindowPaint(HWND hwnd, const RECT& paint);
void ReleaseWindowPaintDc(HWND hwnd, HDC hdc);
// Fills rect (client coordinates) of the DC with the brush; DefWindowProc's
// WM_ERASEBKGND uses it with the class background. Returns FALSE when it
// could not.
BOOL EraseWithBrush(HDC hdc, HBRUSH brush, const RECT& rect);

}  // namespace gdi_internal
