// Help: ShowHelp opens the help text of a context in the help viewer, a
// modeless window of ours with the text and a Close button. Context 0 is the
// contents; 101 to 113 are the Help buttons of the dialogs. A context without
// a text shows a line saying so. One viewer for the whole run: a second call
// shows the new text in it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/types.h"

namespace dusmora {

inline constexpr UINT kHelpViewerDialog = 30620;
inline constexpr UINT kHelpTextBase = 30700;  // + 0 for context 0, + (context - 100) for 101..113

// The help text of a context in the interface language; empty when the
// context has none.
std::string HelpText(int32_t context);
// The viewer window while it is open, else 0.
HWND HelpViewer();
// The keyboard of the viewer (Tab, Esc, Enter) for the program's message
// loop, which offers each message here before translating it: true when
// the message was the viewer's and has been handled.
bool IsHelpViewerMessage(MSG* msg);

}  // namespace dusmora

// Opens (or reuses) the viewer, owned by `window`'s top-level window, with
// the text of `context`.
void ShowHelp(HWND window, int32_t context);
