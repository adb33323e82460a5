// Default processing of the messages the program leaves to the system.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/win/menu_user.h"
#include "platform/win/farptr.h"
#include "platform/win/paint_dc.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Empty until SetMenuLoop fills it; SC_KEYMENU checks for that before calling, as calling an empty
// std::function throws.
std::function<void(HWND, WPARAM)>& MenuLoop() {
  static std::function<void(HWND, WPARAM)> loop;
  return loop;
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Names the part of the window under a screen point. The order of the tests matters: each later
// one relies on the earlier ones having ruled out their areas, and what is left over at the end is
// menu bar or border.
LRESULT HitTest(HWND hwnd, POINT screen) {
  Window* w = Find(hwnd);
  if (w == nullptr) return HTNOWHERE;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  if (!Contains(wr, screen)) return HTNOWHERE;
  POINT p{screen.x - wr.left, screen.y - wr.top};  // window coordinates
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  if (w->frameStyle & WS_MINIMIZE) return HTCAPTION;
  RECT c = ClientRectInWindow(*w);
  if (Contains(c, p)) return HTCLIENT;
  // Scroll bars lie just outside the client rectangle. A missing bar gets size 0 and is skipped.
  int vs = (w->frameStyle & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int hs = (w->frameStyle & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  if (vs && p.x >= c.right && p.x < c.right + vs && p.y >= c.top && p.y < c.bottom) return HTVSCROLL;
  if (hs && p.y >= c.bottom && p.y < c.bottom + hs && p.x >= c.left && p.x < c.right) return HTHSCROLL;
  if (vs && hs && p.x >= c.right && p.y >= c.bottom && p.x < c.right + vs && p.y < c.bottom + hs) return HTGROWBOX;
  // The client area's left offset serves as the frame's thickness on all four sides.
  int frame = c.left;
  if (p.x < frame || p.y < frame || p.x >= width - frame || p.y >= height - frame) {
    if (!(w->frameStyle & WS_THICKFRAME)) return HTBORDER;
    // Corners reach further along the edge than the frame is thick. With a frame of 4 and a corner
    // of 18, the point (10, 2) is HTTOPLEFT and (50, 2) is HTTOP.
    int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = p.x < corner, right = p.x >= width - corner, top = p.y < corner, bottom = p.y >= height - corner;
    if (p.y < frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= height - frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so a plain "not zero" test would
  // see a caption on windows with just a border.
  if ((w->frameStyle & WS_CAPTION) == WS_CAPTION && p.y < frame + GetSystemMetrics(SM_CYCAPTION)) {
    int box = GetSystemMetrics(SM_CXSIZE);
    if ((w->frameStyle & WS_SYSMENU) && p.x < frame + box) return HTSYSMENU;
    // Boxes are counted from the right. With a width of 200, a frame of 4 and boxes of 18, the
    // maximize box starts at 178 and the minimize box at 160; without a maximize box the minimize
    // box moves out to 178.
    int right = width - frame;
    if (w->frameStyle & WS_MAXIMIZEBOX) {
      if (p.x >= right - box) return HTMAXBUTTON;
      right -= box;
    }
    if ((w->frameStyle & WS_MINIMIZEBOX) && p.x >= right - box) return HTMINBUTTON;
    return HTCAPTION;
  }
  // A child is excluded because its menu field carries a control id, not a menu.
  if (w->menu != 0 && !(w->frameStyle & WS_CHILD)) return HTMENU;
  return HTBORDER;
}

HWND TopOf(HWND hwnd) {
  HWND t = TopLevelOf(hwnd);
  return t != 0 ? t : hwnd;
}

}  // namespace

namespace win {
void SetMenuLoop(std::function<void(HWND frame, WPARAM key)> loop) { MenuLoop() = std::move(loop); }
}  // namespace win

// Being noexcept, it ends the program if an exception escapes from anything called here. A handle
// that is not a window gives 0 for every message.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Window* w = Find(hwnd);
  if (w == nullptr) return 0;
  switch (message) {
    case WM_NCCREATE:
      // A zero answer here would make the creation of the window fail.
      return TRUE;
    case WM_SETTEXT: {
      const char* text = win::FarPointer<const char>(lParam);
      w->text = text != nullptr ? text : "";
      FrameChanged(*w);  // the caption shows it
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = win::FarPointer<char>(lParam);
      // A size of 0 must leave here, since the `wParam` - 1 below would wrap around.
      if (buffer == nullptr || wParam == 0) return 0;
      // One byte is kept for the terminator: "Hello" with a size of 4 gives "Hel" and the answer
      // 3.
      size_t n = std::min<size_t>(w->text.size(), wParam - 1u);
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NCACTIVATE:
      // Set before FrameChanged, so the frame is redrawn in its new state.
      w->frameActive = wParam != 0;
      FrameChanged(*w);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Validates the update region although nothing is drawn; otherwise WM_PAINT would come again
      // and again.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT:
      if (Composing()) DrawFrame(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      // 0 tells the sender that the background has not been erased.
      if (!w->cls || w->cls->background == 0) return 0;
      RECT r{};
      GetClientRect(hwnd, &r);
      return gdi_internal::EraseWithBrush(static_cast<HDC>(wParam), w->cls->background, r) ? 1 : 0;
    }
    case WM_NCHITTEST:
      return HitTest(hwnd, MAKEPOINT(lParam));
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized; the focus is then left alone.
      if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !HIWORD(static_cast<DWORD>(lParam))) {
        HWND last = w->lastFocus;
        // The remembered window may be gone or may have moved to another parent since, so it is
        // checked before it gets the focus.
        SetFocus(last != 0 && IsWindow(last) && IsChild(hwnd, last) ? last : hwnd);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      // The parent is asked first, and through this same code its own parent, so the outermost
      // window with a nonzero answer decides.
      if ((w->style & WS_CHILD) && w->parent != 0) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r != 0) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: {
      if ((w->style & WS_CHILD) && w->parent != 0 && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam) != 0)
        return TRUE;
      // The cast brings back the sign: HTERROR is negative and would not match the unsigned low
      // word.
      int ht = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
      if (ht == HTERROR) {
        UINT m = HIWORD(static_cast<DWORD>(lParam));
        if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN) MessageBeep(0);
        return FALSE;
      }
      if (ht == HTCLIENT) {
        // Without a class cursor the current one stays, for the program to set.
        if (w->cls && w->cls->cursor != 0) {
          SetCursor(w->cls->cursor);
          return TRUE;
        }
        return FALSE;
      }
      SetCursor(LoadCursor(0, IDC_ARROW));
      return FALSE;
    }
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* wp = win::FarPointer<const WINDOWPOS>(lParam);
      // A window procedure that answers this message itself, without passing it on, also does
      // without this call.
      if (wp != nullptr) SendMoveAndSize(hwnd, *wp);
      return 0;
    }
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is held down.
      if ((lParam & (1 << 29)) && wParam == VK_F4) {
        SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      // Alt pressed and released alone, or F10: the menu bar.
      if ((wParam == VK_MENU && message == WM_SYSKEYUP) || wParam == VK_F10)
        SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // These three keys do not open menus. For others the character goes along in lower case, so
      // Alt+F arrives as 'f' whether or not Shift is down.
      if (wParam != VK_RETURN && wParam != VK_TAB && wParam != VK_ESCAPE)
        SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU,
                    static_cast<LPARAM>(static_cast<BYTE>(std::tolower(static_cast<unsigned char>(wParam)))));
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits carry details and are masked off: SC_MOVE + HTCAPTION is 0xF012 and
      // matches SC_MOVE as 0xF010. TrackMoveSize gets the full value.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        case SC_MOVE:
        case SC_SIZE:
          TrackMoveSize(hwnd, wParam, MAKEPOINT(lParam));
          break;
        case SC_KEYMENU:
          if (MenuLoop()) MenuLoop()(hwnd, static_cast<WPARAM>(lParam));
          break;
        default: break;
      }
      return 0;
    // Most presses on the frame become WM_SYSCOMMAND messages to the window itself, so its
    // procedure can step in before the action happens.
    case WM_NCLBUTTONDOWN: {
      int ht = static_cast<int16_t>(wParam);
      POINT pt = MAKEPOINT(lParam);
      if (ht == HTVSCROLL || ht == HTHSCROLL) ScrollBarClick(hwnd, ht, pt);
      else if (ht == HTMENU) win::TrackMenuByMouse(hwnd, pt);
      else if (ht == HTCAPTION) {
        if (!(w->style & WS_CHILD)) SetActiveWindow(hwnd);
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      } else if (ht >= HTLEFT && ht <= HTBOTTOMRIGHT && (w->frameStyle & WS_THICKFRAME)) {
        // Turns HTLEFT to HTBOTTOMRIGHT, 10 to 17, into 1 to 8. That fits in the low four bits, so
        // WM_SYSCOMMAND still recognises SC_SIZE.
        SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (ht - HTLEFT + 1)), lParam);
      } else if (ht == HTMINBUTTON) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
      else if (ht == HTMAXBUTTON) SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    }
    case WM_NCLBUTTONDBLCLK: {
      // The second press of a quick pair arrives here instead of as WM_NCLBUTTONDOWN, so scroll
      // bars treat it as one more click.
      int ht = static_cast<int16_t>(wParam);
      if (ht == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      else if (ht == HTSYSMENU)
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      else if (ht == HTVSCROLL || ht == HTHSCROLL)
        ScrollBarClick(hwnd, ht, MAKEPOINT(lParam));
      return 0;
    }
    case WM_CANCELMODE:
      // Another window's capture is left alone.
      if (S().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      // -1 lets the list box handle the key in its own way.
      return -1;
    default:
      return 0;
  }
}
