// What the translation windows hook into the window-set window.
#include "windows/winset.h"

void ct_WinSet::AddTranslationResponses(std::vector<TResponseEntry>&) {}
