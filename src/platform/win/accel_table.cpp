// Accelerator tables and TranslateAccelerator.
#include <memory>

#include "platform/win/accel_table.h"
#include "platform/win/handle_table.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"

namespace {

struct Table {
  std::vector<win::AcceleratorEntry> entries{};
};

// Built at the first call, so static objects of other files may use it at any time during
// start-up.
win::HandleTable<Table>& Tables() {
  static win::HandleTable<Table> tables;
  return tables;
}

// The high bit tells whether the key is down; the low bit is the toggle state and must be masked
// out.
bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

bool Matches(const win::AcceleratorEntry& e, const MSG& msg) {
  bool alt = Down(VK_MENU);
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Each modifier must be equal, not merely present: an entry for Ctrl+S does not fire on
      // Ctrl+Shift+S.
      return e.virtualKey && e.key == msg.wParam && e.shift == Down(VK_SHIFT) && e.control == Down(VK_CONTROL) &&
             e.alt == alt;
    case WM_CHAR:
    case WM_SYSCHAR:
      // Shift and Ctrl have already shaped the character, so only Alt is compared.
      return !e.virtualKey && (e.key & 0xFF) == (msg.wParam & 0xFF) && e.alt == alt;
    default:
      return false;
  }
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE instance, ResourceId name) {
  const win::AcceleratorTable* t = win::FindAcceleratorTable(instance, name);
  if (t == nullptr) return 0;
  // The entries are copied, so each load gives a table and handle of its own.
  return win::CreateAcceleratorTable(t->entries);
}

BOOL TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  Table* t = Tables().Get(table);
  if (t == nullptr || msg == nullptr || !IsWindow(hwnd)) return FALSE;
  for (const win::AcceleratorEntry& e : t->entries) {
    if (!Matches(e, *msg)) continue;
    win::MenuItemView item;
    // A command that is not in the menu is sent all the same.
    if (win::FindMenuCommand(GetMenu(hwnd), e.command, &item) && !item.Enabled()) return TRUE;
    // The 1 in the high word tells the receiver that an accelerator, not a menu, sent the command.
    SendMessage(hwnd, WM_COMMAND, e.command, MAKELONG(0, 1));
    return TRUE;
  }
  return FALSE;
}

namespace win {

HACCEL CreateAcceleratorTable(const std::vector<AcceleratorEntry>& entries) {
  auto t = std::make_unique<Table>();
  t->entries = entries;
  return Tables().Add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().Remove(table) ? TRUE : FALSE; }

}  // namespace win
