// The frame's tool bar: a row of buttons, each showing the picture of its
// command from the library's own set. A click sends the command to the
// frame as a menu would. Buttons can be disabled (greyed, no click) and
// checked (shown pressed).
#pragma once

#include <vector>

#include "platform/owl/window.h"

class ct_ToolBar : public TWindow {
  OWL_RESPONSE_TABLE
 public:
  static constexpr int kHeight = 25;  // the frame's layout counts on it
  static constexpr int kButtonWidth = 24;
  static constexpr int kButtonHeight = 22;
  static constexpr int kFirstX = 4;

  explicit ct_ToolBar(TWindowsObject* frame);
  ~ct_ToolBar() override;
  const char* nameOf() const override { return "ct_ToolBar"; }
  LPCSTR GetClassName() override { return "CorvaneToolBar"; }
  void GetWindowClass(WNDCLASS& wc) override;

  // A button for the command at the bar's x position, which then moves on
  // by the button's width. The frame adds its gaps between groups to i_X.
  void AddButton(int id);
  // Nothing for a command without a button.
  void EnableButton(int id, int on);
  void CheckButton(int id, int on);

  int i_X = kFirstX;  // where the next button goes

  struct Button {
    int id = 0;
    int x = 0;
    bool enabled = true;
    bool checked = false;
  };
  const std::vector<Button>& Buttons() const { return a_Buttons; }
  const Button* Find(int id) const;
  RECT ButtonRect(const Button& b) const;

  void Paint(HDC dc, PAINTSTRUCT& ps) override;
  void WMLButtonDown(TMessage& msg);
  void WMMouseMove(TMessage& msg);
  void WMLButtonUp(TMessage& msg);

 private:
  Button* FindMutable(int id);
  Button* At(POINT p);
  void Redraw(const Button& b);
  void DrawButton(HDC dc, const Button& b, bool down);

  std::vector<Button> a_Buttons{};
  int i_Pressed = 0;     // the button the mouse went down on, while captured
  bool b_Inside = false; // the mouse is over the pressed button
};

ct_ToolBar* NewToolBar(TWindowsObject* frame);

namespace dusmora {
// The 16 x 16 picture of a command's button, normal or greyed, on the bar's
// face colour; a command without a picture of its own gets a plain one.
// The bitmaps live for the whole run.
HBITMAP ToolBarBitmap(int id, bool greyed);
// Whether the set has a picture of the command's own.
bool HasToolBarPicture(int id);
}  // namespace dusmora
