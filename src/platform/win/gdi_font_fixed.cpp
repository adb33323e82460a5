// The fixed-metric font device (rule in gdi_fonts.h).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/render/codepage.h"
#include "platform/win/gdi_fonts.h"

namespace gdi {

namespace {

// Derives every metric from the LOGFONT alone, opening no font file, so equal descriptions give
// equal measurements. The constructor fills the width table, code page and metrics kept by the
// RealFont base. Place then walks a byte string, taking each advance from that table or from
// PairWidth, and TextWidth sums those advances. Draw and SolidBoxes both receive glyphs already
// placed, and must agree on which ones are skipped and on the size of each box.
class FixedFont : public RealFont {
 public:
  explicit FixedFont(const LOGFONT& lf) {
    const int h = lf.lfHeight == 0 ? 16 : std::abs(lf.lfHeight);
    i_Width = lf.lfWidth > 0 ? lf.lfWidth : std::max(1, h / 2);
    i_CodePage = render::CodePageOfCharSet(lf.lfCharSet);
    const bool varied = std::strncmp(lf.lfFaceName, "FixedVaried", LF_FACESIZE) == 0;
    int widest = 0;
    for (int b = 0; b < 256; ++b) {
      // With i_Width 8 the varied widths cycle through 6, 7, 8, 9, 10, so 'A' (65, remainder 0) is
      // 6 wide. The max keeps very narrow fonts from getting a zero or negative advance.
      a_Widths[b] = static_cast<int16_t>(varied ? std::max(1, i_Width - 2 + b % 5) : i_Width);
      widest = std::max<int>(widest, a_Widths[b]);
    }
    TEXTMETRIC& m = m_Metrics;
    m.tmHeight = static_cast<int16_t>(h);
    // Subtracting the same rounded quotient that becomes the descent makes the two add up to h
    // exactly: 13 gives 10 and 3.
    m.tmAscent = static_cast<int16_t>(h - h / 4);
    m.tmDescent = static_cast<int16_t>(h / 4);
    m.tmAveCharWidth = static_cast<int16_t>(i_Width);
    m.tmMaxCharWidth = static_cast<int16_t>(render::IsDoubleByteCodePage(i_CodePage) ? 2 * i_Width : widest);
    m.tmWeight = static_cast<int16_t>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight);
    m.tmItalic = lf.lfItalic;
    m.tmUnderlined = lf.lfUnderline;
    m.tmStruckOut = lf.lfStrikeOut;
    m.tmFirstChar = 0;
    m.tmLastChar = 255;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmPitchAndFamily = static_cast<BYTE>(varied ? (lf.lfPitchAndFamily & 0xF0) | VARIABLE_PITCH
                                                  : (lf.lfPitchAndFamily & 0xF0) | FIXED_PITCH);
    m.tmCharSet = lf.lfCharSet;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
  }

  int16_t PairWidth(uint8_t, uint8_t) const override { return static_cast<int16_t>(2 * i_Width); }

  void Draw(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, int baseline) const override {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (const PlacedGlyph& g : glyphs) {
      if (!g.pair && g.lead <= 0x20) continue;
      // Stopping one pixel short keeps neighbouring boxes apart; an advance of 1 gives an empty
      // box.
      cairo_rectangle(cr, g.x, baseline - m_Metrics.tmAscent, std::max(0, g.advance - 1), m_Metrics.tmAscent);
    }
    cairo_fill(cr);
  }

  bool SolidBoxes(const std::vector<PlacedGlyph>& glyphs, int baseline, std::vector<render::Box>& out) const override {
    const int top = baseline - m_Metrics.tmAscent;
    for (const PlacedGlyph& g : glyphs) {
      if (!g.pair && g.lead <= 0x20) continue;
      out.push_back(render::Box{g.x, top, g.x + std::max(0, g.advance - 1), baseline});
    }
    return true;
  }

 private:
  int i_Width = 8;
};

}  // namespace

std::unique_ptr<RealFont> RealiseFixedFont(const LOGFONT& lf) { return std::make_unique<FixedFont>(lf); }

bool RealFont::IsLeadByte(uint8_t b) const { return render::IsLeadByte(i_CodePage, b); }

std::vector<PlacedGlyph> RealFont::Place(const char* text, int count, int x) const {
  std::vector<PlacedGlyph> out;
  if (!text || count <= 0) return out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PlacedGlyph g;
    g.lead = static_cast<uint8_t>(text[i]);
    g.x = x;
    // A lead byte at the very end of the run has no partner, so it takes its single-byte width
    // instead of reading past count.
    if (IsLeadByte(g.lead) && i + 1 < count) {
      g.pair = true;
      g.trail = static_cast<uint8_t>(text[++i]);
      g.advance = PairWidth(g.lead, g.trail);
    } else {
      g.advance = a_Widths[g.lead];
    }
    x += g.advance;
    out.push_back(g);
  }
  return out;
}

int RealFont::TextWidth(const char* text, int count) const {
  int w = 0;
  for (const PlacedGlyph& g : Place(text, count, 0)) w += g.advance;
  return w;
}

}  // namespace gdi
