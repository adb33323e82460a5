// The editing layer: one keystroke in a segment of 32,000 characters (the
// insertion, the parse of the segment, the undo record and the update entry)
// against the bare row insertion and a std::string; and the undo of a
// command of 10,000 edits against the command itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/segmarker.h"
#include "engine/txtedit.h"

namespace {

struct BenchText : ct_TxtEdit {
  BenchText() : ct_TxtEdit(1) { po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair); }
};

// A long segment of words with a formatting tag every 200 characters.
std::string LongSegment(std::size_t length) {
  std::string out;
  while (out.size() + 200 < length) out += "Die Pumpe <b>startet</b> nach dem Einschalten selbsttaetig und laeuft an. ";
  out.resize(length - 3, 'x');
  return out + "\xAB" "1\xBB";
}

std::unique_ptr<BenchText> LongText() {
  auto text = std::make_unique<BenchText>();
  text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  const std::string seg = LongSegment(32000);
  text->InsertRow(0, seg.data(), static_cast<uint16_t>(seg.size()));
  return text;
}

void BM_Keystroke_Edit(benchmark::State& state) {
  auto text = LongText();
  for (auto _ : state) {
    if (text->o_Rows[1].GetLen() >= 32700) {
      state.PauseTiming();
      text = LongText();
      state.ResumeTiming();
    }
    text->Insert({1, 15999}, "a", 1, 1, 0);
    text->EndEditStep();
  }
}
BENCHMARK(BM_Keystroke_Edit);

// The peer: the same character into the row, nothing else.
void BM_Keystroke_RowOnly(benchmark::State& state) {
  auto text = LongText();
  for (auto _ : state) {
    if (text->o_Rows[1].GetLen() >= 32700) {
      state.PauseTiming();
      text = LongText();
      state.ResumeTiming();
    }
    text->o_Rows[1].Insert(15999, "a", 1);
  }
}
BENCHMARK(BM_Keystroke_RowOnly);

// What the parse of the segment alone costs.
void BM_Keystroke_ReparseOnly(benchmark::State& state) {
  auto text = LongText();
  for (auto _ : state) text->Reparse(1);
}
BENCHMARK(BM_Keystroke_ReparseOnly);

void BM_Keystroke_StdString(benchmark::State& state) {
  std::string s = LongSegment(32000);
  for (auto _ : state) {
    if (s.size() >= 32700) s.resize(32000);
    s.insert(15999, 1, 'a');
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_Keystroke_StdString);

constexpr int kSegments = 200;
constexpr int kEdits = 10000;

std::unique_ptr<BenchText> ManySegments() {
  auto text = std::make_unique<BenchText>();
  // One row at a time: together they exceed a row.
  for (int s = 0; s < kSegments; ++s) {
    const std::string seg = "Segment text of a middling length, with a few words in it.\xAB" + std::to_string(s + 1) + "\xBB";
    text->InsertRow(static_cast<uint16_t>(s), seg.data(), static_cast<uint16_t>(seg.size()));
  }
  return text;
}

void Command(BenchText& text) {
  for (int i = 0; i < kEdits; ++i) text.Insert({static_cast<uint16_t>(i % kSegments + 1), 8}, "x", 1, 1, 0);
  text.EndEditStep();
}

void BM_Command10000_Do(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto text = ManySegments();
    state.ResumeTiming();
    Command(*text);
  }
}
BENCHMARK(BM_Command10000_Do)->Unit(benchmark::kMillisecond);

// The command's records fill more than one group: undo until the text is
// back at its start.
void BM_Command10000_Undo(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto text = ManySegments();
    Command(*text);
    state.ResumeTiming();
    ct_TextPos out{};
    while (text->Undo(out) != 0) text->EndEditStep();
  }
}
BENCHMARK(BM_Command10000_Undo)->Unit(benchmark::kMillisecond);

}  // namespace
