// The colours the bars and the library's dialogs paint with: face, light
// and dark edges, text. Reload takes them afresh from the scheme, as after
// the system's colours changed.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

struct ct_ColorScheme3D {
  COLORREF cr_Face = RGB(192, 192, 192);
  COLORREF cr_Light = RGB(255, 255, 255);
  COLORREF cr_Shadow = RGB(128, 128, 128);
  COLORREF cr_Dark = RGB(0, 0, 0);
  COLORREF cr_Text = RGB(0, 0, 0);
  COLORREF cr_Highlight = RGB(0, 0, 128);
};

class ct_ColorTable {
 public:
  void Reload();
  const ct_ColorScheme3D& Get() const { return o_Colors; }
  uint32_t GetReloadCount() const { return u_Reloads; }

 private:
  ct_ColorScheme3D o_Colors{};
  uint32_t u_Reloads = 0;
};

ct_ColorTable& GetColorTable();

namespace dusmora {
// The scheme the next Reload takes (tests and the desktop's theme set it).
void SetSystemColors(const ct_ColorScheme3D& colors);
}  // namespace dusmora
