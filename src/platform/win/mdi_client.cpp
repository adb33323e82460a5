// The MDI client window: its children, the active child, maximising and
// restoring, the next child, tiling, cascading and the icons.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/win/farptr.h"
#include "platform/win/gdi.h"
#include "platform/win/mdi_internal.h"
#include "platform/win/menu_user.h"

namespace win::mdi {
namespace {

// Runs the MDI client window: ClientProc makes a Client record at WM_CREATE, turns the WM_MDI
// messages into calls on it and drops it at WM_NCDESTROY. The records live in one static map keyed
// by window handle, and std::map keeps a pointer to one record valid while others come and go.
// Handing activation to a child goes through Activate, after which SyncMaximized and RefreshList
// bring the frame's bar, title and window list into line. Window calls can run procedures that
// destroy either window, so CreateChild, DestroyChild, Maximize and Activate keep the handle and
// ask ClientOf again.
std::map<HWND, Client>& Clients() {
  static std::map<HWND, Client> clients;
  return clients;
}

// The class name is compared as well as the handle, so a handle reused by a window of another
// class does not pass.
bool IsMdiClientWindow(HWND hwnd) {
  char name[16] = {};
  return IsWindow(hwnd) && GetClassName(hwnd, name, sizeof name) > 0 && std::strcmp(name, kMdiClientClass) == 0;
}

// Handles taken from a message's wParam pass through here before they are acted on; zero is no
// member.
bool IsMember(const Client& c, HWND child) {
  return child != 0 && std::find(c.children.begin(), c.children.end(), child) != c.children.end();
}

// MDI children in z-order, topmost first.
std::vector<HWND> ZOrder(const Client& c, bool visibleOnly) {
  // The result is a copy, so callers may raise or lower windows while they go through it.
  std::vector<HWND> out;
  for (HWND h = GetWindow(c.self, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
    if (IsMember(c, h) && (!visibleOnly || IsWindowVisible(h))) out.push_back(h);
  return out;
}

// A child's id is firstChildId plus its index. With ids 100, 101 and 102, losing the second child
// turns 102 into 101, which keeps the ids matching the indexes FrameCommand works out.
void Renumber(Client& c) {
  for (size_t i = 0; i < c.children.size(); ++i)
    SetWindowWord(c.children[i], GWW_ID, static_cast<WORD>(c.firstChildId + i));
}

// Where a new child goes when its creator leaves the place to us: the next
// step of a cascade, three quarters of the client wide and high.
RECT DefaultRect(const Client& c, const MDICREATESTRUCT& m) {
  RECT area{};
  GetClientRect(c.self, &area);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The steps stay within the top quarter of the height, so a default-sized window still fits
  // below them. With a height of 400 and a step of 24 there are 100 / 24 = 4 slots, and the fifth
  // child starts at the corner again.
  int slots = std::max(1, (area.bottom - area.top) / 4 / std::max(1, step));
  int k = static_cast<int>(c.children.size()) % slots;
  RECT r{};
  r.left = m.x == CW_USEDEFAULT ? k * step : m.x;
  // CW_USEDEFAULT in x decides for both coordinates and y is then ignored; cx does the same for cy
  // below.
  r.top = m.x == CW_USEDEFAULT ? k * step : m.y;
  int cx = m.cx == CW_USEDEFAULT ? (area.right - area.left) * 3 / 4 : m.cx;
  int cy = m.cx == CW_USEDEFAULT ? (area.bottom - area.top) * 3 / 4 : m.cy;
  r.right = r.left + cx;
  r.bottom = r.top + cy;
  return r;
}

HWND CreateChild(Client& c, const MDICREATESTRUCT* m) {
  if (m == nullptr || m->szClass == nullptr) return 0;
  RECT r = DefaultRect(c, *m);
  DWORD want = static_cast<DWORD>(m->style);
  // The wanted show state is held back from the style and applied with ShowWindow further down,
  // once the child is in the list and Activate will accept it.
  DWORD style = (want & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS |
                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // The index the child will get when it is appended, so its id already fits the numbering.
  UINT id = c.firstChildId + static_cast<UINT>(c.children.size());
  HWND self = c.self;
  HWND child = CreateWindow(m->szClass, m->szTitle, style, r.left, r.top, r.right - r.left, r.bottom - r.top, self,
                            static_cast<HMENU>(id), m->hOwner, const_cast<MDICREATESTRUCT*>(m));
  // Creation runs the child's own procedure, which may have destroyed the client. Until the
  // push_back below, ClientOfChild does not know the child, and its messages get plain default
  // processing.
  Client* again = ClientOf(self);
  if (child == 0 || again == nullptr) return child;
  again->children.push_back(child);
  // Read before Activate, which restores the old maximised child and so loses the answer.
  bool keepMaximized = again->active != 0 && IsZoomed(again->active);
  if (want & WS_MINIMIZE) {
    ShowWindow(child, SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(child, SW_SHOWNOACTIVATE);
  }
  if ((again = ClientOf(self)) == nullptr || !IsWindow(child)) return child;
  if (!(want & WS_MINIMIZE)) Activate(*again, child);
  if ((again = ClientOf(self)) == nullptr || !IsWindow(child)) return child;
  if ((want & WS_MAXIMIZE) || keepMaximized) {
    if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    if ((again = ClientOf(self)) != nullptr) SyncMaximized(*again);
  }
  // A child created minimised was not activated, so its item enters the window list here.
  if ((again = ClientOf(self)) != nullptr) RefreshList(*again);
  return child;
}

// Hands activation over first and destroys afterwards. ChildGone then finds the child no longer
// active and does not choose a successor a second time.
void DestroyChild(Client& c, HWND child) {
  if (!IsMember(c, child)) return;
  HWND self = c.self;
  if (c.active == child) {
    // The next window in z-order takes over, maximised if this one was.
    bool wasMaximized = IsZoomed(child) != FALSE;
    // Stays 0 when the other children are hidden or minimised; the record then keeps this child as
    // active until ChildGone clears it.
    HWND next = 0;
    for (HWND h : ZOrder(c, true))
      if (h != child && !IsIconic(h)) {
        next = h;
        break;
      }
    if (next != 0) {
      Activate(c, next);
      Client* again = ClientOf(self);
      if (again != nullptr && wasMaximized && IsWindow(next) && !IsZoomed(next)) {
        ShowWindow(next, SW_SHOWMAXIMIZED);
        if ((again = ClientOf(self)) != nullptr) SyncMaximized(*again);
      }
    }
  }
  DestroyWindow(child);
  // Does nothing if the child's WM_DESTROY already reported it through DefMDIChildProc; it serves
  // children whose procedure did not pass that message on.
  if (Client* again = ClientOf(self)) ChildGone(*again, child);
}

// The sending of WM_MDIACTIVATE and the rest of a change of active child.
void Deactivate(HWND old, HWND next) {
  if (old == 0 || !IsWindow(old)) return;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  // The low word of lParam names the child being activated and the high word the one losing
  // activation. The window is tested again because the message before may have destroyed it.
  if (IsWindow(old)) SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELONG(next, old));
}

void Next(Client& c, HWND from, bool previous) {
  std::vector<HWND> order = ZOrder(c, true);
  // Disabled children are passed over, and with fewer than two left there is nowhere to go.
  order.erase(std::remove_if(order.begin(), order.end(), [](HWND h) { return !IsWindowEnabled(h); }), order.end());
  if (order.size() < 2) return;
  if (from == 0 || !IsMember(c, from)) from = c.active;
  if (previous) {
    // The bottom child comes to the top: A B C becomes C A B.
    Activate(c, order.back());
    return;
  }
  auto it = std::find(order.begin(), order.end(), from);
  HWND next = (it == order.end() || it + 1 == order.end()) ? order.front() : *(it + 1);
  Activate(c, next);
  // Sending the old child to the bottom makes repeated calls visit the children in turn: A B C
  // becomes B C A, then C A B. SWP_NOACTIVATE matters, because DefMDIChildProc activates a visible
  // child that is moved without it.
  if (IsWindow(from) && from != next) SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Maximize(Client& c, HWND child) {
  if (!IsMember(c, child)) return;
  HWND self = c.self;
  // Activation comes first because SyncMaximized merges the active child into the frame and no
  // other. Activate may already have maximised this one, hence the IsZoomed test below.
  if (c.active != child) Activate(c, child);
  Client* again = ClientOf(self);
  if (again == nullptr || !IsWindow(child)) return;
  if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
  if ((again = ClientOf(self)) != nullptr) SyncMaximized(*again);
}

void Restore(Client& c, HWND child) {
  if (!IsMember(c, child)) return;
  HWND self = c.self;
  if (IsZoomed(child) || IsIconic(child)) ShowWindow(child, SW_RESTORE);
  // Takes the child's buttons out of the frame's bar if the active child is no longer maximised.
  if (Client* again = ClientOf(self)) SyncMaximized(*again);
}

// Tiling and cascading first give a maximised child its normal size back.
std::vector<HWND> Arrangeable(Client& c, bool skipDisabled) {
  // Done before the z-order is collected. Minimised children are left out below and keep their
  // icon places.
  if (c.active != 0 && IsZoomed(c.active)) Restore(c, c.active);
  std::vector<HWND> out;
  for (HWND h : ZOrder(c, true))
    if (!IsIconic(h) && (!skipDisabled || IsWindowEnabled(h))) out.push_back(h);
  return out;
}

RECT AreaAboveIcons(const Client& c) {
  RECT area{};
  GetClientRect(c.self, &area);
  for (HWND h : c.children)
    if (IsWindowVisible(h) && IsIconic(h)) {
      // A single visible icon is enough to give up the strip, and it is subtracted once: with an
      // icon height of 32 and borders of 1, a bottom of 300 becomes 266.
      area.bottom -= GetSystemMetrics(SM_CYICON) + 2 * GetSystemMetrics(SM_CYBORDER);
      break;
    }
  return area;
}

void Place(HWND h, const RECT& r) {
  SetWindowPos(h, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Tile(Client& c, WPARAM how) {
  std::vector<HWND> order = Arrangeable(c, (how & MDITILE_SKIPDISABLED) != 0);
  std::vector<RECT> rects = TileRects(AreaAboveIcons(c), static_cast<int>(order.size()), (how & MDITILE_HORIZONTAL) != 0);
  // Rectangles and windows are paired by index, so TileRects has to return one for each window it
  // was told of.
  for (size_t i = 0; i < order.size(); ++i) Place(order[i], rects[i]);
}

void Cascade(Client& c) {
  std::vector<HWND> order = Arrangeable(c, false);
  std::reverse(order.begin(), order.end());  // the topmost ends in front, at the deepest step
  std::vector<RECT> rects = CascadeRects(AreaAboveIcons(c), static_cast<int>(order.size()));
  for (size_t i = 0; i < order.size(); ++i) {
    Place(order[i], rects[i]);
    // Raising them from the back forwards leaves the old z-order in place: A B C is handled as C,
    // B, A, and A ends on top again.
    SetWindowPos(order[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void ArrangeIcons(Client& c) {
  std::vector<HWND> icons;
  // Icons are laid out in creation order, so a change of z-order does not shuffle them.
  for (HWND h : c.children)
    if (IsWindowVisible(h) && IsIconic(h)) icons.push_back(h);
  RECT area{};
  GetClientRect(c.self, &area);
  std::vector<POINT> at = IconPositions(area, static_cast<int>(icons.size()));
  for (size_t i = 0; i < icons.size(); ++i)
    SetWindowPos(icons[i], 0, at[i].x, at[i].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Looks at the bar's own items and not inside their popups.
bool IsPopupOf(HMENU bar, HMENU popup) {
  if (popup == 0 || !IsMenu(bar)) return false;
  for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i)
    if (GetSubMenu(bar, i) == popup) return true;
  return false;
}

LRESULT SetMenus(Client& c, WPARAM refresh, LPARAM lParam) {
  HMENU old = GetMenu(c.frame);
  // A refresh rebuilds the window list and ignores the menus in lParam.
  if (refresh) {
    RefreshList(c);
    return old;
  }
  HMENU frameMenu = static_cast<HMENU>(LOWORD(static_cast<DWORD>(lParam)));
  HMENU windowMenu = static_cast<HMENU>(HIWORD(static_cast<DWORD>(lParam)));
  // Unmerge clears c.merged, so the child is remembered here. The buttons and the list must leave
  // the old menus before SetMenu; Merge then reads the frame's menu anew and puts the buttons into
  // the new bar.
  HWND merged = c.merged;
  Unmerge(c);
  RemoveList(c);
  if (frameMenu != 0) SetMenu(c.frame, frameMenu);
  if (windowMenu != 0) {
    c.windowMenu = windowMenu;
  } else if (frameMenu != 0 && !IsPopupOf(frameMenu, c.windowMenu)) {
    c.windowMenu = 0;  // it went with the old bar: no list until a window menu is given again
  }
  if (merged != 0 && IsWindow(merged)) Merge(c, merged);
  RefreshList(c);
  DrawMenuBar(c.frame);
  return old;
}

// A maximised child keeps filling the client as the client changes size.
void RefitMaximized(Client& c) {
  HWND h = c.active;
  if (h == 0 || !IsZoomed(h)) return;
  RECT area{}, win{}, client{};
  GetClientRect(c.self, &area);
  GetWindowRect(h, &win);
  GetClientRect(h, &client);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  // The border widths are measured from the window itself: left and top are how far its client
  // area lies inside its outer edge, with the caption counted in top.
  int left = origin.x - win.left, top = origin.y - win.top;
  int right = (win.right - win.left) - left - client.right, bottom = (win.bottom - win.top) - top - client.bottom;
  // The borders are pushed outside so that the child's client area covers the MDI client exactly.
  // With borders of 4, a top of 24 and an area of 600 by 400, the window goes to (-4, -24) at 608
  // by 428.
  SetWindowPos(h, 0, -left, -top, area.right + left + right, area.bottom + top + bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Clients().erase(hwnd);  // a record left by a reset layer under a reused handle
  if (message == WM_CREATE) {
    // Without creation parameters the window menu stays 0, and RefreshList then adds no items.
    Client c;
    c.self = hwnd;
    c.frame = GetParent(hwnd);
    const CREATESTRUCT* cs = win::FarPointer<const CREATESTRUCT>(lParam);
    if (cs != nullptr && cs->lpCreateParams != nullptr) {
      const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
      c.windowMenu = ccs->hWindowMenu;
      c.firstChildId = ccs->idFirstChild;
    }
    Clients()[hwnd] = c;
    return 0;
  }
  Client* c = ClientOf(hwnd);
  // Messages that arrive before WM_CREATE or after WM_NCDESTROY find no record.
  if (c == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_MDICREATE: return CreateChild(*c, win::FarPointer<const MDICREATESTRUCT>(lParam));
    case WM_MDIDESTROY: DestroyChild(*c, static_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: {
      HWND child = static_cast<HWND>(wParam);
      // Activate takes 0 to mean no active child, but a message with 0 is dropped here.
      if (IsMember(*c, child)) Activate(*c, child);
      return 0;
    }
    case WM_MDIGETACTIVE:
      // The low word is the active child; the high word is 1 when it is maximised.
      return MAKELONG(c->active, c->active != 0 && IsZoomed(c->active) ? 1 : 0);
    case WM_MDIMAXIMIZE: Maximize(*c, static_cast<HWND>(wParam)); return 0;
    case WM_MDIRESTORE: Restore(*c, static_cast<HWND>(wParam)); return 0;
    case WM_MDINEXT: Next(*c, static_cast<HWND>(wParam), lParam != 0); return 0;
    case WM_MDITILE: Tile(*c, wParam); return TRUE;
    case WM_MDICASCADE: Cascade(*c); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(*c); return 0;
    case WM_MDISETMENU: return SetMenus(*c, wParam, lParam);
    case WM_SETFOCUS:
      // The client passes the keyboard on to its active child, but keeps it when that child is an
      // icon.
      if (c->active != 0 && IsWindow(c->active) && !IsIconic(c->active)) SetFocus(c->active);
      return 0;
    case WM_SIZE: {
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      if ((c = ClientOf(hwnd)) != nullptr) RefitMaximized(*c);
      return r;
    }
    case WM_DESTROY:
      // Set before the children go, so ChildGone just unlists them instead of activating one after
      // another. The menus belong to the frame's side, so the buttons and list items are taken out
      // now.
      c->destroying = true;
      Unmerge(*c);
      RemoveList(*c);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      // Not done at WM_DESTROY, since children destroyed in between still look the record up.
      Clients().erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

Client* ClientOf(HWND client) {
  auto it = Clients().find(client);
  // A record alone is not enough: the window must still exist and be of the client class.
  if (it == Clients().end() || !IsMdiClientWindow(client)) return nullptr;
  return &it->second;
}

Client* ClientOfChild(HWND child) {
  Client* c = ClientOf(GetParent(child));
  return c != nullptr && IsMember(*c, child) ? c : nullptr;
}

// The early return for a child that is already active ends the recursion when SetFocus or a
// z-order change sends WM_MDIACTIVATE back here.
void Activate(Client& c, HWND child) {
  if (child == c.active || (child != 0 && !IsMember(c, child))) return;
  HWND self = c.self;
  HWND old = c.active;
  bool wasMaximized = old != 0 && IsWindow(old) && IsZoomed(old);
  // Set before the window calls below, so messages they cause already see the new active child.
  c.active = child;
  if (child != 0) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A maximised child hands the maximised state to the one that takes over.
    if (wasMaximized && !IsIconic(child) && !IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
  }
  // The new child is maximised before the old one shrinks. With no new child, the old one keeps
  // its state.
  if (wasMaximized && IsWindow(old) && child != 0) ShowWindow(old, SW_RESTORE);
  Deactivate(old, child);
  Client* again = ClientOf(self);
  if (again == nullptr) return;
  // A handler of the deactivation messages may have activated another child; this one is then not
  // announced.
  if (child != 0 && IsWindow(child) && again->active == child) {
    SendMessage(child, WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(child)) SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELONG(child, old));
    HWND focus = GetFocus();
    HWND frame = GetParent(self);
    // Focus moves when the frame is active or the focus is already within the client, so
    // activating a child does not take the keyboard from another window.
    if (IsWindow(child) && (GetActiveWindow() == frame || focus == self || IsChild(self, focus)))
      SetFocus(child);
  }
  if ((again = ClientOf(self)) == nullptr) return;
  SyncMaximized(*again);
  if ((again = ClientOf(self)) != nullptr) RefreshList(*again);
}

void PlaceIcon(Client& c, HWND child) {
  std::vector<POINT> taken;
  for (HWND h : c.children)
    if (h != child && IsWindowVisible(h) && IsIconic(h)) {
      RECT r{};
      GetWindowRect(h, &r);
      POINT p{r.left, r.top};
      // GetWindowRect gives screen coordinates, while the icon positions are relative to the
      // client.
      ScreenToClient(c.self, &p);
      taken.push_back(p);
    }
  RECT area{};
  GetClientRect(c.self, &area);
  // With n places taken, n + 1 are asked for, so at least one is free: two icons can block two of
  // three slots. Only an exact match counts as taken.
  for (POINT slot : IconPositions(area, static_cast<int>(taken.size()) + 1)) {
    bool used = std::any_of(taken.begin(), taken.end(), [slot](POINT p) { return p.x == slot.x && p.y == slot.y; });
    if (used) continue;
    SetWindowPos(child, 0, slot.x, slot.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
}

void ChildGone(Client& c, HWND child) {
  auto it = std::find(c.children.begin(), c.children.end(), child);
  // A second report of the same child ends here.
  if (it == c.children.end()) return;
  c.children.erase(it);
  bool wasActive = c.active == child;
  if (c.merged == child) Unmerge(c);
  // Cleared before the hand-over, so Activate has no old child to send deactivation messages to.
  if (wasActive) c.active = 0;
  if (c.destroying) return;
  Renumber(c);
  RefreshList(c);
  if (!wasActive) return;
  for (HWND h : ZOrder(c, true))
    if (!IsIconic(h)) {
      Activate(c, h);
      return;
    }
}

}  // namespace win::mdi

namespace win {

void RegisterMDIClientClass() {
  WNDCLASS probe;
  // A repeated call ends here, before another brush is made.
  if (GetClassInfo(0, kMdiClientClass, &probe)) return;
  WNDCLASS wc;
  wc.lpszClassName = kMdiClientClass;
  wc.lpfnWndProc = mdi::ClientProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 128));  // the application workspace
  wc.style = CS_GLOBALCLASS;
  RegisterClass(&wc);
}

}  // namespace win
