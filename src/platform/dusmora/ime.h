// The input method as a text window drives it: opened for a window that
// shows a double-byte text, given that text's font, and told where the
// caret stands, so that the desktop's input method composes there. Its
// result strings reach the focused window as WM_IME_REPORT, converted from
// UTF-8 into the code page of the font's character set.
#pragma once

#include "platform/win/types.h"

class ct_Ime {
 public:
  // open 1: the window takes the input method's strings; 0 closes it (the
  // font and position are kept until the window resets them).
  void Open(HWND window, int open);
  // The font of the text being typed into; 0 resets it (strings then come
  // in the interface's code page).
  void SetFont(HFONT font);
  // The caret's place in the window's client area; (-1, -1) has none.
  void SetPos(HWND window, int x, int y);

  bool IsOpen() const { return b_Open; }
  HWND GetWindow() const { return h_Wnd; }
  HFONT GetFont() const { return h_Font; }
  int GetCodePage() const { return i_CodePage; }  // 0: the interface's
  POINT GetPos() const { return pt_Pos; }

 private:
  void Apply() const;
  bool b_Open = false;
  HWND h_Wnd = 0;
  HFONT h_Font = 0;
  int i_CodePage = 0;
  POINT pt_Pos{-1, -1};
};

ct_Ime& GetIme();

namespace dusmora {
// The code page of a font's character set; 0 for sets without one of their
// own (ANSI, default, symbol, OEM).
int CodePageOfCharSet(BYTE charSet);
}  // namespace dusmora
