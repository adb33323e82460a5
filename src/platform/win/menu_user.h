// Menus of our window layer: menu bars and popups as 16-bit handles, the
// calls that build and change them, the menu bar drawn in the frame, and the
// menu loop that keyboard and mouse drive (see menu_track.cpp).
//
// A position or a command (MF_BYPOSITION / MF_BYCOMMAND) names an item; a
// command is searched for through the popups, depth first. Calls on a stale
// or unknown handle fail cleanly: FALSE, 0, or -1 as each call's interface
// says.
#pragma once

#include <string>
#include <vector>

#include "platform/win/menu_constants.h"
#include "platform/win/user.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
HMENU LoadMenu(HINSTANCE instance, ResourceId name);  // 0 when there is no such menu
BOOL DestroyMenu(HMENU menu);                         // and its popups
BOOL IsMenu(HMENU menu);
void DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);                     // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);         // 0xFFFF for a popup or no item; 0 for a separator
// The item's MF_ flags; for a popup the high byte holds its item count.
// 0xFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags);
// Both return the previous state (MF_GRAYED/MF_DISABLED, or MF_CHECKED),
// 0xFFFF when there is no such item: a missing command changes nothing.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags);
// newItem is the command, or the popup's handle with MF_POPUP. Position
// 0xFFFF with MF_BYPOSITION appends.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);  // destroys a popup it removes
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);  // leaves the popup alive
// The window's own copy of the system menu (Restore, Move, Size, Minimize,
// Maximize, Close), made on first use; revert drops the copy and returns 0.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

namespace win::ctl {
enum class CaptionGlyph;  // frame_look.h
}

namespace win {

// InsertMenu for a menu-bar item shown as a caption button with `glyph`
// in place of its text (a maximised MDI child's system box and restore
// button). The item reports MF_BITMAP; its text is still read back.
BOOL InsertGlyphMenuItem(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text, ctl::CaptionGlyph glyph);

// What a user would see of one item.
struct MenuItemView {
  std::string text{};  // as given, with '&' and the tab part
  UINT id = 0;         // 0xFFFF for a popup
  HMENU popup = 0;
  bool separator = false;
  bool grayed = false;
  bool disabled = false;
  bool checked = false;
  bool menuBreak = false;
  bool menuBarBreak = false;
  bool Enabled() const { return !grayed && !disabled; }
};
std::vector<MenuItemView> ReadMenu(HMENU menu);
// The item of a command anywhere under the menu; false when there is none.
bool FindMenuCommand(HMENU menu, UINT id, MenuItemView* out);

// The menu loop, as the default window procedure enters it: `key` 0 for Alt
// or F10 alone (the bar's first item selected, nothing open), ' ' for the
// system menu, else a mnemonic of the bar. Returns when the loop ends; a
// chosen command is posted to the window as WM_COMMAND (WM_SYSCOMMAND for
// the system menu).
void TrackMenuByKey(HWND hwnd, WPARAM key);
// The loop entered by a button press at a screen point of the window's menu
// bar (the default answer to WM_NCLBUTTONDOWN on HTMENU).
void TrackMenuByMouse(HWND hwnd, POINT screen);
// Installs TrackMenuByKey as the loop of SC_KEYMENU and PaintMenuBar as the
// frame drawing's menu-bar painter; done by every call that makes a menu,
// so a program with menus has both.
void InstallMenuLoop();
bool InMenuLoop();
// For the window layer when a window is destroyed: drops the window's copy
// of the system menu and destroys `windowMenu`, the menu the window showed
// (0 for none), as the destruction of a window does.
void MenusOfWindowGone(HWND hwnd, HMENU windowMenu);
// While the loop runs: the screen rectangles of the items of an open level
// (0 the bar or the system menu's holder, 1 the first popup, ...); empty
// when that level is not open.
std::vector<RECT> OpenMenuItemRects(size_t level);

// The menu bar's item rectangles in screen coordinates, in item order
// (empty while the window shows no bar).
std::vector<RECT> MenuBarItemRects(HWND hwnd);
// Draws the bar of the window into a screen device context at its place
// (white, with a line below; empty when the handle is no menu): what the
// frame drawing shows in the menu area.
void PaintMenuBar(HDC screenDc, HWND hwnd);

// The scripted user's menu choice: Alt, then the keys that walk the bar and
// the popups to the item whose texts are given (bar item first), then
// Enter. Injects nothing and returns false when the path names no item.
bool ScriptMenuChoice(HWND hwnd, const std::vector<std::string>& path);
// The text without '&' marks and without its tab part ("&Save\tAlt+S" -> "Save").
std::string PlainMenuText(const std::string& text);

}  // namespace win
