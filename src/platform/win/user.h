// The USER part of our Win16 stand-in: windows, classes, messages, timers,
// hooks, keyboard, mouse, painting support, caret, cursors, scroll bars,
// beeps and message boxes. One thread; everything here is deterministic
// unless the desktop program switches to the real clock.
#pragma once

#include <functional>

#include "platform/win/types.h"

// Window procedures and hooks are C++ callables. Records travel in lParam
// as pointer loans (see farptr.h).
using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
using HOOKPROC = std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)>;
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using WNDENUMPROC = std::function<BOOL(HWND, LPARAM)>;

// RegisterClass copies what it keeps from this record, texts included, so the record and the
// strings it points to may go away once the call returns. GetClassInfo fills one the other way
// round.
struct WNDCLASS {
  UINT style = 0;
  // Must hold a callable: RegisterClass returns 0 for an empty one. Each new window starts with
  // its own copy of it.
  WNDPROC lpfnWndProc{};
  int cbClsExtra = 0;
  // Bytes of private storage per window, zeroed at creation and reached by offset through the
  // window word and long calls. A negative count is taken as 0.
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  LPCSTR lpszMenuName = nullptr;
  // Class names are matched without regard to case, so "Edit" and "EDIT" are the same class. A
  // null name makes registration fail.
  LPCSTR lpszClassName = nullptr;
};

// A resource named by text or by number (the interface's MAKEINTRESOURCE).
struct ResourceId {
  // Leaves id at 0, so a record with non-null text is one that was named by text.
  ResourceId(LPCSTR name) : text(name) {}  // NOLINT: implicit like the interface
  ResourceId(WORD number) : id(number) {}  // NOLINT
  // Keeps only the low 16 bits, so 65537 becomes 1. This overload also lets a literal 0 convert:
  // with only the other two it would be ambiguous between null text and a WORD.
  ResourceId(int number) : id(static_cast<WORD>(number)) {}  // NOLINT
  LPCSTR text = nullptr;
  WORD id = 0;
};

// ---- classes -----------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
// Refused while the class still counts windows. The instance plays no part in the lookup; the name
// alone decides.
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// The two text pointers handed back point into the class record itself, so copy them if they must
// outlast the class's registration.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
// max counts the terminating zero, while the returned length does not.
int GetClassName(HWND hwnd, LPSTR buffer, int max);
WORD GetClassWord(HWND hwnd, int index);
// Returns the previous value. A result of 0 can also mean a missing window or an index that is not
// supported.
WORD SetClassWord(HWND hwnd, int index, WORD value);

// ---- windows -----------------------------------------------------------------
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// Messages are sent to the new window before this returns, so its procedure runs while the caller
// does not have the handle yet. The result is 0 when the procedure refuses creation or the window
// is destroyed along the way.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
// Returns FALSE for the desktop, for an unknown handle and for a window whose destruction is
// already under way.
BOOL DestroyWindow(HWND hwnd);
// The desktop handle gives FALSE here, although other calls in this group accept it.
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
// Returns the former parent. A result of 0 means either that the move was refused or that the
// window was directly under the desktop before.
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
// Looks at direct children only, not at deeper descendants.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
// A null argument matches anything, so passing null twice gives the topmost top-level window.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
// The callback returns FALSE to stop early, and that FALSE then becomes the result of the whole
// call.
BOOL EnumWindows(const WNDENUMPROC& proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam);
LONG GetWindowLong(HWND hwnd, int index);
// index is a byte offset into the class's extra bytes, or one of the GWL_ constants for the two
// style words. The four bytes must fit: with 6 extra bytes offset 2 works and offset 3 is refused.
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// Gives a copy of the callable, or an empty one when there is no such window, so test it before
// calling.
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);  // subclassing: returns the old one
void SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int max);
int GetWindowTextLength(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
void GetClientRect(HWND hwnd, RECT* rect);
void GetWindowRect(HWND hwnd, RECT* rect);
void AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
int GetSystemMetrics(int index);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);

// ---- activation, focus, capture, enabling ----------------------------------------
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// ---- messages ----------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Like the rest of this group it is noexcept: an exception that gets out of one of these calls
// ends the program through std::terminate instead of reaching the caller. Code run from a window
// procedure has to catch its own exceptions.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) noexcept;
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) noexcept;
BOOL TranslateMessage(const MSG* msg) noexcept;
LRESULT DispatchMessage(const MSG* msg) noexcept;
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Used in subclassing to pass a message on to the procedure that SetWindowProc returned.
LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
void PostQuitMessage(int exitCode) noexcept;
BOOL InSendMessage() noexcept;
BOOL WaitMessage() noexcept;
DWORD GetMessageTime() noexcept;
DWORD GetMessagePos() noexcept;
BOOL SetMessageQueue(int size) noexcept;

// ---- timers ------------------------------------------------------------------
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);
DWORD GetTickCount();
DWORD GetCurrentTime();

// ---- hooks -------------------------------------------------------------------
HHOOK SetWindowsHookEx(int type, HOOKPROC proc, HINSTANCE instance, HTASK task);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
BOOL CallMsgFilter(MSG* msg, int code);

// Procedure instances are the procedure itself; a test can make the next
// one fail (see script.h).
namespace win {
// A true answer makes the MakeProcInstance call that asked return an empty procedure.
bool TakeProcInstanceFailure();
}
// Works for plain function pointers and for std::function alike, but F must be default
// constructible because of the failure path.
template <class F>
F MakeProcInstance(F proc, HINSTANCE) {
  // F{} is a null pointer for a function pointer type and an empty callable for std::function, so
  // callers can test the result the same way in both cases.
  if (win::TakeProcInstanceFailure()) return F{};
  return proc;
}
// Nothing to release, since MakeProcInstance hands back the procedure itself and allocates no
// thunk.
template <class F>
void FreeProcInstance(const F&) {}

// ---- keyboard ----------------------------------------------------------------
int16_t GetKeyState(int vk);
int16_t GetAsyncKeyState(int vk);
void GetKeyboardState(BYTE* state);
void SetKeyboardState(const BYTE* state);
// Low byte the key, high byte the shift state (1 Shift, 2 Ctrl, 4 Alt); -1 when no key gives ch.
int16_t VkKeyScan(UINT ch);
UINT MapVirtualKey(UINT code, UINT mapType);
inline constexpr BYTE KEYEVENTF_KEYUP_FLAG = 0x80;
void keybd_event(BYTE vk, BYTE flags, BYTE scan, DWORD extra = 0);

// ---- character classes (Windows-1252) ----
BOOL IsCharAlpha(char ch);
// A letter of the language type's code page (the basics library's language
// types: 0 and below single-byte, above 0 double-byte).
BOOL IsCharAlpha(char ch, int languageType);
BOOL IsCharAlphaNumeric(char ch);
BOOL IsCharUpper(char ch);
BOOL IsCharLower(char ch);

// ---- painting ----------------------------------------------------------------
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
void UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
BOOL LockWindowUpdate(HWND hwnd);

// ---- caret -------------------------------------------------------------------
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
void ShowCaret(HWND hwnd);
void HideCaret(HWND hwnd);
void SetCaretPos(int x, int y);
void GetCaretPos(POINT* point);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();

// ---- cursors and icons --------------------------------------------------------
HCURSOR LoadCursor(HINSTANCE instance, ResourceId name);
// ResourceId converts implicitly, so callers pass either a string or a number here without a cast.
HICON LoadIcon(HINSTANCE instance, ResourceId name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
void GetCursorPos(POINT* point);
void SetCursorPos(int x, int y);
int ShowCursor(BOOL show);
UINT GetDoubleClickTime();

// ---- scroll bars ----------------------------------------------------------------
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ---- beeps, boxes, help, 3-D controls --------------------------------------------
void MessageBeep(UINT type);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);
BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dSubclassDlg(HWND hwnd, WORD flags);
BOOL Ctl3dColorChange();
