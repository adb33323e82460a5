/*
 * Turns text into SDL key events: the keyboard layout names the key for each byte, the key's scan
 * code is matched to an SDL scancode, and the events are queued. The layout must be set before
 * PushTyping, which looks the keys up at once.
 */
#include "platform/win/demo/key_events.h"

#include <SDL.h>

#include "platform/present/keymap.h"
#include "platform/win/user.h"

namespace win_demo {

namespace {

// The SDL scancode of the key with this set-1 scan code (none: unknown).
SDL_Scancode ScancodeOf(UINT scan) {
  // Tries the codes in ascending order; the first match wins.
  for (int usage = 0; usage < SDL_NUM_SCANCODES; ++usage)
    if (present::KeyCodesOfUsage(usage).scanCode == scan) return static_cast<SDL_Scancode>(usage);
  return SDL_SCANCODE_UNKNOWN;
}

void PushKey(SDL_Scancode code, bool down, uint16_t mod) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  e.key.keysym.mod = mod;
  e.key.windowID = 0;
  // SDL copies the event, so a local one will do.
  SDL_PushEvent(&e);
}

}  // namespace

int PushTyping(const std::string& text) {
  int pushed = 0;
  for (char c : text) {
    const BYTE byte = static_cast<BYTE>(c == '\n' ? '\r' : c);
    // The low byte is the key, the high byte its modifiers: 0x0141 is key 0x41 with Shift.
    const int16_t keyScan = VkKeyScan(byte);
    if (keyScan == -1 || (keyScan & 0x0600) != 0) continue;  // no key, or one needing Ctrl or Alt
    const SDL_Scancode code = ScancodeOf(MapVirtualKey(keyScan & 0xFF, 0));
    if (code == SDL_SCANCODE_UNKNOWN) continue;
    const bool shift = (keyScan & 0x0100) != 0;
    const uint16_t mod = shift ? KMOD_LSHIFT : KMOD_NONE;
    if (shift) PushKey(SDL_SCANCODE_LSHIFT, true, mod);
    PushKey(code, true, mod);
    PushKey(code, false, mod);
    if (shift) PushKey(SDL_SCANCODE_LSHIFT, false, KMOD_NONE);
    ++pushed;
  }
  return pushed;
}

}  // namespace win_demo
