// A generated term base for the terminology benchmarks: count terms of one
// to three random words, each with one target, in a fresh SQLite file.
#pragma once

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "vandelix/termbase.h"

namespace bench {

// The terms written, in order; the program ends when the base cannot be
// written (a benchmark without its data measures nothing).
inline std::vector<std::string> FillTermBase(const std::string& path, int count, std::mt19937& rng) {
  std::vector<std::string> terms;
  vandelix::ct_TermBase base;
  if (!base.Open(path, true) || !base.Begin()) std::abort();
  std::uniform_int_distribution<int> words(1, 3);
  for (int i = 0; i < count; ++i) {
    std::string t = RandomWord(rng);
    for (int k = words(rng); k > 1; --k) t += ' ' + RandomWord(rng);
    const int64_t id = base.AddEntry(t, {}, true);
    if (id == 0 || !base.AddTarget(id, "Ziel " + std::to_string(i))) std::abort();
    terms.push_back(t);
  }
  if (!base.Commit()) std::abort();
  return terms;
}

}  // namespace bench
