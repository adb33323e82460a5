// Mouse selection and drag and drop.
#include "windows/wintext.h"

void ct_WinText::PointToPosition(TMessage&) {}

void ct_WinText::AddMouseResponses(std::vector<TResponseEntry>&) {}
