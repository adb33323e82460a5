// A window group: the windows of one document with their kind masks, in the
// order they joined. Its destructor returns the entry store. The registry
// (GetWinRegistry) is the group of the whole process.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "kelbrin/bin/policy.h"
#include "platform/win/types.h"

struct ct_WinGroupEntry {
  HWND h_Wnd = 0;
  uint32_t u_Mask = 0;  // the window's kind bits; -1 reaches every member
};

class ct_WinGroup {
 public:
  ct_WinGroup() = default;
  virtual ~ct_WinGroup();
  ct_WinGroup(const ct_WinGroup&) = delete;
  ct_WinGroup& operator=(const ct_WinGroup&) = delete;

  void Add(HWND wnd, uint32_t mask);
  void Remove(HWND wnd);  // nothing when the window is not a member
  uint16_t GetCount() const { return a_Entries.GetLen(); }
  const ct_WinGroupEntry& GetEntry(uint16_t i) const { return a_Entries[i]; }  // from 1

  // Sends the message at once to every member whose mask shares a bit with
  // mask (-1: every member), in join order. Answers 0 when any member
  // answered 0, otherwise the last member's answer; -1 when no member was
  // sent to. A member that leaves the group (or whose window goes) while
  // another is answering is not sent to.
  int32_t Send(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  gArr<ct_WinGroupEntry, BnsBl> a_Entries{};
};

ct_WinGroup& GetWinRegistry();
