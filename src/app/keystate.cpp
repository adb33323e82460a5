#include "app/keystate.h"

#include "app/hotkeys.h"
#include "app/messages.h"
#include "app/outside.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {

ct_MacroHotKeys* p_HotKeys = nullptr;

// Mouse buttons, modifiers and lock keys never reach the tables.
bool NeverMapped(uint8_t d) {
  switch (d) {
    case 1: case 2: case 4:                 // mouse buttons
    case 12: case 16: case 17: case 18:     // clear and the modifiers
    case 19: case 20:                       // Pause, Caps Lock
    case 41: case 42: case 43: case 44:     // select, print, execute, snapshot
    case 144: case 145:                     // Num Lock, Scroll Lock
      return true;
    default:
      return false;
  }
}

bool Matches(const ct_KeyBinding& row, uint8_t state, uint8_t shift, uint8_t d, uint8_t character) {
  if (row.state != state) return false;
  if (row.shift != ct_KeyBinding::kAnyShift && row.shift != static_cast<int8_t>(shift)) return false;
  return row.key == d || (row.key == ct_KeyBinding::kCharKey && character != 0) ||
         row.key == ct_KeyBinding::kAnyKey;
}

uint16_t TableMode(uint16_t mode) { return mode < app::kKeyboardModes ? mode : 0; }

}  // namespace

namespace app {
ct_MacroHotKeys* SetMacroHotKeys(ct_MacroHotKeys* hotKeys) {
  ct_MacroHotKeys* previous = p_HotKeys;
  p_HotKeys = hotKeys;
  return previous;
}
ct_MacroHotKeys* GetMacroHotKeys() { return p_HotKeys; }
}  // namespace app

uint8_t GetShiftState() {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  uint8_t m = 0;
  if (keys[VK_SHIFT] & 0x80) m |= ct_KeyBinding::kShiftBit;
  if (keys[VK_CONTROL] & 0x80) m |= ct_KeyBinding::kCtrlBit;
  if (keys[VK_MENU] & 0x80) m |= ct_KeyBinding::kAltBit;
  return m;
}

bool ct_KeyState::Start() {
  b_State = app::kMarkingStartStates[TableMode(app::GetKeyboardMode())];
  return b_State != 1;
}

int16_t ct_KeyState::TranslateKey(HWND window, uint16_t key, uint8_t character) {
  return TranslateKeyInMode(app::GetKeyboardMode(), window, key, character);
}

int16_t ct_KeyState::TranslateKeyInMode(uint16_t mode, HWND window, uint16_t key, uint8_t character) {
  uint8_t d = static_cast<uint8_t>(key & 0xFF);
  if (d == VK_CANCEL) d = 'C';  // Ctrl+Break is matched as Ctrl+C
  if (NeverMapped(d)) return 0;
  const uint8_t m = GetShiftState();
  // A control character's key matches its letter (Ctrl+Tab is Ctrl+I).
  if ((m & ct_KeyBinding::kCtrlBit) != 0 && d < 13 && d != VK_BACK) d |= 0x40;
  if (p_HotKeys != nullptr && p_HotKeys->RunByHotKey(d, m)) return 1;
  for (const ct_KeyBinding* row = app::KeyBindingTables[TableMode(mode)]; row->state != 0; ++row) {
    if (!Matches(*row, b_State, m, d, character)) continue;
    b_State = row->next;
    return PostCommands(window, *row, key, character);
  }
  b_State = 1;
  return 0;
}

int16_t ct_KeyState::PostCommands(HWND window, const ct_KeyBinding& row, uint16_t key, uint8_t character) {
  // Rows without a command only move the state; the key goes on to the
  // default processing (Alt and a letter still reach the menus).
  if (row.command1 == 0) return 0;
  const auto wParam = static_cast<WPARAM>(static_cast<int16_t>(static_cast<int8_t>(character)));
  const auto lParam = static_cast<LPARAM>(static_cast<uint32_t>(key));
  if (!PostMessage(window, row.command1, wParam, lParam)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return 1;
  }
  if (row.command2 != 0 && !PostMessage(window, row.command2, wParam, lParam)) {
    MessageBeep(MB_ICONEXCLAMATION);
    return 1;
  }
  PostMessage(window, UM_REDRAW, 0, 0);
  return 1;
}
