// Out-of-line members of gDLi; included by dlist.h only.
#pragma once

// Maintains a ring of nodes in which only h_Head marks where the list starts. Additions let the
// node link itself into the ring and then raise the count; removals close the gap, destroy the
// element and release the node. Moves within the list go through Unlink and InsertBetween, which
// leave head and count to the caller. As no link in the ring is 0, loops stop at the head or by
// the count.
template <class T, class S, class I>
void gDLi<T, S, I>::Append(const gDLi& other) {
  // Fixed before anything is added, because in a self-append the list grows behind the walk: three
  // elements become six and the loop ends.
  const uint16_t count = other.u_Count;
  Handle from = other.h_Head;
  if (&other == this) {
    // Adding may move the source element: add first, then assign.
    for (uint16_t i = 0; i < count; ++i) {
      const Handle added = AddLast(nullptr);
      (*this)[added] = (*this)[from];
      from = NodeOf(from).h_Next;
    }
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    AddLast(&other[from]);
    from = other.NodeOf(from).h_Next;
  }
}

template <class T, class S, class I>
auto gDLi<T, S, I>::Nth(uint32_t n) const -> Handle {
  // The ring has no end, so an n one above the length would come round to the head again.
  KB_REQUIRE(n != 0 && n <= u_Count, kb::mod::DListC, 72);
  Handle h = h_Head;
  while (--n != 0) h = NodeOf(h).h_Next;
  return h;
}

template <class T, class S, class I>
uint32_t gDLi<T, S, I>::Count(Handle h) const {
  KB_REQUIRE(h != Handle{} && u_Count != 0, kb::mod::DListC, 88);
  uint32_t position = 1;
  for (Handle at = h_Head; at != h; at = NodeOf(at).h_Next) {
    ++position;
    // This ends the search for a handle that is not in the list: with three nodes it fails at
    // position 4.
    KB_REQUIRE(position <= u_Count, kb::mod::DListC, 94);
  }
  return position;
}

template <class T, class S, class I>
int16_t gDLi<T, S, I>::CompPtr(Handle a, Handle b) const {
  if (a == b) return 0;
  KB_REQUIRE(a != Handle{} && b != Handle{} && u_Count != 0, kb::mod::DListC, 113);
  for (Handle at = NodeOf(a).h_Next;; at = NodeOf(at).h_Next) {
    // Tested before b, because reaching the head means the walk has wrapped; if b is the head
    // itself, it precedes a and the answer is 1.
    if (at == h_Head) return 1;
    if (at == b) return -1;
  }
}

template <class T, class S, class I>
auto gDLi<T, S, I>::GetOut(Handle h, T& out) -> Handle {
  out = (*this)[h];
  return Delete(h);
}

template <class T, class S, class I>
auto gDLi<T, S, I>::AddLast(const T* value) -> Handle {
  Handle added{};
  if (u_Count == 0) {
    added = Node::N(&o_Store, Handle{}, Handle{}, value);
    h_Head = added;
  } else {
    added = Node::N(&o_Store, Last(), h_Head, value);
  }
  // Raised only once the node exists, so an element copy that throws leaves the count right.
  ++u_Count;
  return added;
}

template <class T, class S, class I>
auto gDLi<T, S, I>::AddBefore(Handle h, const T* value) -> Handle {
  KB_REQUIRE(h != Handle{}, kb::mod::DListC, 167);
  const Handle added = Node::N(&o_Store, NodeOf(h).h_Prev, h, value);
  ++u_Count;
  // In the ring, the place before the head is also the place after the last node; moving h_Head is
  // what makes the new node first.
  if (h == h_Head) h_Head = added;
  return added;
}

template <class T, class S, class I>
auto gDLi<T, S, I>::AddAfter(Handle h, const T* value) -> Handle {
  KB_REQUIRE(h != Handle{}, kb::mod::DListC, 187);
  const Handle added = Node::N(&o_Store, h, NodeOf(h).h_Next, value);
  ++u_Count;
  return added;
}

template <class T, class S, class I>
auto gDLi<T, S, I>::Delete(Handle h) -> Handle {
  KB_REQUIRE(h != Handle{} && u_Count != 0, kb::mod::DListC, 201);
  --u_Count;
  const Handle next = NodeOf(h).h_Next;
  // Compares with the old head, so it must precede the update below; deleting the last node gives
  // 0.
  const Handle result = next == h_Head ? Handle{} : next;
  if (h == h_Head) {
    h_Head = next;
    if (next == h) {
      h_Head = Handle{};
      KB_REQUIRE(u_Count == 0 && result == Handle{}, kb::mod::DListC, 211);
    }
  }
  Unlink(h);
  kb::coll::DestroyAt(&NodeOf(h).t_Data);
  FreeNode(h);
  return result;
}

template <class T, class S, class I>
void gDLi<T, S, I>::DelAll() {
  if (u_Count != 0) {
    // From the last node back to the head.
    Handle h = Last();
    for (;;) {
      // The link and the head test are taken first, since the node may be gone before the loop
      // needs them.
      const Handle prev = NodeOf(h).h_Prev;
      const bool atHead = h == h_Head;
      kb::coll::DestroyAt(&NodeOf(h).t_Data);
      if constexpr (!kInBlockStore) FreeNode(h);
      if (atHead) break;
      h = prev;
    }
  }
  if constexpr (kInBlockStore) o_Store.FreeAll();
  u_Count = 0;
  h_Head = Handle{};
}

template <class T, class S, class I>
void gDLi<T, S, I>::FreeAll() {
  if constexpr (kInBlockStore) {
    o_Store.FreeAll();
  } else if (u_Count != 0) {
    Handle h = Last();
    for (;;) {
      const Handle prev = NodeOf(h).h_Prev;
      const bool atHead = h == h_Head;
      FreeNode(h);
      if (atHead) break;
      h = prev;
    }
  }
  u_Count = 0;
  h_Head = Handle{};
}

template <class T, class S, class I>
void gDLi<T, S, I>::ExAssign(Handle a, Handle b) {
  KB_REQUIRE(a != Handle{} && b != Handle{}, kb::mod::DListC, 288);
  KB_REQUIRE(u_Count != 0, kb::mod::DListC, 288);
  if (a == b) return;
  kb::coll::ExchangeValues((*this)[a], (*this)[b]);
}

template <class T, class S, class I>
void gDLi<T, S, I>::ExMove(Handle a, Handle b) {
  KB_REQUIRE(a != Handle{} && b != Handle{}, kb::mod::DListC, 305);
  KB_REQUIRE(u_Count != 0, kb::mod::DListC, 305);
  if (a == b) return;
  kb::coll::ExchangeBytes((*this)[a], (*this)[b]);
}

template <class T, class S, class I>
void gDLi<T, S, I>::LinkFirst(Handle h) {
  const Handle last = Last();
  // A last node already sits before the head, so moving h_Head alone turns A B C into C A B.
  if (h != h_Head && h != last) {
    Unlink(h);
    InsertBetween(h, last, h_Head);
  }
  h_Head = h;
}

template <class T, class S, class I>
void gDLi<T, S, I>::LinkLast(Handle h) {
  if (h == h_Head) {
    h_Head = NodeOf(h).h_Next;
    return;
  }
  const Handle last = Last();
  if (h != last) {
    Unlink(h);
    InsertBetween(h, last, h_Head);
  }
}

template <class T, class S, class I>
void gDLi<T, S, I>::LinkBefore(Handle a, Handle b) {
  if (a == b) return;
  // If a is the head, a previous node b is the last one, so the call must go on and make b the
  // head.
  if (NodeOf(a).h_Prev == b && a != h_Head) return;
  if (b == h_Head) h_Head = NodeOf(b).h_Next;
  if (a == h_Head) h_Head = b;
  if (NodeOf(a).h_Prev != b) {
    Unlink(b);
    InsertBetween(b, NodeOf(a).h_Prev, a);
  }
}

template <class T, class S, class I>
void gDLi<T, S, I>::LinkAfter(Handle a, Handle b) {
  if (a == b) return;
  if (b == h_Head) h_Head = NodeOf(b).h_Next;
  if (NodeOf(a).h_Next != b) {
    Unlink(b);
    InsertBetween(b, a, NodeOf(a).h_Next);
  }
}

template <class T, class S, class I>
void gDLi<T, S, I>::ExLink(Handle a, Handle b) {
  KB_REQUIRE(a != Handle{} && b != Handle{}, kb::mod::DListC, 388);
  KB_REQUIRE(u_Count != 0, kb::mod::DListC, 388);
  if (a == b) return;
  // Neighbours need their own branches, as each is the other's link. The arguments are read after
  // Unlink: in a ring of two, b then links to itself and a gets b on both sides, and the order
  // changes through h_Head alone.
  if (NodeOf(b).h_Next == a) {
    Unlink(a);
    InsertBetween(a, NodeOf(b).h_Prev, b);
  } else if (NodeOf(a).h_Next == b) {
    Unlink(b);
    InsertBetween(b, NodeOf(a).h_Prev, a);
  } else {
    Node& na = NodeOf(a);
    Node& nb = NodeOf(b);
    // Saved together because the first insertion overwrites a's links, and in a, x, b, y it also
    // changes those of x and y.
    const Handle aPrev = na.h_Prev, aNext = na.h_Next;
    const Handle bPrev = nb.h_Prev, bNext = nb.h_Next;
    InsertBetween(a, bPrev, bNext);
    InsertBetween(b, aPrev, aNext);
  }
  if (a == h_Head)
    h_Head = b;
  else if (b == h_Head)
    h_Head = a;
}

template <class T, class S, class I>
void gDLi<T, S, I>::Dummy() {
  Node node;
  (void)node;
}

// Leaves h's own links, the head and the count as they were. A lone node just writes its own
// handle back to itself.
template <class T, class S, class I>
void gDLi<T, S, I>::Unlink(Handle h) {
  const Node& node = NodeOf(h);
  NodeOf(node.h_Prev).h_Next = node.h_Next;
  NodeOf(node.h_Next).h_Prev = node.h_Prev;
}

// Does not close the gap h came from, so h must be unlinked first unless, as in ExLink, its old
// neighbours are rewritten too.
template <class T, class S, class I>
void gDLi<T, S, I>::InsertBetween(Handle h, Handle prev, Handle next) {
  Node& node = NodeOf(h);
  node.h_Prev = prev;
  node.h_Next = next;
  NodeOf(prev).h_Next = h;
  NodeOf(next).h_Prev = h;
}

// Runs no destructor: Delete and DelAll destroy the element before calling it.
template <class T, class S, class I>
void gDLi<T, S, I>::FreeNode(Handle h) {
  if constexpr (kInBlockStore)
    o_Store.Free(h);
  else
    S::Free(h);
}
