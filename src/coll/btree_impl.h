// Out-of-line members of gBTr; included by btree.h only.
#pragma once

// Stores and walks keys in sorted order by following handles between nodes. An insertion makes the
// node, finds a free link and passes both to LinkNew, which writes the two ends and raises the
// count. A removal finds the following node while the links are intact, relinks around the node,
// then destroys the key and gives back the unit. Next and Prev carry the position, equal-key and
// copying methods. Root, count and store must change together, as the range checks rely on the
// count.
template <class T, class S, class I>
I gBTr<T, S, I>::Leftmost(I h) const {
  for (I left = NodeOf(h).h_Left; left != 0; left = NodeOf(h).h_Left) h = left;
  return h;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Rightmost(I h) const {
  for (I right = NodeOf(h).h_Right; right != 0; right = NodeOf(h).h_Right) h = right;
  return h;
}

// Returning the field itself lets Delete and WalkSub redirect it without telling the root from a
// child. A node that is not its parent's left child is taken as the right one, so h must be linked
// in.
template <class T, class S, class I>
I& gBTr<T, S, I>::LinkTo(I h) {
  const I parent = NodeOf(h).h_Parent;
  if (parent == 0) return h_Root;
  Node& up = NodeOf(parent);
  return up.h_Left == h ? up.h_Left : up.h_Right;
}

template <class T, class S, class I>
void gBTr<T, S, I>::LinkNew(I h, I parent, bool left) {
  NodeOf(h).h_Parent = parent;
  if (parent == 0)
    h_Root = h;
  else if (left)
    NodeOf(parent).h_Left = h;
  else
    NodeOf(parent).h_Right = h;
  ++u_Count;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Add(const T& key) {
  // Made before any link changes, so a key copy that throws leaves the tree as it was. The
  // argument may lie in a slot that moves here, hence the descent compares the stored copy.
  const I h = Node::N(o_Store, &key);
  // No unit is taken below, so the new key stays where it is.
  const T& added = NodeOf(h).t_Key;
  I parent = 0;
  bool left = false;
  for (I at = h_Root; at != 0;) {
    parent = at;
    // A new duplicate lands after those already there: with 5, 3 and 7 stored, another 5 goes
    // right at 5, left at 7 and becomes 7's left child.
    left = Compare(added, at) < 0;
    at = left ? NodeOf(at).h_Left : NodeOf(at).h_Right;
  }
  LinkNew(h, parent, left);
  return h;
}

template <class T, class S, class I>
I gBTr<T, S, I>::AddFirst(const T& key) {
  if (u_Count == 0) return Add(key);
  const I first = First();
  // The first node has no left child, so the new one fits there without a descent. Checked before
  // a unit is taken, while key is sure to be in place.
  KB_REQUIRE(Compare(key, first) < 0, kb::mod::BTreeC, 366);
  const I h = Node::N(o_Store, &key);
  LinkNew(h, first, true);
  return h;
}

template <class T, class S, class I>
I gBTr<T, S, I>::AddLast(const T& key) {
  if (u_Count == 0) return Add(key);
  const I last = Last();
  KB_REQUIRE(Compare(key, last) >= 0, kb::mod::BTreeC, 390);
  const I h = Node::N(o_Store, &key);
  LinkNew(h, last, false);
  return h;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Delete(I h) {
  KB_REQUIRE(u_Count != 0 && h != 0, kb::mod::BTreeC, 439);
  // Next reads h's links, so this must come before the relinking; the handle stays good because
  // the other nodes keep theirs.
  const I result = Next(h);
  // No unit is taken or freed until the end: the references stay valid.
  Node& node = NodeOf(h);
  const I parent = node.h_Parent;
  const I left = node.h_Left;
  const I right = node.h_Right;
  I& link = LinkTo(h);
  I replacement = 0;
  if (left == 0) {
    replacement = right;
    if (right != 0) NodeOf(right).h_Parent = parent;
  } else if (right == 0) {
    replacement = left;
    NodeOf(left).h_Parent = parent;
  } else {
    // Both children: the in-order predecessor takes h's place.
    Node& leftNode = NodeOf(left);
    if (leftNode.h_Right == 0) {
      replacement = left;
      leftNode.h_Right = right;
      leftNode.h_Parent = parent;
    } else {
      // With 5 on top, children 3 and 7, and 4 right of 3, deleting 5 picks 4: it gets 3 and 7 as
      // children and takes over 5's link. The predecessor has no right child, so its left subtree
      // can fill the gap it leaves.
      const I pred = Rightmost(left);
      Node& predNode = NodeOf(pred);
      const I predParent = predNode.h_Parent;
      NodeOf(predParent).h_Right = predNode.h_Left;
      if (predNode.h_Left != 0) NodeOf(predNode.h_Left).h_Parent = predParent;
      predNode.h_Left = left;
      predNode.h_Right = right;
      predNode.h_Parent = parent;
      leftNode.h_Parent = pred;
      replacement = pred;
    }
    NodeOf(right).h_Parent = replacement;
  }
  link = replacement;
  --u_Count;
  kb::coll::DestroyAt(&node.t_Key);
  o_Store.Free(h);
  return result;
}

template <class T, class S, class I>
I gBTr<T, S, I>::GetOut(I h, T& out) {
  out = (*this)[h];
  return Delete(h);
}

// Among duplicates the hit need not be the first in order. Add 5, 3, 3, 7 and delete 5: the later
// 3 becomes the root with the earlier one on its left, so Find(3) returns the later and PrevSame
// leads to the earlier.
template <class T, class S, class I>
I gBTr<T, S, I>::Find(const T& key) const {
  for (I at = h_Root; at != 0;) {
    const int order = Compare(key, at);
    if (order == 0) return at;
    at = order < 0 ? NodeOf(at).h_Left : NodeOf(at).h_Right;
  }
  return 0;
}

template <class T, class S, class I>
I gBTr<T, S, I>::FindLast(const T& key) const {
  I h = Find(key);
  if (h == 0) return 0;
  for (I same = NextSame(h); same != 0; same = NextSame(h)) h = same;
  return h;
}

template <class T, class S, class I>
I gBTr<T, S, I>::NextSame(I h) const {
  KB_REQUIRE(h != 0, kb::mod::BTreeC, 315);
  const I next = Next(h);
  return next != 0 && Compare(NodeOf(h).t_Key, next) == 0 ? next : 0;
}

template <class T, class S, class I>
I gBTr<T, S, I>::PrevSame(I h) const {
  KB_REQUIRE(h != 0, kb::mod::BTreeC, 332);
  const I prev = Prev(h);
  return prev != 0 && Compare(NodeOf(h).t_Key, prev) == 0 ? prev : 0;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Next(I h) const {
  KB_REQUIRE(h != 0, kb::mod::BTreeC, 115);
  if (const I right = NodeOf(h).h_Right; right != 0) return Leftmost(right);
  // With no right subtree, the successor is the nearest ancestor whose left side holds h. Climbing
  // from the last node passes the root and ends with 0.
  I parent = NodeOf(h).h_Parent;
  while (parent != 0 && NodeOf(parent).h_Right == h) {
    h = parent;
    parent = NodeOf(h).h_Parent;
  }
  return parent;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Prev(I h) const {
  KB_REQUIRE(h != 0, kb::mod::BTreeC, 145);
  if (const I left = NodeOf(h).h_Left; left != 0) return Rightmost(left);
  I parent = NodeOf(h).h_Parent;
  while (parent != 0 && NodeOf(parent).h_Left == h) {
    h = parent;
    parent = NodeOf(h).h_Parent;
  }
  return parent;
}

template <class T, class S, class I>
I gBTr<T, S, I>::Nth(uint32_t n) const {
  // Zero has to stop here, since --n would wrap to the largest unsigned value.
  KB_REQUIRE(n != 0 && n <= u_Count, kb::mod::BTreeC, 207);
  I h = First();
  while (--n != 0) h = Next(h);
  return h;
}

template <class T, class S, class I>
uint32_t gBTr<T, S, I>::Count(I h) const {
  KB_REQUIRE(h != 0 && u_Count != 0, kb::mod::BTreeC, 223);
  uint32_t position = 1;
  for (I at = First(); at != h; ++position) {
    KB_REQUIRE(position < u_Count, kb::mod::BTreeC, 229);
    at = Next(at);
  }
  return position;
}

template <class T, class S, class I>
int gBTr<T, S, I>::CompPtr(I a, I b) const {
  if (a == b) return 0;
  KB_REQUIRE(a != 0 && b != 0 && u_Count != 0, kb::mod::BTreeC, 248);
  for (I at = Next(a); at != 0; at = Next(at))
    if (at == b) return -1;
  return 1;
}

template <class T, class S, class I>
void gBTr<T, S, I>::ExMove(I a, I b) {
  if (a == b) return;
  // The nodes keep their places in the exchange, so only equal keys can trade without upsetting
  // the order.
  KB_REQUIRE(kb::coll::CompareKeys((*this)[a], (*this)[b]) == 0, kb::mod::BTreeC, 569);
  kb::coll::ExchangeBytes(NodeOf(a).t_Key, NodeOf(b).t_Key);
}

template <class T, class S, class I>
void gBTr<T, S, I>::ExAssign(I a, I b) {
  if (a == b) return;
  KB_REQUIRE(kb::coll::CompareKeys((*this)[a], (*this)[b]) == 0, kb::mod::BTreeC, 552);
  kb::coll::ExchangeValues(NodeOf(a).t_Key, NodeOf(b).t_Key);
}

template <class T, class S, class I>
void gBTr<T, S, I>::Append(const gBTr& other) {
  // Adding to the tree being walked would not end by itself: each duplicate lands after its source
  // and would be visited in turn.
  if (&other == this) {
    gBTr copy;
    copy.Append(*this);
    Append(copy);
    return;
  }
  for (I h = other.First(); h != 0; h = other.Next(h)) Add(other.NodeOf(h).t_Key);
}

template <class T, class S, class I>
void gBTr<T, S, I>::FreeAll() {
  o_Store.FreeAll();
  u_Count = 0;
  h_Root = 0;
}

template <class T, class S, class I>
void gBTr<T, S, I>::DelAll() {
  DelSub(h_Root, 0);
  FreeAll();
}

template <class T, class S, class I>
void gBTr<T, S, I>::FreeSub(I h) {
  WalkSub(h, false, true);
}

template <class T, class S, class I>
void gBTr<T, S, I>::DelSub(I h, int freeUnits) {
  WalkSub(h, true, freeUnits != 0);
}

template <class T, class S, class I>
void gBTr<T, S, I>::WalkSub(I h, bool destroyKeys, bool freeUnits) {
  if (h == 0) return;
  // Cut the subtree off first, so that nothing in the tree names its nodes.
  LinkTo(h) = 0;
  NodeOf(h).h_Parent = 0;
  // The first node in post-order below `at`.
  const auto deepestFirst = [this](I at) {
    for (;;) {
      const Node& node = NodeOf(at);
      if (node.h_Left != 0)
        at = node.h_Left;
      else if (node.h_Right != 0)
        at = node.h_Right;
      else
        return at;
    }
  };
  uint32_t walked = 0;
  I at = deepestFirst(h);
  for (;;) {
    // A freed unit's first bytes are overwritten: read the parent before.
    const I up = NodeOf(at).h_Parent;
    if (destroyKeys) kb::coll::DestroyAt(&NodeOf(at).t_Key);
    if (freeUnits) o_Store.Free(at);
    ++walked;
    if (at == h) break;
    const Node& parent = NodeOf(up);
    // After a left child comes the right sibling's subtree if there is one, otherwise the parent.
    // If h has children 3 and 7, the order is 3, 7, h, so a parent's links are still readable when
    // its children are done.
    at = parent.h_Left == at && parent.h_Right != 0 ? deepestFirst(parent.h_Right) : up;
  }
  u_Count -= walked;
}

template <class T, class S, class I>
void gBTr<T, S, I>::Dummy() {
  T key;
  (void)key;
}
