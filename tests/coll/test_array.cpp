#include "coll/array.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fake_policies.h"
#include "internal_error.h"
#include "probe.h"
#include "kelbrin/str.h"

namespace {

using Str = gStr<Bn_Bl, unsigned>;

}  // namespace

// An element type of one of the instances that report under the backslash
// path (outside the anonymous namespace: its array is instantiated whole).
namespace array_test {
struct HotKey {
  uint8_t key = 0;
  uint16_t modifiers = 0;
};
}  // namespace array_test
using array_test::HotKey;

// An element that owns a block and cannot be copied: its array has no
// copying members and builds elements only empty.
namespace array_test {
struct Owner {
  Owner() = default;
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  ~Owner() { delete[] block; }
  char* block = nullptr;
};
}  // namespace array_test
KB_DECLARE_RELOCATABLE(array_test::Owner);

KB_DECLARE_RELOCATABLE(Probe);
template <>
struct kb::coll::ArrayBodyModule<HotKey> {
  static constexpr const char* path = kb::mod::ArrayBsC;
};

// Every member exists for these instances.
template class gArr<Str, Bn_Bl>;
template class gArr<int32_t, BnlBl, uint32_t>;
template class gArr<gArr<Str, Bn_Bl>, Bn_Bl>;
template class gArr<HotKey, Bn_Bl>;
template class gArr<array_test::Owner, Bn_Bl>;
static_assert(!std::is_copy_constructible_v<gArr<array_test::Owner, Bn_Bl>>);

namespace {

template <class A>
std::vector<std::string> Texts(const A& arr) {
  std::vector<std::string> out;
  for (auto i = arr.First(); i != 0; i = arr.Next(i)) out.emplace_back(arr[i].GetStr());
  return out;
}

std::vector<int32_t> Ids(const gArr<Probe, Bn_Bl>& arr) {
  std::vector<int32_t> out;
  for (uint16_t i = 1; i <= arr.GetLen(); ++i) out.push_back(arr[i].id);
  return out;
}

// Random operations on an array of strings and on a vector side by side,
// under a policy that moves the block on every reallocation, so that any
// element reached through a stale address shows.
TEST(ArrayModel, RandomOperationsMatchAVector) {
  using Arr = gArr<Str, coll_test::MovingPolicy>;
  std::mt19937 rng(20261221);
  Arr arr;
  std::vector<std::string> model;
  int next = 0;
  auto pick = [&](std::size_t n) { return static_cast<uint16_t>(1 + rng() % n); };
  for (int step = 0; step < 4000; ++step) {
    const std::size_t n = model.size();
    const unsigned op = rng() % 10;
    if (op <= 2 || n == 0) {
      const uint16_t i = static_cast<uint16_t>(1 + rng() % (n + 1));
      if (n != 0 && rng() % 3 == 0) {
        // A value that lies in the array itself.
        const uint16_t from = pick(n);
        const std::string v = model[from - 1];
        ASSERT_EQ(arr.Ins(i, &arr[from]), i);
        model.insert(model.begin() + (i - 1), v);
      } else if (rng() % 4 == 0) {
        ASSERT_EQ(arr.Ins(i, nullptr), i);
        model.insert(model.begin() + (i - 1), "");
      } else {
        const Str v(std::to_string(next++).c_str());
        ASSERT_EQ(arr.Ins(i, &v), i);
        model.insert(model.begin() + (i - 1), v.GetStr());
      }
    } else if (op <= 4) {
      const uint16_t i = pick(n);
      ASSERT_EQ(arr.Delete(i), i < n ? i : 0);
      model.erase(model.begin() + (i - 1));
    } else if (op == 5) {
      const uint16_t i = pick(n), j = pick(n);
      if (rng() % 2) arr.ExMove(i, j); else arr.ExAssign(i, j);
      std::swap(model[i - 1], model[j - 1]);
    } else if (op == 6) {
      Str out;
      const uint16_t i = pick(n);
      ASSERT_EQ(arr.GetOut(i, out), i < n ? i : 0);
      EXPECT_EQ(model[i - 1], out.GetStr());
      model.erase(model.begin() + (i - 1));
    } else if (op == 7) {
      if (rng() % 2) {
        const uint16_t from = pick(n);
        arr.Push(arr[from]);  // again a value inside the array
        model.push_back(model[from - 1]);
      } else {
        Str out;
        arr.Pop(out);
        EXPECT_EQ(model.back(), out.GetStr());
        model.pop_back();
      }
    } else if (op == 8 && n < 40) {
      if (rng() % 2) {
        arr.Append(arr);
        const std::vector<std::string> before = model;
        model.insert(model.end(), before.begin(), before.end());
      } else {
        Arr other;
        const Str a("x"), b("y");
        other.AddLast(&a);
        other.AddFirst(&b);
        arr.Append(other);
        model.push_back("y");
        model.push_back("x");
      }
    } else if (op == 9 && rng() % 20 == 0) {
      arr.DelAll();
      model.clear();
    }
    ASSERT_EQ(Texts(arr), model) << "after step " << step;
  }
}

TEST(ArrayModel, PushFromTheLastElementCopiesIt) {
  gArr<Str, coll_test::MovingPolicy> arr;
  const Str a("first");
  arr.Push(a);
  arr.Push(arr[1]);
  arr.Push(arr[2]);
  EXPECT_EQ(Texts(arr), (std::vector<std::string>{"first", "first", "first"}));
}

TEST(Array, EmptyArrayAndItsWalk) {
  gArr<int32_t, Bn_Bl> arr;
  EXPECT_EQ(arr.GetLen(), 0u);
  EXPECT_EQ(arr.First(), 0u);
  EXPECT_EQ(arr.Last(), 0u);
  arr.DelAll();
  EXPECT_EQ(arr.GetLen(), 0u);

  const int32_t v[] = {10, 20, 30};
  for (int32_t x : v) arr.AddLast(&x);
  EXPECT_EQ(arr.First(), 1u);
  EXPECT_EQ(arr.Last(), 3u);
  EXPECT_EQ(arr.Next(2), 3u);
  EXPECT_EQ(arr.Next(3), 0u);
  EXPECT_EQ(arr.Prev(1), 0u);
  EXPECT_EQ(arr.Prev(3), 2u);

  // Deleting returns the same position while an element followed.
  EXPECT_EQ(arr.Delete(1), 1u);
  EXPECT_EQ(arr[1], 20);
  EXPECT_EQ(arr.Delete(2), 0u);
  EXPECT_EQ(arr.Delete(1), 0u);
  EXPECT_EQ(arr.GetLen(), 0u);
}

TEST(Array, InsertingWithoutAValueBuildsADefaultElement) {
  gArr<Str, Bn_Bl> texts;
  texts.Ins(1, nullptr);
  EXPECT_EQ(texts[1].GetSize(), 1u);
  EXPECT_STREQ(texts[1].GetStr(), "");

  // A raw element starts zeroed, whatever its place held before.
  gArr<int32_t, Bn_Bl> numbers;
  const int32_t x = -1;
  numbers.Ins(1, &x);
  numbers.Ins(2, &x);
  numbers.Delete(2);
  numbers.Ins(2, nullptr);
  EXPECT_EQ(numbers[2], 0);
}

TEST(Array, ElementsWithoutACopyAreBuiltOnlyEmpty) {
  gArr<array_test::Owner, Bn_Bl> arr;
  arr.AddLast(nullptr);
  arr.AddFirst(nullptr);
  arr[2].block = new char[16];
  EXPECT_ASSERT_CODE(arr.Ins(1, &arr[2]), "COLL/ARRAY C53");
  EXPECT_EQ(arr.GetLen(), 2u);
  arr.ExMove(1, 2);
  EXPECT_NE(arr[1].block, nullptr);
  EXPECT_EQ(arr.Delete(1), 1u);  // frees the block (the sanitizer build sees leaks)
}

TEST(Array, ElementOperationsRunAsTheMembersSay) {
  gArr<Probe, Bn_Bl> arr;
  for (int32_t id : {1, 2, 3}) {
    const Probe p(id);
    arr.Push(p);
  }
  Probe::Reset();

  arr.ExMove(1, 3);  // bytes only
  EXPECT_EQ(Ids(arr), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(Probe::copies + Probe::assigns + int(Probe::destroyed.size()), 0);

  arr.ExAssign(1, 3);  // temporary copy, two assignments, temporary destroyed
  EXPECT_EQ(Ids(arr), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Probe::copies, 1);
  EXPECT_EQ(Probe::assigns, 2);
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{3}));
  Probe::Reset();
  arr.ExAssign(2, 2);
  arr.ExMove(2, 2);
  EXPECT_EQ(Probe::copies + Probe::assigns + int(Probe::destroyed.size()), 0);

  // Appending to itself copies each old element once.
  arr.Append(arr);
  EXPECT_EQ(Ids(arr), (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(Probe::copies, 3);
  EXPECT_EQ(Probe::defaults + Probe::assigns, 0);

  Probe out;
  Probe::Reset();
  EXPECT_EQ(arr.GetOut(2, out), 2u);
  EXPECT_EQ(out.id, 2);
  EXPECT_EQ(Probe::assigns, 1);
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{2}));
  Probe::Reset();
  arr.Pop(out);
  EXPECT_EQ(out.id, 3);
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{3}));

  Probe::Reset();
  arr.DelAll();  // first to last
  EXPECT_EQ(Probe::destroyed, (std::vector<int32_t>{1, 3, 1, 2}));
  EXPECT_EQ(arr.GetLen(), 0u);
}

// Assignment and copies of an array of arrays: what the undo history keeps.
TEST(Array, CopiesAreIndependentAndNestedArraysMoveAsBytes) {
  using Group = gArr<Str, coll_test::MovingPolicy>;
  gArr<Group, coll_test::MovingPolicy> history;
  for (int g = 0; g < 5; ++g) {
    history.AddFirst(nullptr);  // moves the groups already there
    for (int r = 0; r <= g; ++r) {
      const Str text(std::to_string(g * 10 + r).c_str());
      history[1].AddLast(&text);
    }
  }
  EXPECT_EQ(Texts(history[5]), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Texts(history[1]), (std::vector<std::string>{"40", "41", "42", "43", "44"}));

  gArr<Group, coll_test::MovingPolicy> copy(history);
  copy[1][1].Assign("changed");
  copy[2].DelAll();
  EXPECT_EQ(Texts(history[1])[0], "40");
  EXPECT_EQ(history[2].GetLen(), 4u);

  copy = history;
  EXPECT_EQ(Texts(copy[1])[0], "40");
  copy = copy;
  EXPECT_EQ(copy.GetLen(), 5u);
  EXPECT_EQ(copy[2].GetLen(), 4u);
}

// Positions are 16 bits: the 65,535th element fits, one more does not.
TEST(Array, CountIsCappedAtSixteenBits) {
  gArr<char, Bn_Bl> arr;
  const char c = 'a';
  for (unsigned k = 0; k < 65535; ++k) arr.Push(c);
  EXPECT_EQ(arr.GetLen(), 65535u);
  EXPECT_ASSERT_CODE(arr.Push(c), "COLL/ARRAY C53");
  EXPECT_ASSERT_CODE(arr.AddLast(&c), "COLL/ARRAY C53");
  EXPECT_ASSERT_CODE(arr.Append(arr), "COLL/ARRAY C53");
  EXPECT_EQ(arr.GetLen(), 65535u);
  EXPECT_EQ(arr.Delete(65535), 0u);
  EXPECT_EQ(arr.AddLast(&c), 65535u);

  // The byte length is not bound to 16 bits: wide elements reach the cap too.
  gArr<Str, Bn_Bl> texts;
  for (unsigned k = 0; k < 65535; ++k) texts.AddLast(nullptr);
  EXPECT_EQ(texts.GetLen(), 65535u);
  EXPECT_ASSERT_CODE(texts.AddLast(nullptr), "COLL/ARRAY C53");
}

TEST(Array, GrowthThePolicyRefusesIsAnInternalError) {
  gArr<int32_t, coll_test::FailingPolicy> arr;
  const int32_t v[] = {1, 2, 3};
  for (int32_t x : v) arr.Push(x);
  coll_test::FailingPolicy::fail_grow = true;
  EXPECT_ASSERT_CODE(arr.Push(v[0]), "COLL/ARRAY C53");
  coll_test::FailingPolicy::fail_grow = false;
  EXPECT_EQ(arr.GetLen(), 3u);

  // A refused shrink keeps the larger block and loses nothing.
  coll_test::FailingPolicy::fail_shrink = true;
  EXPECT_EQ(arr.Delete(1), 1u);
  coll_test::FailingPolicy::fail_shrink = false;
  EXPECT_EQ(arr.GetLen(), 2u);
  EXPECT_EQ(arr[1], 2);
  EXPECT_EQ(arr[2], 3);
}

struct CodeCase {
  const char* what;
  void (*run)();
  const char* code;
};

template <class T>
void Filled(gArr<T, Bn_Bl>& arr, int n) {
  for (int k = 0; k < n; ++k) arr.AddLast(nullptr);
}

// The code a case expects: body checks under the instance's path, element
// access always under the header's.
template <class T>
std::vector<CodeCase> CodeCases() {
  using A = gArr<T, Bn_Bl>;
  // clang-format off
  return {
    {"Ins at 0", [] { A a; Filled(a, 2); a.Ins(0, nullptr); }, "C53"},
    {"Ins past the end + 1", [] { A a; Filled(a, 2); a.Ins(4, nullptr); }, "C53"},
    {"Delete 0", [] { A a; Filled(a, 2); a.Delete(0); }, "C77"},
    {"Delete past the end", [] { A a; Filled(a, 2); a.Delete(3); }, "C77"},
    {"Delete on empty", [] { A a; a.Delete(1); }, "C77"},
    {"ExAssign 0", [] { A a; Filled(a, 2); a.ExAssign(0, 1); }, "C107"},
    {"ExAssign j 0", [] { A a; Filled(a, 2); a.ExAssign(1, 0); }, "C107"},
    {"ExAssign i past", [] { A a; Filled(a, 2); a.ExAssign(3, 1); }, "C107"},
    {"ExAssign j past", [] { A a; Filled(a, 2); a.ExAssign(1, 3); }, "C107"},
    {"ExAssign i = j past", [] { A a; Filled(a, 2); a.ExAssign(3, 3); }, "C107"},
    {"ExMove 0", [] { A a; Filled(a, 2); a.ExMove(0, 0); }, "C124"},
    {"ExMove i past", [] { A a; Filled(a, 2); a.ExMove(3, 1); }, "C124"},
    {"ExMove j past", [] { A a; Filled(a, 2); a.ExMove(2, 3); }, "C124"},
    {"Pop on empty", [] { A a; T out{}; a.Pop(out); }, "C157"},
    {"element 0", [] { A a; Filled(a, 2); (void)a[0]; }, "H94"},
    {"element past the end", [] { A a; Filled(a, 2); (void)a[3]; }, "H94"},
    {"element of empty", [] { const A a; (void)a[1]; }, "H94"},
    {"GetOut past the end", [] { A a; Filled(a, 2); T out{}; a.GetOut(3, out); }, "H94"},
  };
  // clang-format on
}

template <class T>
void ExpectCodes(const std::string& body) {
  for (const CodeCase& c : CodeCases<T>()) {
    SCOPED_TRACE(c.what);
    const std::string expected = (c.code[0] == 'H' ? std::string("COLL/ARRAY ") : body) + c.code;
    EXPECT_ASSERT_CODE(c.run(), expected);
  }
}

TEST(ArrayCodes, EveryCheckShowsItsCodeUnderTheInstancePath) {
  ExpectCodes<Str>("COLL/ARRAY ");
  // The backslash instances lose the directory in the body's codes only.
  ExpectCodes<HotKey>("ARRAY ");
}

TEST(ArrayDeathTest, BrokenPreconditionsEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_INTERNAL_ERROR(([] { gArr<int32_t, Bn_Bl> a; int32_t out; a.Pop(out); }()), "COLL/ARRAY C157");
  EXPECT_INTERNAL_ERROR(([] { gArr<HotKey, Bn_Bl> a; a.Ins(2, nullptr); }()), "ARRAY C53");
  EXPECT_INTERNAL_ERROR(([] { gArr<HotKey, Bn_Bl> a; (void)a[1]; }()), "COLL/ARRAY H94");
}

}  // namespace
