// Display lines: a full layout of the largest text the engine takes against
// a plain loop summing the widths of the same bytes (the memory-bound floor);
// a new width on a text of 65,000 segments against one of 10 (lazy layout
// keeps both near fifty lines); one typed character at the start of a
// 32,000-character segment with wrapping on, with its re-layout, against the
// edit alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/fonttable.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "platform/dusmora/settings.h"
#include "platform/win/gdi_fonts.h"
#include "windows/displaychar.h"

namespace {

constexpr char kNoFile[] = "/nonexistent-corvane-dir/BENCH.TXT";
constexpr uint16_t kMostSegments = 65525;

// The profile font on the fixed-metric device: every byte 10 pixels wide.
void MeasureFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  ct_Settings& s = GetSettings();
  s.lf_Font = dusmora::DefaultProfileFont();
  s.lf_Font.lfHeight = -20;
  std::strcpy(s.lf_Font.lfFaceName, "Fixed");
  HDC dc = gdi::CreateMeasuringDC(gdi::FontDevice::FixedMetric, 96);
  GetFontTable().RebuildFonts(dc);
}

struct BenchText : ct_TxtRows {
  BenchText() : ct_TxtRows(kNoFile, 1, 1, 1, 0, 0) {
    po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  }
};

std::string Sentence(std::size_t n) {
  std::string out = "Die Pumpe startet nach dem Einschalten und laeuft selbsttaetig an. Der Druck steigt dabei. ";
  while (out.size() < n) out += out;
  out.resize(n);
  return out;
}

// segments of length bytes each (the marker included), then the final one.
std::unique_ptr<BenchText> MakeText(uint16_t segments, std::size_t length) {
  MeasureFonts();
  auto text = std::make_unique<BenchText>();
  const std::string body = Sentence(length - 7);
  for (uint16_t s = 1; s <= segments; ++s) {
    std::string seg = body + "\xAB" + std::to_string(s % 10000 + 10000) + "\xBB";
    text->InsertRow(static_cast<uint16_t>(s - 1), seg.data(), static_cast<uint16_t>(seg.size()));
  }
  return text;
}

// 65,525 segments of 90 bytes, one line each: 65,526 lines, the most a
// layout makes.
BenchText& LargestText() {
  static std::unique_ptr<BenchText> text = [] {
    auto t = MakeText(kMostSegments, 90);
    t->u_SegPerLine = 1;
    t->SetWidth(1000, 0);
    return t;
  }();
  return *text;
}

void BM_FullLayout_LargestText(benchmark::State& state) {
  BenchText& text = LargestText();
  for (auto _ : state) {
    text.ResetLines();
    benchmark::DoNotOptimize(text.GetLineCount());
  }
  state.counters["lines"] = text.GetLineCount();
}
BENCHMARK(BM_FullLayout_LargestText)->Unit(benchmark::kMillisecond);

// The floor: every byte of the same text looked up and its width summed.
void BM_FullLayout_WidthSumFloor(benchmark::State& state) {
  BenchText& text = LargestText();
  const int16_t* widths = GetFontTable().GetEntry(1)->ai_Widths;
  for (auto _ : state) {
    uint32_t sum = 0;
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
      const ct_Row& row = text.o_Rows[s];
      const auto* bytes = reinterpret_cast<const uint8_t*>(row.GetText());
      for (uint16_t i = 0; i < row.GetLen(); ++i) sum += static_cast<uint32_t>(widths[DisplayCharMap[bytes[i]]]);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FullLayout_WidthSumFloor)->Unit(benchmark::kMillisecond);

void SetWidths(benchmark::State& state, BenchText& text) {
  int16_t width = 600;
  for (auto _ : state) {
    width = width == 600 ? 700 : 600;
    text.SetWidth(width, 0);
  }
  state.counters["lines"] = text.o_LineStarts.GetLen();
}

void BM_SetWidth_65000Segments(benchmark::State& state) {
  static std::unique_ptr<BenchText> text = MakeText(65000, 90);
  SetWidths(state, *text);
}
BENCHMARK(BM_SetWidth_65000Segments)->Unit(benchmark::kMicrosecond);

void BM_SetWidth_10Segments(benchmark::State& state) {
  // Ten long segments: more than the fifty lines a new width lays out.
  static std::unique_ptr<BenchText> text = MakeText(10, 900);
  SetWidths(state, *text);
}
BENCHMARK(BM_SetWidth_10Segments)->Unit(benchmark::kMicrosecond);

// One segment of 32,000 characters, wrapped at 80 characters and laid out.
std::unique_ptr<BenchText> LongSegmentText(bool layout) {
  auto text = MakeText(1, 32000);
  if (layout) {
    text->SetWidth(800, 0);
    text->GetLineCount();
  }
  return text;
}

void Type(benchmark::State& state, bool layout) {
  auto text = LongSegmentText(layout);
  for (auto _ : state) {
    if (text->o_Rows[1].GetLen() >= 32700) {
      state.PauseTiming();
      text = LongSegmentText(layout);
      state.ResumeTiming();
    }
    text->Insert({1, 0}, "a", 1, 1, 0);
    text->EndEditStep();
  }
}

void BM_Keystroke_WithRelayout(benchmark::State& state) { Type(state, true); }
BENCHMARK(BM_Keystroke_WithRelayout)->Unit(benchmark::kMicrosecond);

// The peer: the same edit in a text whose lines are never laid out beyond
// the first one.
void BM_Keystroke_EditOnly(benchmark::State& state) { Type(state, false); }
BENCHMARK(BM_Keystroke_EditOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
