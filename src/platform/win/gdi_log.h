// A record of the drawing operations that painting tests count and compare:
// fills, text output, scrolls and the update-region changes, each with what
// it was given (logical coordinates of its DC). Off until a test starts it.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace gdi {

struct GdiOp {
  enum class Kind { FillRect, ExtTextOut, ScrollDC, Invalidate, Validate } kind = Kind::FillRect;
  HWND hwnd = 0;        // the DC's window, or the window of an update change
  HDC dc = 0;           // 0 for update changes
  RECT rect{};          // the filled, text, scrolled or update rectangle (whole client: rectWhole)
  bool rectWhole = false;
  int x = 0, y = 0;     // ExtTextOut: the reference point; ScrollDC: dx, dy
  UINT options = 0;     // ExtTextOut options
  std::string bytes{};  // ExtTextOut text
  HFONT font = 0;       // ExtTextOut: the font selected
  COLORREF text = 0;    // ExtTextOut: text colour
  COLORREF back = 0;    // ExtTextOut: background colour; FillRect: the brush colour when solid
};

// While the log runs, every operation above is appended to it.
void StartGdiLog();
void StopGdiLog();
bool GdiLogRunning();
const std::vector<GdiOp>& GdiLog();
void ClearGdiLog();
void LogGdiOp(GdiOp op);  // the drawing calls report here

// Starts an empty log for the scope and stops it at the end.
class GdiLogScope {
 public:
  GdiLogScope() { ClearGdiLog(); StartGdiLog(); }
  ~GdiLogScope() { StopGdiLog(); }
  GdiLogScope(const GdiLogScope&) = delete;
  GdiLogScope& operator=(const GdiLogScope&) = delete;
  const std::vector<GdiOp>& Ops() const { return GdiLog(); }
};

}  // namespace gdi
