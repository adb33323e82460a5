// Allocate/free pairs of random small sizes with 20,000 blocks live, the
// buddy store against the C heap, on the same sequence of sizes and slots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "kelbrin/bin/binstore.h"

namespace {

constexpr size_t kLive = 20000;
constexpr size_t kSteps = 1 << 16;  // the sequence repeats after this many pairs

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

template <class Alloc, class Free>
void Pairs(benchmark::State& state, Alloc alloc, Free release) {
  const Sequence& s = Steps();
  std::vector<void*> live(kLive);
  for (size_t i = 0; i < kLive; ++i) live[i] = alloc(s.first[i]);
  size_t step = 0;
  for (auto _ : state) {
    void*& block = live[s.slot[step]];
    release(block);
    block = alloc(s.size[step]);
    benchmark::DoNotOptimize(block);
    step = (step + 1) & (kSteps - 1);
  }
  for (void* block : live) release(block);
  state.SetItemsProcessed(state.iterations());
}

void BM_BuddyStore(benchmark::State& state) {  // zero-filled, as the program runs it
  Pairs(state, [](size_t n) { return co_BnSto.Alloc(n); }, [](void* p) { co_BnSto.Free(p); });
}

void BM_BuddyStoreNoFill(benchmark::State& state) {
  static BnSto store(0x8000, 1);
  Pairs(state, [](size_t n) { return store.Alloc(n); }, [](void* p) { store.Free(p); });
}

void BM_GlibcMalloc(benchmark::State& state) {
  Pairs(state, [](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
}

void BM_GlibcCalloc(benchmark::State& state) {
  Pairs(state, [](size_t n) { return std::calloc(1, n); }, [](void* p) { std::free(p); });
}

}  // namespace

BENCHMARK(BM_BuddyStore);
BENCHMARK(BM_BuddyStoreNoFill);
BENCHMARK(BM_GlibcMalloc);
BENCHMARK(BM_GlibcCalloc);
