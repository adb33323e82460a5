/*
 * Moves a display-line position through the parts of a view as if their lines were one run. Up and
 * Down step line by line and cross into the neighbouring part when the current one has no more;
 * GoTo turns an absolute line into such steps. Comparison goes by part first, then by line.
 * Absolute numbers add up the laid-out lines of the earlier parts, so they can grow as layout
 * proceeds.
 */
#include "engine/viewpos.h"

ct_ViewPos::ct_ViewPos(const ct_ViewTP& p) { AssignViewTP(p); }

ct_ViewPos& ct_ViewPos::AssignViewTP(const ct_ViewTP& p) {
  const ct_TextPos pos = p.GetTextPos();
  po_View = p.po_View;
  u_Part = p.u_Part;
  // Text() goes through po_View and u_Part, so both are set before the line is looked up.
  u_Line = Text()->LineOfPos(pos, 1);
  return *this;
}

uint16_t ct_ViewPos::First() {
  u_Part = po_View->First();
  u_Line = FirstLineOf(u_Part);
  return 1;
}

uint16_t ct_ViewPos::Last() {
  u_Part = po_View->Last();
  u_Line = Text()->GetLineCount();
  return 1;
}

uint16_t ct_ViewPos::Clamp() {
  if (Text()->HasLine(u_Line)) return 1;
  u_Line = po_View->GetLaidOutLines(u_Part);
  return 0;
}

uint16_t ct_ViewPos::Up(uint16_t n) {
  uint16_t done = 0;
  for (; done < n; ++done) {
    // Line 0 (a part not laid out yet) moves like line 1.
    if (u_Line > 1) {
      --u_Line;
      continue;
    }
    const uint16_t prev = po_View->Prev(u_Part);
    if (prev == 0) {
      u_Part = po_View->First();
      u_Line = FirstLineOf(u_Part);
      return done;
    }
    u_Part = prev;
    u_Line = Text()->GetLineCount();
  }
  return done;
}

uint16_t ct_ViewPos::Down(uint16_t n) {
  uint16_t done = 0;
  for (; done < n; ++done) {
    if (Text()->HasLine(static_cast<uint16_t>(u_Line + 1))) {
      ++u_Line;
      continue;
    }
    const uint16_t next = po_View->Next(u_Part);
    if (next == 0) {
      u_Part = po_View->Last();
      u_Line = Text()->GetLineCount();
      return done;
    }
    u_Part = next;
    u_Line = FirstLineOf(u_Part);
  }
  return done;
}

uint32_t ct_ViewPos::GoTo(uint32_t n) {
  uint32_t moved = 0;
  // Up and Down count in 16 bits: go in steps until the line is reached or
  // a step falls short at the view's end.
  for (;;) {
    const uint32_t at = GetAbsLine();
    if (n == at) return moved;
    const uint32_t want = n > at ? n - at : at - n;
    const uint16_t step = want > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(want);
    const uint16_t done = n > at ? Down(step) : Up(step);
    moved += done;
    if (done < step) return moved;
  }
}

uint32_t ct_ViewPos::GetAbsLine() const {
  uint32_t sum = 0;
  // Parts with 10 and 20 lines before this one and u_Line 3 give 33.
  for (uint16_t part = po_View->First(); part != u_Part;) {
    sum += po_View->GetLaidOutLines(part);
    part = po_View->Next(part);
    KB_REQUIRE(part != 0, kb::mod::ViewPos, 124);
  }
  return sum + u_Line;
}

uint32_t ct_ViewPos::GetEstimatedAbsLine() const {
  uint32_t sum = 0;
  for (uint16_t part = po_View->First(); part != u_Part;) {
    sum += po_View->GetText(part)->GetEstimatedLineCount();
    part = po_View->Next(part);
    KB_REQUIRE(part != 0, kb::mod::ViewPos, 143);
  }
  return sum + u_Line;
}

int ct_ViewPos::Compare(const ct_ViewPos& other) const {
  const int16_t order = po_View->CompPtr(u_Part, other.u_Part);
  if (order != 0) return order;
  return u_Line < other.u_Line ? -1 : (u_Line > other.u_Line ? 1 : 0);
}
