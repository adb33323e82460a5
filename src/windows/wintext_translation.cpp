// What the translation windows hook into the text window.
#include "windows/wintext.h"

void ct_WinText::AddTranslationResponses(std::vector<TResponseEntry>&) {}
