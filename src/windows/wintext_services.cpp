// The text window's part of window sets, arrangements and text services.
#include "windows/wintext.h"

// Until the arrangements are built: the flag only.
void ct_WinText::ShowTitle(int16_t show, int16_t) { u_WindowTitle = show ? 0xFFFF : 0; }

void ct_WinText::AddServicesResponses(std::vector<TResponseEntry>&) {}
