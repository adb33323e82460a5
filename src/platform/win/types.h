// The Win16 types, records and message numbers our window layer speaks.
//
// Widths are those of the 16-bit interface because callers pack handles and
// coordinates into message words: WPARAM, UINT, WORD and every handle are 16
// bits; LPARAM, LRESULT and LONG are signed 32 bits. Geometry (RECT, POINT)
// uses native int; messages carry coordinates as signed 16-bit words.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint16_t;
using BOOL = int16_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles: 16-bit values taken from generation-checked tables, 0 = none.
using HANDLE = uint16_t;
using HWND = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HFONT = uint16_t;
using HBRUSH = uint16_t;
using HPEN = uint16_t;
using HBITMAP = uint16_t;
using HRGN = uint16_t;
using HPALETTE = uint16_t;
using HGLOBAL = uint16_t;
using HLOCAL = uint16_t;
using HMENU = uint16_t;
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HTASK = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HACCEL = uint16_t;
using HRSRC = uint16_t;
using HHOOK = uint32_t;  // never packed into a message word

// The same value as HWND_TOPMOST. The call decides the meaning: a message's target here, a place
// in the z-order there.
inline constexpr HWND HWND_BROADCAST = 0xFFFF;
// Equal to the "no window" handle, so as an insert-after value 0 means the top and cannot mean
// "leave the order alone"; SWP_NOZORDER says that.
inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = 0xFFFF;
inline constexpr HWND HWND_NOTOPMOST = 0xFFFE;

// ---- word packing ----------------------------------------------------------
constexpr LONG MAKELONG(WORD low, WORD high) {
  // Both halves are widened to unsigned 32 bits first, because a WORD promotes to signed int and
  // would be shifted as one. MAKELONG(5, 0xFFFF) gives the bits 0xFFFF0005, which is -65531 as a
  // LONG.
  return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return MAKELONG(low, high); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return MAKELONG(low, high); }
// A negative LPARAM may be passed: converting it to DWORD keeps its bits. The result is unsigned,
// so signed coordinates need MAKEPOINT instead.
constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE HIBYTE(WORD value) { return static_cast<BYTE>((value >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE low, BYTE high) {
  // The low byte comes first in the arguments: MAKEWORD(0x34, 0x12) is 0x1234.
  return static_cast<WORD>(low | (static_cast<WORD>(high) << 8));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  // Red sits in the lowest byte, the reverse of the usual written hex order: RGB(0x11, 0x22, 0x33)
  // is 0x00332211.
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// ---- records ---------------------------------------------------------------
struct POINT {
  int x = 0;
  int y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom lie just outside the area, so width is right - left with no 1 added, as the
// tracking and scroll bar code computes it.
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // Also supplies !=, which TrackMoveSize uses to skip placing a window that was dragged back to
  // where it began.
  friend bool operator==(const RECT&, const RECT&) = default;
};

// A point packed into an lParam: x low word, y high word, both signed 16 bits.
constexpr POINT MAKEPOINT(LPARAM l) {
  // The casts to int16_t restore the sign of each half. The bits 0xFFFF0005 give x = 5, y = -1;
  // without the cast y would be 65535, wrong for a point left of or above the origin.
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(l))),
               static_cast<int16_t>(HIWORD(static_cast<DWORD>(l)))};
}
// MAKEPOINT undoes this only for coordinates from -32768 to 32767. Beyond that the high bits are
// lost: an x of 40000 comes back as -25536.
constexpr LPARAM PointToLParam(POINT p) {
  return MAKELONG(static_cast<WORD>(static_cast<int16_t>(p.x)), static_cast<WORD>(static_cast<int16_t>(p.y)));
}

// The wParam and lParam keep their 16-bit interface widths, so a native pointer does not fit in
// general. That is why a timer message carries only a flag for its callback. The point is in
// screen coordinates, whatever window the message is for.
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt{};
};

// A journal event: keyboard paramL = (scan << 8) | vk, paramH = repeat
// count (bit 15 = extended key); mouse paramL = x, paramH = y (screen).
struct EVENTMSG {
  // For a key, vk 0x41 with scan 0x1E makes paramL 0x1E41. Mouse coordinates share these unsigned
  // 16-bit fields, so a negative one is held as its two's complement bits.
  UINT message = 0;
  UINT paramL = 0;
  UINT paramH = 0;
  DWORD time = 0;
};

// Like the other records here, it has native int and pointer members, so its size and offsets
// differ from the 16-bit layout. Fill and read it by member, not by copying raw bytes.
struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = 0;
  RECT rcPaint{};
  BOOL fRestore = 0;
  BOOL fIncUpdate = 0;
  BYTE rgbReserved[16] = {};
};

// Zeros are real values here, not "unchanged": which of the place, size and order count is told by
// flags alone. SetBarShown passes all zeros together with the SWP_NO... flags to change only the
// frame.
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

struct MINMAXINFO {
  POINT ptReserved{};
  // The size members use a POINT as a pair, with the width in x and the height in y.
  POINT ptMaxSize{};
  POINT ptMaxPosition{};
  POINT ptMinTrackSize{};
  POINT ptMaxTrackSize{};
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  // Height stands before width and y before x, the reverse of WINDOWPOS. An initialiser list by
  // position must follow this order or it swaps them.
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  // These strings are borrowed: the record frees nothing, and whoever fills it must keep them
  // alive while it is read.
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = 0;
  HDC hDC = 0;
  RECT rcItem{};
  // 32 bits wide, so an item can carry a number or an index here, but not a 64-bit pointer.
  DWORD itemData = 0;
};

// ---- window messages -------------------------------------------------------
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// GetMessage takes paint after posted messages and input, and before timer ticks.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends the loop that takes it, because GetMessage then returns FALSE. A nested loop such as
// DragLoop must post it again, or the outer loop would go on running.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CTLCOLOR = 0x0019;
inline constexpr UINT WM_WININICHANGE = 0x001A;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_QUEUESYNC = 0x0023;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_COMPAREITEM = 0x0039;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_NCCREATE = 0x0081;
// Once this is sent the window counts as dead, but its record stays until none of its messages is
// being processed.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// Numbered in parallel with the client mouse messages, 0x0160 lower: 0x00A1 + 0x0160 is
// WM_LBUTTONDOWN. They lie outside WM_MOUSEFIRST to WM_MOUSELAST, so a test on that range misses
// them.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// A bound for range tests, equal to WM_KEYDOWN; the two cannot both be cases of one switch. The
// range takes in the character and system key messages as well, and DragLoop drops all of it
// except Esc.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
// The low four bits of wParam can carry a detail, so mask with 0xFFF0 before comparing.
// TrackMoveSize reads the edge from them: SC_SIZE + 8 is the bottom-right corner.
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// wParam is the timer's id and lParam 1 or 0 for with or without a callback. RunTimerProc handles
// the first kind and leaves the second to the window.
inline constexpr UINT WM_TIMER = 0x0113;
// wParam is the part of the bar, and for the thumb the low word of lParam is the position. That
// word is why SetScrollRange keeps ranges within 16 bits. ScrollBarClick closes each action with
// SB_ENDSCROLL if the window still exists.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Each button has three numbers in a row: down, up, double click. The right button's are the
// left's plus 3, the middle's plus 6.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Inclusive, so range tests need <=. WM_PARENTNOTIFY lies just beyond and is dispatched during a
// drag, where mouse input is held back.
inline constexpr UINT WM_MOUSELAST = 0x0209;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;
inline constexpr UINT WM_IME_REPORT = 0x0280;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_RENDERALLFORMATS = 0x0306;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
inline constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
inline constexpr UINT WM_CHANGECBCHAIN = 0x030D;
// An alias like the key and mouse bounds: it equals WM_DDE_INITIATE, and WM_DDE_LAST equals
// WM_DDE_EXECUTE.
inline constexpr UINT WM_DDE_FIRST = 0x03E0;
inline constexpr UINT WM_DDE_INITIATE = 0x03E0;
inline constexpr UINT WM_DDE_TERMINATE = 0x03E1;
inline constexpr UINT WM_DDE_ADVISE = 0x03E2;
inline constexpr UINT WM_DDE_UNADVISE = 0x03E3;
inline constexpr UINT WM_DDE_ACK = 0x03E4;
inline constexpr UINT WM_DDE_DATA = 0x03E5;
inline constexpr UINT WM_DDE_REQUEST = 0x03E6;
inline constexpr UINT WM_DDE_POKE = 0x03E7;
inline constexpr UINT WM_DDE_EXECUTE = 0x03E8;
inline constexpr UINT WM_DDE_LAST = 0x03E8;
// From here on a number has meaning only for the window class that defines it. TSM_ADDTAB is
// WM_USER + 0x60, or 0x0460, and must go only to a tab strip.
inline constexpr UINT WM_USER = 0x0400;

#include "platform/win/constants.h"
