// Moves of the cursor by column, character, display line and segment.
#include <algorithm>

#include "engine/cursor.h"
#include "engine/viewpos.h"

// The target is an int, so it can fall below zero and be clipped: from column 3, n = 5 gives -2,
// the cursor goes to column 0 and 3 is returned.
uint16_t ct_Cursor::ColumnsLeft(uint16_t n) {
  uint16_t line = 0;
  uint16_t col = 0;
  GetText()->LineColOfPos(GetTextPos(), &line, &col);
  i_PrefCol = engine::kPrefColNone;
  int target = col - n;
  if (target < 0) {
    n = col;
    target = 0;
  }
  GoLineCol(line, static_cast<int16_t>(target));
  return n;
}

uint16_t ct_Cursor::ColumnsRight(uint16_t n) {
  uint16_t line = 0;
  uint16_t col = 0;
  ct_TxtRows* text = GetText();
  text->LineColOfPos(GetTextPos(), &line, &col);
  int target = col + n;
  const int16_t last = text->LineLength(line);
  KB_REQUIRE(last >= 0, kb::mod::Cursor, 171);
  i_PrefCol = engine::kPrefColNone;
  // The overshoot comes off n: at column 7 with last = 9, n = 5 aims at 12, overshoots by 3 and
  // returns 2. A column already beyond last would give a negative count, hence the floor of 0.
  if (target > last) {
    n = static_cast<uint16_t>(std::max(0, n - (target - last)));
    target = last;
  }
  GoLineCol(line, static_cast<int16_t>(target));
  return n;
}

uint16_t ct_Cursor::CharsLeft(uint16_t n) {
  uint16_t done = 0;
  for (; done < n; ++done) {
    // A zero here means column 0, so the step goes to the end of the line above, and that crossing
    // counts as one character.
    if (ColumnsLeft(1) != 0) continue;
    if (ViewLinesUp(1) == 0) break;
    GoLineEnd();
  }
  return done;
}

uint16_t ct_Cursor::CharsRight(uint16_t n) {
  uint16_t done = 0;
  for (; done < n; ++done) {
    if (ColumnsRight(1) != 0) continue;
    if (ViewLinesDown(1) == 0) break;
    GoLineStart();
  }
  return done;
}

namespace {

// The common part of the two vertical moves; move is Up or Down of the line
// position.
template <class Move>
uint16_t MoveLines(ct_Cursor& cursor, Move move, bool up) {
  uint16_t line = 0;
  uint16_t col = 0;
  cursor.GetText()->LineColOfPos(cursor.GetTextPos(), &line, &col);
  ct_ViewPos at(cursor.po_View, cursor.u_Part, line);
  const uint16_t moved = move(at);
  // The part has to change first, because the line number and its length belong to the part where
  // the move ended.
  cursor.SetPart(at.u_Part);
  line = at.u_Line;
  int wanted = col;
  // A remembered column is used up here and stored again below only if the new line is too short.
  // From column 12 onto a line with last = 5, the cursor stands in 5 and remembers 12; a next line
  // with last = 20 puts it back in 12.
  if (cursor.i_PrefCol >= 0) {
    wanted = cursor.i_PrefCol;
    cursor.i_PrefCol = engine::kPrefColNone;
  }
  const int16_t last = cursor.GetText()->LineLength(line);
  // wanted is never negative, so a negative length always enters this branch and is caught.
  if (last < wanted) {
    if (up)
      KB_REQUIRE(last >= 0, kb::mod::Cursor, 251);
    else
      KB_REQUIRE(last >= 0, kb::mod::Cursor, 283);
    cursor.i_PrefCol = static_cast<int16_t>(wanted);
    wanted = last;
  }
  cursor.GoLineCol(line, static_cast<int16_t>(wanted));
  return moved;
}

}  // namespace

uint16_t ct_Cursor::ViewLinesUp(uint16_t n) {
  return MoveLines(*this, [n](ct_ViewPos& at) { return at.Up(n); }, true);
}

uint16_t ct_Cursor::ViewLinesDown(uint16_t n) {
  return MoveLines(*this, [n](ct_ViewPos& at) { return at.Down(n); }, false);
}

uint16_t ct_Cursor::GoLine(uint32_t a, int16_t c) {
  const uint16_t head = po_View->First();
  ct_ViewPos at(po_View, head, po_View->GetLaidOutLines(head) != 0 ? 1 : 0);
  at.GoTo(a);
  SetPart(at.u_Part);
  ct_TxtRows* text = GetText();
  const int16_t last = text->LineLength(at.u_Line);
  KB_REQUIRE(last >= 0, kb::mod::Cursor, 640);
  KB_REQUIRE(c >= 0, kb::mod::Cursor, 641);
  // The clipped column is remembered, not c: c = 30 with last = 12 stores 12.
  i_PrefCol = std::min(last, c);
  SetPos(text->PosOfLineCol(at.u_Line, i_PrefCol));
  return 1;
}

uint16_t ct_Cursor::NextSeg() {
  i_PrefCol = engine::kPrefColNone;
  const uint16_t s = GetTextPos().u_Seg;
  if (s < GetText()->GetSegCount()) {
    SetPos(ct_TextPos{static_cast<uint16_t>(s + 1), 0});  // the stream passes hidden ones
    return 1;
  }
  const uint16_t next = po_View->Next(u_Part);
  if (next == 0) return 0;
  SetPartPos(next, 1, 0);
  return 1;
}

uint16_t ct_Cursor::PrevVisibleSeg() {
  i_PrefCol = engine::kPrefColNone;
  ct_TxtRows* text = GetText();
  for (uint16_t s = GetTextPos().u_Seg; s > 1; --s) {
    if (text->IsSegHidden(static_cast<uint16_t>(s - 1))) continue;
    const ct_TextPos start{static_cast<uint16_t>(s - 1), 0};
    text->SetPos(start, 1);
    // The base setter avoids Normalize, which could move the cursor off a hidden first character.
    ct_ViewTP::SetPos(start);
    return 1;
  }
  const uint16_t prev = po_View->Prev(u_Part);
  if (prev == 0) return 0;
  SetPartPos(prev, po_View->GetText(prev)->GetSegCount(), 0);
  return 1;
}
