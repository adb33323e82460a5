// A real font: chosen with fontconfig, measured with FreeType (hinted integer
// advances), drawn with Cairo glyph by glyph at positions the caller gives.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

struct FontRequest {
  std::string face{};         // empty: the default sans face
  int height = 0;           // < 0: em size in pixels; > 0: cell height; 0: default
  int weight = 400;         // 600 and more is bold
  bool italic = false;
};

struct FontMetricsPx {
  int height = 0;           // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height - em size
  int externalLeading = 0;
  int aveCharWidth = 0;     // advance of 'x'
  int maxCharWidth = 0;
  int emPixels = 0;
};

class FtFont {
 public:
  // Null when no face can be loaded.
  static std::unique_ptr<FtFont> Open(const FontRequest& request);
  ~FtFont();
  FtFont(const FtFont&) = delete;
  FtFont& operator=(const FtFont&) = delete;

  const FontMetricsPx& Metrics() const { return m_Metrics; }
  const std::string& FamilyName() const { return s_Family; }
  uint32_t GlyphIndex(char32_t c) const;
  int Advance(char32_t c) const;  // hinted, rounded to whole pixels

  struct Glyph {
    uint32_t index = 0;
    double x = 0;
    double y = 0;
  };
  // Draws glyphs whose origins (baseline) are given, in the current source.
  void Draw(cairo_t* cr, const std::vector<Glyph>& glyphs) const;

 private:
  FtFont() = default;
  struct Impl;
  std::unique_ptr<Impl> p_Impl{};
  FontMetricsPx m_Metrics{};
  std::string s_Family{};
};

}  // namespace render
