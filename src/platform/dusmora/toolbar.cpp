// The tool bar: buttons drawn raised, pressed while the mouse holds them,
// sunken when checked, greyed when disabled; the command goes to the frame
// when the mouse is let go over the button it went down on.
#include "platform/dusmora/toolbar.h"

#include "platform/dusmora/bar_support.h"

using namespace dusmora::bars;

namespace {
// Buttons fill rows 2 to 23 of the 25 pixel bar, which leaves row 24 for the shadow line that
// Paint draws along the bottom.
constexpr int kTop = 2;
}  // namespace

ct_ToolBar::ct_ToolBar(TWindowsObject* frame) : TWindow(frame, nullptr) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  Attr.X = 0;
  Attr.Y = 0;
  // As wide as any frame can be: the frame's own width clips it.
  Attr.W = GetSystemMetrics(SM_CXSCREEN);
  Attr.H = kHeight;
}

ct_ToolBar::~ct_ToolBar() = default;

void ct_ToolBar::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  wc.hbrBackground = 0;  // Paint covers every pixel
}

const TResponseTable& ct_ToolBar::ResponseTable() {
  // A quick second press can arrive as a double click instead of a button down. Both go to the
  // same handler, so fast clicking loses no press.
  static const TResponseTable table(&TWindow::ResponseTable(), {
      Response(WM_FIRST + WM_LBUTTONDOWN, &ct_ToolBar::WMLButtonDown),
      Response(WM_FIRST + WM_LBUTTONDBLCLK, &ct_ToolBar::WMLButtonDown),
      Response(WM_FIRST + WM_MOUSEMOVE, &ct_ToolBar::WMMouseMove),
      Response(WM_FIRST + WM_LBUTTONUP, &ct_ToolBar::WMLButtonUp),
  });
  return table;
}

// The id must not be 0, since i_Pressed uses 0 for no button held. Ids should also be unique,
// because Find returns the first match.
void ct_ToolBar::AddButton(int id) {
  Button b;
  b.id = id;
  b.x = i_X;
  a_Buttons.push_back(b);
  i_X += kButtonWidth;
  if (HWindow) Redraw(b);
}

const ct_ToolBar::Button* ct_ToolBar::Find(int id) const {
  for (const Button& b : a_Buttons)
    if (b.id == id) return &b;
  return nullptr;
}

// The cast is sound because this method runs on a non-const bar, whose buttons are not const
// either.
ct_ToolBar::Button* ct_ToolBar::FindMutable(int id) { return const_cast<Button*>(Find(id)); }

// An unchanged state returns before Redraw, so the frame can call this often without causing
// repaints.
void ct_ToolBar::EnableButton(int id, int on) {
  Button* b = FindMutable(id);
  if (b == nullptr || b->enabled == (on != 0)) return;
  b->enabled = on != 0;
  Redraw(*b);
}

void ct_ToolBar::CheckButton(int id, int on) {
  Button* b = FindMutable(id);
  if (b == nullptr || b->checked == (on != 0)) return;
  b->checked = on != 0;
  Redraw(*b);
}

// One pixel less than the step leaves a gap between neighbours: a button at x 4 covers columns 4
// to 26, column 27 stays bare and the next starts at 28. A click in the gap hits no button.
RECT ct_ToolBar::ButtonRect(const Button& b) const {
  return RECT{b.x, kTop, b.x + kButtonWidth - 1, kTop + kButtonHeight};
}

ct_ToolBar::Button* ct_ToolBar::At(POINT p) {
  for (Button& b : a_Buttons) {
    RECT r = ButtonRect(b);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return &b;
  }
  return nullptr;
}

void ct_ToolBar::Redraw(const Button& b) {
  if (!HWindow) return;
  RECT r = ButtonRect(b);
  InvalidateRect(HWindow, &r, FALSE);
}

void ct_ToolBar::DrawButton(HDC dc, const Button& b, bool down) {
  const RECT r = ButtonRect(b);
  const bool sunken = down || b.checked;
  Fill(dc, r, kFace);
  Edge(dc, r, kDark, kDark);
  RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  if (sunken) {
    Edge(dc, inner, kShadow, kFace);
  } else {
    Edge(dc, inner, kLight, kShadow);
  }
  HBITMAP picture = dusmora::ToolBarBitmap(b.id, !b.enabled);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, picture);
  const int shift = sunken ? 1 : 0;
  // The face is 23 x 22, so both margins are 3 after integer division. A button at x 4 has its
  // picture at (7, 5), or at (8, 6) when sunken.
  const int x = r.left + (r.right - r.left - 16) / 2 + shift;
  const int y = r.top + (r.bottom - r.top - 16) / 2 + shift;
  BitBlt(dc, x, y, 16, 16, mem, 0, 0, SRCCOPY);
  // The picture is shared between paints and a bitmap can be selected into only one device context
  // at a time, so it is released before the context goes and is not deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void ct_ToolBar::Paint(HDC dc, PAINTSTRUCT&) {
  RECT c;
  GetClientRect(HWindow, &c);
  Fill(dc, c, kFace);
  Fill(dc, RECT{c.left, c.bottom - 1, c.right, c.bottom}, kShadow);  // the edge against the client below
  for (const Button& b : a_Buttons) DrawButton(dc, b, b.id == i_Pressed && b_Inside);
}

// The capture brings later moves and the release here even when the mouse has left the bar;
// otherwise the button could stay pressed.
void ct_ToolBar::WMLButtonDown(TMessage& msg) {
  Button* b = At(MAKEPOINT(msg.LParam));
  if (b == nullptr || !b->enabled) return;
  i_Pressed = b->id;
  b_Inside = true;
  SetCapture(HWindow);
  Redraw(*b);
}

// Repaints only when the mouse crosses the pressed button's edge. Other buttons do not react while
// one is held.
void ct_ToolBar::WMMouseMove(TMessage& msg) {
  if (i_Pressed == 0) return;
  Button* b = At(MAKEPOINT(msg.LParam));
  const bool inside = b != nullptr && b->id == i_Pressed;
  if (inside == b_Inside) return;
  b_Inside = inside;
  if (const Button* p = Find(i_Pressed)) Redraw(*p);
}

// The pressed state is cleared before the redraw, so the button paints as released. Enabled is
// tested again because the button may have been disabled while held. The command is posted, so it
// runs after this handler is done.
void ct_ToolBar::WMLButtonUp(TMessage& msg) {
  if (i_Pressed == 0) return;
  const int id = i_Pressed;
  Button* b = At(MAKEPOINT(msg.LParam));
  const bool fire = b != nullptr && b->id == id && b->enabled;
  i_Pressed = 0;
  b_Inside = false;
  ReleaseCapture();
  if (const Button* p = Find(id)) Redraw(*p);
  if (fire && Parent && Parent->HWindow) PostMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

ct_ToolBar* NewToolBar(TWindowsObject* frame) {
  return AsPlainChild(frame, [&] { return new ct_ToolBar(frame); });
}
