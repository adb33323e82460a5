// Marking the terms of a 200-character segment against a term base of
// 100,000 terms (generated: one to three words of four to ten letters), per
// segment: the peer's marking of a flat row, the peer's whole answer to a
// posted TLM_SEGMENT, and as the peer measure the same first-word lookups
// done directly in SQLite with one prepared statement per word form (no
// marking, no row). Goal: the peer's segment under 1 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/messages.h"
#include "bench_support.h"
#include "engine/rowitems.h"
#include "vandelix/matcher.h"
#include "vandelix/normalise.h"
#include "vandelix/peer.h"

namespace {

using namespace vandelix;

constexpr int kTerms = 100000;
constexpr std::size_t kSegmentChars = 200;

std::string Word(std::mt19937& rng) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> len(4, 10), letter(0, 25);
  std::string w;
  for (int i = len(rng); i > 0; --i) w += letters[letter(rng)];
  return w;
}

struct ct_Setup {
  bench::TempDir dir{"bench-vandelix"};
  std::string path = dir.Path() + "/big.vlq";
  std::vector<std::string> terms;
  std::vector<uint8_t> row;
  std::string segment;

  ct_Setup() {
    std::mt19937 rng(17);
    ct_TermBase base;
    if (!base.Open(path, true) || !base.Begin()) abort();
    std::uniform_int_distribution<int> words(1, 3);
    for (int i = 0; i < kTerms; ++i) {
      std::string t = Word(rng);
      for (int k = words(rng); k > 1; --k) t += ' ' + Word(rng);
      const int64_t id = base.AddEntry(t, {}, true);
      if (id == 0 || !base.AddTarget(id, "Ziel " + std::to_string(i))) abort();
      terms.push_back(t);
    }
    if (!base.Commit()) abort();
    // A segment of known terms (one in four words) among other words, some
    // with an ending.
    std::uniform_int_distribution<int> pick(0, kTerms - 1), kind(0, 3);
    while (segment.size() < kSegmentChars) {
      std::string w = kind(rng) == 0 ? terms[pick(rng)] : Word(rng);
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

BENCHMARK(BM_DirectSqlite_Lookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_MarkSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SegmentMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
