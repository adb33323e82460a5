// Cursor movement commands and the three placements of the view around the
// cursor. The commands only move the cursor (and the block end while marking);
// repainting and scrolling the cursor into view follow with UM_REDRAW, except
// for the two line scrolls and the placements, which move the view
// themselves.
#include "windows/wintext.h"

#include "app/messages.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"

namespace {

// The attribute bits of segment-marker and tag characters.
constexpr uint8_t kMarkupBits = engine::kAttrMarker | engine::kAttrTag;

// A 32-bit count of lines moved as the 16-bit result of a command; a move
// that went somewhere never answers 0.
int16_t MovedResult(uint32_t moved) { return static_cast<int16_t>(moved > 0x7FFF ? 0x7FFF : moved); }

}  // namespace

// The common end of most commands here. While marking is on, the block end is pulled to the cursor
// even when moved is 0. The count is cut to what 16 signed bits hold, so a move of 40000 lines
// answers 32767.
int16_t ct_WinText::FollowBlock(uint32_t moved) {
  if (u_Marking != 0) ExtendBlock();
  return MovedResult(moved);
}

// Covers a 32-bit distance with the cursor's 16-bit steps: 70000 lines go as 65535 and then 4465.
// The sum counts the lines really moved, which may be fewer than n.
uint32_t ct_WinText::LinesUp(uint32_t n) {
  uint32_t moved = 0;
  while (n > 0) {
    const uint16_t step = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    const uint16_t done = o_Cursor.ViewLinesUp(step);
    moved += done;
    // A step that falls short means no more lines lie in this direction, so the rest of n is
    // dropped.
    if (done < step) break;
    n -= step;
  }
  return moved;
}

uint32_t ct_WinText::LinesDown(uint32_t n) {
  uint32_t moved = 0;
  while (n > 0) {
    const uint16_t step = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    const uint16_t done = o_Cursor.ViewLinesDown(step);
    moved += done;
    if (done < step) break;
    n -= step;
  }
  return moved;
}

int16_t ct_WinText::CursorLeft() { return FollowBlock(o_Cursor.CharsLeft(1)); }
int16_t ct_WinText::CursorRight() { return FollowBlock(o_Cursor.CharsRight(1)); }
int16_t ct_WinText::CursorUp() { return FollowBlock(o_Cursor.ViewLinesUp(1)); }
int16_t ct_WinText::CursorDown() { return FollowBlock(o_Cursor.ViewLinesDown(1)); }

// Answers 1 even when the cursor already stood at the start; GoViewStart gives no distance to
// report.
int16_t ct_WinText::TextStart() {
  o_Cursor.GoViewStart();
  return FollowBlock(1);
}

int16_t ct_WinText::TextEnd() {
  o_Cursor.GoViewEnd();
  return FollowBlock(1);
}

int16_t ct_WinText::WindowTop() {
  const uint32_t line = o_Cursor.GetAbsLine();
  const uint32_t top = o_Top.GetAbsLine();
  return FollowBlock(line > top ? LinesUp(line - top) : 0);
}

int16_t ct_WinText::WindowBottom() {
  const uint32_t line = o_Cursor.GetAbsLine();
  const uint32_t bottom = o_Bottom.GetAbsLine();
  return FollowBlock(bottom > line ? LinesDown(bottom - line) : 0);
}

// A page is one line less than the window's rows: 25 rows move the cursor 24 lines. With 0 or 1
// rows it stays and the answer is 0.
int16_t ct_WinText::PageUp() { return FollowBlock(u_Rows > 1 ? o_Cursor.ViewLinesUp(u_Rows - 1) : 0); }
int16_t ct_WinText::PageDown() { return FollowBlock(u_Rows > 1 ? o_Cursor.ViewLinesDown(u_Rows - 1) : 0); }

int16_t ct_WinText::WordLeft() { return FollowBlock(o_Cursor.WordsLeft(1)); }
int16_t ct_WinText::WordEnd() { return FollowBlock(o_Cursor.WordEndsRight(1)); }
int16_t ct_WinText::WordRight() { return FollowBlock(o_Cursor.WordsRight(1)); }

// A nonzero flag carries the cursor on past leading marker and tag characters to the first one
// that is neither. The break ends the loop where no further column can be reached.
int16_t ct_WinText::LineStart(int16_t flag) {
  o_Cursor.GoLineStart();
  while (flag != 0 && (o_Cursor.GetAttr() & kMarkupBits) != 0)
    if (o_Cursor.ColumnsRight(1) == 0) break;
  return FollowBlock(1);
}

// With a nonzero flag the cursor goes back over markup and the line feed and stops on the first
// character that is neither.
int16_t ct_WinText::LineEnd(int16_t flag) {
  o_Cursor.GoLineEnd();
  while (flag != 0 && ((o_Cursor.GetAttr() & kMarkupBits) != 0 || o_Cursor.GetChar() == '\n'))
    if (o_Cursor.ColumnsLeft(1) == 0) break;
  return FollowBlock(1);
}

int16_t ct_WinText::SegmentStart(int16_t flag) {
  // Part and segment are noted before the cursor moves, since the loop below needs them to tell
  // when it has left the segment.
  const uint16_t part = o_Cursor.u_Part;
  const uint16_t seg = o_Cursor.GetTextPos().u_Seg;
  o_Cursor.GoSegStart();
  while (flag != 0 && (o_Cursor.GetAttr() & kMarkupBits) != 0) {
    if (o_Cursor.CharsRight(1) == 0) break;
    // In a segment of nothing but markup the step leads into the next segment. One step back keeps
    // the cursor on the last character of its own.
    if (!InSegment(part, seg)) {
      o_Cursor.CharsLeft(1);
      break;
    }
  }
  return FollowBlock(1);
}

int16_t ct_WinText::SegmentEnd(int16_t flag) {
  const uint16_t part = o_Cursor.u_Part;
  const uint16_t seg = o_Cursor.GetTextPos().u_Seg;
  o_Cursor.GoSegEnd();
  // A filter may hide the segment's last characters: the cursor then stands
  // in the next segment, and comes back onto the last shown character
  // unless that is a marker character.
  if (!InSegment(part, seg)) {
    o_Cursor.CharsLeft(1);
    if ((o_Cursor.GetAttr() & engine::kAttrMarker) == 0) o_Cursor.CharsRight(1);
  }
  // Back over the closing marker, but never into the segment before: a
  // segment of only its marker ends on its first character.
  while ((o_Cursor.GetAttr() & engine::kAttrMarker) != 0) {
    if (o_Cursor.CharsLeft(1) == 0) break;
    // Here the marker was the segment's first character. The return leaves the cursor on it and
    // skips the tag loop and the final step right, which would move it again.
    if (!InSegment(part, seg)) {
      o_Cursor.CharsRight(1);
      return FollowBlock(1);
    }
  }
  while (flag != 0 && (o_Cursor.GetAttr() & engine::kAttrTag) != 0) {
    if (!InSegment(part, seg)) break;
    if (o_Cursor.CharsLeft(1) == 0) break;
  }
  // The loops stop on the last character that is to lie before the cursor, so one step right puts
  // the cursor behind it. A cursor outside the segment is not moved.
  if (InSegment(part, seg)) o_Cursor.CharsRight(1);
  return FollowBlock(1);
}

// Both numbers are needed: each part has its own text with its own segments, so segment 5 of one
// part is not segment 5 of another.
bool ct_WinText::InSegment(uint16_t part, uint16_t seg) const {
  return o_Cursor.u_Part == part && o_Cursor.GetTextPos().u_Seg == seg;
}

// The answer tells whether the cursor moved, not whether the view did: the scroll is sent even
// when the cursor is already on the first line. The block follows before SendMessage, which
// returns only when the scroll has been handled.
int16_t ct_WinText::ScrollLineUp() {
  const uint16_t moved = o_Cursor.ViewLinesUp(1);
  const int16_t result = FollowBlock(moved);
  SendMessage(HWindow, WM_VSCROLL, SB_LINEUP, 0);
  return result;
}

int16_t ct_WinText::ScrollLineDown() {
  const uint16_t moved = o_Cursor.ViewLinesDown(1);
  const int16_t result = FollowBlock(moved);
  SendMessage(HWindow, WM_VSCROLL, SB_LINEDOWN, 0);
  return result;
}

// Marking may run backwards, so the earlier of anchor and end is chosen. FollowBlock is left out
// on purpose: while marking it would pull the block end to the cursor and so change the very block
// being visited.
int16_t ct_WinText::BlockStart() {
  if (o_Block.u_State != engine::kSelRange) return 0;
  o_Cursor.AssignViewTP(o_Block.o_Anchor > o_Block.o_End ? o_Block.o_End : o_Block.o_Anchor);
  return 1;
}

int16_t ct_WinText::BlockEnd() {
  if (o_Block.u_State != engine::kSelRange) return 0;
  o_Cursor.AssignViewTP(o_Block.o_Anchor > o_Block.o_End ? o_Block.o_Anchor : o_Block.o_End);
  return 1;
}

int16_t ct_WinText::GotoRow(uint16_t n) {
  const uint32_t line = o_Cursor.GetAbsLine();
  const uint32_t moved = line < n ? LinesDown(n - line) : LinesUp(line - n);
  if (moved != 0) o_Cursor.GoLineStart();
  return FollowBlock(moved);
}

int16_t ct_WinText::GotoSegment(uint16_t n) {
  // Segments count from 1 within the text of the cursor's part. A number outside the range leaves
  // cursor and block untouched.
  if (n == 0 || n > CursorText()->GetSegCount()) return 0;
  o_Cursor.SetSegCol(n, 0);
  o_Cursor.SkipBlanks(1);
  return FollowBlock(1);
}

// ---- placing the view around the cursor ----

int16_t ct_WinText::MoveViewTo(const ct_ViewPos& wanted) {
  int16_t count = 0;
  if (o_Top > wanted) {
    while (wanted < o_Top) {
      if (o_Top.Up(1) == 0) break;
      o_Bottom.Up(1);
      ++count;
    }
  } else {
    while (wanted > o_Top) {
      if (o_Top.Down(1) == 0) break;
      o_Bottom.Down(1);
      --count;
    }
  }
  return count;
}

void ct_WinText::ShiftView(int16_t count) {
  ShiftRows(count, u_FirstVisiblePart, u_LastVisiblePart);
  ScrollRows(0);
}

int16_t ct_WinText::CursorRowToTop() {
  const ct_ViewPos c(o_Cursor);
  // With the cursor's row already on top there is nothing to shift, and the command still counts
  // as done.
  if (c == o_Top) return 1;
  ShiftView(MoveViewTo(c));
  return 1;
}

// Centres the marked range, or without one the cursor's segment. a is its first row, b the limit
// behind it; the answer is 0 when the two leave no row free in the window.
int16_t ct_WinText::PlaceViewAroundCursor() {
  ct_ViewPos a(o_Cursor);
  ct_ViewTP t(o_View);
  if (o_Block.u_State != engine::kSelRange) {
    t.Assign(o_Cursor);
    t.NextSeg();
  } else {
    const bool anchorFirst = !(o_Block.o_Anchor > o_Block.o_End);
    a.AssignViewTP(anchorFirst ? o_Block.o_Anchor : o_Block.o_End);
    t.Assign(anchorFirst ? o_Block.o_End : o_Block.o_Anchor);
    // A block ending in column 0 takes nothing of that segment, so its start is already the limit.
    // With any other end the limit moves on to the next segment.
    if (t.GetTextPos().i_Col != 0) t.NextSeg();
  }
  const ct_ViewPos b(t);
  const int32_t free = static_cast<int32_t>(u_Rows) - (static_cast<int32_t>(b.u_Line) - a.u_Line + 1);
  if (free <= 0) return 0;
  a.Up(static_cast<uint16_t>(free / 2));
  int16_t count = 0;
  if (o_Top > a) {
    count = MoveViewTo(a);
    // Moving both ends up does not fill a short view: 10 rows shown in a window of 25 are still
    // 10, so the bottom is sent down the other 15.
    const uint32_t shown = o_Bottom.GetAbsLine() - o_Top.GetAbsLine() + 1;
    if (shown < u_Rows) o_Bottom.Down(static_cast<uint16_t>(u_Rows - shown));
  } else if (a > o_Top) {
    count = MoveViewTo(a);
  }
  ShiftView(count);
  return 1;
}

int16_t ct_WinText::KeepCursorInView() {
  const ct_ViewPos a(o_Cursor);
  ct_ViewTP t(o_View);
  t.Assign(o_Cursor);
  t.NextSeg();
  const ct_ViewPos b(t);
  int16_t count = 0;
  if (o_Bottom < b) {
    // Scrolls down until the limit behind the cursor's segment is reached, but stops once the
    // cursor's own row is on top. A segment higher than the window thus never pushes that row out
    // of view.
    while (b > o_Bottom && a > o_Top) {
      if (o_Bottom.Down(1) == 0) break;
      o_Top.Down(1);
      --count;
    }
  }
  ShiftView(count);
  return 1;
}

// ---- responses ----

void ct_WinText::UMGotoRow(TMessage& msg) { msg.Result = GotoRow(msg.LP.Lo); }
void ct_WinText::UMGotoSegment(TMessage& msg) { msg.Result = GotoSegment(msg.LP.Lo); }

void ct_WinText::AddCursorResponses(std::vector<TResponseEntry>& list) {
  using W = ct_WinText;
  // The second argument of AnswerWith is the flag: the plain line and segment messages pass 0,
  // their TEXT forms pass 1 to skip markup.
  list.insert(list.end(), {
      Response(WM_FIRST + UM_CURSORLEFT, &W::AnswerOf<&W::CursorLeft>),
      Response(WM_FIRST + UM_CURSORRIGHT, &W::AnswerOf<&W::CursorRight>),
      Response(WM_FIRST + UM_CURSORUP, &W::AnswerOf<&W::CursorUp>),
      Response(WM_FIRST + UM_CURSORDOWN, &W::AnswerOf<&W::CursorDown>),
      Response(WM_FIRST + UM_TEXTSTART, &W::AnswerOf<&W::TextStart>),
      Response(WM_FIRST + UM_TEXTEND, &W::AnswerOf<&W::TextEnd>),
      Response(WM_FIRST + UM_WINDOWTOP, &W::AnswerOf<&W::WindowTop>),
      Response(WM_FIRST + UM_WINDOWBOTTOM, &W::AnswerOf<&W::WindowBottom>),
      Response(WM_FIRST + UM_PAGEUP, &W::AnswerOf<&W::PageUp>),
      Response(WM_FIRST + UM_PAGEDOWN, &W::AnswerOf<&W::PageDown>),
      Response(WM_FIRST + UM_WORDLEFT, &W::AnswerOf<&W::WordLeft>),
      Response(WM_FIRST + UM_WORDEND, &W::AnswerOf<&W::WordEnd>),
      Response(WM_FIRST + UM_WORDRIGHT, &W::AnswerOf<&W::WordRight>),
      Response(WM_FIRST + UM_LINESTART, &W::AnswerWith<&W::LineStart, 0>),
      Response(WM_FIRST + UM_LINEEND, &W::AnswerWith<&W::LineEnd, 0>),
      Response(WM_FIRST + UM_SEGMENTSTART, &W::AnswerWith<&W::SegmentStart, 0>),
      Response(WM_FIRST + UM_SEGMENTEND, &W::AnswerWith<&W::SegmentEnd, 0>),
      Response(WM_FIRST + UM_LINESTARTTEXT, &W::AnswerWith<&W::LineStart, 1>),
      Response(WM_FIRST + UM_LINEENDTEXT, &W::AnswerWith<&W::LineEnd, 1>),
      Response(WM_FIRST + UM_SEGMENTSTARTTEXT, &W::AnswerWith<&W::SegmentStart, 1>),
      Response(WM_FIRST + UM_SEGMENTENDTEXT, &W::AnswerWith<&W::SegmentEnd, 1>),
      Response(WM_FIRST + UM_SCROLLUP, &W::AnswerOf<&W::ScrollLineUp>),
      Response(WM_FIRST + UM_SCROLLDOWN, &W::AnswerOf<&W::ScrollLineDown>),
      Response(WM_FIRST + UM_GOTOBLOCKSTART, &W::AnswerOf<&W::BlockStart>),
      Response(WM_FIRST + UM_GOTOBLOCKEND, &W::AnswerOf<&W::BlockEnd>),
      Response(WM_FIRST + UM_GOTOROW, &W::UMGotoRow),
      Response(WM_FIRST + UM_GOTOSEGMENT, &W::UMGotoSegment),
  });
}
