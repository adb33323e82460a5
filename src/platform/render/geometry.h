// Integer rectangles of the drawing backend, half-open: [left, right) x [top, bottom).
#pragma once

#include <algorithm>

namespace render {

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Inverted boxes count as empty too, so Width() and Height() may be negative here.
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Box Intersect(const Box& o) const {
    Box r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // Boxes that are apart or only touch give the zero box, so these results compare equal.
    return r.Empty() ? Box{} : r;
  }
  Box Union(const Box& o) const {
    // An empty box must not stretch the result: {5,5,5,5} with {0,0,2,2} stays {0,0,2,2}.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  Box Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  bool operator==(const Box&) const = default;
};

}  // namespace render
