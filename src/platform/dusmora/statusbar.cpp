// The status bar: a face-coloured strip with sunken panes, drawn in one
// Paint from what the frame last set.
#include "platform/dusmora/statusbar.h"

#include <algorithm>

#include "platform/dusmora/bar_support.h"
#include "platform/dusmora/langtable.h"

using namespace dusmora::bars;

namespace {
constexpr int kGap = 2;      // between panes and at the ends
constexpr int kPadding = 3;  // text inside a pane
}  // namespace

// FontHeight measures on the screen's device context, so the height is known before the bar has a
// window.
ct_StatusBar::ct_StatusBar(TWindowsObject* frame, int id, int x) : TWindow(frame, nullptr), i_FrameX(x) {
  Attr.Id = id;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  for (int i = 0; i < kPanes; ++i) a_Panes[static_cast<size_t>(i)].width = kDefaultWidths[i];
  i_Height = FontHeight() + 8;
  Attr.H = i_Height;
}

ct_StatusBar::~ct_StatusBar() {
  // Only the font made by FontFor is owned; the stock font it may return instead is never stored
  // here.
  if (h_ScriptFont != 0) DeleteObject(h_ScriptFont);
}

void ct_StatusBar::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.hbrBackground = 0;  // Paint covers every pixel
  // The message and the last pane follow the bar's width, so a change of size must redraw all of
  // it.
  wc.style = CS_HREDRAW | CS_VREDRAW;
}

void ct_StatusBar::SetupWindow() { TWindow::SetupWindow(); }

int ct_StatusBar::FontHeight() {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return tm.tmHeight + tm.tmExternalLeading;
}

// The pane texts are kept while the message covers them.
void ct_StatusBar::SetText(const char* text, int inScript) {
  s_Message = text != nullptr ? text : "";
  b_MessageInScript = inScript != 0;
  b_Message = true;
  if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
}

void ct_StatusBar::SetMode(int mode) {
  if (mode == i_Mode) return;
  i_Mode = mode;
  // The font belongs to the former script. FontFor makes the next one when a text first needs it.
  if (h_ScriptFont != 0) DeleteObject(h_ScriptFont);
  h_ScriptFont = 0;
  if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
}

void ct_StatusBar::SetPaneText(int pane, const char* text, int width, int inScript) {
  if (pane < 0 || pane >= kPanes) return;
  Pane& p = a_Panes[static_cast<size_t>(pane)];
  p.text = text != nullptr ? text : "";
  p.inScript = inScript != 0;
  if (width >= 0) {
    p.width = width;
    b_Message = false;
    if (HWindow) InvalidateRect(HWindow, nullptr, FALSE);
  } else if (HWindow && !b_Message) {
    RECT r = PaneRect(pane);
    InvalidateRect(HWindow, &r, FALSE);
  }
}

void ct_StatusBar::Update() {
  if (HWindow) UpdateWindow(HWindow);
}

// With a font height of 16 the bar wants 24 pixels; a frame of 60 limits it to 20. A frame height
// of 0 or less sets no limit.
int ct_StatusBar::Resize(int frameHeight) {
  int h = FontHeight() + 8;
  if (frameHeight > 0) h = std::min(h, frameHeight / 3);
  i_Height = std::max(h, 0);
  Attr.H = i_Height;
  return i_Height;
}

// Each pane starts one gap after the one before. With the default widths in a bar 500 wide, pane 0
// spans 2 to 132, pane 1 134 to 264, and pane 4 runs from 430 to 498. The caller must pass a valid
// pane number. Before the window exists, Attr.W serves as the width.
RECT ct_StatusBar::PaneRect(int pane) const {
  RECT c{0, 0, Attr.W, i_Height};
  if (HWindow) GetClientRect(HWindow, &c);
  int x = kGap;
  for (int i = 0; i < pane; ++i) x += a_Panes[static_cast<size_t>(i)].width + kGap;
  const int w = a_Panes[static_cast<size_t>(pane)].width;
  int right = w > 0 && pane < kPanes - 1 ? x + w : c.right - kGap;
  if (w > 0 && pane == kPanes - 1) right = std::min(x + w, c.right - kGap);
  // In a narrow bar the last pane may start beyond the right end; its width is then 0, and
  // DrawSunken leaves it out.
  return RECT{x, c.top + 3, std::max(x, right), c.bottom - 2};
}

HFONT ct_StatusBar::FontFor(bool inScript) {
  HFONT base = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  if (!inScript || i_Mode == 0) return base;
  if (h_ScriptFont == 0) {
    const ct_LangTable& table = GetLangTable();
    // Keys count from 1, and the first record of the script decides. AdjustFont starts from the
    // stock font's description. If no record matches, the stock font is used.
    for (uint16_t key = 1; key <= table.GetCount(); ++key) {
      if (table.GetRecord(key).i_Script != i_Mode) continue;
      LOGFONT lf;
      GetObject(base, sizeof lf, &lf);
      table.AdjustFont(lf, key);
      h_ScriptFont = CreateFontIndirect(&lf);
      break;
    }
  }
  return h_ScriptFont != 0 ? h_ScriptFont : base;
}

void ct_StatusBar::DrawSunken(HDC dc, const RECT& r, const std::string& text, bool inScript) {
  if (r.right - r.left < 2) return;
  Edge(dc, r, kShadow, kLight);
  RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  Fill(dc, inside, kFace);
  SelectObject(dc, FontFor(inScript));
  SetTextColor(dc, kText);
  SetBkColor(dc, kFace);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // Centres the text: 20 pixels inside and a text height of 16 put it 2 below the top. A taller
  // text starts at the top and is clipped.
  const int y = inside.top + std::max(0, (inside.bottom - inside.top - tm.tmHeight) / 2);
  RECT clip{inside.left + 1, inside.top, inside.right - 1, inside.bottom};
  ExtTextOut(dc, inside.left + kPadding, y, ETO_CLIPPED, &clip, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void ct_StatusBar::Paint(HDC dc, PAINTSTRUCT&) {
  RECT c;
  GetClientRect(HWindow, &c);
  Fill(dc, c, kFace);
  Fill(dc, RECT{c.left, c.top, c.right, c.top + 1}, kLight);  // lit edge against the client above
  // DrawSunken selects fonts and leaves them selected, so the original is remembered here and put
  // back at the end. Otherwise SetMode could delete a font still selected in a device context.
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  if (b_Message) {
    DrawSunken(dc, RECT{kGap, c.top + 3, c.right - kGap, c.bottom - 2}, s_Message, b_MessageInScript);
  } else {
    for (int i = 0; i < kPanes; ++i) {
      const Pane& p = a_Panes[static_cast<size_t>(i)];
      DrawSunken(dc, PaneRect(i), p.text, p.inScript);
    }
  }
  SelectObject(dc, oldFont);
}

ct_StatusBar* NewStatusBar(TWindowsObject* frame, int id, int x) {
  return AsPlainChild(frame, [&] { return new ct_StatusBar(frame, id, x); });
}
