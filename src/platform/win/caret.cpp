// The caret: one per system, owned by one window. It is drawn by inverting
// its rectangle in the owner's client area, so drawing it twice removes it;
// on the real clock it blinks.
#include "platform/win/gdi.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// What is on the screen now, kept apart from the wanted state in S().caret. Once the caret has
// moved, only this still knows which rectangle to invert back.
struct Drawn {
  HWND owner = 0;
  RECT rect{};
  bool on = false;
};
Drawn g_Drawn;

void Invert(HWND hwnd, const RECT& r) {
  if (!IsWindow(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (dc == 0) return;
  InvertRect(dc, &r);
  ReleaseDC(hwnd, dc);
}

// The one test for whether the caret should be seen at a given time; off the real clock it does
// not blink.
bool WantedOn(const Caret& c, uint64_t now) {
  if (c.owner == 0 || c.hideCount != 0 || !IsWindowVisible(c.owner)) return false;
  if (!S().realClock) return true;
  // Even periods are on: with a blink time of 500, the caret shows from 0 to 499 and is off from
  // 500 to 999.
  return (now / S().caretBlinkTime) % 2 == 0;
}

}  // namespace

namespace win::detail {

// Forgets the caret without inverting it back.
void CaretWindowGone(HWND hwnd) {
  if (g_Drawn.owner == hwnd) g_Drawn = Drawn{};
  if (S().caret.owner == hwnd) S().caret = Caret{};
}

// Brings the screen in line with the caret's state.
void DrawCaret() {
  const Caret& c = S().caret;
  bool on = WantedOn(c, Now());
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  // The old rectangle goes first, in its old owner. Inverting the new one instead would leave a
  // mark at the old place and another at the new.
  if (g_Drawn.on && (!on || g_Drawn.owner != c.owner || g_Drawn.rect != r)) {
    Invert(g_Drawn.owner, g_Drawn.rect);
    g_Drawn.on = false;
  }
  if (on && !g_Drawn.on) {
    Invert(c.owner, r);
    g_Drawn = Drawn{c.owner, r, true};
  }
}

uint64_t NextCaretBlink() {
  const Caret& c = S().caret;
  if (!S().realClock || c.owner == 0 || c.hideCount != 0) return kNever;
  uint64_t period = S().caretBlinkTime;
  // The next multiple of the period after now, the moment at which WantedOn changes: with 500,
  // both 1000 and 1499 give 1500.
  return (Now() / period + 1) * period;
}

}  // namespace win::detail

void CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd)) return;
  // Takes a caret of any window off the screen before the new one replaces it.
  DestroyCaret();
  Caret& c = S().caret;
  c.owner = hwnd;
  // A width or height of zero or less becomes that of a window border. The bitmap is not used.
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
}

void DestroyCaret() {
  // With the state cleared there is no owner, so DrawCaret only erases.
  S().caret = Caret{};
  DrawCaret();
}

void ShowCaret(HWND hwnd) {
  Caret& c = S().caret;
  // A handle of 0 stands for whichever window owns the caret; another window's call is ignored.
  if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner)) return;
  if (c.hideCount > 0) --c.hideCount;  // never below zero
  DrawCaret();
}

void HideCaret(HWND hwnd) {
  Caret& c = S().caret;
  if (c.owner == 0 || (hwnd != 0 && hwnd != c.owner)) return;
  // Hides add up: after two of them, two ShowCaret calls are needed.
  ++c.hideCount;
  DrawCaret();
}

void SetCaretPos(int x, int y) {
  Caret& c = S().caret;
  if (c.owner == 0) return;
  c.pos = POINT{x, y};
  DrawCaret();
}

void GetCaretPos(POINT* point) {
  if (point != nullptr) *point = S().caret.pos;
}

// At least 1, because the blink time is used as a divisor.
void SetCaretBlinkTime(UINT ms) { S().caretBlinkTime = ms > 0 ? ms : 1; }
UINT GetCaretBlinkTime() { return S().caretBlinkTime; }

namespace win {

CaretInfo GetCaretInfo() {
  const detail::Caret& c = detail::S().caret;
  CaretInfo info;
  info.owner = c.owner;
  info.rect = RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  // Leaves the blinking out, so it can be true while visibleNow is false.
  info.shown = c.owner != 0 && c.hideCount == 0 && IsWindowVisible(c.owner);
  info.visibleNow = WantedOn(c, detail::Now());
  return info;
}

}  // namespace win
