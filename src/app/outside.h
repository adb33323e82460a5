// Calls of the outside library that the shell needs and that its stand-in
// does not offer yet. Each belongs in src/platform/dusmora beside the
// records it reads; they live here until it takes them over, with the same
// names, so callers do not change.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace app {

// The profile's keyboard-mode word (0, 1, 2). The profile record keeps it;
// until it does, the shell keeps it here (default 0).
uint16_t GetKeyboardMode();
void SetKeyboardMode(uint16_t mode);

// The help file, in the program directory.
inline constexpr char kHelpFile[] = "corvane.hlp";

}  // namespace app

// Opens the help: context 0 the index, 101 to 112 the help of a dialog.
void ShowHelp(HWND window, int32_t context);
