// The scroll bars of a window (SB_VERT, SB_HORZ) and of a scroll bar control
// (SB_CTL): a 16-bit range and a thumb position. An empty range hides a
// window's bar, a non-empty one shows it again; a control stays as it is and
// repaints its thumb.
#include <algorithm>

#include "platform/win/ctl_common.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

ScrollBar* BarOf(HWND hwnd, int bar) {
  Window* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  if (bar == SB_VERT) return &w->vscroll;
  if (bar == SB_HORZ) return &w->hscroll;
  if (bar == SB_CTL) return win::ctl::ScrollBarRecord(hwnd);
  return nullptr;
}

void SetBarShown(HWND hwnd, int bar, bool show) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL | WS_HSCROLL;
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  if (style == w->style) return;
  PlaceWindow(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
              [style](Window& changed) { changed.style = style; });
}

// A window's bars are drawn with its frame; a control paints its own.
void Redraw(HWND hwnd, int bar) {
  if (bar == SB_CTL) InvalidateRect(hwnd, nullptr, FALSE);
  else FrameChanged(*Find(hwnd));
}

}  // namespace

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL) {
  ScrollBar* b = BarOf(hwnd, bar);
  if (b == nullptr) return;
  // The range is 16-bit: its ends and its width stay within 32767.
  min = std::clamp(min, -32767, 32767);
  max = std::clamp(max, -32767, 32767);
  if (max - min > 32767) max = min + 32767;
  if (max < min) max = min;
  b->min = min;
  b->max = max;
  b->pos = std::clamp(b->pos, min, max);
  Redraw(hwnd, bar);
  if (bar != SB_CTL) SetBarShown(hwnd, bar, min != max);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  ScrollBar* b = BarOf(hwnd, bar);
  if (min != nullptr) *min = b != nullptr ? b->min : 0;
  if (max != nullptr) *max = b != nullptr ? b->max : 0;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  ScrollBar* b = BarOf(hwnd, bar);
  if (b == nullptr) return 0;
  int old = b->pos;
  b->pos = std::clamp(pos, b->min, b->max);
  if (b->pos != old) {
    if (bar == SB_CTL) Redraw(hwnd, bar);
    else BarsChanged(*Find(hwnd), bar);
  }
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBar* b = BarOf(hwnd, bar);
  return b != nullptr ? b->pos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) {
    if (win::ctl::ScrollBarRecord(hwnd) != nullptr) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  SetBarShown(hwnd, bar, show != 0);
}
