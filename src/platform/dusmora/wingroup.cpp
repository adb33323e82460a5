#include "platform/dusmora/wingroup.h"

ct_WinGroup::~ct_WinGroup() { a_Entries.DelAll(); }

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
