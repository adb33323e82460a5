// Find and replace from a text window.
#include "windows/wintext.h"

void ct_WinText::AddSearchResponses(std::vector<TResponseEntry>&) {}
