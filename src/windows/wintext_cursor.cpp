// Cursor movement commands.
#include "windows/wintext.h"

void ct_WinText::AddCursorResponses(std::vector<TResponseEntry>&) {}
