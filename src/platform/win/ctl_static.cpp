// The "Static" class: labels (left, centred, right, with word wrap), and
// black, grey and white rectangles and frames.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/ctl_common.h"

namespace win::ctl {

namespace {

// State kept for one label window. Text and style are not stored: they are read from the window at
// each paint. A `font` of 0 means SYSTEM_FONT.
struct Static {
  HFONT font = 0;
};

// The one table for this class, built at the first call. WM_NCCREATE adds a window's entry and
// WM_NCDESTROY drops it.
StateTable<Static>& Statics() {
  static StateTable<Static> table;
  return table;
}

// Breaks `text` into lines that fit `width`: at line ends always, and at
// blanks when `wrap`; a word wider than the line stands on its own.
std::vector<std::string> Lines(HDC dc, const std::string& text, int width, bool wrap, bool prefix) {
  std::vector<std::string> out;
  size_t start = 0;
  // With `<=` an empty text still gives one empty line, and "a\n" gives "a" and then an empty
  // line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (!wrap) {
      out.push_back(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t j = para.find(' ', i);
        std::string word = para.substr(i, j == std::string::npos ? std::string::npos : j - i);
        // Blanks inside a line are kept, even doubled ones, but one at the very start vanishes
        // because `line` is still empty then.
        std::string tryLine = line.empty() ? word : line + " " + word;
        // Without the test for an empty `line`, a first word wider than `width` would put an empty
        // line before itself.
        if (!line.empty() && LabelWidth(dc, tryLine, prefix) > width) {
          out.push_back(line);
          line = word;
        } else {
          line = tryLine;
        }
        if (j == std::string::npos) break;
        i = j + 1;
      }
      out.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

void Paint(HWND hwnd, Static& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // Must come before LineHeight and LabelWidth, which measure with the font selected in `dc`.
  SelectObject(dc, s.font != 0 ? s.font : GetStockObject(SYSTEM_FONT));
  RECT c;
  GetClientRect(hwnd, &c);
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  DWORD type = style & SS_TYPEMASK;
  switch (type) {
    case SS_BLACKRECT: FillSolid(dc, c, kDark); break;
    case SS_GRAYRECT: FillSolid(dc, c, kShadow); break;
    case SS_WHITERECT: FillSolid(dc, c, kLight); break;
    case SS_BLACKFRAME: Bevel(dc, c, kDark, kDark); break;
    case SS_GRAYFRAME: Bevel(dc, c, kShadow, kShadow); break;
    case SS_WHITEFRAME: Bevel(dc, c, kLight, kLight); break;
    case SS_ICON: break;  // icons are drawn by their owners here
    default: {
      PrepareColours(hwnd, dc, CTLCOLOR_STATIC, c, true);
      const bool prefix = !(style & SS_NOPREFIX);
      const bool wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
      SetBkMode(dc, TRANSPARENT);
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, kGrayText);
      IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
      int h = LineHeight(dc);
      int y = c.top;
      for (const std::string& line : Lines(dc, TextOf(hwnd), c.right - c.left, wrap, prefix)) {
        int w = LabelWidth(dc, line, prefix);
        int x = type == SS_CENTER ? (c.left + c.right - w) / 2 : type == SS_RIGHT ? c.right - w : c.left;
        DrawLabel(dc, x, y, line, prefix);
        y += h;
        // SS_SIMPLE shows the first line and nothing after a line end.
        if (type == SS_SIMPLE) break;
      }
      break;
    }
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The entry has to exist before Find, so that WM_NCCREATE itself already meets a known window.
  if (message == WM_NCCREATE) Statics().Make(hwnd);
  Static* s = Statics().Find(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  if (LRESULT answer = 0; LabelMessage(hwnd, &s->font, message, wParam, lParam, &answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      // `s` is dead after this; the message still goes on to DefWindowProc.
      Statics().Drop(hwnd);
      break;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
