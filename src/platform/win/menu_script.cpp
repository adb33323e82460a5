// The scripted user's way through a menu: the keys a user would press to
// reach an item named by its texts, as the menu loop reads them.
#include "platform/win/menu_model.h"
#include "platform/win/script.h"

namespace {

int IndexOf(HMENU menu, const std::string& text) {
  std::vector<win::MenuItemView> items = win::ReadMenu(menu);
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].separator && win::PlainMenuText(items[i].text) == text) return static_cast<int>(i);
  return -1;
}

// Arrow presses from the first selectable item to `index` (separators are skipped).
int StepsTo(HMENU menu, int index) {
  std::vector<win::MenuItemView> items = win::ReadMenu(menu);
  int steps = -1;
  for (int i = 0; i <= index; ++i)
    if (!items[static_cast<size_t>(i)].separator) ++steps;
  return steps;
}

}  // namespace

namespace win {

bool ScriptMenuChoice(HWND hwnd, const std::vector<std::string>& path) {
  HMENU menu = GetMenu(hwnd);
  if (path.empty() || !IsMenu(menu)) return false;
  std::vector<BYTE> keys;
  for (size_t depth = 0; depth < path.size(); ++depth) {
    int index = IndexOf(menu, path[depth]);
    if (index < 0) return false;
    BYTE forward = depth == 0 ? VK_RIGHT : VK_DOWN;
    keys.insert(keys.end(), static_cast<size_t>(StepsTo(menu, index)), forward);
    bool last = depth + 1 == path.size();
    if (last) {
      keys.push_back(VK_RETURN);
      break;
    }
    HMENU next = GetSubMenu(menu, index);
    if (next == 0) return false;
    keys.push_back(depth == 0 ? VK_DOWN : VK_RIGHT);  // opens it, its first item selected
    menu = next;
  }
  ScriptedUser user;
  user.Press(VK_MENU);
  for (BYTE k : keys) user.Press(k);
  return true;
}

}  // namespace win
