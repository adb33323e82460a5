// The spell-check run of a text window.
#include "windows/wintext.h"

void ct_WinText::AddSpellResponses(std::vector<TResponseEntry>&) {}
