/*
 * Keeps a list of windows with their masks and sends messages to those whose mask matches. Add and
 * Remove keep one entry per window, and Send works from a copy of the matching handles, checking
 * each against the list again just before its turn. This lets members join or leave while another
 * is answering.
 */
#include "platform/dusmora/wingroup.h"

#include <vector>

#include "platform/win/user.h"

ct_WinGroup::~ct_WinGroup() { a_Entries.DelAll(); }

// A window already in the group gets the new mask but keeps its place in the order.
void ct_WinGroup::Add(HWND wnd, uint32_t mask) {
  for (uint16_t i = 1; i <= a_Entries.GetLen(); ++i)
    if (a_Entries[i].h_Wnd == wnd) {
      a_Entries[i].u_Mask = mask;
      return;
    }
  const ct_WinGroupEntry entry{wnd, mask};
  a_Entries.AddLast(&entry);
}

void ct_WinGroup::Remove(HWND wnd) {
  for (uint16_t i = 1; i <= a_Entries.GetLen(); ++i)
    if (a_Entries[i].h_Wnd == wnd) {
      a_Entries.Delete(i);
      return;
    }
}

int32_t ct_WinGroup::Send(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam) {
  // The members are taken first, so a member that joins while the others
  // answer waits for the next message.
  std::vector<HWND> receivers;
  for (uint16_t i = 1; i <= a_Entries.GetLen(); ++i)
    if ((a_Entries[i].u_Mask & mask) != 0) receivers.push_back(a_Entries[i].h_Wnd);
  bool sent = false;
  bool anyZero = false;
  int32_t last = -1;
  for (HWND wnd : receivers) {
    bool member = false;
    for (uint16_t i = 1; i <= a_Entries.GetLen() && !member; ++i)
      member = a_Entries[i].h_Wnd == wnd && (a_Entries[i].u_Mask & mask) != 0;
    if (!member || !IsWindow(wnd)) continue;
    last = static_cast<int32_t>(SendMessage(wnd, message, wParam, lParam));
    sent = true;
    if (last == 0) anyZero = true;
  }
  if (!sent) return -1;
  // Answers 5, 0, 7 give 0, while 5, 7 give 7.
  return anyZero ? 0 : last;
}

ct_WinGroup& GetWinRegistry() {
  static ct_WinGroup registry;
  return registry;
}
