// Keyboard input and the editor command layer.
#include "windows/wintext.h"

void ct_WinText::AddKeyResponses(std::vector<TResponseEntry>&) {}
