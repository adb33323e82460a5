/*
 * Runs the doubly linked list gDLi through the same typed tests over a block store, single blocks
 * and a block store whose policy is MovingPolicy. Fill hands back node handles in order of
 * insertion, the tests act on those handles, and Values then reads the ring both ways, so a wrong
 * back link fails as surely as a wrong value. Small hand-written cases come first, then a random
 * walk checked against a vector of handles and values. The Probe tests count element operations,
 * and the last tests cover store limits and precondition codes. Probe's counters and
 * FailingPolicy::fail_grow are static, so they outlive a single list and have to be reset.
 */
#include "coll/dlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fake_policies.h"
#include "internal_error.h"
#include "probe.h"

// Stands ahead of the assertion and the Probe lists below, which depend on the answer. The ExMove
// test expects two probes to change places without a copy or an assignment.
KB_DECLARE_RELOCATABLE(Probe);

static_assert(kb::is_relocatable_v<int32_t> && kb::is_relocatable_v<void*>);
static_assert(kb::is_relocatable_v<Probe>);
static_assert(!kb::is_relocatable_v<std::string>, "points into itself");

namespace {

using BlockList = gDLi<int32_t, gBlS<8, Bn_Bl, unsigned short>, unsigned short>;
using SingleList = gDLi<int32_t, Bn_Bl>;
using MovingList = gDLi<int32_t, gBlS<8, coll_test::MovingPolicy, unsigned short>, unsigned short>;

// Walks from First by Next and from Last by Prev until the null handle, then compares the two
// readings and the stored length. The checks are EXPECTs, so the forward reading is returned even
// after a mismatch and the caller's own comparison still reports.
template <class L>
std::vector<int32_t> Values(const L& list) {
  std::vector<int32_t> forward, backward;
  for (auto h = list.First(); h != typename L::Handle{}; h = list.Next(h)) {
    forward.push_back(list[h]);
    // Stops a walk whose links never reach the null handle. One element too many is enough: with a
    // length of 3 the loop ends at 4 values, and the size check below fails instead of the test
    // hanging.
    if (forward.size() > list.GetLen()) break;
  }
  for (auto h = list.Last(); h != typename L::Handle{}; h = list.Prev(h)) {
    backward.push_back(list[h]);
    if (backward.size() > list.GetLen()) break;
  }
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(forward, backward) << "the ring read backwards differs";
  EXPECT_EQ(forward.size(), list.GetLen());
  return forward;
}

// The result is indexed from 0 in order of insertion, so handles[0] is the first value added. Each
// value lives only for one turn of the loop, so AddLast has to take a copy through the pointer.
// Callers go on using these handles after further adds and re-linking, which relies on a handle
// staying with its node.
template <class L>
std::vector<typename L::Handle> Fill(L& list, std::initializer_list<int32_t> values) {
  std::vector<typename L::Handle> handles;
  for (int32_t v : values) handles.push_back(list.AddLast(&v));
  return handles;
}

template <class L>
class ListTest : public ::testing::Test {};
using ListKinds = ::testing::Types<BlockList, SingleList, MovingList>;
TYPED_TEST_SUITE(ListTest, ListKinds);

TYPED_TEST(ListTest, EmptyListAndFirstNode) {
  using H = typename TypeParam::Handle;
  TypeParam list;
  EXPECT_EQ(list.First(), H{});
  EXPECT_EQ(list.Last(), H{});
  // Clearing an empty list must be harmless and must leave it usable, which the AddLast below
  // proves.
  list.DelAll();
  list.FreeAll();
  EXPECT_EQ(list.GetLen(), 0u);
  const H h = list.AddLast(nullptr);
  // H{} stands for "no node" throughout, so no real node may get it as its handle.
  EXPECT_NE(h, H{});
  EXPECT_EQ(list.GetLen(), 1u);
  EXPECT_EQ(list.First(), h);
  EXPECT_EQ(list.Last(), h);
  EXPECT_EQ(list.Next(h), H{});
  EXPECT_EQ(list.Prev(h), H{});
  EXPECT_EQ(list[h], 0);  // value-initialised
}

TYPED_TEST(ListTest, DeleteReturnsTheFollowingNode) {
  using H = typename TypeParam::Handle;
  TypeParam list;
  auto xyz = Fill(list, {1, 2, 3});
  // Deletes the last node, then the head, then the only one left. The node after the last is H{},
  // not the head, although the nodes form a ring.
  EXPECT_EQ(list.Delete(xyz[2]), H{});
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(list.Delete(xyz[0]), xyz[1]);
  EXPECT_EQ(list.First(), xyz[1]);
  EXPECT_EQ(list.Delete(xyz[1]), H{});
  EXPECT_EQ(list.First(), H{});
  EXPECT_EQ(list.GetLen(), 0u);

  // Fills the same list again after its last node has gone, to show that emptying it by Delete
  // leaves it ready for new nodes.
  auto abc = Fill(list, {4, 5, 6});
  int32_t out = 0;
  // GetOut copies the element into out, removes the node and, like Delete, returns the node that
  // followed.
  EXPECT_EQ(list.GetOut(abc[1], out), abc[2]);
  EXPECT_EQ(out, 5);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{4, 6}));
}

// In a ring, the place before the head and the place after the last node are the same gap, so only
// the head tells the two calls apart. AddBefore the head must move it, AddAfter the last must not.
// The list goes from 1 2 to 0 1 2, then 0 1 2 9, and ends as 0 1 5 2 9.
TYPED_TEST(ListTest, AddBeforeTheHeadAndAfterTheLast) {
  TypeParam list;
  auto h = Fill(list, {1, 2});
  const int32_t zero = 0, nine = 9, five = 5;
  const auto front = list.AddBefore(h[0], &zero);
  EXPECT_EQ(list.First(), front);
  const auto back = list.AddAfter(h[1], &nine);
  EXPECT_EQ(list.Last(), back);
  EXPECT_EQ(list.First(), front);
  list.AddAfter(h[0], &five);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 5, 2, 9}));
}

TYPED_TEST(ListTest, PositionsAndOrder) {
  using H = typename TypeParam::Handle;
  TypeParam list;
  auto h = Fill(list, {10, 20, 30});
  // Positions count from 1, and Nth and Count are inverses: Nth(2) gives h[1] and Count(h[1])
  // gives 2.
  for (uint32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(list.Nth(n), h[n - 1]);
    EXPECT_EQ(list.Count(h[n - 1]), n);
  }
  struct Case {
    int a, b;  // indexes into h; -1 for handle 0
    int16_t expected;
  };
  // The result is -1 when a stands before b, 1 when it stands after and 0 for the same node. Two
  // null handles compare equal, while one null handle beside a real one is an error, tested in
  // PreconditionCodes.
  const Case cases[] = {{0, 2, -1}, {2, 0, 1}, {0, 1, -1}, {1, 0, 1}, {1, 2, -1}, {2, 1, 1},
                        {0, 0, 0},  {2, 2, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    const H a = c.a < 0 ? H{} : h[c.a], b = c.b < 0 ? H{} : h[c.b];
    EXPECT_EQ(list.CompPtr(a, b), c.expected) << c.a << " vs " << c.b;
  }
}

// Every re-linking operation against the same operation on a vector: the
// ring's order read from its head behaves like a sequence.
TYPED_TEST(ListTest, LinkOperationsOnThreeNodes) {
  // In LinkBefore and LinkAfter the second argument is the node that moves and the first is the
  // one that stays. So kBefore with 0 and 2 puts the 3 before the 1 and gives 3 1 2. For kFirst
  // and kLast, b is unused.
  enum Op { kFirst, kLast, kBefore, kAfter, kExchange };
  struct Case {
    Op op;
    int a, b;
    std::vector<int32_t> expected;
  };
  // Covers moves of the head, the middle and the last node, moves to where the node already
  // stands, neighbours in both argument orders, and a node paired with itself. Those are the cases
  // where the nodes being re-linked overlap or the head has to change.
  const Case cases[] = {
      {kFirst, 2, 0, {3, 1, 2}},  {kFirst, 1, 0, {2, 1, 3}},     {kFirst, 0, 0, {1, 2, 3}},
      {kLast, 0, 0, {2, 3, 1}},   {kLast, 1, 0, {1, 3, 2}},      {kLast, 2, 0, {1, 2, 3}},
      {kBefore, 1, 0, {1, 2, 3}}, {kBefore, 0, 2, {3, 1, 2}},    {kBefore, 2, 0, {2, 1, 3}},
      {kBefore, 0, 1, {2, 1, 3}}, {kBefore, 1, 1, {1, 2, 3}},    {kAfter, 2, 0, {2, 3, 1}},
      {kAfter, 0, 2, {1, 3, 2}},  {kAfter, 0, 1, {1, 2, 3}},     {kAfter, 1, 0, {2, 1, 3}},
      {kExchange, 0, 2, {3, 2, 1}}, {kExchange, 0, 1, {2, 1, 3}}, {kExchange, 1, 0, {2, 1, 3}},
      {kExchange, 2, 1, {1, 3, 2}}, {kExchange, 1, 1, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Each case starts from a new 1 2 3, so the expected orders don't depend on the cases before.
    TypeParam list;
    auto h = Fill(list, {1, 2, 3});
    switch (c.op) {
      case kFirst: list.LinkFirst(h[c.a]); break;
      case kLast: list.LinkLast(h[c.a]); break;
      case kBefore: list.LinkBefore(h[c.a], h[c.b]); break;
      case kAfter: list.LinkAfter(h[c.a], h[c.b]); break;
      case kExchange: list.ExLink(h[c.a], h[c.b]); break;
    }
    EXPECT_EQ(Values(list), c.expected) << "op " << c.op << " (" << c.a << ", " << c.b << ")";
  }
}

// With two nodes in a ring, each is both the previous and the next neighbour of the other, so an
// exchange rewrites links that refer to the very nodes being exchanged. The second call passes the
// same arguments while h[0] is last, which tests the opposite order and must restore 1 2.
TYPED_TEST(ListTest, ExLinkOfTwoNodesSwapsThemAndTheHead) {
  TypeParam list;
  auto h = Fill(list, {1, 2});
  list.ExLink(h[0], h[1]);
  EXPECT_EQ(list.First(), h[1]);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{2, 1}));
  list.ExLink(h[0], h[1]);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2}));
}

TYPED_TEST(ListTest, AppendCopiesAndSelfAppendDoublesOnce) {
  TypeParam list, other;
  Fill(list, {1, 2, 3});
  // The append has to stop at the length the list had on entry. A loop that followed the growing
  // list would keep meeting the nodes it had just added.
  list.Append(list);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
  Fill(other, {7, 8});
  list.Append(other);
  other.Append(TypeParam{});
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 7, 8}));
  EXPECT_EQ(Values(other), (std::vector<int32_t>{7, 8}));
}

TYPED_TEST(ListTest, AddingACopyOfAnOwnElement) {
  TypeParam list;
  auto h = Fill(list, {1, 2, 3});
  // The source pointer leads into the list's own storage, and an add may make a block store move
  // that storage. Forty adds force growth, so a value read through a stale address would show up.
  // The pointer is taken anew from the handle on each turn.
  for (int i = 0; i < 40; ++i) list.AddLast(&list[h[i % 3]]);
  std::vector<int32_t> expected = {1, 2, 3};
  for (int i = 0; i < 40; ++i) expected.push_back(i % 3 + 1);
  EXPECT_EQ(Values(list), expected);
  list.AddBefore(h[0], &list[h[2]]);
  // The new node goes directly after the original 3, ahead of the forty copies, so Next(h[2]) must
  // now hold the 2 copied from h[1].
  list.AddAfter(h[2], &list[h[1]]);
  EXPECT_EQ(list[list.First()], 3);
  EXPECT_EQ(list[list.Next(h[2])], 2);
}

TYPED_TEST(ListTest, PreconditionCodes) {
  using H = typename TypeParam::Handle;
  TypeParam empty, list;
  auto h = Fill(list, {1, 2, 3});
  // A node of another list; a block-store handle beyond this list's slots.
  TypeParam other;
  H foreign = Fill(other, {4})[0];
  // Handles in a block store are small numbers that two lists can share, so the one from other
  // could name a node here too. With three nodes in the list, 7 names none of them.
  if constexpr (TypeParam::kInBlockStore) foreign = 7;
  // A handle that means a node, for the checks that come before any access.
  const H some = h[0];
  struct Case {
    const char* what;
    // The calls capture the lists by reference, so a plain function pointer could not hold them.
    std::function<void()> call;
    const char* code;
  };
  int32_t out = 0;
  const Case cases[] = {
      {"Nth(0)", [&] { list.Nth(0); }, "COLL/DLIST C72"},
      {"Nth beyond the count", [&] { list.Nth(4); }, "COLL/DLIST C72"},
      {"Nth of an empty list", [&] { empty.Nth(1); }, "COLL/DLIST C72"},
      {"Count(0)", [&] { list.Count(H{}); }, "COLL/DLIST C88"},
      {"Count in an empty list", [&] { empty.Count(some); }, "COLL/DLIST C88"},
      {"Count of a node of another list", [&] { list.Count(foreign); }, "COLL/DLIST C94"},
      {"CompPtr with 0", [&] { list.CompPtr(h[1], H{}); }, "COLL/DLIST C113"},
      {"CompPtr in an empty list", [&] { empty.CompPtr(some, h[1]); }, "COLL/DLIST C113"},
      {"AddBefore(0)", [&] { list.AddBefore(H{}, nullptr); }, "COLL/DLIST C167"},
      {"AddAfter(0)", [&] { list.AddAfter(H{}, nullptr); }, "COLL/DLIST C187"},
      {"Delete(0)", [&] { list.Delete(H{}); }, "COLL/DLIST C201"},
      {"Delete in an empty list", [&] { empty.Delete(some); }, "COLL/DLIST C201"},
      {"ExAssign with 0", [&] { list.ExAssign(H{}, h[1]); }, "COLL/DLIST C288"},
      {"ExAssign in an empty list", [&] { empty.ExAssign(some, some); }, "COLL/DLIST C288"},
      {"ExMove with 0", [&] { list.ExMove(h[1], H{}); }, "COLL/DLIST C305"},
      {"ExMove in an empty list", [&] { empty.ExMove(some, some); }, "COLL/DLIST C305"},
      {"ExLink with 0", [&] { list.ExLink(H{}, h[1]); }, "COLL/DLIST C388"},
      {"ExLink in an empty list", [&] { empty.ExLink(some, some); }, "COLL/DLIST C388"},
      {"element 0", [&] { (void)list[H{}]; }, "COLL/DLIST H95"},
      {"element of an empty list", [&] { (void)empty[some]; }, "COLL/DLIST H95"},
      {"GetOut(0)", [&] { list.GetOut(H{}, out); }, "COLL/DLIST H95"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The test goes on after each error, and all cases share the same two lists. Each check must
    // therefore fire before the call changes anything, which the reading of the list after the
    // loop confirms.
    EXPECT_ASSERT_CODE(c.call(), c.code);
  }
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1, 2, 3}));
}

// Random operations against a vector of (handle, value): order, values,
// handles, positions and the results of Delete must agree at every step.
TYPED_TEST(ListTest, RandomOperationsAgainstModel) {
  using H = typename TypeParam::Handle;
  TypeParam list;
  std::vector<std::pair<H, int32_t>> model;
  // The fixed seed makes each run take the same steps, so a step number in a failure message can
  // be reached again.
  std::mt19937 rng(2024);
  int32_t next_value = 1;
  // Needs a model that isn't empty, since it divides by the size. The loop ensures this by
  // choosing op 0, which picks nothing, while the model is empty.
  auto pick = [&] { return static_cast<size_t>(rng() % model.size()); };
  auto index_of = [&](H h) {
    return static_cast<size_t>(std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == h; }) -
                               model.begin());
  };
  // Removing the element shifts everything behind it down by one, so a target behind it is lowered
  // first. In A B C D, moving 0 to before 2 erases A, turns 2 into 1 and gives B A C D. A target
  // equal to the size means the end.
  auto move_to = [&](size_t from, size_t to) {  // to: index before which it goes, in the original
    auto e = model[from];
    model.erase(model.begin() + static_cast<long>(from));
    if (to > from) --to;
    model.insert(model.begin() + static_cast<long>(to), e);
  };
  for (int step = 0; step < 6000; ++step) {
    const unsigned op = model.empty() ? 0 : rng() % 12;
    const bool small = model.size() < 60;
    // Four of the twelve operations add and one deletes, so the list would grow by about three
    // nodes in twelve steps. From 60 elements on, half the adds are skipped, which cuts that to
    // about one. Each step reads the whole list twice, so length costs time.
    if ((op == 0 || op == 1 || op == 2 || op == 11) && !small && rng() % 2) continue;
    int32_t v = next_value++;
    switch (op) {
      case 0: model.emplace_back(list.AddLast(&v), v); break;
      case 1: {
        const size_t i = pick();
        model.insert(model.begin() + static_cast<long>(i), {list.AddBefore(model[i].first, &v), v});
        break;
      }
      case 2: {
        const size_t i = pick();
        model.insert(model.begin() + static_cast<long>(i) + 1, {list.AddAfter(model[i].first, &v), v});
        break;
      }
      case 3: {
        const size_t i = pick();
        // Worked out before the erase, while model[i + 1] is still the following node.
        const H expected = i + 1 < model.size() ? model[i + 1].first : H{};
        ASSERT_EQ(list.Delete(model[i].first), expected) << "step " << step;
        model.erase(model.begin() + static_cast<long>(i));
        break;
      }
      case 4: {
        const size_t i = pick();
        list.LinkFirst(model[i].first);
        move_to(i, 0);
        break;
      }
      case 5: {
        const size_t i = pick();
        list.LinkLast(model[i].first);
        move_to(i, model.size());
        break;
      }
      case 6: {
        const size_t a = pick(), b = pick();
        list.LinkBefore(model[a].first, model[b].first);
        if (a != b) move_to(b, a);
        break;
      }
      case 7: {
        const size_t a = pick(), b = pick();
        list.LinkAfter(model[a].first, model[b].first);
        if (a != b) move_to(b, a + 1);
        break;
      }
      case 8: {
        const size_t a = pick(), b = pick();
        list.ExLink(model[a].first, model[b].first);
        // ExLink moves the nodes, so each handle changes position together with its value and
        // whole pairs are swapped.
        std::swap(model[a], model[b]);
        break;
      }
      case 9:
      case 10: {
        const size_t a = pick(), b = pick();
        if (op == 9)
          list.ExMove(model[a].first, model[b].first);
        else
          list.ExAssign(model[a].first, model[b].first);
        // ExMove and ExAssign leave the nodes where they are and exchange their contents, so only
        // the values are swapped and each handle keeps its position.
        std::swap(model[a].second, model[b].second);
        break;
      }
      case 11: {
        const size_t i = pick();
        // The source is an element of the list itself, at a moment when the add may move the
        // storage it lies in.
        const H added = list.AddLast(&list[model[i].first]);
        model.emplace_back(added, model[i].second);
        break;
      }
    }
    std::vector<int32_t> values;
    for (auto& e : model) values.push_back(e.second);
    // Stops at the first difference, because later steps would only repeat the damage and hide the
    // operation that caused it.
    ASSERT_EQ(Values(list), values) << "step " << step << " op " << op;
    if (!model.empty()) {
      const size_t i = pick(), j = pick();
      ASSERT_EQ(list.Count(model[i].first), i + 1);
      ASSERT_EQ(list.Nth(static_cast<uint32_t>(j + 1)), model[j].first);
      ASSERT_EQ(list.CompPtr(model[i].first, model[j].first), i == j ? 0 : (i < j ? -1 : 1));
      ASSERT_EQ(index_of(list.First()), 0u);
    }
  }
}

template <class L>
class ProbeListTest : public ::testing::Test {
 protected:
  // The counters are static and would otherwise carry over from the test before.
  void SetUp() override { Probe::Reset(); }
};
using ProbeKinds = ::testing::Types<gDLi<Probe, gBlS<8, Bn_Bl, unsigned short>, unsigned short>, gDLi<Probe, Bn_Bl>>;
TYPED_TEST_SUITE(ProbeListTest, ProbeKinds);

// Adds probes with ids 1 to n. Copying each p in and destroying it afterwards is counted too, so
// the reset at the end lets the caller start from zero.
template <class L>
void AddProbes(L& list, int n) {
  for (int32_t i = 1; i <= n; ++i) {
    const Probe p(i);
    list.AddLast(&p);
  }
  Probe::Reset();
}

TYPED_TEST(ProbeListTest, DelAllDestroysFromTheLastToTheHead) {
  TypeParam list;
  AddProbes(list, 4);
  list.DelAll();
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_EQ(list.GetLen(), 0u);
  EXPECT_EQ(list.First(), typename TypeParam::Handle{});
  if constexpr (TypeParam::kInBlockStore) {
    EXPECT_EQ(list.GetStore().GetArray(), nullptr);
  }
  AddProbes(list, 2);
  // FreeAll drops the nodes without running destructors, unlike DelAll, so the log stays empty.
  list.FreeAll();
  EXPECT_TRUE(Probe::destroyed.empty());
  EXPECT_EQ(list.GetLen(), 0u);
  {
    // The list's destructor must destroy its elements in the same back-to-front order as DelAll.
    TypeParam scoped;
    AddProbes(scoped, 3);
  }
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{3, 2, 1}));
}

TYPED_TEST(ProbeListTest, ExAssignGoesThroughTheElementAndExMoveDoesNot) {
  TypeParam list;
  AddProbes(list, 2);
  const auto a = list.First(), b = list.Last();
  list.ExMove(a, b);
  EXPECT_EQ(list[a].id, 2);
  EXPECT_EQ(Probe::copies + Probe::assigns, 0);
  EXPECT_TRUE(Probe::destroyed.empty());
  // The exchange goes through a temporary: one copy, two assignments, one destruction. After the
  // ExMove above, a holds 2, so the temporary is a copy of a and is logged as 2.
  list.ExAssign(a, b);
  EXPECT_EQ(list[a].id, 1);
  EXPECT_EQ(list[b].id, 2);
  EXPECT_EQ(Probe::copies, 1);
  EXPECT_EQ(Probe::assigns, 2);
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{2}));  // the temporary
  list.ExAssign(a, a);
  list.ExMove(b, b);
  EXPECT_EQ(Probe::assigns, 2);
}

TYPED_TEST(ProbeListTest, SelfAppendAddsThenAssigns) {
  TypeParam list;
  AddProbes(list, 3);
  list.Append(list);
  EXPECT_EQ(Probe::copies, 0);
  // Three assignments and no copies mean that each new node is first constructed empty and then
  // assigned from its source.
  EXPECT_EQ(Probe::assigns, 3);
  std::vector<int32_t> ids;
  for (auto h = list.First(); h != typename TypeParam::Handle{}; h = list.Next(h)) ids.push_back(list[h].id);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
}

// The pointer lists the system keeps: the untyped pointer list over a block
// store and the observer list of single blocks.
TEST(PointerLists, HoldPointersByValue) {
  gDLi<void*, gBlS<8, BnsBl, unsigned short>, unsigned short> texts;
  gDLi<void*, Bn_Bl> observers;
  int objects[3] = {};
  for (int& o : objects) {
    void* p = &o;
    // The element is the pointer itself, so AddLast gets the address of p and stores p's value.
    // What is read back must be the address of the object.
    texts.AddLast(&p);
    observers.AddLast(&p);
  }
  EXPECT_EQ(texts[texts.Nth(2)], &objects[1]);
  EXPECT_EQ(observers[observers.Nth(3)], &objects[2]);
  const auto second = observers.Nth(2);
  EXPECT_EQ(observers.Delete(observers.First()), second);
  EXPECT_EQ(observers.First(), second);
}

TEST(ListLimits, BlockStoreListsStopAtTheirStore) {
  gDLi<void*, gBlS<8, BnsBl, unsigned short>, unsigned short> texts;
  // Both limits equal 65,535 divided by the first argument of gBlS, rounded down: 8,191 for 8 and
  // 1,820 for 36. The add after that fails with the store's code, not the list's, and leaves the
  // length as it was.
  for (int i = 0; i < 8191; ++i) texts.AddLast(nullptr);
  EXPECT_ASSERT_CODE(texts.AddLast(nullptr), "UTIL/BLKSTORE C23");
  EXPECT_EQ(texts.GetLen(), 8191u);
  EXPECT_EQ(texts.Count(texts.Last()), 8191u);

  gDLi<Probe, gBlS<36, Bn_Bl, unsigned short>, unsigned short> patterns;
  for (int i = 0; i < 1820; ++i) patterns.AddLast(nullptr);
  EXPECT_ASSERT_CODE(patterns.AddLast(nullptr), "UTIL/BLKSTORE C23");
  EXPECT_EQ(patterns.GetLen(), 1820u);
}

TEST(ListLimits, SingleBlockListWithoutMemory) {
  gDLi<int32_t, coll_test::FailingPolicy> list;
  Fill(list, {1});
  coll_test::FailingPolicy::fail_grow = true;
  EXPECT_ASSERT_CODE(list.AddLast(nullptr), "COLL/DLISTNOD H34");
  // The flag is shared by everything using this policy, so it has to be cleared again. The list
  // must still hold its one node after the refused add.
  coll_test::FailingPolicy::fail_grow = false;
  EXPECT_EQ(Values(list), std::vector<int32_t>{1});
}

TEST(ListDeathTest, BrokenPreconditionsEndTheProgram) {
  BlockList list;
  EXPECT_INTERNAL_ERROR(list.Delete(1), "COLL/DLIST C201");
  EXPECT_INTERNAL_ERROR((void)list[0], "COLL/DLIST H95");
  gDLi<int32_t, coll_test::FailingPolicy> single;
  EXPECT_INTERNAL_ERROR(
      {
        coll_test::FailingPolicy::fail_grow = true;
        single.AddLast(nullptr);
      },
      "COLL/DLISTNOD H34");
}

}  // namespace
