/*
 * Exercises a binary tree whose nodes are named by handles from a paged store, with 0 meaning no
 * node. Small trees of known shape pin down order, links and the handle each deletion returns,
 * while a table of bad calls pins down the error codes. A key type that counts its live objects
 * separates the operations that destroy keys from those that only give storage back. Long chains
 * on a small stack show that the walks loop, and a random run compares the tree with a multimap.
 */
#include "coll/btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <pthread.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "internal_error.h"

namespace {

using Key = gStr<Bn_Bl, unsigned>;
using Tree = gBTr<Key, gPgS<18, BnlBl, uint32_t>, uint32_t>;

// A key that counts its live objects, to see which walks destroy keys.
struct Counted {
  // Each constructor raises the count and the destructor lowers it. Declaring the copy constructor
  // suppresses an implicit move constructor, so moving a key is counted as a copy too.
  Counted() { ++live; }
  Counted(int v) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  // Assignment copies the value only; no object begins or ends, so the count must stay as it is.
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  // The only comparison offered: the tree has to find equality from two keys of which neither is
  // less.
  bool operator<(const Counted& other) const { return value < other.value; }

  int value = 0;
  // Shared by all tests in the program, so a test that leaves keys undestroyed on purpose has to
  // correct it by hand before it ends.
  static inline int live = 0;
};

}  // namespace

// Stands at global scope, which is why the unnamed namespace is closed before it and opened again
// after it.
KB_DECLARE_RELOCATABLE(Counted);

namespace {

using CountedTree = gBTr<Counted, gPgS<18, BnlBl, uint32_t>, uint32_t>;

// The keys in order; the walk is checked forwards and backwards.
template <class T>
std::vector<std::string> Keys(const T& tree) {
  // The backward walk is reversed before the comparison, so Prev must undo exactly what Next does,
  // including among equal keys, as far as their text shows.
  std::vector<std::string> forward, backward;
  for (uint32_t h = tree.First(); h != 0; h = tree.Next(h)) forward.push_back(tree[h].GetStr());
  for (uint32_t h = tree.Last(); h != 0; h = tree.Prev(h)) backward.push_back(tree[h].GetStr());
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward, backward);
  return forward;
}

// Parent links, order and count, checked without recursion.
void ExpectSound(const Tree& tree) {
  // Counted by following child links only, to be compared with the count the tree keeps itself.
  uint32_t nodes = 0;
  if (tree.GetRoot() != 0) {
    EXPECT_EQ(tree.GetParent(tree.GetRoot()), 0u);
  }
  // Holds the nodes still to visit. An explicit stack keeps the check usable on trees of great
  // depth.
  std::vector<uint32_t> pending;
  if (tree.GetRoot() != 0) pending.push_back(tree.GetRoot());
  while (!pending.empty()) {
    const uint32_t h = pending.back();
    pending.pop_back();
    ++nodes;
    for (uint32_t child : {tree.GetLeft(h), tree.GetRight(h)}) {
      if (child == 0) continue;
      // Stops at the first wrong link, because descending further through a damaged tree would
      // tell nothing useful.
      ASSERT_EQ(tree.GetParent(child), h);
      pending.push_back(child);
    }
    // Deletion may bring a key equal to a node into its left subtree.
    if (tree.GetLeft(h) != 0) {
      // Compares a node with its direct child only. A misplaced key deeper down is caught by the
      // sorted check on the whole walk.
      EXPECT_LE(std::strcmp(tree[tree.GetLeft(h)].GetStr(), tree[h].GetStr()), 0);
    }
    if (tree.GetRight(h) != 0) {
      EXPECT_GE(std::strcmp(tree[tree.GetRight(h)].GetStr(), tree[h].GetStr()), 0);
    }
  }
  // A node that lost its link from above would make this number smaller than the tree's count.
  EXPECT_EQ(nodes, tree.GetCount());
  const auto keys = Keys(tree);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.size(), tree.GetCount());
}

TEST(BTreeTest, EqualKeysFollowEachOtherInTheOrderAdded) {
  Tree tree;
  const uint32_t b1 = tree.Add("b");
  const uint32_t a = tree.Add("a");
  const uint32_t b2 = tree.Add("b");
  const uint32_t c = tree.Add("c");
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"a", "b", "b", "c"}));
  // Of several equal keys Find gives the first in order and FindLast the last; NextSame and
  // PrevSame step between them and give 0 at either end of the group.
  EXPECT_EQ(tree.Find("b"), b1);
  EXPECT_EQ(tree.FindLast("b"), b2);
  EXPECT_EQ(tree.NextSame(b1), b2);
  EXPECT_EQ(tree.NextSame(b2), 0u);
  EXPECT_EQ(tree.PrevSame(b2), b1);
  EXPECT_EQ(tree.PrevSame(b1), 0u);
  EXPECT_EQ(tree.Find("bb"), 0u);
  EXPECT_EQ(tree.FindLast("B"), 0u) << "case-sensitive";
  EXPECT_EQ(tree.First(), a);
  EXPECT_EQ(tree.Last(), c);
  // These two wrap round at the ends, where Next and Prev would give 0.
  EXPECT_EQ(tree.NextOrFirst(c), a);
  EXPECT_EQ(tree.PrevOrLast(a), c);
  EXPECT_EQ(tree.Nth(1), a);
  EXPECT_EQ(tree.Nth(4), c);
  EXPECT_EQ(tree.Count(a), 1u);
  // Count is the 1-based place in order, the inverse of Nth: a, b1, b2 makes b2 the third.
  EXPECT_EQ(tree.Count(b2), 3u);
  // CompPtr compares places in the tree, not key texts.
  EXPECT_EQ(tree.CompPtr(a, c), -1);
  EXPECT_EQ(tree.CompPtr(c, a), 1);
  EXPECT_EQ(tree.CompPtr(b2, b2), 0);
  ExpectSound(tree);
}

TEST(BTreeTest, KeysCompareAsUnsignedBytes) {
  Tree tree;
  // As a signed char 0xE9 would be -23 and sort before every letter; as an unsigned byte it is 233
  // and sorts last.
  tree.Add("\xE9t\xE9");  // a byte above 0x7F sorts after every ASCII letter
  tree.Add("zone");
  tree.Add("Zone");
  tree.Add("zo");
  // A key that is the beginning of another sorts first, so "zo" precedes "zone".
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"Zone", "zo", "zone", "\xE9t\xE9"}));
}

TEST(BTreeTest, DeletingTheRootPutsTheLeftChildInItsPlace) {
  Tree tree;
  const uint32_t b = tree.Add("b");
  const uint32_t a = tree.Add("a");
  const uint32_t c = tree.Add("c");
  EXPECT_EQ(tree.Delete(b), c) << "the node that followed";
  // The left child a has no right child, so it is itself the rightmost node of the left subtree
  // and takes the root's place, adopting c on its right.
  EXPECT_EQ(tree.GetRoot(), a);
  EXPECT_EQ(tree.GetRight(a), c);
  EXPECT_EQ(tree.GetParent(c), a);
  EXPECT_EQ(std::string(tree[a].GetStr()), "a") << "handles keep their keys";
  EXPECT_EQ(std::string(tree[c].GetStr()), "c");
  EXPECT_EQ(tree.Delete(c), 0u) << "the last node has no follower";
  ExpectSound(tree);
}

TEST(BTreeTest, DeletingMovesTheRightmostNodeOfTheLeftSubtreeUp) {
  // m has children d and t; d has b and h; h has f and k; k has the left child j.
  Tree tree;
  // Keeps the handle of each key, so the links can be checked by letter. In order the keys are b d
  // f h j k m t.
  std::map<std::string, uint32_t> h;
  for (const char* key : {"m", "d", "t", "b", "h", "f", "k", "j"}) h[key] = tree.Add(key);
  // The rightmost path of the left subtree is d, h, k, so k is the key just before m and can
  // replace it without disturbing the order.
  EXPECT_EQ(tree.Delete(h["m"]), h["t"]);
  // k takes m's place; its left child j goes to k's old parent h.
  EXPECT_EQ(tree.GetRoot(), h["k"]);
  EXPECT_EQ(tree.GetParent(h["k"]), 0u);
  EXPECT_EQ(tree.GetLeft(h["k"]), h["d"]);
  EXPECT_EQ(tree.GetRight(h["k"]), h["t"]);
  EXPECT_EQ(tree.GetParent(h["d"]), h["k"]);
  EXPECT_EQ(tree.GetParent(h["t"]), h["k"]);
  EXPECT_EQ(tree.GetRight(h["h"]), h["j"]);
  EXPECT_EQ(tree.GetParent(h["j"]), h["h"]);
  ExpectSound(tree);

  // A node with a left child only, and one with a right child only.
  EXPECT_EQ(tree.Delete(h["h"]), h["j"]);  // left f, right j: j has no right child
  // b is a leaf; the node after it is its parent d.
  EXPECT_EQ(tree.Delete(h["b"]), h["d"]);
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"d", "f", "j", "k", "t"}));
  ExpectSound(tree);
  Key out;
  // GetOut removes the node like Delete and also hands over its key. With b gone, d has no left
  // child, and f is the lowest key above it.
  EXPECT_EQ(tree.GetOut(h["d"], out), h["f"]);
  EXPECT_STREQ(out.GetStr(), "d");
  EXPECT_EQ(tree.GetCount(), 4u);
}

TEST(BTreeTest, AddingAtTheEndsChecksTheOrder) {
  Tree tree;
  // The tree grows to m with a on its left and z on its right, with z2 right of z, because each
  // new end hangs on the old one.
  const uint32_t m = tree.AddFirst("m");  // an empty tree takes any key
  const uint32_t z = tree.AddLast("z");
  const uint32_t z2 = tree.AddLast("z");  // equal to the last key: allowed
  const uint32_t a = tree.AddFirst("a");
  EXPECT_EQ(tree.GetLeft(m), a);
  EXPECT_EQ(tree.GetRight(z), z2);
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"a", "m", "z", "z"}));
  EXPECT_EQ(tree.FindLast("z"), z2);
  // Equal keys stand in the order added, so a new "a" belongs behind the old one and may not
  // become the first. For the same reason a key equal to the last is accepted at the end.
  EXPECT_ASSERT_CODE(tree.AddFirst("a"), "COLL/BTREE C366");
  EXPECT_ASSERT_CODE(tree.AddLast("y"), "COLL/BTREE C390");
  EXPECT_EQ(tree.GetCount(), 4u) << "a refused key is not added";
  ExpectSound(tree);
}

TEST(BTreeTest, BrokenPreconditionsAreInternalErrors) {
  // Kept empty throughout, to separate the failure for having no nodes from the failure for a bad
  // handle.
  Tree empty;
  Tree tree;
  const uint32_t b = tree.Add("b");
  const uint32_t c = tree.Add("c");
  const uint32_t d = tree.Add("d");
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* code;
  };
  // The calls share both trees, so each must fail before it changes anything. The last case adds 5
  // << 11 = 10240 to a valid handle, which names a page that a tree of three keys does not have.
  const Case cases[] = {
      {"Next(0)", [&] { tree.Next(0); }, "COLL/BTREE C115"},
      {"Prev(0)", [&] { tree.Prev(0); }, "COLL/BTREE C145"},
      {"Nth(0)", [&] { tree.Nth(0); }, "COLL/BTREE C207"},
      {"Nth(count + 1)", [&] { tree.Nth(4); }, "COLL/BTREE C207"},
      {"Count(0)", [&] { tree.Count(0); }, "COLL/BTREE C223"},
      {"Count on empty", [&] { empty.Count(b); }, "COLL/BTREE C223"},
      {"CompPtr(0, b)", [&] { tree.CompPtr(0, b); }, "COLL/BTREE C248"},
      {"CompPtr on empty", [&] { empty.CompPtr(1, 2); }, "COLL/BTREE C248"},
      {"NextSame(0)", [&] { tree.NextSame(0); }, "COLL/BTREE C315"},
      {"PrevSame(0)", [&] { tree.PrevSame(0); }, "COLL/BTREE C332"},
      {"Delete on empty", [&] { empty.Delete(b); }, "COLL/BTREE C439"},
      {"Delete(0)", [&] { tree.Delete(0); }, "COLL/BTREE C439"},
      {"ExAssign of unequal keys", [&] { tree.ExAssign(b, c); }, "COLL/BTREE C552"},
      {"ExMove of unequal keys", [&] { tree.ExMove(c, d); }, "COLL/BTREE C569"},
      {"key of 0", [&] { tree[0]; }, "COLL/BTREE H92"},
      {"key on empty", [&] { empty[b]; }, "COLL/BTREE H92"},
      {"GetOut(0)", [&] {
         Key out;
         tree.GetOut(0, out);
       },
       "COLL/BTREE H92"},
      {"page that does not exist", [&] { tree[b + (5u << 11)]; }, "COLL/ARRAY H94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ASSERT_CODE(c.run(), c.code);
  }
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"b", "c", "d"}));
  // Equal handles are answered before any check is made: (7, 7) gives 0 here, while (1, 2) on the
  // same empty tree is an error.
  EXPECT_EQ(empty.CompPtr(7, 7), 0) << "the same node, even on an empty tree";
  EXPECT_INTERNAL_ERROR(empty.Delete(1), "COLL/BTREE C439");
  EXPECT_INTERNAL_ERROR(tree[0], "COLL/BTREE H92");
}

TEST(BTreeTest, CountOfANodeOutsideTheTreeIsAnInternalError) {
  Tree tree;
  const uint32_t b = tree.Add("b");
  const uint32_t a = tree.Add("a");
  tree.Add("c");
  // DelSub without giving units back leaves a's unit taken but outside the tree.
  tree.DelSub(a, 0);
  // The handle is neither 0 nor used on an empty tree, so it passes the first check and fails a
  // later one, with a code of its own.
  EXPECT_ASSERT_CODE(tree.Count(a), "COLL/BTREE C229");
  // With a cut off, b is the first node in order.
  EXPECT_EQ(tree.Count(b), 1u);
}

TEST(BTreeTest, ExchangesOfEqualKeys) {
  Tree tree;
  const uint32_t x1 = tree.Add("x");
  const uint32_t x2 = tree.Add("x");
  // The buffer addresses are noted before the exchange, because the texts are equal and only the
  // addresses can show that the keys changed places.
  const char* buffer1 = tree[x1].GetStr();
  const char* buffer2 = tree[x2].GetStr();
  tree.ExMove(x1, x2);
  EXPECT_EQ(tree[x1].GetStr(), buffer2) << "raw exchange: the buffers change places";
  EXPECT_EQ(tree[x2].GetStr(), buffer1);
  // Only the texts are compared here: an exchange by assignment makes no promise about which
  // buffer ends up where.
  tree.ExAssign(x1, x2);
  EXPECT_STREQ(tree[x1].GetStr(), "x");
  EXPECT_STREQ(tree[x2].GetStr(), "x");
  // Exchanging a key with itself must leave it whole.
  tree.ExMove(x1, x1);
  tree.ExAssign(x2, x2);
  ExpectSound(tree);
}

TEST(BTreeTest, AppendCopiesEveryKeyInOrder) {
  Tree tree, other, empty;
  for (const char* key : {"m", "c", "x"}) tree.Add(key);
  for (const char* key : {"d", "m"}) other.Add(key);
  tree.Append(empty);
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"c", "m", "x"}));
  tree.Append(other);
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"c", "d", "m", "m", "x"}));
  EXPECT_EQ(Keys(other), (std::vector<std::string>{"d", "m"}));
  // Each copy lands right behind its equal, so a walk that also took in the copies would never
  // finish. The five keys must become exactly ten.
  tree.Append(tree);
  EXPECT_EQ(Keys(tree), (std::vector<std::string>{"c", "c", "d", "d", "m", "m", "m", "m", "x", "x"}));
  ExpectSound(tree);
}

TEST(BTreeTest, AddingAKeyOfTheSameTreeCopiesItBeforeTheStoreMoves) {
  Tree tree;
  // One page: every Add grows the slot array the keys lie in.
  std::vector<uint32_t> handles = {tree.Add("seed")};
  // The argument is a reference into the store that Add is about to enlarge, so reading it after
  // the array has moved would read freed memory. Index k / 2 picks keys from handles[0] up to
  // handles[99].
  for (int k = 0; k < 200; ++k) handles.push_back(tree.Add(tree[handles[k / 2]]));
  EXPECT_EQ(tree.GetCount(), 201u);
  for (uint32_t h : handles) EXPECT_STREQ(tree[h].GetStr(), "seed");
}

TEST(BTreeTest, FreeAllKeepsTheKeysAndDelAllDestroysThem) {
  // The checks below use absolute numbers, so earlier tests must have left the count at 0.
  ASSERT_EQ(Counted::live, 0);
  std::vector<Counted> leaked;
  {
    CountedTree tree;
    // The temporary passed to Add is gone by the end of the statement, so six live objects are the
    // six in the tree.
    for (int v : {5, 3, 8, 1, 4, 9}) tree.Add(Counted(v));
    EXPECT_EQ(Counted::live, 6);
    tree.FreeAll();
    EXPECT_EQ(Counted::live, 6) << "the keys' own storage stays";
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.First(), 0u);
    EXPECT_EQ(tree.GetStore().GetPageCount(), 0u);
    // No destructor will run for the six keys that FreeAll dropped, so they are written off here.
    Counted::live = 0;

    // The tree must be usable again after FreeAll without further setup.
    for (int v : {5, 3, 8, 1, 4, 9}) tree.Add(Counted(v));
    tree.DelAll();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(tree.GetStore().GetPageCount(), 0u);
    EXPECT_EQ(tree.GetStore().GetCurrentPage(), 0u);

    // These keys are left in place for the destructor at the end of the block.
    for (int v : {5, 3, 8}) tree.Add(Counted(v));
  }
  EXPECT_EQ(Counted::live, 0) << "the destructor destroys every key";
  {
    CountedTree tree;
    tree.Dummy();
    EXPECT_EQ(Counted::live, 0);
  }
}

TEST(BTreeTest, SubtreeWalksCutTheSubtreeOff) {
  // 5 has children 3 and 8; 3 has 1 and 4; 8 has the right child 9.
  CountedTree tree;
  std::map<int, uint32_t> h;
  for (int v : {5, 3, 8, 1, 4, 9}) h[v] = tree.Add(Counted(v));
  const int before = Counted::live;

  // The second argument decides whether the units go back to the store: 1 returns them, 0 leaves
  // them taken.
  tree.DelSub(h[3], 1);  // destroys 3, 1, 4 and gives their units back
  EXPECT_EQ(Counted::live, before - 3);
  EXPECT_EQ(tree.GetCount(), 3u);
  EXPECT_EQ(tree.GetLeft(h[5]), 0u);
  EXPECT_EQ(tree.First(), h[5]);

  tree.FreeSub(h[8]);  // gives 8 and 9 back, keys untouched
  EXPECT_EQ(Counted::live, before - 3);
  EXPECT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.Last(), h[5]);
  Counted::live -= 2;  // the keys FreeSub left behind

  // The unit stays taken, yet count and root become 0, since both follow the nodes in the tree.
  // DelAll then has to cope with a tree that has no root.
  tree.DelSub(h[5], 0);
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetRoot(), 0u);
  // Cutting off no subtree is allowed and does nothing.
  tree.FreeSub(0);
  tree.DelAll();
  // Of the six keys three were destroyed with node 3, two were written off after FreeSub, and the
  // last went with node 5.
  EXPECT_EQ(Counted::live, 0);
}

// Runs work on a thread whose stack is far smaller than a walk that recursed
// once per node of the chains below would need.
void RunOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // Spread over a chain of 12000 nodes, 131072 bytes leave about 10 bytes a node, too little for
  // one call frame each.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 128 * 1024), 0);
  pthread_t thread;
  // The lambda captures nothing, so it converts to the plain function pointer that pthread_create
  // takes; the work travels through the void pointer.
  const auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
  // The thread uses the caller's function object by address, so this function may not return
  // before the thread has ended.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Keys that arrive sorted make the tree a chain as long as the key count:
// every walk must loop, never recurse.
TEST(BTreeTest, ChainsOfSortedKeysAreWalkedWithoutRecursion) {
  constexpr int kKeys = 12000;
  RunOnSmallStack([] {
    CountedTree tree;
    for (int v = 0; v < kKeys; ++v) tree.Add(Counted(v));  // a right chain
    for (int v = -1; v >= -kKeys; --v) tree.AddFirst(Counted(v));  // a left chain
    EXPECT_EQ(tree.GetCount(), 2u * kKeys);
    EXPECT_EQ(tree[tree.Find(Counted(kKeys - 1))].value, kKeys - 1);
    EXPECT_EQ(tree[tree.Find(Counted(-kKeys))].value, -kKeys);
    // The 12000 negative keys come first, which makes 0 the key at place 12001.
    EXPECT_EQ(tree[tree.Nth(kKeys + 1)].value, 0);
    EXPECT_EQ(tree.Count(tree.Last()), 2u * kKeys);
    EXPECT_EQ(tree.CompPtr(tree.Last(), tree.First()), 1);
    const uint32_t top = tree.Last();
    // Raises the count to 24001, with the new key at the foot of the right chain.
    const uint32_t added = tree.AddLast(Counted(kKeys));
    EXPECT_EQ(tree.GetRight(top), added);
    // The root's predecessor is its left child, the top of the left chain.
    EXPECT_EQ(tree[tree.Delete(tree.GetRoot())].value, 1);
    EXPECT_EQ(tree[tree.GetRoot()].value, -1);
    tree.DelSub(tree.GetRight(tree.GetRoot()), 1);
    // Deleting the root leaves 24000 keys, and the right subtree held 1 to 12000, so the 12000
    // negative keys remain.
    EXPECT_EQ(tree.GetCount(), static_cast<uint32_t>(kKeys));
    tree.FreeSub(tree.GetLeft(tree.GetRoot()));
    EXPECT_EQ(tree.GetCount(), 1u);
    Counted::live -= kKeys - 1;  // the keys FreeSub left behind
    tree.DelAll();
    // Builds a new left chain from 0 downwards in the emptied tree.
    for (int v = 0; v < kKeys; ++v) tree.AddFirst(Counted(-v));
    // The destructor walks this chain.
  });
  EXPECT_EQ(Counted::live, 0);
}

// Random adds and deletes against a multimap of key to handle: the in-order
// walk gives the multimap's sequence (equal keys in the order added), and
// every handle keeps its key.
TEST(BTreeTest, ModelAgainstMultimapUnderRandomOperations) {
  Tree tree;
  std::multimap<std::string, uint32_t> model;
  std::mt19937 random(1997);
  const auto randomKey = [&] {
    // One to three letters out of four give only 4 + 16 + 64 = 84 different keys, so equal keys
    // are frequent.
    std::string key(1 + random() % 3, 'a');
    for (char& ch : key) ch = static_cast<char>('a' + random() % 4);
    return key;
  };
  // Compares handles, not only texts, which also checks the order among equal keys. A failed
  // ASSERT leaves the lambda only.
  const auto expectSame = [&] {
    std::vector<uint32_t> walked, expected;
    for (uint32_t h = tree.First(); h != 0; h = tree.Next(h)) walked.push_back(h);
    for (const auto& [key, h] : model) {
      expected.push_back(h);
      ASSERT_EQ(std::string(tree[h].GetStr()), key);
    }
    ASSERT_EQ(walked, expected);
  };
  for (int step = 0; step < 6000; ++step) {
    // 0 to 4 add, 5 and 6 delete, 7 takes a key out and 8 and 9 search, so the tree grows on
    // average.
    const unsigned op = random() % 10;
    if (model.empty() || op < 5) {
      const std::string key = randomKey();
      const uint32_t h = tree.Add(key.c_str());
      // A multimap puts a new entry behind its equals, the same rule the tree follows.
      model.emplace(key, h);
    } else if (op < 8) {
      const uint32_t n = 1 + random() % model.size();
      const uint32_t h = tree.Nth(n);
      auto it = model.begin();
      std::advance(it, n - 1);
      ASSERT_EQ(it->second, h);
      ASSERT_EQ(tree.Count(h), n);
      // Taken before the removal, while the entry's neighbour can still be reached from it.
      auto following = std::next(it);
      const uint32_t expectedNext = following == model.end() ? 0 : following->second;
      if (op == 7) {
        Key out;
        ASSERT_EQ(tree.GetOut(h, out), expectedNext);
        ASSERT_EQ(std::string(out.GetStr()), it->first);
      } else {
        ASSERT_EQ(tree.Delete(h), expectedNext);
      }
      // Erases this one entry through the iterator; erasing by key would remove all its equals.
      model.erase(it);
    } else {
      const std::string key = randomKey();
      const auto [from, to] = model.equal_range(key);
      const uint32_t found = tree.Find(key.c_str());
      if (from == to) {
        ASSERT_EQ(found, 0u);
        ASSERT_EQ(tree.FindLast(key.c_str()), 0u);
      } else {
        ASSERT_NE(found, 0u);
        // Any node with the right text is accepted from Find, whereas FindLast must give the
        // newest of the equal keys.
        ASSERT_EQ(std::string(tree[found].GetStr()), key);
        ASSERT_EQ(tree.FindLast(key.c_str()), std::prev(to)->second);
      }
    }
    ASSERT_EQ(tree.GetCount(), model.size());
    // These checks visit the whole tree, so they run only at intervals and once more after the
    // loop.
    if (step % 500 == 0) {
      expectSame();
      ExpectSound(tree);
    }
  }
  expectSame();
  ExpectSound(tree);
  // Emptying from the smallest key upwards deletes the first node in order each time.
  while (!model.empty()) {
    tree.Delete(model.begin()->second);
    model.erase(model.begin());
  }
  EXPECT_EQ(tree.GetRoot(), 0u);
  EXPECT_EQ(tree.GetStore().GetPageCount(), 0u) << "every unit back, every page dropped";
}

}  // namespace
