// The shared status block: a text that another part of the program writes
// (the associative compare's status line) and the frame then shows. The
// first field points at the text while its block is locked; the second is
// the block, room for kStatusBlockSize bytes.
#pragma once

#include "platform/win/types.h"

inline constexpr DWORD kStatusBlockSize = 512;

struct ct_StatusBlock {
  char* pc_Text = nullptr;
  HGLOBAL h_Text = 0;
};

// The one block of the process, its memory allocated (zeroed) on first use
// and again when the memory was freed under it.
ct_StatusBlock& GetStatusBlock();
