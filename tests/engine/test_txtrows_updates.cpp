/*
 * Checks that laying out only what an edit touched gives the same lines as a full layout, and that
 * the word kept for each line tells which lines need repainting and how far the others moved.
 * Edits go in through Insert, Delete or SetAttr, and EndEditStep comes before the lines, the
 * visible range and the words are read. The words stay in the text between edits, so the tests
 * that read them clear them first; an old mark would otherwise pass for a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "txtrows_helpers.h"

using rowstest::FontSetup;
using rowstest::Lines;
using rowstest::Pos;
using rowstest::RowsText;
using rowstest::Starts;

namespace {

// Joins the segments in order, the closing line feed included, so two states can be compared byte
// for byte however they are split into segments.
std::string AllBytes(const ct_TxtBase& text) {
  std::string out;
  for (const std::string& s : txttest::SegTexts(text)) out += s;
  return out;
}

void ClearWords(ct_TxtRows& text) {
  for (uint16_t l = 1; l <= text.o_LineStarts.GetLen(); ++l) text.o_LineStarts[l].u_Word = 0;
}

// Lines count from 1 but the vector from 0, so the word of line l is at index l - 1.
std::vector<uint16_t> Words(const ct_TxtRows& text) {
  std::vector<uint16_t> out;
  for (uint16_t l = 1; l <= text.o_LineStarts.GetLen(); ++l) out.push_back(text.o_LineStarts[l].u_Word);
  return out;
}

struct RandomRun {
  int16_t script;
  std::string alphabet;  // what the edits insert
  unsigned seed;
};

class IncrementalLayout : public ::testing::TestWithParam<RandomRun> {};

// After every edit and its update the lines are those of a fresh layout of
// the same bytes; the line holding the edit is marked, and every line left
// unmarked holds what some line held before.
TEST_P(IncrementalLayout, EqualsAFreshLayoutAndMarksWhatChanged) {
  const RandomRun& run = GetParam();
  FontSetup fonts;
  constexpr int16_t kWidth = 120;
  RowsText text("Wer reitet so spaet durch Nacht\xAB" "1\xBB und Wind? Es ist der Vater\xAB" "2\xBB\n mit seinem "
                "Kind.\xAB" "3\xBB Er hat den Knaben wohl in dem Arm\xAB" "4\xBB",
                run.script, run.script);
  text.SetWidth(kWidth, 0);
  text.GetLineCount();
  std::mt19937 rng(run.seed);
  // n is a divisor and must not be 0. The seed is fixed, so the same edits come back on every run
  // and a failing step can be replayed.
  auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    text.GetLineCount();
    ClearWords(text);
    const std::vector<std::string> before = Lines(text);
    const std::string bytesBefore = AllBytes(text);
    const uint16_t s = static_cast<uint16_t>(1 + pick(text.GetSegCount()));
    const ct_TextPos at = Pos(s, static_cast<int>(pick(text.o_Rows[s].GetLen())));
    int16_t done = 0;
    std::string edit;
    // Two picks in three insert. Below 40 bytes every edit inserts, so the deletions cannot use
    // the text up.
    if (pick(3) != 0 || AllBytes(text).size() < 40) {
      std::string chars;
      for (uint32_t n = 1 + pick(6); n > 0; --n) chars += run.alphabet[pick(static_cast<uint32_t>(run.alphabet.size()))];
      done = text.Insert(at, chars.c_str(), static_cast<uint16_t>(chars.size()), 1, 0);
      edit = "insert " + ::testing::PrintToString(chars);
    } else {
      const ct_TextPos to = text.Advance(at, 1 + pick(14));
      done = text.Delete(at, to, 0);
      edit = "delete to " + rowstest::ShowPos(to);
    }
    edit += " at " + rowstest::ShowPos(at);
    text.EndEditStep();
    // A refused edit, or one that left the bytes as they were, need not mark a line, so the checks
    // below do not apply to it.
    if (done == 0 || AllBytes(text) == bytesBefore) continue;

    // RowsText closes its text with a line feed of its own. The last byte is dropped here, or the
    // fresh text would end with one line feed too many.
    RowsText fresh(AllBytes(text).substr(0, AllBytes(text).size() - 1), run.script, run.script);
    ASSERT_EQ(txttest::SegTexts(fresh), txttest::SegTexts(text));
    fresh.SetWidth(kWidth, 0);
    fresh.GetLineCount();
    ASSERT_EQ(Lines(text), Lines(fresh)) << edit << " in lines\n"
                                         << ::testing::PrintToString(before);
    ASSERT_EQ(Starts(text), Starts(fresh));

    const std::vector<std::string> after = Lines(text);
    const std::vector<uint16_t> words = Words(text);
    // A deletion can leave its start position invalid; one step back then names the line to check.
    const uint16_t edited = text.LineOfPos(text.IsValidPos(at) ? at : text.Retreat(at, 1), 0);
    EXPECT_EQ(words[edited - 1u], engine::kLineRepaint) << "line " << edited << " after " << edit << " in lines\n"
                                                        << ::testing::PrintToString(before) << "\nnow\n"
                                                        << ::testing::PrintToString(after);
    for (std::size_t l = 0; l < after.size(); ++l) {
      if (words[l] & engine::kLineRepaint) continue;
      // Only the content is compared, not the line number: an unmarked line may have moved, as
      // long as its text was on some line before.
      EXPECT_NE(std::find(before.begin(), before.end(), after[l]), before.end()) << "line " << l + 1 << " unmarked";
    }
  }
}

// The alphabets are drawn from byte by byte, so the marker in the first one mostly arrives in
// pieces and only now and then whole.
INSTANTIATE_TEST_SUITE_P(Scripts, IncrementalLayout,
                         ::testing::Values(RandomRun{0, "abc  de\n\t\xAB" "5\xBB", 7},
                                           RandomRun{0, "xyz \n", 11},
                                           RandomRun{-1, "\xA1\xA2\xD4 ab\n", 5}));

// The deletion begins inside the first word of line 2 and takes the start
// of line 3 with it, which now lies on the deletion point: the change is
// still in line 2, and line 1 takes the word that now fits.
TEST(Updates, ADeletionOverALineStartLaysOutFromTheLineBeforeTheChange) {
  FontSetup fonts;
  RowsText text("ab efgh ijkl mn op");
  text.SetWidth(70, 0);
  ASSERT_EQ(Lines(text), (std::vector<std::string>{"ab ", "efgh ", "ijkl ", "mn op\n"}));
  ASSERT_EQ(text.Delete(Pos(1, 6), Pos(1, 12), 0), 1);  // "h ijkl"
  text.EndEditStep();
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"ab efg ", "mn op\n"}));
}

// Twelve short lines, lines 5 to 8 shown and painted.
struct ShownLines : ::testing::Test {
  // Declared before the text, so the font setup is built first and torn down last.
  FontSetup fonts;
  RowsText text{"l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nla\nlb\nlc\n"};
  void SetUp() override {
    text.SetWidth(engine::kNoWrap, 0);
    // Twelve line feeds end twelve lines, and the closing line feed makes the thirteenth.
    ASSERT_EQ(text.GetLineCount(), 13);
    text.SetVisibleRange(5, 8, 1);
    // Cleared last, so marks left by the first layout or by the visible range cannot mix with
    // those of the edit under test.
    ClearWords(text);
  }
};

TEST_F(ShownLines, ANewLineAboveMovesTheShownLinesDownWithoutRepaint) {
  ASSERT_EQ(text.Insert(Pos(1, 4), "\n", 1, 1, 0), 1);  // "l2" becomes "l" and "2"
  text.EndEditStep();
  EXPECT_EQ(text.u_FirstVisible, 6);
  EXPECT_EQ(text.u_LastVisible, 9);
  const std::vector<uint16_t> words = Words(text);
  const std::vector<uint16_t> expected{0x8000, 0x8000, 0x8000, 0x8000, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(words, expected);
}

TEST_F(ShownLines, ALineJoinedAboveMovesTheShownLinesUp) {
  // 0x7FFF is -1 in the low 15 bits, one line up; the top bit stays clear because it is the
  // repaint mark.
  ASSERT_EQ(text.Delete(Pos(1, 5), Pos(1, 6), 0), 1);  // the LF of "l2"
  text.EndEditStep();
  EXPECT_EQ(text.u_FirstVisible, 4);
  EXPECT_EQ(text.u_LastVisible, 7);
  const std::vector<uint16_t> words = Words(text);
  const std::vector<uint16_t> expected{0x8000, 0x8000, 0x8000, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0, 0, 0};
  EXPECT_EQ(words, expected);
}

TEST_F(ShownLines, AttributeChangesMarkOnlyTheShownLinesTheyTouch) {
  text.SetAttr(Pos(1, 1), Pos(1, 19), engine::kAttrHit, 0);  // lines 1 to 7
  text.EndEditStep();
  const std::vector<uint16_t> words = Words(text);
  const std::vector<uint16_t> expected{0, 0, 0, 0, 0x8000, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(words, expected);
}

TEST_F(ShownLines, LayingOutAnUnchangedRangeMarksOnlyWithMarkRepaint) {
  ct_TextPos from = text.o_LineStarts[3].tp_Start;
  ct_TextPos to = text.o_LineStarts[6].tp_Start;
  text.Layout(&from, &to, 0, engine::kAnyLines);
  EXPECT_EQ(Words(text), std::vector<uint16_t>(13, 0));
  text.Layout(&from, &to, 1, engine::kAnyLines);
  const std::vector<uint16_t> expected{0, 0, 0x8000, 0x8000, 0x8000, 0x8000, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Words(text), expected);
}

}  // namespace
