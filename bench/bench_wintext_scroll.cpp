// Paging down through the largest legal text (65,525 segments) in a text
// window on the headless screen: one page down per iteration, the scroll
// command in, the rows moved and the new ones laid out and drawn, against
// a direct Cairo draw of the same glyphs of the same page (every row of it,
// background first, glyphs at the width table's advances).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/startup.h"
#include "bench_editor.h"
#include "bench_support.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/present/headless.h"
#include "platform/render/codepage.h"
#include "platform/render/ft_font.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/script.h"
#include "windows/displaychar.h"
#include "windows/winfactory.h"
#include "windows/winset.h"

namespace {

namespace fs = std::filesystem;

struct Editor : bench::ct_BenchEditor {
  Editor() : ct_BenchEditor("corvane-bench-wintext", "BIG", bench::LargestTextBytes(), bench::LargestTextBytes()) {}
};

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

// One page down; at the end of the text back to its start (outside the
// measured time).
void NextPage(benchmark::State& state, ct_WinSet* w, uint32_t last) {
  if (w->o_Top.GetAbsLine() + w->u_Rows >= last) {
    state.PauseTiming();
    SendMessage(w->HWindow, WM_VSCROLL, SB_TOP, 0);
    win::RunPending();
    state.ResumeTiming();
  }
}

void BM_WindowPageDown(benchmark::State& state) {
  Editor& editor = TheEditor();
  ct_WinSet* w = editor.window;
  w->CursorText()->GetLineCount();
  const uint32_t last = w->o_View.GetEstimatedLineCount();
  SendMessage(w->HWindow, WM_VSCROLL, SB_TOP, 0);
  win::RunPending();
  for (auto _ : state) {
    NextPage(state, w, last);
    SendMessage(w->HWindow, WM_VSCROLL, SB_PAGEDOWN, 0);
    win::RunPending();
    editor.screen.Screen().TakeDirty();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rows"] = w->u_Rows;
}
BENCHMARK(BM_WindowPageDown)->Unit(benchmark::kMicrosecond);

// The peer: the page's rows drawn straight with Cairo from the same lines
// of the same text, with the same font's glyphs and advances.
void BM_CairoPageDown(benchmark::State& state) {
  Editor& editor = TheEditor();
  ct_WinSet* w = editor.window;
  ct_TxtRows* text = w->CursorText();
  const uint16_t lines = text->GetLineCount();
  const ct_FontData* entry = GetFontTable().GetEntry(static_cast<uint16_t>(text->i_MainFont));
  LOGFONT lf{};
  GetObject(entry->h_Screen, sizeof lf, &lf);
  auto font = render::FtFont::Open({lf.lfFaceName[0] != '\0' ? lf.lfFaceName : "DejaVu Sans", lf.lfHeight, 400, false});
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  const int lh = w->u_LineHeight, ascent = w->u_Ascent, rows = w->u_Rows + 1, width = w->u_ClientW;
  const uint8_t mask = static_cast<uint8_t>((text->u_ProtectedMask | 0xFC) & 0x7F);
  const ct_Settings& settings = GetSettings();
  auto rgb = [](COLORREF c, double* out) {
    out[0] = (c & 0xFF) / 255.0;
    out[1] = ((c >> 8) & 0xFF) / 255.0;
    out[2] = ((c >> 16) & 0xFF) / 255.0;
  };
  render::Surface surface(width, rows * lh);
  uint16_t top = 1;
  std::vector<render::FtFont::Glyph> glyphs;
  for (auto _ : state) {
    top = static_cast<uint16_t>(top + rows - 2);
    if (top + rows >= lines) top = 1;
    cairo_t* cr = cairo_create(surface.Cairo());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int r = 0; r < rows && top + r < lines; ++r) {
      const uint16_t line = static_cast<uint16_t>(top + r);
      const ct_TextPos from = text->o_LineStarts[line].tp_Start;
      const ct_TextPos to = text->o_LineStarts[static_cast<uint16_t>(line + 1)].tp_Start;
      int x = 3, runStart = 3, runAttr = -1;
      glyphs.clear();
      // The same runs as the window's: one background and one glyph run
      // per stretch of equal attribute, in its colours.
      auto flush = [&] {
        if (runAttr < 0 || x == runStart) return;
        double c[3];
        rgb(settings.GetBackColor(runAttr, 0), c);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_rectangle(cr, runStart, r * lh, x - runStart, lh);
        cairo_fill(cr);
        rgb(settings.GetTextColor(runAttr), c);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        font->Draw(cr, glyphs);
        glyphs.clear();
        runStart = x;
      };
      for (uint16_t s = from.u_Seg; s <= to.u_Seg; ++s) {
        const ct_Row& row = text->GetRow(s);
        const int16_t a = s == from.u_Seg ? from.i_Col : 0;
        const int16_t b = s == to.u_Seg ? to.i_Col : static_cast<int16_t>(row.GetLen());
        for (int16_t c = a; c < b && x < width; ++c) {
          const int attr = row.GetAttr(static_cast<uint16_t>(c)) & mask;
          if (attr != runAttr) {
            flush();
            runAttr = attr;
          }
          const uint8_t shown = DisplayCharMap[static_cast<uint8_t>(row.GetText()[c])];
          const char32_t u = render::ByteToUnicode(1252, shown);
          glyphs.push_back({font->GlyphIndex(u), static_cast<double>(x), static_cast<double>(r * lh + ascent)});
          x += entry->ai_Widths[shown];
        }
      }
      flush();
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.Cairo());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CairoPageDown)->Unit(benchmark::kMicrosecond);

}  // namespace

// The ratio of the two, printed after the runs (goal: within 1.5x).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Ratio : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run>& runs) override {
      ConsoleReporter::ReportRuns(runs);
      for (const Run& r : runs) {
        if (r.run_name.function_name == "BM_WindowPageDown") window = r.GetAdjustedRealTime();
        if (r.run_name.function_name == "BM_CairoPageDown") cairo = r.GetAdjustedRealTime();
      }
    }
    double window = 0, cairo = 0;
  } reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.window > 0 && reporter.cairo > 0)
    std::printf("page down in the window / direct Cairo draw: %.2fx (goal 1.5x)\n", reporter.window / reporter.cairo);
  benchmark::Shutdown();
  return 0;
}
