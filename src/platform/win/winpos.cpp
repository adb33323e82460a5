// Window geometry: rectangles, the non-client area, showing, moving, sizing,
// minimising, maximising and z-order.
#include <algorithm>

#include "platform/win/farptr.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// Space the non-client parts take off a window's rectangle: frame on all four sides, caption and
// menu from the top, vscroll from the right, hscroll from the bottom. A part the window lacks
// stays 0.
struct Insets {
  int frame = 0;
  int caption = 0;
  int menu = 0;
  int vscroll = 0;
  int hscroll = 0;
};

// The first border style that matches decides the frame width, so a thick frame hides a dialog
// frame or thin border. WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a plain captioned
// window therefore fails the WS_DLGFRAME comparison and gets the thin border: frame 1, caption 20.
Insets InsetsOf(DWORD style, DWORD exStyle, bool hasMenu) {
  Insets in;
  if (style & WS_THICKFRAME)
    in.frame = GetSystemMetrics(SM_CXFRAME);
  else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
    in.frame = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    in.frame = GetSystemMetrics(SM_CXBORDER);
  // Both bits must be set; testing for a nonzero result would give a caption to each window that
  // only has a border.
  if ((style & WS_CAPTION) == WS_CAPTION) in.caption = GetSystemMetrics(SM_CYCAPTION);
  // A child gets no menu row even when its menu field is set, in line with GetMenu, which returns
  // 0 for it.
  if (hasMenu && !(style & WS_CHILD)) in.menu = GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) in.vscroll = GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.hscroll = GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// Screen position of the top-left corner of a window's client area.
POINT ClientOrigin(HWND hwnd) {
  // Each window's rect is relative to its parent's client area, so the offsets add up on the way
  // to the desktop, which adds nothing. A top-level window at (100,50) with frame 4 and caption 20
  // has its client at (104,74); a borderless child at (10,10) in it starts at (114,84). An unknown
  // handle gives (0,0).
  POINT p{0, 0};
  Window* w = Find(hwnd);
  while (w != nullptr && w->handle != S().desktop) {
    RECT c = ClientRectInWindow(*w);
    p.x += w->rect.left + c.left;
    p.y += w->rect.top + c.top;
    w = Find(w->parent);
  }
  return p;
}

WPARAM SizeType(const Window& w) {
  if (w.style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w.style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

void InvalidateParentArea(const Window& w, const RECT& windowRect) {
  Window* p = Find(w.parent);
  // A top-level window has no parent area to repaint here. For a child, windowRect is already in
  // the parent's client coordinates, which is what the update area uses.
  if (p == nullptr || p->handle == S().desktop) return;
  AddUpdate(*p, windowRect, true);
}

// Picks the first match in the desktop's child list, which runs from front to back. The first pass
// wants a window that is visible, enabled and not minimised; the second settles for a visible one.
// Returns 0 when neither finds one.
HWND NextTopLevelToActivate(HWND except) {
  Window* d = Find(S().desktop);
  if (d == nullptr) return 0;
  for (HWND t : d->children) {
    Window* w = Find(t);
    if (t != except && w != nullptr && !w->dead && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
        !(w->style & WS_MINIMIZE))
      return t;
  }
  for (HWND t : d->children) {
    Window* w = Find(t);
    if (t != except && w != nullptr && !w->dead && (w->style & WS_VISIBLE)) return t;
  }
  return 0;
}

RECT ParentClient(const Window& w) {
  State& s = S();
  if (IsTopLevel(w)) return RECT{0, 0, s.screenWidth, s.screenHeight};
  RECT r{};
  GetClientRect(w.parent, &r);
  return r;
}

// Works out the full-size rectangle, then lets the window change it through WM_GETMINMAXINFO. The
// window procedure runs here and may destroy the window, so callers must look the handle up again
// before using their pointer.
RECT MaximizedRect(Window& w) {
  RECT area = ParentClient(w);
  Insets in = InsetsOf(w.frameStyle, w.exStyle, w.menu != 0);
  RECT r = area;
  if (IsTopLevel(w)) {
    // The frame is pushed off the screen: with frame 4 on a 640 by 480 screen the result is
    // (-4,-4,644,484), leaving caption and client visible.
    r = RECT{area.left - in.frame, area.top - in.frame, area.right + in.frame, area.bottom + in.frame};
  } else {
    // A maximised child's client fills its parent: its caption lies outside.
    r = RECT{area.left - in.frame, area.top - in.frame - in.caption, area.right + in.frame + in.vscroll,
             area.bottom + in.frame + in.hscroll};
  }
  MINMAXINFO mmi;
  mmi.ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
  mmi.ptMaxPosition = POINT{r.left, r.top};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  win::PointerLoan loan(&mmi);
  SendMessage(w.handle, WM_GETMINMAXINFO, 0, loan.Token());
  // Read back from mmi, not from r, so that the handler's changes count. The track sizes are
  // offered to the handler but not used afterwards.
  return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
              mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Puts the icon in the lower left corner of the parent's area. With 32-pixel icons and a border of
// 1 it is 34 by 34: on a screen 480 high, from y 446 to 480.
RECT MinimizedRect(const Window& w) {
  RECT area = ParentClient(w);
  int cx = GetSystemMetrics(SM_CXICON) + 2 * GetSystemMetrics(SM_CXBORDER);
  int cy = GetSystemMetrics(SM_CYICON) + 2 * GetSystemMetrics(SM_CYBORDER);
  return RECT{area.left, area.bottom - cy, area.left + cx, area.bottom};
}


}  // namespace
namespace win::detail {
// Declared ahead of its body because ChangePlacement calls it. The change callback runs after
// WM_WINDOWPOSCHANGING and before the new geometry is set, so style or menu changes count in the
// same before-and-after comparison as the move.
BOOL PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                 const std::function<void(Window&)>& change);
}
namespace {

// Moves a window to a new minimise/maximise state and rectangle.
void ChangePlacement(HWND hwnd, DWORD newState, bool activate) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  DWORD old = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  if (old == newState) return;
  // Only the normal state is saved. Going from maximised to minimised keeps the earlier
  // normalRect; saving here too would make a later restore return to the full-size rectangle.
  if (old == 0) w->normalRect = w->rect;
  RECT target = w->normalRect;
  if (newState == WS_MAXIMIZE) target = MaximizedRect(*w);
  if (newState == WS_MINIMIZE) target = MinimizedRect(*w);
  // MaximizedRect sent a message, and its handler may have destroyed the window.
  if (Find(hwnd) == nullptr) return;
  // SWP_FRAMECHANGED makes PlaceWindow copy the new style into frameStyle even if the size happens
  // to stay the same.
  UINT flags = SWP_NOZORDER | SWP_FRAMECHANGED | (activate ? 0 : SWP_NOACTIVATE);
  PlaceWindow(hwnd, 0, target.left, target.top, target.right - target.left, target.bottom - target.top, flags,
              [newState](Window& changed) { changed.style = (changed.style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState; });
}

}  // namespace

namespace win::detail {

// Measures by frameStyle, the style as PlaceWindow last adopted it, so a changed style bit moves
// the client only once the frame is recalculated. A 200 by 100 window with frame 4, caption 20 and
// menu 18 gives (4,42,196,96). The result is in window coordinates.
RECT ClientRectInWindow(const Window& w) {
  int width = w.rect.right - w.rect.left;
  int height = w.rect.bottom - w.rect.top;
  if (w.frameStyle & WS_MINIMIZE) return RECT{0, 0, 0, 0};
  Insets in = InsetsOf(w.frameStyle, w.exStyle, w.menu != 0);
  RECT r{in.frame, in.frame + in.caption + in.menu, width - in.frame - in.vscroll, height - in.frame - in.hscroll};
  // A window smaller than its frame and bars gets an empty client, not one of negative size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Uses the same insets as ClientRectInWindow, so the parts meet the client without gaps. Parts the
// window lacks, and all parts of a minimised one, keep their default values.
NonClientLayout LayoutNonClient(const Window& w) {
  NonClientLayout l;
  if (w.frameStyle & WS_MINIMIZE) return l;
  Insets in = InsetsOf(w.frameStyle, w.exStyle, w.menu != 0);
  RECT c = ClientRectInWindow(w);
  int width = w.rect.right - w.rect.left;
  l.frame = in.frame;
  if (in.caption) l.caption = RECT{in.frame, in.frame, width - in.frame, in.frame + in.caption};
  if (in.menu) l.menu = RECT{in.frame, in.frame + in.caption, width - in.frame, in.frame + in.caption + in.menu};
  // The bars hang on the client's edges, which already leave room for them; with both present, the
  // square where they would meet becomes the grow box.
  if (in.vscroll) l.vscroll = RECT{c.right, c.top, c.right + in.vscroll, c.bottom};
  if (in.hscroll) l.hscroll = RECT{c.left, c.bottom, c.right, c.bottom + in.hscroll};
  if (in.vscroll && in.hscroll) l.growBox = RECT{c.right, c.bottom, c.right + in.vscroll, c.bottom + in.hscroll};
  return l;
}

}  // namespace win::detail

// Fixed sizes except for the screen's. InsetsOf builds on these numbers, so changing one shifts
// client areas, AdjustWindowRect and hit testing together. An index not listed gives 0.
int GetSystemMetrics(int index) {
  State& s = S();
  switch (index) {
    case SM_CXSCREEN: return s.screenWidth;
    case SM_CYSCREEN: return s.screenHeight;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 4;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXFULLSCREEN: return s.screenWidth;
    // Full height less the 20 of a caption, the same value as SM_CYCAPTION; the two must change
    // together.
    case SM_CYFULLSCREEN: return s.screenHeight - 20;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 26;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 26;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// The client's own origin is (0,0), so only its size is reported. The rectangle is emptied before
// the lookup, so an unknown handle leaves zeros instead of old values.
void GetClientRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return;
  *rect = RECT{};
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  RECT c = ClientRectInWindow(*w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return;
  *rect = RECT{};
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // The stored rect is relative to the parent's client area; adding that area's origin gives
  // screen coordinates. For a top-level window the origin is (0,0).
  POINT o = ClientOrigin(w->parent);
  *rect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
}

// The reverse of ClientRectInWindow: from a wanted client to the window around it. With thick
// frame, caption and menu, (0,0,200,100) becomes (-4,-42,204,104).
void AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) {
  if (rect == nullptr) return;
  // Scroll bars are masked out, so a caller who wants them must add their 16 pixels itself. The
  // extended style is taken as 0.
  Insets in = InsetsOf(style & ~(WS_VSCROLL | WS_HSCROLL), 0, hasMenu != 0);
  rect->left -= in.frame;
  rect->right += in.frame;
  rect->top -= in.frame + in.caption + in.menu;
  rect->bottom += in.frame;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  if (point == nullptr || Find(hwnd) == nullptr) return;
  POINT o = ClientOrigin(hwnd);
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  if (point == nullptr || Find(hwnd) == nullptr) return;
  POINT o = ClientOrigin(hwnd);
  point->x -= o.x;
  point->y -= o.y;
}

// A zero handle stands for the screen. Points go from the first client to the screen and on to the
// second in one step: with origins (104,74) and (50,30), the point (1,2) becomes (55,46).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a = from ? ClientOrigin(from) : POINT{};
  POINT b = to ? ClientOrigin(to) : POINT{};
  for (UINT i = 0; i < count; ++i) {
    points[i].x += a.x - b.x;
    points[i].y += a.y - b.y;
  }
}

namespace {
// Right and bottom edges are outside, so two windows that touch never both claim a point, and an
// empty rectangle contains none.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Descends from a window already known to contain the point. A point on the frame, caption or bars
// belongs to the window itself, as does any point on a minimised one. Children are tried front
// first, and the first visible one that is hit settles the answer.
HWND DeepestAt(HWND hwnd, POINT screen) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_MINIMIZE)) return hwnd;
  POINT o = ClientOrigin(hwnd);
  RECT c = ClientRectInWindow(*w);
  RECT clientScreen{o.x, o.y, o.x + (c.right - c.left), o.y + (c.bottom - c.top)};
  if (!Contains(clientScreen, screen)) return hwnd;
  for (HWND ch : w->children) {
    Window* cw = Find(ch);
    if (cw == nullptr || cw->dead || !(cw->style & WS_VISIBLE)) continue;
    RECT r{cw->rect.left + o.x, cw->rect.top + o.y, cw->rect.right + o.x, cw->rect.bottom + o.y};
    if (!Contains(r, screen)) continue;
    if (cw->style & WS_DISABLED) return hwnd;  // a disabled child takes no mouse input
    return DeepestAt(ch, screen);
  }
  return hwnd;
}
}  // namespace

HWND WindowFromPoint(POINT screenPoint) {
  Window* d = Find(GetDesktopWindow());
  for (HWND t : d->children) {
    Window* w = Find(t);
    if (w == nullptr || w->dead || !(w->style & WS_VISIBLE)) continue;
    // Top-level rects are already screen coordinates, so they need no offset. The first hit is the
    // frontmost window.
    if (Contains(w->rect, screenPoint)) return DeepestAt(t, screenPoint);
  }
  return 0;
}

// Looks at direct children only and, unlike WindowFromPoint, returns a disabled child too. A point
// outside the client gives 0; one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = Find(parent);
  if (p == nullptr) return 0;
  RECT c{};
  GetClientRect(parent, &c);
  if (!Contains(c, clientPoint)) return 0;
  for (HWND ch : p->children) {
    Window* cw = Find(ch);
    if (cw != nullptr && !cw->dead && (cw->style & WS_VISIBLE) && Contains(cw->rect, clientPoint)) return ch;
  }
  return parent;
}

// A window counts as visible only if it and its ancestors up to the desktop have WS_VISIBLE. A
// chain that breaks off before the desktop gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w != nullptr && w->handle != S().desktop) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    w = Find(w->parent);
  }
  return w != nullptr ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  return w != nullptr && !(w->style & WS_CHILD) ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  if (w == nullptr || (w->style & WS_CHILD)) return FALSE;
  // The menu is set inside the callback so that PlaceWindow measures the old client first. A first
  // menu then shows up as a client 18 pixels lower and shorter, which triggers the repaint and the
  // size notice although the window itself does not move.
  PlaceWindow(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED,
              [menu](Window& changed) { changed.menu = menu; });
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return PlaceWindow(hwnd, insertAfter, x, y, cx, cy, flags, {});
}

namespace win::detail {
// The one path for geometry, visibility and z-order changes: propose, apply, repaint, activate,
// notify. Window procedures run in between, so the window is looked up again after such calls.
// FALSE means nothing was placed; if the window goes away after being placed, the result is still
// TRUE.
BOOL PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                 const std::function<void(Window&)>& change) {
  State& s = S();
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead || hwnd == s.desktop) return FALSE;
  WINDOWPOS wp;
  wp.hwnd = hwnd;
  wp.hwndInsertAfter = insertAfter;
  // Values the caller told us to ignore are replaced by the current ones, so the handler of
  // WM_WINDOWPOSCHANGING sees the real geometry.
  wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : cx;
  wp.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : cy;
  wp.flags = flags;
  {
    win::PointerLoan loan(&wp);
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, loan.Token());
  }
  w = Find(hwnd);
  if (w == nullptr || w->dead) return FALSE;
  // The handler may have changed the flags as well as the numbers; from here on its version
  // applies.
  flags = wp.flags;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  RECT oldRect = w->rect;
  RECT oldClient = ClientRectInWindow(*w);
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (change) change(*w);
  if (!(flags & SWP_NOMOVE)) {
    // Right and bottom come first because they need the old left and top. Moving a window from
    // 10..110 to x = 50 gives right 150; with left set first, the width would shrink to 60.
    w->rect.right = wp.x + (w->rect.right - w->rect.left);
    w->rect.bottom = wp.y + (w->rect.bottom - w->rect.top);
    w->rect.left = wp.x;
    w->rect.top = wp.y;
  }
  if (!(flags & SWP_NOSIZE)) {
    w->rect.right = w->rect.left + wp.cx;
    w->rect.bottom = w->rect.top + wp.cy;
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  if (!(flags & SWP_NOZORDER) && IsTopLevel(*w) &&
      (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST)) {
    RaiseTopLevel(hwnd);
  } else if (!(flags & SWP_NOZORDER)) {
    if (Window* p = Find(w->parent)) {
      auto& sib = p->children;
      // Taken out before the new place is sought, so the handle stands in the list once and
      // positions are not off by one. With A, B, C, placing C after A gives A, C, B.
      sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
      if (wp.hwndInsertAfter == HWND_BOTTOM) {
        sib.push_back(hwnd);
      } else {
        auto at = std::find(sib.begin(), sib.end(), wp.hwndInsertAfter);
        // An insertAfter that is not a sibling puts the window in front.
        if (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST || at == sib.end())
          sib.insert(sib.begin(), hwnd);
        else
          sib.insert(at + 1, hwnd);
      }
    }
  }
  bool resized = (oldRect.right - oldRect.left) != (w->rect.right - w->rect.left) ||
                 (oldRect.bottom - oldRect.top) != (w->rect.bottom - w->rect.top);
  // Here the frame catches up with the style. It must come after oldClient and before newClient,
  // or a change of the frame would not show in the comparison.
  if ((flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)) || resized) w->frameStyle = w->style;
  RECT newClient = ClientRectInWindow(*w);
  bool moved = oldRect.left != w->rect.left || oldRect.top != w->rect.top;
  // Also true when the window stays put but its client shifts inside it, as with a new menu or
  // caption.
  bool clientMoved = moved || oldClient.left != newClient.left || oldClient.top != newClient.top;
  bool clientSized = (oldClient.right - oldClient.left) != (newClient.right - newClient.left) ||
                     (oldClient.bottom - oldClient.top) != (newClient.bottom - newClient.top);
  bool visible = (w->style & WS_VISIBLE) != 0;

  // Painting: a newly shown or resized window repaints its client; the parent
  // repaints what the window uncovered.
  if (!(flags & SWP_NOREDRAW)) {
    RECT full{0, 0, newClient.right - newClient.left, newClient.bottom - newClient.top};
    if (visible && (!wasVisible || clientSized || (flags & SWP_FRAMECHANGED))) {
      // Without a redraw class style, a resized window repaints only what it gained. Growing from
      // 100 by 50 to 120 by 60 adds the strips (100,0,120,60) and (0,50,120,60); shrinking adds
      // none.
      bool whole = !wasVisible || (w->cls && (w->cls->style & (CS_HREDRAW | CS_VREDRAW))) ||
                   (flags & SWP_FRAMECHANGED);
      if (whole) {
        AddUpdate(*w, full, true);
      } else {
        int ow = oldClient.right - oldClient.left, oh = oldClient.bottom - oldClient.top;
        if (full.right > ow) AddUpdate(*w, RECT{ow, 0, full.right, full.bottom}, true);
        if (full.bottom > oh) AddUpdate(*w, RECT{0, oh, full.right, full.bottom}, true);
      }
    }
    // The old rectangle is what was uncovered: in screen coordinates when composing, otherwise in
    // the parent's client coordinates.
    if (wasVisible && (!visible || moved || oldRect != w->rect)) {
      if (Composing()) {
        RECT screen{};
        POINT o = ClientOrigin(w->parent);
        screen = RECT{oldRect.left + o.x, oldRect.top + o.y, oldRect.right + o.x, oldRect.bottom + o.y};
        Expose(screen);
      } else {
        InvalidateParentArea(*w, oldRect);
      }
    }
  }
  if (visible) FrameChanged(*w);

  if (visible != wasVisible && !visible) {
    if (s.active == hwnd) {
      HWND next = NextTopLevelToActivate(hwnd);
      if (next != 0) SetActiveWindow(next);
    }
    // Focus must not stay in a hidden window or in one of its descendants: a child passes it to
    // its parent, another window gives it up.
    if (s.focus != 0 && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
      if (w->style & WS_CHILD)
        SetFocus(w->parent);
      else
        SetFocus(0);
    }
  } else if (visible && !(flags & SWP_NOACTIVATE) && IsTopLevel(*w)) {
    // Reached on each placement of a visible top-level window without SWP_NOACTIVATE, not only
    // when it is first shown.
    SetActiveWindow(hwnd);
  }

  w = Find(hwnd);
  if (w == nullptr || w->dead) return TRUE;
  // The flags now tell what happened to the client, not what the caller asked for. SendMoveAndSize
  // reads them to choose between WM_MOVE and WM_SIZE.
  if (!clientMoved) wp.flags |= SWP_NOMOVE; else wp.flags &= ~SWP_NOMOVE;
  if (!clientSized) wp.flags |= SWP_NOSIZE; else wp.flags &= ~SWP_NOSIZE;
  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->rect.right - w->rect.left;
  wp.cy = w->rect.bottom - w->rect.top;
  // A call that changed nothing and asked for neither z-order nor frame change sends no notice.
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW) || !(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) ||
      !(flags & SWP_NOZORDER) || (flags & SWP_FRAMECHANGED)) {
    win::PointerLoan loan(&wp);
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, loan.Token());
  }
  // A child placed without SWP_NOACTIVATE is told so: a document window of
  // an MDI client becomes the active one.
  w = Find(hwnd);
  if (w != nullptr && !w->dead && (w->style & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE) &&
      !(flags & SWP_NOACTIVATE))
    SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
  return TRUE;
}
}  // namespace win::detail

namespace win::detail {
void SendMoveAndSize(HWND hwnd, const WINDOWPOS& wp) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  if (!(wp.flags & SWP_NOMOVE)) {
    RECT c = ClientRectInWindow(*w);
    // The client's corner, not the window's, relative to the parent's client area.
    SendMessage(hwnd, WM_MOVE, 0, PointToLParam(POINT{w->rect.left + c.left, w->rect.top + c.top}));
  }
  // The WM_MOVE handler may have destroyed or resized the window, so the size is measured afresh.
  w = Find(hwnd);
  if (w != nullptr && !(wp.flags & SWP_NOSIZE)) {
    RECT c = ClientRectInWindow(*w);
    SendMessage(hwnd, WM_SIZE, SizeType(*w),
                MAKELONG(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
  }
}
}  // namespace win::detail

namespace win::detail {
void RefitMaximized() {
  Window* d = Find(S().desktop);
  if (d == nullptr) return;
  // Works on a copy, since the messages sent below may change the desktop's list while the loop
  // runs.
  std::vector<HWND> tops = d->children;
  for (HWND t : tops) {
    Window* w = Find(t);
    if (w == nullptr || w->dead || !(w->style & WS_MAXIMIZE)) continue;
    RECT r = MaximizedRect(*w);
    // Only the rectangle changes; style and normalRect stay, so a later restore still finds the
    // old place.
    SetWindowPos(t, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
}  // namespace win::detail

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  // SWP_NOACTIVATE is left out, so a visible top-level window is activated as well as raised.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
// Owned popups go with their owner into the icon and come back with it.
void ShowOwnedPopups(HWND owner, bool wasIconic, bool isIconic) {
  if (wasIconic == isIconic) return;
  // Collected first, because ShowWindow runs window procedures that could change the table during
  // the walk.
  std::vector<HWND> owned;
  S().windows.ForEach([&](HWND h, const Window& o) {
    if (o.owner == owner && !o.dead) owned.push_back(h);
  });
  for (HWND h : owned) {
    Window* o = Find(h);
    if (o == nullptr) continue;
    if (isIconic && (o->style & WS_VISIBLE)) {
      // Marks only popups hidden here, so one that was already hidden stays hidden when the owner
      // comes back. Set before ShowWindow, after which the pointer may no longer hold.
      o->hiddenWithOwner = true;
      ShowWindow(h, SW_HIDE);
    } else if (!isIconic && o->hiddenWithOwner) {
      o->hiddenWithOwner = false;
      ShowWindow(h, SW_SHOWNA);
    }
  }
}
}  // namespace

// Returns whether the window was visible before, not whether the call worked. The command is
// reduced to a target state and an activate flag; the window is then shown at its old place and
// moved to the new state.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (w == nullptr || w->dead) return FALSE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  bool topLevel = IsTopLevel(*w);
  bool activate = topLevel;
  // Starts from the current state, so SW_SHOW, SW_SHOWNA and SW_SHOWNOACTIVATE leave a minimised
  // or maximised window as it is.
  DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      state = 0;
      break;
    case SW_SHOWMINIMIZED:
      state = WS_MINIMIZE;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      state = WS_MINIMIZE;
      activate = false;
      break;
    case SW_SHOWMAXIMIZED:
      state = WS_MAXIMIZE;
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_SHOW:
    default:
      break;
  }
  if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  w = Find(hwnd);
  if (w == nullptr || w->dead) return wasVisible;
  if (!wasVisible)
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
  // Read before ChangePlacement, so that the popups follow only a real change into or out of the
  // icon.
  bool wasIconic = (Find(hwnd)->style & WS_MINIMIZE) != 0;
  ChangePlacement(hwnd, state, activate);
  if (topLevel && IsWindow(hwnd)) ShowOwnedPopups(hwnd, wasIconic, (Find(hwnd)->style & WS_MINIMIZE) != 0);
  // The active window was just minimised, so activation moves to another one if there is one.
  if (command == SW_MINIMIZE && S().active == hwnd) {
    HWND next = NextTopLevelToActivate(hwnd);
    if (next != 0) SetActiveWindow(next);
  }
  // A window that was hidden got its activation from SetWindowPos above. One already visible may
  // have skipped placement because its state did not change, so it is activated here.
  if (activate && wasVisible && topLevel && S().active != hwnd) SetActiveWindow(hwnd);
  return wasVisible ? TRUE : FALSE;
}
