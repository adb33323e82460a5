// Mouse tracking loops of the default window procedure: moving a window by
// its caption, sizing it by its frame, dragging a scroll-bar thumb. Each is
// a nested message loop that offers its messages to the message filter.
#include <algorithm>
#include <functional>

#include "platform/win/frame_look.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Follows the mouse until the left button goes up (true) or Esc or the end
// of input cancels (false). The window has the capture meanwhile.
bool DragLoop(HWND hwnd, int filterCode, const std::function<void(POINT screen)>& onMove) {
  SetCapture(hwnd);
  bool done = false;
  for (;;) {
    MSG m;
    if (!GetMessage(&m, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (CallMsgFilter(&m, filterCode)) continue;
    if (m.message == WM_MOUSEMOVE) {
      onMove(m.pt);
      continue;
    }
    if (m.message == WM_LBUTTONUP) {
      onMove(m.pt);
      done = true;
      break;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    bool input = (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
                 (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST);
    if (input) continue;  // other input waits its turn: it does nothing during the drag
    TranslateMessage(&m);
    DispatchMessage(&m);
    if (!IsWindow(hwnd)) return false;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return done;
}

// A frame's scroll bar as it is drawn, and where it starts on the screen.
struct BarPlace {
  win::ctl::ScrollBarParts parts{};
  int origin = 0;
};

BarPlace PlaceOf(const Window& w, bool vertical) {
  BarPlace b;
  RECT wr{};
  GetWindowRect(w.handle, &wr);
  NonClientLayout l = LayoutNonClient(w);
  const RECT& bar = vertical ? l.vscroll : l.hscroll;
  int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  b.parts = win::ctl::MeasureScrollBar(length, thickness, vertical ? w.vscroll : w.hscroll);
  b.origin = vertical ? wr.top + bar.top : wr.left + bar.left;
  return b;
}

}  // namespace

namespace win::detail {

void ScrollBarClick(HWND hwnd, int ht, POINT screen) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  bool vertical = ht == HTVSCROLL;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  BarPlace place = PlaceOf(*w, vertical);
  const win::ctl::ScrollBarParts& g = place.parts;
  int at = (vertical ? screen.y : screen.x) - place.origin;
  WPARAM code = win::ctl::ScrollBarPartAt(g, at);
  if (code != SB_THUMBTRACK) {
    SendMessage(hwnd, msg, code, 0);
    SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
    return;
  }
  // Dragging the thumb: the position follows the mouse in the bar's range;
  // a thumb back at its own place keeps the position it had.
  const ScrollBar bar = vertical ? w->vscroll : w->hscroll;
  int grab = at - g.thumbStart;
  int pos = bar.pos;
  SendMessage(hwnd, msg, SB_THUMBTRACK, MAKELONG(static_cast<WORD>(pos), 0));
  bool done = DragLoop(hwnd, MSGF_SCROLLBAR, [&](POINT p) {
    int top = (vertical ? p.y : p.x) - place.origin - grab;
    int now = top == g.thumbStart ? bar.pos : win::ctl::ScrollPosForThumb(g, bar, top);
    if (now != pos) {
      pos = now;
      SendMessage(hwnd, msg, SB_THUMBTRACK, MAKELONG(static_cast<WORD>(pos), 0));
    }
  });
  if (!IsWindow(hwnd)) return;
  SendMessage(hwnd, msg, SB_THUMBPOSITION, MAKELONG(static_cast<WORD>(done ? pos : bar.pos), 0));
  SendMessage(hwnd, msg, SB_ENDSCROLL, 0);
}

// SC_MOVE and SC_SIZE (+ 1..8 for the edge: left, right, top, top-left,
// top-right, bottom, bottom-left, bottom-right): the window follows the
// mouse and takes its new place when the button goes up.
void TrackMoveSize(HWND hwnd, WPARAM command, POINT start) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return;
  RECT from = w->rect;
  RECT to = from;
  bool moving = (command & 0xFFF0) == SC_MOVE;
  int edge = static_cast<int>(command & 0x000F);
  bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
  bool top = edge == 3 || edge == 4 || edge == 5, bottom = edge == 6 || edge == 7 || edge == 8;
  int minW = GetSystemMetrics(SM_CXMINTRACK), minH = GetSystemMetrics(SM_CYMINTRACK);
  bool done = DragLoop(hwnd, moving ? MSGF_MOVE : MSGF_SIZE, [&](POINT p) {
    int dx = p.x - start.x, dy = p.y - start.y;
    to = from;
    if (moving) {
      to = RECT{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
      return;
    }
    if (left) to.left = std::min(from.left + dx, from.right - minW);
    if (right) to.right = std::max(from.right + dx, from.left + minW);
    if (top) to.top = std::min(from.top + dy, from.bottom - minH);
    if (bottom) to.bottom = std::max(from.bottom + dy, from.top + minH);
  });
  if (done && IsWindow(hwnd) && to != from)
    SetWindowPos(hwnd, 0, to.left, to.top, to.right - to.left, to.bottom - to.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
}

}  // namespace win::detail
