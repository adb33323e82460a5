// Between positions and display lines: the line holding a position, the
// column of a position in its line, where a line ends and how long it is.
#include "engine/txtrows.h"
#include "engine/txtrows_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

// Converts between text positions and display lines by searching the ascending line starts, then
// counting stream steps from the start of the line found. LineOfPos can first extend the layout to
// a position behind the last known start, and CountColumns then walks the stream to that position.
// Columns are counted with the prefix flag set, so PosOfLineCol has to step the same way to invert
// them.
uint16_t ct_TxtRows::LineOfPos(ct_TextPos pos, uint16_t layOut) {
  uint16_t n = LineCount();
  if (layOut != 0 && u_LayoutComplete == 0 && pos >= LineStart(n)) {
    ct_TextPos from = LineStart(n);
    ct_TextPos to = pos;
    Layout(&from, &to, 0, engine::kAnyLines);
    n = LineCount();
  }
  if (pos <= LineStart(1)) return 1;
  // The first of several lines that start at pos.
  auto firstOfRun = [&](uint16_t l) {
    while (l > 1 && LineStart(l) == pos && LineStart(static_cast<uint16_t>(l - 1)) == pos) --l;
    return l;
  };
  if (pos >= LineStart(n)) return firstOfRun(n);
  // Here LineStart(lo) <= pos < LineStart(hi).
  uint16_t lo = 1;
  uint16_t hi = n;
  for (;;) {
    // mid stays below hi, so mid + 1 is an indexed line. With lo 1 and hi 9, mid is 5; once hi is
    // lo + 1, mid equals lo and the test below must match.
    const auto mid = static_cast<uint16_t>(lo + (hi - lo) / 2);
    const ct_TextPos next = LineStart(static_cast<uint16_t>(mid + 1));
    if (pos >= LineStart(mid) && pos < next) return firstOfRun(mid);
    if (pos >= next)
      lo = mid;
    else
      hi = mid;
  }
}

bool ct_TxtRows::CountColumns(uint16_t line, ct_TextPos pos, uint16_t& columns) {
  SetPos(LineStart(line), 1);
  columns = 0;
  while (GetPos() < pos) {
    Next(1);
    if (u_EndFlag != 0) return false;
    ++columns;
  }
  return true;
}

uint16_t ct_TxtRows::LineColOfPos(ct_TextPos pos, uint16_t* line, uint16_t* column) {
  StreamKeeper keep(*this);
  if (IsValidPos(pos) == 0) {
    SetPos(pos, 1);
    pos = GetPos();
  }
  *line = LineOfPos(pos, 1);
  const bool counted = CountColumns(*line, pos, *column);
  KB_REQUIRE(counted, kb::mod::TxtRows, 175);
  return 1;
}

uint16_t ct_TxtRows::ColInLine(ct_TextPos pos) {
  StreamKeeper keep(*this);
  const uint16_t line = LineOfPos(pos, 1);
  uint16_t column = 0;
  // For pos 5 inside a double-byte character at columns 4 and 5, the stream steps from 4 to 6 and
  // so ends behind pos.
  const bool counted = CountColumns(line, pos, column);
  KB_REQUIRE(counted, kb::mod::TxtRows, 256);
  // pos inside a character, or on one that is not shown.
  if (GetPos() != pos) return 0;
  return column;
}

ct_TextPos ct_TxtRows::PosOfLineCol(uint16_t line, int16_t column) {
  KB_REQUIRE(column >= 0, kb::mod::TxtRows, 275);
  KB_REQUIRE(line >= 1 && line <= LineCount(), kb::mod::TxtRows, 276);
  SetPos(LineStart(line), 1);
  for (int16_t k = 0; k < column; ++k) {
    Next(1);
    KB_REQUIRE(u_EndFlag == 0, kb::mod::TxtRows, 282);
  }
  return GetPos();
}

// No StreamKeeper here: the stream is left standing on the position returned.
ct_TextPos ct_TxtRows::LineEndPos(uint16_t line) {
  if (HasLine(static_cast<uint16_t>(line + 1)) != 0) {
    SetPos(LineStart(static_cast<uint16_t>(line + 1)), 1);
    PrevChar();
    return GetPos();
  }
  const ct_TextPos last = LastCharPos();
  SetPos(last, 1);
  return last;
}

int16_t ct_TxtRows::LineLength(uint16_t line) {
  KB_REQUIRE(line >= 1, kb::mod::TxtRows, 109);
  KB_REQUIRE(line <= LineCount(), kb::mod::TxtRows, 110);
  StreamKeeper keep(*this);
  int32_t steps = 0;
  if (HasLine(static_cast<uint16_t>(line + 1)) != 0) {
    const ct_TextPos next = LineStart(static_cast<uint16_t>(line + 1));
    SetPos(LineStart(line), 1);
    KB_REQUIRE(GetPos() < next, kb::mod::TxtRows, 120);
    do {
      Next(1);
      KB_REQUIRE(u_EndFlag == 0, kb::mod::TxtRows, 127);
      ++steps;
    } while (GetPos() < next);
  } else {
    SetPos(LineStart(line), 1);
    do {
      Next(1);
      ++steps;
    } while (u_EndFlag == 0);
  }
  // The line's last character is not counted: a line of "abc" and a line feed takes four steps and
  // has length 3. The last line gives the same, since the step that raises u_EndFlag counts too.
  return static_cast<int16_t>(steps - 1);
}
