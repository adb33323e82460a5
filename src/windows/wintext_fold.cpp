// Folding segments by search.
#include "windows/wintext.h"

void ct_WinText::AddFoldResponses(std::vector<TResponseEntry>&) {}
