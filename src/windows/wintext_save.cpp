// Saving, undo and redo from a text window.
#include "windows/wintext.h"

#include "engine/txtrows.h"

// Until saving is built: every text of the view is saved as it is.
int16_t ct_WinText::SaveTexts(int16_t flag) {
  int16_t done = 1;
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part))
    if (o_View.GetText(part)->Save(flag) == 0) done = 0;
  return done;
}

void ct_WinText::AddSaveResponses(std::vector<TResponseEntry>&) {}
