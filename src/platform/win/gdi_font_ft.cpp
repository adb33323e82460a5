// The FreeType font device: fontconfig chooses the face, advances are the
// hinted integer advances of the bytes' characters in the font's code page.
#include <cstring>
#include <map>
#include <string>

#include "platform/render/codepage.h"
#include "platform/render/ft_font.h"
#include "platform/win/gdi_fonts.h"

namespace gdi {

// Turns a LOGFONT into a font that can be measured and drawn. RealiseFont passes fixed-metric
// requests to the function declared here; for the rest it maps the face name through FaceFor,
// opens the face and hands it to FreeTypeFont. That constructor caches a glyph index and an
// advance for each of the 256 byte values, while double-byte pairs are looked up on every call of
// PairWidth and Draw. Both paths convert through the same code page, so the character measured is
// the character drawn.
std::unique_ptr<RealFont> RealiseFixedFont(const LOGFONT& lf);

namespace {

// Faces of the old platform that have no file here, and the empty face.
std::string FaceFor(const LOGFONT& lf) {
  // The bound matters when the name fills the whole array and has no terminator.
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  if (face.empty() || face == "System" || face == "MS Sans Serif" || face == "Helv" || face == "Arial") {
    const int family = lf.lfPitchAndFamily & 0xF0;
    // Pitch is tested before family, so a fixed-pitch request with FF_ROMAN still gets the
    // monospaced face.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || family == FF_MODERN) return "DejaVu Sans Mono";
    if (family == FF_ROMAN) return "DejaVu Serif";
    return "DejaVu Sans";
  }
  if (face == "Courier" || face == "Courier New" || face == "Fixedsys" || face == "Terminal") return "DejaVu Sans Mono";
  if (face == "Tms Rmn" || face == "Times New Roman") return "DejaVu Serif";
  return face;
}

class FreeTypeFont : public RealFont {
 public:
  FreeTypeFont(std::unique_ptr<render::FtFont> ft, const LOGFONT& lf) : p_Ft(std::move(ft)) {
    // Has to be set before the loop below, because IsLeadByte and the Unicode conversion both read
    // it.
    i_CodePage = render::CodePageOfCharSet(lf.lfCharSet);
    const int notdef = p_Ft->Advance(0);
    int widest = 0;
    for (int b = 0; b < 256; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      // Lead bytes stand for nothing alone: the default glyph's width.
      a_Glyphs[b] = IsLeadByte(byte) ? 0 : p_Ft->GlyphIndex(render::ByteToUnicode(i_CodePage, byte));
      a_Widths[b] = static_cast<int16_t>(IsLeadByte(byte) ? notdef : p_Ft->Advance(render::ByteToUnicode(i_CodePage, byte)));
      widest = std::max<int>(widest, a_Widths[b]);
    }
    const render::FontMetricsPx& px = p_Ft->Metrics();
    TEXTMETRIC& m = m_Metrics;
    m.tmHeight = static_cast<int16_t>(px.height);
    m.tmAscent = static_cast<int16_t>(px.ascent);
    m.tmDescent = static_cast<int16_t>(px.descent);
    m.tmInternalLeading = static_cast<int16_t>(px.internalLeading);
    m.tmExternalLeading = static_cast<int16_t>(px.externalLeading);
    m.tmAveCharWidth = static_cast<int16_t>(px.aveCharWidth);
    // Taking the larger value ensures that no single byte is wider than the reported maximum.
    m.tmMaxCharWidth = static_cast<int16_t>(std::max(widest, px.maxCharWidth));
    m.tmWeight = static_cast<int16_t>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight);
    m.tmItalic = lf.lfItalic;
    m.tmUnderlined = lf.lfUnderline;
    m.tmStruckOut = lf.lfStrikeOut;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    // Keeps the requested family in the high four bits and replaces the requested pitch bits.
    m.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | VARIABLE_PITCH);
    m.tmCharSet = lf.lfCharSet;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
  }

  int16_t PairWidth(uint8_t lead, uint8_t trail) const override {
    return static_cast<int16_t>(p_Ft->Advance(render::PairToUnicode(i_CodePage, lead, trail)));
  }

  void Draw(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, int baseline) const override {
    std::vector<render::FtFont::Glyph> out;
    out.reserve(glyphs.size());
    for (const PlacedGlyph& g : glyphs) {
      const uint32_t index =
          g.pair ? p_Ft->GlyphIndex(render::PairToUnicode(i_CodePage, g.lead, g.trail)) : a_Glyphs[g.lead];
      // Later glyphs stay where they are, since Place has already moved their origins past this
      // byte's advance.
      if (!g.pair && g.lead < 0x20) continue;  // control bytes show nothing
      out.push_back({index, static_cast<double>(g.x), static_cast<double>(baseline)});
    }
    p_Ft->Draw(cr, out);
  }

 private:
  std::unique_ptr<render::FtFont> p_Ft{};
  std::array<uint32_t, 256> a_Glyphs{};
};

}  // namespace

std::unique_ptr<RealFont> RealiseFont(FontDevice device, const LOGFONT& lf, int) {
  if (device == FontDevice::FixedMetric) return RealiseFixedFont(lf);
  render::FontRequest req;
  req.face = FaceFor(lf);
  req.height = lf.lfHeight;
  req.weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  req.italic = lf.lfItalic != 0;
  auto ft = render::FtFont::Open(req);
  // SharedRealisation takes null as the signal to realise the fixed-metric font instead.
  if (!ft) return nullptr;
  return std::make_unique<FreeTypeFont>(std::move(ft), lf);
}

}  // namespace gdi
