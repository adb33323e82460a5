// The clipboard with its viewer chain, in-process: a format holds one global
// memory block that the clipboard owns. Text (CF_TEXT) is also exchanged with
// the presenter's system clipboard, converted between the clipboard's code
// page and UTF-8; in-process every byte but NUL comes back as it was given.
#pragma once

#include "platform/win/types.h"

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();  // after a change, WM_DRAWCLIPBOARD goes to the first viewer
BOOL EmptyClipboard();
// Takes over the block (the caller no longer frees it); 0 when the clipboard
// is not open or the block is unknown.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's own block (the caller must not free it); 0 when there is none.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);  // 0 starts, 0 ends
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// The viewer chain: SetClipboardViewer makes hwnd the first viewer, sends it
// WM_DRAWCLIPBOARD and returns the viewer before it (the next in the chain).
HWND SetClipboardViewer(HWND hwnd);
HWND GetClipboardViewer();
// Takes `remove` out of the chain: when it is the first viewer, `next`
// becomes first; otherwise the first viewer gets WM_CHANGECBCHAIN
// (wParam = remove, LOWORD(lParam) = next) to pass along.
BOOL ChangeClipboardChain(HWND remove, HWND next);

namespace gdi {
// The code page of CF_TEXT when it meets the system clipboard (default 1252).
void SetClipboardCodePage(int codePage);
int ClipboardCodePage();
// Drops everything: data, owner, viewers (between tests).
void ResetClipboard();
}  // namespace gdi
