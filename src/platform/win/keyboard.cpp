// Keyboard state, key synthesis, layout lookups and TranslateMessage.
#include <cstring>

#include "platform/win/state.h"

using namespace win::detail;

namespace {

const win::Layout& CurrentLayout() { return win::GetLayout(S().layout); }

bool Down(BYTE vk) { return (S().keys[vk] & 0x80) != 0; }

// The layout is asked first, because character keys move between layouts; none of its keys is
// extended. Keys it does not list fall through to the fixed table.
BYTE ScanOf(BYTE vk, bool* extended) {
  if (const win::KeyDef* k = win::FindKey(CurrentLayout(), vk)) {
    if (extended != nullptr) *extended = false;
    return k->scan;
  }
  return win::FixedScanCode(vk, extended);
}

// The character a key gives with the current modifiers; dead = it only
// marks the next character. 0 = none.
BYTE CharOfKey(BYTE vk, bool shift, bool ctrl, bool alt, bool caps, bool* dead) {
  *dead = false;
  const win::Layout& layout = CurrentLayout();
  if (ctrl && alt) {  // AltGr
    const win::KeyDef* k = win::FindKey(layout, vk);
    if (k == nullptr || k->altgr == 0) return 0;
    *dead = k->altgrDead;
    return k->altgr;
  }
  if (ctrl) {
    // Ctrl+C: 'C' - 'A' + 1 = 3.
    if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(vk - 'A' + 1);
    switch (vk) {
      case VK_BACK: return 0x7F;
      case VK_RETURN: return 10;
      case VK_ESCAPE: return 27;
      case VK_SPACE: return ' ';
      case VK_CANCEL: return 3;
      default: break;
    }
    // Ctrl with the bracket and backslash keys gives 27 to 29 on the US layout only; elsewhere
    // these virtual keys sit on other characters.
    if (S().layout == win::LayoutId::Us) {
      if (vk == VK_OEM_4) return 27;
      if (vk == VK_OEM_5) return 28;
      if (vk == VK_OEM_6) return 29;
    }
    return 0;
  }
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DIVIDE: return '/';
    case VK_DECIMAL: return layout.keypadDecimal;
    default: break;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<BYTE>('0' + (vk - VK_NUMPAD0));
  const win::KeyDef* k = win::FindKey(layout, vk);
  if (k == nullptr) return 0;
  bool upper = shift;
  // Caps Lock inverts Shift only where both levels are letters. The French '2' key has a letter
  // plain (0xE9) but the digit shifted, so Caps Lock leaves it alone.
  if (caps && win::IsLetter1252(k->plain) && k->shifted != k->plain && win::IsLetter1252(k->shifted)) upper = !upper;
  if (upper) {
    *dead = k->shiftedDead;
    return k->shifted;
  }
  *dead = k->plainDead;
  return k->plain;
}

void PostChar(HWND hwnd, UINT message, BYTE ch, LPARAM lParam) {
  PostMessage(hwnd, message, ch, lParam);  // the byte, zero-extended
}

}  // namespace

int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE b = S().keys[static_cast<size_t>(vk)];
  int16_t r = static_cast<int16_t>(b & 1);
  // The down bit is spread over the high byte, which makes the result negative: a key byte of 0x81
  // (down and toggled) returns 0xFF81.
  if (b & 0x80) r = static_cast<int16_t>(r | static_cast<int16_t>(0xFF80));
  return r;
}

// Reads the same key table as GetKeyState and reports only the down bit, without the toggle.
int16_t GetAsyncKeyState(int vk) { return GetKeyState(vk) < 0 ? static_cast<int16_t>(0x8000) : 0; }

void GetKeyboardState(BYTE* state) {
  if (state != nullptr) std::memcpy(state, S().keys.data(), 256);
}

// The caller must supply all 256 bytes; the toggle bits, such as Caps Lock in bit 0, are replaced
// along with the down bits.
void SetKeyboardState(const BYTE* state) {
  if (state != nullptr) std::memcpy(S().keys.data(), state, 256);
}

// The low byte of the result is the virtual key, the high byte the modifiers: 1 Shift, 2 Ctrl, 4
// Alt. -1 means that no key gives the character.
int16_t VkKeyScan(UINT ch) {
  BYTE c = static_cast<BYTE>(ch & 0xFF);
  // These codes come before the Ctrl+letter range below, which would otherwise turn 8 into Ctrl+H
  // and 13 into Ctrl+M.
  switch (c) {
    case 8: return static_cast<int16_t>(VK_BACK);
    case 9: return static_cast<int16_t>(VK_TAB);
    case 13: return static_cast<int16_t>(VK_RETURN);
    case 27: return static_cast<int16_t>(VK_ESCAPE);
    case 10: return static_cast<int16_t>(0x0200 | VK_RETURN);
    case 0x7F: return static_cast<int16_t>(0x0200 | VK_BACK);
    default: break;
  }
  if (c == 0) return -1;
  if (c >= 1 && c <= 26) return static_cast<int16_t>(0x0200 | ('A' + c - 1));
  const win::Layout& layout = CurrentLayout();
  // The levels are searched from the fewest modifiers up, so the simplest way to type a character
  // wins. Dead levels are skipped, as they do not give their character at once: '^' on the French
  // layout passes over its dead key and becomes AltGr+9, 0x0639.
  for (int i = 0; i < layout.count; ++i) {
    const win::KeyDef& k = layout.keys[i];
    if (k.plain == c && !k.plainDead) return k.vk;
  }
  for (int i = 0; i < layout.count; ++i) {
    const win::KeyDef& k = layout.keys[i];
    if (k.shifted == c && !k.shiftedDead) return static_cast<int16_t>(0x0100 | k.vk);
  }
  for (int i = 0; i < layout.count; ++i) {
    const win::KeyDef& k = layout.keys[i];
    if (k.altgr == c && c != 0 && !k.altgrDead) return static_cast<int16_t>(0x0600 | k.vk);
  }
  return -1;
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case 0:
      return ScanOf(static_cast<BYTE>(code), nullptr);
    case 1: {
      BYTE scan = static_cast<BYTE>(code);
      const win::Layout& layout = CurrentLayout();
      for (int i = 0; i < layout.count; ++i)
        if (layout.keys[i].scan == scan) return layout.keys[i].vk;
      // Only non-extended keys are found here, so scan code 0x47 gives VK_NUMPAD7 and not VK_HOME.
      return win::FixedVirtualKey(scan);
    }
    case 2: {
      BYTE vk = static_cast<BYTE>(code);
      if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<UINT>('0' + vk - VK_NUMPAD0);
      const win::KeyDef* k = win::FindKey(CurrentLayout(), vk);
      if (k == nullptr) {
        bool dead = false;
        return CharOfKey(vk, false, false, false, false, &dead);
      }
      BYTE c = k->plain;
      if (c >= 'a' && c <= 'z') c = static_cast<BYTE>(c - 'a' + 'A');
      // Bit 15 marks a dead key: VK_OEM_5 on the German layout gives 0x805E. Only a to z were
      // raised to capitals above.
      return k->plainDead ? static_cast<UINT>(0x8000 | c) : c;
    }
    default:
      return 0;
  }
}

// Queues the event and leaves the key table as it is. A scan code of 0 asks for the one of the
// current layout.
void keybd_event(BYTE vk, BYTE flags, BYTE scan, DWORD) {
  State& s = S();
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.vk = vk;
  bool extended = false;
  e.scan = scan != 0 ? scan : ScanOf(vk, &extended);
  e.extended = extended;
  e.up = (flags & KEYEVENTF_KEYUP_FLAG) != 0;
  e.time = GetTickCount();
  s.input.push_back(e);
}

BOOL TranslateMessage(const MSG* msg) noexcept {
  if (msg == nullptr) return FALSE;
  State& s = S();
  UINT m = msg->message;
  BYTE vk = static_cast<BYTE>(msg->wParam);
  // The modifiers come from the key table at the time of this call, not from the message.
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);

  if ((m == WM_KEYUP || m == WM_SYSKEYUP) && vk == VK_MENU) {
    // Alt released after keypad digits: one character of that decimal code.
    if (s.altDigits >= 0) {
      int code = s.altDigits & 0xFF;
      // Without a leading zero the number is an OEM code, with one it is already Windows-1252:
      // Alt+132 and Alt+0228 both give 0xE4.
      BYTE ch = s.altLeadingZero ? static_cast<BYTE>(code) : win::OemToAnsiChar(static_cast<BYTE>(code));
      s.altDigits = -1;
      s.altLeadingZero = false;
      PostChar(msg->hwnd, WM_CHAR, ch, msg->lParam);
      return TRUE;
    }
    return FALSE;
  }
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;

  if (alt && !ctrl && vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    int digit = vk - VK_NUMPAD0;
    if (s.altDigits < 0) {
      s.altDigits = digit;
      s.altLeadingZero = digit == 0;
    } else {
      // Keeps the last three digits: 1, 2, 3, 4 leaves 234. Only the first digit decides about the
      // leading zero.
      s.altDigits = (s.altDigits * 10 + digit) % 1000;
    }
    return TRUE;
  }
  // Modifiers leave before the reset below, so a repeated Alt key-down while Alt is held does not
  // end a digit entry.
  if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_CAPITAL) return FALSE;
  s.altDigits = -1;

  bool dead = false;
  bool caps = (s.keys[VK_CAPITAL] & 1) != 0;
  BYTE ch = CharOfKey(vk, shift, ctrl, alt, caps, &dead);
  // A key without a character, such as F1, leaves a waiting accent in place.
  if (ch == 0) return FALSE;
  // AltGr counts as Ctrl+Alt, so its characters go out as ordinary WM_CHAR.
  bool system = alt && !ctrl;
  UINT charMsg = system ? WM_SYSCHAR : WM_CHAR;
  if (dead) {
    if (s.deadChar != 0) {  // two accents: the first one stands alone
      PostChar(msg->hwnd, charMsg, s.deadChar, msg->lParam);
      s.deadChar = 0;
      PostChar(msg->hwnd, charMsg, ch, msg->lParam);
      return TRUE;
    }
    s.deadChar = ch;
    PostChar(msg->hwnd, system ? WM_SYSDEADCHAR : WM_DEADCHAR, ch, msg->lParam);
    return TRUE;
  }
  if (s.deadChar != 0) {
    BYTE accent = s.deadChar;
    // Cleared before the outcome is known, since each path below uses the accent up: '^' then 'e'
    // posts 0xEA, '^' then space posts '^', and '^' then 'x' posts both.
    s.deadChar = 0;
    if (ch == ' ') {
      PostChar(msg->hwnd, charMsg, accent, msg->lParam);
      return TRUE;
    }
    if (BYTE composed = win::ComposeDead(accent, ch)) {
      PostChar(msg->hwnd, charMsg, composed, msg->lParam);
      return TRUE;
    }
    PostChar(msg->hwnd, charMsg, accent, msg->lParam);
  }
  PostChar(msg->hwnd, charMsg, ch, msg->lParam);
  return TRUE;
}
