// Initialisation files ("[section]" lines followed by "key=value" lines).
//
// Sections and keys are found without regard to ASCII case; keys and values
// are trimmed of blanks and tabs; lines starting with ';' are comments. A
// file is read afresh on every call and every change is written at once, to
// a temporary file beside it that replaces the old one only when it is
// complete on disk, so a failed write leaves the last good file in place.
#pragma once

#include "platform/win/types.h"

// Copies the value of key in section into buffer (at most size - 1
// characters and a NUL) and returns the number copied; the default (null:
// empty) when the file, section or key is missing. A null key copies the
// names of the section's keys, a null section the names of all sections:
// each followed by a NUL, the list by a second one; a name that does not fit
// whole is left out. Returns the bytes used without the final NUL.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);

// The value read as a number (leading blanks, an optional sign, digits;
// none reads as 0), cut to 16 bits; the default when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);

// Sets key in section to value, adding the section and key as needed. A
// null value removes the key, a null key the whole section. FALSE when the
// file cannot be written, or when a name or value would break the file's
// lines (line breaks, '=' or a leading '[' or ';' in a key, ']' in a section).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
