// Two plain positions over a view that register no marks: a display line of
// a view (the windows' first and last visible lines, the cursor's vertical
// moves) and an iterator over the segments that folding does not hide.
// Edits do not move them; their owners derive them again or normalise them.
#pragma once

#include <cstdint>

#include "engine/views.h"

class ct_ViewPos {
 public:
  ct_ViewPos(ct_Views* view, uint16_t part, uint16_t line) : u_Line(line), u_Part(part), po_View(view) {}
  // The line that holds p, laid out as far as needed; p must be set.
  explicit ct_ViewPos(const ct_ViewTP& p);
  ct_ViewPos& AssignViewTP(const ct_ViewTP& p);

  uint16_t First();
  // Completes the layout of the last part.
  uint16_t Last();
  // 1 when the line exists (laying out up to it); else the text's last line and 0.
  uint16_t Clamp();
  // Each returns the lines moved; at the view's ends they stop on its
  // first or last line.
  uint16_t Up(uint16_t n);
  uint16_t Down(uint16_t n);
  // A line beyond the view ends on its last line.
  uint32_t GoTo(uint32_t n);
  // Counted over the whole view from 1, with the laid-out lines of the
  // earlier parts; 32 bits, as a view of many texts holds more than 65535.
  uint32_t GetAbsLine() const;
  // The same with the estimated line counts of the earlier parts.
  uint32_t GetEstimatedAbsLine() const;

  uint16_t operator==(const ct_ViewPos& other) const { return Compare(other) == 0; }
  uint16_t operator!=(const ct_ViewPos& other) const { return Compare(other) != 0; }
  uint16_t operator>(const ct_ViewPos& other) const { return Compare(other) > 0; }
  uint16_t operator>=(const ct_ViewPos& other) const { return Compare(other) >= 0; }
  uint16_t operator<(const ct_ViewPos& other) const { return Compare(other) < 0; }
  uint16_t operator<=(const ct_ViewPos& other) const { return Compare(other) <= 0; }

  uint16_t u_Line = 0;  // from 1; 0 only while the part has no laid-out line
  uint16_t u_Part = 0;
  ct_Views* po_View = nullptr;

 private:
  int Compare(const ct_ViewPos& other) const;
  ct_TxtRows* Text() const { return po_View->GetText(u_Part); }
  uint16_t FirstLineOf(uint16_t part) const { return po_View->GetLaidOutLines(part) != 0 ? 1 : 0; }
};

// Stands on segments that are not hidden; the last segment of a text never is.
class ct_ViewSeg {
 public:
  // On the first segment of the head; First also passes hidden ones.
  explicit ct_ViewSeg(ct_Views& view) : po_View(&view), u_Part(view.First()) {}

  void First();
  void Last();
  // 1 when it moved; with stay set it never leaves its part.
  uint16_t Next(uint16_t stay);
  uint16_t Prev(uint16_t stay);
  void SkipHidden();
  // Back onto a shown segment after segments were removed or hidden.
  void Normalize();

  uint16_t operator>(const ct_ViewSeg& other) const { return Compare(other) > 0; }
  uint16_t operator>=(const ct_ViewSeg& other) const { return Compare(other) >= 0; }
  uint16_t operator<(const ct_ViewSeg& other) const { return Compare(other) < 0; }
  uint16_t operator<=(const ct_ViewSeg& other) const { return Compare(other) <= 0; }

  ct_Views* po_View = nullptr;
  uint16_t u_Segment = 1;
  uint16_t u_Part = 0;

 private:
  int Compare(const ct_ViewSeg& other) const;
  ct_TxtRows* Text() const { return po_View->GetText(u_Part); }
};
