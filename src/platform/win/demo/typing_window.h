// The demo's windows: a frame and, filling its client area, a child that
// shows the characters typed into it with the caret after the last one.
#pragma once

#include <string>
#include <vector>

#include "platform/win/user.h"

namespace win_demo {

struct Typed {
  std::vector<std::string> lines{std::string()};
  int charsSeen = 0;  // every WM_CHAR, shown or not
};

// Registers the classes once and makes the frame (shown maximised, so it
// fills the desktop window and follows its size). Null when that fails.
HWND CreateTypingFrame(const char* title);
// What the frame's child holds; null for other windows.
const Typed* TypedIn(HWND frame);

}  // namespace win_demo
