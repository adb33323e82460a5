/*
 * Checks the dictionary entry ct_Term and its use as an element of gArr. An entry holds up to
 * three strings, a count of those in use and an active flag. Equality reads the count first and
 * then just the strings within it, so leftovers behind the count and the flag have no influence.
 * The array tests then show that a copied array owns its strings.
 */
#include "align/term.h"

#include <gtest/gtest.h>

#include <vector>

#include "coll/array.h"

// Every member exists for the dictionary's array.
template class gArr<ct_Term, Bn_Bl>;

namespace {

// The count is given apart from the texts, so a test can build entries whose count does not fit.
// More than three texts would write past co_Terms.
ct_Term Term(int16_t count, std::vector<const char*> texts, int16_t active = 1) {
  ct_Term t;
  t.i_Count = count;
  for (std::size_t i = 0; i < texts.size(); ++i) t.co_Terms[i].Assign(texts[i]);
  t.i_Active = active;
  return t;
}

TEST(Term, DefaultEntryIsEmptyAndActive) {
  gArr<ct_Term, Bn_Bl> dict;
  dict.Ins(1, nullptr);
  EXPECT_EQ(dict[1].i_Count, 0);
  EXPECT_EQ(dict[1].i_Active, 1);
  // An empty string has size 1 because the terminator is counted.
  for (const auto& s : dict[1].co_Terms) EXPECT_EQ(s.GetSize(), 1u);
}

TEST(Term, EqualityLooksAtTheCountAndTheStringsInUse) {
  struct Case {
    const char* what;
    ct_Term a, b;
    int16_t equal;
  };
  const Case cases[] = {
      {"counts differ", Term(1, {"Haus"}), Term(2, {"Haus"}), 0},
      {"nothing in use", Term(0, {"a", "b"}), Term(0, {"c"}), 1},
      {"equal in use", Term(2, {"Haus", "house"}), Term(2, {"Haus", "house"}), 1},
      {"second differs", Term(2, {"Haus", "house"}), Term(2, {"Haus", "home"}), 0},
      {"beyond the count", Term(2, {"a", "b", "x"}), Term(2, {"a", "b", "y"}), 1},
      {"case counts", Term(1, {"Haus"}), Term(1, {"haus"}), 0},
      {"prefix is not equal", Term(1, {"Haus"}), Term(1, {"Hausboot"}), 0},
      {"active flag ignored", Term(1, {"a"}, 1), Term(1, {"a"}, 0), 1},
      {"all three", Term(3, {"a", "b", "c"}), Term(3, {"a", "b", "d"}), 0},
      // Counts outside 0..3 never read past the three strings.
      {"count above three", Term(7, {"a", "b", "c"}), Term(7, {"a", "b", "c"}), 1},
      {"negative count", Term(-1, {"a"}), Term(-1, {"b"}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(Term, ArrayCopiesEntriesMemberByMember) {
  gArr<ct_Term, Bn_Bl> dict;
  const ct_Term first = Term(2, {"Vertrag", "contract"}, 0);
  dict.Push(first);
  dict.Push(Term(1, {"Frist"}));
  gArr<ct_Term, Bn_Bl> copy(dict);
  copy[1].co_Terms[0].Assign("Abkommen");
  EXPECT_STREQ(dict[1].co_Terms[0].GetStr(), "Vertrag");
  EXPECT_EQ(copy[1].i_Active, 0);
  // The two entries change places: copy[2] then has the count 2 that "first" brought in.
  copy.ExAssign(1, 2);
  EXPECT_EQ(copy[1] == dict[2], 1);
  EXPECT_EQ(copy[2].i_Count, 2);
}

}  // namespace
