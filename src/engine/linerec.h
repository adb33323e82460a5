// One display line: its start and a word whose bit 15 asks for a repaint and
// whose 15 lower bits hold a signed row displacement for the text windows.
#pragma once

#include <cstdint>

#include "engine/textpos.h"

struct ct_LineRec {
  ct_TextPos tp_Start{};
  uint16_t u_Word = 0;
};

namespace engine {
inline constexpr uint16_t kLineRepaint = 0x8000;
}
