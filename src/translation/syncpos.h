// The relative place of a cursor in its segment, as partner windows hand it
// each other: the column scaled to 10000 per segment length, plus one so
// that column 0 stays apart from the code 0.
#pragma once

#include <cstdint>

namespace syncpos {

// The code a window sends for column col of a segment of length len; an
// empty segment sends the code of column 0.
inline uint16_t CodeOf(uint16_t col, uint16_t len) {
  if (len == 0) return 1;
  return static_cast<uint16_t>(static_cast<int32_t>(col) * 10000 / static_cast<int32_t>(len) + 1);
}

// The column a code names in a segment of length len: codes 1..0xFFF7 scale,
// the others (the named codes -1 .. -8, and 0) give column 0. A result
// outside the segment is the caller's to clamp; an empty segment gives 0.
inline int16_t ColumnOf(uint16_t code, uint16_t len) {
  if (code < 1 || code > 0xFFF7 || len == 0) return 0;
  const int32_t col = static_cast<int32_t>(static_cast<uint32_t>(len) * code / 10000);
  const int16_t c = static_cast<int16_t>(col);
  return c < 0 ? 0 : c;
}

}  // namespace syncpos
