// The dictionary window's lines: the normalised term, the hit letters and
// the segments they name, the short entries, and how a translation or a
// term is read back from a hit segment.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/txt_helpers.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "translation/dicthits.h"

namespace {

using namespace dicthits;

// A normalised term starts with a blank and ends in blank, \x1D, blank, the form it has in a list
// line, so it can be looked for there as it stands.
TEST(DictHits, NormalisedTermKeepsWordsApartAcrossLineFeeds) {
  struct Case {
    const char* word;
    const char* norm;
  } cases[] = {
      {"label", " label \x1D "},
      {"label\nprinter", " label printer \x1D "},  // behind a letter: a blank
      {"label \nprinter", " label printer \x1D "},  // behind a blank: gone
      {"end.\nnext", " end.next \x1D "},            // behind a sign: gone
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisedTerm(c.word, 0, 0), c.norm) << c.word;
}

// A marker closes its segment, so segment 1 is just "[A]" and the line of 'A' fills segment 2.
// Counting on, 'Z' gives 27, '0' gives 28 and '9' gives 37; case doesn't matter, and 0 means no
// segment.
TEST(DictHits, LettersNameTheirSegmentsAndNothingElseDoes) {
  struct Case {
    char letter;
    uint16_t segment;
  } cases[] = {{'A', 2}, {'Z', 27}, {'0', 28}, {'9', 37}, {'b', 3}, {'?', 0}, {'@', 0}, {'\x05', 0}, {':', 0}};
  for (const Case& c : cases) EXPECT_EQ(SegmentOfLetter(c.letter), c.segment) << c.letter;
  std::string seen;
  // Ends only because '9' is followed by kFull, and kFull by itself, so a full list can't start
  // again at 'A'.
  for (char l = kFirstLetter; l != kFull; l = NextLetter(l)) seen += l;
  EXPECT_EQ(seen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(NextLetter(kFull), kFull);
}

TEST(DictHits, LinesAndShortEntries) {
  std::string pending;
  const std::string norm = NormalisedTerm("printer", 0, 0);
  AppendLine(pending, 'A', norm, "Drucker", false);
  // With the last argument true, the text before the first \x12 and the part behind the last one
  // stay; with a single \x12 nothing is dropped.
  AppendLine(pending, 'B', norm, "one\x12two\x12three", true);
  AppendLine(pending, 'C', norm, "one\x12only", true);
  EXPECT_EQ(pending, "[A] printer \x1D Drucker\n[B] printer \x1D one\x12three\n[C] printer \x1D one\x12only\n");
  // " printer \x1D " is also the tail of " label printer \x1D ", so a match counts only where a
  // line's term begins.
  EXPECT_TRUE(PendingLists(pending, norm));
  EXPECT_FALSE(PendingLists(pending, NormalisedTerm("label", 0, 0)));
  // What would cut the list's segments apart does not reach it.
  std::string odd;
  // Line feed and \x1D turn into blanks and '[' into '(', which is enough to keep "[B]" from being
  // taken for a marker.
  AppendLine(odd, 'A', norm, "one\ntwo [B] three\x1D", false);
  EXPECT_EQ(odd, "[A] printer \x1D one two (B] three \n");
  // Found only at the start or behind a ']'.
  EXPECT_FALSE(PendingLists("[A] x \x1D  printer \x1D \n", norm));
}

TEST(DictHits, TranslationAndTermComeBackFromAHitSegment) {
  // The translation runs from behind the \x1D to the first \x12 or line feed; the next line's
  // marker belongs to the segment and must be cut off too.
  EXPECT_EQ(BareTranslation(" printer \x1D Drucker\x12 subject\n[B]"), "Drucker");
  EXPECT_EQ(BareTranslation(" printer \x1D Drucker\n\n"), "Drucker");  // the last hit: the text's final line feed
  EXPECT_EQ(BareTranslation("[A]"), "");
  // The blank in front of the term stays, the one before the \x1D goes.
  EXPECT_EQ(ShownTerm(" label printer \x1D Etikettendrucker\n[B]"), " label printer");
  EXPECT_EQ(ShownTerm("no term here"), "");
}

TEST(DictHits, FindHitRowComparesWithoutCaseAtTheSegmentStart) {
  auto t = std::make_unique<ct_TxtRows>("dic.txt", 1, 1, 1, 0, 0);
  t->po_MarkerExpr = new ct_RegExpr("\\[[A-Z0-9]\\]", 1, 0);
  // Three markers close three segments and the empty rest is the fourth, so "label" stands in
  // segment 3.
  txttest::Fill(*t, "[A] printer \x1D Drucker\n[B] label \x1D Etikett\n[C]");
  ASSERT_EQ(t->GetSegCount(), 4);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("Label", 0, 0)), 3);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("printer", 0, 0)), 2);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("Drucker", 0, 0)), 0);
  // This expression belongs to the test, unlike the shared one in DictText, and the text outlives
  // it, so the pointer is cleared as well.
  delete t->po_MarkerExpr;
  t->po_MarkerExpr = nullptr;
}

}  // namespace

namespace {

using dicthits::ct_DictList;

std::unique_ptr<ct_TxtRows> DictText() {
  auto t = std::make_unique<ct_TxtRows>("dic.txt", 1, 1, 1, 0, 0);
  t->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kDictionary);
  t->ClearText();
  t->u_ReadOnly = 1;
  return t;
}

// Translations by term: "term" -> its answers.
ct_DictList::Lookup Answers(std::map<std::string, std::vector<std::string>> table) {
  // The table is captured by value because the lookup is used after this function has returned.
  return [table](const std::string& term) {
    auto it = table.find(term);
    return it == table.end() ? std::vector<std::string>{} : it->second;
  };
}

TEST(DictList, ATermWithThreeTranslationsGetsThreeLettersOnce) {
  auto t = DictText();
  ct_DictList list;
  const auto lookup = Answers({{"printer", {"Drucker", "Printer", "Druckwerk"}}, {"label", {"Etikett"}}});
  std::string x = "printer";
  list.MarkTerm(*t, x, lookup, false);
  list.MarkTerm(*t, x, lookup, false);  // listed already
  x = "label";
  list.MarkTerm(*t, x, lookup, false);
  x = "nothing";
  list.MarkTerm(*t, x, lookup, false);
  EXPECT_EQ(x, "");  // no translation: the sender can tell
  ASSERT_TRUE(list.Flush(*t));
  EXPECT_FALSE(list.Flush(*t));
  EXPECT_EQ(t->u_ReadOnly, 1);
  // Four lines, three for "printer" and one for "label", give four markers and the rest behind
  // "[D]".
  ASSERT_EQ(t->GetSegCount(), 5);
  EXPECT_EQ(txttest::SegText(*t, 1), "[A]");
  EXPECT_EQ(txttest::SegText(*t, 2), " printer \x1D Drucker\n[B]");
  EXPECT_EQ(txttest::SegText(*t, 4), " printer \x1D Druckwerk\n[D]");
  // After the insertion the term is found in the text, not added again.
  x = "printer";
  list.MarkTerm(*t, x, lookup, false);
  EXPECT_TRUE(list.s_Pending.empty());

  // A single letter picks its line, a longer entry is looked up as a term and gets its first
  // translation. 'E' would be segment 6 of 5, so it fails, and a failed entry keeps its text.
  struct Case {
    std::string asked;
    bool found;
    std::string answer;
  } cases[] = {{"A", true, "Drucker"}, {"c", true, "Druckwerk"}, {"D", true, "Etikett"}, {"E", false, "E"},
               {"label", true, "Etikett"}, {" Printer\n", true, "Drucker"}, {"paper", false, "paper"}, {"?", false, "?"}};
  for (const Case& c : cases) {
    std::string e = c.asked;
    EXPECT_EQ(ct_DictList::Translation(*t, e), c.found) << c.asked;
    EXPECT_EQ(e, c.answer) << c.asked;
  }
}

TEST(DictList, ThirtySixLinesFillTheListAndDigitsNameTheLast) {
  auto t = DictText();
  ct_DictList list;
  std::vector<std::string> many;
  // Four more than the 36 letters and digits, so T37 to T40 find no place; '0' is the 27th and '9'
  // the 36th.
  for (int i = 1; i <= 40; ++i) many.push_back("T" + std::to_string(i));
  std::string x = "word";
  list.MarkTerm(*t, x, Answers({{"word", many}}), false);
  EXPECT_EQ(list.c_Letter, dicthits::kFull);
  x = "other";
  list.MarkTerm(*t, x, Answers({{"other", {"x"}}}), false);
  EXPECT_EQ(x, "");  // full
  list.Flush(*t);
  std::string e = "0";
  EXPECT_TRUE(ct_DictList::Translation(*t, e));
  EXPECT_EQ(e, "T27");
  e = "9";
  EXPECT_TRUE(ct_DictList::Translation(*t, e));
  EXPECT_EQ(e, "T36");
}

// The line is read from s_Pending before a Flush; " noun", the middle part, is gone.
TEST(DictList, ShortEntriesKeepTheTextAndTheLastInfo) {
  auto t = DictText();
  ct_DictList list;
  std::string x = "cover";
  list.MarkTerm(*t, x, Answers({{"cover", {"Deckel\x12 noun\x12 printer parts"}}}), true);
  EXPECT_EQ(list.s_Pending, "[A] cover \x1D Deckel\x12 printer parts\n");
}

}  // namespace
