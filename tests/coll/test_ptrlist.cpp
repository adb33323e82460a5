/*
 * Runs the typed pointer list over both void-pointer list classes and checks who deletes the
 * objects: DelAllObj deletes them from the head and empties the list, while the list's destructor
 * leaves them alone. Doc notes its id in a static vector when destroyed, so a test can read both
 * the number and the order of the deletions.
 */
#include "coll/ptrlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "internal_error.h"

namespace {

// An object that records its destruction.
struct Doc {
  explicit Doc(int id) : i_Id(id) {}
  ~Doc() { destroyed.push_back(i_Id); }
  int i_Id = 0;
  static inline std::vector<int> destroyed;
};

template <class L>
class PtrListTest : public ::testing::Test {
 protected:
  // The vector is static and outlives each test. The stack objects of
  // DestroyingTheListLeavesTheObjects, for one, add 2 and 1 to it as that test ends.
  void SetUp() override { Doc::destroyed.clear(); }
};

using Lists = ::testing::Types<kb::coll::VoidPtrList, kb::coll::VoidPtrListBl>;
TYPED_TEST_SUITE(PtrListTest, Lists);

TYPED_TEST(PtrListTest, DelAllObjDeletesEveryObjectFromTheHead) {
  using List = gPLi<Doc, TypeParam>;
  List list;
  for (void* p : {static_cast<void*>(new Doc(1)), static_cast<void*>(nullptr), static_cast<void*>(new Doc(2)),
                  static_cast<void*>(new Doc(3))})
    list.AddLast(&p);
  // The value operations see the same list.
  EXPECT_EQ(list.GetObj(list.Last())->i_Id, 3);
  void* none = nullptr;
  EXPECT_EQ(list.CountOf(none), 1);
  list.DelAllObj();
  EXPECT_EQ(Doc::destroyed, (std::vector<int>{1, 2, 3})) << "the null pointer is passed over";
  EXPECT_EQ(list.GetLen(), 0);
  EXPECT_EQ(list.First(), typename List::Position{});
  list.DelAllObj();  // an empty list has nothing to delete
  EXPECT_EQ(Doc::destroyed.size(), 3u);
}

TYPED_TEST(PtrListTest, DestroyingTheListLeavesTheObjects) {
  Doc first(1), second(2);
  {
    gPLi<Doc, TypeParam> list;
    void* p = &first;
    void* q = &second;
    list.AddLast(&p);
    list.AddLast(&q);
    EXPECT_EQ(list.FindFirst(q), list.Last());
  }
  EXPECT_TRUE(Doc::destroyed.empty()) << "the list does not own its objects";
}

TEST(PtrListDeathTest, AccessToAnEmptyListEndsTheProgram) {
  gPLi<Doc> list;
  EXPECT_INTERNAL_ERROR(list.GetObj(1), "COLL/DLIST H95");
}

}  // namespace
