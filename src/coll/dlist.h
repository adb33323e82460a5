// Circular doubly linked list. Nodes live in a node store (see dlistnod.h)
// and are addressed by handles that stay valid from a node's creation to its
// deletion, whatever else is added or removed. There is no sentinel: the
// head's previous node is the last node; an empty list has count 0 and head 0.
#pragma once

#include <cstdint>

#include "coll/dlistnod.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

template <class T, class S, class I = typename kb::coll::DefaultListHandle<S>::type>
class gDLi {
 public:
  using Node = gDLN<T, S, I>;
  using Handle = typename Node::Handle;
  using Store = typename kb::coll::NodeStoreOf<S, sizeof(Node)>::type;
  static constexpr bool kInBlockStore = Node::kInBlockStore;

  KB_STATIC_ASSERT_RELOCATABLE(T);
  static_assert(alignof(Node) <= kb::coll::kBlockAlignment);
  static_assert(std::is_same_v<I, typename kb::coll::DefaultListHandle<S>::type>,
                "a list's handles are its block store's, or node pointers for single blocks");

  gDLi() = default;
  ~gDLi() { DelAll(); }
  // Nodes belong to one list; copy with Append.
  gDLi(const gDLi&) = delete;
  gDLi& operator=(const gDLi&) = delete;

  uint16_t GetLen() const { return u_Count; }
  Handle First() const { return h_Head; }
  Handle Last() const { return u_Count == 0 ? Handle{} : NodeOf(h_Head).h_Prev; }
  // 0 after the last node.
  Handle Next(Handle h) const {
    const Handle next = NodeOf(h).h_Next;
    return next == h_Head ? Handle{} : next;
  }
  // 0 before the head.
  Handle Prev(Handle h) const { return h == h_Head ? Handle{} : NodeOf(h).h_Prev; }

  // The element of node h. With a block store the reference is valid only
  // until the next add or delete.
  T& operator[](Handle h) {
    KB_REQUIRE(h != Handle{} && u_Count != 0, kb::mod::DListH, 95);
    return NodeOf(h).t_Data;
  }
  const T& operator[](Handle h) const {
    KB_REQUIRE(h != Handle{} && u_Count != 0, kb::mod::DListH, 95);
    return NodeOf(h).t_Data;
  }

  // Appends copies of all elements of `other`; of itself, exactly as many
  // as it held before the call.
  void Append(const gDLi& other);
  Handle Nth(uint32_t n) const;       // n from 1
  uint32_t Count(Handle h) const;     // position of h, the head being 1
  int16_t CompPtr(Handle a, Handle b) const;  // -1 when b follows a, 1 when a follows b
  Handle GetOut(Handle h, T& out);

  // The value may be null (a value-initialised element) or point anywhere,
  // into this list's own elements too.
  Handle AddLast(const T* value);
  Handle AddBefore(Handle h, const T* value);
  Handle AddAfter(Handle h, const T* value);
  // Returns the node that now follows, 0 when h was the last.
  Handle Delete(Handle h);
  void DelAll();   // destroys every element, last first, then drops the nodes
  void FreeAll();  // drops the nodes without destroying the elements

  void ExAssign(Handle a, Handle b);  // exchanges two elements by value
  void ExMove(Handle a, Handle b);    // exchanges their raw bytes

  // Re-link nodes of this list; no node is created or freed, nothing is checked.
  void LinkFirst(Handle h);
  void LinkLast(Handle h);
  void LinkBefore(Handle a, Handle b);  // b to directly before a
  void LinkAfter(Handle a, Handle b);   // b to directly after a
  void ExLink(Handle a, Handle b);      // exchanges the places of a and b

  void Dummy();

  const Store& GetStore() const { return o_Store; }

 private:
  Node& NodeOf(Handle h) const { return Node::At(o_Store, h); }
  void Unlink(Handle h);
  void InsertBetween(Handle h, Handle prev, Handle next);
  void FreeNode(Handle h);

  uint16_t u_Count = 0;
  Handle h_Head{};
  [[no_unique_address]] Store o_Store{};
};

#include "coll/dlist_impl.h"
