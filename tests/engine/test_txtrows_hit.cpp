/*
 * Checks the translation between text positions, line and column pairs, and pixel offsets on a
 * laid-out text. A case builds a RowsText on a test font, sets the width and calls GetLineCount,
 * which completes the layout, before it asks for lines or clicks. The line starts in o_LineStarts
 * are the state these queries share, and some cases overwrite them to reach situations that a
 * plain layout does not give. Lines count from 1 and columns from 0, and a column stands for a
 * character, so a double-byte character or a 0x1C pair counts once.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal_error.h"
#include "txtrows_helpers.h"
#include "windows/displaychar.h"

using rowstest::FontSetup;
using rowstest::Pos;
using rowstest::RowsText;
using rowstest::ShowPos;

namespace {

// Bytes of varied widths (FixedVaried: 8 + glyph % 5), wrapped lines, a LF,
// a 0x1C pair at a line's start and one inside, a marker.
const char kSample[] =
    "The quick brown fox\njumps over \x1Ct\x1Cw" "o lazy dogs\xAB" "1\xBB and a \x1Cz" "ebra at\tnoon.\xAB" "2\xBB";

struct HitTest : ::testing::Test {
  // Declared before the text, so the fonts exist when the text is built and are destroyed after
  // it.
  FontSetup fonts{"FixedVaried"};
  RowsText text{kSample};
  void SetUp() override {
    // Characters are 8 to 12 pixels wide, so a line of 100 pixels takes roughly ten of them and
    // the sample wraps several times.
    text.SetWidth(100, 0);
    text.GetLineCount();
  }
  // The width of the character at p as the device's rule gives it.
  int32_t WidthAt(ct_TextPos p) const {
    // The cast keeps a byte such as 0xAB from becoming a negative table index where char is
    // signed. The prefix 0x1C has no width of its own, so the byte behind it is measured.
    auto b = static_cast<uint8_t>(text.GetChar(p));
    if (b == 0x1C) b = static_cast<uint8_t>(text.GetNextChar(p));
    return FontSetup::Widths(1)[DisplayCharMap[b]];
  }
};

TEST_F(HitTest, PositionsAndColumnsRoundTrip) {
  ASSERT_GT(text.GetLineCount(), 5);
  for (uint16_t l = 1; l <= text.GetLineCount(); ++l) {
    const int16_t length = text.LineLength(l);
    // LineLength gives the column of the line's last character, not the number of characters, so
    // the loop includes it, and LineEndPos must name that same place.
    for (int16_t c = 0; c <= length; ++c) {
      SCOPED_TRACE(testing::Message() << "line " << l << " column " << c);
      const ct_TextPos p = text.PosOfLineCol(l, c);
      EXPECT_EQ(text.LineOfPos(p, 1), l) << ShowPos(p);
      uint16_t line = 0;
      uint16_t column = 0;
      EXPECT_EQ(text.LineColOfPos(p, &line, &column), 1);
      EXPECT_EQ(line, l);
      EXPECT_EQ(column, c);
      EXPECT_EQ(text.ColInLine(p), c);
    }
    EXPECT_EQ(text.LineEndPos(l), text.PosOfLineCol(l, length));
  }
}

TEST_F(HitTest, ClicksPickTheNearestCharacterBoundary) {
  const uint16_t count = text.GetLineCount();
  for (uint16_t l = 1; l <= count; ++l) {
    const int16_t length = text.LineLength(l);
    // The last line's last character is the text's final LF, which no click reaches.
    const int16_t last = l == count ? static_cast<int16_t>(length - 1) : length;
    for (int16_t c = 0; c <= last; ++c) {
      SCOPED_TRACE(testing::Message() << "line " << l << " column " << c);
      const int32_t x = text.XOfCol(l, c, 0);
      const int32_t w = WidthAt(text.PosOfLineCol(l, c));
      // The column one past the last is still allowed here and gives the right edge of the line.
      ASSERT_EQ(text.XOfCol(l, static_cast<int16_t>(c + 1), 0), x + w);
      // A character is divided at its middle: with a width of 10, offsets 0 to 4 give column c and
      // 5 to 9 give c + 1. Behind the middle of the last character its own column comes back
      // negated, which tells a click past the end from one on the character, except in column 0,
      // where both are 0.
      EXPECT_EQ(text.ColAtX(l, 0, x + w / 2 - 1), c);
      const int16_t right = c == last ? static_cast<int16_t>(-c) : static_cast<int16_t>(c + 1);
      EXPECT_EQ(text.ColAtX(l, 0, x + w / 2), right);
      EXPECT_EQ(text.ColAtX(l, 0, x + w - 1), right);
    }
    EXPECT_EQ(text.ColAtX(l, 0, 30000), -last);
  }
}

TEST_F(HitTest, OffsetsFromAStartColumn) {
  const uint16_t l = 2;
  const int16_t length = text.LineLength(l);
  for (int16_t start = 0; start <= length; ++start) {
    SCOPED_TRACE(start);
    // Offsets count from the left edge of the start column, so that column itself is at 0, and a
    // column in front of it gives kColLeftOfStart instead of a negative offset.
    EXPECT_EQ(text.XOfCol(l, start, start), 0);
    if (start > 0) {
      EXPECT_EQ(text.XOfCol(l, static_cast<int16_t>(start - 1), start), engine::kColLeftOfStart);
    }
    EXPECT_EQ(text.XOfCol(l, length, start), text.XOfCol(l, length, 0) - text.XOfCol(l, start, 0));
    EXPECT_EQ(text.ColAtX(l, start, 0), start);
    EXPECT_EQ(text.ColAtX(l, start, -7), start);
    if (start < length) {
      const int32_t w = WidthAt(text.PosOfLineCol(l, start));
      // The offset w is exactly the left edge of the next character and so already belongs to it.
      EXPECT_EQ(text.ColAtX(l, start, w), start + 1);
    }
  }
  EXPECT_EQ(text.ColAtX(l, static_cast<int16_t>(length + 1), 5), length + 1);  // starts beyond the line
}

TEST_F(HitTest, EveryOperationPutsTheStreamBackButTwo) {
  const ct_TextPos held = Pos(1, 6);
  text.SetPos(held, 1);
  uint16_t line = 0;
  uint16_t column = 0;
  text.LineColOfPos(Pos(2, 3), &line, &column);
  text.ColInLine(Pos(2, 3));
  text.LineLength(2);
  text.XOfCol(2, 3, 1);
  text.ColAtX(2, 1, 25);
  text.LineOfPos(Pos(2, 3), 1);
  text.GetLineCount();
  EXPECT_EQ(text.GetPos(), held);
  // PosOfLineCol and LineEndPos leave the stream on the position they return, so a caller that
  // needs the old place has to keep it.
  const ct_TextPos p = text.PosOfLineCol(3, 2);
  EXPECT_EQ(text.GetPos(), p);
  const ct_TextPos end = text.LineEndPos(3);
  EXPECT_EQ(text.GetPos(), end);
}

TEST(LineIndex, ThreeLettersAndALineFeedAreLengthThree) {
  FontSetup fonts;
  RowsText text("abc\nde");
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 2);
  // The characters a, b, c and LF have columns 0 to 3, so the length is 3 and the line ends on the
  // LF at (1, 3).
  EXPECT_EQ(text.LineLength(1), 3);
  EXPECT_EQ(text.LineLength(2), 2);  // d, e and the final LF
  EXPECT_EQ(text.LineOfPos(Pos(1, 0), 0), 1);
  EXPECT_EQ(text.PosOfLineCol(2, 0), text.o_LineStarts[2].tp_Start);
  EXPECT_EQ(text.LineEndPos(1), Pos(1, 3));
}

TEST(LineIndex, APositionInsideACharacterHasNoColumnOfItsOwn) {
  FontSetup fonts;
  // Main script 1: "a", a double-byte character, "b", then a 0x1C pair.
  RowsText text("a\x82\xA0" "b\x1C" "cd", 1, 0, fonts.Japanese(), 1);
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 1);
  // Byte 2 is a trail byte and byte 4 the 0x1C, and neither begins a column; the pair's own
  // position is byte 5. ColInLine answers 0 for both, while LineColOfPos counts the characters
  // whose position lies in front: two at byte 2, three at byte 4.
  const struct {
    int col;
    uint16_t colInLine;
    uint16_t lineCol;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 2, 2}, {4, 0, 3}, {5, 3, 3}, {6, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(text.ColInLine(Pos(1, c.col)), c.colInLine);
    uint16_t line = 0;
    uint16_t column = 0;
    text.LineColOfPos(Pos(1, c.col), &line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, c.lineCol);
  }
}

TEST(LineIndex, APositionPastItsSegmentCountsWhereTheStreamGoesForIt) {
  FontSetup fonts;
  RowsText text("ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  text.u_SegPerLine = 1;
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 2);
  uint16_t line = 0;
  // Starts at 9 so that the expected 0 shows the call has written it.
  uint16_t column = 9;
  text.LineColOfPos(Pos(1, 40), &line, &column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 0);
}

TEST(LineIndex, EmptyLinesAtOnePositionBelongToTheFirst) {
  FontSetup fonts;
  RowsText text("ab\ncd\nef\n");
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 4);
  // As the windows may meet them between an edit and its update.
  text.o_LineStarts[3].tp_Start = text.o_LineStarts[2].tp_Start;
  EXPECT_EQ(text.LineOfPos(Pos(1, 3), 0), 2);
  EXPECT_EQ(text.LineOfPos(Pos(1, 4), 0), 3);
  text.o_LineStarts[4].tp_Start = text.o_LineStarts[2].tp_Start;
  EXPECT_EQ(text.LineOfPos(Pos(1, 3), 0), 2);
  EXPECT_EQ(text.LineOfPos(Pos(1, 8), 0), 4);
}

TEST(LineIndex, BinarySearchOverManyLines) {
  FontSetup fonts;
  std::string bytes;
  for (int i = 0; i < 3000; ++i) bytes += "xy\n";
  RowsText text(bytes);
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 3001);
  // Line i + 1 covers the bytes 3i to 3i + 2. Its first and last byte are tried, where a search
  // off by one would show.
  for (int i = 0; i < 3000; i += 7) {
    EXPECT_EQ(text.LineOfPos(Pos(1, 3 * i), 0), i + 1);
    EXPECT_EQ(text.LineOfPos(Pos(1, 3 * i + 2), 0), i + 1);
  }
}

TEST(LineIndex, BrokenPreconditions) {
  FontSetup fonts;
  RowsText text("ab\ncd\nef");
  text.SetWidth(engine::kNoWrap, 0);
  ASSERT_EQ(text.GetLineCount(), 3);
  EXPECT_ASSERT_CODE(text.PosOfLineCol(1, -1), "TXTROWS C275");
  EXPECT_ASSERT_CODE(text.PosOfLineCol(0, 0), "TXTROWS C276");
  EXPECT_ASSERT_CODE(text.PosOfLineCol(4, 0), "TXTROWS C276");
  EXPECT_ASSERT_CODE(text.PosOfLineCol(3, 4), "TXTROWS C282");
  EXPECT_ASSERT_CODE(text.LineLength(0), "TXTROWS C109");
  EXPECT_ASSERT_CODE(text.LineLength(4), "TXTROWS C110");
  EXPECT_ASSERT_CODE(text.XOfCol(3, 4, 0), "TXTROWS C909");
  EXPECT_ASSERT_CODE(text.XOfCol(3, 9, 6), "TXTROWS C810");
  EXPECT_ASSERT_CODE(text.ColInLine(Pos(3, 40)), "TXTROWS C256");
  text.o_LineStarts[3].tp_Start = text.o_LineStarts[2].tp_Start;
  EXPECT_ASSERT_CODE(text.LineLength(2), "TXTROWS C120");
  text.o_LineStarts[3].tp_Start = Pos(3, 7);
  EXPECT_ASSERT_CODE(text.LineLength(2), "TXTROWS C127");
}

TEST(LineIndexDeath, AColumnPastTheTextEndsTheProgram) {
  FontSetup fonts;
  RowsText text("ab");
  text.SetWidth(engine::kNoWrap, 0);
  EXPECT_INTERNAL_ERROR(text.PosOfLineCol(1, 5), "TXTROWS C282");
}

// The real device: only what any font must give.
TEST(HitTestFreeType, LinesFitTheWidthAndClicksMatchTheWidths) {
  FontSetup fonts("DejaVu Sans", gdi::FontDevice::FreeType);
  const int16_t* widths = FontSetup::Widths(1);
  // Shows that the font is proportional, so the checks below do not pass merely because all widths
  // are equal.
  ASSERT_GT(widths['m'], widths['i']);
  RowsText text("Drei Wochen nach der Lieferung meldete sich der Kunde mit einer Frage zur Wartung.");
  const int16_t wrap = static_cast<int16_t>(20 * widths['n']);
  text.SetWidth(wrap, 0);
  const uint16_t count = text.GetLineCount();
  ASSERT_GT(count, 2);
  // The last line is left out, as it ends with the final LF and not with a blank.
  for (uint16_t l = 1; l < count; ++l) {
    const int16_t length = text.LineLength(l);
    // A wrapped line ends with its blank; without it the line fits.
    EXPECT_LE(text.XOfCol(l, length, 0), wrap) << l;
    // Stops before the last character, so the right half leads to c + 1 here and not to a negated
    // column.
    for (int16_t c = 0; c < length; ++c) {
      const int32_t x = text.XOfCol(l, c, 0);
      const int32_t w = widths[DisplayCharMap[static_cast<uint8_t>(text.GetChar(text.PosOfLineCol(l, c)))]];
      EXPECT_EQ(text.XOfCol(l, static_cast<int16_t>(c + 1), 0), x + w);
      EXPECT_EQ(text.ColAtX(l, 0, x + w / 2), c + 1);
    }
  }
}

}  // namespace
