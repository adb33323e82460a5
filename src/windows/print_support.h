// What the printing of a text and the printing of segment pairs share: the
// printer fonts of a text and their metrics, and the end of a text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

// One job on the chosen printer: the cancel box (naming shown, owned by
// owner), STARTDOC, the pages body prints, NEWFRAME and ENDDOC. An error the
// job raises is reported in a box owned by window and ends it without the
// document's end; the box, the DC and the printer fonts go in every case.
// 0 when there is no printer, else 1.
int16_t RunPrintJob(HINSTANCE instance, HWND owner, HWND window, const std::string& shown, const std::function<void(HDC)>& body);

}  // namespace printing
