// The dictionary window's lines: the normalised term, the hit letters and
// the segments they name, the short entries, and how a translation or a
// term is read back from a hit segment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/txt_helpers.h"
#include "engine/txtrows.h"
#include "translation/dicthits.h"

namespace {

using namespace dicthits;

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

TEST(DictHits, LettersNameTheirSegmentsAndNothingElseDoes) {
  struct Case {
    char letter;
    uint16_t segment;
  } cases[] = {{'A', 2}, {'Z', 27}, {'0', 28}, {'9', 37}, {'b', 3}, {'?', 0}, {'@', 0}, {'\x05', 0}, {':', 0}};
  for (const Case& c : cases) EXPECT_EQ(SegmentOfLetter(c.letter), c.segment) << c.letter;
  std::string seen;
  for (char l = kFirstLetter; l != kFull; l = NextLetter(l)) seen += l;
  EXPECT_EQ(seen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  EXPECT_EQ(NextLetter(kFull), kFull);
}

TEST(DictHits, LinesAndShortEntries) {
  std::string pending;
  const std::string norm = NormalisedTerm("printer", 0, 0);
  AppendLine(pending, 'A', norm, "Drucker", false);
  AppendLine(pending, 'B', norm, "one\x12two\x12three", true);
  AppendLine(pending, 'C', norm, "one\x12only", true);
  EXPECT_EQ(pending, "[A] printer \x1D Drucker\n[B] printer \x1D one\x12three\n[C] printer \x1D one\x12only\n");
  EXPECT_TRUE(PendingLists(pending, norm));
  EXPECT_FALSE(PendingLists(pending, NormalisedTerm("label", 0, 0)));
  // Found only at the start or behind a ']'.
  EXPECT_FALSE(PendingLists("[A] x \x1D  printer \x1D \n", norm));
}

TEST(DictHits, TranslationAndTermComeBackFromAHitSegment) {
  EXPECT_EQ(BareTranslation(" printer \x1D Drucker\x12 subject\n[B]"), "Drucker");
  EXPECT_EQ(BareTranslation(" printer \x1D Drucker\n\n"), "Drucker");  // the last hit: the text's final line feed
  EXPECT_EQ(BareTranslation("[A]"), "");
  EXPECT_EQ(ShownTerm(" label printer \x1D Etikettendrucker\n[B]"), " label printer");
  EXPECT_EQ(ShownTerm("no term here"), "");
}

TEST(DictHits, FindHitRowComparesWithoutCaseAtTheSegmentStart) {
  auto t = std::make_unique<ct_TxtRows>("dic.txt", 1, 1, 1, 0, 0);
  t->po_MarkerExpr = new ct_RegExpr("\\[[A-Z0-9]\\]", 1, 0);
  txttest::Fill(*t, "[A] printer \x1D Drucker\n[B] label \x1D Etikett\n[C]");
  ASSERT_EQ(t->GetSegCount(), 4);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("Label", 0, 0)), 3);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("printer", 0, 0)), 2);
  EXPECT_EQ(FindHitRow(*t, NormalisedTerm("Drucker", 0, 0)), 0);
  delete t->po_MarkerExpr;
  t->po_MarkerExpr = nullptr;
}

}  // namespace
