// What the printing of a text and the printing of segment pairs share: the
// printer fonts of a text and their metrics, and the end of a text.
#pragma once

#include <cstdint>

#include "engine/textpos.h"
#include "platform/win/gdi.h"

class ct_TxtRows;

namespace printing {

struct FontMetrics {
  uint16_t u_Height = 0;
  uint16_t u_Ascent = 0;
  uint16_t u_Descent = 0;
  uint16_t u_ExternalLeading = 0;
  uint16_t LineHeight() const { return static_cast<uint16_t>(u_Height + u_ExternalLeading); }
};

// The printer font of a font-table entry for dc, made on demand; 0 when the
// table has none.
HFONT PrinterFont(int16_t entry, HDC dc);
// The metrics of font selected into dc (left selected); zeros when they
// cannot be read.
FontMetrics MetricsOf(HDC dc, HFONT font);
// The last character of the text's last segment (the end of "all").
ct_TextPos LastCharOf(const ct_TxtRows& text);

}  // namespace printing
