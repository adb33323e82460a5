// Node of the binary tree: three links by handle and the key. Nodes live in
// units of a page store; a handle stays valid for the node's whole life.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

template <class T, class S, class I>
struct gBTN {
  gBTN() = default;
  explicit gBTN(const T& key) : t_Key(key) {}

  // The node behind handle h; valid until the next unit is taken or given
  // back in its page.
  template <class Store>
  static gBTN& At(const Store& store, I h) {
    return *static_cast<gBTN*>(store.GetPtr(h));
  }

  // Makes an unlinked node holding a copy of *key (the empty key when key
  // is null). The key may lie in the same store.
  template <class Store>
  static I N(Store& store, const T* key);

  I h_Parent = 0;
  I h_Left = 0;
  I h_Right = 0;
  T t_Key{};
};

template <class T, class S, class I>
template <class Store>
I gBTN<T, S, I>::N(Store& store, const T* key) {
  // Taking a unit may move the slot array the key lies in: copy it first.
  if (key != nullptr && store.Holds(key)) {
    const T copy(*key);
    return N(store, &copy);
  }
  const I h = store.Alloc(sizeof(gBTN));
  KB_REQUIRE(h != 0, kb::mod::BTreeNodH, 34);
  void* place = store.GetPtr(h);
  try {
    if (key != nullptr)
      ::new (place) gBTN(*key);
    else
      ::new (place) gBTN();
  } catch (...) {
    store.Free(h);
    throw;
  }
  return h;
}
