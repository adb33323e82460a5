// The background search of a source window over every segment of a text of
// 10,000 segments against a term base of 100,000 terms, through the link to
// the terminology program running as its own process: segments per second.
// The peer measure marks the same segments with the program's own marking
// done in this process, by direct SQLite lookups, with no link. Goal: the
// search through the link within 2x of the direct marking.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_termbase.h"
#include "engine/rowitems.h"
#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/script.h"
#include "platform/win/user.h"
#include "translation/bgsearch.h"
#include "translation/termlink.h"
#include "vandelix/matcher.h"

namespace {

// Both benchmarks mark texts built by the same helper from one shared setup, so their hit counts
// and rates can be compared. The linked run creates a frame and a source window, whose window
// procedures hand messages on to the link and the search, and then dispatches messages until the
// search is complete. The direct run copies each row into a flat buffer and marks that copy with a
// dictionary opened in this process. The link must have found its server before the search is
// built, and the search becomes the active client before its first start.
constexpr int kTerms = 100000;
constexpr int kSegments = 10000;

// The term base, the text's segments (about 80 characters each, one word in
// four a known term) and the program's home.
struct ct_Setup {
  // Must stay the first member: home and program are initialized from its path, and members are
  // built in the order of their declaration.
  bench::TempDir dir{"bench-bgsearch"};
  std::string home = dir.Path() + "/home";
  std::string program = dir.Path() + "/program/";
  std::vector<std::string> segments;

  ct_Setup() {
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(program);
    // The linked benchmark passes this directory as XDG_RUNTIME_DIR, which by convention only its
    // owner may access, hence mode 0700.
    std::filesystem::create_directories(dir.Path() + "/run");
    ::chmod((dir.Path() + "/run").c_str(), 0700);
    // The fixed seed gives the same terms and segments on every run, so results stay comparable.
    std::mt19937 rng(23);
    const std::vector<std::string> terms = bench::FillTermBase(home + "/big.vlq", kTerms, rng);
    // Both ranges include their ends, so kTerms - 1 is the last valid index, and kind is 0 in one
    // draw of four.
    std::uniform_int_distribution<int> pick(0, kTerms - 1), kind(0, 3);
    for (int s = 1; s <= kSegments; ++s) {
      std::string seg;
      while (seg.size() < 80)
        seg += (seg.empty() ? "" : " ") + (kind(rng) == 0 ? terms[pick(rng)] : bench::RandomWord(rng));
      // The words stop once they reach 80 characters, so the last one may run past that. The first
      // segment then ends in a full stop, the byte AB, the number 1, the byte BB and a newline.
      segments.push_back(seg + ".\xAB" + std::to_string(s) + "\xBB\n");
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program is started.
    std::ofstream(home + "/vandelix.ini") << "[Dictionaries]\nCount=1\nMain1=big.vlq\n";
    std::filesystem::create_symlink(VANDELIX_PROGRAM, program + "vandelix");
  }
};

ct_Setup& Setup() {
  // Built on the first call and then shared. Both benchmarks call this before their timed loops,
  // so filling the term base is not measured.
  static ct_Setup s;
  return s;
}

std::unique_ptr<ct_TxtRows> MakeText(const ct_Setup& s) {
  auto text = std::make_unique<ct_TxtRows>("bench.ENG", 1, 1, 1, 0, 0);
  text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  // In pieces of 300 segments: a row takes at most 32,759 characters.
  for (std::size_t first = 0; first < s.segments.size(); first += 300) {
    std::string piece;
    for (std::size_t k = first; k < first + 300 && k < s.segments.size(); ++k) piece += s.segments[k];
    // Each piece goes in ahead of the final row. A new text has one segment, so the first piece is
    // inserted at 0, the second at 300, and the 34th brings the last 100 segments.
    text->InsertRow(static_cast<uint16_t>(text->GetSegCount() - 1), piece.c_str(), static_cast<uint16_t>(piece.size()));
  }
  return text;
}

HWND PlainWindow(const char* name) {
  WNDCLASS wc;
  // Registers the class only if the name is not known yet, so several windows can share it.
  if (!GetClassInfo(0, name, &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
  return CreateWindow(name, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
}

// A host with fixed answers: no segment counts as translated or as holding the cursor, and the
// notifications are dropped, so no display work enters the measure.
struct ct_Host : ct_SearchHost {
  HWND window = 0;
  HWND SearchWindow() const override { return window; }
  bool IsTranslatedInTarget(uint16_t, uint16_t) override { return false; }
  bool IsCursorSegment(uint16_t, uint16_t) override { return false; }
  void ShowSegmentTerms(const ct_ViewSeg&, int) override {}
  void SegmentMarked(uint16_t, uint16_t) override {}
};

void BM_BackgroundSearchThroughTheLink(benchmark::State& state) {
  ct_Setup& s = Setup();
  ::setenv("CORVANE_HOME", s.home.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (s.dir.Path() + "/run").c_str(), 1);
  carriage::ResetForTest();
  win::ResetForTest();
  carriage::SetNoteSink([](const std::string&) {});
  {
    // The inner block destroys the search, the text and the link before the resets at the end.
    ct_TermLink link;
    link.SetProgramPath(s.program.c_str());
    if (!link.SetRendezvous(carriage::RendezvousDirFromEnvironment())) abort();
    const HWND frame = PlainWindow("BenchFrame");
    // Set after the window exists because the lambda captures its handle. It refers to the link by
    // reference, and each message still reaches DefWindowProc.
    SetWindowProc(frame, [&link, frame](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_INITIATE) link.OnInitiate(frame, w, l);
      if (m == WM_DDE_ACK) link.OnAck(w, l);
      if (m == carriage::TLM_LINKCLOSED) link.OnTerminate();
      return DefWindowProc(h, m, w, l);
    });
    link.Connect(frame, 1);
    if (!link.HasServer()) {
      state.SkipWithError("the terminology program did not answer");
      return;
    }
    auto text = MakeText(s);
    if (text->GetSegCount() != kSegments + 1) abort();
    ct_Views view(text.get());
    ct_Host host;
    host.window = PlainWindow("BenchSource");
    ct_BackgroundSearch search(view, host, link);
    SetWindowProc(host.window, [&search](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == 0x4401) search.OnSearchReady();
      if (m == 0x4402) search.OnSearchResult(l);
      return DefWindowProc(h, m, w, l);
    });
    search.BecomeActiveClient();
    int hits = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // Clears the marks outside the timed part, so each pass starts from an unmarked text and the
      // count after the loop reflects the last pass.
      text->ClearHitMarks();
      state.ResumeTiming();
      search.StartSearchAt(1, view.First());
      // The search's handlers run from the window procedure, so without this loop their posted
      // messages would not be delivered. A quit message ends the loop as well.
      MSG m;
      while (search.u_Complete == 0 && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    }
    for (uint16_t k = 1; k <= text->GetSegCount(); ++k) hits += (text->GetRow(k).GetFlags() & engine::kRowHasHits) != 0;
    // The rate counter divides by the elapsed time: three passes over 10,001 segments count as
    // 30,003 segments.
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(kSegments + 1) * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    state.counters["hit segments"] = hits;
    link.Disconnect();
  }
  carriage::ResetForTest();
  win::ResetForTest();
}

// The peer: the same segments marked by the program's marking in this
// process, straight against the term base.
void BM_DirectMarkingInProcess(benchmark::State& state) {
  ct_Setup& s = Setup();
  vandelix::ct_Dictionaries dicts;
  std::string error;
  // Opened before the loop, so the cost of opening the term base is left out.
  if (!dicts.Add(s.home + "/big.vlq", false, error)) abort();
  auto text = MakeText(s);
  std::vector<uint8_t> block(engine::kFlatMaxBytes);
  int hits = 0;
  for (auto _ : state) {
    // Reset in each pass, so the counter shows the hits of one pass and not a sum.
    hits = 0;
    for (uint16_t k = 1; k <= text->GetSegCount(); ++k) {
      // Marking works on this flat copy, which the next row overwrites, so no marks need clearing
      // between passes. The copying is part of the measured time.
      text->GetRow(k).WriteFlat(block.data());
      hits += dicts.MarkFlatRow(block.data(), block.size()).terms > 0;
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["segments/s"] =
      benchmark::Counter(static_cast<double>(kSegments + 1) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["hit segments"] = hits;
}

}  // namespace

// Real time is needed here because work done in the terminology process does not show in this
// process's CPU time.
BENCHMARK(BM_BackgroundSearchThroughTheLink)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DirectMarkingInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
