// The "TabStrip" class: tabs side by side from the left, the selected one
// two pixels higher and open towards the page below it.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/win/ctl_common.h"
#include "platform/win/farptr.h"
#include "platform/win/res_types.h"
#include "platform/win/tabstrip.h"

namespace win::ctl {

namespace {

constexpr int kRaise = 2;     // the selected tab stands this much higher
constexpr int kPadding = 8;   // left and right of a title

// `minWidth` is in pixels and covers the whole tab, padding included.
struct Tab {
  std::string title{};
  int minWidth = 0;
};

// `selected` is -1 exactly while `tabs` is empty; otherwise it is a valid index. The first
// TSM_ADDTAB and TSM_DELETEALL keep it so.
struct Strip {
  HFONT font = 0;
  std::vector<Tab> tabs{};
  int selected = -1;
  bool focused = false;
};

StateTable<Strip>& Strips() {
  static StateTable<Strip> table;
  return table;
}

// Gives each tab its full slot, edge to edge from x = 0, without regard to the client width.
// Nothing is cached: painting, mouse hits and TSM_GETITEMRECT all call this, so they agree after a
// change of font or titles.
std::vector<RECT> Layout(HWND hwnd, const Strip& s) {
  ControlDC dc(hwnd, s.font);
  RECT c;
  GetClientRect(hwnd, &c);
  std::vector<RECT> out;
  int x = 0;
  for (const Tab& t : s.tabs) {
    // A title 40 wide needs 40 + 16 = 56 pixels; a `minWidth` of 80 would win over that, one of 50
    // would not.
    const int w = std::max(LabelWidth(dc.Get(), t.title, true) + 2 * kPadding, t.minWidth);
    out.push_back(RECT{x, c.top, x + w, c.bottom});
    x += w;
  }
  return out;
}

void Paint(HWND hwnd, Strip& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SelectObject(dc, s.font != 0 ? s.font : GetStockObject(SYSTEM_FONT));
  RECT c;
  GetClientRect(hwnd, &c);
  PrepareColours(hwnd, dc, CTLCOLOR_DLG, c, true);
  SetBkMode(dc, TRANSPARENT);
  const std::vector<RECT> rects = Layout(hwnd, s);
  // The page's top edge, broken under the selected tab.
  FillSolid(dc, RECT{c.left, c.bottom - 1, c.right, c.bottom}, kLight);
  const int h = LineHeight(dc);
  for (size_t i = 0; i < rects.size(); ++i) {
    const bool sel = static_cast<int>(i) == s.selected;
    RECT r = rects[i];
    // Tabs that are not selected shrink inside their slot: 0 to 56 becomes 1 to 55, two pixels
    // lower. Two such neighbours therefore stand two pixels apart.
    if (!sel) {
      r.top += kRaise;
      r.left += 1;
      r.right -= 1;
    }
    // The selected tab's face reaches the last row and covers the light line there, which is why
    // that line is drawn before the tabs. The others stop one row above it.
    FillSolid(dc, RECT{r.left, r.top, r.right, c.bottom - (sel ? 0 : 1)}, kFace);
    FillSolid(dc, RECT{r.left, r.top + 2, r.left + 1, c.bottom - (sel ? 0 : 1)}, kLight);   // left edge
    FillSolid(dc, RECT{r.left + 2, r.top, r.right - 2, r.top + 1}, kLight);                  // top edge
    // The left edge starts two rows down and the top edge two columns in; this pixel joins them
    // into a cut corner.
    SetPixel(dc, r.left + 1, r.top + 1, kLight);
    FillSolid(dc, RECT{r.right - 1, r.top + 2, r.right, c.bottom - 1}, kDark);                // right edge
    FillSolid(dc, RECT{r.right - 2, r.top + 1, r.right - 1, c.bottom - 1}, kShadow);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? kText : kGrayText);
    // A title 40 wide in a tab from 0 to 56 starts at 8. If it is wider than the tab, it sticks
    // out on both sides.
    const int tx = r.left + (r.right - r.left - LabelWidth(dc, s.tabs[i].title, true)) / 2;
    const int ty = r.top + (c.bottom - r.top - h) / 2;
    DrawLabel(dc, tx, ty, s.tabs[i].title, true);
    if (sel && s.focused) {
      const int w = LabelWidth(dc, s.tabs[i].title, true);
      FocusFrame(dc, RECT{tx - 2, ty, tx + w + 2, ty + h});
    }
  }
  EndPaint(hwnd, &ps);
}

// Ignores an index out of range or already selected, so callers may pass `selected` - 1 or + 1
// unchecked. The new index is stored before the notification goes out, so a handler that asks for
// the selection gets the new one.
void Select(HWND hwnd, Strip& s, int index, bool notify) {
  if (index < 0 || index >= static_cast<int>(s.tabs.size()) || index == s.selected) return;
  s.selected = index;
  InvalidateRect(hwnd, nullptr, FALSE);
  if (notify) Notify(hwnd, TSN_SELCHANGE);
}

}  // namespace

LRESULT TabStripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Strips().Make(hwnd);
  Strip* s = Strips().Find(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  if (LRESULT answer = 0; LabelMessage(hwnd, &s->font, message, wParam, lParam, &answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      Strips().Drop(hwnd);
      break;
    case WM_GETDLGCODE:
      // Tells the dialog manager to leave the arrow keys to the strip, or WM_KEYDOWN would not see
      // them in a dialog.
      return DLGC_WANTARROWS;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      const POINT p = MAKEPOINT(lParam);
      const std::vector<RECT> rects = Layout(hwnd, *s);
      // Right and bottom edges are exclusive: between slots 0 to 56 and 56 to 100, x = 56 hits the
      // second. The whole slot counts, including the margin around a tab that is not selected.
      for (size_t i = 0; i < rects.size(); ++i)
        if (p.x >= rects[i].left && p.x < rects[i].right && p.y >= rects[i].top && p.y < rects[i].bottom) {
          // Focus moves before the selection, so it is already here when TSN_SELCHANGE is sent.
          if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
          Select(hwnd, *s, static_cast<int>(i), true);
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) Select(hwnd, *s, s->selected - 1, true);
      if (wParam == VK_RIGHT) Select(hwnd, *s, s->selected + 1, true);
      return 0;
    // The title is copied into a string, so the caller's buffer is not needed afterwards; null
    // gives an empty title. The first tab becomes selected without a notification. The answer is
    // the new tab's index.
    case TSM_ADDTAB: {
      const char* title = win::FarPointer<const char>(lParam);
      s->tabs.push_back(Tab{title != nullptr ? title : "", static_cast<int>(wParam)});
      if (s->selected < 0) s->selected = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      return static_cast<LRESULT>(s->tabs.size() - 1);
    }
    case TSM_GETCOUNT:
      return static_cast<LRESULT>(s->tabs.size());
    case TSM_GETCURSEL:
      return s->selected;
    case TSM_SETCURSEL: {
      // Read before Select overwrites it. The caller gets the previous index, or -1 for an index
      // out of range, and no TSN_SELCHANGE is sent.
      const int old = s->selected;
      if (static_cast<size_t>(wParam) >= s->tabs.size()) return -1;
      Select(hwnd, *s, static_cast<int>(wParam), false);
      return old;
    }
    case TSM_GETITEMRECT: {
      RECT* out = win::FarPointer<RECT>(lParam);
      const std::vector<RECT> rects = Layout(hwnd, *s);
      // On failure the caller's rectangle is left untouched.
      if (out == nullptr || static_cast<size_t>(wParam) >= rects.size()) return FALSE;
      *out = rects[static_cast<size_t>(wParam)];
      return TRUE;
    }
    case TSM_MNEMONIC:
      for (size_t i = 0; i < s->tabs.size(); ++i) {
        const BYTE m = win::MnemonicOf(s->tabs[i].title);
        // Compares without case, and the first tab with the letter wins. A title without a
        // mnemonic gives 0 and is passed over. The answer is TRUE even if that tab was selected
        // already.
        if (m != 0 && std::toupper(m) == std::toupper(static_cast<int>(wParam))) {
          if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
          Select(hwnd, *s, static_cast<int>(i), true);
          return TRUE;
        }
      }
      return FALSE;
    case TSM_DELETEALL:
      s->tabs.clear();
      s->selected = -1;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case TSM_GETHEIGHT: {
      ControlDC dc(hwnd, s->font);
      // A line height of 16 gives 16 + 4 + 6 = 26.
      return LineHeight(dc.Get()) + 2 * kRaise + 6;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
