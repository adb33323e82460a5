#include "windows/displaychar.h"

#include <array>

#include "platform/dusmora/settings.h"

namespace {

constexpr std::array<uint8_t, 256> InitialMap() {
  std::array<uint8_t, 256> map{};
  for (int b = 0; b < 256; ++b) map[b] = static_cast<uint8_t>(b);
  // Control bytes without a sign of their own show as an inverted question mark.
  for (int b = 0x01; b <= 0x1B; ++b) map[b] = 0xBF;
  map[0x0A] = 0xB6;  // LF: pilcrow
  map[0x0D] = ' ';   // CR
  map[0x10] = 0x9B;  // run delimiters of control mode shown as those of normal mode
  map[0x11] = 0x8B;
  map[0x12] = '/';
  map[0x1C] = '/';   // alternate-language prefix
  map[0x1D] = ':';   // control-mode flag
  map[0x1E] = 0xAB;  // segment-marker delimiters of control mode
  map[0x1F] = 0xBB;
  return map;
}

// Constant-initialised, so it is complete before any code can read it.
constinit std::array<uint8_t, 256> g_Map = InitialMap();

}  // namespace

const std::array<uint8_t, 256>& DisplayCharMap = g_Map;

bool SetDisplayChar(uint8_t code, uint8_t glyph) {
  const bool changed = g_Map[code] != glyph;
  g_Map[code] = glyph;
  return changed;
}

namespace {

// Per script 0..4: the glyphs of 0x1E, 0x1F, 0x10 and 0x11, lead byte first.
constexpr uint8_t kDbcsGlyphs[5][4][2] = {
    {{0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}},
    {{0x81, 0xE1}, {0x81, 0xE2}, {0x81, 0x84}, {0x81, 0x83}},  // Japanese
    {{0xA1, 0xB6}, {0xA1, 0xB7}, {0xA1, 0xB5}, {0xA1, 0xB4}},  // Simplified Chinese
    {{0xA1, 0x6D}, {0xA1, 0x6E}, {0xA1, 0xE1}, {0xA1, 0xE0}},  // Traditional Chinese
    {{0xA1, 0xEC}, {0xA1, 0xED}, {0xA3, 0xBE}, {0xA3, 0xBC}},  // Korean
};

}  // namespace

const uint8_t* DbcsDelimiterGlyph(int script, uint8_t code) {
  int index = -1;
  switch (code) {
    case 0x1E: index = 0; break;
    case 0x1F: index = 1; break;
    case 0x10: index = 2; break;
    case 0x11: index = 3; break;
    default: break;
  }
  if (script < 1 || script > 4 || index < 0) return kDbcsGlyphs[0][0];
  return kDbcsGlyphs[script][index];
}

int UpdateDisplayChars() {
  const ct_Settings& settings = GetSettings();
  SetDisplayChar(' ', settings.b_GlyphBlank);
  SetDisplayChar('\n', settings.b_GlyphLineFeed);
  return SetDisplayChar('\t', settings.b_GlyphTab) ? 1 : 0;
}
