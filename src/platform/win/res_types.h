// The resources of a program as records: string tables, menus, dialog
// templates, accelerator tables, the files of icons, cursors and bitmaps,
// and the name table. The parser (res_parse.h) fills them from our text
// format; the loading calls (res_load.h) look them up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace win {

enum class ResourceKind { String, Menu, Dialog, Accelerators, Icon, Cursor, Bitmap };

// "menu", "dialog", ... as the text format spells the kind.
const char* ResourceKindName(ResourceKind kind);

// A resource is known by a number or by a name (never both); names compare
// without regard to ASCII case.
struct ResourceKey {
  WORD number = 0;
  std::string name{};
  bool ByName() const { return !name.empty(); }
};

std::string KeyText(const ResourceKey& key);  // "1200" or "\"PrintDialog\""

struct MenuItemTemplate {
  std::string text{};  // bytes of code page 1252; '&' marks the mnemonic, "&&" is a plain '&'
  WORD id = 0;         // command id; 0 for popups and separators
  bool popup = false;
  bool separator = false;
  bool grayed = false;
  bool disabled = false;
  bool checked = false;
  bool menuBreak = false;     // starts a new column
  bool menuBarBreak = false;  // starts a new column with a dividing line
  std::vector<MenuItemTemplate> items{};  // a popup's items, in order
};

struct MenuTemplate {
  ResourceKey key{};
  std::vector<MenuItemTemplate> items{};  // the menu bar (or popup) items, in order
};

// Positions and sizes are dialog units; converting them to pixels is the
// dialog manager's business.
struct DialogControlTemplate {
  WORD id = 0;                // -1 in the file is 0xFFFF, the usual id of labels
  std::string className{};    // "Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar" or the program's own
  std::string text{};
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  DWORD style = 0;            // WS_CHILD | WS_VISIBLE unless the file clears them
};

struct DialogTemplate {
  ResourceKey key{};
  DWORD style = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t cx = 0;
  int16_t cy = 0;
  std::string caption{};
  WORD fontPoints = 0;        // 0: no font given, the dialog manager's default
  std::string fontFace{};
  std::string className{};    // empty: the dialog manager's own class
  std::vector<DialogControlTemplate> controls{};  // in creation (and tab) order
};

struct AcceleratorEntry {
  bool virtualKey = true;  // false: `key` is a character as WM_CHAR / WM_SYSCHAR bring it
  bool shift = false;      // virtual keys only
  bool control = false;    // virtual keys only
  bool alt = false;
  WORD key = 0;            // virtual-key code or character byte
  WORD command = 0;
};

struct AcceleratorTable {
  ResourceKey key{};
  std::vector<AcceleratorEntry> entries{};  // in file order, which is the order they are tried
};

// An icon, cursor or bitmap: the file that holds its image, relative to
// the program directory.
struct ResourceFile {
  ResourceKind kind = ResourceKind::Icon;
  ResourceKey key{};
  std::string fileName{};
};

// The name table: a name standing for a numbered resource of one kind. With
// `addsLanguageBase` the number is that of the German resource and a lookup
// adds the interface-language base (see res_load.h).
struct NameEntry {
  std::string name{};
  ResourceKind kind = ResourceKind::Menu;
  WORD number = 0;
  bool addsLanguageBase = false;
};

struct ResourceSet {
  std::map<WORD, std::string> strings{};
  std::vector<MenuTemplate> menus{};
  std::vector<DialogTemplate> dialogs{};
  std::vector<AcceleratorTable> accelerators{};
  std::vector<ResourceFile> files{};
  std::vector<NameEntry> names{};
  // "file:line" of each definition, keyed by "<kind> <key>", so a second
  // definition can point at the first.
  std::map<std::string, std::string> definedAt{};
};

// The mnemonic of a menu or control text: the byte after the first single
// '&' ("&&" stands for '&' itself), as written; 0 when there is none.
BYTE MnemonicOf(std::string_view text);

}  // namespace win
