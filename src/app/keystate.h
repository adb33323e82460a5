// The key state of a text window: one byte that moves through the states of
// the binding table of the profile's keyboard mode. Each key-down and each
// character goes through TranslateKey, which offers it to the macro hot
// keys, then looks it up and posts the matched row's editor commands to the
// window, followed by UM_REDRAW. Prefix keys and Shift-marking exist only
// as states of the tables; the window knows nothing of key sequences.
//
// States: 1 base, 2 after the quick prefix, 3 after the block prefix, 10
// marking with Shift, 20-23 the Home prefix of mode 2 (21 and 23 while
// marking), 96 and 99 after Alt+G and Alt+K (the next key names a
// dictionary entry).
#pragma once

#include <cstdint>

#include "app/keytables.h"
#include "platform/win/types.h"

class ct_KeyState {
 public:
  ct_KeyState() = default;

  void Reset() { b_State = 1; }
  // Enters the marking-start state of the current mode; true when that is a
  // marking state (modes 1 and 2), where the next movement without Shift
  // removes a block marked by command.
  bool Start();
  bool IsSelecting() const { return b_State == 10 || b_State == 21 || b_State == 23; }
  uint8_t GetState() const { return b_State; }

  // key: the low byte is the virtual-key code; character: the typed byte, 0
  // for a key-down. 1 when the key was consumed (a macro ran, commands were
  // posted, or a post failed), 0 when the window gives it to its default
  // processing.
  int16_t TranslateKey(HWND window, uint16_t key, uint8_t character);
  // The same in a given keyboard mode (a mode without a table uses mode 0's).
  int16_t TranslateKeyInMode(uint16_t mode, HWND window, uint16_t key, uint8_t character);
  // Posts the commands of a matched row: each with wParam the character
  // sign-extended and lParam the key as passed in, then UM_REDRAW. A failed
  // post beeps and still consumes the key.
  static int16_t PostCommands(HWND window, const ct_KeyBinding& row, uint16_t key, uint8_t character);

 private:
  uint8_t b_State = 1;
};

// Bit 0 Shift, bit 1 Ctrl, bit 2 Alt, from the keyboard state.
uint8_t GetShiftState();
