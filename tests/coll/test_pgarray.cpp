/*
 * Checks the paged array gPAr, whose elements are indexed from 1 and sit in pages holding a power
 * of two of them. Wide fits only eight to a page, so short arrays cross many page boundaries, and
 * its static counters tell moves of raw bytes from copies and assignments. ExpectPagesWellFormed
 * derives the page layout from the length alone and is run after inserts, deletes and every step
 * of a random walk against a vector. The remaining tests cover the 65,535-element limit, refused
 * growth and the code each broken precondition reports. Wide's counters need a Reset just before
 * the operation being measured.
 */
#include "coll/pgarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fake_policies.h"
#include "internal_error.h"
#include "kelbrin/str.h"

namespace pgarray_test {

// An array of char has no padding or alignment needs, so the size is exactly N, even for odd
// values such as 8,193.
template <std::size_t N>
struct Bytes {
  char c[N] = {};
};

// A 4,096-byte element: eight to a page, so a few dozen elements span many
// pages. It logs its element operations.
struct Wide {
  Wide() { ++defaults; }
  // Not counted, so making a source value leaves defaults and Ops as they were. Its destruction
  // does count, which is why the tests reset after filling an array.
  explicit Wide(int32_t v) : id(v) {}
  // Copying and assigning carry only the id. The padding is zero in every object and exists for
  // its size: 4 + 4,092 bytes make 4,096.
  Wide(const Wide& other) : id(other.id) { ++copies; }
  Wide& operator=(const Wide& other) {
    id = other.id;
    ++assigns;
    return *this;
  }
  ~Wide() { ++destroys; }

  int32_t id = 0;
  char pad[4092] = {};

  static inline int defaults = 0, copies = 0, assigns = 0, destroys = 0;
  static void Reset() { defaults = copies = assigns = destroys = 0; }
  static int Ops() { return defaults + copies + assigns + destroys; }
};

// An element whose array reports under the backslash path.
struct Item {
  int32_t value = 0;
};

}  // namespace pgarray_test

using pgarray_test::Bytes;
using pgarray_test::Item;
using pgarray_test::Wide;

// The tests that expect no element operations from shifts, Detach and ExMove rest on Wide being
// movable as bytes.
KB_DECLARE_RELOCATABLE(Wide);
// Has to come before the explicit instantiation for Item below, because a specialisation must be
// declared before its first use. It changes the path in front of that instance's C codes from
// COLL/PGARRAY to PGARRAY.
template <>
struct kb::coll::PagedArrayBodyModule<Item> {
  static constexpr const char* path = kb::mod::PgArrayBsC;
};

// Every member exists for these instances.
template class gPAr<int32_t, StsBl>;
template class gPAr<Wide, coll_test::MovingPolicy>;
// An explicit instantiation compiles the members even if no test calls them. For the string
// element this is the only check here.
template class gPAr<gStr<Bn_Bl, unsigned>, Bn_Bl>;
template class gPAr<Item, Bn_Bl>;

namespace {

using WideArray = gPAr<Wide, coll_test::MovingPolicy>;

template <class A>
std::vector<int32_t> Ids(const A& arr) {
  std::vector<int32_t> out;
  for (uint16_t i = 1; i <= arr.GetLen(); ++i) out.push_back(arr[i].id);
  return out;
}

// Pages 0 to (count - 1) >> k exist, all full but the last, which holds
// ((count - 1) & mask) + 1 elements; an empty array has no page.
template <class A, class T>
void ExpectPagesWellFormed(const A& arr) {
  const std::size_t count = arr.GetLen();
  const std::size_t perPage = arr.GetMask() + 1u;
  if (count == 0) {
    EXPECT_EQ(arr.GetPageCount(), 0u);
    return;
  }
  // An ASSERT, because the page lookups below rely on this count. It returns from this helper
  // only, not from the calling test, so a caller in a loop has to look at HasFailure itself.
  ASSERT_EQ(arr.GetPageCount(), ((count - 1) >> arr.GetShift()) + 1);
  for (std::size_t q = 0; q + 1 < arr.GetPageCount(); ++q) EXPECT_EQ(arr.GetPageBytes(q), perPage * sizeof(T));
  // Taking 1 off before the mask and adding it back makes a full last page count as full, not
  // empty. At eight to a page, 20 elements leave (19 & 7) + 1 = 4 in the last page and 16 leave
  // (15 & 7) + 1 = 8.
  EXPECT_EQ(arr.GetPageBytes(arr.GetPageCount() - 1), (((count - 1) & arr.GetMask()) + 1) * sizeof(T));
}

TEST(PagedArrayLayout, PageSizeFollowsTheElementSize) {
  struct Case {
    std::size_t bytes;
    unsigned shift;
    unsigned shiftSeen;
  };
  // The element size is a template argument, so each shift is read from a real instance here and
  // not in the loop. For 6 bytes, 32,768 / 6 is 5,461, and the largest power of two within that is
  // 4,096, a shift of 12.
  const Case cases[] = {
      {1, 15, gPAr<Bytes<1>, Bn_Bl>().GetShift()},
      {4, 13, gPAr<int32_t, Bn_Bl>().GetShift()},
      {6, 12, gPAr<Bytes<6>, Bn_Bl>().GetShift()},       // 4,096 a page, 24,576 bytes
      {10, 11, gPAr<Bytes<10>, Bn_Bl>().GetShift()},     // 2,048 a page, 20,480 bytes
      {40, 9, gPAr<Bytes<40>, Bn_Bl>().GetShift()},      // 512 a page, 20,480 bytes
      {4096, 3, gPAr<Bytes<4096>, Bn_Bl>().GetShift()},  // exactly 32,768 bytes
      {8193, 1, gPAr<Bytes<8193>, Bn_Bl>().GetShift()},  // two a page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.shiftSeen, c.shift);
    const std::size_t pageBytes = (std::size_t{1} << c.shift) * c.bytes;
    // More than half of 32,768 means that doubling the elements per page would pass the upper
    // bound, so the two checks together allow just one shift. For 8,193 bytes, two a page make
    // 16,386.
    EXPECT_GT(pageBytes, 16384u);
    EXPECT_LE(pageBytes, 32768u);
  }
  EXPECT_EQ((gPAr<Bytes<10>, Bn_Bl>().GetMask()), 2047u);
  // Two elements of 20,000 bytes would pass 32,768.
  EXPECT_ASSERT_CODE((gPAr<Bytes<20000>, Bn_Bl>()), "COLL/PGARRAY C29");
}

TEST(PagedArray, FirstElementOpensPageAndTableLastOneFreesThem) {
  gPAr<int32_t, Bn_Bl> arr;
  // Both must accept an array that has never had a page.
  arr.FreeAll();
  arr.DelAll();
  EXPECT_EQ(arr.GetPageCount(), 0u);
  EXPECT_EQ(arr.Ins(1, nullptr), 1u);
  EXPECT_EQ(arr.GetPageCount(), 1u);
  EXPECT_EQ(arr.GetPageBytes(0), sizeof(int32_t));
  EXPECT_EQ(arr[1], 0);
  // Delete returns the index where the following element now stands, or 0 when the last element
  // was removed.
  EXPECT_EQ(arr.Delete(1), 0u);
  EXPECT_EQ(arr.GetLen(), 0u);
  EXPECT_EQ(arr.GetPageCount(), 0u);
}

TEST(PagedArray, TheNextPageOpensAndClosesAtThePageBoundary) {
  gPAr<Bytes<10>, Bn_Bl> rows;  // 2,048 to a page
  for (int k = 0; k < 2048; ++k) rows.Ins(static_cast<uint16_t>(rows.GetLen() + 1), nullptr);
  EXPECT_EQ(rows.GetPageCount(), 1u);
  // Kept to check that the insert at the front changes the contents of the full page but not its
  // address.
  const void* fullPage = rows.GetPage(0);
  rows.Ins(2049, nullptr);
  EXPECT_EQ(rows.GetPageCount(), 2u);
  EXPECT_EQ(rows.GetPageBytes(1), 10u);
  rows.Ins(1, nullptr);  // moves one element into the last page
  EXPECT_EQ(rows.GetPage(0), fullPage) << "a full page never moves";
  EXPECT_EQ(rows.Delete(2050), 0u);
  // Leaves 2,048 elements, exactly one full page. The element carried over by the insert comes
  // back, and the second page must close.
  EXPECT_EQ(rows.Delete(1), 1u);
  EXPECT_EQ(rows.GetPageCount(), 1u);
  ExpectPagesWellFormed<decltype(rows), Bytes<10>>(rows);
}

// Inserting in front moves one element across every page boundary as raw
// bytes: no element operation runs but the new element's construction.
TEST(PagedArray, InsertingInFrontShiftsAcrossPagesAsBytes) {
  WideArray arr;
  for (int32_t id = 1; id <= 20; ++id) {  // pages of 8, 8 and 4
    const Wide w(id);
    arr.Ins(static_cast<uint16_t>(id), &w);
  }
  Wide::Reset();
  arr.Ins(1, nullptr);
  EXPECT_EQ(Wide::defaults, 1);
  EXPECT_EQ(Wide::Ops(), 1);
  std::vector<int32_t> expected{0};
  for (int32_t id = 1; id <= 20; ++id) expected.push_back(id);
  EXPECT_EQ(Ids(arr), expected);
  EXPECT_EQ(arr[9].id, 8);   // page 1's last element is now page 2's first
  EXPECT_EQ(arr[17].id, 16);
  ExpectPagesWellFormed<WideArray, Wide>(arr);

  Wide::Reset();
  // Detach closes the gap like Delete but doesn't run the element's destructor, hence no
  // operations at all. The element that followed now stands at 1, so 1 is returned.
  EXPECT_EQ(arr.Detach(1), 1u);
  EXPECT_EQ(Wide::Ops(), 0);
  // The front element is gone, so index 3 holds id 3 again. Deleting it brings id 4 to index 3
  // with a single destructor call and no assignments.
  EXPECT_EQ(arr.Delete(3), 3u);
  EXPECT_EQ(Wide::destroys, 1);
  EXPECT_EQ(arr[3].id, 4);
  EXPECT_EQ(arr.Delete(arr.GetLen()), 0u);
}

TEST(PagedArray, ElementOperationsOfTheCopyingMembers) {
  WideArray arr;
  for (int32_t id = 1; id <= 10; ++id) {
    const Wide w(id);
    arr.Ins(static_cast<uint16_t>(id), &w);
  }
  Wide::Reset();
  // Appending to itself: each new element added empty, then assigned.
  arr.Append(arr);
  EXPECT_EQ(Wide::defaults, 10);
  EXPECT_EQ(Wide::assigns, 10);
  EXPECT_EQ(Wide::copies, 0);
  EXPECT_EQ(arr.GetLen(), 20u);
  EXPECT_EQ(arr[11].id, 1);
  EXPECT_EQ(arr[20].id, 10);

  WideArray copy(arr);
  EXPECT_EQ(Ids(copy), Ids(arr));
  Wide::Reset();
  // Exchanges elements 1 and 20 as bytes. The ExAssign below exchanges them back through a
  // temporary, so element 20 holds id 10 again when GetOut reads it.
  copy.ExMove(1, 20);
  EXPECT_EQ(Wide::Ops(), 0);
  copy.ExAssign(1, 20);
  EXPECT_EQ(Wide::copies, 1);
  EXPECT_EQ(Wide::assigns, 2);
  EXPECT_EQ(Wide::destroys, 1);
  copy.ExAssign(5, 5);
  copy.ExMove(5, 5);
  // Still the four operations of the first ExAssign: an exchange of an element with itself does
  // nothing.
  EXPECT_EQ(Wide::Ops(), 4);

  Wide out;
  EXPECT_EQ(copy.GetOut(20, out), 0u);
  EXPECT_EQ(out.id, 10);
  Wide::Reset();
  copy.DelAll();
  // GetOut has already taken one of the 20 elements away.
  EXPECT_EQ(Wide::destroys, 19);
  EXPECT_EQ(copy.GetPageCount(), 0u);
}

// Random operations against a vector, with the page invariants checked after
// every step, under a policy that moves every block it reallocates.
TEST(PagedArrayModel, RandomOperationsMatchAVector) {
  std::mt19937 rng(1221);
  WideArray arr;
  std::vector<int32_t> model;
  int32_t next = 1;
  std::size_t most = 0;
  // Gives an index from 1 to n and needs n above 0. The insert branch takes over when the model is
  // empty, so the branches below can call it freely.
  auto pick = [&](std::size_t n) { return static_cast<uint16_t>(1 + rng() % n); };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t n = model.size();
    const unsigned op = rng() % 10;
    if (op <= 3 || n == 0) {
      const uint16_t i = static_cast<uint16_t>(1 + rng() % (n + 1));
      if (n != 0 && rng() % 3 == 0) {
        const uint16_t from = pick(n);  // a value inside the array
        const int32_t v = model[from - 1];
        // The source can lie behind the insertion point and shift while room is made, and the
        // policy may move its page too. The new element must still get the value the source had
        // before the call.
        ASSERT_EQ(arr.Ins(i, &arr[from]), i);
        model.insert(model.begin() + (i - 1), v);
      } else {
        const Wide w(next);
        ASSERT_EQ(arr.Ins(i, &w), i);
        model.insert(model.begin() + (i - 1), next++);
      }
    } else if (op <= 5) {
      const uint16_t i = pick(n);
      ASSERT_EQ(arr.Delete(i), i < n ? i : 0);
      model.erase(model.begin() + (i - 1));
    } else if (op == 6) {
      const uint16_t i = pick(n), j = pick(n);
      if (rng() % 2) arr.ExMove(i, j); else arr.ExAssign(i, j);
      // ExMove and ExAssign differ only in the operations they run, so either one has the same
      // effect on the model.
      std::swap(model[i - 1], model[j - 1]);
    } else if (op == 7) {
      Wide out;
      const uint16_t i = pick(n);
      ASSERT_EQ(arr.GetOut(i, out), i < n ? i : 0);
      EXPECT_EQ(out.id, model[i - 1]);
      model.erase(model.begin() + (i - 1));
    } else if (op == 8 && n < 30) {
      if (rng() % 2) {
        // Limited to arrays under 30 elements because it doubles the length: 29 becomes 58 at
        // most.
        arr.Append(arr);
        // A vector may not insert a range of its own elements into itself, so the model appends
        // from a copy.
        const std::vector<int32_t> before = model;
        model.insert(model.end(), before.begin(), before.end());
      } else {
        WideArray other;
        const Wide w(-1);
        other.Ins(1, &w);
        // Inserted in front of the -1, so other reads 0, -1, the order in which the model gets
        // them below.
        other.Ins(1, nullptr);
        arr.Append(other);
        model.push_back(0);
        model.push_back(-1);
      }
    } else if (op == 9 && rng() % 15 == 0) {
      arr.DelAll();
      model.clear();
    }
    ASSERT_EQ(Ids(arr), model) << "after step " << step;
    ExpectPagesWellFormed<WideArray, Wide>(arr);
    // A failed check inside ExpectPagesWellFormed leaves only that function, so the walk has to be
    // ended here.
    if (HasFailure()) break;
    most = std::max(most, model.size());
  }
  // With eight to a page this asks for more than 32 elements, so at least five pages at some
  // point. Without it, a change to the mix of operations could leave the walk on one page and
  // still pass.
  EXPECT_GT(most, 4 * (arr.GetMask() + 1u)) << "the walk should span several pages";
}

// A run inserted at once stands where the same values inserted one by one
// would, in pages of the same sizes.
TEST(PagedArray, InsManyLeavesWhatInsertingOneByOneLeaves) {
  struct Case {
    int32_t before;  // elements already there
    uint16_t at;
    int32_t run;
  };
  // The runs start in empty arrays, inside pages and at page edges. With 8 elements, a run of 8 at
  // 9 opens and exactly fills a second page. With 13, a run of 27 at 5 ends at 40, five full
  // pages.
  const Case cases[] = {{0, 1, 1}, {0, 1, 20}, {1, 1, 30}, {1, 2, 7}, {7, 4, 1}, {8, 9, 8}, {13, 5, 27}, {16, 16, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " elements, " << c.run << " at " << c.at);
    WideArray one, many;
    for (int32_t k = 1; k <= c.before; ++k) {
      const Wide w(k);
      one.Ins(static_cast<uint16_t>(k), &w);
      many.Ins(static_cast<uint16_t>(k), &w);
    }
    std::vector<Wide> run;
    for (int32_t k = 0; k < c.run; ++k) run.emplace_back(100 + k);
    // The position advances with k to keep the order of the run. Inserting each value at c.at
    // would reverse it.
    for (int32_t k = 0; k < c.run; ++k) one.Ins(static_cast<uint16_t>(c.at + k), &run[static_cast<std::size_t>(k)]);
    EXPECT_EQ(many.InsMany(c.at, run.data(), run.size()), c.at);
    EXPECT_EQ(Ids(many), Ids(one));
    ExpectPagesWellFormed<WideArray, Wide>(many);
  }
}

TEST(PagedArray, InsManyBeyondTheLimitIsAnInternalError) {
  gPAr<int32_t, StsBl> arr;
  std::vector<int32_t> values(65535);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<int32_t>(k + 1);
  arr.InsMany(1, values.data(), 65534);
  EXPECT_EQ(arr.GetPageCount(), 8u);
  // 65,534 + 2 is one more than the limit of 65,535. The whole run must be refused, with none of
  // it inserted, and the single element below still fits.
  EXPECT_ASSERT_CODE(arr.InsMany(1, values.data(), 2), "COLL/PGARRAY C106");
  EXPECT_EQ(arr.GetLen(), 65534u);
  arr.InsMany(65535, values.data() + 65534, 1);
  EXPECT_EQ(arr[65534], 65534);
  EXPECT_EQ(arr[65535], 65535);
}

TEST(PagedArray, HoldsAtMost65535Elements) {
  gPAr<int32_t, StsBl> arr;
  // The counter is wider than the 16-bit index: a uint16_t would wrap from 65,535 to 0 and the
  // loop would never end.
  for (int32_t k = 1; k <= 65535; ++k) arr.Ins(static_cast<uint16_t>(k), &k);
  EXPECT_EQ(arr.GetLen(), 65535u);
  EXPECT_EQ(arr.GetPageCount(), 8u);
  EXPECT_EQ(arr[65535], 65535);
  const int32_t v = 0;
  EXPECT_ASSERT_CODE(arr.Ins(1, &v), "COLL/PGARRAY C106");
  EXPECT_EQ(arr.GetLen(), 65535u);
  // The refused insert was at the front, so an unchanged first element shows that nothing was
  // shifted before the check.
  EXPECT_EQ(arr[1], 1);
}

TEST(PagedArray, GrowthThePolicyRefusesIsAnInternalError) {
  gPAr<int32_t, coll_test::FailingPolicy> arr;
  const int32_t v = 7;
  arr.Ins(1, &v);
  coll_test::FailingPolicy::fail_grow = true;
  // Growth is refused while the page has to take a second element. Length, page size and contents
  // must all stay as they were, which the checks after the flag is cleared confirm.
  EXPECT_ASSERT_CODE(arr.Ins(1, &v), "COLL/PGARRAY C106");
  coll_test::FailingPolicy::fail_grow = false;
  EXPECT_EQ(arr.GetLen(), 1u);
  EXPECT_EQ(arr.GetPageBytes(0), sizeof(int32_t));
  EXPECT_EQ(arr[1], 7);
}

// The lambdas capture nothing, so they convert to plain function pointers, and each builds its own
// array. The code is held without its path, which ExpectCodes puts in front.
struct CodeCase {
  const char* what;
  void (*run)();
  const char* code;
};

// Gives indexes 1 to 3, so 4 is the first bad index for access but still a good one for Ins, whose
// first bad index is 5. Returning the array lets a case chain the failing call.
template <class A>
A& Three(A& a) {
  for (int k = 0; k < 3; ++k) a.Ins(1, nullptr);
  return a;
}

// Runs the same bad calls for any element type, with body as the path expected before the C codes.
// When both indexes are out of range, as in ExMove(4, 4), the code for the first is expected.
template <class T>
void ExpectCodes(const std::string& body) {
  using A = gPAr<T, Bn_Bl>;
  // clang-format off
  const CodeCase cases[] = {
    {"Ins at 0", [] { A a; Three(a).Ins(0, nullptr); }, "C101"},
    {"Ins past the end + 1", [] { A a; Three(a).Ins(5, nullptr); }, "C102"},
    {"Delete 0", [] { A a; Three(a).Delete(0); }, "C170"},
    {"Delete past the end", [] { A a; Three(a).Delete(4); }, "C171"},
    {"Detach 0", [] { A a; Three(a).Detach(0); }, "C197"},
    {"Detach on empty", [] { A a; a.Detach(1); }, "C198"},
    {"ExAssign 0", [] { A a; Three(a).ExAssign(1, 0); }, "C274"},
    {"ExAssign i past", [] { A a; Three(a).ExAssign(4, 1); }, "C275"},
    {"ExAssign j past", [] { A a; Three(a).ExAssign(1, 4); }, "C276"},
    {"ExMove 0", [] { A a; Three(a).ExMove(0, 1); }, "C296"},
    {"ExMove i past", [] { A a; Three(a).ExMove(4, 4); }, "C297"},
    {"ExMove j past", [] { A a; Three(a).ExMove(3, 4); }, "C298"},
    {"element 0", [] { A a; (void)Three(a)[0]; }, "H110"},
    {"element past the end", [] { A a; (void)Three(a)[4]; }, "H111"},
    {"GetOut past the end", [] { A a; T out{}; Three(a).GetOut(4, out); }, "H111"},
  };
  // clang-format on
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The H codes keep the full path for each instance, whatever body says. With body "PGARRAY ",
    // C101 becomes "PGARRAY C101" while H110 becomes "COLL/PGARRAY H110".
    const std::string expected = (c.code[0] == 'H' ? std::string("COLL/PGARRAY ") : body) + c.code;
    EXPECT_ASSERT_CODE(c.run(), expected);
  }
}

TEST(PagedArrayCodes, EveryCheckShowsItsCodeUnderTheInstancePath) {
  ExpectCodes<int32_t>("COLL/PGARRAY ");
  // The backslash instance loses the directory in the body's codes only.
  ExpectCodes<Item>("PGARRAY ");
}

TEST(PagedArrayDeathTest, BrokenPreconditionsEndTheProgram) {
  // In this style the child process runs the test binary again from the start instead of
  // continuing from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The extra parentheses around the lambda keep the preprocessor from taking the comma between
  // the template arguments as one between macro arguments.
  EXPECT_INTERNAL_ERROR(([] { gPAr<int32_t, Bn_Bl> a; a.Ins(2, nullptr); }()), "COLL/PGARRAY C102");
  EXPECT_INTERNAL_ERROR(([] { gPAr<Item, Bn_Bl> a; a.Delete(1); }()), "PGARRAY C171");
  EXPECT_INTERNAL_ERROR(([] { gPAr<Item, Bn_Bl> a; (void)a[1]; }()), "COLL/PGARRAY H111");
}

}  // namespace
