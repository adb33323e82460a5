// Physical keys of the desktop presenter: set-1 scan codes and the virtual
// key each key has on a US keyboard. Letters and digits take their virtual
// key from the layout the system reports instead (see sdl.cpp).
#pragma once

#include <cstdint>

namespace present {

struct KeyCodes {
  uint16_t scanCode = 0;    // 0xE0xx for extended keys, 0 when unknown
  uint16_t virtualKey = 0;  // 0 when unknown
};

// `usbUsage` is the key's USB usage number (the SDL scancode).
KeyCodes KeyCodesOfUsage(int usbUsage);

}  // namespace present
