// The term edits of the translation windows on a text: which occurrences of
// a term stand as words and get marked or replaced, the marked term under
// the caret, a translation looked for in a segment, update marks, and the
// case rules and clean-ups of terms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/txt_helpers.h"
#include "engine/txtrows.h"
#include "translation/termedit.h"

namespace {

using namespace termedit;
using engine::kAttrHit;

// The marker that closes segment n: the number between the bytes 0xAB and 0xBB.
std::string M(int n) { return "\xAB" + std::to_string(n) + "\xBB"; }

// Builds a text from raw bytes in which each segment ends with its M(n) marker, and text from < to
// the next > counts as a tag.
std::unique_ptr<ct_TxtRows> Pair(const std::string& bytes, uint16_t ctrlMode = 0) {
  auto t = std::make_unique<ct_TxtRows>("/texts/MANUAL.DEU", 1, 1, 1, 0, 0);
  txttest::Prepare(*t, engine::MarkerKind::kPair, ctrlMode);
  t->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  txttest::Fill(*t, bytes);
  return t;
}

// '^' the first character of a hit run, '=' the rest, '.' the others.
std::string Hits(const ct_TxtRows& t, uint16_t s) {
  std::string out;
  const ct_Row& row = t.o_Rows[s];
  for (uint16_t i = 0; i < row.GetLen(); ++i) {
    const uint8_t a = row.GetAttr(i);
    out += (a & kAttrHit) == 0 ? '.' : (a & engine::kAttrFirst) != 0 ? '^' : '=';
  }
  return out;
}

// In "an answer and an end" only the characters 0 and 14 begin a hit: the "an" of "answer" and of
// "and" is part of a longer word. In "houses" the five letters of the term are marked, but its
// ending s is not.
TEST(ApplyTerm, MarksTheOccurrencesThatStandAsWords) {
  struct Case {
    const char* name;
    const char* segment;
    const char* term;
    const char* hits;  // of the characters before the marker
  } cases[] = {
      {"a two-letter term only as a whole word", "an answer and an end", "an", "^=............^=...."},
      {"one ending letter, not four", "houses and households", "house", "^====................"},
      {"case counts", "House house", "house", "......^===="},
      {"at the segment's end before the marker", "a printer", "printer", "..^======"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Pair(std::string(c.segment) + M(1));
    const std::string n = c.segment;
    // A null translation means marking only; with a string the same call replaces the occurrences.
    ApplyTerm(*t, 1, c.term, nullptr);
    EXPECT_EQ(Hits(*t, 1).substr(0, n.size()), c.hits);
    // The flag of the row must agree with its characters: set when at least one hit begins there,
    // and clear otherwise.
    EXPECT_EQ((t->GetRow(1).GetFlags() & engine::kRowHasHits) != 0, std::string(c.hits).find('^') != std::string::npos);
  }
}

TEST(ApplyTerm, LeavesAnOccurrenceInsideATermMarkedBefore) {
  auto t = Pair("the printer and print" + M(1));
  ApplyTerm(*t, 1, "printer", nullptr);
  // The longer term goes first. Its hit covers characters 4 to 10, so the "print" at 4 is passed
  // over and only the free one at 16 is marked.
  ApplyTerm(*t, 1, "print", nullptr);
  EXPECT_EQ(Hits(*t, 1).substr(0, 21), "....^======.....^====");
}

TEST(ApplyTerm, OtherSegmentsAndEmptyTermsAreLeftAlone) {
  auto t = Pair("house" + M(1) + "house" + M(2));
  EXPECT_EQ(ApplyTerm(*t, 2, "house", nullptr), 1);
  EXPECT_EQ(Hits(*t, 1).substr(0, 5), ".....");
  // An empty term and, in the next call, a segment that does not exist both end with 0 and no
  // change.
  EXPECT_EQ(ApplyTerm(*t, 1, "", nullptr), 0);
  EXPECT_EQ(ApplyTerm(*t, 9, "house", nullptr), 0);
}

// The ending is replaced together with the term: "houses" becomes "Haus" and not "Hauss". The
// replacement may be shorter than the term, so the search for a second occurrence has to go on
// from the changed text.
TEST(ApplyTerm, TransferReplacesEachOccurrenceWithItsEnding) {
  struct Case {
    const char* name;
    const char* segment;
    const char* term;
    const char* translation;
    const char* result;
  } cases[] = {
      {"the ending goes with the word", "the houses", "house", "Haus", "the Haus"},
      {"every occurrence", "house, house", "house", "Haus", "Haus, Haus"},
      {"a tag between stays", "a <b>label</b> here", "label", "Etikett", "a <b>Etikett</b> here"},
      {"an empty translation changes nothing", "the house", "house", "", "the house"},
      {"not inside a longer word", "households", "house", "Haus", "households"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Pair(std::string(c.segment) + M(1));
    // The translation is passed by pointer, so it needs a string object that lives through the
    // call.
    const std::string translation = c.translation;
    ApplyTerm(*t, 1, c.term, &translation);
    EXPECT_EQ(txttest::SegText(*t, 1), std::string(c.result) + M(1));
  }
}

TEST(WordAt, FindsTheMarkedTermWithItsEnding) {
  auto t = Pair("the printers here" + M(1));
  ApplyTerm(*t, 1, "printer", nullptr);
  ct_TextPos start{}, end{};
  std::string word;
  // Column 6 lies inside "printers", which starts at 4. The word comes back without its ending,
  // while the end position is the first column behind the ending: seven letters and the s make 12.
  ASSERT_TRUE(WordAt(*t, ct_TextPos{1, 6}, start, end, &word));
  EXPECT_EQ(word, "printer");
  EXPECT_EQ(start, (ct_TextPos{1, 4}));
  EXPECT_EQ(end, (ct_TextPos{1, 12}));  // behind the 's'
  // Column 1 is in "the", which is a word but carries no mark.
  EXPECT_FALSE(WordAt(*t, ct_TextPos{1, 1}, start, end, &word));
}

TEST(SegmentHolds, LooksWithoutRegardToCaseInTheSegmentOnly) {
  auto t = Pair("Ein Drucker" + M(1) + "Etikett" + M(2));
  EXPECT_TRUE(SegmentHolds(*t, 1, "drucker"));
  EXPECT_FALSE(SegmentHolds(*t, 1, "Etikett"));
  // There is no segment 3, and the answer is a plain no.
  EXPECT_FALSE(SegmentHolds(*t, 3, "Etikett"));
}

TEST(RemoveUpdateMark, DeletesTheDelimitersAndKeepsTheText) {
  auto t = Pair("old \x9Bnew\x8B text" + M(1));
  // Makes sure that the delimiters were recognised when the text was filled in; otherwise the
  // calls below would test nothing.
  ASSERT_NE(t->GetAttr(ct_TextPos{1, 6}) & engine::kAttrRun, 0);
  // Outside the marked run nothing is deleted, and the result says so.
  EXPECT_FALSE(RemoveUpdateMark(*t, ct_TextPos{1, 1}));
  EXPECT_TRUE(RemoveUpdateMark(*t, ct_TextPos{1, 6}));
  EXPECT_EQ(txttest::SegText(*t, 1), "old new text" + M(1));
}

TEST(RemoveUpdateMark, ADamagedMarkLosesNothing) {
  auto t = Pair("old new text" + M(1));
  // A run bit without its delimiters, as in a damaged text.
  t->GetRow(1).SetAttr(4, 3, engine::kAttrRun, 0);
  // Column 5 lies within the run, so the refusal is due to the missing delimiters. Deleting the
  // neighbours of the run unseen would cost a blank on one side or the other.
  EXPECT_FALSE(RemoveUpdateMark(*t, ct_TextPos{1, 5}));
  EXPECT_EQ(txttest::SegText(*t, 1), "old new text" + M(1));
}

TEST(TermCase, ShiftTogglesTheFirstLetterAndCapitalsStayCapitals) {
  std::string s = "xyz";
  ToggleFirstCase(s, 0);
  EXPECT_EQ(s, "Xyz");
  ToggleFirstCase(s, 0);
  EXPECT_EQ(s, "xyz");
  EXPECT_TRUE(AllCapitals("ABC"));
  // Digits and hyphens do not count against capitals; a single small letter does.
  EXPECT_TRUE(AllCapitals("TK-200"));
  EXPECT_FALSE(AllCapitals("Abc"));
  ToCapitals(s, 0);
  EXPECT_EQ(s, "XYZ");
}

TEST(TermText, TrimmedOneLineAndReference) {
  // OneLine also shrinks white space inside the text to one blank, line ends included, while
  // Trimmed touches only the two ends.
  EXPECT_EQ(OneLine("  big   house "), "big house");
  EXPECT_EQ(OneLine("grosses\tHaus"), "grosses Haus");
  EXPECT_EQ(OneLine("two\n\nlines"), "two lines");
  EXPECT_EQ(Trimmed("\r\n\t x \t"), "x");
  EXPECT_EQ(Trimmed(" \t "), "");
  // The directory and the extension go, and the number is put behind the name with a point.
  EXPECT_EQ(Reference("/texts/MANUAL.DEU", 17), "MANUAL.17");
  EXPECT_EQ(Reference("MANUAL.DEU", 12), "MANUAL.12");
}

}  // namespace
