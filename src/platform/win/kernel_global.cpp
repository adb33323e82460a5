/*
 * Hands out heap memory through 16-bit handles kept in one table. g_Mutex guards the table and the
 * blocks' bookkeeping, but not the bytes, which callers reach through the address from GlobalLock
 * after the mutex is released. A block goes from GlobalAlloc through pairs of GlobalLock and
 * GlobalUnlock to GlobalFree; GlobalReAlloc may move it in between, so an address is fetched again
 * after a resize.
 */
#include "platform/win/kernel_global.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/win/handle_table.h"

namespace {

struct FreeDeleter {
  void operator()(unsigned char* p) const { std::free(p); }
};

// u_Size never exceeds u_Capacity. Shrinking lowers only u_Size, which leaves room to grow again
// in place.
struct Block {
  std::unique_ptr<unsigned char, FreeDeleter> p_Data{};
  DWORD u_Size = 0;      // as asked for
  DWORD u_Capacity = 0;  // bytes behind p_Data
  UINT u_Flags = 0;      // GMEM_MOVEABLE, GMEM_DISCARDABLE, GMEM_DDESHARE
  unsigned u_Locks = 0;
};

constexpr UINT kKeptFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE;

std::mutex g_Mutex;
win::HandleTable<Block, 12>& Blocks() {
  static win::HandleTable<Block, 12> table;
  return table;
}

// Never asked for 0 bytes: GlobalAlloc and GlobalReAlloc refuse a size of 0.
unsigned char* Allocate(DWORD bytes, bool zero) {
  return static_cast<unsigned char*>(zero ? std::calloc(bytes, 1) : std::malloc(bytes));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes == 0 || bytes > kMaxGlobalBlock) return 0;
  auto block = std::make_unique<Block>();
  block->p_Data.reset(Allocate(bytes, (flags & GMEM_ZEROINIT) != 0));
  if (!block->p_Data) return 0;
  block->u_Size = block->u_Capacity = bytes;
  // GMEM_ZEROINIT is used up above and not kept; a later resize has to pass it again.
  block->u_Flags = flags & kKeptFlags;
  std::lock_guard lock(g_Mutex);
  return Blocks().Add(std::move(block));
}

void* GlobalLock(HGLOBAL handle) {
  std::lock_guard lock(g_Mutex);
  Block* block = Blocks().Get(handle);
  if (block == nullptr) return nullptr;
  ++block->u_Locks;
  return block->p_Data.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  std::lock_guard lock(g_Mutex);
  Block* block = Blocks().Get(handle);
  if (block == nullptr || block->u_Locks == 0) return FALSE;
  // With two locks the first call returns TRUE and the second FALSE.
  return --block->u_Locks != 0 ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
  std::lock_guard lock(g_Mutex);
  Block* block = Blocks().Get(handle);
  if (block == nullptr) return 0;
  // Tested before the size, which may be 0 here. GMEM_DDESHARE keeps its state.
  if (flags & GMEM_MODIFY) {
    constexpr UINT kModifiable = GMEM_MOVEABLE | GMEM_DISCARDABLE;
    block->u_Flags = (block->u_Flags & ~kModifiable) | (flags & kModifiable);
    return handle;
  }
  if (bytes == 0 || bytes > kMaxGlobalBlock) return 0;
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  // A block of 100 bytes cut to 40 still has capacity 100. Growing it to 80 clears bytes 40 to 79
  // when zeros are asked for; otherwise their old contents show again.
  if (bytes <= block->u_Capacity) {
    // Fits where it is: the address stays, locked or not.
    if (zero && bytes > block->u_Size) std::memset(block->p_Data.get() + block->u_Size, 0, bytes - block->u_Size);
    block->u_Size = bytes;
    return handle;
  }
  // The flag passed in this call decides, not the one stored with the block.
  if (block->u_Locks != 0 && !(flags & GMEM_MOVEABLE)) return 0;
  auto* grown = static_cast<unsigned char*>(std::realloc(block->p_Data.get(), bytes));
  if (grown == nullptr) return 0;  // the old block is untouched
  (void)block->p_Data.release();
  // realloc has already disposed of the old memory, so p_Data had to let go of it first; reset
  // alone would free it twice.
  block->p_Data.reset(grown);
  if (zero) std::memset(grown + block->u_Size, 0, bytes - block->u_Size);
  block->u_Size = block->u_Capacity = bytes;
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  // Declared outside the locked scope, so the memory is freed after the mutex is released.
  std::unique_ptr<Block> block;
  {
    std::lock_guard lock(g_Mutex);
    block = Blocks().Remove(handle);
  }
  return block ? 0 : handle;
}

DWORD GlobalSize(HGLOBAL handle) {
  std::lock_guard lock(g_Mutex);
  const Block* block = Blocks().Get(handle);
  return block ? block->u_Size : 0;
}

HGLOBAL GlobalHandle(const void* address) {
  const auto* p = static_cast<const unsigned char*>(address);
  HGLOBAL found = 0;
  std::lock_guard lock(g_Mutex);
  Blocks().ForEach([&](uint16_t handle, const Block& block) {
    const unsigned char* start = block.p_Data.get();
    // Bounded by the size, not the capacity: in a block cut from 100 to 40, the address at offset
    // 50 finds nothing.
    if (p >= start && p < start + block.u_Size) found = handle;
  });
  return found;
}

UINT GlobalFlags(HGLOBAL handle) {
  std::lock_guard lock(g_Mutex);
  const Block* block = Blocks().Get(handle);
  if (block == nullptr) return GMEM_INVALID_HANDLE;
  // Capped at 255, since a count of 256 (0x0100) would read as GMEM_DISCARDABLE.
  const UINT locks = block->u_Locks > GMEM_LOCKCOUNT ? GMEM_LOCKCOUNT : block->u_Locks;
  return static_cast<UINT>(locks | (block->u_Flags & (GMEM_DISCARDABLE | GMEM_DDESHARE)));
}

namespace win {
size_t GlobalBlockCount() {
  std::lock_guard lock(g_Mutex);
  return Blocks().Count();
}
}  // namespace win
