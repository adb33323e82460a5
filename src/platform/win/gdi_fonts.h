// Fonts and measuring: the one interface through which painting and the
// text engine's font table measure text. A logical font (LOGFONT) becomes a
// RealFont on the device of the DC it is selected into:
//
// - FixedMetric, the deterministic test device. Rule per font: the cell
//   height H is |lfHeight| (16 when 0); the byte width W is lfWidth when
//   positive, else max(1, H / 2); every byte 0..255 is W wide, except in the
//   face "FixedVaried", where byte b is max(1, W - 2 + b % 5) wide. A
//   double-byte character (charsets 128, 129, 134, 136) is 2W wide. Ascent
//   H - H/4, descent H/4, no leading; average width W; maximum width the
//   widest byte (2W with a double-byte charset). Glyphs are drawn as solid
//   boxes from the origin to one pixel short of the advance, from the
//   baseline up to the ascent; blanks and control bytes draw nothing.
// - FreeType, the real device: the face chosen with fontconfig (no face name:
//   by pitch and family), hinted integer advances, bytes mapped to Unicode
//   through the code page of the font's charset.
//
// Either way, text is placed glyph by glyph at the advances GetCharWidth
// reports, so GetTextExtent equals what TextOut advances.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/win/gdi.h"

namespace gdi {

enum class FontDevice : uint8_t { FixedMetric, FreeType };

// The device of screen, window and memory DCs (default FixedMetric) and of
// printer DCs (default FreeType), for DCs made from now on.
void SetScreenFontDevice(FontDevice device);
FontDevice ScreenFontDevice();
void SetPrinterFontDevice(FontDevice device);
FontDevice PrinterFontDevice();

// A DC for measuring only (a memory DC of that device and resolution).
HDC CreateMeasuringDC(FontDevice device, int logPixelsY = 96);

struct PlacedGlyph {
  uint8_t lead = 0;   // the byte, or the lead byte of a pair
  uint8_t trail = 0;  // the trail byte of a pair
  bool pair = false;
  int x = 0;          // origin on the baseline, device pixels
  int advance = 0;
};

class RealFont {
 public:
  virtual ~RealFont() = default;
  const TEXTMETRIC& Metrics() const { return m_Metrics; }
  int16_t ByteWidth(uint8_t b) const { return a_Widths[b]; }
  bool IsLeadByte(uint8_t b) const;
  virtual int16_t PairWidth(uint8_t lead, uint8_t trail) const = 0;
  // Splits bytes into glyphs (pairs for double-byte charsets) with advances.
  std::vector<PlacedGlyph> Place(const char* text, int count, int x) const;
  int TextWidth(const char* text, int count) const;
  // Draws in the context's current source colour, baseline at y.
  virtual void Draw(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, int baseline) const = 0;
  // A device whose glyphs are solid boxes gives them (what Draw fills), so
  // that they can be written without a Cairo context; false otherwise.
  virtual bool SolidBoxes(const std::vector<PlacedGlyph>&, int, std::vector<render::Box>&) const { return false; }

 protected:
  TEXTMETRIC m_Metrics{};
  std::array<int16_t, 256> a_Widths{};
  int i_CodePage = 1252;
};

// Null only when the FreeType device finds no face at all.
std::unique_ptr<RealFont> RealiseFont(FontDevice device, const LOGFONT& font, int logPixelsY);

}  // namespace gdi
