// Shared by the MDI client, the default procedures and the system keys.
#pragma once

#include <string>
#include <vector>

#include "platform/win/mdi.h"

namespace win::mdi {

inline constexpr int kMaxListedWindows = 9;

struct Client {
  HWND self = 0;
  HWND frame = 0;
  HMENU windowMenu = 0;
  UINT firstChildId = 0;
  std::vector<HWND> children{};  // creation order: list items and child ids follow it
  HWND active = 0;
  // The maximised active child whose caption and buttons the frame shows, and
  // the frame menu holding its buttons (0 when none is merged).
  HWND merged = 0;
  HMENU mergedMenu = 0;
  std::string frameTitle{};  // the frame's own title while a child is merged
  bool listSeparator = false;  // the list added a separator before its items
  int listed = 0;              // items of the list at the end of windowMenu
  bool destroying = false;     // the client is going: its children follow without handing over
};

// The client record of an MDI client window, or nullptr.
Client* ClientOf(HWND client);
// The client record of a child's parent, or nullptr when hwnd is no MDI child.
Client* ClientOfChild(HWND child);

std::string TextOf(HWND hwnd);

void Activate(Client& c, HWND child);
// The maximised child's caption and buttons into the frame, and out again.
void Merge(Client& c, HWND child);
void Unmerge(Client& c);
void RemoveList(Client& c);
// Merges or un-merges the frame so that it matches the active child's state.
void SyncMaximized(Client& c);
void RefreshList(Client& c);
// A child just minimised takes the first icon place no other icon holds.
void PlaceIcon(Client& c, HWND child);
// Shows the frame title with the merged child's caption (or without one).
void ShowFrameTitle(Client& c);
// A child destroyed, by WM_MDIDESTROY or otherwise: the next one in z-order
// becomes active when it was the active one.
void ChildGone(Client& c, HWND child);

}  // namespace win::mdi
