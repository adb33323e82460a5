// Fonts, measuring and text output: the fixed-metric device's rule, glyphs
// placed at the width table's advances, alignment and the advancing pen,
// opaque and clipped output, and smoke tests of the FreeType device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi_support.h"
#include "platform/win/gdi_fonts.h"

namespace {

using gdi_test::Bits;
using gdi_test::kBlue;
using gdi_test::kRed;
using gdi_test::Rows;

// The caller owns the font. Each test selects another font or deletes the DC before it deletes
// this one, so that no DC still holds a deleted font.
HFONT Font(int height, int width = 0, const char* face = "", BYTE charSet = ANSI_CHARSET) {
  return CreateFont(height, width, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, 0, face);
}

// The bounding box of the pixels that are not white.
RECT Ink(HDC dc, int width, int height) {
  // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom are
  // exclusive: ink in columns 20 to 34 gives left 20 and right 35. With no ink at all the result
  // stays {width, height, 0, 0}, whose left is greater than its right.
  RECT r{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (GetPixel(dc, x, y) != gdi_test::kWhite) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
  return r;
}

// The rule as the rows show it: the sign of the height does not matter, height 0 means 16, the
// ascent is three quarters of the height (20 gives 15) and the average width is half of it unless
// a width is given. Height 1 shows the lower limit: ascent and width stay at 1 and the descent is
// 0.
TEST(GdiFixedFont, MetricsFollowTheDocumentedRule) {
  struct Case {
    int height, width;
    const char* face;
    BYTE charSet;
    // pairExtent is the width of the bytes E1 A1 together. They count as two characters in the
    // ANSI rows, 8 + 8 = 16 or 6 + 7 = 13 with varied widths, and as one 16 wide character under
    // SHIFTJIS_CHARSET.
    int tmHeight, ascent, descent, ave, max, widthOfA, pairExtent;
  } const cases[] = {
      {16, 0, "Fixed", ANSI_CHARSET, 16, 12, 4, 8, 8, 8, 16},
      {-20, 0, "", ANSI_CHARSET, 20, 15, 5, 10, 10, 10, 20},
      {0, 0, "", ANSI_CHARSET, 16, 12, 4, 8, 8, 8, 16},
      {12, 5, "", ANSI_CHARSET, 12, 9, 3, 5, 5, 5, 10},
      {16, 0, "", SHIFTJIS_CHARSET, 16, 12, 4, 8, 16, 8, 16},   // one double-byte character
      {16, 0, "FixedVaried", ANSI_CHARSET, 16, 12, 4, 8, 10, 6, 13},  // 0xE1 -> 6, 0xA1 -> 7
      {1, 0, "", ANSI_CHARSET, 1, 1, 0, 1, 1, 1, 2},
  };
  HDC dc = CreateCompatibleDC(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << "/" << c.width << " " << c.face << " " << int(c.charSet));
    HFONT f = Font(c.height, c.width, c.face, c.charSet);
    // The previous font goes back in at the end of each pass, so f is no longer selected when it
    // is deleted.
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmAveCharWidth, c.ave);
    EXPECT_EQ(tm.tmMaxCharWidth, c.max);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    // One entry for each code from 0 to 255, since GetCharWidth counts both ends of its range.
    int16_t widths[256] = {};
    ASSERT_TRUE(GetCharWidth(dc, 0, 255, widths));
    EXPECT_EQ(widths['A'], c.widthOfA);
    const DWORD extent = GetTextExtent(dc, "\xE1\xA1", 2);
    EXPECT_EQ(LOWORD(extent), c.pairExtent);
    EXPECT_EQ(HIWORD(extent), c.tmHeight);
    SelectObject(dc, old);
    DeleteObject(f);
  }
  int16_t w[2];
  // Code 256 lies past the last single byte, and in the next call the range runs backwards. Both
  // must be refused, which is why two entries are enough for w.
  EXPECT_FALSE(GetCharWidth(dc, 200, 256, w));
  EXPECT_FALSE(GetCharWidth(dc, 5, 4, w));
  DeleteDC(dc);
}

TEST(GdiFixedFont, ALeadByteAtTheEndCountsAlone) {
  HDC dc = CreateCompatibleDC(0);
  HFONT f = Font(16, 0, "", SHIFTJIS_CHARSET);
  SelectObject(dc, f);
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "a\x82\xA0", 3)), 8 + 16);
  // The length ends the text right after the lead byte, so there is no second byte to pair it with
  // and it takes the single width of 8.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "a\x82", 2)), 8 + 8);
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "\xA1\xA1", 2)), 16);  // half-width katakana: single bytes
  // Empty text has no width but still reports the font's height in the high word.
  EXPECT_EQ(GetTextExtent(dc, "", 0), static_cast<DWORD>(MAKELONG(0, 16)));
  DeleteDC(dc);
  DeleteObject(f);
}

TEST(GdiText, GlyphOriginsAreTheSummedWidths) {
  Bits b(40, 16);
  HFONT f = Font(16, 0, "FixedVaried");
  SelectObject(b.dc, f);
  const char text[] = "AB C";
  int16_t widths[256];
  GetCharWidth(b.dc, 0, 255, widths);
  // The picture below is worked out from these widths, so a different table stops the test here.
  ASSERT_EQ(widths['A'], 6);
  ASSERT_EQ(widths['B'], 7);
  ASSERT_EQ(widths[' '], 8);
  ASSERT_EQ(widths['C'], 8);
  ASSERT_TRUE(TextOut(b.dc, 2, 0, text, 4));
  // Boxes from each origin (2, 8, 15, 23) to one short of the advance; the blank is empty.
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 5, 32, 6}), "..#####.######.........#######..\n");
  // 6 + 7 + 8 + 8 = 29. The extent counts the full advance of the last glyph, though its box is
  // drawn one pixel short of it.
  EXPECT_EQ(LOWORD(GetTextExtent(b.dc, text, 4)), 29);

  // A double-byte character is one glyph of twice the width.
  HFONT dbcs = Font(16, 0, "", SHIFTJIS_CHARSET);
  SelectObject(b.dc, dbcs);
  PatBlt(b.dc, 0, 0, 40, 16, WHITENESS);
  // Boxes start at 0, 8 and 24, with the pair 15 pixels wide. The literal is split so that b is
  // not read as part of the hex escape.
  TextOut(b.dc, 0, 0, "a\x82\xA0" "b", 4);
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 5, 32, 6}), "#######.###############.#######.\n");

  // Underline: a band one pixel below the baseline, as wide as the text.
  HFONT under = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "");
  SelectObject(b.dc, under);
  PatBlt(b.dc, 0, 0, 40, 16, WHITENESS);
  TextOut(b.dc, 1, 0, "ab", 2);
  // Row 11 is the last row above the baseline, row 12 the gap and row 13 the line. The line runs
  // 16 pixels from x = 1, so it also covers the gaps between the boxes.
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 11, 20, 14}),
            Rows({".#######.#######....", "....................", ".################..."}));
  SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteObject(dbcs);
  DeleteObject(under);
}

TEST(GdiText, AlignmentPlacesTheTextAroundThePoint) {
  // The extent of "ab" is 16 but its ink is 15 wide. Right alignment therefore starts at 20 - 16 =
  // 4 and inks up to 19, and centring starts at 20 - 8 = 12. The baseline lies 12 below the top,
  // which puts the top at 20 - 12 = 8, and bottom alignment puts it at 20 - 16 = 4.
  struct Case {
    UINT align;
    RECT ink;  // "ab" in the 16/8 font at (20, 20): boxes 7 wide, 12 high
  } const cases[] = {
      {TA_LEFT | TA_TOP, {20, 20, 35, 32}},  {TA_RIGHT | TA_TOP, {4, 20, 19, 32}},
      {TA_CENTER | TA_TOP, {12, 20, 27, 32}}, {TA_LEFT | TA_BASELINE, {20, 8, 35, 20}},
      {TA_LEFT | TA_BOTTOM, {20, 4, 35, 16}},
  };
  HFONT f = Font(16);
  for (const Case& c : cases) {
    // A new surface for each case keeps earlier ink out of the box, and its new DC is what lets
    // the next check expect the default alignment back.
    Bits b(48, 40);
    SelectObject(b.dc, f);
    EXPECT_EQ(SetTextAlign(b.dc, c.align), TA_LEFT | TA_TOP);
    TextOut(b.dc, 20, 20, "ab", 2);
    EXPECT_EQ(Ink(b.dc, 48, 40), c.ink) << c.align;
    SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  }
  DeleteObject(f);
}

TEST(GdiText, TheAdvancingPenMovesByTheExtent) {
  Bits b(48, 20);
  HFONT f = Font(16, 0, "FixedVaried");
  SelectObject(b.dc, f);
  SetTextAlign(b.dc, TA_UPDATECP | TA_TOP);
  MoveTo(b.dc, 3, 2);
  const char* words[] = {"Wort", " ", "Satz"};
  int x = 3;
  for (const char* w : words) {
    const int n = static_cast<int>(std::strlen(w));
    // The point (99, 99) lies outside the 48 by 20 surface, so text placed there by mistake would
    // leave no ink for the checks below.
    TextOut(b.dc, 99, 99, w, n);  // the position comes from the pen
    x += LOWORD(GetTextExtent(b.dc, w, n));
    // The pen's x is in the low word and its y in the high word. Only x moves; y stays at 2.
    EXPECT_EQ(GetCurrentPosition(b.dc), static_cast<DWORD>(MAKELONG(x, 2))) << w;
  }
  EXPECT_EQ(Ink(b.dc, 48, 20).left, 3);
  EXPECT_EQ(Ink(b.dc, 48, 20).top, 2);
  // Right-aligned, the text ends at the pen and the pen moves to its start.
  Bits r(48, 20);
  SelectObject(r.dc, f);
  SetTextAlign(r.dc, TA_UPDATECP | TA_RIGHT | TA_TOP);
  MoveTo(r.dc, 40, 0);
  TextOut(r.dc, 0, 0, "Seite", 5);
  const int width = LOWORD(GetTextExtent(r.dc, "Seite", 5));
  EXPECT_EQ(GetCurrentPosition(r.dc), static_cast<DWORD>(MAKELONG(40 - width, 0)));
  EXPECT_EQ(Ink(r.dc, 48, 20).left, 40 - width);
  SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(r.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(GdiText, OpaqueAndClippedOutput) {
  Bits b(20, 20);
  HFONT f = Font(16);
  SelectObject(b.dc, f);
  SetTextColor(b.dc, kRed);
  SetBkColor(b.dc, kBlue);
  // The text starts at x = 4, so a fills columns 4 to 10, column 11 shows the background and b
  // begins at 12. The clip edge at 13 leaves one column of b.
  RECT rect{2, 2, 13, 18};
  ASSERT_TRUE(ExtTextOut(b.dc, 4, 2, ETO_OPAQUE | ETO_CLIPPED, &rect, "ab", 2, nullptr));
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 1, 20, 3}), Rows({"....................", "..bbrrrrrrrbr......."}));
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 17, 20, 19}), Rows({"..bbbbbbbbbbb.......", "...................."}));

  // Without the options and in transparent mode only the glyphs are drawn.
  PatBlt(b.dc, 0, 0, 20, 20, BLACKNESS);
  SetBkMode(b.dc, TRANSPARENT);
  // The rectangle is passed without its options and must have no effect: the glyph is drawn at (0,
  // 0), outside it.
  ExtTextOut(b.dc, 0, 0, 0, &rect, "a", 1, nullptr);
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 0, 9, 1}), "rrrrrrr##\n");
  // An opaque rectangle with no text erases.
  ExtTextOut(b.dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  EXPECT_EQ(GetPixel(b.dc, 2, 2), kBlue);
  // A pixel outside the rectangle keeps the black from before.
  EXPECT_EQ(GetPixel(b.dc, 15, 19), RGB(0, 0, 0));
  // Distances given per byte override the widths.
  PatBlt(b.dc, 0, 0, 20, 20, WHITENESS);
  // Each box is one pixel short of the distance given for it: a gets 3 and fills columns 0 and 1,
  // b starts at 3, gets 9 and fills columns 3 to 10.
  const int dx[] = {3, 9};
  SetBkMode(b.dc, OPAQUE);
  SetBkColor(b.dc, RGB(255, 255, 255));
  ExtTextOut(b.dc, 0, 0, 0, nullptr, "ab", 2, dx);
  EXPECT_EQ(gdi_test::Picture(b.dc, RECT{0, 0, 12, 1}), "rr.rrrrrrrr.\n");
  SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// 13 * 300 / 72 is 54.17 and gives 54, while 10.5 gives 11 and -0.5 gives -1. A zero divisor and a
// result too large for an int (0x40000000 * 4) also give -1, so -1 alone does not tell a failure
// from a true result.
TEST(GdiText, MulDivRoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, result;
  } const cases[] = {
      {10, 72, 96, 8},   {-10, 72, 96, -8}, {16, 72, 96, 12}, {1, 1, 2, 1},  {-1, 1, 2, -1}, {1, -1, 2, -1},
      {5, 0, 3, 0},      {12, 300, 72, 50}, {13, 300, 72, 54}, {1, 1, 0, -1}, {0x40000000, 4, 1, -1},
      {-7, -3, 2, 11},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(GdiFreeType, DejaVuSansSmoke) {
  HDC dc = gdi::CreateMeasuringDC(gdi::FontDevice::FreeType);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  HFONT f = Font(-16, 0, "DejaVu Sans");
  SelectObject(dc, f);
  char face[LF_FACESIZE];
  // The count leaves out the terminating null: "DejaVu Sans" has 11 characters.
  EXPECT_EQ(GetTextFace(dc, sizeof face, face), 11);
  EXPECT_STREQ(face, "DejaVu Sans");
  int16_t widths[256];
  ASSERT_TRUE(GetCharWidth(dc, 0, 255, widths));
  for (int c = 'A'; c <= 'z'; ++c) EXPECT_GT(widths[c], 0) << c;
  EXPECT_GT(widths['W'], widths['i']);
  // The extent is the plain sum of the widths, with no kerning between the letters.
  EXPECT_EQ(LOWORD(GetTextExtent(dc, "Wii", 3)), widths['W'] + 2 * widths['i']);
  EXPECT_GT(widths[0xE9], 0);  // é through code page 1252
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // A negative height asks for the size of the characters without internal leading, so the cell
  // may come out taller than 16.
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_LE(tm.tmHeight, 22);
  // Another DC measures the same.
  HDC again = gdi::CreateMeasuringDC(gdi::FontDevice::FreeType);
  SelectObject(again, f);
  int16_t second[256];
  GetCharWidth(again, 0, 255, second);
  // Copied into vectors so that the contents are compared; the bare arrays would compare as
  // addresses.
  EXPECT_EQ(std::vector<int16_t>(widths, widths + 256), std::vector<int16_t>(second, second + 256));
  DeleteDC(again);
  DeleteDC(dc);
  DeleteObject(f);
}

TEST(GdiFreeType, GlyphsStayInTheirCells) {
  // FreeType is the screen's device only while b is made. It is set back at once, so that surfaces
  // made later get fixed metrics again.
  gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
  Bits b(80, 24);
  gdi::SetScreenFontDevice(gdi::FontDevice::FixedMetric);
  HFONT f = Font(-16, 0, "DejaVu Sans");
  SelectObject(b.dc, f);
  int16_t widths[256];
  GetCharWidth(b.dc, 0, 255, widths);
  TextOut(b.dc, 10, 2, "l", 1);  // a narrow upright glyph: its ink lies inside its advance
  const RECT ink = Ink(b.dc, 80, 24);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + widths['l']);
  EXPECT_GT(ink.bottom, ink.top);
  // The second glyph starts where the first one's advance ends.
  PatBlt(b.dc, 0, 0, 80, 24, WHITENESS);
  TextOut(b.dc, 10, 2, "ll", 2);
  const RECT two = Ink(b.dc, 80, 24);
  // Both right edges belong to the same glyph, so their distance is the advance alone, whatever
  // blank space the glyph has at its sides.
  EXPECT_EQ(two.right - ink.right, widths['l']);
  SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

}  // namespace
