// The "Button" class: push buttons, check boxes, radio buttons and group
// boxes, drawn in our 3-D look.
#include <algorithm>
#include <cmath>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/farptr.h"
#include "platform/win/res_types.h"

namespace win::ctl {

namespace {

// State of one button window, created by ButtonProc at WM_NCCREATE and dropped at WM_NCDESTROY.
// Mouse, space bar and BM_SETSTATE all meet in pushed, which is what gets drawn; tracking and
// spaceDown remember which input began the press, so a release without its own press does not
// click. A font of 0 means the system font.
struct Button {
  WORD check = BST_UNCHECKED;
  bool pushed = false;    // shown pressed (mouse held inside, or space held)
  bool focused = false;
  bool tracking = false;  // the mouse went down on it and is captured
  bool spaceDown = false;
  HFONT font = 0;
};

StateTable<Button>& Buttons() {
  static StateTable<Button> table;
  return table;
}

// The type is read from the window style each time and not kept in Button, because BM_SETSTYLE can
// change it during the window's life.
int TypeOf(DWORD style) { return static_cast<int>(style & BS_TYPEMASK); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// BS_OWNERDRAW is not among these, so an owner-drawn button reports plain DLGC_BUTTON and Paint
// handles it in a branch of its own.
bool IsPush(int type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON; }
bool IsCheck(int type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(int type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

void DrawPush(HWND hwnd, HDC dc, const Button& b, const RECT& c, int type) {
  FillSolid(dc, c, kFace);
  RECT r = c;
  Bevel(dc, r, kDark, kDark);  // the outline
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (type == BS_DEFPUSHBUTTON) {  // the default button's outline is twice as thick
    Bevel(dc, r, kDark, kDark);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  // Pressed, the button gets a single sunken edge; released, it gets two raised ones, the inner
  // one a pixel further in.
  if (b.pushed) {
    Bevel(dc, r, kShadow, kFace);
  } else {
    Bevel(dc, r, kLight, kShadow);
    Bevel(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace, kShadow);
  }
  std::string text = TextOf(hwnd);
  int w = LabelWidth(dc, text, true);
  int h = LineHeight(dc);
  // The label moves one pixel right and down while pressed. In a client area 80 wide, a label of
  // 30 starts at (80 - 30) / 2 = 25, or at 26 when pressed; the focus frame follows because it is
  // built from the same x and y.
  int shift = b.pushed ? 1 : 0;
  int x = (c.left + c.right - w) / 2 + shift, y = (c.top + c.bottom - h) / 2 + shift;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? kText : kGrayText);
  DrawLabel(dc, x, y, text, true);
  if (b.focused) FocusFrame(dc, RECT{x - 2, y - 1, x + w + 2, y + h + 1});
}

// A filled disc of diameter d at (x, y), row by row.
void Disc(HDC dc, int x, int y, int d, COLORREF colour) {
  // Each row is measured at its middle, hence the 0.5. For d = 12, row 0 has dy = -5.5 and half =
  // 36 - 30.25 = 5.75, so span is 2 and the row is 4 pixels wide; rows 5 and 6 reach span 6, the
  // full 12.
  const double r = d / 2.0;
  for (int row = 0; row < d; ++row) {
    double dy = row + 0.5 - r;
    double half = r * r - dy * dy;
    if (half <= 0) continue;
    int span = static_cast<int>(std::sqrt(half) + 0.5);
    int cx = x + d / 2;
    FillSolid(dc, RECT{cx - span, y + row, cx + span, y + row + 1}, colour);
  }
}

void DrawMark(HWND hwnd, HDC dc, const Button& b, const RECT& c, int type) {
  PrepareColours(hwnd, dc, CTLCOLOR_BTN, c, true);
  const int box = 13;
  const bool leftText = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
  int bx = leftText ? c.right - box : c.left;
  int by = (c.top + c.bottom - box) / 2;
  bool enabled = IsWindowEnabled(hwnd) != 0;
  if (IsRadio(type)) {
    // Three overlapping discs make the sunken ring: the light one is offset by a pixel and leaves
    // a dark rim at the upper left, then the smaller inner one leaves a light rim at the lower
    // right. The dot of 5 sits 4 in from each side, 4 + 5 + 4 = 13.
    Disc(dc, bx, by, box, kShadow);
    Disc(dc, bx + 1, by + 1, box - 1, kLight);
    Disc(dc, bx + 1, by + 1, box - 2, b.pushed || !enabled ? kFace : kWindow);
    if (b.check) Disc(dc, bx + 4, by + 4, 5, enabled ? kText : kGrayText);
  } else {
    RECT r{bx, by, bx + box, by + box};
    Bevel(dc, r, kShadow, kLight);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Bevel(dc, in, kDark, kFace);
    RECT well{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    // Two one-pixel bevels leave a well of 9 by 9. The third state keeps the face colour here and
    // gets a grey tick below, which tells it from a plain check.
    FillSolid(dc, well, b.pushed || !enabled || b.check == BST_INDETERMINATE ? kFace : kWindow);
    if (b.check) {  // a tick of three-pixel strokes
      COLORREF ink = enabled && b.check == BST_CHECKED ? kText : kGrayText;
      // The short stroke goes down through columns 1 to 3 of the well, the long one up through
      // columns 4 to 8. The lowest pixel is in row 8 and the last column is 8, so the tick just
      // fits the well; a change of box size needs new offsets here.
      for (int i = 0; i < 3; ++i) FillSolid(dc, RECT{well.left + 1 + i, well.top + 4 + i, well.left + 2 + i, well.top + 7 + i}, ink);
      for (int i = 0; i < 5; ++i) FillSolid(dc, RECT{well.left + 4 + i, well.top + 5 - i, well.left + 5 + i, well.top + 8 - i}, ink);
    }
  }
  std::string text = TextOf(hwnd);
  int w = LabelWidth(dc, text, true);
  int h = LineHeight(dc);
  int x = leftText ? bx - 4 - w : bx + box + 4;
  int y = (c.top + c.bottom - h) / 2;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, enabled ? kText : kGrayText);
  DrawLabel(dc, x, y, text, true);
  if (b.focused && !text.empty()) FocusFrame(dc, RECT{x - 1, y, x + w + 1, y + h});
}

void DrawGroup(HWND hwnd, HDC dc, const RECT& c) {
  PrepareColours(hwnd, dc, CTLCOLOR_BTN, c, true);
  int h = LineHeight(dc);
  // The frame starts half a text line down, so that the caption is centred on its top edge.
  RECT frame{c.left, c.top + h / 2, c.right, c.bottom};
  Bevel(dc, frame, kShadow, kLight);  // etched: a dark line with a light one inside
  Bevel(dc, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, kLight, kShadow);
  std::string text = TextOf(hwnd);
  if (text.empty()) return;
  int w = LabelWidth(dc, text, true);
  // Wipes the frame's top edge behind the caption, with 2 pixels to spare on both sides: the text
  // starts at 8 and the gap runs from 6 to 10 + w. It must come after the bevels and before the
  // label.
  FillSolid(dc, RECT{c.left + 6, c.top, c.left + 10 + w, c.top + h}, GetBkColor(dc));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? kText : kGrayText);
  DrawLabel(dc, c.left + 8, c.top, text, true);
}

void Paint(HWND hwnd, Button& b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // The font goes in first because the drawing functions measure label width and line height from
  // this DC.
  SelectObject(dc, b.font != 0 ? b.font : GetStockObject(SYSTEM_FONT));
  RECT c;
  GetClientRect(hwnd, &c);
  int type = TypeOf(StyleOf(hwnd));
  if (type == BS_GROUPBOX) DrawGroup(hwnd, dc, c);
  else if (type == BS_OWNERDRAW) {
    // The parent draws the button during the SendMessage below. The structure is on the stack and
    // the loan ends with this block, so the parent must not keep the pointer. The action is
    // ODA_DRAWENTIRE even if just the focus or the pressed state has changed.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (b.pushed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = c;
    win::PointerLoan loan(&dis);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, loan.Token());
  } else if (IsPush(type)) DrawPush(hwnd, dc, b, c, type);
  else DrawMark(hwnd, dc, b, c, type);
  EndPaint(hwnd, &ps);
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
  // Mouse moves call this over and over while tracking; without the test each of them would cause
  // a repaint.
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT c;
  GetClientRect(hwnd, &c);
  POINT p = MAKEPOINT(lParam);
  // The right and bottom edges are outside: in a button 80 wide, x = 79 counts and x = 80 does
  // not. With the mouse captured, coordinates may also be negative.
  return p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom;
}

}  // namespace

int ButtonType(HWND hwnd) {
  // A window that is not one of our buttons gives -1, which matches no type. ClickButton relies on
  // this to pass over other controls in a group.
  if (Buttons().Find(hwnd) == nullptr || !IsWindow(hwnd)) return -1;
  return TypeOf(StyleOf(hwnd));
}

// Carries out a completed click: the automatic types change their check first, then the parent
// hears BN_CLICKED and can already read the new state. The other types keep their check as it is,
// leaving it to the program.
void ClickButton(HWND hwnd) {
  Button* b = Buttons().Find(hwnd);
  if (b == nullptr) return;
  int type = TypeOf(StyleOf(hwnd));
  if (type == BS_AUTOCHECKBOX) {
    // A box in any state but checked becomes checked.
    SendMessage(hwnd, BM_SETCHECK, b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    // Steps through unchecked, checked, indeterminate and back: 0, 1, 2, 0.
    SendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>((b->check + 1) % 3), 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    // Checks this one and clears the other radio buttons of its group.
    HWND parent = GetParent(hwnd);
    for (HWND other : win::dlg::GroupOf(parent, hwnd))
      if (other != hwnd && IsRadio(ButtonType(other))) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
  }
  // The messages sent above may have led to the window's destruction, so it is tested again before
  // the parent is told.
  if (IsWindow(hwnd)) Notify(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) Buttons().Make(hwnd);
  Button* b = Buttons().Find(hwnd);
  // Covers messages that arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state
  // to work on.
  if (b == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  const int type = TypeOf(StyleOf(hwnd));
  if (LRESULT answer = 0; LabelMessage(hwnd, &b->font, message, wParam, lParam, &answer)) return answer;
  switch (message) {
    case WM_NCDESTROY:
      Buttons().Drop(hwnd);
      // b is gone after the Drop, so this must return without touching it.
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (IsPush(type)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case BM_GETCHECK:
      return IsCheck(type) || IsRadio(type) ? b->check : 0;
    case BM_SETCHECK: {
      if (!IsCheck(type) && !IsRadio(type)) return 0;
      // Values above 2 count as checked, and so does 2 for a type without a third state.
      WORD check = wParam > BST_INDETERMINATE ? BST_CHECKED : wParam;
      if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) check = BST_CHECKED;
      if (check != b->check) {
        b->check = check;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case BM_GETSTATE:
      return (IsCheck(type) || IsRadio(type) ? b->check : 0) | (b->pushed ? BST_PUSHED : 0) |
             (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, *b, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = StyleOf(hwnd);
      // Replaces the low word, which holds the button styles, and keeps the window styles in the
      // high word: 0x50010000 with wParam 1 becomes 0x50010001, a default push button.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | wParam));
      if (LOWORD(static_cast<DWORD>(lParam)) != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_PAINT:
      Paint(hwnd, *b);
      return 0;
    case WM_SETFOCUS:
      b->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      win::dlg::FocusMoved(hwnd);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      // Losing the focus cancels a press under way. With spaceDown and tracking cleared, the later
      // key or mouse release finds nothing to finish and no click is sent.
      b->spaceDown = false;
      if (b->tracking) {
        b->tracking = false;
        ReleaseCapture();
      }
      SetPushed(hwnd, *b, false);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so quick clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      // SetFocus runs other windows' handlers, which may destroy this button or move the focus
      // elsewhere. In both cases no press begins.
      if (!IsWindow(hwnd) || GetFocus() != hwnd) return 0;
      SetCapture(hwnd);
      b->tracking = true;
      SetPushed(hwnd, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button releases it and dragging back presses it again; what counts is
      // where the mouse is let go.
      if (b->tracking) SetPushed(hwnd, *b, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (!b->tracking) return 0;
      // The press is ended completely before ClickButton, since the parent's answer to the click
      // may destroy the window and b with it.
      b->tracking = false;
      ReleaseCapture();
      if (b->pushed) {
        SetPushed(hwnd, *b, false);
        ClickButton(hwnd);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && type != BS_GROUPBOX) {
        b->spaceDown = true;
        // Key repeat comes through here again without effect; the click waits for WM_KEYUP.
        SetPushed(hwnd, *b, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && b->spaceDown) {
        b->spaceDown = false;
        SetPushed(hwnd, *b, false);
        ClickButton(hwnd);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == ' ') return 0;
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace win::ctl
