// The global operator new and delete, every replaceable form, served by the
// buddy store. Without the replacement (the sanitizer build), a new-handler
// keeps the store's promise: the reserve goes first, then the program ends
// with the store's out-of-memory code.
#include <cstdint>
#include <new>

#include "kelbrin/assert.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/modules.h"

#if KELBRIN_GLOBAL_NEW

namespace {

constexpr size_t kNaturalAlign = 16;  // every block of the store

// A size of 0 still gets a block of its own: operator new never gives null.
void* NewBlock(size_t size) { return co_BnSto.Alloc(size != 0 ? size : 1); }

// An over-aligned request is placed inside a larger block; the block's own
// address is kept just in front of the aligned one.
void* NewAligned(size_t size, std::align_val_t alignment) {
  const size_t align = static_cast<size_t>(alignment);
  if (align <= kNaturalAlign) return NewBlock(size);
  size_t total = 0;
  if (__builtin_add_overflow(size, align, &total)) total = SIZE_MAX;  // refused by the store
  auto* block = static_cast<char*>(co_BnSto.Alloc(total));
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + kNaturalAlign + align - 1) & ~(align - 1);
  auto* result = reinterpret_cast<void**>(aligned);
  result[-1] = block;
  return result;
}

void DeleteAligned(void* object, std::align_val_t alignment) {
  if (object == nullptr) return;
  if (static_cast<size_t>(alignment) <= kNaturalAlign) {
    co_BnSto.Free(object);
  } else {
    co_BnSto.Free(static_cast<void**>(object)[-1]);
  }
}

}  // namespace

void* operator new(size_t size) { return NewBlock(size); }
void* operator new[](size_t size) { return NewBlock(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return NewBlock(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return NewBlock(size); }
void* operator new(size_t size, std::align_val_t align) { return NewAligned(size, align); }
void* operator new[](size_t size, std::align_val_t align) { return NewAligned(size, align); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NewAligned(size, align);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return NewAligned(size, align);
}

void operator delete(void* object) noexcept { co_BnSto.Free(object); }
void operator delete[](void* object) noexcept { co_BnSto.Free(object); }
void operator delete(void* object, size_t) noexcept { co_BnSto.Free(object); }
void operator delete[](void* object, size_t) noexcept { co_BnSto.Free(object); }
void operator delete(void* object, const std::nothrow_t&) noexcept { co_BnSto.Free(object); }
void operator delete[](void* object, const std::nothrow_t&) noexcept { co_BnSto.Free(object); }
void operator delete(void* object, std::align_val_t align) noexcept { DeleteAligned(object, align); }
void operator delete[](void* object, std::align_val_t align) noexcept { DeleteAligned(object, align); }
void operator delete(void* object, size_t, std::align_val_t align) noexcept { DeleteAligned(object, align); }
void operator delete[](void* object, size_t, std::align_val_t align) noexcept { DeleteAligned(object, align); }
void operator delete(void* object, std::align_val_t align, const std::nothrow_t&) noexcept {
  DeleteAligned(object, align);
}
void operator delete[](void* object, std::align_val_t align, const std::nothrow_t&) noexcept {
  DeleteAligned(object, align);
}

#else

namespace {

void SpendReserveThenFail() {
  if (BnSto::HasReserve()) {
    BnSto::ReleaseReserve();  // operator new tries once more
    return;
  }
  AssertFail(kb::mod::BinStore, 244);
}

[[maybe_unused]] const bool b_HandlerSet = (std::set_new_handler(&SpendReserveThenFail), true);

}  // namespace

#endif
