/*
 * Runs whole compares of an old and a new source row against a target row and checks what they
 * leave behind as plain strings. Compare works in place: it marks the differences in the
 * attributes of both source rows and, when the transfer is asked for, writes the changes into the
 * target between brackets. A table of terms takes the place of the terminology program, so a test
 * can choose the translations and count lookups and closes. For terms to take part, Connect and
 * i_TermMarking have to come before Compare.
 */
#include "veskcmp/compare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compare_helpers.h"
#include "row_helpers.h"

namespace {

using cmptest::Bits;
using cmptest::Marks;
using cmptest::Shown;
using cmptest::TestRow;

// Each expected mark or bit string holds one character per character of the finished row, brackets
// included: "Page 12 of 40" has 13 characters, and with "[13]" in place of "12" its strings have
// 15. In the mark strings a capital opens a group.
struct Golden {
  const char* name;
  std::string oldText;
  std::string newText;
  std::string targetText;
  std::string targetAttrs;  // row_helpers letters; the marker as "Mmmm"
  // Handed to Compare as a number of its own; the digits inside the marker text are separate, so a
  // marker case sets both.
  int16_t match;
  std::vector<std::string> terms;
  // For an added term, a single translation is carried in place of the word; with none or several,
  // the source word itself is carried as an open term.
  std::map<std::string, std::vector<std::string>> translations;
  // Expected.
  std::string oldMarks;
  std::string newMarks;
  std::string target;  // brackets shown as [ ]
  std::string targetMarks;
  std::string targetBits;
  // One string serves both source rows, so it fits only texts whose tags sit at the same offsets,
  // as the two footnote texts do with theirs at offset 6.
  std::string sourceAttrs = "";  // row_helpers letters, for both source rows
};

// In "5 x 5" against "5 x 6" the second number differs, and the target "5 y 5" has two equal
// candidates. Order decides, not value: the second 5 becomes "[6]" and the first stays. Where no
// such partner is known, as for "rote" and "blaue" without terms, the old target word stays and
// the new one is added, here at the end.
const Golden kGolden[] = {
    {"a changed number is replaced, the equal one stays", "Seite 12 von 40", "Seite 13 von 40", "Page 12 of 40", "",
     80, {}, {},
     "......Cc.......", "......Cc.......",
     "Page [13] of 40", ".....Cccc......", ".....tttt......"},
    {"the k-th of equal numbers goes with the k-th target number", "5 x 5", "5 x 6", "5 y 5", "", 80, {}, {},
     "....C", "....C",
     "5 y [6]", "....Ccc", "....ttt"},
    {"a removed term word leaves the empty brackets", "the red house", "the house", "das rote Haus", "", 80,
     {"red"}, {{"red", {"rote"}}},
     "....Rrr......", ".........",
     "das []Haus", "....^.....", "....tt...."},
    {"an added first item goes before everything", "Datei offen", "neue Datei offen", "file open", "", 80, {}, {},
     "...........", "Aaaa............",
     "[neue] file open", "Ccccccc.........", "ttttttt........."},
    {"added items in the middle arrive in order", "Tab 1 Zeile 2", "Tab 1 neue rote Zeile 2", "table 1 row 2", "",
     80, {}, {},
     ".............", "......Aaaa.Aaaa........",
     "table 1 [neue] [rote] row 2", "........CccccccCcccccc.....", "........tttttttttttttt....."},
    {"an added term with one translation arrives translated", "Tab 1 Zeile", "Tab 1 Drucker Zeile", "table 1 row",
     "", 80, {"Drucker"}, {{"Drucker", {"printer"}}},
     "...........", "......Aaaaaaa......",
     "table 1 [printer] row", "........Cccccccccc...", "........tttttttttt..."},
    {"an added term with two translations arrives as an open term", "Tab 1 Zeile", "Tab 1 Drucker Zeile",
     "table 1 row", "", 80, {"Drucker"}, {{"Drucker", {"printer", "press"}}},
     "...........", "......Aaaaaaa......",
     "table 1 [Drucker] row", "........^^...........", "........thhhhhhhtt..."},
    {"match 101 with equal rows reads 100", "Seite 12", "Seite 12", "page 12{101 }", ".......Mmmmmm", 101, {}, {},
     "........", "........",
     "page 12{100 }", ".......^.....", ".......kkkkkk"},
    {"match 100 with equal rows stays", "Seite 12", "Seite 12", "page 12{100 }", ".......Mmmmmm", 100, {}, {},
     "........", "........",
     "page 12{100 }", ".......^.....", ".......kkkkkk"},
    {"match 101 with a difference reads 99", "Seite 12", "Seite 13", "page 12{101 }", ".......Mmmmmm", 101, {}, {},
     "......Cc", "......Cc",
     "page [13]{99 }", ".....Cccc^....", ".....ttttkkkkk"},
    {"match 100 with a difference reads 99", "Seite 12", "Seite 13", "page 12{100 }", ".......Mmmmmm", 100, {}, {},
     "......Cc", "......Cc",
     "page [13]{99 }", ".....Cccc^....", ".....ttttkkkkk"},
    {"a value in the text is no match value", "Preis 100 Euro", "Preis 100 Euro netto", "price 100 euro", "", 100,
     {}, {},
     "..............", "...............Aaaaa",
     "price 100 euro[netto]", "..............Ccccccc", "..............ttttttt"},
    {"a word facing a word is changed, not removed and added", "die rote Tuer", "die blaue Tuer", "the red door",
     "", 80, {}, {},
     "....Cccc.....", "....Ccccc.....",
     "the red door[blaue] ", "............Cccccccc", "............tttttttt"},
    {"footnotes with other numbers pair, and the new one is carried", "siehe <F1>", "siehe <F2>", "see <F1>",
     "....Tttt", 80, {}, {},
     "......Cccc", "......Cccc",
     "see [<F2>]", "....Cccccc", "....tttttt", "......Tttt"},
    {"a moved pair of runs marks the first group", "A B C D", "C D A B", "w x y z", "", 80, {}, {},
     "MmM....", "....MmM",
     "w x y z", ".......", "......."},
};

TEST(VeskCompare, GoldenRows) {
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(g.name);
    TestRow oldRow(g.oldText, g.sourceAttrs);
    TestRow newRow(g.newText, g.sourceAttrs);
    TestRow target(g.targetText, g.targetAttrs);
    // Declared ahead of the compare so that it is destroyed after it: the compare still closes its
    // link when it goes.
    cmptest::TableTermSource terms;
    terms.terms = g.terms;
    terms.translations = g.translations;
    ct_VeskCompare compare;
    compare.Connect(nullptr, &terms);
    compare.i_TermMarking = 1;
    compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, g.match, 1);
    // Differences may show only in the attributes of the source rows; their characters have to
    // survive.
    EXPECT_EQ(oldRow.Text(), g.oldText);
    EXPECT_EQ(newRow.Text(), g.newText);
    EXPECT_EQ(Marks(oldRow.row), g.oldMarks);
    EXPECT_EQ(Marks(newRow.row), g.newMarks);
    EXPECT_EQ(Shown(target.row), g.target);
    EXPECT_EQ(Marks(target.row), g.targetMarks);
    EXPECT_EQ(Bits(target.row), g.targetBits);
  }
}

// The term has no translation here, so the word is carried as it stands. Masking with 0xC000 keeps
// other flags out of the check, and comparing with the full mask fails if only one of the two bits
// is set.
TEST(VeskCompare, AnOpenTermFlagsTheTargetRow) {
  TestRow oldRow("Tab 1 Zeile");
  TestRow newRow("Tab 1 Drucker Zeile");
  TestRow target("table 1 row");
  cmptest::TableTermSource terms;
  terms.terms = {"Drucker"};
  ct_VeskCompare compare;
  compare.Connect(nullptr, &terms);
  compare.i_TermMarking = 1;
  compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  EXPECT_EQ(target.row.GetFlags() & 0xC000, 0xC000);
  EXPECT_EQ(terms.lookups, 1);
}

// Term marking is for proposals that differ; an exact match and a compare
// without the option ask the terminology program nothing.
TEST(VeskCompare, TermsAreMarkedOnlyBelowAnExactMatch) {
  // 99 and 100 sit on either side of the limit; the last case has a low match, so only the switch
  // keeps its terms out.
  struct Case {
    int16_t marking;
    int16_t match;
    bool marked;
  } cases[] = {{1, 99, true}, {1, 100, false}, {1, 101, false}, {0, 50, false}};
  for (const Case& c : cases) {
    TestRow oldRow("Tab 1 Zeile");
    TestRow newRow("Tab 1 Drucker Zeile");
    TestRow target("table 1 row");
    cmptest::TableTermSource terms;
    terms.terms = {"Drucker"};
    terms.translations = {{"Drucker", {"printer"}}};
    ct_VeskCompare compare;
    compare.Connect(nullptr, &terms);
    compare.i_TermMarking = c.marking;
    compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, c.match, 1);
    // The transfer is on in each case, so the added word arrives either way; which language it
    // arrives in tells whether its translation was used.
    EXPECT_EQ(Shown(target.row), c.marked ? "table 1 [printer] row" : "table 1 [Drucker] row")
        << c.marking << " " << c.match;
  }
}

// Without a terminology program the compare runs without terms, and
// without the transfer the target row stays as it was.
TEST(VeskCompare, WithoutLinkOrTransfer) {
  TestRow oldRow("Seite 12");
  TestRow newRow("Seite 13 neu");
  TestRow target("page 12");
  ct_VeskCompare compare;
  // With the last argument 0 nothing is written to the target, yet the source rows get their
  // marks.
  compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 0);
  EXPECT_EQ(Shown(target.row), "page 12");
  EXPECT_EQ(Marks(target.row), ".......");
  EXPECT_EQ(Marks(newRow.row), "......Cc.Aaa");
  // The same object runs again over source rows that already carry marks, and these must not
  // disturb the second result.
  compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  EXPECT_EQ(Shown(target.row), "page [13][neu]");
}

TEST(VeskCompare, KeepsItsFirstLinkAndClosesItAtTheEnd) {
  cmptest::TableTermSource first;
  cmptest::TableTermSource second;
  first.terms = {"Drucker"};
  {
    // The inner block ends the compare's life while both sources still exist, so their close
    // counts can be read afterwards.
    ct_VeskCompare compare;
    compare.Connect(nullptr, &first);
    compare.Connect(nullptr, &second);
    compare.i_TermMarking = 1;
    TestRow oldRow("Tab 1 Zeile");
    TestRow newRow("Tab 1 Drucker Zeile");
    TestRow target("table 1 row");
    compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
    EXPECT_EQ(first.lookups, 1);
    EXPECT_EQ(second.lookups, 0);
    EXPECT_EQ(first.closes, 0);
  }
  EXPECT_EQ(first.closes, 1);
  EXPECT_EQ(second.closes, 0);
}

}  // namespace
