// Segment access for the alignment.
#include "windows/wintext.h"

void ct_WinText::AddAlignResponses(std::vector<TResponseEntry>&) {}
