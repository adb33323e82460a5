// Hit testing on a display line: the pixel offset of a column and the
// column boundary nearest to a pixel offset, both from a start column (the
// first column a horizontally scrolled window shows).
#include "engine/txtrows.h"
#include "engine/txtrows_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

ct_TextPos ct_TxtRows::HitLineEnd(uint16_t line) {
  if (HasLine(static_cast<uint16_t>(line + 1)) != 0) return LineStart(static_cast<uint16_t>(line + 1));
  return LastCharPos();
}

// Counted as the line index counts columns (from the line's start with the
// prefix flag), so a line that begins with a 0x1C pair counts the pair once.
bool ct_TxtRows::StepToStartCol(uint16_t line, int16_t startCol, ct_TextPos end) {
  SetPos(LineStart(line), 1);
  for (int16_t k = 0; k < startCol; ++k) {
    Next(1);
    if (u_EndFlag != 0 || GetPos() >= end) return false;
  }
  AlignToCharStart();
  return true;
}

int32_t ct_TxtRows::XOfCol(uint16_t line, int16_t column, int16_t startCol) {
  StreamKeeper keep(*this);
  const int32_t columns = int32_t{column} - startCol;
  if (columns < 0) return engine::kColLeftOfStart;
  SetPos(LineStart(line), 1);
  for (int16_t k = 0; k < startCol; ++k) {
    Next(1);
    KB_REQUIRE(u_EndFlag == 0, kb::mod::TxtRows, 810);
  }
  AlignToCharStart();
  int32_t x = 0;
  for (int32_t k = 0; k < columns; ++k) {
    x += MeasureChar(true).i_Width;
    Next(0);
    KB_REQUIRE(u_EndFlag == 0, kb::mod::TxtRows, 909);
  }
  return x;
}

int16_t ct_TxtRows::ColAtX(uint16_t line, int16_t startCol, int32_t x) {
  const ct_TextPos end = HitLineEnd(line);
  StreamKeeper keep(*this);
  if (!StepToStartCol(line, startCol, end)) return startCol;
  int16_t col = startCol;
  while (x > 0) {
    const int32_t w = MeasureChar(true).i_Width;
    // The left half of a character gives its column, the right half the next.
    if (w / 2 > x) return col;
    Next(0);
    if (u_EndFlag != 0 || GetPos() >= end) return static_cast<int16_t>(-col);
    ++col;
    x -= w;
  }
  return col;
}
