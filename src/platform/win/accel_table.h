// Accelerator tables: loaded from the resource tables as 16-bit handles,
// and the translation of key messages into commands.
#pragma once

#include <vector>

#include "platform/win/res_types.h"
#include "platform/win/user.h"

// 0 when there is no such table.
HACCEL LoadAccelerators(HINSTANCE instance, ResourceId name);
// A key message (WM_KEYDOWN or WM_SYSKEYDOWN for virtual keys with exactly
// the Shift, Ctrl and Alt state of the entry; WM_CHAR or WM_SYSCHAR for
// character entries) that matches an entry, tried in table order, becomes
// WM_COMMAND (command, MAKELONG(0, 1)) sent to hwnd, and the answer is TRUE.
// When the command is an item of the window's menu that is greyed or
// disabled, the key is taken (TRUE) and nothing is sent. Any other message
// gives FALSE.
BOOL TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

namespace win {
// A table of our own making (tests, and programs that build one); 0 when
// no handle is left.
HACCEL CreateAcceleratorTable(const std::vector<AcceleratorEntry>& entries);
BOOL DestroyAcceleratorTable(HACCEL table);
}  // namespace win
