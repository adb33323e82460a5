// Allocate/free pairs of random small sizes with 20,000 blocks live, the
// buddy store against the C heap, on the same sequence of sizes and slots;
// a text's rows taken and given back whole; reallocations among live blocks,
// of one string read line by line and of one built a character at a time,
// against the C heap's realloc.
//
// The peers run interleaved: each benchmark alternates chunks of pairs on
// the store and on the C heap, each side with its own 20,000 live blocks,
// so both see the same machine load; the counters give the nanoseconds per
// pair of each side and their ratio (store / heap, below 1: the store is
// faster). The goal: the store, zero-filling as the program runs it, no
// slower than malloc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kelbrin/bin/binstore.h"

namespace {

constexpr size_t kLive = 20000;
constexpr size_t kSteps = 1 << 16;  // the sequence repeats after this many pairs
constexpr size_t kChunk = 2048;     // pairs per turn of one side

struct Sequence {
  Sequence() {
    std::mt19937 random(42);
    for (size_t i = 0; i < kLive; ++i) first.push_back(1 + random() % 256);
    for (size_t i = 0; i < kSteps; ++i) {
      slot.push_back(random() % kLive);
      size.push_back(1 + random() % 256);
    }
  }
  std::vector<size_t> first, slot, size;
};

const Sequence& Steps() {
  static const Sequence sequence;
  return sequence;
}

// One side: its live blocks and where it is in the sequence. Each step
// hands one slot's block to `replace`, which gives the slot its next block
// of the step's size: a pair frees and takes, a reallocation resizes.
template <class Replace, class Free>
struct Side {
  Side(Replace r, Free f) : replace(r), release(f), live(kLive) {
    for (size_t i = 0; i < kLive; ++i) live[i] = replace(nullptr, Steps().first[i]);
  }
  ~Side() {
    for (void* block : live) release(block);
  }
  // Runs one chunk of steps; its time in nanoseconds.
  double Turn() {
    const Sequence& s = Steps();
    const auto start = std::chrono::steady_clock::now();
    for (size_t n = 0; n < kChunk; ++n) {
      void*& block = live[s.slot[step]];
      block = replace(block, s.size[step]);
      benchmark::DoNotOptimize(block);
      step = (step + 1) & (kSteps - 1);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  Replace replace;
  Free release;
  std::vector<void*> live;
  size_t step = 0;
};

// A side of pairs: each step frees the slot's block and takes a new one.
template <class Alloc, class Free>
auto MakeSide(Alloc alloc, Free release) {
  auto replace = [alloc, release](void* block, size_t n) {
    if (block != nullptr) release(block);
    return alloc(n);
  };
  return Side<decltype(replace), Free>(replace, release);
}

// The last run of each benchmark: store and heap nanoseconds per pair,
// printed once at exit.
struct Result {
  double store = 0;
  double heap = 0;
};

void PrintResults();

std::map<std::string, Result>& Results() {
  static std::map<std::string, Result> results;
  static const bool registered = (std::atexit(PrintResults), true);
  (void)registered;
  return results;
}

void PrintResults() {
  for (const auto& [name, r] : Results())
    std::printf("%-28s store %6.1f ns/pair, heap %6.1f ns/pair: %.2f x\n", name.c_str(), r.store, r.heap,
                r.store / r.heap);
}

// Each benchmark iteration is one turn of each side, the order switching
// every iteration.
template <class Ours, class Peer>
void Interleaved(benchmark::State& state, Ours& ours, Peer& peer, const char* name, size_t pairsPerTurn = kChunk) {
  double oursNs = 0, peerNs = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      oursNs += ours.Turn();
      peerNs += peer.Turn();
    } else {
      peerNs += peer.Turn();
      oursNs += ours.Turn();
    }
    oursFirst = !oursFirst;
  }
  const double pairs = static_cast<double>(state.iterations() * pairsPerTurn);
  state.counters["store_ns"] = oursNs / pairs;
  state.counters["heap_ns"] = peerNs / pairs;
  state.counters["store/heap"] = oursNs / peerNs;
  state.SetItemsProcessed(static_cast<int64_t>(2 * pairs));
  Results()[name] = {oursNs / pairs, peerNs / pairs};
}

BnSto& FilledStore() {  // zero-filled, as the program runs its store
  static BnSto* store = [] {
    auto* s = new BnSto(0x8000, 1);
    s->i_Fill = 1;
    s->i_FillValue = 0;
    return s;
  }();
  return *store;
}

BnSto& PlainStore() {
  static BnSto* store = new BnSto(0x8000, 1);
  return *store;
}

void BM_ZeroFilledStoreVsMalloc(benchmark::State& state) {
  auto ours = MakeSide([](size_t n) { return FilledStore().Alloc(n); }, [](void* p) { FilledStore().Free(p); });
  auto peer = MakeSide([](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
  Interleaved(state, ours, peer, "zero-filled store / malloc");
}

void BM_ZeroFilledStoreVsCalloc(benchmark::State& state) {
  auto ours = MakeSide([](size_t n) { return FilledStore().Alloc(n); }, [](void* p) { FilledStore().Free(p); });
  auto peer = MakeSide([](size_t n) { return std::calloc(1, n); }, [](void* p) { std::free(p); });
  Interleaved(state, ours, peer, "zero-filled store / calloc");
}

void BM_StoreWithoutFillVsMalloc(benchmark::State& state) {
  auto ours = MakeSide([](size_t n) { return PlainStore().Alloc(n); }, [](void* p) { PlainStore().Free(p); });
  auto peer = MakeSide([](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
  Interleaved(state, ours, peer, "store without fill / malloc");
}

// A text's rows as a load takes them and the text's destruction gives them
// back: 65,525 rows of 2^k - 4 bytes (a row's text and attribute halves for
// lines of 20 to 300 bytes), each written whole once taken, freed in the
// order taken. Each turn starts from what the side gave back at the end of
// the turn before, as a text loaded after another one does.
struct TextRows {
  TextRows() {
    std::mt19937 random(5);
    for (size_t i = 0; i < 65525; ++i) {
      const size_t line = 20 + random() % 281;
      size_t capacity = 64;
      while (capacity - 4 < 2 * line + 2) capacity *= 2;
      sizes.push_back(capacity - 4);
    }
  }
  std::vector<size_t> sizes;
};

template <class Alloc, class Free>
struct LoadSide {
  LoadSide(Alloc a, Free f) : alloc(a), release(f) {}
  double Turn() {
    static const TextRows rows;
    blocks.resize(rows.sizes.size());
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < rows.sizes.size(); ++i) {
      blocks[i] = alloc(rows.sizes[i]);
      std::memset(blocks[i], ' ', rows.sizes[i]);
    }
    benchmark::ClobberMemory();
    for (void* block : blocks) release(block);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  Alloc alloc;
  Free release;
  std::vector<void*> blocks;
};

void BM_TextRowsVsMalloc(benchmark::State& state) {
  LoadSide ours([](size_t n) { return FilledStore().Alloc(n); }, [](void* p) { FilledStore().Free(p); });
  LoadSide peer([](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
  Interleaved(state, ours, peer, "text rows / malloc", 65525);
}

// Reallocations of random small sizes among 20,000 live blocks, on the same
// sequence of sizes and slots as the pairs: each step resizes one block.
void BM_ZeroFilledStoreReallocVsRealloc(benchmark::State& state) {
  Side ours([](void* p, size_t n) { return FilledStore().Realloc(p, n); }, [](void* p) { FilledStore().Free(p); });
  Side peer([](void* p, size_t n) { return std::realloc(p, n); }, [](void* p) { std::free(p); });
  Interleaved(state, ours, peer, "realloc among live / realloc");
}

// One block resized again and again, to the length the step gives (and its
// NUL), as a string resized by each change is. Each side holds one block; a
// turn is kChunk resizes.
template <class Resize, class Free>
struct OneBlockSide {
  using Length = size_t (*)(size_t step);
  OneBlockSide(Resize r, Free f, Length l) : resize(r), release(f), length(l) { block = resize(nullptr, 1); }
  ~OneBlockSide() { release(block); }
  double Turn() {
    const auto start = std::chrono::steady_clock::now();
    for (size_t n = 0; n < kChunk; ++n) {
      const size_t len = length(step++);
      block = resize(block, len + 1);
      static_cast<char*>(block)[len] = '\0';
      benchmark::DoNotOptimize(block);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  Resize resize;
  Free release;
  Length length = nullptr;
  void* block = nullptr;
  size_t step = 0;
};

// The store and the C heap, each resizing one block to the same lengths.
void OneBlockVsRealloc(benchmark::State& state, size_t (*length)(size_t), const char* name) {
  OneBlockSide ours([](void* p, size_t n) { return FilledStore().Realloc(p, n); },
                    [](void* p) { FilledStore().Free(p); }, length);
  OneBlockSide peer([](void* p, size_t n) { return std::realloc(p, n); }, [](void* p) { std::free(p); }, length);
  Interleaved(state, ours, peer, name);
}

// One string read line by line, as a text file's string read resizes it:
// every line one reallocation to its exact size, lines of 20 to 159
// characters in the text file benchmark's order of lengths.
void BM_StringLinesReallocVsRealloc(benchmark::State& state) {
  OneBlockVsRealloc(state, [](size_t line) { return 20 + (line * 37) % 140; }, "string lines realloc / realloc");
}

// One string built a character at a time, as Append(char) in a loop does:
// every character one reallocation, most of them within the block's order.
// Strings of up to 2,000 characters, built again and again.
void BM_CharacterAppendsReallocVsRealloc(benchmark::State& state) {
  OneBlockVsRealloc(state, [](size_t step) { return (step + 1) % 2001; }, "character appends / realloc");
}

// Requests between half a unit and a unit take a unit of their own; with
// few blocks live each such pair takes a unit and gives it back.
struct Churn {
  template <class Alloc, class Free>
  static double Turn(Alloc alloc, Free release) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t n = 0; n < kChunk; ++n) {
      void* block = alloc(20000 + n % 8 * 1000);
      benchmark::DoNotOptimize(block);
      release(block);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
};

void BM_UnitSizedPairsVsMalloc(benchmark::State& state) {
  double oursNs = 0, peerNs = 0;
  for (auto _ : state) {
    oursNs += Churn::Turn([](size_t n) { return PlainStore().Alloc(n); }, [](void* p) { PlainStore().Free(p); });
    peerNs += Churn::Turn([](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
  }
  const double pairs = static_cast<double>(state.iterations() * kChunk);
  state.counters["store_ns"] = oursNs / pairs;
  state.counters["heap_ns"] = peerNs / pairs;
  state.counters["store/heap"] = oursNs / peerNs;
  Results()["unit-sized pairs / malloc"] = {oursNs / pairs, peerNs / pairs};
}

}  // namespace

BENCHMARK(BM_ZeroFilledStoreVsMalloc)->MinTime(1.0);
BENCHMARK(BM_ZeroFilledStoreVsCalloc)->MinTime(1.0);
BENCHMARK(BM_StoreWithoutFillVsMalloc)->MinTime(1.0);
BENCHMARK(BM_UnitSizedPairsVsMalloc)->MinTime(0.5);
BENCHMARK(BM_TextRowsVsMalloc)->MinTime(1.0);
BENCHMARK(BM_ZeroFilledStoreReallocVsRealloc)->MinTime(1.0);
BENCHMARK(BM_StringLinesReallocVsRealloc)->MinTime(1.0);
BENCHMARK(BM_CharacterAppendsReallocVsRealloc)->MinTime(1.0);
