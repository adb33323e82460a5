// Growable array: the elements lie one after another in a single block from
// the storage policy P, and the block always has exactly the size of the
// elements (every change of the count reallocates it). Positions are 1-based
// of the unsigned type N; 0 means none. An N of 16 bits holds at most 65,535
// elements, checked on every growth.
//
// Elements move as raw bytes: insertions and deletions shift the following
// elements with one overlapping move and a reallocation may move the whole
// block, so a reference to an element is valid only until the count changes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "coll/blkstore.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace kb::coll {

// The module an array instance names in the checks of its body. Four element
// types report under the backslash path (codes ARRAY C53 and so on); their
// owners specialise this trait next to the type:
//   template <> struct kb::coll::ArrayBodyModule<ct_HotKey> {
//     static constexpr const char* path = kb::mod::ArrayBsC;
//   };
template <class T>
struct ArrayBodyModule {
  static constexpr const char* path = kb::mod::ArrayC;
};

}  // namespace kb::coll

template <class T, class P, class N = uint16_t>
class gArr {
 public:
  KB_STATIC_ASSERT_RELOCATABLE(T);
  static_assert(alignof(T) <= kb::coll::kBlockAlignment);
  static_assert(std::is_unsigned_v<N>, "positions are unsigned");

  static constexpr std::size_t kMaxCount = std::numeric_limits<N>::max();

  gArr() = default;
  gArr(const gArr& other)
    requires std::copy_constructible<T>
  {
    Append(other);
  }
  gArr& operator=(const gArr& other)
    requires std::copy_constructible<T>
  {
    if (&other != this) {
      DelAll();
      Append(other);
    }
    return *this;
  }
  ~gArr() {
    DelAll();
    P::Free(pt_Data);
  }

  N GetLen() const { return static_cast<N>(z_Bytes / sizeof(T)); }

  T& operator[](N i) {
    KB_REQUIRE(i != 0, kb::mod::ArrayH, 94);
    KB_REQUIRE(i <= GetLen(), kb::mod::ArrayH, 94);
    return pt_Data[i - 1];
  }
  const T& operator[](N i) const {
    KB_REQUIRE(i != 0, kb::mod::ArrayH, 94);
    KB_REQUIRE(i <= GetLen(), kb::mod::ArrayH, 94);
    return pt_Data[i - 1];
  }

  // The list-like walk the value operations use.
  N First() const { return z_Bytes != 0 ? 1 : 0; }
  N Last() const { return GetLen(); }
  N Next(N i) const { return i < GetLen() ? static_cast<N>(i + 1) : 0; }
  N Prev(N i) const { return static_cast<N>(i - 1); }
  // A full array gives position 0 here, which Ins refuses.
  N AddLast(const T* value) { return Ins(static_cast<N>(GetLen() + 1u), value); }
  N AddFirst(const T* value) { return Ins(1, value); }

  // Appends copies of the elements of other; of itself, the elements it held
  // before the call, each once.
  void Append(const gArr& other)
    requires std::copy_constructible<T>;
  // out := element i, then Delete(i).
  N GetOut(N i, T& out)
    requires std::is_copy_assignable_v<T>;
  // A new element before position i (GetLen() + 1 appends): a copy of
  // *value, or a value-initialised one when value is null. The value may be
  // an element of this array; for an element type without a copy it must be
  // null. Returns i.
  N Ins(N i, const T* value);
  // Returns i when an element (the one that followed) now stands at i, else 0.
  N Delete(N i);
  // Destroys the elements first to last and releases the block.
  void DelAll();
  // Exchanges two elements by value (a temporary copy, two assignments).
  void ExAssign(N i, N j)
    requires std::copy_constructible<T> && std::is_copy_assignable_v<T>;
  // Exchanges the bytes of two elements; no element operation runs.
  void ExMove(N i, N j);
  void Push(const T& value)
    requires std::copy_constructible<T>;
  // out := the last element, which is then destroyed and removed.
  void Pop(T& out)
    requires std::is_copy_assignable_v<T>;

 private:
  static constexpr const char* kBody = kb::coll::ArrayBodyModule<T>::path;

  // Makes room for one element at the 0-based place `at` and constructs it
  // from *value (null: value-initialised). `line` is the check of the caller.
  void InsertAt(std::size_t at, const T* value, int line);
  // Reallocates the block from z_Bytes to `bytes` (z_Bytes is not changed).
  // Growth that the policy refuses is an internal error of `line`; a refused
  // shrink keeps the larger block.
  void Resize(std::size_t bytes, int line);

  std::size_t z_Bytes = 0;  // bytes of the elements: the block's size, unless a shrink was refused
  T* pt_Data = nullptr;     // null exactly when z_Bytes is 0
};

// An array is itself relocatable: it holds its block through a plain pointer.
template <class T, class P, class N>
struct kb::is_relocatable<gArr<T, P, N>> : std::true_type {};

template <class T, class P, class N>
void gArr<T, P, N>::Resize(std::size_t bytes, int line) {
  void* block = kb::coll::ReallocThrough<P>(pt_Data, bytes);
  if (block == nullptr && bytes != 0) {
    KB_REQUIRE(bytes < z_Bytes, kBody, line);
    return;
  }
  pt_Data = static_cast<T*>(block);
}

template <class T, class P, class N>
void gArr<T, P, N>::InsertAt(std::size_t at, const T* value, int line) {
  const std::size_t count = GetLen();
  KB_REQUIRE(count < kMaxCount, kBody, line);
  // An element type that cannot be copied is only ever built empty.
  if constexpr (!std::is_copy_constructible_v<T>) KB_REQUIRE(value == nullptr, kBody, line);
  // The value may lie in this very block, which is about to move: find it
  // again by its offset, one element further up when it follows the gap.
  std::ptrdiff_t offset = -1;
  if (kb::coll::PointsInto(value, pt_Data, z_Bytes)) {
    offset = reinterpret_cast<const char*>(value) - reinterpret_cast<const char*>(pt_Data);
    if (static_cast<std::size_t>(offset) >= at * sizeof(T)) offset += sizeof(T);
  }
  Resize(z_Bytes + sizeof(T), line);
  z_Bytes += sizeof(T);
  char* base = reinterpret_cast<char*>(pt_Data);
  // g++ 12 follows the empty array of an earlier loop round into this move
  // and warns of a block of size 0; at < count rules that out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
  if (at < count)
    std::memmove(base + (at + 1) * sizeof(T), base + at * sizeof(T), (count - at) * sizeof(T));
#pragma GCC diagnostic pop
  if (offset >= 0) value = reinterpret_cast<const T*>(base + offset);
  try {
    if constexpr (std::is_copy_constructible_v<T>) {
      kb::coll::ConstructAt(base + at * sizeof(T), value);
    } else {
      ::new (static_cast<void*>(base + at * sizeof(T))) T();
    }
  } catch (...) {
    // Close the gap again; the array is as it was.
    if (at < count)
      std::memmove(base + at * sizeof(T), base + (at + 1) * sizeof(T), (count - at) * sizeof(T));
    Resize(z_Bytes - sizeof(T), line);
    z_Bytes -= sizeof(T);
    throw;
  }
}

template <class T, class P, class N>
void gArr<T, P, N>::Append(const gArr& other)
  requires std::copy_constructible<T>
{
  // Read the other's length before growing: of itself, the old elements once.
  const std::size_t added = other.z_Bytes;
  if (added == 0) return;
  const std::size_t count = GetLen();
  KB_REQUIRE(count + added / sizeof(T) <= kMaxCount, kBody, 53);
  const std::size_t oldBytes = z_Bytes;
  Resize(oldBytes + added, 53);
  z_Bytes = oldBytes + added;
  // The source pointer is read after the reallocation.
  const T* from = other.pt_Data;
  T* to = pt_Data + count;
  std::size_t done = 0;
  try {
    for (; done < added / sizeof(T); ++done) kb::coll::ConstructAt(to + done, from + done);
  } catch (...) {
    for (std::size_t k = 0; k < done; ++k) kb::coll::DestroyAt(to + k);
    Resize(oldBytes, 53);
    z_Bytes = oldBytes;
    throw;
  }
}

template <class T, class P, class N>
N gArr<T, P, N>::GetOut(N i, T& out)
  requires std::is_copy_assignable_v<T>
{
  out = (*this)[i];
  return Delete(i);
}

template <class T, class P, class N>
N gArr<T, P, N>::Ins(N i, const T* value) {
  KB_REQUIRE(i != 0 && i <= static_cast<std::size_t>(GetLen()) + 1, kBody, 53);
  InsertAt(i - 1u, value, 53);
  return i;
}

template <class T, class P, class N>
N gArr<T, P, N>::Delete(N i) {
  KB_REQUIRE(i != 0 && i <= GetLen(), kBody, 77);
  const std::size_t count = GetLen();
  kb::coll::DestroyAt(pt_Data + (i - 1));
  char* base = reinterpret_cast<char*>(pt_Data);
  if (i < count) std::memmove(base + (i - 1) * sizeof(T), base + i * sizeof(T), (count - i) * sizeof(T));
  Resize(z_Bytes - sizeof(T), 77);
  z_Bytes -= sizeof(T);
  return i <= GetLen() ? i : 0;
}

template <class T, class P, class N>
void gArr<T, P, N>::DelAll() {
  const std::size_t count = GetLen();
  for (std::size_t k = 0; k < count; ++k) kb::coll::DestroyAt(pt_Data + k);
  z_Bytes = 0;
  pt_Data = static_cast<T*>(kb::coll::ReallocThrough<P>(pt_Data, 0));
}

template <class T, class P, class N>
void gArr<T, P, N>::ExAssign(N i, N j)
  requires std::copy_constructible<T> && std::is_copy_assignable_v<T>
{
  KB_REQUIRE(i != 0 && j != 0, kBody, 107);
  KB_REQUIRE(i <= GetLen(), kBody, 107);
  KB_REQUIRE(j <= GetLen(), kBody, 107);
  if (i == j) return;
  kb::coll::ExchangeValues((*this)[i], (*this)[j]);
}

template <class T, class P, class N>
void gArr<T, P, N>::ExMove(N i, N j) {
  KB_REQUIRE(i != 0 && j != 0, kBody, 124);
  KB_REQUIRE(i <= GetLen(), kBody, 124);
  KB_REQUIRE(j <= GetLen(), kBody, 124);
  if (i == j) return;
  kb::coll::ExchangeBytes(pt_Data[i - 1], pt_Data[j - 1]);
}

template <class T, class P, class N>
void gArr<T, P, N>::Push(const T& value)
  requires std::copy_constructible<T>
{
  InsertAt(GetLen(), &value, 53);
}

template <class T, class P, class N>
void gArr<T, P, N>::Pop(T& out)
  requires std::is_copy_assignable_v<T>
{
  KB_REQUIRE(z_Bytes != 0, kBody, 157);
  out = pt_Data[GetLen() - 1];
  kb::coll::DestroyAt(pt_Data + (GetLen() - 1));
  Resize(z_Bytes - sizeof(T), 157);
  z_Bytes -= sizeof(T);
}
