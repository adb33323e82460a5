// The records behind menu handles, shared by the parts of the menu code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/frame_look.h"
#include "platform/win/handle_table.h"
#include "platform/win/menu_user.h"

namespace win::menu {

struct Item {
  UINT flags = 0;      // MF_ state and kind bits as the item was given
  UINT id = 0;         // command; 0 for separators
  HMENU popup = 0;     // with MF_POPUP
  std::string text{};  // bytes of the item's code page
  // A bar item drawn as a caption button (flags hold MF_BITMAP); the text
  // stays for the calls that read it.
  std::optional<win::ctl::CaptionGlyph> glyph{};
};

struct Menu {
  bool isPopup = false;
  bool isSystem = false;
  std::vector<Item> items{};
};

HandleTable<Menu>& Table();
Menu* Get(HMENU handle);

// The item named by position or command (searched depth first through the
// popups); `owner` receives the menu that holds it. nullptr when none.
Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index);

// Kind and state bits an item reports (WM_MENUSELECT, GetMenuState).
inline UINT ReportedFlags(const Item& item) {
  return item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK |
                       MF_MENUBARBREAK | MF_BITMAP | MF_OWNERDRAW | MF_HELP);
}
inline bool Selectable(const Item& item) { return !(item.flags & MF_SEPARATOR); }
inline bool Chooseable(const Item& item) {
  return Selectable(item) && !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// The system menu the window shows: its own copy, else a fresh one that the
// caller must destroy (*temporary true).
HMENU SystemMenuFor(HWND hwnd, bool* temporary);

// Item layout and drawing.
struct Metrics {
  int barItemPad = 8;   // left and right of a bar item's text
  int itemHeight = 18;  // popup rows
  int checkColumn = 16;
  int textPad = 4;
  int separatorHeight = 8;
};
Metrics GetMetrics();
int TextWidth(const std::string& plainText);
// Popup item rectangles relative to the popup's client origin, and its size.
std::vector<RECT> PopupItemRects(HMENU popup, SIZE* size);
void PaintPopup(HDC dc, HMENU popup, int selected);

}  // namespace win::menu
