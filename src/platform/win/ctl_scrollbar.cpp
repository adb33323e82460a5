// The "ScrollBar" class: a scroll bar control that tells its parent what
// the user does (WM_HSCROLL / WM_VSCROLL with wParam the code and lParam
// MAKELONG(position, control)). The control keeps its own range and
// position, set and read with SB_CTL; like the platform's, a new control's
// range is empty and the parent moves the thumb itself.
#include <algorithm>

#include "platform/win/ctl_common.h"
#include "platform/win/frame_look.h"
#include "platform/win/state.h"

namespace win::ctl {

namespace {

inline constexpr DWORD kVertical = SBS_VERT;

struct Bar {
  win::detail::ScrollBar range{0, 0, 0, true};
  bool thumbDrag = false;
  int dragPos = 0;
  bool focused = false;
};

StateTable<Bar>& Bars() {
  static StateTable<Bar> table;
  return table;
}

bool Vertical(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & kVertical) != 0; }

// Returns a copy; a window without state gets an empty range, so measuring and painting need no
// null check.
win::detail::ScrollBar Range(HWND hwnd) {
  Bar* b = Bars().Find(hwnd);
  return b != nullptr ? b->range : win::detail::ScrollBar{0, 0, 0, true};
}

ScrollBarParts Measure(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  bool v = Vertical(hwnd);
  // The length along the bar goes first, then its thickness, so the two swap with the orientation.
  return MeasureScrollBar(v ? c.bottom : c.right, v ? c.right : c.bottom, Range(hwnd));
}

void Tell(HWND hwnd, WPARAM code, int pos) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  // The low word carries the position as 16 bits, so -1 travels as 0xFFFF; the high word is the
  // control's handle.
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
              MAKELONG(static_cast<WORD>(static_cast<int16_t>(pos)), hwnd));
}

// The thumb follows the mouse by its middle.
int PosAt(HWND hwnd, int along) {
  ScrollBarParts p = Measure(hwnd);
  // With a 16-pixel thumb and the mouse at 50, the thumb would start at 42.
  return ScrollPosForThumb(p, Range(hwnd), along - p.thumbSize / 2);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  DrawScrollBar(dc, c, Vertical(hwnd), Range(hwnd));
  EndPaint(hwnd, &ps);
}

}  // namespace

// Gives the live record, not a copy, so a change made through it shows in the next measuring or
// painting. Null for a window without state.
win::detail::ScrollBar* ScrollBarRecord(HWND hwnd) {
  Bar* b = Bars().Find(hwnd);
  return b != nullptr ? &b->range : nullptr;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state must exist before the lookup below, which sends windows without any to
  // DefWindowProc.
  if (message == WM_NCCREATE) Bars().Make(hwnd);
  Bar* b = Bars().Find(hwnd);
  if (b == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      Bars().Drop(hwnd);
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      b->focused = message == WM_SETFOCUS;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      POINT pt = MAKEPOINT(lParam);
      int along = Vertical(hwnd) ? pt.y : pt.x;
      WPARAM part = ScrollBarPartAt(Measure(hwnd), along);
      // With the capture, moves and the button's release arrive here even when the mouse has left
      // the bar.
      SetCapture(hwnd);
      if (part != SB_THUMBTRACK) Tell(hwnd, part, 0);
      else {
        b->thumbDrag = true;
        // Starting from the current position means a press without movement sends no
        // SB_THUMBTRACK.
        b->dragPos = Range(hwnd).pos;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (b->thumbDrag) {
        POINT pt = MAKEPOINT(lParam);
        int pos = PosAt(hwnd, Vertical(hwnd) ? pt.y : pt.x);
        // Several pixels can map to one position, so the parent hears only of changes. The
        // record's own pos is not touched; the parent has to set it.
        if (pos != b->dragPos) {
          b->dragPos = pos;
          Tell(hwnd, SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // Without the capture no press is in progress here, so the parent gets no SB_ENDSCROLL.
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      if (b->thumbDrag) {
        b->thumbDrag = false;
        // The final position goes out before SB_ENDSCROLL, which closes every mouse action.
        Tell(hwnd, SB_THUMBPOSITION, b->dragPos);
      }
      Tell(hwnd, SB_ENDSCROLL, 0);
      return 0;
    case WM_KEYDOWN: {
      // Stands for a key that does not scroll; such keys go on to DefWindowProc.
      WPARAM code = 0xFFFF;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code == 0xFFFF) break;
      Tell(hwnd, code, 0);
      // Each key press, repeats included, counts as a complete action, so the end follows at once.
      Tell(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
