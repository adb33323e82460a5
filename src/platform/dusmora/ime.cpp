// The input method over the presenter and the window layer's conversion
// of its strings.
#include "platform/dusmora/ime.h"

#include "platform/present/presenter.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace dusmora {

int CodePageOfCharSet(BYTE charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET: return 932;
    case HANGEUL_CHARSET: return 949;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case EASTEUROPE_CHARSET: return 1250;
    case RUSSIAN_CHARSET: return 1251;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case VIETNAMESE_CHARSET: return 1258;
    case THAI_CHARSET: return 874;
    default: return 0;
  }
}

}  // namespace dusmora

// A handle that is not a window counts as closing, so b_Open and h_Wnd change together. The font
// and its code page are kept, and Apply sends that code page again on the next open.
void ct_Ime::Open(HWND window, int open) {
  b_Open = open != 0 && IsWindow(window);
  h_Wnd = b_Open ? window : 0;
  present::Active().SetImeOpen(b_Open);
  Apply();
}

// The code page goes back to 0 first, so a null font or a failed GetObject does not leave the code
// page of the font before.
void ct_Ime::SetFont(HFONT font) {
  h_Font = font;
  i_CodePage = 0;
  LOGFONT lf;
  if (font != 0 && GetObject(font, sizeof lf, &lf) == static_cast<int>(sizeof lf))
    i_CodePage = dusmora::CodePageOfCharSet(lf.lfCharSet);
  Apply();
}

// The position is stored even while closed or for another window, but only the window that opened
// the input method moves it.
void ct_Ime::SetPos(HWND window, int x, int y) {
  pt_Pos = POINT{x, y};
  if (!b_Open || window != h_Wnd || (x == -1 && y == -1)) return;
  // The presenter is given screen coordinates: a caret at (10, 20) in a client area that starts at
  // (100, 50) goes out as (110, 70).
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  present::Active().SetImePosition(screen.x, screen.y);
}

void ct_Ime::Apply() const { win::SetImeCodePage(b_Open ? i_CodePage : 0); }

ct_Ime& GetIme() {
  static ct_Ime ime;
  return ime;
}
