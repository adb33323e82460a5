#include "windows/displaychar.h"

#include <array>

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
