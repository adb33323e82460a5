/*
 * Checks the compare items built from a row: their references to items of another row, the marks
 * they set in the row's attributes, and edits that change text and items together. Items count
 * from 1 and work on the row they were built from, so the tests read results from both sides.
 * Linking follows a fixed order: room for references, links between equal items, run lengths, then
 * runs, which thin out the links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "row_helpers.h"
#include "veskcmp/rowitems.h"

namespace {

using cmptest::TestRow;

std::vector<int16_t> Refs(const ct_CmpItem& item) { return {item.pi_Refs, item.pi_Refs + item.i_RefCount}; }

// One letter per attribute: '.' none, c changed, a added, r removed, M moved,
// upper case with the first-character bit; anything else as a hex digit.
std::string Marks(const ct_Row& row) {
  std::string out;
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t a = row.GetAttr(i);
    // The mask leaves eight values. Five are named in the next statement, and 0x30, 0x50 and 0x60
    // pass through it as '?' until the lines below replace them.
    const uint8_t mark = a & 0x70;
    char c = mark == 0 ? '.' : mark == 0x10 ? 'c' : mark == 0x20 ? 'a' : mark == 0x40 ? 'r' : mark == 0x70 ? 'm' : '?';
    if (mark == 0x30) c = 'p';  // moved and added
    if (mark == 0x50) c = 'q';  // moved and changed
    if (mark == 0x60) c = 's';  // moved and removed
    if (a & 0x80) c = static_cast<char>(c == '.' ? '^' : std::toupper(c));
    out += c;
  }
  return out;
}

TEST(CmpItem, ReferencesKeepTheirOrder) {
  ct_CmpItem item;
  item.AllocRefs(3);
  for (int16_t r : {4, 7, 9, 11}) item.AddRef(r);  // the fourth finds no room
  EXPECT_EQ(Refs(item), (std::vector<int16_t>{4, 7, 9}));
  EXPECT_EQ(item.HasRef(7), 1);
  EXPECT_EQ(item.HasRef(11), 0);
  item.RemoveRef(4);
  EXPECT_EQ(Refs(item), (std::vector<int16_t>{7, 9}));
  item.ShiftRefs(8);
  // A reference above the given number drops by one, 9 to 8, and the smaller 7 stays.
  EXPECT_EQ(Refs(item), (std::vector<int16_t>{7, 8}));
  item.SetRef(2);
  EXPECT_EQ(Refs(item), (std::vector<int16_t>{2}));
}

TEST(CmpItem, LinksATermByItsTranslations) {
  struct Case {
    const char* translations;
    const char* word;
    int16_t linked;
  } cases[] = {
      {"Haus", "Hauses", 1},           // stem of a long piece
      {"Gebaeude\x1CHaus", "Haus", 1}, // second piece
      {"Haus", "Hau", 1},              // the stem alone
      {"Haus", "Maus", 0},
      {"y", "yes", 0},                 // a short piece is the whole word
      {"y", "y", 1},
      {"", "word", 0},
      {"\x1C", "word", 0},
  };
  for (const Case& c : cases) {
    TestRow term("house");
    TestRow target(c.word);
    ct_RowItems a(&term.row, 0, 1);
    // Room is made on both sides, since an item drops a reference it has no room for, and a link
    // is entered in both items.
    ct_RowItems b(&target.row, 0, 1);
    a[1].AllocRefs(2);
    b[1].AllocRefs(2);
    EXPECT_EQ(a[1].LinkByTranslation(c.translations, 1, b[1], 1, 1), c.linked) << c.translations << " / " << c.word;
    EXPECT_EQ(a[1].HasRef(1), c.linked);
    EXPECT_EQ(b[1].HasRef(1), c.linked);
  }
}

TEST(CmpItem, TermTextRunsOverTheHitCharacters) {
  TestRow r("big red car", "Hhhhhhh....");
  ct_RowItems items(&r.row, 0, 1);
  // The term runs over the blank into the next word, so its text is longer than item 1. Item 3 has
  // no hit and gives an empty text.
  EXPECT_STREQ(items[1].TermText().GetStr(), "big red");
  EXPECT_STREQ(items[3].TermText().GetStr(), "");
}

TEST(CmpItem, MarksAndTheirUpgrades) {
  TestRow r("one two three");
  ct_RowItems items(&r.row, 0, 1);
  // The flag is static and shared by all items, so an earlier test could have left it set. Setting
  // a plain mark leaves it at 0; MarkGone raises it.
  ct_CmpItem::si_DiffFlag = 0;
  items[1].MarkSetWithBlank(0x10);
  EXPECT_EQ(ct_CmpItem::si_DiffFlag, 0);
  EXPECT_EQ(Marks(r.row), "Cccc.........");
  items[1].MarkGone();
  EXPECT_EQ(ct_CmpItem::si_DiffFlag, 1);
  EXPECT_EQ(Marks(r.row), "Rrrc.........");  // the blank keeps its mark
  items[2].MarkAdded();
  // The upgrade keeps what was known: an added item becomes moved and added, while the unmarked
  // third item becomes simply moved.
  items[2].UpgradeMark(0);
  items[3].UpgradeMark(0);
  EXPECT_EQ(Marks(r.row), "Rrrc" "Ppp." "Mmmmm");
  // Clearing takes the first-character bit too, or the picture would begin with '^'. The blank
  // behind the word isn't touched.
  items[1].MarkClear(0x70);
  EXPECT_EQ(Marks(r.row), "...c" "Ppp." "Mmmmm");
}

TEST(CmpItems, DeletingAnItemTakesOnlyTheBlankItTook) {
  TestRow r("ab,cd ef");
  ct_CmpItems items(&r.row, 0, 1);
  ASSERT_EQ(items.GetLen(), 4u);  // ab , cd+ ef
  items.DeleteItemText(2, 0);     // "," took no blank: "cd" stays whole
  EXPECT_EQ(r.Text(), "abcd ef");
  EXPECT_EQ(items[2].u_Start, 2u);
  items.DeleteItemText(2, 1);     // "cd " leaves the two delimiters
  EXPECT_EQ(r.Text(), "ab\x10\x11" "ef");
  EXPECT_EQ(r.row.GetAttr(2), engine::kAttrRun | engine::kAttrFirst);
  EXPECT_EQ(r.row.GetAttr(3), engine::kAttrRun);
  ASSERT_EQ(items.GetLen(), 2u);
  // "ef" stood at 5; three characters went and two delimiters came, which makes 4.
  EXPECT_EQ(items[2].u_Start, 4u);
}

TEST(CmpItems, InsertingIntoAnEmptyListStartsAtTheRowStart) {
  TestRow r("");
  ct_CmpItems items(&r.row, 0, 1);
  // The fourth argument adds a blank behind the word, and the item's length counts it: 3 + 1 = 4.
  items.InsertItem("neu", 3, veskcmp::kWord, 1, 1, 0);
  EXPECT_EQ(r.Text(), "neu ");
  ASSERT_EQ(items.GetLen(), 1u);
  EXPECT_EQ(items[1].u_Length, 4u);
  // Position 9 lies past the only item, so the new one goes to the end. Its start is that of the
  // opening bracket, not of the text.
  items.InsertItem("12", 2, veskcmp::kNum, 0, 9, veskcmp::kInsertBracketed);
  EXPECT_EQ(r.Text(), "neu \x10" "12\x11");
  EXPECT_EQ(items[2].u_Start, 4u);
  items.InsertItem("Wort", 4, veskcmp::kWord, 0, 1, veskcmp::kInsertBracketed | veskcmp::kInsertOpenTerm);
  EXPECT_EQ(r.Text(), "\x10Wort\x11neu \x10" "12\x11");
  // The term hit begins at 1, behind the bracket at 0.
  EXPECT_EQ(r.row.GetAttr(1), engine::kAttrHit | engine::kAttrFirst);
  EXPECT_EQ(r.row.GetAttr(2), engine::kAttrHit);
  EXPECT_EQ(r.row.GetFlags() & 0xC000, 0xC000);
  // Two brackets and four letters push "neu " from 0 to 6 and the last item from 4 to 10.
  EXPECT_EQ(items[2].u_Start, 6u);
  EXPECT_EQ(items[3].u_Start, 10u);
}

TEST(CmpItems, RunsLinkOnlyTheirPartners) {
  TestRow ra("x y x");
  TestRow rb("x y");
  ct_CmpItems a(&ra.row, 0, 1);
  ct_CmpItems b(&rb.row, 0, 1);
  a.AllotRefs(3);
  b.AllotRefs(3);
  // Every equal pair is linked first, so the x of the second row refers to both x of the first.
  for (uint16_t i = 1; i <= a.GetLen(); ++i)
    for (uint16_t j = 1; j <= b.GetLen(); ++j)
      a[i].LinkIfEqual(static_cast<int16_t>(i), b[j], static_cast<int16_t>(j), 1, 0);
  EXPECT_EQ(Refs(b[1]), (std::vector<int16_t>{1, 3}));
  a.RunLengths();
  uint16_t pos = 1;
  ASSERT_EQ(a.FindRun(2, pos), 1u);
  ASSERT_EQ(a.RunsMatch(2, 1, b, 1), 1);
  // Linking the run "x y" leaves only partners at the same place in it: b[1] keeps 1 and loses 3,
  // and a[3] is left without a reference.
  a.LinkRuns(2, 1, b, 1);
  EXPECT_EQ(Refs(b[1]), (std::vector<int16_t>{1}));
  EXPECT_EQ(Refs(a[3]), (std::vector<int16_t>{}));
  EXPECT_EQ(a.RunsMatch(1, 1, b, 1), 0);  // synchronised now
  pos = 2;
  EXPECT_EQ(a.FindRun(2, pos), 0u);
  // The second x, at character 4, has no partner, so it is counted as a word and marked as
  // changed.
  a.CountUnmatched(1);
  EXPECT_EQ(a.ai_Unmatched[veskcmp::kWord], 1);
  EXPECT_EQ(Marks(ra.row), "....C");
}

}  // namespace
