// String helpers of the platform: lengths, comparisons, copies, case and
// formatting of byte strings in the base code page (1252).
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/win/types.h"

// Length in bytes; 0 for a null pointer.
int lstrlen(LPCSTR text);
// -1, 0 or 1 in byte order (unsigned); a null pointer counts as empty.
int lstrcmp(LPCSTR a, LPCSTR b);
// The same with letters folded to lower case by the base code page.
int lstrcmpi(LPCSTR a, LPCSTR b);
// Copies at most size - 1 bytes and a NUL; returns out.
LPSTR lstrcpyn(LPSTR out, LPCSTR text, int size);

// Case of the base code page, in place; return text.
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);
// File names are byte strings here: no conversion between character sets.
void AnsiToOem(LPCSTR text, LPSTR out);
void OemToAnsi(LPCSTR text, LPSTR out);

// Formatting into a buffer of `size` bytes, never beyond it. Conversions
// %[-][#][0][width][.precision][l|h] with c, d, i, u, x, X and s, and %%;
// 'l' marks a 32-bit argument (LONG, DWORD), which is passed as int here
// as well. A null %s prints nothing. Returns the bytes written without the
// NUL (0 when size is 0).
int wsprintf(LPSTR out, size_t size, LPCSTR format, ...);
int wvsprintf(LPSTR out, size_t size, LPCSTR format, va_list args);
