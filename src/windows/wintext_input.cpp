// Character input, deletion and bookmarks.
#include "windows/wintext.h"

int16_t ct_WinText::SetBookmark(uint16_t) { return 0; }

int16_t ct_WinText::GotoBookmark(uint16_t, int16_t) { return 0; }

int16_t ct_WinText::SetDisplayBytes(uint8_t segLimitByte, uint8_t tagByte) {
  b_SegLimitDisplay = segLimitByte;
  b_TagDisplay = tagByte;
  return Rewrap(u_LineBreak, 0, 0, 1);
}

void ct_WinText::AddInputResponses(std::vector<TResponseEntry>&) {}
