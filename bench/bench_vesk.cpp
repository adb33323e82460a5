// Fuzzy lookup in the translation memory: one 20-word segment against
// 100,000 stored segments of a generated corpus (Zipf-distributed words,
// numbers, tags, punctuation), through the inverted index and, as the peer,
// by scoring every stored segment with the same measure. Before timing, the
// two answer every query once: the medians per query of both, their ratio
// and how many queries got the same top five are printed. The third peer is
// what a Python user would write (thefuzz's process.extract with
// fuzz.ratio over the same strings, Debian's python3-thefuzz and
// python3-levenshtein), run on a sample of the queries in the same run:
// its median and its ratio to the index are printed too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/vesk/memory.h"

namespace {

constexpr int kSegments = 100000;
constexpr int kQueries = 1000;
constexpr int kChecked = kQueries;  // queries the brute force also answers

class Generator {
 public:
  Generator() : o_Rng(2026) {
    static const char* function[] = {"the", "of", "and", "to", "a", "in", "is", "for", "on", "with",
                                     "be", "by", "this", "that", "it", "or", "are", "from", "at", "as"};
    for (const char* w : function) ao_Words.push_back(w);
    static const char* onsets[] = {"b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v", "w",
                                   "br", "cl", "dr", "fl", "gr", "pl", "pr", "sc", "sp", "st", "tr", "th"};
    static const char* vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "io", "ai"};
    static const char* codas[] = {"", "n", "r", "s", "t", "l", "nd", "st", "ck", "ng", "m"};
    while (ao_Words.size() < 6000) {
      std::string w;
      const int syllables = 1 + Pick(3);
      for (int i = 0; i < syllables; ++i)
        w += std::string(onsets[Pick(27)]) + vowels[Pick(9)] + codas[Pick(11)];
      if (Pick(12) == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
      ao_Words.push_back(w);
    }
    // Zipf weights: the word of rank r comes up in proportion to 1 / r.
    double sum = 0;
    for (std::size_t r = 1; r <= ao_Words.size(); ++r) ao_Cumulative.push_back(sum += 1.0 / static_cast<double>(r));
  }
  std::string Token() {
    const int kind = Pick(100);
    if (kind < 5) return std::to_string(Pick(2000));
    if (kind < 7) return Pick(2) ? "\x10<b>\x11" : "\x10</b>\x11";
    if (kind < 9) return ",";
    const double x = std::uniform_real_distribution<double>(0, ao_Cumulative.back())(o_Rng);
    const auto it = std::lower_bound(ao_Cumulative.begin(), ao_Cumulative.end(), x);
    return ao_Words[static_cast<std::size_t>(it - ao_Cumulative.begin())];
  }
  std::vector<std::string> Words(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Token());
    return out;
  }
  static std::string Join(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s + ".";
  }
  // One to four words replaced, dropped or added.
  std::vector<std::string> Edit(std::vector<std::string> words) {
    const int edits = 1 + Pick(4);
    for (int e = 0; e < edits; ++e) {
      const auto at = static_cast<std::ptrdiff_t>(Pick(static_cast<int>(words.size())));
      const int op = Pick(3);
      if (op == 0) words[static_cast<std::size_t>(at)] = Token();
      if (op == 1 && words.size() > 1) words.erase(words.begin() + at);
      if (op == 2) words.insert(words.begin() + at, Token());
    }
    return words;
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(o_Rng); }

 private:
  std::mt19937 o_Rng;
  std::vector<std::string> ao_Words{};
  std::vector<double> ao_Cumulative{};
};

// The Python peer's median per query in milliseconds, or a negative value
// when it cannot run (python3-thefuzz missing).
double PythonPeerMedian(const std::vector<std::string>& stored, const std::vector<std::string>& queries, int count,
                        int* timed) {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/bench_vesk_XXXXXX";
  if (::mkdtemp(dir.data()) == nullptr) return -1;
  auto write = [](const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) out << (i ? "\n" : "") << lines[i];
  };
  write(dir + "/stored", stored);
  write(dir + "/queries", queries);
  const char* python = std::getenv("CORVANE_PYTHON");
  const std::string command = std::string("'") + (python != nullptr && *python != '\0' ? python : "/usr/bin/python3") +
                              "' '" CORVANE_BENCH_DIR "/vesk_thefuzz_peer.py' '" + dir + "/stored' '" + dir +
                              "/queries' " + std::to_string(count) + " 2>/dev/null";
  double median = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf %d", &median, timed) != 2) median = -1;
    if (::pclose(pipe) != 0) median = -1;
  }
  std::remove((dir + "/stored").c_str());
  std::remove((dir + "/queries").c_str());
  std::remove(dir.c_str());
  return median;
}

// Queries the Python peer answers: at about two seconds each, a sample.
int PythonQueries() {
  const char* n = std::getenv("CORVANE_BENCH_PY_QUERIES");
  return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 10;
}

struct Fixture {
  vesk::Memory memory;
  std::vector<std::string> queries;
  vesk::SearchOptions options;
  double indexedMs = 0, bruteMs = 0, pythonMs = -1;
  int agreeing = 0;
  uint64_t scored = 0;

  Fixture() {
    Generator gen;
    options.u_Limit = 5;
    std::vector<std::vector<std::string>> bases;
    std::vector<std::string> stored;
    for (int i = 0; i < kSegments; ++i) {
      std::vector<std::string> words;
      // Every hundredth segment is an earlier version of a query.
      if (i % (kSegments / kQueries) == 0) {
        words = gen.Words(20);
        bases.push_back(words);
        words = gen.Edit(words);
      } else {
        words = gen.Words(5 + gen.Pick(26));
      }
      const uint32_t file = memory.AddFile({"/bench/doc" + std::to_string(i / 2000) + ".ENU", ""});
      vesk::Unit unit;
      unit.s_Source = Generator::Join(words);
      stored.push_back(unit.s_Source);
      unit.s_Target = unit.s_Source;
      unit.u_File = file;
      unit.u_Seg = static_cast<uint16_t>(i % 2000 + 1);
      unit.u_State = static_cast<uint16_t>(gen.Pick(2) ? 8 : 16);
      unit.i_Mtime = gen.Pick(50);
      const vesk::TokenKeys keys = vesk::KeysOf(unit.s_Source, 0);
      memory.Add(std::move(unit), keys);
    }
    for (const auto& base : bases) queries.push_back(Generator::Join(base));
    std::vector<double> fast, slow;
    for (int q = 0; q < kChecked; ++q) {
      auto t0 = std::chrono::steady_clock::now();
      const auto a = memory.Search(queries[static_cast<std::size_t>(q)], 0, options);
      auto t1 = std::chrono::steady_clock::now();
      scored += memory.LastScored();
      const auto b = memory.BruteForce(queries[static_cast<std::size_t>(q)], 0, options);
      auto t2 = std::chrono::steady_clock::now();
      fast.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      slow.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      bool same = a.size() == b.size();
      for (std::size_t i = 0; same && i < a.size(); ++i) same = a[i].u_Unit == b[i].u_Unit && a[i].i_Match == b[i].i_Match;
      agreeing += same ? 1 : 0;
    }
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    indexedMs = median(fast);
    bruteMs = median(slow);
    std::printf("vesk lookup, %d segments: indexed median %.3f ms, brute force median %.3f ms, ratio %.1fx, "
                "same top five on %d of %d queries, %.0f segments scored per query\n",
                kSegments, indexedMs, bruteMs, bruteMs / indexedMs, agreeing, kChecked,
                static_cast<double>(scored) / kChecked);
    int timed = 0;
    pythonMs = PythonPeerMedian(stored, queries, PythonQueries(), &timed);
    if (pythonMs < 0) {
      std::printf("python peer (thefuzz process.extract, fuzz.ratio): not available, install python3-thefuzz\n");
    } else {
      std::printf("python peer (thefuzz process.extract, fuzz.ratio), %d queries: median %.1f ms, ratio to the "
                  "index %.0fx, to the brute force %.1fx\n",
                  timed, pythonMs, pythonMs / indexedMs, pythonMs / bruteMs);
    }
    std::fflush(stdout);
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_VeskIndexedLookup(benchmark::State& state) {
  Fixture& f = Shared();
  std::size_t q = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.memory.Search(f.queries[q], 0, f.options));
    q = (q + 1) % f.queries.size();
  }
  state.counters["scored_per_query"] = static_cast<double>(f.scored) / kChecked;
  state.counters["top5_agree"] = f.agreeing;
  state.counters["brute_over_indexed"] = f.bruteMs / f.indexedMs;
  if (f.pythonMs > 0) state.counters["python_over_indexed"] = f.pythonMs / f.indexedMs;
}
BENCHMARK(BM_VeskIndexedLookup)->Unit(benchmark::kMillisecond)->Iterations(kQueries)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_VeskBruteForce(benchmark::State& state) {
  Fixture& f = Shared();
  std::size_t q = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.memory.BruteForce(f.queries[q], 0, f.options));
    q = (q + 1) % f.queries.size();
  }
}
BENCHMARK(BM_VeskBruteForce)->Unit(benchmark::kMillisecond)->Iterations(20);

// What indexing a segment costs: its compare items and their keys.
void BM_VeskTokenizeSegment(benchmark::State& state) {
  Fixture& f = Shared();
  std::size_t q = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vesk::KeysOf(f.queries[q], 0));
    q = (q + 1) % f.queries.size();
  }
}
BENCHMARK(BM_VeskTokenizeSegment)->Unit(benchmark::kMicrosecond);

}  // namespace
