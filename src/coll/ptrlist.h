// Typed pointer list: a list of untyped pointers, with its value
// operations, that sees its elements as pointers to T. The list does not
// own the objects: destroying it drops the nodes and leaves the objects; an
// owner deletes them first with DelAllObj.
#pragma once

#include "coll/compcoll.h"

template <class T, class L = kb::coll::VoidPtrList>
class gPLi : public gCoC<L> {
 public:
  using Position = typename gCoC<L>::Position;

  gPLi() = default;
  ~gPLi() { this->FreeAll(); }
  gPLi(const gPLi&) = delete;
  gPLi& operator=(const gPLi&) = delete;

  // The object at position h.
  T* GetObj(Position h) const { return static_cast<T*>((*this)[h]); }

  // Deletes every object, from the head to the last node (null pointers are
  // passed over), then empties the list.
  void DelAllObj();
};

template <class T, class L>
void gPLi<T, L>::DelAllObj() {
  for (Position h = this->First(); h != Position{}; h = this->Next(h)) delete GetObj(h);
  this->DelAll();
}
