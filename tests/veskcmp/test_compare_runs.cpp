// The run pass and the number pairing against the plain forms they stand
// for: every length from the longest down, every run of A against every run
// of B, linked one by one; numbers paired one per recount.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare_helpers.h"
#include "row_helpers.h"
#include "veskcmp/compare.h"

namespace {

using cmptest::TestRow;

// Longer runs are linked before shorter ones, so the order of n is part of the result. The loop is
// cubic or worse, which is why the random rows stay short.
void PlainLongestRuns(ct_CmpItems& a, ct_CmpItems& b) {
  const uint16_t m = std::min(a.GetLen(), b.GetLen());
  a.RunLengths();
  b.RunLengths();
  // Signed, so that an empty list, with m = 0, skips the loop.
  for (int16_t n = static_cast<int16_t>(m); n >= 1; --n) {
    uint16_t pos = 1;
    while (pos <= a.GetLen() && a.FindRun(n, pos) != 0) {
      // List positions count from 1, so a run of n starting at j ends at j + n - 1. The last start
      // tried for 5 items and n = 3 is 3.
      for (uint32_t j = 1; j + n - 1 <= b.GetLen(); ++j) {
        if (!a.RunsMatch(n, pos, b, static_cast<uint16_t>(j))) continue;
        a.LinkRuns(n, pos, b, static_cast<uint16_t>(j));
        break;
      }
      // One item on, not n, so starts inside the run just tried are asked for too.
      ++pos;
    }
  }
}

// An item 1 with its sync flag set and a reference to 3 reads "1=3, "; an unlinked item 2 reads
// "2: ". References appear in stored order, so the same partners added in another order count as a
// difference.
std::string Links(const ct_CmpItems& list) {
  std::string out;
  for (uint16_t i = 1; i <= list.GetLen(); ++i) {
    const ct_CmpItem& item = list[i];
    out += std::to_string(i) + (item.i_SyncFlag ? "=" : ":");
    for (int16_t r = 0; r < item.i_RefCount; ++r) out += std::to_string(item.pi_Refs[r]) + ",";
    out += ' ';
  }
  return out;
}

// Few distinct words, "a" listed twice, make repeated items and competing runs frequent. A count
// of 0 gives an empty row. The upper bound of pick has to follow the size of the array.
std::string RandomRow(std::mt19937& rng, int maxItems) {
  static const char* words[] = {"a", "b", "c", "1", "2", ".", "a"};
  std::uniform_int_distribution<int> count(0, maxItems);
  std::uniform_int_distribution<int> pick(0, 6);
  std::string out;
  for (int k = count(rng); k > 0; --k) {
    if (!out.empty()) out += ' ';
    out += words[pick(rng)];
  }
  return out;
}

TEST(VeskCompareRuns, SameLinksAsThePlainSearch) {
  std::mt19937 rng(20240);
  for (int round = 0; round < 400; ++round) {
    const std::string left = RandomRow(rng, round < 200 ? 12 : 40);
    const std::string right = RandomRow(rng, round < 200 ? 12 : 40);
    // Each list gets a row of its own, so that neither method works on what the other has written.
    TestRow ra(left), rb(right), pa(left), pb(right);
    ct_CmpItems a(&ra.row, 0, 1), b(&rb.row, 0, 1), plainA(&pa.row, 0, 1), plainB(&pb.row, 0, 1);
    // Room for as many references as the longer list has items, since one item can equal every
    // item facing it.
    const auto n = static_cast<int16_t>(std::max(a.GetLen(), b.GetLen()));
    for (ct_CmpItems* list : {&a, &b, &plainA, &plainB}) list->AllotRefs(n);
    ct_VeskCompare compare;
    for (int16_t type : {veskcmp::kWord, veskcmp::kNum}) {
      compare.LinkEqualItems(a, b, type);
      compare.LinkEqualItems(plainA, plainB, type);
    }
    compare.LinkLongestRuns(a, b);
    PlainLongestRuns(plainA, plainB);
    ASSERT_EQ(Links(a), Links(plainA)) << "'" << left << "' / '" << right << "'";
    ASSERT_EQ(Links(b), Links(plainB)) << "'" << left << "' / '" << right << "'";
  }
}

// Pairs by order, not by value: numbers 1 2 3 against 2 1 give 1 with 2, 2 with 1, and 3 stays
// alone. Each round links one number on both sides, so the counts fall until one side has none
// left.
void PlainPairNumbers(ct_CmpItems& a, ct_CmpItems& b) {
  for (;;) {
    a.CountUnmatched(1);
    b.CountUnmatched(1);
    if (a.ai_Unmatched[veskcmp::kNum] == 0 || b.ai_Unmatched[veskcmp::kNum] == 0) return;
    const uint16_t i = a.FirstUnmatchedOfType(veskcmp::kNum);
    const uint16_t j = b.FirstUnmatchedOfType(veskcmp::kNum);
    a[i].AddRef(static_cast<int16_t>(j));
    b[j].AddRef(static_cast<int16_t>(i));
  }
}

// Only words are linked beforehand, so equal numbers also reach the pairing unlinked.
TEST(VeskCompareRuns, NumbersPairAsOnePerRecount) {
  std::mt19937 rng(777);
  for (int round = 0; round < 300; ++round) {
    const std::string left = RandomRow(rng, 20);
    const std::string right = RandomRow(rng, 20);
    TestRow ra(left), rb(right), pa(left), pb(right);
    ct_CmpItems a(&ra.row, 0, 1), b(&rb.row, 0, 1), plainA(&pa.row, 0, 1), plainB(&pb.row, 0, 1);
    const auto n = static_cast<int16_t>(std::max(a.GetLen(), b.GetLen()));
    for (ct_CmpItems* list : {&a, &b, &plainA, &plainB}) list->AllotRefs(n);
    ct_VeskCompare compare;
    compare.LinkEqualItems(a, b, veskcmp::kWord);
    compare.LinkEqualItems(plainA, plainB, veskcmp::kWord);
    ct_CmpItem::si_DiffFlag = 0;
    compare.PairNumbers(a, b);
    const int16_t flag = ct_CmpItem::si_DiffFlag;
    // The flag is static and shared by all items: the first result is saved and the flag cleared,
    // or it would leak into the second pass.
    ct_CmpItem::si_DiffFlag = 0;
    PlainPairNumbers(plainA, plainB);
    const std::string where = "'" + left + "' / '" + right + "'";
    ASSERT_EQ(Links(a), Links(plainA)) << where;
    ASSERT_EQ(Links(b), Links(plainB)) << where;
    ASSERT_EQ(cmptest::Marks(ra.row), cmptest::Marks(pa.row)) << where;
    ASSERT_EQ(cmptest::Marks(rb.row), cmptest::Marks(pb.row)) << where;
    ASSERT_EQ(flag, ct_CmpItem::si_DiffFlag) << where;
  }
}

}  // namespace
