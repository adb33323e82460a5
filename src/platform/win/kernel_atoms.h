// Atoms: 16-bit numbers standing for names, compared without regard to case.
//
// A name "#<n>" (1 <= n <= 0xBFFF) and MAKEINTATOM(n) are integer atoms: the
// atom is the number itself and no table entry is kept. Other names get
// string atoms from 0xC000 upward, reference counted: adding a name that is
// present returns its atom and counts one more reference; deleting drops
// one and frees the atom with the last. The local table belongs to this
// program, the global table to every program that shares names with it.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// An integer atom passed where a name is expected.
inline LPCSTR MAKEINTATOM(WORD atom) {
  return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(atom));
}

inline constexpr ATOM kMaxIntAtom = 0xBFFF;
inline constexpr int kMaxAtomName = 255;  // longer names are refused

// 0 when the name is null, empty, too long, "#0" or the table is full.
ATOM AddAtom(LPCSTR name);
// 0 when the name has no atom.
ATOM FindAtom(LPCSTR name);
// 0 on success, the atom itself when it is not in the table.
ATOM DeleteAtom(ATOM atom);
// Copies the name (integer atoms as "#<n>") into buffer, at most size - 1
// characters and a NUL; returns the number copied, 0 for an unknown atom.
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);

ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
