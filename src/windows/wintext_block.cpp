// Block marking and the clipboard.
#include "windows/wintext.h"

void ct_WinText::AddBlockResponses(std::vector<TResponseEntry>&) {}
