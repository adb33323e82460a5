// Typing for the demo: text becomes the key presses a user would make on
// our current layout, pushed onto SDL's event queue, so they travel the
// whole way a real keyboard's keys take (presenter, layout, TranslateMessage).
#pragma once

#include <string>

namespace win_demo {

// Pushes down and up events (with Shift around shifted characters) for
// every byte of `text` ("\n" is Enter). Returns how many bytes became
// keys; bytes no key of the layout gives are skipped.
int PushTyping(const std::string& text);

}  // namespace win_demo
