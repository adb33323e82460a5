// A full repaint of a 1024 x 768 screen with 48 lines of text: through GDI
// (background fill, then one opaque, clipped ExtTextOut per line, glyphs
// placed at the width table's advances) against a direct Cairo loop that
// fills the same rectangles and shows the same glyphs at the same places.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/present/headless.h"
#include "platform/render/codepage.h"
#include "platform/render/ft_font.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_fonts.h"

namespace {

// Times two ways of painting one screen, both fed by the same generated lines and layout constants
// and both reporting lines per second. The GDI benchmark measures each line's width inside the
// timed loop, while the Cairo one converts characters and places glyphs beforehand, so its loop
// only fills, clips and draws. The GDI side also sets the active presenter and the screen font
// device, and sets both again when it ends.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLines = 48;
constexpr int kLineHeight = kHeight / kLines;  // 16
constexpr int kMargin = 3;

std::vector<std::string> Lines() {
  // The literal is split after \xDC because a hex escape takes in every hex digit behind it, and
  // the b and e that follow would join it.
  const std::string words =
      "Die \xDC" "bersetzung der Segmente folgt dem Ausgangstext, Zeile f\xFCr Zeile, mit Tags, Zahlen und "
      "Begriffen aus dem W\xF6rterbuch; ";
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) {
    // The start shifts by 0 to 16 characters, so neighbouring lines differ in more than their
    // number.
    std::string line = std::to_string(i + 1) + ": " + words.substr(static_cast<size_t>(i) % 17);
    while (line.size() < 130) line += words;
    line.resize(130);
    lines.push_back(line);
  }
  return lines;
}

void BM_GdiRepaint(benchmark::State& state) {
  present::HeadlessPresenter screen(kWidth, kHeight);
  present::SetActive(&screen);
  gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
  HDC dc = GetDC(0);
  // A negative height asks for the character height without internal leading; the Cairo side opens
  // its font with the same -12 and weight 400.
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(dc, font);
  HBRUSH back = CreateSolidBrush(RGB(255, 255, 240));
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 240));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  const std::vector<std::string> lines = Lines();
  const RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(dc, &all, back);
    for (int i = 0; i < kLines; ++i) {
      const std::string& text = lines[static_cast<size_t>(i)];
      const int width = LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size())));
      RECT run{kMargin, i * kLineHeight, kMargin + width, (i + 1) * kLineHeight};
      ExtTextOut(dc, kMargin, i * kLineHeight + tm.tmAscent, ETO_OPAQUE | ETO_CLIPPED, &run, text.data(),
                 static_cast<UINT>(text.size()), nullptr);
    }
    screen.Screen().TakeDirty();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  // The font must be out of the DC before it is deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  ReleaseDC(0, dc);
  DeleteObject(font);
  DeleteObject(back);
  gdi::SetScreenFontDevice(gdi::FontDevice::FixedMetric);
  present::SetActive(nullptr);
}
BENCHMARK(BM_GdiRepaint)->Unit(benchmark::kMillisecond);

void BM_CairoDirect(benchmark::State& state) {
  render::Surface surface(kWidth, kHeight);
  auto font = render::FtFont::Open({"DejaVu Sans", -12, 400, false});
  const int ascent = font->Metrics().ascent;
  // The same glyphs at the same places, worked out once.
  struct Run {
    double width = 0;
    std::vector<render::FtFont::Glyph> glyphs;
  };
  std::vector<Run> runs;
  const std::vector<std::string> lines = Lines();
  for (int i = 0; i < kLines; ++i) {
    Run run;
    int x = kMargin;
    for (char c : lines[static_cast<size_t>(i)]) {
      // Without the cast a signed char would turn bytes from 0x80 up, such as \xDC, into negative
      // values.
      const char32_t u = render::ByteToUnicode(1252, static_cast<uint8_t>(c));
      run.glyphs.push_back({font->GlyphIndex(u), static_cast<double>(x), static_cast<double>(i * kLineHeight + ascent)});
      x += font->Advance(u);
    }
    run.width = x - kMargin;
    runs.push_back(std::move(run));
  }
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface.Cairo());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 240 / 255.0);
    cairo_paint(cr);
    for (int i = 0; i < kLines; ++i) {
      const Run& run = runs[static_cast<size_t>(i)];
      // Cairo clips only ever shrink by intersection, so without this save and its restore the
      // second line's clip would be empty and nothing after the first line would show.
      cairo_save(cr);
      cairo_rectangle(cr, kMargin, i * kLineHeight, run.width, kLineHeight);
      cairo_clip(cr);
      cairo_set_source_rgb(cr, 1, 1, 240 / 255.0);
      cairo_paint(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      font->Draw(cr, run.glyphs);
      cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.Cairo());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_CairoDirect)->Unit(benchmark::kMillisecond);

}  // namespace
