// The tab strip: a row of tabs, one of them selected, drawn raised above the
// page it stands for. A click on a tab, or Left and Right while the strip
// has the focus, selects another and tells the parent with WM_COMMAND
// (wParam the strip's id, lParam MAKELONG(strip, TSN_SELCHANGE)). The strip
// only draws and chooses; the parent shows the pages.
#pragma once

#include "platform/win/types.h"

namespace win {
inline constexpr char kTabStripClass[] = "TabStrip";
}

// wParam the tab's least width in pixels (0: as wide as its title), lParam
// the title (lent pointer; '&' marks a mnemonic); answers the new tab's index.
inline constexpr UINT TSM_ADDTAB = WM_USER + 0x60;
inline constexpr UINT TSM_GETCOUNT = WM_USER + 0x61;
inline constexpr UINT TSM_GETCURSEL = WM_USER + 0x62;  // -1: none
// wParam the index; no notification. Answers the previous one, -1 for a bad index.
inline constexpr UINT TSM_SETCURSEL = WM_USER + 0x63;
// wParam the index, lParam a lent RECT*: the tab's place in the strip; FALSE for a bad index.
inline constexpr UINT TSM_GETITEMRECT = WM_USER + 0x64;
inline constexpr UINT TSM_DELETEALL = WM_USER + 0x65;
// The strip's height for its font: what the parent makes it.
inline constexpr UINT TSM_GETHEIGHT = WM_USER + 0x66;
// The dialog manager's mnemonic: wParam the character; the tab whose title
// has it is selected (and the parent told) and the answer is TRUE.
inline constexpr UINT TSM_MNEMONIC = WM_USER + 0x67;

inline constexpr WORD TSN_SELCHANGE = 1;
