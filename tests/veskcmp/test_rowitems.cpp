/*
 * Cuts rows into typed items with ct_RowItems and compares the outcome with short text
 * descriptions. The attributes decide where tags and markers lie, and the language type picks the
 * rules for the rest: 0 for ordinary text, 1 for double-byte text and -1 for a break script.
 * Further tests check the counts per type and the normalised form of tags, which lets footnotes
 * with different numbers compare as equal.
 */
#include "veskcmp/rowitems.h"

#include <gtest/gtest.h>

#include <string>

#include "row_helpers.h"

namespace {

using cmptest::TestRow;

// The items as text: type letter, the characters in brackets, '+' when the
// blank behind was taken.
std::string Describe(const ct_RowItems& items) {
  std::string out;
  // Items are numbered from 1, so the loop includes GetLen() itself, and an empty row gives an
  // empty string.
  for (uint16_t i = 1; i <= items.GetLen(); ++i) {
    const ct_CmpItem& item = items[i];
    const char letter = item.i_Type == veskcmp::kWord   ? 'W'
                        : item.i_Type == veskcmp::kNum  ? 'N'
                        : item.i_Type == veskcmp::kTag  ? 'T'
                        : item.i_Type == veskcmp::kSpaces ? 'S'
                                                          : '?';
    if (!out.empty()) out += ' ';
    out += letter;
    // An item holds no text of its own, only a start and a length within its row, so the row has
    // to outlive the items.
    out += '[' + std::string(item.po_Row->GetText() + item.u_Start, item.u_Length) + ']';
    // The taken blank is not part of u_Length. In "a  b" the first blank becomes the '+' of "a"
    // and the second is left as an item of its own: "W[a]+ S[ ] W[b]".
    if (item.i_SpaceFlag) out += '+';
  }
  return out;
}

struct Case {
  const char* name;
  std::string text;
  // A capital starts a new group, which is how two tags with nothing between them stay apart; an
  // empty string leaves the whole row plain.
  std::string attrs;
  int16_t langType;
  const char* items;
};

TEST(RowItems, CutsRowsIntoItems) {
  // A point or comma belongs to a number only with digits behind it: "3,5" is one item, while "3."
  // gives the number 3 and a punctuation item. Some literals are split after a hex escape because
  // a following digit or letter from a to f would otherwise be read as part of the escape.
  const Case cases[] = {
      {"one-letter words around two blanks", "a  b", "", 0, "W[a]+ S[ ] W[b]"},
      {"words take one blank each", "Page twelve of forty", "", 0, "W[Page]+ W[twelve]+ W[of]+ W[forty]"},
      {"decimal comma", "3,5 kg", "", 0, "N[3,5]+ W[kg]"},
      {"hyphen sign", "-12 C", "", 0, "N[-12]+ W[C]"},
      {"plus-minus sign byte", "\xB1" "0.5", "", 0, "N[\xB1" "0.5]"},
      {"dotted number is one item", "1.2.3", "", 0, "N[1.2.3]"},
      {"trailing dot stays punctuation", "Step 3.", "", 0, "W[Step]+ N[3] W[.]"},
      {"digits inside a word", "A4 paper", "", 0, "W[A4]+ W[paper]"},
      {"punctuation is one character each", "Yes, no?!", "", 0, "W[Yes] W[,]+ W[no] W[?] W[!]"},
      {"alternate-language byte joins words", "ab\x1C" "cd ef", "", 0, "W[ab\x1C" "cd]+ W[ef]"},
      {"tag between words", "see <b>here</b>", "....Ttt....Tttt", 0, "W[see]+ T[<b>] W[here] T[</b>]"},
      {"adjacent tags are separate items", "<a><b>", "TttTtt", 0, "T[<a>] T[<b>]"},
      {"tag takes its blank", "<br> x", "Tttt..", 0, "T[<br>]+ W[x]"},
      {"field code runs to its hash", "|XE \"text\"# end", "Ttttttttttt....", 0, "T[|XE \"text\"#]+ W[end]"},
      {"field code stops before a marker", "|XE x", "Ttt.M", 0, "T[|XE ]"},
      {"first marker character ends the items", "done\xAB" "12\xBB" " more", "....Mmmm.....", 0, "W[done]"},
      {"a blank before a marker goes with the word", "done \xAB" "1\xBB", ".....Mmm", 0, "W[done]+"},
      {"long blank run", "a   b", "", 0, "W[a]+ S[  ] W[b]"},
      {"word never runs into a tag", "ab<x>", "..Ttt", 0, "W[ab] T[<x>]"},
      {"double-byte: single-byte run with blanks and punctuation", "ab, cd\x88\x9F", "", 1, "W[ab, cd] W[\x88\x9F]"},
      {"double-byte: full-width number with its point", "\x82\x50\x82\x51\x81\x44\x82\x53 x", "", 1,
       "N[\x82\x50\x82\x51\x81\x44\x82\x53]+ W[x]"},
      {"double-byte: full-width sign starts a number", "\x81\x7B\x82\x55", "", 1, "N[\x81\x7B\x82\x55]"},
      {"double-byte: a point without digits behind stays out", "\x82\x50\x81\x44", "", 1, "N[\x82\x50] W[\x81\x44]"},
      {"double-byte: single-byte digits come first", "12 \x88\x9F", "", 1, "N[12]+ W[\x88\x9F]"},
      {"break script: words without their blanks", "ab cd", "", -1, "W[ab]+ W[cd]"},
      {"break script: numbers first", "12 ab", "", -1, "N[12]+ W[ab]"},
      {"break script: a tag stops a word", "ab<x>", "..Ttt", -1, "W[ab] T[<x>]"},
  };
  for (const Case& c : cases) {
    TestRow r(c.text, c.attrs);
    ct_RowItems items(&r.row, c.langType, 1);
    EXPECT_EQ(Describe(items), c.items) << c.name;
  }
}

// The three single blanks go with the items before them, so no item of type kSpaces remains.
TEST(RowItems, CountsItemsByType) {
  TestRow r("Page 12 of <b>40</b>", "...........Ttt..Tttt");
  ct_RowItems items(&r.row, 0, 1);
  EXPECT_EQ(items.ai_TypeCounts[veskcmp::kWord], 2);
  EXPECT_EQ(items.ai_TypeCounts[veskcmp::kNum], 2);
  EXPECT_EQ(items.ai_TypeCounts[veskcmp::kTag], 2);
  EXPECT_EQ(items.ai_TypeCounts[veskcmp::kSpaces], 0);
}

TEST(RowItems, EmptyRowHasNoItems) {
  TestRow r("");
  ct_RowItems items(&r.row, 0, 1);
  EXPECT_EQ(items.GetLen(), 0u);
}

struct TagCase {
  const char* name;
  std::string text;
  std::string attrs;
  int16_t kind;
  // The form tags are compared by, not the text shown in the row.
  const char* norm;
};

TEST(RowItems, NormalisesTags) {
  // In the first field code the attributes cover "|XE" and the closing "#", so the quoted text
  // between them drops out; with every character tagged it stays. Digits are dropped from
  // footnotes only: "class=1" keeps its 1.
  const TagCase cases[] = {
      {"field code keeps its tag characters", "|XE \"text\"#", "Ttt.......t", veskcmp::kTagFieldCode, "|XE#"},
      {"field code wholly tagged", "|XE \"text\"#", "Ttttttttttt", veskcmp::kTagFieldCode, "|XE \"text\"#"},
      {"footnote without its digits", "<Fn 12>", "Ttttttt", veskcmp::kTagFootnote, "<Fn >"},
      {"short footnote", "<F7>", "Tttt", veskcmp::kTagFootnote, "<F>"},
      {"other tag as written", "<b class=1>", "Ttttttttttt", veskcmp::kTagOther, "<b class=1>"},
  };
  for (const TagCase& c : cases) {
    TestRow r(c.text, c.attrs);
    ct_RowItems items(&r.row, 0, 1);
    // An assertion rather than an expectation, because items[1] is read next and must exist.
    ASSERT_EQ(items.GetLen(), 1u) << c.name;
    EXPECT_EQ(items[1].i_Type, veskcmp::kTag) << c.name;
    EXPECT_EQ(items[1].i_TagKind, c.kind) << c.name;
    EXPECT_STREQ(items[1].co_NormTag.GetStr(), c.norm) << c.name;
  }
}

// Both tags normalise to "<Fn >". With the last argument 1 they count as equal, with 0 the numbers
// 3 and 41 keep them apart.
TEST(RowItems, FootnotesWithOtherNumbersCompareEqual) {
  TestRow r("<Fn 3><Fn 41>", "TtttttTtttttt");
  ct_RowItems items(&r.row, 0, 1);
  ASSERT_EQ(items.GetLen(), 2u);
  EXPECT_EQ(items[1].LinkIfEqual(1, items[2], 2, 0, 1), 1);
  EXPECT_EQ(items[1].LinkIfEqual(1, items[2], 2, 0, 0), 0);
}

}  // namespace
