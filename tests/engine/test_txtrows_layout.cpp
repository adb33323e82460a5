/*
 * Checks how text is cut into lines for a width, how far the layout runs ahead, and what the view
 * keeps for each line it shows. SetWidth lays out a first stretch, and HasLine, LineOfPos and
 * GetLineCount carry it on from there, so a case that needs all lines calls GetLineCount before it
 * reads o_LineStarts. The early cases compare lines with a table. The last ones lay out one text
 * in two ways, by script or by b_FastLayout, and demand equal line starts and widest values. Their
 * random texts come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/reflowprogress.h"
#include "internal_error.h"
#include "txtrows_helpers.h"

using rowstest::FontSetup;
using rowstest::Lines;
using rowstest::Pos;
using rowstest::RowsText;
using rowstest::Starts;

namespace {

constexpr int16_t kNoWrap = engine::kNoWrap;

// Fonts of a case: the profile font, or the Japanese entry (double-byte
// characters 2 kW wide).
enum Font : uint8_t { kProfile, kJapanese };

// One row of the table: a text, the settings it is laid out with, and the lines that must result.
// The name states the rule under test and shows up in a trace, not in the name of the test.
struct LayoutCase {
  const char* name;
  std::string bytes;
  // In pixels. With kNoWrap a line ends at LF or CR, and with segPerLine also at the end of a
  // segment.
  int16_t width;
  uint16_t segPerLine;
  // In the cases below, script 1 reads double-byte characters, 0 reads single bytes, and -1 takes
  // its words from the break rules.
  int16_t mainScript;
  int16_t altScript;
  // A Font and not a font number, because the number of the Japanese entry comes from a FontSetup,
  // which does not exist yet when this table is built.
  Font mainFont;
  Font altFont;
  // For "abc def ghi" at 70 pixels, "abc def" fills the width and the blank behind it would make
  // 80, so the line breaks at the last chance, behind "abc ". After that "def ghi" fits, but its
  // LF makes 80 again, so "ghi" gets a third line.
  std::vector<std::string> lines;  // the bytes of each line, the final LF in the last
};

// Every byte is 10 pixels wide, so a width of 70 holds seven of them.
const LayoutCase kCases[] = {
    {"blank breaks; a blank that overflows goes with the next word's line",
     "abc def ghi", 70, 0, 0, 0, kProfile, kProfile, {"abc ", "def ", "ghi\n"}},
    {"blanks and tabs end a line after them", "ab\tcd ef gh", 60, 0, 0, 0, kProfile, kProfile,
     {"ab\tcd ", "ef gh\n"}},
    {"a marker is another class: lines break before and after it",
     "abc def\xAB" "1\xBB ghi jkl\xAB" "2\xBB", 70, 0, 0, 0, kProfile, kProfile,
     {"abc def", "\xAB" "1\xBB ", "ghi jkl", "\xAB" "2\xBB\n"}},
    {"a word wider than the line stays whole up to the next opportunity", "abcdefghijkl mn", 50, 0, 0, 0,
     kProfile, kProfile, {"abcdefghijkl ", "mn\n"}},
    {"LF and CR end lines without wrapping", "ab\ncd\ref", kNoWrap, 0, 0, 0, kProfile, kProfile,
     {"ab\n", "cd\r", "ef\n"}},
    {"without wrapping segments run on", "abc def\xAB" "1\xBB ghi jkl\xAB" "2\xBB", kNoWrap, 0, 0, 0, kProfile,
     kProfile, {"abc def\xAB" "1\xBB ghi jkl\xAB" "2\xBB\n"}},
    {"segment per line: each segment begins a line, a LF of the next one does not",
     "abc def\xAB" "1\xBB ghi jkl\xAB" "2\xBB", kNoWrap, 1, 0, 0, kProfile, kProfile,
     {"abc def\xAB" "1\xBB", " ghi jkl\xAB" "2\xBB\n"}},
    {"segment per line with wrapping", "abc def ghi\xAB" "1\xBBxy\xAB" "2\xBB", 80, 1, 0, 0, kProfile, kProfile,
     {"abc def ", "ghi\xAB" "1\xBB", "xy\xAB" "2\xBB\n"}},
    {"double-byte characters break before the one that overflows",
     "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8", 50, 0, 1, 1, kJapanese, kJapanese,
     {"\x82\xA0\x82\xA2", "\x82\xA4\x82\xA6", "\x82\xA8\n"}},
    {"a double-byte character wider than the line gets a line of its own, no empty one",
     "\x82\xA0\x82\xA2", 15, 0, 1, 1, kJapanese, kJapanese, {"\x82\xA0", "\x82\xA2\n"}},
    {"the same bytes in a single-byte script are one word", "\x82\xA0\x82\xA2\x82\xA4", 30, 0, 0, 0, kJapanese,
     kJapanese, {"\x82\xA0\x82\xA2\x82\xA4\n"}},
    {"a prefix takes a cell but no width",
     "ab \x1Cx\x1Cy\x1Cz\x1Cw cd", 60, 0, 0, 0, kProfile, kProfile,
     {"ab ", "\x1Cx\x1Cy\x1Cz\x1Cw ", "cd\n"}},
    {"double-byte characters behind 0x1C break before their prefix",
     "ab\x1C\x82\xA0\x1C\x82\xA2" "cd", 50, 0, 0, 1, kProfile, kJapanese,
     {"ab\x1C\x82\xA0", "\x1C\x82\xA2" "cd\n"}},
    {"words of the break script: every cluster is a word", "\xA1\xA2\xA3\xA4\xA5", 30, 0, -1, 0, kProfile,
     kProfile, {"\xA1\xA2\xA3", "\xA4\xA5\n"}},
    {"a combining mark stays with its base and adds its width", "\xA1\xD4\xA2\xA3\xD4\xA4", 40, 0, -1, 0, kProfile,
     kProfile, {"\xA1\xD4\xA2", "\xA3\xD4\xA4\n"}},
};

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, LineStartsOfAFullLayout) {
  const LayoutCase& c = GetParam();
  FontSetup fonts;
  // Turns the table's Font into a font number of this run, where 1 is the profile font.
  auto font = [&](Font f) { return f == kJapanese ? fonts.Japanese() : int16_t{1}; };
  RowsText text(c.bytes, c.mainScript, c.altScript, font(c.mainFont), font(c.altFont));
  // Has to be set before SetWidth, which already lays out lines by it.
  text.u_SegPerLine = c.segPerLine;
  text.SetWidth(c.width, 1);
  // GetLineCount completes the layout, so the checks that follow see the whole text.
  EXPECT_EQ(text.GetLineCount(), c.lines.size());
  EXPECT_EQ(Lines(text), c.lines);
  EXPECT_EQ(text.u_LayoutComplete, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           // Google Test takes letters, digits and underscores in these names, so
                           // the index serves instead of the descriptive name with its blanks and
                           // punctuation.
                           return "Case" + std::to_string(info.index);
                         });

// The text adds a final LF of its own, so n line feeds make n + 1 lines. Each byte is then a line,
// and column c is on line c + 1.
std::string ManyLines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

TEST(Layout, ANewWidthLaysOutFiftyOneLinesAndTheRestOnDemand) {
  FontSetup fonts;
  RowsText text(ManyLines(200));
  text.SetWidth(100, 0);
  // A new width lays out 51 lines at first, and the flag stays 0 until the end of the text is
  // reached.
  EXPECT_EQ(text.o_LineStarts.GetLen(), 51);
  EXPECT_EQ(text.u_LayoutComplete, 0);
  EXPECT_TRUE(text.HasLine(120));
  EXPECT_EQ(text.o_LineStarts.GetLen(), 122);  // stops once more than 121 exist
  EXPECT_EQ(text.LineOfPos(Pos(1, 150), 0), 122);  // not laid out that far
  EXPECT_EQ(text.LineOfPos(Pos(1, 150), 1), 151);
  // The answer that a line does not exist takes a layout up to the end of the text.
  EXPECT_FALSE(text.HasLine(300));
  EXPECT_EQ(text.GetLineCount(), 201);  // 200 LFs and the final one
  EXPECT_EQ(text.u_LayoutComplete, 1);
}

TEST(Layout, SetWidthDoesNothingForZeroOrTheSameWidthUnlessForced) {
  FontSetup fonts;
  RowsText text("abc def ghi");
  text.SetWidth(70, 0);
  ASSERT_EQ(text.GetLineCount(), 3);
  // The zeroed words serve as a probe, because a rebuild sets the repaint bit in them again.
  for (uint16_t l = 1; l <= 3; ++l) text.o_LineStarts[l].u_Word = 0;
  text.SetWidth(70, 0);
  // Zero is not taken as a width even when forced, so the 70 stays in place.
  text.SetWidth(0, 1);
  EXPECT_EQ(text.o_LineStarts[2].u_Word, 0);
  EXPECT_EQ(text.i_WrapWidth, 70);
  text.SetWidth(70, 1);
  EXPECT_EQ(text.o_LineStarts[2].u_Word, engine::kLineRepaint);  // rebuilt
  EXPECT_EQ(text.GetLineCount(), 3);
}

TEST(Layout, StopsAtTheLineLimitAtTheEndOfTheLines) {
  FontSetup fonts;
  RowsText text("");
  // Spread over several rows, as a single row cannot hold this many bytes. Markers do not end a
  // line here, so the marker of one segment shares its line with the first LF of the next.
  rowstest::FillPieces(text, {ManyLines(30000) + "\xAB" "1\xBB", ManyLines(30000) + "\xAB" "2\xBB",
                              ManyLines(10000) + "\xAB" "3\xBB", "ab\xAB" "4\xBB"});
  ASSERT_EQ(text.GetSegCount(), 5);
  text.SetWidth(kNoWrap, 0);
  // An arbitrary place in the middle, so the check at the end can show that the layout puts the
  // stream back.
  text.SetPos(Pos(2, 7), 1);
  EXPECT_EQ(text.GetLineCount(), engine::kMaxForwardLines);
  EXPECT_EQ(text.u_LayoutComplete, 0);
  EXPECT_EQ(text.o_LineStarts[engine::kMaxForwardLines].tp_Start, Pos(3, 5525));
  // 65526 + (5 - 3) * 65526 / 3 lies beyond the 16 bits.
  EXPECT_EQ(text.GetEstimatedLineCount(), engine::kMaxLines);
  EXPECT_EQ(text.GetPos(), Pos(2, 7));  // the stream is where it was
}

TEST(Layout, WidestLineInCellsAndPixels) {
  FontSetup fonts;
  RowsText text("ab\x1C" "c\nabcdefg\n", 0, 0);
  // Before any layout the widest line counts as one cell, not as zero.
  EXPECT_EQ(text.u_WidestCells, 1);
  text.SetWidth(kNoWrap, 0);
  text.GetLineCount();
  // The first line has five cells and 40 pixels, the second eight cells and 80 pixels, so the
  // second sets both values.
  EXPECT_EQ(text.u_WidestCells, 8);    // seven letters and the LF
  EXPECT_EQ(text.u_WidestPixels, 80);  // the prefix of the first line takes a cell, no width
}

TEST(Layout, EstimateExtrapolatesFromTheSegmentsLaidOut) {
  FontSetup fonts;
  std::string bytes;
  for (int s = 1; s <= 100; ++s) bytes += "a\nb\n\xAB" + std::to_string(s) + "\xBB";
  RowsText text(bytes);
  text.SetWidth(kNoWrap, 0);
  // Two lines a segment: line 51 starts in segment 25 of 101, so
  // 51 + (101 - 25) * 51 / 25.
  ASSERT_EQ(text.o_LineStarts.GetLen(), 51);
  ASSERT_EQ(text.o_LineStarts[51].tp_Start.u_Seg, 25);
  // The division drops the remainder: 76 * 51 / 25 is 155, and with the 51 known lines that makes
  // 206. After the full layout the estimate is the true count, two lines for each of the 100
  // segments and one for the last marker with the final LF.
  EXPECT_EQ(text.GetEstimatedLineCount(), 206);
  EXPECT_EQ(text.GetLineCount(), 201);
  EXPECT_EQ(text.GetEstimatedLineCount(), 201);
}

TEST(Layout, ProgressOfALongLayoutOncePerStep) {
  FontSetup fonts;
  std::string bytes;
  for (int s = 1; s <= 400; ++s) bytes += "xy\xAB" + std::to_string(s) + "\xBB";
  RowsText text(bytes);
  text.u_SegPerLine = 1;
  text.SetWidth(kNoWrap, 0);
  std::vector<int> seen;
  auto old = engine::SetReflowProgressHook([&](int p) { seen.push_back(p); });
  text.GetLineCount();
  // The hook holds a reference to the local vector, so the old hook has to be back before the test
  // returns.
  engine::SetReflowProgressHook(old);
  // Tested at segments 64, 96, ... 384 of 401 (the first 51 lines exist).
  const std::vector<int> expected{15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95};
  // The values are percentages of the segments, rounded down: 64 * 100 / 401 is 15, 96 gives 23
  // and 384 gives 95. Segment 32 is not reported, as the first 51 lines had already passed it.
  EXPECT_EQ(seen, expected);
}

TEST(Layout, ShortRangesShowNoProgress) {
  FontSetup fonts;
  // There are 500 lines but they lie in one segment, and progress is measured in segments, not in
  // lines.
  RowsText text(ManyLines(500));
  text.SetWidth(kNoWrap, 0);
  int calls = 0;
  auto old = engine::SetReflowProgressHook([&](int) { ++calls; });
  text.GetLineCount();  // one segment
  engine::SetReflowProgressHook(old);
  EXPECT_EQ(calls, 0);
}

TEST(Layout, VisibleRangeMarksNewLinesOrAll) {
  FontSetup fonts;
  RowsText text(ManyLines(20));
  text.SetWidth(kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 21);
  // Takes the bits off all lines, so that marked() shows what the next call alone has set.
  auto clear = [&] {
    for (uint16_t l = 1; l <= 21; ++l) text.o_LineStarts[l].u_Word = 0;
  };
  auto marked = [&] {
    std::vector<int> out;
    for (uint16_t l = 1; l <= 21; ++l)
      if (text.o_LineStarts[l].u_Word & engine::kLineRepaint) out.push_back(l);
    return out;
  };
  text.SetVisibleRange(3, 6, 0);
  clear();
  text.SetVisibleRange(5, 8, 0);
  EXPECT_EQ(marked(), (std::vector<int>{7, 8}));
  clear();
  text.SetVisibleRange(5, 8, 1);
  EXPECT_EQ(marked(), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(text.u_FirstVisible, 5);
  EXPECT_EQ(text.u_LastVisible, 8);
}

TEST(Layout, ShiftKeepsTheRepaintBitAndWrapsIn15Bits) {
  FontSetup fonts;
  RowsText text(ManyLines(10));
  text.SetWidth(kNoWrap, 0);
  text.GetLineCount();
  text.SetVisibleRange(2, 4, 1);
  text.o_LineStarts[2].u_Word = 0x7FFF;
  text.o_LineStarts[3].u_Word = 0x0003;
  text.o_LineStarts[5].u_Word = 0;
  // Bit 15 is the repaint bit and the lower 15 bits hold the value. 0x7FFF + 2 therefore wraps to
  // 1 without reaching the bit, and 0x8000 + 2 keeps it.
  text.ShiftLineValues(2);
  EXPECT_EQ(text.o_LineStarts[2].u_Word, 0x0001);
  EXPECT_EQ(text.o_LineStarts[3].u_Word, 0x0005);
  EXPECT_EQ(text.o_LineStarts[4].u_Word, 0x8002);
  EXPECT_EQ(text.o_LineStarts[5].u_Word, 0);  // not shown
  text.ShiftLineValues(-3);
  EXPECT_EQ(text.o_LineStarts[2].u_Word, 0x7FFE);
  EXPECT_EQ(text.o_LineStarts[4].u_Word, 0xFFFF);
}

TEST(Layout, ClearTextLeavesOneEmptyCompleteLine) {
  FontSetup fonts;
  RowsText text("abc\xAB" "1\xBB" "def\xAB" "2\xBB");
  text.SetWidth(kNoWrap, 0);
  text.SetBookmark(1, Pos(2, 1));
  text.SetPos(Pos(2, 2), 1);
  // Clearing also resets what referred to the old text: the bookmark, the stream position and the
  // undo steps. The final LF stays as the one segment, so there is still a line to show and the
  // layout is already complete.
  text.ClearText();
  EXPECT_EQ(txttest::SegTexts(text), (std::vector<std::string>{"\n"}));
  EXPECT_EQ(text.o_Rows[1].GetState(), engine::kStateNone);
  EXPECT_EQ(text.GetBookmark(1), Pos(1, 0));
  EXPECT_EQ(text.GetPos(), Pos(1, 0));
  EXPECT_EQ(text.u_LayoutComplete, 1);
  EXPECT_EQ(Lines(text), (std::vector<std::string>{"\n"}));
  EXPECT_EQ(text.o_Undo.CanUndo(), 0);
}

TEST(Layout, ViewChecks) {
  FontSetup fonts;
  RowsText text(ManyLines(5));
  text.SetWidth(kNoWrap, 0);
  text.GetLineCount();
  // Six lines exist, so 7 is the first number out of range. The pairs fail in turn on a first line
  // of 0, a first line too high, a last line below the first and a last line too high, and each
  // has its own code.
  const struct {
    uint16_t first, last;
    int line;
  } cases[] = {{0, 1, 67}, {7, 7, 68}, {1, 0, 69}, {1, 7, 70}};
  for (const auto& c : cases) EXPECT_ASSERT_CODE(text.SetVisibleRange(c.first, c.last, 0), "TXTROWS C" + std::to_string(c.line));
  // Written directly, since SetVisibleRange would refuse 9, to reach the check that
  // ShiftLineValues makes itself.
  text.u_LastVisible = 9;
  EXPECT_ASSERT_CODE(text.ShiftLineValues(1), "TXTROWS C328");
}

TEST(LayoutDeath, AShownRangeBeyondTheLinesEndsTheProgram) {
  FontSetup fonts;
  RowsText text("abc");
  text.u_LastVisible = 4;
  ct_TextPos from = Pos(1, 0);
  ct_TextPos to = Pos(2, 0);
  EXPECT_INTERNAL_ERROR(text.Layout(&from, &to, 0, 10), "TXTROWS C384");
}

}  // namespace

namespace {

// Texts without combining marks and delimiters measure the same in the
// base script and in the mark script -10, whose characters take the
// character-by-character path of the layout: the lines must agree.
TEST(Layout, PlainRunsAgreeWithCharacterByCharacterMeasuring) {
  // The widths differ from glyph to glyph, so a character missed or counted twice is likely to
  // move a break.
  FontSetup fonts("FixedVaried");
  std::mt19937 rng(3);
  const std::string alphabet = "abcdefghij  \t\n\r,.\x1C";
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string bytes;
    const int segments = 1 + static_cast<int>(rng() % 6);
    for (int s = 1; s <= segments; ++s) {
      for (int n = static_cast<int>(rng() % 90); n > 0; --n) bytes += alphabet[rng() % alphabet.size()];
      // A prefix at the end of the segment would take the first byte of the marker as its
      // character, so a letter is put behind it. The test for empty protects back() when the first
      // segment has drawn no characters.
      if (!bytes.empty() && bytes.back() == '\x1C') bytes += 'k';
      bytes += "\xAB" + std::to_string(s) + "\xBB";
    }
    const int16_t width = static_cast<int16_t>(20 + rng() % 200);
    const uint16_t segPerLine = rng() % 2;
    // Markers shown, only their first characters, or hidden.
    const uint8_t markerFilter = std::array<uint8_t, 3>{1, 0x81, 0xFE}[rng() % 3];
    RowsText plain(bytes, 0, 0);
    RowsText marks(bytes, -10, 0);
    for (RowsText* text : {&plain, &marks}) {
      // These settings go in before SetWidth, which already lays out the first lines by them.
      text->u_SegPerLine = segPerLine;
      text->u_MarkerFilter = markerFilter;
      text->SetWidth(width, 0);
      text->GetLineCount();
    }
    ASSERT_EQ(Starts(plain), Starts(marks)) << ::testing::PrintToString(bytes) << " width " << width;
    // Equal breaks could still hide different sums, so the widest values are compared too.
    EXPECT_EQ(plain.u_WidestPixels, marks.u_WidestPixels);
    EXPECT_EQ(plain.u_WidestCells, marks.u_WidestCells);
  }
}

}  // namespace

namespace {

// The fast paths of the layout (plain runs, stretches of class 0) and the
// full rules for every character must cut the same lines.
struct LaidOut {
  std::vector<ct_TextPos> starts;
  uint16_t widestPixels = 0;
  uint16_t widestCells = 0;
};

// The settings of one layout. The case over the table fills the first seven fields by position and
// leaves the two filters at their defaults, so the order matters and a new field belongs at the
// end.
struct LayoutSetup {
  std::string bytes;
  int16_t width = 0;
  uint16_t segPerLine = 0;
  int16_t mainScript = 0;
  int16_t altScript = 0;
  int16_t mainFont = 1;
  int16_t altFont = 1;
  uint8_t markerFilter = engine::kAttrMarker;
  uint8_t tagFilter = engine::kAttrTag;
};

// Lays out one text with or without the fast paths. It begins with an empty text so that the tag
// expression is in place before the bytes go in, and it sets the switch and the filters before
// SetWidth starts the layout; GetLineCount then runs it to the end.
LaidOut LayOut(const LayoutSetup& s, bool fast) {
  RowsText text("", s.mainScript, s.altScript, s.mainFont, s.altFont);
  text.AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  if (!s.bytes.empty()) txttest::Fill(text, s.bytes);
  text.b_FastLayout = fast;
  text.u_SegPerLine = s.segPerLine;
  text.u_MarkerFilter = s.markerFilter;
  text.u_TagFilter = s.tagFilter;
  text.SetWidth(s.width, 1);
  text.GetLineCount();
  return {Starts(text), text.u_WidestPixels, text.u_WidestCells};
}

void ExpectSameLines(const LayoutSetup& s) {
  const LaidOut fast = LayOut(s, true);
  const LaidOut full = LayOut(s, false);
  // Ends this helper at a difference and prints the bytes and the width needed to repeat it. The
  // widest values are compared once the lines agree.
  ASSERT_TRUE(fast.starts == full.starts) << ::testing::PrintToString(s.bytes) << " width " << s.width;
  EXPECT_EQ(fast.widestPixels, full.widestPixels);
  EXPECT_EQ(fast.widestCells, full.widestCells);
}

TEST(Layout, FastPathsCutTheSameLinesAsTheFullRulesOnTheTable) {
  FontSetup fonts;
  auto font = [&](Font f) { return f == kJapanese ? fonts.Japanese() : int16_t{1}; };
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectSameLines({c.bytes, c.width, c.segPerLine, c.mainScript, c.altScript, font(c.mainFont), font(c.altFont)});
  }
}

TEST(Layout, FastPathsCutTheSameLinesAsTheFullRulesOnRandomRows) {
  FontSetup fonts("FixedVaried");
  std::mt19937 rng(17);
  // Plain words, blanks, tabs, line ends, prefixes, tags, delimited runs and
  // hits of the alternate script; long plain stretches now and then.
  const std::vector<std::string> pieces = {"a", "bc", "def", "ghij", " ", "  ", "\t", "\n", "\r", ",",
                                           "\x1Cq", "<b>", "</i>", "\x9Bxy\x8B", "\x82\xA0", "klmnopqrstuvwxyz"};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    LayoutSetup s;
    const int segments = 1 + static_cast<int>(rng() % 6);
    for (int seg = 1; seg <= segments; ++seg) {
      for (int n = static_cast<int>(rng() % 40); n > 0; --n) s.bytes += pieces[rng() % pieces.size()];
      // One segment in four, on average, gets a run of 20 to 79 equal letters without a blank,
      // which often exceeds the width on its own.
      if (rng() % 4 == 0) s.bytes += std::string(20 + rng() % 60, 'm');
      s.bytes += "\xAB" + std::to_string(seg) + "\xBB";
    }
    // About one round in eight runs without wrapping, the others at 20 to 319 pixels.
    s.width = static_cast<int16_t>(rng() % 8 == 0 ? kNoWrap : 20 + rng() % 300);
    s.segPerLine = rng() % 2;
    // Script 0 stands here twice so that it is drawn in two of three rounds.
    s.mainScript = std::array<int16_t, 3>{0, 0, -2}[rng() % 3];
    s.altScript = rng() % 2;  // the alternate characters in a double-byte script now and then
    // Script 1 goes with the Japanese font, as in the table, so its double-byte characters have
    // their width.
    s.altFont = s.altScript == 1 ? fonts.Japanese() : int16_t{1};
    s.markerFilter = std::array<uint8_t, 3>{1, 0x81, 0xFE}[rng() % 3];
    s.tagFilter = std::array<uint8_t, 3>{2, 0x82, 0xFE}[rng() % 3];
    ExpectSameLines(s);
  }
}

}  // namespace
