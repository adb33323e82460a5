// Menu records: creation, loading from the resource templates, and the calls
// that read and change items.
#include <algorithm>
#include <cstring>

#include "platform/win/menu_model.h"
#include "platform/win/res_load.h"

namespace win::menu {

// Keeps menus as records in one handle table and offers the calls that build, search, change and
// destroy them. A call turns its handle into a record through Get, and those that name an item by
// command or position go through Locate, which may descend into popups. New items pass MakeItem,
// which rejects unsupported kinds and loops before a list is touched. A popup item holds just a
// handle, so destroying a menu has to walk down and destroy its popups too. Item pointers point
// into a menu's vector, so they must not be used after an insert or erase there.
HandleTable<Menu>& Table() {
  static HandleTable<Menu> table;
  return table;
}

Menu* Get(HMENU handle) { return Table().Get(handle); }

// By position, the lookup stays in the given menu. By command, it searches depth first in item
// order, so the first match wins, and an item that opens a popup is searched through but not
// matched itself. The owner and index are written only on success, and the index counts within the
// owner, which may be a popup far below the given menu.
Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner, int* index) {
  Menu* m = Get(menu);
  if (m == nullptr) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = static_cast<int>(item);
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (it.flags & MF_POPUP) {
      if (it.popup == menu) continue;  // never loops, whatever was inserted
      if (Item* found = Locate(it.popup, item, flags, owner, index)) return found;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

}  // namespace win::menu

using namespace win::menu;

namespace {

constexpr UINT kStoredFlags =
    MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP;

HMENU NewMenu(bool popup) {
  // Handles made here come with the loop and bar painter already hooked up; later calls return at
  // once.
  win::InstallMenuLoop();
  auto m = std::make_unique<Menu>();
  m->isPopup = popup;
  return Table().Add(std::move(m));
}

// True when `inner` is `outer` or holds it somewhere below: inserting
// `inner` into `outer` would make a loop.
bool Reaches(HMENU inner, HMENU outer, int depth = 0) {
  if (inner == outer) return true;
  Menu* m = Get(inner);
  // Past 64 levels the answer is true, so the caller refuses a nesting that deep instead of
  // recursing on. A popup handle with no record counts as a dead end.
  if (m == nullptr || depth > 64) return depth > 64;
  for (const Item& it : m->items)
    if ((it.flags & MF_POPUP) && Reaches(it.popup, outer, depth + 1)) return true;
  return false;
}

// The item the flags describe; false when they name something we do not
// keep (bitmaps, owner-drawn items) or a popup that is no menu.
bool MakeItem(HMENU into, UINT flags, UINT newItem, LPCSTR text, Item* out) {
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) return false;
  Item item;
  // Lookup bits such as MF_BYPOSITION arrive in the same argument and are dropped here.
  item.flags = flags & kStoredFlags;
  if (flags & MF_SEPARATOR) {
    // A separator has no popup handle, so the bit must go or later walks would follow handle 0.
    item.flags &= ~MF_POPUP;
  } else if (flags & MF_POPUP) {
    Menu* popup = Get(static_cast<HMENU>(newItem));
    // If A holds popup B, inserting A into B is refused: the walk from A reaches B.
    if (popup == nullptr || Reaches(static_cast<HMENU>(newItem), into)) return false;
    // A menu made by CreateMenu becomes a popup once it hangs from an item.
    popup->isPopup = true;
    item.popup = static_cast<HMENU>(newItem);
    item.text = text != nullptr ? text : "";
  } else {
    item.id = newItem;
    item.text = text != nullptr ? text : "";
  }
  *out = std::move(item);
  return true;
}

void Build(HMENU into, const std::vector<win::MenuItemTemplate>& items) {
  for (const win::MenuItemTemplate& t : items) {
    UINT flags = (t.grayed ? MF_GRAYED : 0) | (t.disabled ? MF_DISABLED : 0) | (t.checked ? MF_CHECKED : 0) |
                 (t.menuBreak ? MF_MENUBREAK : 0) | (t.menuBarBreak ? MF_MENUBARBREAK : 0);
    if (t.separator) {
      AppendMenu(into, MF_SEPARATOR, 0, nullptr);
    } else if (t.popup) {
      HMENU popup = CreatePopupMenu();
      // The popup is filled first and attached after, and from then on it is destroyed with its
      // parent.
      Build(popup, t.items);
      AppendMenu(into, flags | MF_POPUP, popup, t.text.c_str());
    } else {
      AppendMenu(into, flags | MF_STRING, t.id, t.text.c_str());
    }
  }
}

// Finds the item, and for MF_BYCOMMAND the menu that holds it.
struct Place {
  HMENU menu = 0;
  int index = -1;
  Item* item = nullptr;
};
Place Where(HMENU menu, UINT position, UINT flags) {
  Place p;
  p.item = Locate(menu, position, flags, &p.menu, &p.index);
  return p;
}

BOOL Take(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  Place p = Where(menu, position, flags);
  if (p.item == nullptr) return FALSE;
  // The handle is copied out first because the erase below invalidates the item pointer.
  HMENU popup = (p.item->flags & MF_POPUP) ? p.item->popup : 0;
  Menu* m = Get(p.menu);
  m->items.erase(m->items.begin() + p.index);
  if (destroyPopup && popup != 0) DestroyMenu(popup);
  return TRUE;
}

}  // namespace

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

HMENU LoadMenu(HINSTANCE instance, ResourceId name) {
  const win::MenuTemplate* t = win::FindMenuTemplate(instance, name);
  if (t == nullptr) return 0;
  HMENU menu = CreateMenu();
  if (menu != 0) Build(menu, t->items);
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  std::unique_ptr<Menu> m = Table().Remove(menu);
  if (!m) return FALSE;
  // The record has already left the table, but its items stay readable through the local pointer
  // until the walk ends.
  for (const Item& it : m->items)
    if (it.flags & MF_POPUP) DestroyMenu(it.popup);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Get(menu) != nullptr ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = Get(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0;
  const Item& it = m->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : 0;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = Get(menu);
  return m != nullptr ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = Get(menu);
  if (m == nullptr || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFF;
  const Item& it = m->items[static_cast<size_t>(position)];
  // 0xFFFF stands for a popup item as well as a bad position; a separator gives 0.
  return (it.flags & MF_POPUP) ? 0xFFFF : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Item* it = Locate(menu, item, flags, nullptr, nullptr);
  if (it == nullptr) return 0xFFFF;
  UINT state = ReportedFlags(*it);
  if (it->flags & MF_POPUP) {
    int count = std::max(0, GetMenuItemCount(it->popup));
    // The item count goes in the high byte, capped at 255, and the flags keep just their low byte.
    // A plain popup item with 3 entries gives 0x0310, where 0x10 is MF_POPUP.
    state = static_cast<UINT>((std::min(count, 255) << 8) | (state & 0xFF));
  }
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags) {
  Item* it = Locate(menu, item, flags, nullptr, nullptr);
  if (buffer == nullptr || max <= 0) return 0;
  // Cleared before the item is checked, so a failed lookup leaves an empty string.
  buffer[0] = '\0';
  if (it == nullptr) return 0;
  // One byte is kept for the terminator: "&Open" with a max of 4 copies "&Op" and returns 3.
  size_t n = std::min(it->text.size(), static_cast<size_t>(max - 1));
  std::memcpy(buffer, it->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = Locate(menu, item, flags, nullptr, nullptr);
  if (it == nullptr) return 0xFFFF;
  UINT before = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them. The return value is
  // the earlier state, or 0xFFFF when no item was found.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return before;
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Item* it = Locate(menu, item, flags, nullptr, nullptr);
  if (it == nullptr) return 0xFFFF;
  UINT before = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return before;
}

namespace {

BOOL InsertItem(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text,
                std::optional<win::ctl::CaptionGlyph> glyph) {
  HMENU into = menu;
  size_t at = 0;
  Menu* m = Get(menu);
  if (m == nullptr) return FALSE;
  if (flags & MF_BYPOSITION) {
    // A position past the end appends: 10 in a menu of 3 items becomes 3. AppendMenu relies on
    // this.
    at = std::min<size_t>(position, m->items.size());
  } else {
    Place p = Where(menu, position, flags);
    if (p.item == nullptr) return FALSE;
    // A command may sit in a nested popup; the new item then goes into that popup, just before the
    // one found.
    into = p.menu;
    at = static_cast<size_t>(p.index);
  }
  Item item;
  if (!MakeItem(into, flags, newItem, text, &item)) return FALSE;
  if (glyph) {
    // Set only now, because MakeItem refuses MF_BITMAP; InsertGlyphMenuItem strips it from its
    // flags for the same reason.
    item.flags |= MF_BITMAP;
    item.glyph = glyph;
  }
  Menu* target = Get(into);
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

}  // namespace

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text) {
  return InsertItem(menu, position, flags, newItem, text, std::nullopt);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT newItem, LPCSTR text) {
  return InsertMenu(menu, 0xFFFF, (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, newItem, text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text) {
  Place p = Where(menu, position, flags);
  if (p.item == nullptr) return FALSE;
  Item item;
  // Built before the old item is touched, so a refusal leaves the menu unchanged.
  if (!MakeItem(p.menu, flags, newItem, text, &item)) return FALSE;
  HMENU oldPopup = (p.item->flags & MF_POPUP) ? p.item->popup : 0;
  *p.item = std::move(item);
  // Giving the same popup handle again, say to change the text, keeps that popup alive; a replaced
  // one is destroyed.
  if (oldPopup != 0 && oldPopup != p.item->popup) DestroyMenu(oldPopup);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, true); }
// The detached popup stays valid and is the caller's to destroy or attach again.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, false); }

namespace win {

BOOL InsertGlyphMenuItem(HMENU menu, UINT position, UINT flags, UINT newItem, LPCSTR text, ctl::CaptionGlyph glyph) {
  return InsertItem(menu, position, flags & ~MF_BITMAP, newItem, text, glyph);
}

// The views are copies, so later changes to the menu do not show in them. A bad handle gives the
// same empty list as an empty menu.
std::vector<MenuItemView> ReadMenu(HMENU menu) {
  std::vector<MenuItemView> out;
  Menu* m = Get(menu);
  if (m == nullptr) return out;
  for (const Item& it : m->items) {
    MenuItemView v;
    v.text = it.text;
    v.popup = (it.flags & MF_POPUP) ? it.popup : 0;
    v.id = v.popup != 0 ? 0xFFFF : it.id;
    v.separator = (it.flags & MF_SEPARATOR) != 0;
    v.grayed = (it.flags & MF_GRAYED) != 0;
    v.disabled = (it.flags & MF_DISABLED) != 0;
    v.checked = (it.flags & MF_CHECKED) != 0;
    v.menuBreak = (it.flags & MF_MENUBREAK) != 0;
    v.menuBarBreak = (it.flags & MF_MENUBARBREAK) != 0;
    out.push_back(std::move(v));
  }
  return out;
}

bool FindMenuCommand(HMENU menu, UINT id, MenuItemView* out) {
  HMENU owner = 0;
  int index = -1;
  if (Locate(menu, id, MF_BYCOMMAND, &owner, &index) == nullptr) return false;
  // Read from the owner, not the menu passed in, since the index counts within the owner.
  if (out != nullptr) *out = ReadMenu(owner)[static_cast<size_t>(index)];
  return true;
}

// Gives the text as shown, without mnemonic marks or the shortcut after a tab: "&Close\tAlt+F4"
// becomes "Close" and "A && B" becomes "A & B". A single ampersand at the end is dropped.
std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') break;
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace win
