// The caret: one per system, owned by one window.
#include "platform/win/state.h"

using namespace win::detail;

namespace win::detail {
void CaretWindowGone(HWND hwnd) {
  if (S().caret.owner == hwnd) S().caret = Caret{};
}
}  // namespace win::detail

void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd)) return;
  Caret& c = S().caret;
  c = Caret{};
  c.owner = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
}

void DestroyCaret() { S().caret = Caret{}; }

void ShowCaret(HWND hwnd) {
  Caret& c = S().caret;
  if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner)) return;
  if (c.hideCount > 0) --c.hideCount;  // never below zero
}

void HideCaret(HWND hwnd) {
  Caret& c = S().caret;
  if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner)) return;
  ++c.hideCount;
}

void SetCaretPos(int x, int y) {
  Caret& c = S().caret;
  if (c.owner != 0) c.pos = POINT{x, y};
}

void GetCaretPos(POINT* point) {
  if (point != nullptr) *point = S().caret.pos;
}

void SetCaretBlinkTime(UINT ms) { S().caretBlinkTime = ms > 0 ? ms : 1; }
UINT GetCaretBlinkTime() { return S().caretBlinkTime; }

namespace win {

CaretInfo GetCaretInfo() {
  const detail::Caret& c = detail::S().caret;
  CaretInfo info;
  info.owner = c.owner;
  info.rect = RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  info.shown = c.owner != 0 && c.hideCount == 0 && IsWindowVisible(c.owner);
  // It blinks on the real clock only; on the virtual clock it is always on.
  info.visibleNow = info.shown;
  if (info.shown && detail::S().realClock)
    info.visibleNow = (detail::Now() / detail::S().caretBlinkTime) % 2 == 0;
  return info;
}

}  // namespace win
