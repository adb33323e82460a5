#include "platform/render/ft_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace render {

namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

// Integer pixels from 26.6 units.
int Px(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
int PxCeil(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

constexpr int kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// A configuration of our own, released at exit (fontconfig's implicit
// current one never is).
class FontConfig {
 public:
  FontConfig() : p_Config(FcInitLoadConfigAndFonts()) {}
  ~FontConfig() {
    if (p_Config) FcConfigDestroy(p_Config);
  }
  FontConfig(const FontConfig&) = delete;
  FontConfig& operator=(const FontConfig&) = delete;
  FcConfig* Get() const { return p_Config; }

 private:
  FcConfig* p_Config = nullptr;
};

FcConfig* Config() {
  static FontConfig config;
  return config.Get();
}

bool MatchFile(const FontRequest& r, std::string& file, int& index) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.face.empty() ? "DejaVu Sans" : r.face.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, r.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(Config(), pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(Config(), pat, &res);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) file = reinterpret_cast<const char*>(path);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

// Two FreeType faces of one file: Cairo sets the size of the face it draws
// with, so measuring keeps a face of its own.
struct FtFont::Impl {
  FT_Face face = nullptr;
  cairo_font_face_t* cairoFace = nullptr;
  ~Impl() {
    // Cairo may keep its face in caches; it frees that FreeType face itself
    // once the last reference goes (see the user data set in Open).
    if (cairoFace) cairo_font_face_destroy(cairoFace);
    if (face) FT_Done_Face(face);
  }
};

std::unique_ptr<FtFont> FtFont::Open(const FontRequest& r) {
  std::string file;
  int index = 0;
  if (!Library() || !MatchFile(r, file, index)) return nullptr;
  auto impl = std::make_unique<Impl>();
  if (FT_New_Face(Library(), file.c_str(), index, &impl->face) != 0) return nullptr;
  FT_Face face = impl->face;

  int em = 16;
  if (r.height < 0) {
    em = -r.height;
  } else if (r.height > 0) {
    // A cell height: scale the em so ascender + descender fill it.
    const double cell = static_cast<double>(face->ascender - face->descender);
    em = std::max(1, static_cast<int>(std::lround(r.height * face->units_per_EM / (cell > 0 ? cell : face->units_per_EM))));
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return nullptr;

  std::unique_ptr<FtFont> font(new FtFont);
  font->s_Family = face->family_name ? face->family_name : "";
  FontMetricsPx& m = font->m_Metrics;
  m.emPixels = em;
  m.ascent = PxCeil(face->size->metrics.ascender);
  m.descent = PxCeil(-face->size->metrics.descender);
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - em);
  m.externalLeading = std::max(0, Px(face->size->metrics.height) - m.height);
  m.maxCharWidth = Px(face->size->metrics.max_advance);

  // Cairo draws with the same face and hinting so the glyphs match the measure.
  FT_Face drawFace = nullptr;
  if (FT_New_Face(Library(), file.c_str(), index, &drawFace) != 0) return nullptr;
  impl->cairoFace = cairo_ft_font_face_create_for_ft_face(drawFace, kLoadFlags);
  static cairo_user_data_key_t faceKey;
  cairo_font_face_set_user_data(impl->cairoFace, &faceKey, drawFace,
                                [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  font->p_Impl = std::move(impl);
  m.aveCharWidth = font->Advance(U'x');
  return font;
}

FtFont::~FtFont() = default;

uint32_t FtFont::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(p_Impl->face, c); }

int FtFont::Advance(char32_t c) const {
  if (FT_Load_Glyph(p_Impl->face, GlyphIndex(c), kLoadFlags) != 0) return 0;
  return Px(p_Impl->face->glyph->advance.x);
}

void FtFont::Draw(cairo_t* cr, const std::vector<Glyph>& glyphs) const {
  if (glyphs.empty()) return;
  std::vector<cairo_glyph_t> cg(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) cg[i] = {glyphs[i].index, glyphs[i].x, glyphs[i].y};
  // Face and size rather than a scaled font: the printer draws under a scaled matrix.
  cairo_set_font_face(cr, p_Impl->cairoFace);
  cairo_set_font_size(cr, m_Metrics.emPixels);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, opts);
  cairo_font_options_destroy(opts);
  cairo_show_glyphs(cr, cg.data(), static_cast<int>(cg.size()));
}

}  // namespace render
