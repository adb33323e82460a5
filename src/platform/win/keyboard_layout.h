// Our keyboard layouts: German, English (US) and French, in the Windows-1252
// code page. Each key knows its scan code, its virtual key and the
// characters it gives plain, with Shift and with AltGr (Ctrl+Alt).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace win {

enum class LayoutId { De, Us, Fr };

struct KeyDef {
  BYTE scan = 0;
  BYTE vk = 0;
  BYTE plain = 0;
  BYTE shifted = 0;
  BYTE altgr = 0;
  // Dead flags: the character of that level only marks the next one.
  bool plainDead = false;
  bool shiftedDead = false;
  bool altgrDead = false;
};

struct Layout {
  const KeyDef* keys = nullptr;
  int count = 0;
  BYTE keypadDecimal = '.';
};

const Layout& GetLayout(LayoutId id);
void SetKeyboardLayout(LayoutId id);
LayoutId GetKeyboardLayout();

// The key definition of a virtual key in the layout, or nullptr.
const KeyDef* FindKey(const Layout& layout, BYTE vk);
// Scan code of keys that carry no character (same on every layout), 0 if none.
BYTE FixedScanCode(BYTE vk, bool* extended);
BYTE FixedVirtualKey(BYTE scan);
// The character of a dead key followed by ch, or 0 when they do not combine.
BYTE ComposeDead(BYTE dead, BYTE ch);
// Windows-1252 character of an OEM (code page 850) code, for Alt+keypad entry without leading zero.
BYTE OemToAnsiChar(BYTE oem);
bool IsLetter1252(BYTE ch);

}  // namespace win
