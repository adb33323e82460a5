// The system menu: a window's own copy when the program asks for it, else a
// fresh one each time the menu opens; its items follow the window's state.
#include <map>

#include "platform/win/menu_model.h"

namespace {

// Copies keyed by window, dropped by MenusOfWindowGone when the window goes;
// until the window layer calls it, a handle that comes back finds the copy.
std::map<HWND, HMENU>& Copies() {
  static std::map<HWND, HMENU> copies;
  return copies;
}

HMENU MakeSystemMenu(HWND hwnd) {
  HMENU m = CreatePopupMenu();
  if (m == 0) return 0;
  win::menu::Get(m)->isSystem = true;
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m, MF_STRING, SC_CLOSE, (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
  return m;
}

// Greys what the window's state does not allow.
void FollowState(HWND hwnd, HMENU m) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  bool iconic = IsIconic(hwnd), zoomed = IsZoomed(hwnd);
  auto set = [m](UINT id, bool on) { EnableMenuItem(m, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, iconic || zoomed);
  set(SC_MOVE, !zoomed);
  set(SC_SIZE, (style & WS_THICKFRAME) && !iconic && !zoomed);
  set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !iconic);
  set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !zoomed);
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return 0;
  auto& copies = Copies();
  auto it = copies.find(hwnd);
  if (it != copies.end() && !IsMenu(it->second)) {
    copies.erase(it);
    it = copies.end();
  }
  if (revert) {
    if (it != copies.end()) {
      DestroyMenu(it->second);
      copies.erase(it);
    }
    return 0;
  }
  if (it != copies.end()) return it->second;
  HMENU m = MakeSystemMenu(hwnd);
  if (m != 0) copies[hwnd] = m;
  return m;
}

namespace win {

void MenusOfWindowGone(HWND hwnd, HMENU windowMenu) {
  auto it = Copies().find(hwnd);
  if (it != Copies().end()) {
    DestroyMenu(it->second);
    Copies().erase(it);
  }
  if (windowMenu != 0) DestroyMenu(windowMenu);
}

}  // namespace win

namespace win::menu {

HMENU SystemMenuFor(HWND hwnd, bool* temporary) {
  *temporary = false;
  auto it = Copies().find(hwnd);
  HMENU m = 0;
  if (it != Copies().end() && IsMenu(it->second)) {
    m = it->second;
  } else {
    m = MakeSystemMenu(hwnd);
    *temporary = true;
  }
  if (m != 0) FollowState(hwnd, m);
  return m;
}

}  // namespace win::menu
