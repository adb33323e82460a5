// The standard scroll bars of a window: a 16-bit range and a thumb position.
// An empty range hides the bar, a non-empty one shows it again.
#include <algorithm>

#include "platform/win/state.h"

using namespace win::detail;

namespace {

ScrollBar* BarOf(HWND hwnd, int bar) {
  Window* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  if (bar == SB_VERT) return &w->vscroll;
  if (bar == SB_HORZ) return &w->hscroll;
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
  FrameChanged(*Find(hwnd));
  SetBarShown(hwnd, bar, min != max);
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
  if (b->pos != old) FrameChanged(*Find(hwnd));
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  ScrollBar* b = BarOf(hwnd, bar);
  return b != nullptr ? b->pos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) { SetBarShown(hwnd, bar, show != 0); }
