// The modal message box of the desktop program (MessageBox without a
// scripted answer while real input is attached).
#pragma once

#include <string>

#include "platform/win/types.h"

namespace win {

// Shows the box, runs its loop until a button is chosen; returns its id, or
// 0 when the program quits meanwhile.
int RunModalBox(HWND owner, const std::string& text, const std::string& caption, UINT flags);

}  // namespace win
