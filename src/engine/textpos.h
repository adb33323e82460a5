// A place in a text: segment from 1 (0: no position) and the byte column
// inside it. Positions order by segment (unsigned), then column (signed), so
// (3, -1) lies before (3, 0).
#pragma once

#include <compare>
#include <cstdint>

struct ct_TextPos {
  uint16_t u_Seg = 0;
  int16_t i_Col = 0;

  friend constexpr auto operator<=>(const ct_TextPos&, const ct_TextPos&) = default;
};
static_assert(sizeof(ct_TextPos) == 4);
