// Window DCs: the screen surface seen through a window's client area, for
// BeginPaint (through paint_dc.h) and GetDC.
#include "platform/present/presenter.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/paint_dc.h"
#include "platform/win/user.h"

using namespace gdi_internal;

namespace {

// The window's client area on the screen, limited to `clip` (client coordinates).
HDC MakeWindowDc(HWND hwnd, const RECT* clip) {
  if (!IsWindow(hwnd)) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  POINT corner{0, 0};
  ClientToScreen(hwnd, &corner);
  DcObj dc;
  dc.kind = DcKind::Window;
  dc.device = gdi::ScreenFontDevice();
  dc.hwnd = hwnd;
  dc.origin = corner;
  dc.visible = ToDevice(dc, client);
  if (clip) dc.visible = dc.visible.Intersect(ToDevice(dc, *clip));
  return NewDc(std::move(dc));
}

void FreeWindowDc(HDC h) {
  DcObj* dc = Dc(h);
  if (dc && (dc->kind == DcKind::Window || dc->kind == DcKind::Screen)) Free(h);
}

}  // namespace

namespace gdi_internal {

HDC DcForWindowPaint(HWND hwnd, const RECT& paint) { return MakeWindowDc(hwnd, &paint); }

void ReleaseWindowPaintDc(HWND, HDC h) { FreeWindowDc(h); }

BOOL EraseWithBrush(HDC h, HBRUSH brush, const RECT& rect) { return FillRect(h, &rect, brush) ? TRUE : FALSE; }

}  // namespace gdi_internal

HDC GetDC(HWND hwnd) {
  if (hwnd == 0) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  return MakeWindowDc(hwnd, nullptr);
}

int ReleaseDC(HWND, HDC h) {
  DcObj* dc = Dc(h);
  if (!dc || (dc->kind != DcKind::Window && dc->kind != DcKind::Screen)) return 0;
  FreeWindowDc(h);
  return 1;
}
