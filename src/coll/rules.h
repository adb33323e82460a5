// Rules every collection template shares (list, array, paged array, tree):
//
// - Positions, indexes and handles count from 1; 0 (or null) means none.
// - Inserting takes a pointer to a value: null gives a value-initialised
//   element, anything else a copy.
// - Storage is reallocated to the exact size on every add and remove, and the
//   bytes of the elements move with it (realloc, memcpy). An element type must
//   therefore stay valid when its bytes move: it may hold no pointer into
//   itself. kb::is_relocatable<T> says so; every template checks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

namespace kb {

// True for types whose objects may be moved to another address by copying
// their bytes, leaving the old bytes behind unused. Trivially copyable types
// are; a class that owns memory through plain pointers (strings, patterns,
// allocation units) declares it with KB_DECLARE_RELOCATABLE. Never declare a
// type that holds std::string, std::list, std::map or std::function: their
// objects point into themselves.
template <class T>
struct is_relocatable : std::bool_constant<std::is_trivially_copyable_v<T>> {};

template <class T>
inline constexpr bool is_relocatable_v = is_relocatable<T>::value;

template <class T>
concept Relocatable = is_relocatable_v<T>;

}  // namespace kb

// Declares a type relocatable. Use at global scope, after the type.
#define KB_DECLARE_RELOCATABLE(Type) \
  template <>                        \
  struct kb::is_relocatable<Type> : std::true_type {}

// The check every collection template makes on its element type.
#define KB_STATIC_ASSERT_RELOCATABLE(Type)                                            \
  static_assert(kb::is_relocatable_v<Type>,                                           \
                "elements move as raw bytes: declare the type with KB_DECLARE_RELOCATABLE " \
                "once it holds no pointer into itself")

namespace kb::coll {

// The largest alignment the stores guarantee for a block.
inline constexpr std::size_t kBlockAlignment = 16;

// Constructs an element in raw storage: a copy of *value, or a
// value-initialised element when value is null (so raw types start zeroed,
// never with the bytes the place held before).
template <class T>
T* ConstructAt(void* place, const T* value) {
  if (value != nullptr) return ::new (place) T(*value);
  return ::new (place) T();
}

template <class T>
void DestroyAt(T* element) {
  element->~T();
}

// Exchanges the raw bytes of two elements through a buffer of the element's
// size; no element operation runs.
template <class T>
void ExchangeBytes(T& a, T& b) {
  if (&a == &b) return;
  alignas(T) unsigned char buffer[sizeof(T)];
  std::memcpy(buffer, static_cast<void*>(&a), sizeof(T));
  std::memcpy(static_cast<void*>(&a), static_cast<const void*>(&b), sizeof(T));
  std::memcpy(static_cast<void*>(&b), buffer, sizeof(T));
}

// Exchanges two elements by value: a temporary copy of a, a := b,
// b := temporary.
template <class T>
void ExchangeValues(T& a, T& b) {
  if (&a == &b) return;
  T temporary(a);
  a = b;
  b = temporary;
}

// True when p points into the len bytes at base. Used to notice that a value
// to be inserted lies in the very block an insertion is about to move.
inline bool PointsInto(const void* p, const void* base, std::size_t len) {
  if (base == nullptr || p == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const auto begin = reinterpret_cast<std::uintptr_t>(base);
  return at >= begin && at - begin < len;
}

}  // namespace kb::coll
