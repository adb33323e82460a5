// Layout and drawing of menu bars and popups: black text on white, the
// selected item inverted in the caption colours, greyed texts grey, the
// mnemonic underlined, the text after a tab right-aligned. Glyph items of a
// bar are caption buttons; MF_HELP items go to the bar's right end.
#include <algorithm>

#include "platform/win/gdi.h"
#include "platform/win/menu_model.h"
#include "platform/win/state.h"

namespace win::menu {
// Measures and paints menus from the item lists of the menu model. PopupItemRects and
// MenuBarItemRects work out one rectangle per item, and the painters draw into those same
// rectangles, so layout and picture agree by index. Popups are laid out from their own corner at
// (0, 0), while bars use screen coordinates. Text is measured and drawn in the system font, which
// has to be selected into the device context first. DrawMenuBar repaints a bar directly on the
// screen.
int BarHighlight(HWND hwnd);  // menu_track.cpp
}

using namespace win::menu;

namespace {

constexpr COLORREF kMenuBack = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kMenuText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kHighlight = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kHighlightText = RGB(0xFF, 0xFF, 0xFF);

void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The bottom edge of a rectangle is exclusive, so y to y + 1 is one pixel high.
void HLine(HDC dc, int x0, int x1, int y, COLORREF c) { Fill(dc, RECT{x0, y, x1, y + 1}, c); }

std::string LeftPart(const std::string& text) { return win::PlainMenuText(text); }
std::string RightPart(const std::string& text) {
  size_t tab = text.find('\t');
  // Without a tab the result is empty, which PaintPopup takes as nothing to draw on the right.
  return tab == std::string::npos ? std::string{} : win::PlainMenuText(text.substr(tab + 1));
}

// Draws the text before the tab with its mnemonic underlined.
void DrawItemText(HDC dc, int x, int y, const std::string& text, COLORREF colour) {
  std::string plain;
  int mnemonicAt = -1;
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // A double & gives one literal &, the first single & marks the next character, and later
    // single ones are dropped. "Save &As" followed by a tab becomes "Save As" with mnemonicAt 5.
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        plain += '&';
        ++i;
      } else if (mnemonicAt < 0 && i + 1 < text.size()) {
        mnemonicAt = static_cast<int>(plain.size());
      }
      continue;
    }
    plain += text[i];
  }
  SetTextColor(dc, colour);
  TextOut(dc, x, y, plain.c_str(), static_cast<int>(plain.size()));
  // A mark with no character after it, as when a tab follows directly, gets no underline.
  if (mnemonicAt >= 0 && static_cast<size_t>(mnemonicAt) < plain.size()) {
    // The underline runs between the widths of the text before the mnemonic and including it: for
    // "Save As", of 5 and of 6 characters.
    int from = x + LOWORD(GetTextExtent(dc, plain.c_str(), mnemonicAt));
    int to = x + LOWORD(GetTextExtent(dc, plain.c_str(), mnemonicAt + 1));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    HLine(dc, from, to, y + tm.tmAscent + 1, colour);
  }
}

void DrawCheck(HDC dc, int x, int yMid, COLORREF c) {
  // A small tick: down-right three pixels, then up-right five.
  for (int i = 0; i < 3; ++i) Fill(dc, RECT{x + i, yMid + i - 1, x + i + 1, yMid + i + 2}, c);
  // The first stroke ends on rows yMid + 1 to yMid + 3 and this one starts on the same rows, so
  // the two join.
  for (int i = 0; i < 5; ++i) Fill(dc, RECT{x + 3 + i, yMid + 1 - i, x + 4 + i, yMid + 4 - i}, c);
}

}  // namespace

namespace win::menu {

Metrics GetMetrics() {
  Metrics m;
  HDC dc = GetDC(0);
  if (dc != 0) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(0, dc);
    // A tall font raises the default height but a small one does not lower it: a font height of 16
    // asks for at least 20.
    m.itemHeight = std::max<int>(m.itemHeight, tm.tmHeight + 4);
  }
  return m;
}

int TextWidth(const std::string& plainText) {
  HDC dc = GetDC(0);
  // With no device context to measure by, eight pixels a character are assumed.
  if (dc == 0) return static_cast<int>(plainText.size()) * 8;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  int w = LOWORD(GetTextExtent(dc, plainText.c_str(), static_cast<int>(plainText.size())));
  ReleaseDC(0, dc);
  return w;
}

std::vector<RECT> PopupItemRects(HMENU popup, SIZE* size) {
  std::vector<RECT> rects;
  Menu* m = Get(popup);
  // Cleared before the lookup, so an unknown handle yields a zero size and no rectangles.
  if (size) *size = SIZE{};
  if (m == nullptr) return rects;
  Metrics mt = GetMetrics();
  // Columns start at MF_MENUBREAK / MF_MENUBARBREAK items.
  std::vector<std::pair<size_t, size_t>> columns;  // [first, end)
  // The first item opens a column with or without a break flag. Starts are collected first and
  // ends filled in after: five items with a break at index 3 give [0, 3) and [3, 5).
  for (size_t i = 0; i < m->items.size(); ++i)
    if (i == 0 || (m->items[i].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) columns.push_back({i, i});
  for (size_t c = 0; c < columns.size(); ++c)
    columns[c].second = c + 1 < columns.size() ? columns[c + 1].first : m->items.size();
  rects.resize(m->items.size());
  int x = 0, height = 0;
  for (auto [first, end] : columns) {
    // The widest text on either side of the tab is tracked separately, so the right-hand texts of
    // a column share one edge.
    int left = 0, right = 0;
    for (size_t i = first; i < end; ++i) {
      left = std::max(left, TextWidth(LeftPart(m->items[i].text)));
      right = std::max(right, TextWidth(RightPart(m->items[i].text)));
    }
    // The gap of three pads is added only if the column has a right-hand text. With a check column
    // of 16, a pad of 8, left 60 and right 30, the width is 16 + 60 + 54 + 16 = 146.
    int width = mt.checkColumn + left + (right > 0 ? 3 * mt.textPad + right : 0) + 2 * mt.textPad;
    int y = 0;
    for (size_t i = first; i < end; ++i) {
      int h = (m->items[i].flags & MF_SEPARATOR) ? mt.separatorHeight : mt.itemHeight;
      rects[i] = RECT{x, y, x + width, y + h};
      y += h;
    }
    x += width;
    // The popup is as high as its tallest column.
    height = std::max(height, y);
  }
  if (size) *size = SIZE{x, height};
  return rects;
}

// An index that matches no item, such as -1, leaves the popup without a highlight.
void PaintPopup(HDC dc, HMENU popup, int selected) {
  Menu* m = Get(popup);
  if (m == nullptr) return;
  Metrics mt = GetMetrics();
  SIZE size;
  std::vector<RECT> rects = PopupItemRects(popup, &size);
  Fill(dc, RECT{0, 0, size.cx, size.cy}, kMenuBack);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    const RECT& r = rects[i];
    // The dividing line stands at the left edge of the new column over the popup's full height;
    // the first column gets none.
    if ((it.flags & MF_MENUBARBREAK) && r.left > 0) Fill(dc, RECT{r.left, 0, r.left + 1, size.cy}, kMenuText);
    if (it.flags & MF_SEPARATOR) {
      HLine(dc, r.left + 1, r.right - 1, (r.top + r.bottom) / 2, kMenuText);
      // Separators are passed over before the highlight, so a selected one is not inverted.
      continue;
    }
    bool hot = static_cast<int>(i) == selected;
    if (hot) Fill(dc, r, kHighlight);
    // Grey wins over the highlight: a selected greyed item gets the dark background but keeps grey
    // text.
    COLORREF ink = (it.flags & MF_GRAYED) ? kGrayText : hot ? kHighlightText : kMenuText;
    int y = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
    if (it.flags & MF_CHECKED) DrawCheck(dc, r.left + 4, (r.top + r.bottom) / 2 - 1, ink);
    DrawItemText(dc, r.left + mt.checkColumn + mt.textPad, y, it.text, ink);
    std::string right = RightPart(it.text);
    if (!right.empty()) {
      int w = LOWORD(GetTextExtent(dc, right.c_str(), static_cast<int>(right.size())));
      SetTextColor(dc, ink);
      TextOut(dc, r.right - mt.textPad - w, y, right.c_str(), static_cast<int>(right.size()));
    }
    if (it.flags & MF_POPUP) {  // a small arrow to the right
      int cx = r.right - mt.textPad - 4, cy = (r.top + r.bottom) / 2;
      // Four columns of 7, 5, 3 and 1 pixels, each centred on cy, make the point.
      for (int k = 0; k < 4; ++k) Fill(dc, RECT{cx + k, cy - 3 + k, cx + k + 1, cy + 4 - k}, ink);
    }
  }
}

}  // namespace win::menu

namespace win {

std::vector<RECT> MenuBarItemRects(HWND hwnd) {
  std::vector<RECT> out;
  detail::Window* w = detail::Find(hwnd);
  // A child window has no menu bar; its menu handle is used for the child id.
  if (w == nullptr || (w->style & WS_CHILD)) return out;
  Menu* m = Get(w->menu);
  if (m == nullptr) return out;
  detail::NonClientLayout l = detail::LayoutNonClient(*w);
  if (l.menu.right <= l.menu.left) return out;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  RECT bar{wr.left + l.menu.left, wr.top + l.menu.top, wr.left + l.menu.right, wr.top + l.menu.bottom};
  Metrics mt = GetMetrics();
  auto widthOf = [&mt](const Item& it) {
    // Zero width, but still a rectangle, so positions in the result match item positions.
    if (it.flags & MF_SEPARATOR) return 0;
    if (it.glyph) return GetSystemMetrics(SM_CXSIZE);  // a caption button's width
    return TextWidth(LeftPart(it.text)) + 2 * mt.barItemPad;
  };
  // From the first MF_HELP item on, the items sit against the bar's right
  // end, unless the items before them already reach further.
  size_t help = 0;
  while (help < m->items.size() && !(m->items[help].flags & MF_HELP)) ++help;
  int tail = 0;
  for (size_t i = help; i < m->items.size(); ++i) tail += widthOf(m->items[i]);
  int x = bar.left;
  for (size_t i = 0; i < m->items.size(); ++i) {
    // The tail moves right until it ends at the bar's edge. In a bar from 0 to 600 with a tail of
    // 40, items ending at 300 put it at 560, while items ending at 580 leave it at 580. With no
    // MF_HELP item, help equals the item count and this does not happen.
    if (i == help) x = std::max(x, bar.right - tail);
    int width = widthOf(m->items[i]);
    // The last pixel row is left to the line PaintMenuBar draws under the bar.
    out.push_back(RECT{x, bar.top, x + width, bar.bottom - 1});
    x += width;
  }
  return out;
}

void PaintMenuBar(HDC dc, HWND hwnd) {
  detail::Window* w = detail::Find(hwnd);
  if (w == nullptr || (w->style & WS_CHILD)) return;
  detail::NonClientLayout l = detail::LayoutNonClient(*w);
  if (l.menu.right <= l.menu.left) return;
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  RECT bar{wr.left + l.menu.left, wr.top + l.menu.top, wr.left + l.menu.right, wr.top + l.menu.bottom};
  // Saves the caller's font, background mode and clipping; both ways out below restore them.
  SaveDC(dc);
  // Items that reach past the bar's end are cut off there.
  IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
  Fill(dc, bar, kMenuBack);
  HLine(dc, bar.left, bar.right, bar.bottom - 1, kMenuText);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  Menu* m = Get(w->menu);
  if (m == nullptr) {  // a handle that is no menu of ours: an empty bar
    RestoreDC(dc, -1);
    return;
  }
  std::vector<RECT> rects = MenuBarItemRects(hwnd);
  int hot = BarHighlight(hwnd);
  Metrics mt = GetMetrics();
  for (size_t i = 0; i < rects.size() && i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.flags & MF_SEPARATOR) continue;
    bool selected = static_cast<int>(i) == hot;
    if (it.glyph) {  // selected, the button shows pressed: its inside inverted
      win::ctl::DrawCaptionButton(dc, rects[i], *it.glyph);
      // Inset by one pixel, so the button's outline is not inverted.
      RECT inside{rects[i].left + 1, rects[i].top + 1, rects[i].right - 1, rects[i].bottom - 1};
      if (selected) InvertRect(dc, &inside);
      continue;
    }
    if (selected) Fill(dc, rects[i], kHighlight);
    COLORREF ink = (it.flags & MF_GRAYED) ? kGrayText : selected ? kHighlightText : kMenuText;
    DrawItemText(dc, rects[i].left + mt.barItemPad, rects[i].top + (rects[i].bottom - rects[i].top - tm.tmHeight) / 2,
                 it.text, ink);
  }
  RestoreDC(dc, -1);
}

}  // namespace win

void DrawMenuBar(HWND hwnd) {
  using namespace win::detail;
  Window* w = Find(hwnd);
  // A hidden or minimised window shows no bar, so there is nothing to paint.
  if (w == nullptr || !Composing() || !IsWindowVisible(hwnd) || IsIconic(hwnd)) return;
  // This is the whole screen and not clipped to the window, so RepaintAbove is given the bar's
  // screen rectangle once the painting is done.
  HDC dc = GetDC(0);
  if (dc == 0) return;
  win::PaintMenuBar(dc, hwnd);
  ReleaseDC(0, dc);
  NonClientLayout l = LayoutNonClient(*w);
  RECT wr{};
  GetWindowRect(hwnd, &wr);
  RepaintAbove(hwnd, RECT{wr.left + l.menu.left, wr.top + l.menu.top, wr.left + l.menu.right, wr.top + l.menu.bottom},
               false);
}
