// The "ScrollBar" class: a scroll bar control that tells its parent what
// the user does (WM_HSCROLL / WM_VSCROLL with wParam the code and lParam
// MAKELONG(position, control)). The control keeps its own range and
// position, set and read with SB_CTL; like the platform's, a new control's
// range is empty and the parent moves the thumb itself.
#include <algorithm>

#include "platform/win/ctl_common.h"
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

win::detail::ScrollBar Range(HWND hwnd) {
  Bar* b = Bars().Find(hwnd);
  return b != nullptr ? b->range : win::detail::ScrollBar{0, 0, 0, true};
}

struct Parts {
  int length = 0;     // along the bar
  int thickness = 0;  // across it
  int thumbStart = 0;
  int thumbSize = 0;
};

Parts Measure(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  Parts p;
  p.length = Vertical(hwnd) ? c.bottom : c.right;
  p.thickness = Vertical(hwnd) ? c.right : c.bottom;
  p.thumbSize = std::min(p.thickness, std::max(0, p.length - 2 * p.thickness));
  win::detail::ScrollBar r = Range(hwnd);
  int track = std::max(0, p.length - 2 * p.thickness - p.thumbSize);
  int span = std::max(1, r.max - r.min);
  p.thumbStart = p.thickness + MulDiv(std::clamp(r.pos, r.min, r.max) - r.min, track, span);
  return p;
}

void Tell(HWND hwnd, WPARAM code, int pos) {
  HWND parent = GetParent(hwnd);
  if (parent == 0) return;
  SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
              MAKELONG(static_cast<WORD>(static_cast<int16_t>(pos)), hwnd));
}

int PosAt(HWND hwnd, int along) {
  Parts p = Measure(hwnd);
  win::detail::ScrollBar r = Range(hwnd);
  int track = std::max(1, p.length - 2 * p.thickness - p.thumbSize);
  return std::clamp(r.min + MulDiv(along - p.thickness - p.thumbSize / 2, r.max - r.min, track), r.min, r.max);
}

void Arrow(HDC dc, const RECT& box, bool vertical, bool forward) {
  FillSolid(dc, box, kFace);
  Bevel(dc, box, kLight, kShadow);
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    int d = forward ? i : 3 - i;
    if (vertical) FillSolid(dc, RECT{cx - 3 + d, cy - 2 + i, cx + 4 - d, cy - 1 + i}, kText);
    else FillSolid(dc, RECT{cx - 2 + i, cy - 3 + d, cx - 1 + i, cy + 4 - d}, kText);
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT c;
  GetClientRect(hwnd, &c);
  FillSolid(dc, c, RGB(0xE0, 0xE0, 0xE0));
  Parts p = Measure(hwnd);
  bool v = Vertical(hwnd);
  auto box = [&](int from, int size) {
    return v ? RECT{0, from, p.thickness, from + size} : RECT{from, 0, from + size, p.thickness};
  };
  Arrow(dc, box(0, p.thickness), v, false);
  Arrow(dc, box(p.length - p.thickness, p.thickness), v, true);
  win::detail::ScrollBar r = Range(hwnd);
  if (r.max > r.min && p.thumbSize > 0) {
    RECT thumb = box(p.thumbStart, p.thumbSize);
    FillSolid(dc, thumb, kFace);
    Bevel(dc, thumb, kLight, kShadow);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

win::detail::ScrollBar* ScrollBarRecord(HWND hwnd) {
  Bar* b = Bars().Find(hwnd);
  return b != nullptr ? &b->range : nullptr;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
      Parts p = Measure(hwnd);
      SetCapture(hwnd);
      if (along < p.thickness) Tell(hwnd, SB_LINEUP, 0);
      else if (along >= p.length - p.thickness) Tell(hwnd, SB_LINEDOWN, 0);
      else if (along < p.thumbStart) Tell(hwnd, SB_PAGEUP, 0);
      else if (along >= p.thumbStart + p.thumbSize) Tell(hwnd, SB_PAGEDOWN, 0);
      else {
        b->thumbDrag = true;
        b->dragPos = Range(hwnd).pos;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (b->thumbDrag) {
        POINT pt = MAKEPOINT(lParam);
        int pos = PosAt(hwnd, Vertical(hwnd) ? pt.y : pt.x);
        if (pos != b->dragPos) {
          b->dragPos = pos;
          Tell(hwnd, SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() != hwnd) return 0;
      ReleaseCapture();
      if (b->thumbDrag) {
        b->thumbDrag = false;
        Tell(hwnd, SB_THUMBPOSITION, b->dragPos);
      }
      Tell(hwnd, SB_ENDSCROLL, 0);
      return 0;
    case WM_KEYDOWN: {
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
      Tell(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
