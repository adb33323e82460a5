/*
 * Frames a print job and supplies the fonts, metrics and end position that printing code needs.
 * RunPrintJob hands its DC to body, which can pass it to PrinterFont and MetricsOf. The printer
 * fonts are released when the job ends, so a handle from PrinterFont must not be kept beyond it.
 */
#include "windows/print_support.h"

#include <optional>

#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "kelbrin/except.h"
#include "platform/dusmora/printer.h"

namespace printing {

HFONT PrinterFont(int16_t entry, HDC dc) {
  // Tested before the cast, which would turn -1 into entry 65535.
  if (entry < 1) return 0;
  const HFONT* font = GetFontTable().GetPrinterFont(static_cast<uint16_t>(entry), dc);
  return font != nullptr ? *font : 0;
}

FontMetrics MetricsOf(HDC dc, HFONT font) {
  FontMetrics m;
  if (font != 0) SelectObject(dc, font);
  TEXTMETRIC tm;
  if (font == 0 || !GetTextMetrics(dc, &tm)) return m;
  m.u_Height = static_cast<uint16_t>(tm.tmHeight);
  m.u_Ascent = static_cast<uint16_t>(tm.tmAscent);
  m.u_Descent = static_cast<uint16_t>(tm.tmDescent);
  m.u_ExternalLeading = static_cast<uint16_t>(tm.tmExternalLeading);
  return m;
}

ct_TextPos LastCharOf(const ct_TxtRows& text) {
  const uint16_t last = text.GetSegCount();
  // Segments count from 1, so the count is also the last index. A row of 12 bytes gives column 11,
  // an empty one column 0.
  const ct_Row& row = text.o_Rows[last];
  return {last, static_cast<int16_t>(row.GetLen() > 0 ? row.GetLen() - 1 : 0)};
}

int16_t RunPrintJob(HINSTANCE instance, HWND owner, HWND window, const std::string& shown, const std::function<void(HDC)>& body) {
  static const char kDocName[] = "Corvane";
  ct_Printer& printer = GetPrinter();
  HDC dc = printer.GetDC();
  if (dc == 0) return 0;
  printer.OpenAbortDlg(instance, owner, dc, "PrintDialog", shown.c_str());
  const std::optional<int> error = kb::CatchInt([&] {
    printer.Escape(dc, STARTDOC, static_cast<int>(sizeof kDocName - 1), kDocName, nullptr);
    body(dc);
    printer.Escape(dc, NEWFRAME, 0, nullptr, nullptr);
    printer.Escape(dc, ENDDOC, 0, nullptr, nullptr);
  });
  if (error.has_value()) printer.ReportError(*error, window);
  printer.CloseAbortDlg();
  // The DC goes before the fonts, because MetricsOf leaves its font selected and GDI forbids
  // deleting a selected font.
  DeleteDC(dc);
  GetFontTable().ReleasePrinterFonts();
  return 1;
}

}  // namespace printing
