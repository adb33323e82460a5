// Finding every match of a literal and of a class run in the largest text a
// pair may hold through a text window's find (its cursor on each match in
// turn, one character on between two, as Find Next goes; no painting) and
// through the walk under it, against the basics library's search over the
// same rows directly.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/cursor.h"
#include "engine/segmarker.h"
#include "engine/selection.h"
#include "engine/txtrows.h"
#include "engine/views.h"
#include "kelbrin/charstr.h"
#include "kelbrin/regexpr.h"
#include "windows/searchwalk.h"
#include "windows/wintext.h"

namespace {

ct_TxtRows& LargestText() {
  static const bench::TempDir dir("corvane-search");
  static std::unique_ptr<ct_TxtRows> text = [] {
    const std::string path = dir.Path() + "/LARGE.DEU";
    const std::string bytes = bench::LargestTextBytes();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
    auto t = std::make_unique<ct_TxtRows>(path.c_str(), 1, 1, 1, 0, 0);
    t->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
    t->Load();
    if (t->GetSegCount() != engine::kMaxSegments) abort();
    t->SetWidth(-1, 1);
    t->ResetLines();
    return t;
  }();
  return *text;
}

// A literal without case goes to the basics library's IFirstSub, a class
// run to its expressions.
void Prepare(ct_SearchParams& p, const char* pattern, int regexpr) {
  p.co_Pattern.Assign(pattern);
  p.b_RegExpr = static_cast<int16_t>(regexpr);
  p.b_CaseSens = static_cast<int16_t>(regexpr);
  if (!p.Compile()) abort();
}

void Walk(benchmark::State& state, const char* pattern, int regexpr) {
  ct_TxtRows& text = LargestText();
  ct_Views view(&text);
  ct_Selection block(view);
  ct_SearchParams p;
  Prepare(p, pattern, regexpr);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    ct_Cursor cur(view);
    ct_SearchWalk walk(block);
    while (walk.MatchAtCursor(p, cur) >= 0) {
      ++hits;
      if (!walk.StepSearchStart(p, cur, 0)) break;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}

// The window is made without its platform window: the find runs on its
// view, cursor and block alone.
void Window(benchmark::State& state, const char* pattern, int regexpr) {
  ct_TxtRows& text = LargestText();
  ct_WinText window(nullptr, &text, wintext::kTxt);
  ct_SearchParams p;
  Prepare(p, pattern, regexpr);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    window.o_Cursor.GoViewStart();
    while (window.MatchAtCursor(&p, &window.o_Cursor) >= 0) {
      ++hits;
      if (!window.StepSearchStart(&p, &window.o_Cursor, 0)) break;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}

// The peer: the basics library's own search over every row, one byte on
// after each hit.
void Rows(benchmark::State& state, const char* pattern, int regexpr) {
  ct_TxtRows& text = LargestText();
  ct_RegExpr expr(pattern, 1, 0);
  uint32_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
      const char* row = text.GetRow(s).GetText();
      if (!regexpr) {
        for (const char* at = IFirstSub(row, pattern); at != nullptr; at = IFirstSub(at + 1, pattern)) ++hits;
        continue;
      }
      int pos = 0;
      unsigned len = 0;
      for (;;) {
        expr.Search(row, pos, len, 1);
        if (pos < 0) break;
        if (len != 0) ++hits;
        ++pos;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}

void BM_FindAll_Literal_WinText(benchmark::State& s) { Window(s, "pressure", 0); }
void BM_FindAll_ClassRun_WinText(benchmark::State& s) { Window(s, "[0-9]+", 1); }
void BM_FindAll_Literal_Walk(benchmark::State& s) { Walk(s, "pressure", 0); }
void BM_FindAll_Literal_Rows(benchmark::State& s) { Rows(s, "pressure", 0); }
void BM_FindAll_ClassRun_Walk(benchmark::State& s) { Walk(s, "[0-9]+", 1); }
void BM_FindAll_ClassRun_Rows(benchmark::State& s) { Rows(s, "[0-9]+", 1); }

}  // namespace

BENCHMARK(BM_FindAll_Literal_WinText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_Literal_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_Literal_Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_ClassRun_WinText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_ClassRun_Walk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll_ClassRun_Rows)->Unit(benchmark::kMillisecond);
