// Calls of the outside library that the shell reads through one seam, so the
// key mapping and its tests need only this header.
#pragma once

#include <cstdint>

namespace app {

// The profile's keyboard-mode word (0, 1, 2), kept in the profile record.
uint16_t GetKeyboardMode();
void SetKeyboardMode(uint16_t mode);

}  // namespace app
