// Activation, keyboard focus, mouse capture and enabling.
#include <algorithm>

#include "platform/win/state.h"

using namespace win::detail;

namespace win::detail {

// Moves a top-level window to the top, with the windows it owns still above it.
void RaiseTopLevel(HWND top) {
  Window* d = Find(S().desktop);
  if (d == nullptr) return;
  auto& sib = d->children;
  std::vector<HWND> owned;
  // Collects only the windows owned directly by `top`, in their present order. The front of the
  // list is the topmost window: raising P in [A, P, o1, B, o2], where P owns o1 and o2, gives [o1,
  // o2, P, A, B].
  for (HWND h : sib)
    if (Window* o = Find(h); o != nullptr && h != top && o->owner == top) owned.push_back(h);
  sib.erase(std::remove_if(sib.begin(), sib.end(),
                           [&](HWND h) { return h == top || std::find(owned.begin(), owned.end(), h) != owned.end(); }),
            sib.end());
  sib.insert(sib.begin(), top);
  sib.insert(sib.begin(), owned.begin(), owned.end());
}

}  // namespace win::detail

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  HWND top = TopLevelOf(hwnd);
  if (top == 0 || Find(top)->dead) return 0;
  HWND old = s.active;
  if (top == old) return old;
  if (Window* o = Find(old)) {
    // Recorded before the messages below go out, because their handlers may move the focus.
    if (s.focus != 0 && (s.focus == old || IsChild(old, s.focus))) o->lastFocus = s.focus;
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(top, IsIconic(old) ? 1 : 0));
  }
  // The handlers of the old window may have destroyed `top`; in that case s.active has not been
  // changed yet.
  if (!IsWindow(top)) return old;
  // Set before WM_ACTIVATE is sent, so a handler that calls SetFocus on a window inside `top`
  // finds it active already and does not start a second activation.
  s.active = top;
  RaiseTopLevel(top);  // the active window comes to the top
  SendMessage(top, WM_NCACTIVATE, TRUE, 0);
  SendMessage(top, WM_ACTIVATE, WA_ACTIVE, MAKELONG(IsWindow(old) ? old : 0, IsIconic(top) ? 1 : 0));
  // A procedure that keeps the focus out of its window leaves none behind in
  // the window that lost the activation.
  if (s.focus != 0 && s.active == top && TopLevelOf(s.focus) != top) SetFocus(0);
  return IsWindow(old) ? old : 0;
}

HWND GetActiveWindow() { return S().active; }

HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (hwnd == 0) {
    // Here the focus is cleared before WM_KILLFOCUS, so the handler sees GetFocus() give 0; when
    // the focus moves to another window, s.focus still names the old one during that message.
    s.focus = 0;
    if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
    return IsWindow(old) ? old : 0;
  }
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead) return 0;
  if (hwnd == old) return old;
  HWND top = TopLevelOf(hwnd);
  if (top != s.active) {
    SetActiveWindow(top);
    // Activation runs window procedures that may move or clear the focus, so the old value is read
    // again. If one of them already focused `hwnd`, nothing is left to send.
    old = s.focus;
    if (old == hwnd) return 0;
    if (!IsWindow(hwnd)) return 0;
  }
  if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  if (!IsWindow(hwnd)) return 0;
  s.focus = hwnd;
  SendMessage(hwnd, WM_SETFOCUS, IsWindow(old) ? old : 0, 0);
  return IsWindow(old) ? old : 0;
}

HWND GetFocus() { return S().focus; }

HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = s.capture;
  // A handle that is not a window releases the capture, as 0 does.
  s.capture = IsWindow(hwnd) ? hwnd : 0;
  return IsWindow(old) ? old : 0;
}

void ReleaseCapture() { S().capture = 0; }
HWND GetCapture() { return S().capture; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  State& s = S();
  Window* w = Find(hwnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // No change of state sends no WM_ENABLE. The result tells whether the window was disabled before
  // the call, not whether the call succeeded.
  if ((enable != 0) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // A disabled window keeps neither the keyboard nor the mouse.
    if (s.focus != 0 && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(0);
    if (s.capture == hwnd) s.capture = 0;
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

// Looks at the window's own style bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
