// Marking the terms of a 200-character segment against a term base of
// 100,000 terms (generated: one to three words of four to ten letters), per
// segment: the peer's marking of a flat row, the peer's whole answer to a
// posted TLM_SEGMENT, and as the peer measure the same first-word lookups
// done directly in SQLite with one prepared statement per word form (no
// marking, no row). The editor's whole cycle (ready, segment, result)
// through the link to the real program over the socket is measured against
// the same peer. Goal: the socket cycle within 2x of the direct lookups and
// under 1 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/messages.h"
#include "bench_support.h"
#include "bench_termbase.h"
#include "engine/row.h"
#include "engine/rowitems.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/constants.h"
#include "platform/win/script.h"
#include "platform/win/user.h"
#include "translation/termlink.h"
#include "vandelix/matcher.h"
#include "vandelix/normalise.h"
#include "vandelix/peer.h"

namespace {

using namespace vandelix;

constexpr int kTerms = 100000;
constexpr std::size_t kSegmentChars = 200;

struct ct_Setup {
  bench::TempDir dir{"bench-vandelix"};
  std::string path = dir.Path() + "/big.vlq";
  std::vector<std::string> terms;
  std::vector<uint8_t> row;
  std::string segment;

  ct_Setup() {
    std::mt19937 rng(17);
    terms = bench::FillTermBase(path, kTerms, rng);
    // A segment of known terms (one in four words) among other words, some
    // with an ending.
    std::uniform_int_distribution<int> pick(0, kTerms - 1), kind(0, 3);
    while (segment.size() < kSegmentChars) {
      std::string w = kind(rng) == 0 ? terms[pick(rng)] : bench::RandomWord(rng);
      if (kind(rng) == 0) w += "es";
      segment += (segment.empty() ? "" : " ") + w;
    }
    segment.resize(kSegmentChars);
    const uint16_t cap = engine::RowCapacityFor(kSegmentChars);
    row.assign(engine::kFlatHeaderBytes + cap, 0);
    engine::PutFlatU16(row.data() + 2, cap);
    engine::PutFlatU16(row.data() + 4, kSegmentChars);
    std::memcpy(row.data() + engine::kFlatHeaderBytes, segment.data(), kSegmentChars);
  }
};

ct_Setup& Setup() {
  static ct_Setup s;
  return s;
}

class ct_NullOutput : public ct_PeerOutput {
 public:
  HWND NewServerWindow() override { return 0x300; }
  void Post(HWND, UINT, WPARAM, LPARAM, std::span<const uint8_t> block) override { bytes += block.size(); }
  std::size_t bytes = 0;
};

void BM_Peer_MarkSegment(benchmark::State& state) {
  ct_Setup& s = Setup();
  ct_Dictionaries dicts;
  std::string error;
  if (!dicts.Add(s.path, false, error)) abort();
  std::vector<uint8_t> row;
  int terms = 0;
  for (auto _ : state) {
    row = s.row;
    terms = dicts.MarkFlatRow(row.data(), row.size()).terms;
    benchmark::DoNotOptimize(row.data());
  }
  state.counters["terms"] = terms;
}

void BM_Peer_SegmentMessage(benchmark::State& state) {
  ct_Setup& s = Setup();
  ct_Dictionaries dicts;
  std::string error;
  if (!dicts.Add(s.path, false, error)) abort();
  ct_NullOutput out;
  ct_Peer peer(dicts, out);
  const HWND server = peer.Initiate(0x10, "Vandelix", "BackgroundSearch");
  peer.Handle({server, TLM_SETCLIENT, 0x21, MAKELONG(0, 0x21), true, {}});
  std::vector<uint8_t> block(engine::kFlatMaxBytes);
  for (auto _ : state) {
    std::memcpy(block.data(), s.row.data(), s.row.size());
    peer.Handle({server, TLM_SEARCHNEXT, 0x21, 1, false, {}});
    peer.Handle({server, TLM_SEGMENT, 0x21, MAKELONG(1, 0x50), false, block});
  }
}

// The peer measure: the word forms the marking asks for, each looked up
// with its own bound query.
void BM_DirectSqlite_Lookups(benchmark::State& state) {
  ct_Setup& s = Setup();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) abort();
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT norm FROM term WHERE lang = 'SRC' AND first_word = ?1", -1, &q, nullptr) !=
      SQLITE_OK)
    abort();
  const std::string text = NormaliseTerm(s.segment);
  std::vector<std::string> forms;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (!IsWordChar(text[p]) || (p > 0 && IsWordChar(text[p - 1]))) continue;
    std::size_t e = p;
    while (e < text.size() && IsWordChar(text[e])) ++e;
    for (std::size_t cut = 0; cut <= 3 && e - p - cut > 2; ++cut) forms.push_back(text.substr(p, e - p - cut));
  }
  long rows = 0;
  for (auto _ : state) {
    for (const std::string& f : forms) {
      sqlite3_bind_blob(q, 1, f.data(), static_cast<int>(f.size()), SQLITE_STATIC);
      while (sqlite3_step(q) == SQLITE_ROW) ++rows;
      sqlite3_reset(q);
    }
  }
  benchmark::DoNotOptimize(rows);
  state.counters["queries"] = static_cast<double>(forms.size());
  sqlite3_finalize(q);
  sqlite3_close(db);
}

// The editor's side of the cycle against the real program: the term base
// above served by a `vandelix` the link starts from a program directory.
struct ct_SocketLink {
  std::string home = Setup().dir.Path() + "/home";
  std::unique_ptr<ct_TermLink> link = std::make_unique<ct_TermLink>();
  HWND frame = 0;
  HWND client = 0;
  static inline bool s_Ready = false;
  static inline bool s_Result = false;
  static inline ct_TermLink* s_Link = nullptr;

  static HWND Window(const char* cls, WNDPROC proc) {
    WNDCLASS wc;
    wc.lpfnWndProc = std::move(proc);
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindow(cls, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  }

  ct_SocketLink() {
    std::filesystem::create_directories(home + "/run");
    std::filesystem::create_directories(home + "/program");
    ::chmod((home + "/run").c_str(), 0700);
    std::filesystem::copy_file(Setup().path, home + "/big.vlq", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(home + "/vandelix.ini") << "[Dictionaries]\nCount=1\nMain1=big.vlq\n";
    std::filesystem::create_symlink(VANDELIX_PROGRAM, home + "/program/vandelix");
    ::setenv("CORVANE_HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    s_Link = link.get();
    frame = Window("BenchFrame", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_INITIATE) s_Link->OnInitiate(h, w, l);
      if (m == WM_DDE_ACK) s_Link->OnAck(w, l);
      if (m == carriage::TLM_LINKCLOSED) s_Link->OnTerminate();
      return DefWindowProc(h, m, w, l);
    });
    client = Window("BenchClient", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == carriage::TLM_SEARCHNEXT) s_Ready = true;
      if (m == carriage::TLM_SEGRESULT) s_Result = true;
      return DefWindowProc(h, m, w, l);
    });
    link->SetProgramPath((home + "/program/").c_str());
    if (!link->SetRendezvous(carriage::RendezvousDirFromEnvironment())) abort();
    link->Connect(frame, 1);
    if (!link->HasServer()) abort();
    link->SetActiveClient(client);
  }

  static void PumpUntil(const bool& flag) {
    MSG m;
    while (!flag && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  }
};

void BM_Socket_SegmentCycle(benchmark::State& state) {
  ct_Setup& s = Setup();
  static ct_SocketLink sl;
  ct_Row row;
  row.Init(s.segment.data(), static_cast<uint16_t>(s.segment.size()));
  int marked = 0;
  for (auto _ : state) {
    ct_SocketLink::s_Ready = ct_SocketLink::s_Result = false;
    sl.link->PostSearchReady();
    ct_SocketLink::PumpUntil(ct_SocketLink::s_Ready);
    if (!sl.link->SendSegment(row, 1)) abort();
    ct_SocketLink::PumpUntil(ct_SocketLink::s_Result);
    if (sl.link->ReadSegment(row) == ct_TermLink::RowAnswer::kTaken) ++marked;
  }
  state.counters["answered"] = benchmark::Counter(marked, benchmark::Counter::kAvgIterations);
  row.Free();
}

BENCHMARK(BM_DirectSqlite_Lookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_MarkSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SegmentMessage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Socket_SegmentCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
