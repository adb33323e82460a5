// Operations by element value over a list or an array: counting, finding
// forwards and backwards, adding only when absent, replacing and removing
// by value. Written once over the walk both containers offer (First, Next,
// Last, Prev, element access, Delete returning the position that now
// follows, adding at the end); equality is the element type's operator==.
// The value operations add no fields: an object is the container itself.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "coll/array.h"
#include "coll/dlist.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

template <class C>
class gCoC : public C {
 public:
  using Position = decltype(std::declval<const C&>().First());
  using Value = std::remove_cvref_t<decltype(std::declval<const C&>()[std::declval<Position>()])>;

  // Number of elements equal to v.
  uint16_t CountOf(const Value& v) const;
  // The first or last position holding an element equal to v; 0 if none.
  Position FindFirst(const Value& v) const;
  Position FindLast(const Value& v) const;
  // The nearest position after (before) h holding an element equal to v.
  Position FindNext(Position h, const Value& v) const;
  Position FindPrev(Position h, const Value& v) const;
  // When no element equals v, adds a copy of v at the front (end) and
  // returns its position; else 0, and nothing changes.
  Position AddFirstUnique(const Value& v);
  Position AddLastUnique(const Value& v);
  Position AddUnique(const Value& v) { return AddLastUnique(v); }
  // Assigns replacement to every element equal to old; returns how many.
  uint16_t ReplaceAll(const Value& old, const Value& replacement);
  // Deletes every element equal to v, but the first of them when keepFirst
  // is non-zero; returns how many went.
  uint16_t Remove(const Value& v, uint16_t keepFirst);
  // Deletes every element equal to an earlier one; the first of each value
  // keeps its place. Returns how many went.
  uint16_t RemoveDupl();

 private:
  static constexpr Position kNone{};
  bool Holds(Position h, const Value& v) const { return static_cast<bool>((*this)[h] == v); }
  Position AddAtFront(const Value& v);
};

template <class C>
uint16_t gCoC<C>::CountOf(const Value& v) const {
  uint16_t count = 0;
  for (Position h = FindFirst(v); h != kNone; h = FindNext(h, v)) ++count;
  return count;
}

template <class C>
auto gCoC<C>::FindFirst(const Value& v) const -> Position {
  for (Position h = this->First(); h != kNone; h = this->Next(h))
    if (Holds(h, v)) return h;
  return kNone;
}

template <class C>
auto gCoC<C>::FindLast(const Value& v) const -> Position {
  for (Position h = this->Last(); h != kNone; h = this->Prev(h))
    if (Holds(h, v)) return h;
  return kNone;
}

template <class C>
auto gCoC<C>::FindNext(Position h, const Value& v) const -> Position {
  KB_REQUIRE(h != kNone, kb::mod::CompColl, 85);
  do h = this->Next(h);
  while (h != kNone && !Holds(h, v));
  return h;
}

template <class C>
auto gCoC<C>::FindPrev(Position h, const Value& v) const -> Position {
  KB_REQUIRE(h != kNone, kb::mod::CompColl, 99);
  do h = this->Prev(h);
  while (h != kNone && !Holds(h, v));
  return h;
}

template <class C>
auto gCoC<C>::AddAtFront(const Value& v) -> Position {
  if constexpr (requires(C& c, const Value* p) { c.AddFirst(p); }) {
    return this->AddFirst(&v);
  } else {
    // A list adds at the end of its ring and makes the new node the head.
    const Position h = this->AddLast(&v);
    this->LinkFirst(h);
    return h;
  }
}

template <class C>
auto gCoC<C>::AddFirstUnique(const Value& v) -> Position {
  if (FindFirst(v) != kNone) return kNone;
  return AddAtFront(v);
}

template <class C>
auto gCoC<C>::AddLastUnique(const Value& v) -> Position {
  if (FindFirst(v) != kNone) return kNone;
  return this->AddLast(&v);
}

template <class C>
uint16_t gCoC<C>::ReplaceAll(const Value& old, const Value& replacement) {
  // Either argument may be an element of this container: compare with old
  // as it stood at the call, and assign through a copy of the replacement.
  const Value oldValue(old);
  uint16_t count = 0;
  for (Position h = FindFirst(oldValue); h != kNone; h = FindNext(h, oldValue)) {
    ++count;
    const Value copy(replacement);
    (*this)[h] = copy;
  }
  return count;
}

template <class C>
uint16_t gCoC<C>::Remove(const Value& v, uint16_t keepFirst) {
  // v may be an element of this container, which deleting may move or destroy.
  const Value value(v);
  Position h = FindFirst(value);
  if (h != kNone && keepFirst != 0) h = FindNext(h, value);
  uint16_t count = 0;
  while (h != kNone) {
    h = this->Delete(h);
    ++count;
    if (h != kNone && !Holds(h, value)) h = FindNext(h, value);
  }
  return count;
}

template <class C>
uint16_t gCoC<C>::RemoveDupl() {
  uint16_t total = 0;
  Position h = this->First();
  while (h != kNone) {
    total = static_cast<uint16_t>(total + Remove((*this)[h], 1));
    h = this->Next(h);
    if (h == this->First()) h = kNone;
  }
  return total;
}

namespace kb::coll {

// The lists of untyped pointers: over a block store (16-bit node handles)
// and over single blocks (node pointers). Two pointers are equal when they
// are the same address.
using VoidPtrList = gDLi<void*, gBlS<8, BnsBl, unsigned short>, unsigned short>;
using VoidPtrListBl = gDLi<void*, Bn_Bl>;

}  // namespace kb::coll

// Built once, in the library.
extern template class gCoC<kb::coll::VoidPtrList>;
extern template class gCoC<kb::coll::VoidPtrListBl>;
