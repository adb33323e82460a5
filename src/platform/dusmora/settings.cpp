#include "platform/dusmora/settings.h"

namespace dusmora {

LOGFONT DefaultProfileFont() {
  LOGFONT font;
  font.lfHeight = -16;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  return font;
}

}  // namespace dusmora

void ct_Settings::MakeFont() {
  const HFONT old = h_Font;
  h_Font = CreateFontIndirect(&lf_Font);
  if (old != 0) DeleteObject(old);
}

COLORREF ct_Settings::GetBackColor(int /*attribute*/, int /*colourClass*/) const { return cr_Back; }

ct_Settings& GetSettings() {
  static ct_Settings settings;
  return settings;
}
