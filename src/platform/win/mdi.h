// Multiple-document windows of our window layer: the frame's client window
// (class "MDICLIENT") holds the document windows, keeps the active one, the
// maximised state with its caption and buttons merged into the frame, and
// the window list at the end of the frame's window menu.
//
// The frame's own procedure passes what it does not handle to DefFrameProc,
// the children's to DefMDIChildProc; the message loop offers keys to
// TranslateMDISysAccel first.
#pragma once

#include <vector>

#include "platform/win/user.h"

// The client's creation parameter (CREATESTRUCT::lpCreateParams).
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu = 0;  // the popup that takes the window list; 0 for none
  UINT idFirstChild = 0;  // the command of the first child's list item
};

// WM_MDICREATE's record (lParam, lent); the child's WM_CREATE finds it in
// CREATESTRUCT::lpCreateParams.
struct MDICREATESTRUCT {
  LPCSTR szClass = nullptr;
  LPCSTR szTitle = nullptr;
  HINSTANCE hOwner = 0;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int cx = CW_USEDEFAULT;
  int cy = CW_USEDEFAULT;
  LONG style = 0;  // 0, WS_MINIMIZE, WS_MAXIMIZE, scroll bars ...
  LPARAM lParam = 0;
};

// WM_MDITILE's wParam.
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
inline constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Ctrl+F4 closes the active child, Ctrl+F6 and Ctrl+Tab (with Shift: back)
// switch children, Alt+- opens the child's system menu. TRUE when the key
// was one of them and has been acted on.
BOOL TranslateMDISysAccel(HWND hwndClient, const MSG* msg) noexcept;

namespace win {

inline constexpr const char kMdiClientClass[] = "MDICLIENT";
// Registers "MDICLIENT" unless it exists; the frame calls it before making
// its client (registration lasts until the layer is reset).
void RegisterMDIClientClass();

// The child rectangles the arrangements give, in client coordinates, in the
// order of `count` windows (for a cascade the last one lies on top).
std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal);
std::vector<RECT> CascadeRects(const RECT& area, int count);
// Positions of `count` icons along the bottom of the area, left to right.
std::vector<POINT> IconPositions(const RECT& area, int count);

}  // namespace win
