#include <gtest/gtest.h>

#include <cstdint>

#include "windows/displaychar.h"

namespace {

// The glyph each control byte shows at start-up; every other byte shows itself.
struct Glyph {
  uint8_t code;
  uint8_t shown;
};
constexpr Glyph kControlGlyphs[] = {
    {0x00, 0x00}, {0x01, 0xBF}, {0x02, 0xBF}, {0x03, 0xBF}, {0x04, 0xBF}, {0x05, 0xBF}, {0x06, 0xBF},
    {0x07, 0xBF}, {0x08, 0xBF}, {0x09, 0xBF}, {0x0A, 0xB6}, {0x0B, 0xBF}, {0x0C, 0xBF}, {0x0D, ' '},
    {0x0E, 0xBF}, {0x0F, 0xBF}, {0x10, 0x9B}, {0x11, 0x8B}, {0x12, '/'},  {0x13, 0xBF}, {0x14, 0xBF},
    {0x15, 0xBF}, {0x16, 0xBF}, {0x17, 0xBF}, {0x18, 0xBF}, {0x19, 0xBF}, {0x1A, 0xBF}, {0x1B, 0xBF},
    {0x1C, '/'},  {0x1D, ':'},  {0x1E, 0xAB}, {0x1F, 0xBB},
};

TEST(DisplayCharMap, InitialGlyphs) {
  for (const Glyph& g : kControlGlyphs) EXPECT_EQ(DisplayCharMap[g.code], g.shown) << int(g.code);
  for (int b = 0x20; b < 256; ++b) EXPECT_EQ(DisplayCharMap[b], b) << b;
}

TEST(DisplayCharMap, SetDisplayCharReportsAChangeAndReadersSeeIt) {
  struct Case {
    uint8_t code;
    uint8_t glyph;
    bool changed;
  };
  // Blank shown as a middle dot, LF as a pilcrow (its start-up glyph), tab as a guillemet, then back.
  const Case cases[] = {
      {' ', 0xB7, true},  {' ', 0xB7, false}, {0x0A, 0xB6, false}, {0x09, 0xBB, true},
      {0x09, 0xBB, false}, {' ', ' ', true},  {0x09, 0xBF, true},  {0xFF, 0xFF, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetDisplayChar(c.code, c.glyph), c.changed) << int(c.code) << " -> " << int(c.glyph);
    EXPECT_EQ(DisplayCharMap[c.code], c.glyph);
  }
  // Only the entries named changed, and they are back as they started.
  for (const Glyph& g : kControlGlyphs) EXPECT_EQ(DisplayCharMap[g.code], g.shown) << int(g.code);
  for (int b = 0x20; b < 256; ++b) EXPECT_EQ(DisplayCharMap[b], b) << b;
}

}  // namespace
