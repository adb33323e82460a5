// Colours, 3-D drawing, labels and notifications shared by the controls.
#include "platform/win/ctl_common.h"

#include <algorithm>

namespace win::ctl {

// Gives the control window procedures their drawing, text and parent notification. Painting begins
// with PrepareColours, which lets the parent pick colours and brush, and goes on with FillSolid,
// Bevel, FocusFrame and DrawLabel on the same DC. That DC carries shared state: PrepareColours
// sets the text colour and DrawLabel reads it back for its underline. ControlDC lends a DC for
// measuring outside WM_PAINT, and LabelMessage keeps the font in a variable its caller owns.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void Notify(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELONG(control, code));
}

void PrepareColours(HWND control, HDC dc, WORD kind, const RECT& area, bool fill) {
  const bool edit = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
  // Defaults go in before the parent is asked, so a parent that leaves the DC alone still yields
  // usable colours and one that answers can override them.
  SetTextColor(dc, kText);
  SetBkColor(dc, edit ? kWindow : kFace);
  SetBkMode(dc, OPAQUE);
  HBRUSH brush = 0;
  if (HWND parent = GetParent(control))
    brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, dc, MAKELONG(control, kind)));
  // The parent is asked even when nothing is filled, because the caller still draws with the
  // colours set in dc.
  if (!fill) return;
  if (brush != 0) FillRect(dc, &area, brush);
  else FillSolid(dc, area, edit ? kWindow : kFace);
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  // Right and bottom edges are exclusive. These two strips stop one pixel short, so the top-right
  // and bottom-left corners take bottomRight.
  FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void FocusFrame(HDC dc, const RECT& r) {
  for (int x = r.left; x < r.right; x += 2) {
    SetPixel(dc, x, r.top, kText);
    SetPixel(dc, x, r.bottom - 1, kText);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    SetPixel(dc, r.left, y, kText);
    SetPixel(dc, r.right - 1, y, kText);
  }
}

std::string StripMnemonic(std::string_view text, int* mnemonicIndex) {
  std::string out;
  int index = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone '&' at the very end stays as text, and only the first mark sets the index. "A&&B &C"
    // becomes "A&B C" with index 4.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && index < 0) index = static_cast<int>(out.size());
    }
    out += text[i];
  }
  if (mnemonicIndex != nullptr) *mnemonicIndex = index;
  return out;
}

int LabelWidth(HDC dc, std::string_view text, bool prefix) {
  std::string shown = prefix ? StripMnemonic(text, nullptr) : std::string(text);
  return LOWORD(GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size())));
}

int LineHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return std::max<int>(1, tm.tmHeight);
}

int DrawLabel(HDC dc, int x, int y, std::string_view text, bool prefix) {
  int mnemonic = -1;
  std::string shown = prefix ? StripMnemonic(text, &mnemonic) : std::string(text);
  int n = static_cast<int>(shown.size());
  TextOut(dc, x, y, shown.c_str(), n);
  if (mnemonic >= 0) {
    // The underline runs from the width of the text before the mnemonic to the width including it.
    int left = x + LOWORD(GetTextExtent(dc, shown.c_str(), mnemonic));
    int right = x + LOWORD(GetTextExtent(dc, shown.c_str(), mnemonic + 1));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int under = y + tm.tmAscent + 1;
    FillSolid(dc, RECT{left, under, right, under + 1}, GetTextColor(dc));
  }
  return LOWORD(GetTextExtent(dc, shown.c_str(), n));
}

ControlDC::ControlDC(HWND hwnd, HFONT font) : h_Wnd(hwnd), h_Dc(GetDC(hwnd)) {
  SelectObject(h_Dc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
}

ControlDC::~ControlDC() { ReleaseDC(h_Wnd, h_Dc); }

BOOL LabelMessage(HWND hwnd, HFONT* font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETFONT:
      *font = wParam;
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      *result = 0;
      return TRUE;
    case WM_GETFONT:
      *result = *font;
      return TRUE;
    case WM_SETTEXT:
      *result = DefWindowProc(hwnd, message, wParam, lParam);
      // Comes after DefWindowProc has stored the text, so the repaint reads the new one.
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      *result = 0;
      return TRUE;
    case WM_ERASEBKGND:
      *result = 1;  // painting covers the whole control
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace win::ctl
