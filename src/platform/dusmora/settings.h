// The profile record as the text engine reads it: the interface-language
// base, the profile font and its handle, the background colour. One record
// for the whole run (GetSettings).
#pragma once

#include <cstdint>

#include "platform/win/gdi.h"
#include "platform/win/types.h"

namespace dusmora {
// Interface-language bases: string ids are base + number.
inline constexpr int16_t kUiGerman = 0;
inline constexpr int16_t kUiEnglish = 1000;
inline constexpr int16_t kUiFrench = 2000;

LOGFONT DefaultProfileFont();
}  // namespace dusmora

class ct_Settings {
 public:
  int16_t i_UiBase = dusmora::kUiEnglish;
  LOGFONT lf_Font = dusmora::DefaultProfileFont();
  HFONT h_Font = 0;  // made from lf_Font by MakeFont; owned by the record
  COLORREF cr_Back = RGB(255, 255, 255);

  // h_Font := a font made from lf_Font; the previous one is deleted.
  void MakeFont();
  // The background colour of characters with the attribute in the colour
  // class; the text engine asks for attribute 0, class 0.
  COLORREF GetBackColor(int attribute, int colourClass) const;
};

ct_Settings& GetSettings();
