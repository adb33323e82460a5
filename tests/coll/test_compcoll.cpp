/*
 * Exercises a wrapper that adds searching, counting, adding, removing and replacing by value to
 * several containers. One set of typed tests runs over two lists and an array, whose positions
 * differ in type, so the fixture turns a position into a 1-based place before comparing. Further
 * tests cover what is particular to the array's positions and to lists of untyped pointers, where
 * equality is that of addresses.
 */
#include "coll/compcoll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/str.h"

namespace {

// A word that owns its text, compared byte by byte; its equality answers 1
// or 0 as a 16-bit number, as the alignment's element types do.
struct Word {
  Word() = default;
  // Not explicit, so the tests can pass a string literal wherever the wrapper expects a Word.
  Word(const char* text) : co_Text(text) {}
  int16_t operator==(const Word& other) const {
    return std::strcmp(co_Text.GetStr(), other.co_Text.GetStr()) == 0 ? 1 : 0;
  }
  gStr<Bn_Bl, unsigned> co_Text;
};

}  // namespace

KB_DECLARE_RELOCATABLE(Word);

namespace {

using BlockList = gCoC<gDLi<Word, gBlS<8, BnsBl, unsigned short>, unsigned short>>;
using SingleList = gCoC<gDLi<Word, Bn_Bl>>;
using Array = gCoC<gArr<Word, Bn_Bl>>;

// A new container for each test and each container type. A value-initialised Position stands for
// no position in all of them.
template <class C>
class ValueOpsTest : public ::testing::Test {
 protected:
  using Position = typename C::Position;

  void Fill(std::initializer_list<const char*> words) {
    for (const char* w : words) {
      // The word ends with each pass of the loop, so the container must hold its own copy by then.
      const Word word(w);
      c.AddLast(&word);
    }
  }
  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (Position h = c.First(); h != Position{}; h = c.Next(h)) out.push_back(c[h].co_Text.GetStr());
    return out;
  }
  // 1-based place of h in the walk; 0 for none.
  int Place(Position h) const {
    // The place is counted along with the walk, so it does not depend on what a position holds.
    int place = 1;
    for (Position at = c.First(); at != Position{}; at = c.Next(at), ++place)
      if (at == h) return place;
    return 0;
  }
  // The place must lie within 1 to the length: the loop does not look for the end.
  Position At(int place) const {
    Position h = c.First();
    while (--place > 0) h = c.Next(h);
    return h;
  }

  // The typed tests derive from a dependent base, so they reach this member through this->c.
  C c;
};

using Containers = ::testing::Types<BlockList, SingleList, Array>;
TYPED_TEST_SUITE(ValueOpsTest, Containers);

TYPED_TEST(ValueOpsTest, AnEmptyContainerHasNothingToFind) {
  auto& c = this->c;
  EXPECT_EQ(this->Place(c.FindFirst("a")), 0);
  EXPECT_EQ(c.FindFirst("a"), typename TypeParam::Position{});
  EXPECT_EQ(c.FindLast("a"), typename TypeParam::Position{});
  EXPECT_EQ(c.CountOf("a"), 0);
  EXPECT_EQ(c.RemoveDupl(), 0);
  EXPECT_EQ(c.Remove("a", 0), 0);
  EXPECT_EQ(c.ReplaceAll("a", "b"), 0);
}

TYPED_TEST(ValueOpsTest, FindsForwardsAndBackwards) {
  auto& c = this->c;
  // By place: a is at 1, 3 and 6, b at 2 and 5, c at 4.
  this->Fill({"a", "b", "a", "c", "b", "a"});
  EXPECT_EQ(c.CountOf("a"), 3);
  EXPECT_EQ(c.CountOf("b"), 2);
  EXPECT_EQ(c.CountOf("c"), 1);
  EXPECT_EQ(c.CountOf("A"), 0) << "case-sensitive";
  EXPECT_EQ(this->Place(c.FindFirst("a")), 1);
  EXPECT_EQ(this->Place(c.FindLast("a")), 6);
  EXPECT_EQ(this->Place(c.FindLast("b")), 5);
  // The search starts behind the given position, so from the a at 1 the answer is 3, not 1;
  // FindPrev leaves out its start in the same way.
  EXPECT_EQ(this->Place(c.FindNext(this->At(1), "a")), 3);
  EXPECT_EQ(this->Place(c.FindNext(this->At(3), "b")), 5);
  EXPECT_EQ(this->Place(c.FindNext(this->At(6), "a")), 0) << "nothing after the last";
  EXPECT_EQ(this->Place(c.FindNext(this->At(4), "c")), 0);
  EXPECT_EQ(this->Place(c.FindPrev(this->At(6), "b")), 5);
  EXPECT_EQ(this->Place(c.FindPrev(this->At(3), "a")), 1);
  EXPECT_EQ(this->Place(c.FindPrev(this->At(1), "a")), 0) << "nothing before the first";
}

TYPED_TEST(ValueOpsTest, AddsOnlyWhatIsAbsent) {
  auto& c = this->c;
  this->Fill({"b", "c"});
  const auto added = c.AddUnique("d");
  EXPECT_EQ(this->Place(added), 3);
  // A value already present gives back no position, not the position of the element found.
  EXPECT_EQ(c.AddUnique("d"), typename TypeParam::Position{});
  EXPECT_EQ(c.AddLastUnique("b"), typename TypeParam::Position{});
  const auto front = c.AddFirstUnique("a");
  EXPECT_EQ(c.First(), front) << "the new element is the first";
  EXPECT_EQ(c.AddFirstUnique("c"), typename TypeParam::Position{});
  // With "a" put in front and "d" behind, four elements stand before "e", which takes place 5.
  EXPECT_EQ(this->Place(c.AddLastUnique("e")), 5);
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TYPED_TEST(ValueOpsTest, RemovesByValue) {
  struct Case {
    std::vector<const char*> before;
    const char* value;
    // With 1 the first equal element survives, with 0 none does: in a b a c a the removals are 2
    // and 3.
    uint16_t keepFirst;
    uint16_t removed;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"a"}, "a", 1, 0, {"a"}},
      {{"a"}, "a", 0, 1, {}},
      {{"a", "b", "a", "c", "a"}, "a", 1, 2, {"a", "b", "c"}},
      {{"a", "b", "a", "c", "a"}, "a", 0, 3, {"b", "c"}},
      {{"a", "a", "a"}, "a", 1, 2, {"a"}},
      {{"b", "a", "a"}, "a", 0, 2, {"b"}},
      {{"b", "c"}, "a", 0, 0, {"b", "c"}},
  };
  for (const Case& k : cases) {
    TypeParam c;
    for (const char* w : k.before) {
      const Word word(w);
      c.AddLast(&word);
    }
    // The answer counts the elements removed, not those that matched: a single "a" that is kept
    // gives 0.
    EXPECT_EQ(c.Remove(k.value, k.keepFirst), k.removed) << k.value << " keepFirst " << k.keepFirst;
    std::vector<std::string> after;
    for (auto h = c.First(); h != typename TypeParam::Position{}; h = c.Next(h))
      after.push_back(c[h].co_Text.GetStr());
    EXPECT_EQ(after, k.after);
  }
}

TYPED_TEST(ValueOpsTest, RemovingAValueThatIsAnElementComparesWithItsCopy) {
  auto& c = this->c;
  this->Fill({"x", "a", "x", "b", "x"});
  // The first x itself goes first; the comparison must not read it afterwards.
  EXPECT_EQ(c.Remove(c[c.First()], 0), 3);
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"a", "b"}));
}

TYPED_TEST(ValueOpsTest, RemoveDuplKeepsTheFirstOfEachValue) {
  auto& c = this->c;
  this->Fill({"a", "b", "a", "c", "b", "a"});
  // The second a, the second b and the third a go, which leaves the first ones at their places in
  // the order.
  EXPECT_EQ(c.RemoveDupl(), 3);
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"a", "b", "c"}));
  // A second pass has nothing left to do, so the first one missed no duplicate.
  EXPECT_EQ(c.RemoveDupl(), 0);
}

TYPED_TEST(ValueOpsTest, ReplacesEveryEqualElement) {
  auto& c = this->c;
  this->Fill({"a", "b", "a", "c"});
  EXPECT_EQ(c.ReplaceAll("a", "z"), 2);
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"z", "b", "z", "c"}));
  EXPECT_EQ(c.ReplaceAll("b", "b"), 1) << "new equal to old: counted, nothing changes";
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"z", "b", "z", "c"}));
  // Both arguments elements of the container: old is the value at the call.
  EXPECT_EQ(c.ReplaceAll(c[c.First()], c[c.Last()]), 2);
  // Overwriting the first z also changes the element that the old value refers to, yet the second
  // z must still match what it was at the call.
  EXPECT_EQ(this->Words(), (std::vector<std::string>{"c", "b", "c", "c"}));
}

TYPED_TEST(ValueOpsTest, FindingFromNoPositionIsAnInternalError) {
  auto& c = this->c;
  this->Fill({"a"});
  // The empty braces make a Position that names nothing; it is refused even though the container
  // has an element.
  EXPECT_ASSERT_CODE(c.FindNext({}, "a"), "COLL/COMPCOLL C85");
  EXPECT_ASSERT_CODE(c.FindPrev({}, "a"), "COLL/COMPCOLL C99");
}

TEST(ValueOpsDeathTest, FindingFromNoPositionEndsTheProgram) {
  BlockList list;
  EXPECT_INTERNAL_ERROR(list.FindNext(0, "a"), "COLL/COMPCOLL C85");
  Array array;
  EXPECT_INTERNAL_ERROR(array.FindPrev(0, "a"), "COLL/COMPCOLL C99");
}

TEST(ValueOpsArrayTest, PositionsAreThoseOfTheArray) {
  Array array;
  for (const char* w : {"b", "c", "b"}) {
    const Word word(w);
    array.AddLast(&word);
  }
  EXPECT_EQ(array.FindNext(3, "b"), 0) << "from the last position";
  // Going forwards, a start beyond the end simply finds nothing.
  EXPECT_EQ(array.FindNext(9, "b"), 0) << "from beyond the end";
  EXPECT_EQ(array.FindPrev(1, "b"), 0);
  // Going backwards from 6, the search would first look at a place beyond the three elements, and
  // the array's own check refuses it.
  EXPECT_ASSERT_CODE(array.FindPrev(6, "b"), "COLL/ARRAY H94");
  EXPECT_EQ(array.AddFirstUnique("a"), 1);
  EXPECT_EQ(array.FindFirst("b"), 2) << "the former elements moved up by one";
  // The array is now a, b, c, b, so the last b stands at 4.
  EXPECT_EQ(array.FindLast("b"), 4);
}

// Over the untyped pointer lists only the same address is equal.
template <class L>
void ExpectAddressEquality() {
  gCoC<L> list;
  // Both hold 7, so a comparison of contents would wrongly take them for the same element.
  int first = 7, second = 7;
  void* p = &first;
  void* q = &second;
  EXPECT_NE(list.AddUnique(p), typename gCoC<L>::Position{});
  EXPECT_EQ(list.AddUnique(p), typename gCoC<L>::Position{});
  EXPECT_NE(list.AddUnique(q), typename gCoC<L>::Position{}) << "equal contents, another object";
  EXPECT_EQ(list.CountOf(p), 1);
  EXPECT_EQ(list[list.FindFirst(q)], q);
  EXPECT_EQ(list.Remove(p, 0), 1);
  // Removing p must leave q in the list.
  EXPECT_EQ(list.GetLen(), 1);
}

TEST(ValueOpsPointerTest, OnlyTheSameAddressIsEqual) {
  ExpectAddressEquality<kb::coll::VoidPtrList>();
  ExpectAddressEquality<kb::coll::VoidPtrListBl>();
}

}  // namespace
