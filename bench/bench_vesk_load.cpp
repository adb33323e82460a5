// Loading the network of a project of 50 pairs of 2,000 segments each: the
// first load (the files read, indexed into the network file and into
// memory), a load again with nothing changed, and a load after one pair
// changed; the peer is reading the same pairs with the text engine alone.
// Before timing, one of each is measured in a row and the ratios of the
// loads to the plain reading are printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/vesk/pairs.h"
#include "platform/vesk/vesknet.h"

namespace {

// Benchmarks loading a directory of generated text pairs through ct_VeskNet, next to reading the
// same files with ReadPair. The benchmarks share one Project through Shared(), whose first call
// writes the files and prints the one-off ratios before any timed loop starts. They also share its
// net.db, so each sets the state it needs first: the first-load loop deletes the database, while
// the other two load once untimed. The last benchmark leaves part3.DEU rewritten for whatever runs
// after it.
constexpr int kPairs = 50;
constexpr int kSegs = 2000;

// Each segment gets 5 to 24 random words, then language and version, then its number between the
// bytes AB and BB. With "de" and 0, segment 1 ends in " de0.", AB, "1+", BB.
std::string Pair(std::mt19937& rng, const char* lang, int version) {
  static const char* words[] = {"pump", "valve", "filter", "the", "of", "and", "check", "water", "level", "seal",
                                "motor", "cover", "screw", "weekly", "daily", "clean", "replace", "open", "close"};
  std::string out;
  for (int s = 1; s <= kSegs; ++s) {
    const int n = 5 + static_cast<int>(rng() % 20);
    // The 19 must match the number of entries in words; a larger value would index past the array.
    for (int w = 0; w < n; ++w) out += std::string(w ? " " : "") + words[rng() % 19] + (rng() % 9 == 0 ? "s" : "");
    out += std::string(" ") + lang + std::to_string(version) + ".\xAB" + std::to_string(s) + "+\xBB";
  }
  return out;
}

struct Project {
  bench::TempDir dir{"vesk-load"};
  Project() {
    // One fixed seed runs through all the files, so they differ from each other but repeat from
    // run to run.
    std::mt19937 rng(7);
    for (int p = 0; p < kPairs; ++p) {
      const std::string base = dir.Path() + "/part" + std::to_string(p);
      WriteFile(base + ".DEU", Pair(rng, "de", 0));
      WriteFile(base + ".ENU", Pair(rng, "en", 0));
    }
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string Db() const { return dir.Path() + "/net.db"; }
};

void ReadAllPairs(const Project& p) {
  std::vector<vesk::PairSegment> segs;
  for (int i = 0; i < kPairs; ++i) {
    const std::string base = p.dir.Path() + "/part" + std::to_string(i);
    vesk::ReadPair(base + ".DEU", base + ".ENU", segs);
    benchmark::DoNotOptimize(segs.data());
  }
}

template <class F>
double Ms(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void PrintRatios(const Project& p) {
  const double read = Ms([&] { ReadAllPairs(p); });
  ct_VeskNet net;
  net.SetPairDirectory(p.dir.Path());
  const double first = Ms([&] { net.Load(p.Db().c_str(), "DEU", "ENU"); });
  const double again = Ms([&] { net.Load(p.Db().c_str(), "DEU", "ENU"); });
  // Unlike net, this object holds nothing in memory yet, so its load starts from the net.db
  // written above.
  ct_VeskNet fresh;  // a new program: the network file is there already
  fresh.SetPairDirectory(p.dir.Path());
  const double reopen = Ms([&] { fresh.Load(p.Db().c_str(), "DEU", "ENU"); });
  std::printf("vesk load, %d pairs of %d segments: reading the files %.0f ms; first load %.0f ms (%.1fx), "
              "load again unchanged %.1f ms (%.3fx), load by a new program %.0f ms (%.2fx)\n",
              kPairs, kSegs, read, first, first / read, again, again / read, reopen, reopen / read);
  std::fflush(stdout);
  // The network file goes together with its -wal and -shm companions, so no later benchmark finds
  // this state on disk.
  std::remove(p.Db().c_str());
  std::remove((p.Db() + "-wal").c_str());
  std::remove((p.Db() + "-shm").c_str());
}

Project& Shared() {
  static Project p;
  // Initialised once, after p, which PrintRatios needs; the comma expression only supplies a value
  // for the static.
  static const bool printed = (PrintRatios(p), true);
  (void)printed;
  return p;
}

void BM_ReadPairsOnly(benchmark::State& state) {
  Project& p = Shared();
  for (auto _ : state) ReadAllPairs(p);
}
BENCHMARK(BM_ReadPairsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstLoad(benchmark::State& state) {
  Project& p = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    std::remove(p.Db().c_str());
    std::remove((p.Db() + "-wal").c_str());
    std::remove((p.Db() + "-shm").c_str());
    // A new object in each iteration, since a reused one would still hold the network in memory.
    ct_VeskNet net;
    net.SetPairDirectory(p.dir.Path());
    state.ResumeTiming();
    net.Load(p.Db().c_str(), "DEU", "ENU");
    if (net.i_State != ct_VeskNet::kLoaded) state.SkipWithError("not loaded");
  }
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadAgainUnchanged(benchmark::State& state) {
  Project& p = Shared();
  ct_VeskNet net;
  net.SetPairDirectory(p.dir.Path());
  net.Load(p.Db().c_str(), "DEU", "ENU");
  for (auto _ : state) net.Load(p.Db().c_str(), "DEU", "ENU");
  // Taken after the loop, so it describes the last load and is no sum over the iterations.
  state.counters["pairs_read"] = net.LastPairsRead();
}
BENCHMARK(BM_LoadAgainUnchanged)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadAfterOnePairChanged(benchmark::State& state) {
  Project& p = Shared();
  ct_VeskNet net;
  net.SetPairDirectory(p.dir.Path());
  net.Load(p.Db().c_str(), "DEU", "ENU");
  std::mt19937 rng(11);
  int version = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // The rising version changes the ending of every segment, "de1." and then "de2.", so each
    // timed load meets a file that really differs. Only the DEU half is rewritten, with timing
    // paused.
    Project::WriteFile(p.dir.Path() + "/part3.DEU", Pair(rng, "de", version++));
    state.ResumeTiming();
    net.Load(p.Db().c_str(), "DEU", "ENU");
  }
  state.counters["pairs_read"] = net.LastPairsRead();
}
BENCHMARK(BM_LoadAfterOnePairChanged)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
