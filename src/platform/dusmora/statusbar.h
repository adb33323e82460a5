// The frame's status bar: five panes (cursor place, segment place,
// insert/overwrite, segment state, the window's message) or one message over
// the whole bar. A text marked as being in the bar's script is drawn in the
// font of that script (SetMode), so a double-byte text's message reads right.
#pragma once

#include <array>
#include <string>

#include "platform/owl/window.h"

class ct_StatusBar : public TWindow {
 public:
  static constexpr int kPanes = 5;
  static constexpr int kDefaultWidths[kPanes] = {130, 130, 30, 130, 0};  // 0: the rest of the bar

  // `x` is the frame's saved x position; the frame places the bar itself.
  ct_StatusBar(TWindowsObject* frame, int id, int x);
  ~ct_StatusBar() override;
  const char* nameOf() const override { return "ct_StatusBar"; }
  LPCSTR GetClassName() override { return "CorvaneStatusBar"; }
  void GetWindowClass(WNDCLASS& wc) override;
  void SetupWindow() override;

  // The message over the whole bar, in place of the panes until a pane is
  // laid out again (SetPaneText with a width). inScript: the text is in
  // the script of SetMode.
  void SetText(const char* text, int inScript);
  // The script of the texts marked as being in it (0: the interface's).
  void SetMode(int mode);
  int GetMode() const { return i_Mode; }
  // Pane 0-4 gets the text; a width of 0 or more lays the panes out again
  // (0 for the last pane: the rest of the bar) and brings them back in place
  // of a message; -1 keeps the width. inScript as for SetText.
  void SetPaneText(int pane, const char* text, int width, int inScript);
  // Draws what changed, at once.
  void Update();
  // Fits the bar to the frame's height: the font's height and a margin, at
  // most a third of the frame. Returns the new height (also i_Height).
  int Resize(int frameHeight);

  int i_Height = 0;  // the bar's height in pixels
  int GetFrameX() const { return i_FrameX; }  // as NewStatusBar was given it

  // What the bar shows, for tests and the record of the screen.
  bool ShowsMessage() const { return b_Message; }
  const std::string& GetMessage() const { return s_Message; }
  const std::string& GetPaneText(int pane) const { return a_Panes.at(static_cast<size_t>(pane)).text; }
  int GetPaneWidth(int pane) const { return a_Panes.at(static_cast<size_t>(pane)).width; }
  // The pane's rectangle in the bar's client area (the last one runs to the end).
  RECT PaneRect(int pane) const;

  void Paint(HDC dc, PAINTSTRUCT& ps) override;

 private:
  struct Pane {
    std::string text{};
    int width = 0;
    bool inScript = false;
  };
  HFONT FontFor(bool inScript);
  void DrawSunken(HDC dc, const RECT& r, const std::string& text, bool inScript);
  int FontHeight();

  std::array<Pane, kPanes> a_Panes{};
  std::string s_Message{};
  bool b_Message = false;
  bool b_MessageInScript = false;
  int i_Mode = 0;
  int i_FrameX = 0;
  HFONT h_ScriptFont = 0;  // made for i_Mode; owned
};

// The frame's status bar, a child window the frame's set-up creates (the
// frame sets its style); the frame's x position is the saved placement's.
ct_StatusBar* NewStatusBar(TWindowsObject* frame, int id, int x);
