// Update regions and the painting protocol.
#include <algorithm>

#include "platform/win/gdi_log.h"
#include "platform/win/paint_dc.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Keeps each window's update region as a list of disjoint client rectangles and turns it into
// painting. Invalidation adds to the region, and validation or BeginPaint takes away from it.
// WM_PAINT is never queued here: TakePaint makes one up whenever a visible window still has a
// region. BeginPaint hands out the region's bounds and a device context, and EndPaint must follow
// to release the context and bring the caret back.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not overlap give an inverted result, so callers test it with Empty.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

RECT ClientBounds(const Window& w) {
  RECT c = ClientRectInWindow(w);
  return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// Removes cut from every rectangle of the region, splitting what remains
// into at most four pieces each.
void Subtract(std::vector<RECT>& region, const RECT& cut) {
  std::vector<RECT> out;
  for (const RECT& r : region) {
    RECT i = Intersect(r, cut);
    if (Empty(i)) {
      out.push_back(r);
      continue;
    }
    // The top and bottom strips take the full width and the side pieces only the height of the
    // overlap, so no two pieces overlap. Cutting {2,3,5,6} from {0,0,10,10} leaves {0,0,10,3},
    // {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  region.swap(out);
}

RECT Bounds(const std::vector<RECT>& region) {
  RECT b{};
  // Without this flag the zero rectangle would stretch the bounds to the origin. An empty region
  // returns that zero rectangle.
  bool first = true;
  for (const RECT& r : region) {
    if (first) {
      b = r;
      first = false;
    } else {
      b = RECT{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
               std::max(b.bottom, r.bottom)};
    }
  }
  return b;
}

// Depth-first in z-order: the first visible window that needs painting.
HWND FindPaintable(HWND hwnd, HWND filter) {
  Window* w = Find(hwnd);
  // A hidden or dead window also rules out everything below it.
  if (w == nullptr || w->dead || !(w->style & WS_VISIBLE)) return 0;
  if (hwnd != S().desktop && HasUpdate(*w) && (filter == 0 || filter == hwnd)) return hwnd;
  // A minimized window can be painted itself, but its children are not searched.
  if (w->style & WS_MINIMIZE) return 0;
  if (Composing()) {  // lower windows first, so that the upper ones end on top
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
      if (HWND p = FindPaintable(*it, filter)) return p;
    return 0;
  }
  for (HWND c : w->children)
    if (HWND p = FindPaintable(c, filter)) return p;
  return 0;
}

}  // namespace

namespace win::detail {

void AddUpdate(Window& w, const RECT& rect, bool erase) {
  RECT r = Intersect(rect, ClientBounds(w));
  // An area outside the client adds nothing and leaves erasePending as it was.
  if (Empty(r)) return;
  Subtract(w.update, r);  // keeps the pieces disjoint
  w.update.push_back(r);
  // Only ever set here: a later invalidation without erase does not cancel an erase already asked
  // for.
  if (erase) w.erasePending = true;
}

bool HasUpdate(const Window& w) { return !w.update.empty(); }

bool TakePaint(MSG* out, HWND filter, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  DrawPendingFrames();
  // The region is left in place, so the same window is found again until it is painted or
  // validated.
  HWND h = FindPaintable(S().desktop, filter);
  if (h == 0) return false;
  *out = MSG{};
  out->hwnd = h;
  out->message = WM_PAINT;
  out->time = GetTickCount();
  out->pt = S().cursorPos;
  return true;
}

}  // namespace win::detail

namespace {
void LogUpdate(gdi::GdiOp::Kind kind, HWND hwnd, const RECT* rect) {
  if (!gdi::GdiLogRunning()) return;
  gdi::GdiOp op;
  op.kind = kind;
  op.hwnd = hwnd;
  if (rect != nullptr) op.rect = *rect;
  op.rectWhole = rect == nullptr;
  gdi::LogGdiOp(std::move(op));
}
}  // namespace

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead) return;
  LogUpdate(gdi::GdiOp::Kind::Invalidate, hwnd, rect);
  AddUpdate(*w, rect != nullptr ? *rect : ClientBounds(*w), erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  LogUpdate(gdi::GdiOp::Kind::Validate, hwnd, rect);
  if (rect == nullptr) {
    w->update.clear();
    w->erasePending = false;
    return;
  }
  // A partial validation keeps the pending erase until the last piece of the region is gone.
  Subtract(w->update, *rect);
  if (w->update.empty()) w->erasePending = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  RECT b = w->update.empty() ? RECT{} : Bounds(w->update);
  if (rect != nullptr) *rect = b;
  if (erase && w->erasePending && !w->update.empty()) {
    // The erase happens now, as BeginPaint would do it.
    HDC dc = gdi_internal::DcForWindowPaint(hwnd, b);
    // A nonzero answer means the background was erased, so BeginPaint need not ask again. The
    // region itself stays.
    if (SendMessage(hwnd, WM_ERASEBKGND, dc, 0) != 0)
      if (Window* again = Find(hwnd)) again->erasePending = false;
    gdi_internal::ReleaseWindowPaintDc(hwnd, dc);
  }
  return w->update.empty() ? FALSE : TRUE;
}

void UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead || !IsWindowVisible(hwnd) || !HasUpdate(*w)) return;
  MSG m;
  m.hwnd = hwnd;
  m.message = WM_PAINT;
  // Goes straight to the window procedure, ahead of anything waiting in the queue.
  DispatchMessage(&m);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (w == nullptr || ps == nullptr) return 0;
  *ps = PAINTSTRUCT{};
  ps->rcPaint = w->update.empty() ? RECT{} : Bounds(w->update);
  bool erase = w->erasePending;
  // Cleared before WM_ERASEBKGND is sent and before the caller draws, so an invalidation made
  // meanwhile survives and leads to another WM_PAINT.
  w->update.clear();
  w->erasePending = false;
  w->painting = true;
  // Hidden so that drawing does not collide with the caret. EndPaint shows it again.
  if (S().caret.owner == hwnd) HideCaret(hwnd);
  ps->hdc = gdi_internal::DcForWindowPaint(hwnd, ps->rcPaint);
  // fErase tells the painter that the background still needs erasing.
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, ps->hdc, 0) != 0 ? FALSE : TRUE;
  return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (ps != nullptr) gdi_internal::ReleaseWindowPaintDc(hwnd, ps->hdc);
  if (w == nullptr) return;
  // The painting flag pairs this with the HideCaret of BeginPaint, so a stray EndPaint does not
  // show the caret.
  if (w->painting && S().caret.owner == hwnd) ShowCaret(hwnd);
  w->painting = false;
  if (Composing() && ps != nullptr && ps->rcPaint.right > ps->rcPaint.left) {
    RECT area = ps->rcPaint;
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    // When composing, this drawing may have covered windows above, so they are repainted over the
    // same area in screen coordinates. With the client origin at (100,200), {10,10,50,30} becomes
    // {110,210,150,230}.
    RepaintAbove(hwnd, RECT{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y}, true);
  }
}

BOOL LockWindowUpdate(HWND) { return TRUE; }
