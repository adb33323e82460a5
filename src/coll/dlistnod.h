// Node of the doubly linked list, and the node stores a list can use.
//
// Two kinds of node store: a block store, where a handle is a 16-bit slot
// number and nodes move whenever the slot array is reallocated; or a storage
// policy handing out one block per node, where the handle is the node's
// address and a node never moves. The kind is fixed by the template
// argument: a block store type, or a policy.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

#include "coll/blkstore.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace kb::coll {

// Handle type of a list whose nodes are single blocks: the handle is the
// node's address.
struct NodePointer {};

template <class S>
struct DefaultListHandle {
  using type = NodePointer;
};
template <BlockStore S>
struct DefaultListHandle<S> {
  using type = typename S::handle_type;
};

// The store a list keeps for nodes of NodeBytes bytes. A block store becomes
// one of native node-sized slots with the same policy, handle type and node
// limit; a policy is kept as it is.
template <class S, std::size_t NodeBytes>
struct NodeStoreOf {
  using type = S;
};
template <BlockStore S, std::size_t NodeBytes>
struct NodeStoreOf<S, NodeBytes> {
  using type = typename S::template Resized<NodeBytes>;
};

}  // namespace kb::coll

template <class T, class S, class I = typename kb::coll::DefaultListHandle<S>::type>
struct gDLN {
  static constexpr bool kInBlockStore = kb::coll::BlockStore<S>;
  using Handle = std::conditional_t<kInBlockStore, I, gDLN*>;

  gDLN() = default;
  explicit gDLN(const T& value) : t_Data(value) {}

  // The node behind handle h in `store`.
  template <class Store>
  static gDLN& At(const Store& store, Handle h) {
    if constexpr (kInBlockStore)
      return *static_cast<gDLN*>(store.GetPtr(h));
    else
      return *h;
  }

  // Allocates a node holding a copy of *value (value-initialised when null)
  // and links it between prev and next; with prev 0 it forms a ring of its own.
  template <class Store>
  static Handle N(Store* store, Handle prev, Handle next, const T* value);

  Handle h_Prev{};
  Handle h_Next{};
  T t_Data{};
};

template <class T, class S, class I>
template <class Store>
auto gDLN<T, S, I>::N(Store* store, Handle prev, Handle next, const T* value) -> Handle {
  Handle h{};
  void* place = nullptr;
  if constexpr (kInBlockStore) {
    // Growing may move the whole slot array; a value that lies in it (an
    // element of the same list) is found again at its offset.
    std::ptrdiff_t offset = -1;
    if (value != nullptr && store->Holds(value))
      offset = reinterpret_cast<const char*>(value) - static_cast<const char*>(store->GetArray());
    h = store->Alloc(static_cast<typename Store::handle_type>(sizeof(gDLN)));
    KB_REQUIRE(h != 0, kb::mod::DListNodH, 34);
    if (offset >= 0)
      value = reinterpret_cast<const T*>(static_cast<const char*>(store->GetArray()) + offset);
    place = store->GetPtr(h);
  } else {
    place = S::Alloc(static_cast<typename S::size_type>(sizeof(gDLN)));
    KB_REQUIRE(place != nullptr, kb::mod::DListNodH, 34);
  }
  gDLN* node = nullptr;
  try {
    node = value != nullptr ? ::new (place) gDLN(*value) : ::new (place) gDLN();
  } catch (...) {
    if constexpr (kInBlockStore)
      store->Free(h);
    else
      S::Free(place);
    throw;
  }
  if constexpr (!kInBlockStore) h = node;
  if (prev != Handle{}) {
    node->h_Prev = prev;
    node->h_Next = next;
    At(*store, prev).h_Next = h;
    At(*store, next).h_Prev = h;
  } else {
    node->h_Prev = h;
    node->h_Next = h;
  }
  return h;
}
