// The menu loop: a nested message loop that owns the keyboard and the mouse
// while a menu is open. Every message it takes is first offered to the
// message-filter hook with MSGF_MENU; keys and mouse input drive the menu,
// everything else is dispatched as usual. The owner hears WM_INITMENU once,
// WM_INITMENUPOPUP before each popup opens, WM_MENUSELECT for each item
// selected (wParam the command or the popup's handle, lParam the item's
// flags and the menu that holds it) and WM_MENUSELECT (0, 0xFFFF, 0) when
// the menu closes; the chosen command is posted after that.
#include <algorithm>

#include "platform/win/kernel_text.h"
#include "platform/win/menu_model.h"
#include "platform/win/res_types.h"
#include "platform/win/state.h"

using namespace win::menu;

namespace {

constexpr const char* kPopupClass = "CorvaneMenuPopup";

struct Level {
  HMENU menu = 0;
  int selected = -1;
  HWND window = 0;  // 0 for the bar
};

struct Tracker {
  HWND owner = 0;
  bool barRoot = false;  // levels[0] is the menu bar, else the root popup
  bool system = false;   // the root is the system menu
  bool systemTemporary = false;
  bool mouse = false;    // the last selection came from the mouse
  bool done = false;
  bool altHeld = false;  // the Alt that opened the menu is still down: its release is no close
  UINT chosen = 0;
  bool haveChoice = false;
  std::vector<Level> levels{};
};

Tracker* g_Active = nullptr;

bool IsSystemLevel(const Tracker& t, size_t) { return t.system; }

Menu* MenuOf(const Level& l) { return Get(l.menu); }

std::vector<RECT> ScreenItemRects(const Tracker& t, size_t level) {
  const Level& l = t.levels[level];
  if (l.window == 0) return t.barRoot ? win::MenuBarItemRects(t.owner) : std::vector<RECT>{};
  std::vector<RECT> rects = PopupItemRects(l.menu, nullptr);
  POINT origin{0, 0};
  ClientToScreen(l.window, &origin);
  for (RECT& r : rects) r = RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  return rects;
}

void Redraw(const Tracker& t, size_t level) {
  const Level& l = t.levels[level];
  if (l.window != 0) {
    InvalidateRect(l.window, nullptr, FALSE);
    UpdateWindow(l.window);
  } else {
    DrawMenuBar(t.owner);
  }
}

void Select(Tracker& t, size_t level, int index) {
  Level& l = t.levels[level];
  Menu* m = MenuOf(l);
  if (m == nullptr || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  if (l.selected == index) return;
  l.selected = index;
  const Item& it = m->items[static_cast<size_t>(index)];
  UINT flags = ReportedFlags(it) | MF_HILITE | (IsSystemLevel(t, level) ? MF_SYSMENU : 0) |
               (t.mouse ? MF_MOUSESELECT : 0);
  WPARAM w = (it.flags & MF_POPUP) ? it.popup : static_cast<WPARAM>(it.id);
  Redraw(t, level);
  SendMessage(t.owner, WM_MENUSELECT, w, MAKELONG(static_cast<WORD>(flags), l.menu));
}

void CloseAbove(Tracker& t, size_t level) {
  while (t.levels.size() > level + 1) {
    HWND w = t.levels.back().window;
    t.levels.pop_back();
    if (w != 0) DestroyWindow(w);
  }
}

int Step(const Menu& m, int from, int direction) {
  int n = static_cast<int>(m.items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = ((i + direction) % n + n) % n;
    if (Selectable(m.items[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (g_Active != nullptr)
        for (const Level& l : g_Active->levels)
          if (l.window == hwnd) PaintPopup(dc, l.menu, l.selected);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  WNDCLASS probe;
  if (GetClassInfo(0, kPopupClass, &probe)) return;
  WNDCLASS wc;
  wc.lpszClassName = kPopupClass;
  wc.lpfnWndProc = PopupProc;
  wc.style = CS_SAVEBITS;
  RegisterClass(&wc);
}

// Opens the popup of the selected item of `level` beside it (below a bar
// item, right of a popup item), optionally selecting its first item.
void OpenSelected(Tracker& t, size_t level, bool selectFirst) {
  CloseAbove(t, level);
  Level& l = t.levels[level];
  Menu* m = MenuOf(l);
  // The owner's answers may have changed the menu under the selection.
  if (m == nullptr || l.selected < 0 || static_cast<size_t>(l.selected) >= m->items.size()) return;
  const Item& it = m->items[static_cast<size_t>(l.selected)];
  if (!(it.flags & MF_POPUP) || (it.flags & (MF_GRAYED | MF_DISABLED)) || Get(it.popup) == nullptr) return;
  HMENU popup = it.popup;
  SendMessage(t.owner, WM_INITMENUPOPUP, popup,
              MAKELONG(static_cast<WORD>(l.selected), t.system && !t.barRoot && level == 0 ? 1 : 0));
  if (g_Active != &t || Get(popup) == nullptr) return;
  std::vector<RECT> rects = ScreenItemRects(t, level);
  RECT anchor = static_cast<size_t>(l.selected) < rects.size() ? rects[static_cast<size_t>(l.selected)] : RECT{};
  POINT at = l.window == 0 ? POINT{anchor.left, anchor.bottom + 1} : POINT{anchor.right, anchor.top};
  if (!t.barRoot && level == 0) {  // the system menu: below the caption's left end
    RECT wr{};
    GetWindowRect(t.owner, &wr);
    RECT caption{};
    if (win::detail::Window* w = win::detail::Find(t.owner)) caption = win::detail::LayoutNonClient(*w).caption;
    at = POINT{wr.left + caption.left, wr.top + caption.bottom};
  }
  RegisterPopupClass();
  SIZE content;
  PopupItemRects(popup, &content);
  HWND w = CreateWindowEx(0, kPopupClass, "", WS_POPUP | WS_BORDER, at.x, at.y, content.cx + 2, content.cy + 2,
                          t.owner, 0, 0, nullptr);
  if (w == 0) return;
  RECT wr{}, cr{};
  GetWindowRect(w, &wr);
  GetClientRect(w, &cr);
  int cx = content.cx + (wr.right - wr.left) - cr.right, cy = content.cy + (wr.bottom - wr.top) - cr.bottom;
  // Keep it on the screen.
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int x = std::max(0, std::min(at.x, sw - cx)), y = std::max(0, std::min(at.y, sh - cy));
  SetWindowPos(w, HWND_TOP, x, y, cx, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  t.levels.push_back(Level{popup, -1, w});
  if (win::detail::Composing()) win::detail::DrawPendingFrames();  // its border, before the loop waits again
  UpdateWindow(w);
  if (selectFirst) {
    int first = Step(*Get(popup), -1, 1);
    if (first >= 0) Select(t, t.levels.size() - 1, first);
  }
}

void Choose(Tracker& t, size_t level) {
  const Level& l = t.levels[level];
  Menu* m = MenuOf(l);
  // The owner's answers may have changed the menu under the selection.
  if (m == nullptr || l.selected < 0 || static_cast<size_t>(l.selected) >= m->items.size()) return;
  const Item& it = m->items[static_cast<size_t>(l.selected)];
  if (it.flags & MF_POPUP) {
    OpenSelected(t, level, true);
    return;
  }
  if (!Selectable(it)) return;
  // A greyed or disabled item ends the menu without a command.
  if (Chooseable(it)) {
    t.chosen = it.id;
    t.haveChoice = true;
  }
  t.done = true;
}

// The top level that takes keys: the deepest open popup, else the bar.
size_t Top(const Tracker& t) { return t.levels.size() - 1; }

void MoveAcrossBar(Tracker& t, int direction) {
  Level& bar = t.levels[0];
  Menu* m = MenuOf(bar);
  if (m == nullptr) return;
  bool wasOpen = t.levels.size() > 1;
  int next = Step(*m, bar.selected, direction);
  if (next < 0) return;
  CloseAbove(t, 0);
  Select(t, 0, next);
  if (wasOpen) OpenSelected(t, 0, true);
}

// Mnemonics compare in the case of the base code page ("&Öffnen" takes ö and Ö).
int Upper(BYTE ch) {
  char text[2] = {static_cast<char>(ch), '\0'};
  AnsiUpper(text);
  return static_cast<BYTE>(text[0]);
}

void Mnemonic(Tracker& t, BYTE ch) {
  size_t level = Top(t);
  Level& l = t.levels[level];
  Menu* m = MenuOf(l);
  if (m == nullptr) return;
  int upper = Upper(ch);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (!Selectable(it) || Upper(win::MnemonicOf(it.text)) != upper) continue;
    CloseAbove(t, level);
    Select(t, level, static_cast<int>(i));
    Choose(t, level);
    return;
  }
  UINT kind = (IsSystemLevel(t, level) ? MF_SYSMENU : 0) | (level > 0 || !t.barRoot ? MF_POPUP : 0);
  LRESULT r = SendMessage(t.owner, WM_MENUCHAR, ch, MAKELONG(static_cast<WORD>(kind), l.menu));
  WORD answer = HIWORD(static_cast<DWORD>(r));
  if (answer == MNC_CLOSE) {
    t.done = true;
  } else if (answer == MNC_EXECUTE && LOWORD(static_cast<DWORD>(r)) < m->items.size()) {
    Select(t, level, LOWORD(static_cast<DWORD>(r)));
    Choose(t, level);
  } else {
    MessageBeep(0);
  }
}

void Key(Tracker& t, const MSG& msg) {
  size_t top = Top(t);
  Level& l = t.levels[top];
  Menu* m = MenuOf(l);
  bool onBar = t.barRoot && top == 0;
  switch (msg.wParam) {
    case VK_ESCAPE:
      if (top == 0) t.done = true;
      else CloseAbove(t, top - 1);
      break;
    case VK_RETURN:
      if (l.selected < 0) t.done = true;
      else Choose(t, top);
      break;
    case VK_UP:
    case VK_DOWN:
      if (onBar) {
        OpenSelected(t, 0, true);
      } else if (m != nullptr) {
        int next = Step(*m, l.selected, msg.wParam == VK_DOWN ? 1 : -1);
        if (next >= 0) Select(t, top, next);
      }
      break;
    case VK_LEFT:
      if (top >= 2 || (!t.barRoot && top >= 1)) CloseAbove(t, top - 1);
      else if (t.barRoot) MoveAcrossBar(t, -1);
      break;
    case VK_RIGHT: {
      const Item* it = (m != nullptr && l.selected >= 0 && static_cast<size_t>(l.selected) < m->items.size())
                           ? &m->items[static_cast<size_t>(l.selected)]
                           : nullptr;
      if (!onBar && it != nullptr && (it->flags & MF_POPUP)) OpenSelected(t, top, true);
      else if (t.barRoot) MoveAcrossBar(t, 1);
      break;
    }
    default:
      break;
  }
}

// The level and item under a screen point; false when none.
bool HitItem(const Tracker& t, POINT p, size_t* level, int* index) {
  for (size_t k = t.levels.size(); k-- > 0;) {
    std::vector<RECT> rects = ScreenItemRects(t, k);
    for (size_t i = 0; i < rects.size(); ++i) {
      const RECT& r = rects[i];
      if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
        *level = k;
        *index = static_cast<int>(i);
        return true;
      }
    }
    if (t.levels[k].window != 0) {  // inside a popup but on no item: its frame
      RECT wr{};
      GetWindowRect(t.levels[k].window, &wr);
      if (p.x >= wr.left && p.x < wr.right && p.y >= wr.top && p.y < wr.bottom) {
        *level = k;
        *index = -1;
        return true;
      }
    }
  }
  return false;
}

void Mouse(Tracker& t, const MSG& msg) {
  UINT m = msg.message;
  if (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) m = m - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  bool down = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK;
  bool up = m == WM_LBUTTONUP || m == WM_RBUTTONUP;
  size_t level = 0;
  int index = -1;
  if (!HitItem(t, msg.pt, &level, &index)) {
    if (down) t.done = true;  // a press outside every menu closes it
    return;
  }
  if (m == WM_MOUSEMOVE && !t.mouse && !(GetKeyState(VK_LBUTTON) & 0x8000)) {
    // Hovering moves the selection only once the mouse took part.
    if (t.levels.size() == 1 && t.barRoot) return;
  }
  if (index < 0) return;
  Menu* menu = MenuOf(t.levels[level]);
  if (menu == nullptr) return;
  const UINT itemFlags = menu->items[static_cast<size_t>(index)].flags;  // the answers below may change the menu
  bool isBar = t.barRoot && level == 0;
  if (down && isBar && t.levels[0].selected == index && t.levels.size() > 1 && t.mouse) {
    t.done = true;  // a second press on the open bar item closes the menu
    return;
  }
  t.mouse = true;
  bool sameOpen = t.levels[level].selected == index && t.levels.size() > level + 1;
  if (!sameOpen) {
    CloseAbove(t, level);
    Select(t, level, index);
    if (itemFlags & MF_POPUP) OpenSelected(t, level, false);
  }
  if (up && !(itemFlags & (MF_POPUP | MF_SEPARATOR))) Choose(t, level);
}

void Run(Tracker& t) {
  MSG msg;
  while (!t.done) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
      break;  // quit, or nothing more will come
    }
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      if (msg.wParam != VK_MENU && msg.wParam != VK_F10) {
        TranslateMessage(&msg);
        Key(t, msg);
      }
    } else if (m == WM_KEYUP || m == WM_SYSKEYUP) {
      if (msg.wParam == VK_MENU && t.altHeld) t.altHeld = false;
      else if (msg.wParam == VK_MENU || msg.wParam == VK_F10) t.done = true;
    } else if (m == WM_CHAR || m == WM_SYSCHAR) {
      BYTE ch = static_cast<BYTE>(msg.wParam);
      if (ch != '\r' && ch != 0x1B && ch != '\t') Mnemonic(t, ch);
    } else if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK)) {
      Mouse(t, msg);
    } else {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!IsWindow(t.owner)) break;
    if (!t.barRoot && t.levels.size() < 2) t.done = true;  // the system menu closed
  }
}

// Sets up, runs and ends one loop; `start` selects or opens the first thing.
template <class Start>
void Track(HWND hwnd, bool wantSystem, Start start) {
  if (g_Active != nullptr || !IsWindow(hwnd)) return;
  Tracker t;
  t.owner = hwnd;
  t.altHeld = (GetKeyState(VK_MENU) & 0x8000) != 0;
  HMENU bar = GetMenu(hwnd);
  HMENU root = 0;
  if (!wantSystem && IsMenu(bar) && GetMenuItemCount(bar) > 0) {
    t.barRoot = true;
    root = bar;
  } else {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) return;
    root = SystemMenuFor(hwnd, &t.systemTemporary);
    if (root == 0) return;
    t.system = true;
  }
  g_Active = &t;
  HWND previousCapture = GetCapture();
  SetCapture(hwnd);
  SendMessage(hwnd, WM_INITMENU, root, 0);
  if (t.barRoot) {
    t.levels.push_back(Level{root, -1, 0});
  } else {
    // The system menu hangs from a holder level of its own, as a bar's popup would.
    HMENU holder = CreateMenu();
    AppendMenu(holder, MF_POPUP, root, "");
    t.levels.push_back(Level{holder, 0, 0});
  }
  if (IsWindow(hwnd) && start(t)) Run(t);
  CloseAbove(t, 0);
  if (!t.barRoot) {
    HMENU holder = t.levels[0].menu;
    RemoveMenu(holder, 0, MF_BYPOSITION);
    DestroyMenu(holder);
  }
  t.levels.clear();
  g_Active = nullptr;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (previousCapture != 0 && IsWindow(previousCapture)) SetCapture(previousCapture);
  if (IsWindow(hwnd)) {
    DrawMenuBar(hwnd);
    SendMessage(hwnd, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
    if (t.haveChoice) PostMessage(hwnd, t.system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(t.chosen), 0);
  }
  if (t.systemTemporary) DestroyMenu(root);
}

}  // namespace

namespace win::menu {
int BarHighlight(HWND hwnd) {
  if (g_Active == nullptr || g_Active->owner != hwnd || !g_Active->barRoot || g_Active->levels.empty()) return -1;
  return g_Active->levels[0].selected;
}
}  // namespace win::menu

namespace win {

void TrackMenuByKey(HWND hwnd, WPARAM key) {
  HMENU bar = GetMenu(hwnd);
  if (key != 0 && key != ' ' && !(IsMenu(bar) && GetMenuItemCount(bar) > 0)) {
    MessageBeep(0);  // a letter, and no bar to find it in
    return;
  }
  Track(hwnd, key == ' ', [key](Tracker& t) {
    if (!t.barRoot) {  // the system menu, open with its first item
      t.levels[0].selected = 0;
      OpenSelected(t, 0, true);
      return t.levels.size() > 1;
    }
    Menu* bar = MenuOf(t.levels[0]);
    if (key == 0) {
      int first = Step(*bar, -1, 1);
      if (first < 0) return false;
      Select(t, 0, first);
      return true;
    }
    Mnemonic(t, static_cast<BYTE>(key));
    return !t.done && t.levels[0].selected >= 0;  // no such mnemonic: a beep, no menu
  });
}

void TrackMenuByMouse(HWND hwnd, POINT screen) {
  Track(hwnd, false, [screen](Tracker& t) {
    if (!t.barRoot) return false;
    MSG press;
    press.message = WM_LBUTTONDOWN;
    press.pt = screen;
    size_t level = 0;
    int index = -1;
    if (!HitItem(t, screen, &level, &index) || index < 0) return false;
    Mouse(t, press);
    return !t.done;
  });
}

void InstallMenuLoop() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetMenuLoop([](HWND frame, WPARAM key) { TrackMenuByKey(frame, key); });
  SetMenuBarPainter([](HWND hwnd, HDC screen, const RECT&) { PaintMenuBar(screen, hwnd); });
}

bool InMenuLoop() { return g_Active != nullptr; }

std::vector<RECT> OpenMenuItemRects(size_t level) {
  if (g_Active == nullptr || level >= g_Active->levels.size()) return {};
  return ScreenItemRects(*g_Active, level);
}

}  // namespace win
