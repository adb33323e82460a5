// The rectangles of tiled and cascaded children and the places of icons.
#include <algorithm>

#include "platform/win/mdi.h"

namespace win {

// Columns of equal width (rows for a horizontal tile); windows that do not
// divide evenly go one more to each of the last columns.
std::vector<RECT> TileRects(const RECT& area, int count, bool horizontal) {
  std::vector<RECT> out;
  if (count <= 0) return out;
  int lines = 1;
  while ((lines + 1) * (lines + 1) <= count) ++lines;
  int width = area.right - area.left, height = area.bottom - area.top;
  int across = horizontal ? height : width;
  int along = horizontal ? width : height;
  int base = count / lines, extra = count % lines;
  for (int line = 0; line < lines; ++line) {
    int cells = base + (line >= lines - extra ? 1 : 0);
    int a0 = across * line / lines, a1 = across * (line + 1) / lines;
    for (int cell = 0; cell < cells; ++cell) {
      int b0 = along * cell / cells, b1 = along * (cell + 1) / cells;
      if (horizontal)
        out.push_back(RECT{area.left + b0, area.top + a0, area.left + b1, area.top + a1});
      else
        out.push_back(RECT{area.left + a0, area.top + b0, area.left + a1, area.top + b1});
    }
  }
  return out;
}

// Each window one caption lower and to the right of the one before; all of
// one size, so the last one's caption still lies inside the area. When the
// steps would leave too little room, the cascade starts again at the top.
std::vector<RECT> CascadeRects(const RECT& area, int count) {
  std::vector<RECT> out;
  if (count <= 0) return out;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int width = area.right - area.left, height = area.bottom - area.top;
  int fit = std::max(1, std::min(width, height) / 2 / std::max(1, step));  // steps that keep half the area
  int steps = std::min(count, fit + 1);
  int cx = std::max(GetSystemMetrics(SM_CXMINTRACK), width - (steps - 1) * step);
  int cy = std::max(GetSystemMetrics(SM_CYMINTRACK), height - (steps - 1) * step);
  for (int i = 0; i < count; ++i) {
    int k = i % steps;
    out.push_back(RECT{area.left + k * step, area.top + k * step, area.left + k * step + cx, area.top + k * step + cy});
  }
  return out;
}

std::vector<POINT> IconPositions(const RECT& area, int count) {
  std::vector<POINT> out;
  int cx = GetSystemMetrics(SM_CXICON) + 2 * GetSystemMetrics(SM_CXBORDER);
  int cy = GetSystemMetrics(SM_CYICON) + 2 * GetSystemMetrics(SM_CYBORDER);
  int spacing = cx * 2;
  int perRow = std::max(1, (area.right - area.left) / spacing);
  for (int i = 0; i < count; ++i) {
    int row = i / perRow, col = i % perRow;
    out.push_back(POINT{area.left + col * spacing + (spacing - cx) / 2, area.bottom - (row + 1) * cy});
  }
  return out;
}

}  // namespace win
