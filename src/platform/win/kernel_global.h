// Global memory blocks behind 16-bit handles.
//
// A block is reached through its handle: GlobalLock gives its address and
// counts a lock, GlobalUnlock drops one. While a block is locked its address
// stays put; an unlocked block may move when it is resized. Handles come
// from a generation-checked table, so a freed handle is refused afterwards.
// Blocks are never discarded here (memory is not that scarce); the flags
// are kept so that GlobalFlags reports them, and GMEM_DDESHARE marks a block
// the link to another program may carry across.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DISCARDABLE = 0x0100;
inline constexpr UINT GMEM_NOT_BANKED = 0x1000;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_NOTIFY = 0x4000;
inline constexpr UINT GMEM_DISCARDED = 0x4000;  // in GlobalFlags
inline constexpr UINT GMEM_LOCKCOUNT = 0x00FF;  // in GlobalFlags
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// The largest block we hand out; larger requests fail cleanly.
inline constexpr DWORD kMaxGlobalBlock = 16ul * 1024 * 1024;

// 0 for a size of 0, beyond kMaxGlobalBlock, or when memory or handles run
// out. GMEM_ZEROINIT fills the block with zeros.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address (16-byte aligned), null for an unknown handle.
void* GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked; 0 once it is unlocked (or was not
// locked, or the handle is unknown).
BOOL GlobalUnlock(HGLOBAL block);
// Resizes the block and returns its handle, or 0 with the old block intact.
// A locked block grows only when GMEM_MOVEABLE is given, since its address
// would change; GMEM_ZEROINIT zeros the added bytes. With GMEM_MODIFY only
// the moveable and discardable flags change and the size is ignored.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// 0 on success, the handle when it is unknown. A locked block is freed too.
HGLOBAL GlobalFree(HGLOBAL block);
// The size asked for, 0 for an unknown handle.
DWORD GlobalSize(HGLOBAL block);
// The handle of the block whose area holds the address, 0 if none does.
HGLOBAL GlobalHandle(const void* address);
// Lock count in the low byte, with GMEM_DISCARDABLE and GMEM_DDESHARE.
// GMEM_INVALID_HANDLE for an unknown handle.
inline constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
UINT GlobalFlags(HGLOBAL block);

namespace win {
// Number of live global blocks, for tests that look for leaks.
size_t GlobalBlockCount();
}  // namespace win
