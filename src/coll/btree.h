// Binary tree of keys in sorted order, equal keys allowed. Nodes live in a
// page store and link to each other by handles; there is no rebalancing,
// so keys that arrive sorted make the tree a chain. Every walk therefore
// loops over the links (the parent links on the way up) and never recurses.
//
// Order: in-order (left subtree, node, right subtree) the keys never
// decrease; a key equal to a node's key goes to that node's right subtree.
// Handles never change while a node lives: deletion relinks nodes and
// never moves keys between them.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>

#include "coll/btreenod.h"
#include "coll/pagesto.h"
#include "coll/rules.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "kelbrin/str.h"

namespace kb::coll {

// Three-way comparison of two keys. Strings compare as NUL-terminated byte
// strings, each byte unsigned (case-sensitive); other keys by operator<.
template <class T>
int CompareKeys(const T& a, const T& b) {
  if (a < b) return -1;
  if (b < a) return 1;
  return 0;
}
template <class P, class S>
int CompareKeys(const gStr<P, S>& a, const gStr<P, S>& b) {
  return std::strcmp(a.GetStr(), b.GetStr());
}

}  // namespace kb::coll

template <class T, class S, class I = typename S::handle_type>
class gBTr {
 public:
  using Node = gBTN<T, S, I>;
  // The named store resized to the native node: the page budget stays.
  using Store = typename S::template Resized<sizeof(Node)>;

  KB_STATIC_ASSERT_RELOCATABLE(T);
  static_assert(alignof(Node) <= kb::coll::kBlockAlignment);
  static_assert(std::is_same_v<I, typename S::handle_type>);

  // Units per page of a new tree's store.
  static constexpr uint32_t kPageUnits = 1820;

  gBTr() { o_Store.SetPageUnits(kPageUnits); }
  ~gBTr() { DelAll(); }
  // Nodes belong to one tree; copy with Append.
  gBTr(const gBTr&) = delete;
  gBTr& operator=(const gBTr&) = delete;

  // A new node with a copy of key at its ordered place; returns its handle.
  I Add(const T& key);
  // A new left child of the first node; key must be below the first key.
  I AddFirst(const T& key);
  // A new right child of the last node; key must not be below the last key.
  I AddLast(const T& key);
  // Removes node h; returns the node that followed it (0 when h was last).
  I Delete(I h);
  // out := the key of h, then Delete(h).
  I GetOut(I h, T& out);

  // The first node on the descent from the root whose key equals key.
  I Find(const T& key) const;
  // The last node in order whose key equals key.
  I FindLast(const T& key) const;
  // The in-order neighbour when its key equals h's, else 0.
  I NextSame(I h) const;
  I PrevSame(I h) const;

  I First() const { return h_Root == 0 ? 0 : Leftmost(h_Root); }
  I Last() const { return h_Root == 0 ? 0 : Rightmost(h_Root); }
  I Next(I h) const;  // 0 after the last
  I Prev(I h) const;  // 0 before the first
  I NextOrFirst(I h) const {
    const I next = Next(h);
    return next != 0 ? next : First();
  }
  I PrevOrLast(I h) const {
    const I prev = Prev(h);
    return prev != 0 ? prev : Last();
  }
  // The n-th node in order, n from 1 to the count (walks from the first).
  I Nth(uint32_t n) const;
  // 1-based in-order position of h (walks from the first).
  uint32_t Count(I h) const;
  // 0 when a = b; -1 when b follows a; 1 when it does not.
  int CompPtr(I a, I b) const;

  // Exchange the keys of two nodes whose keys compare equal: as raw bytes,
  // or by value through a temporary copy.
  void ExMove(I a, I b);
  void ExAssign(I a, I b);

  // Adds a copy of every key of other, in order; of itself, every key twice.
  void Append(const gBTr& other);
  // Frees every page without destroying the keys.
  void FreeAll();
  // Destroys every key, then frees every page.
  void DelAll();
  // Post-order walks of the subtree of h (h included), which is then cut
  // from the tree and no longer counted. FreeSub gives the units back
  // without destroying the keys; DelSub destroys the keys and gives the
  // units back when freeUnits is non-zero (else they stay taken until the
  // pages go).
  void FreeSub(I h);
  void DelSub(I h, int freeUnits);
  void Dummy();

  // The key of node h; valid until the next node is added or deleted.
  T& operator[](I h) {
    KB_REQUIRE(h != 0 && u_Count != 0, kb::mod::BTreeH, 92);
    return NodeOf(h).t_Key;
  }
  const T& operator[](I h) const {
    KB_REQUIRE(h != 0 && u_Count != 0, kb::mod::BTreeH, 92);
    return NodeOf(h).t_Key;
  }

  uint32_t GetCount() const { return u_Count; }
  I GetRoot() const { return h_Root; }
  I GetParent(I h) const { return NodeOf(h).h_Parent; }
  I GetLeft(I h) const { return NodeOf(h).h_Left; }
  I GetRight(I h) const { return NodeOf(h).h_Right; }
  const Store& GetStore() const { return o_Store; }

 private:
  Node& NodeOf(I h) const { return Node::At(o_Store, h); }
  int Compare(const T& a, I h) const { return kb::coll::CompareKeys(a, NodeOf(h).t_Key); }
  I Leftmost(I h) const;
  I Rightmost(I h) const;
  // The field that names h: its parent's left or right, or the root.
  I& LinkTo(I h);
  // Puts a new node below parent (0: as the root) on the given side.
  void LinkNew(I h, I parent, bool left);
  // The post-order walk of FreeSub and DelSub.
  void WalkSub(I h, bool destroyKeys, bool freeUnits);

  uint32_t u_Count = 0;
  I h_Root = 0;
  Store o_Store{};
};

#include "coll/btree_impl.h"

// Built once, in the library: the word tree.
extern template class kb::coll::PageStore<sizeof(gBTN<gStr<Bn_Bl, unsigned>, gPgS<18, BnlBl, uint32_t>, uint32_t>),
                                          BnlBl, uint32_t, 16>;
extern template class gBTr<gStr<Bn_Bl, unsigned>, gPgS<18, BnlBl, uint32_t>, uint32_t>;
