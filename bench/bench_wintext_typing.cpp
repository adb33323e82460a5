// One typed character in a segment of 32,000 characters, through the whole
// key road of a text window on the headless screen: the key and its
// character from the scripted user, the key bindings, the posted command,
// the insertion, the segment's lines laid out again and the changed rows
// drawn. Against the engine's own keystroke (the character typed at the
// stream and the edit step ended, which lays the lines out) plus a direct
// Cairo draw of the changed line with the same font's glyphs and advances.
// The peer reports the ratio of the two; the goal is within 2x and under
// 1 ms for the window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/startup.h"
#include "bench_editor.h"
#include "bench_support.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "platform/dusmora/paths.h"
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
// Thread CPU time: the ratio holds on a busy machine as well.
struct Clock {
  using duration = std::chrono::nanoseconds;
  static std::chrono::nanoseconds now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
  }
};

constexpr uint16_t kLongSegment = 2;
constexpr int16_t kTypedAt = 16000;
constexpr std::size_t kLength = 32000;

// Three segments; the second holds 32,000 characters of words.
std::string PairText(bool translated) {
  std::string words;
  bench::Lcg rnd;
  while (words.size() < kLength) {
    if (!words.empty()) words += ' ';
    words += bench::kWords[rnd.Next(std::size(bench::kWords))];
  }
  words.resize(kLength);
  return std::string(translated ? "Kurz." : "Short.") + "\xAB" "1\xBB\r\n" + words + "\xAB" "2\xBB\r\n" +
         (translated ? "Ende." : "End.") + "\xAB" "3\xBB\r\n";
}

struct Editor : bench::ct_BenchEditor {
  Editor() : ct_BenchEditor("corvane-bench-typing", "LONG", PairText(false), PairText(true)) {
    window->o_Cursor.SetPos(ct_TextPos{kLongSegment, kTypedAt});
    window->EnsureCursorVisible();
    window->UpdateAfterCommand(0);
    win::RunPending();
  }
  double windowNs = 0;  // one typed character through the window, mean
};

Editor& TheEditor() {
  static Editor editor;
  return editor;
}

void BM_WindowTypesOneCharacter(benchmark::State& state) {
  Editor& editor = TheEditor();
  ct_WinSet* w = editor.window;
  win::ScriptedUser user;
  const uint16_t before = w->CursorText()->GetRow(kLongSegment).GetLen();
  Clock::duration typing{};
  int64_t typed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    user.Type("x");
    win::RunPending();
    typing += Clock::now() - start;
    ++typed;
    // The character goes again, outside the measured time, so the
    // segment keeps its length.
    state.PauseTiming();
    SendMessage(w->HWindow, UM_BACKSPACE, 0, 0);
    w->UpdateAfterCommand(0);
    win::RunPending();
    editor.screen.Screen().TakeDirty();
    state.ResumeTiming();
  }
  if (w->CursorText()->GetRow(kLongSegment).GetLen() != before) state.SkipWithError("the segment changed its length");
  editor.windowNs = std::chrono::duration<double, std::nano>(typing).count() / static_cast<double>(typed);
  state.counters["segment"] = before;
  state.counters["window_us"] = editor.windowNs / 1000.0;
}
BENCHMARK(BM_WindowTypesOneCharacter)->Unit(benchmark::kMicrosecond);

// The peer, on the same text: the engine's keystroke and edit step, then
// the changed display line drawn straight with Cairo.
void BM_EngineKeystrokeAndCairoLine(benchmark::State& state) {
  Editor& editor = TheEditor();
  ct_WinSet* w = editor.window;
  ct_TxtRows* text = w->CursorText();
  const ct_FontData* entry = GetFontTable().GetEntry(static_cast<uint16_t>(text->i_MainFont));
  LOGFONT lf{};
  GetObject(entry->h_Screen, sizeof lf, &lf);
  auto font = render::FtFont::Open({lf.lfFaceName[0] != '\0' ? lf.lfFaceName : "DejaVu Sans", lf.lfHeight, 400, false});
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  const int lh = w->u_LineHeight, ascent = w->u_Ascent, width = w->u_ClientW;
  render::Surface surface(width, lh);
  const ct_TextPos at{kLongSegment, kTypedAt};
  std::vector<render::FtFont::Glyph> glyphs;
  Clock::duration typing{};
  int64_t typed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    text->SetPos(at, 1);
    text->TypeChar('x');
    text->EndEditStep();
    // The display line that holds the new character.
    const uint16_t line = text->LineOfPos(at, 1);
    const ct_TextPos from = text->o_LineStarts[line].tp_Start;
    const ct_TextPos to = text->o_LineStarts[static_cast<uint16_t>(line + 1)].tp_Start;
    cairo_t* cr = cairo_create(surface.Cairo());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    glyphs.clear();
    int x = 3;
    const ct_Row& row = text->GetRow(from.u_Seg);
    const int16_t end = to.u_Seg == from.u_Seg ? to.i_Col : static_cast<int16_t>(row.GetLen());
    for (int16_t c = from.i_Col; c < end && x < width; ++c) {
      const uint8_t shown = DisplayCharMap[static_cast<uint8_t>(row.GetText()[c])];
      glyphs.push_back({font->GlyphIndex(render::ByteToUnicode(1252, shown)), static_cast<double>(x),
                        static_cast<double>(ascent)});
      x += entry->ai_Widths[shown];
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    font->Draw(cr, glyphs);
    cairo_destroy(cr);
    cairo_surface_flush(surface.Cairo());
    typing += Clock::now() - start;
    ++typed;
    state.PauseTiming();
    text->SetPos(at, 1);
    text->DeleteChar();
    text->EndEditStep();
    state.ResumeTiming();
  }
  const double peerNs = std::chrono::duration<double, std::nano>(typing).count() / static_cast<double>(typed);
  state.counters["peer_us"] = peerNs / 1000.0;
  // The window's time over the peer's (run the window's benchmark first).
  if (editor.windowNs > 0) state.counters["window_over_peer"] = editor.windowNs / peerNs;
}
BENCHMARK(BM_EngineKeystrokeAndCairoLine)->Unit(benchmark::kMicrosecond);

}  // namespace
