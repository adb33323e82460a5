// Storage policies: static classes in front of the stores, passed to the
// templates as a parameter. Every policy has the same four operations;
// the size type tells the members of a family apart and is widened to
// 32 bits before it reaches the store.
#pragma once

#include <concepts>
#include <cstdint>
#include <utility>

#include "kelbrin/bin/binstore.h"
#include "kelbrin/bin/roundstore.h"
#include "kelbrin/bin/ststore.h"

namespace kb {

// The contract every policy keeps, whatever its store does with the edge
// cases: Alloc(0) gives null, Realloc(null, n) allocates, Realloc(p, 0)
// frees p and gives null, Free(null) does nothing.
//
// A size of another integer type that does not fit the policy's size type
// (a size_t beyond 65,535 for a 16-bit policy, a negative int) gives null,
// as a failed allocation does, instead of being cut to a smaller block.
template <class Size, auto& Store>
struct StorePolicy {
  using size_type = Size;

  template <std::integral N>
    requires(!std::same_as<N, Size>)
  static void* Alloc(N size) {
    return std::in_range<Size>(size) ? Alloc(static_cast<Size>(size)) : nullptr;
  }
  template <std::integral N>
    requires(!std::same_as<N, Size>)
  static void* Realloc(void* block, N size) {
    return std::in_range<Size>(size) ? Realloc(block, static_cast<Size>(size)) : nullptr;
  }

  static void* Alloc(Size size) {
    if (size == 0) return nullptr;
    return Store.Alloc(static_cast<uint32_t>(size));
  }
  static void* Realloc(void* block, Size size) {
    if (block == nullptr) return Alloc(size);
    if (size == 0) {
      Store.Free(block);
      return nullptr;
    }
    return Store.Realloc(block, static_cast<uint32_t>(size));
  }
  static void Free(void* block) {
    if (block != nullptr) Store.Free(block);
  }
  static auto& GetStore() { return Store; }
};

}  // namespace kb

// The buddy store.
struct Bn_ST : kb::StorePolicy<uint16_t, co_BnSto> {};
struct BncST : kb::StorePolicy<unsigned char, co_BnSto> {};
struct BnsST : kb::StorePolicy<uint16_t, co_BnSto> {};
struct BnlST : kb::StorePolicy<uint32_t, co_BnSto> {};

// The general rounding store.
struct Rn_ST : kb::StorePolicy<uint16_t, co_RnStore> {};
struct RncST : kb::StorePolicy<unsigned char, co_RnStore> {};
struct RnsST : kb::StorePolicy<uint16_t, co_RnStore> {};
struct RnlST : kb::StorePolicy<uint32_t, co_RnStore> {};

// The system store.
struct St_ST : kb::StorePolicy<uint16_t, co_StSto> {};
struct StcST : kb::StorePolicy<unsigned char, co_StSto> {};
struct StsST : kb::StorePolicy<uint16_t, co_StSto> {};
struct StlST : kb::StorePolicy<uint32_t, co_StSto> {};

// The rounding store that holds the buddy store's unit list.
struct UL_ST : kb::StorePolicy<uint16_t, co_ULStore> {};

// The names the templates use for their policy parameter.
using Bn_Bl = Bn_ST;
using BnsBl = BnsST;
using BnlBl = BnlST;
using StsBl = StsST;
using UL_Bl = UL_ST;
