// Segment-pair printing from a window-set window.
#include "windows/winset.h"

// Until pair printing is built: nothing printed.
int16_t ct_WinSet::Print() { return 0; }

void ct_WinSet::AddPrintResponses(std::vector<TResponseEntry>&) {}
