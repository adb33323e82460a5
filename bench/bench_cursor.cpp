// The cursor: one display line down, repeated over a text of 65,000 lines,
// against the line-index lookups that such a move needs (goal: within three
// times); and word moves over a segment of 32,000 characters against a
// plain scan of the same bytes for word starts (and the stream's own word
// steps, to tell the cursor's share).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cursor.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "engine/views.h"

namespace {

constexpr int kLines = 65000;

// 64,999 lines of varying length and the final line, all laid out.
std::unique_ptr<ct_TxtRows> ManyLines() {
  auto text = std::make_unique<ct_TxtRows>("lines.txt", 0, 1, 1, 0, 0);
  text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kLine);
  for (int i = 1; i < kLines; ++i) {
    const std::string line = std::string(static_cast<size_t>(10 + i % 50), static_cast<char>('a' + i % 26)) + "\n";
    text->InsertRow(static_cast<uint16_t>(text->GetSegCount() - 1), line.data(), static_cast<uint16_t>(line.size()));
  }
  text->SetWidth(engine::kNoWrap, 1);
  text->ResetLines();
  text->GetLineCount();
  return text;
}

void BM_CursorLineDown(benchmark::State& state) {
  auto text = ManyLines();
  ct_Views view(text.get());
  ct_Cursor cur(view);
  cur.SetCol(7);
  for (auto _ : state) {
    if (cur.ViewLinesDown(1) == 0) {
      state.PauseTiming();
      cur.GoViewStart();
      cur.SetCol(7);
      state.ResumeTiming();
    }
  }
  state.counters["lines"] = text->GetLineCount();
}
BENCHMARK(BM_CursorLineDown);

// The peer: the lookups of one line down (line and column of the position,
// the next line's length, the position of the column there).
void BM_LineIndexLookups(benchmark::State& state) {
  auto text = ManyLines();
  const uint16_t lines = text->GetLineCount();
  ct_TextPos pos{1, 7};
  for (auto _ : state) {
    uint16_t line = 0;
    uint16_t col = 0;
    text->LineColOfPos(pos, &line, &col);
    if (line == lines) line = 0;
    const int16_t last = text->LineLength(static_cast<uint16_t>(line + 1));
    pos = text->PosOfLineCol(static_cast<uint16_t>(line + 1), col < last ? static_cast<int16_t>(col) : last);
    benchmark::DoNotOptimize(pos);
  }
}
BENCHMARK(BM_LineIndexLookups);

constexpr size_t kSegmentLength = 32000;

std::string WordyBytes() {
  std::string out;
  while (out.size() + 80 < kSegmentLength) out += "The pump starts by itself after switching on, and runs up to speed. ";
  out.resize(kSegmentLength - 3, 'x');
  return out;
}

// One segment of 32,000 characters ended by its marker, then the final line.
std::unique_ptr<ct_TxtRows> WordyText() {
  auto text = std::make_unique<ct_TxtRows>("words.txt", 1, 1, 1, 0, 0);
  text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  const std::string seg = WordyBytes() + "\xAB" "1\xBB";
  text->InsertRow(0, seg.data(), static_cast<uint16_t>(seg.size()));
  text->SetWidth(engine::kNoWrap, 1);
  text->ResetLines();
  return text;
}

// Word by word from the segment's start to its marker.
void BM_CursorWordsRight(benchmark::State& state) {
  auto text = WordyText();
  ct_Views view(text.get());
  ct_Cursor cur(view);
  int64_t words = 0;
  for (auto _ : state) {
    cur.SetSegCol(1, 0);
    while (cur.GetTextPos().u_Seg == 1 && (cur.GetAttr() & engine::kAttrMarker) == 0) {
      cur.WordsRight(1);
      ++words;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSegmentLength));
  state.counters["words"] = static_cast<double>(words) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CursorWordsRight);

// The stream's own word steps over the same segment, without the cursor.
void BM_StreamWordRight(benchmark::State& state) {
  auto text = WordyText();
  for (auto _ : state) {
    text->SetPos(ct_TextPos{1, 0}, 1);
    while (text->GetPos().u_Seg == 1 && (text->GetAttr(text->GetPos()) & engine::kAttrMarker) == 0)
      text->WordRight(0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSegmentLength));
}
BENCHMARK(BM_StreamWordRight);

// The peer: the word starts of the same bytes, found by a plain scan.
void BM_ByteScanWordStarts(benchmark::State& state) {
  const std::string bytes = WordyBytes();
  for (auto _ : state) {
    int64_t starts = 0;
    bool inWord = false;
    for (const char ch : bytes) {
      const bool word = ch != ' ' && ch != ',' && ch != '.';
      starts += word && !inWord;
      inWord = word;
    }
    benchmark::DoNotOptimize(starts);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSegmentLength));
}
BENCHMARK(BM_ByteScanWordStarts);

}  // namespace
