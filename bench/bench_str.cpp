// gStr against std::string: appending, inserting and finding. gStr keeps no
// spare capacity (one reallocation per change), so appending a character at
// a time shows the price of the exact-size rule against std::string's
// geometric growth.
#include <benchmark/benchmark.h>

#include <string>

#include "kelbrin/str.h"

namespace {

using Str = gStr<Bn_Bl, unsigned>;

void BM_AppendChar_gStr(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Str s;
    for (int i = 0; i < n; ++i) s.Append(static_cast<char>('a' + i % 26));
    benchmark::DoNotOptimize(s.GetStr());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendChar_std(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

constexpr char kPiece[] = "segment text 16b";

void BM_AppendText_gStr(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Str s;
    for (int i = 0; i < n; ++i) s.Append(kPiece);
    benchmark::DoNotOptimize(s.GetStr());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendText_std(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string s;
    for (int i = 0; i < n; ++i) s.append(kPiece);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Insert 8 characters in the middle of a string of the given length and take
// them out again, so the length stays the same.
void BM_InsertMiddle_gStr(benchmark::State& state) {
  const unsigned len = static_cast<unsigned>(state.range(0));
  Str s(std::string(len, 'x').c_str());
  for (auto _ : state) {
    s.Ins(len / 2, "inserted", 8);
    s.Delete(len / 2, 8);
    benchmark::DoNotOptimize(s.GetStr());
  }
}

void BM_InsertMiddle_std(benchmark::State& state) {
  const size_t len = static_cast<size_t>(state.range(0));
  std::string s(len, 'x');
  for (auto _ : state) {
    s.insert(len / 2, "inserted", 8);
    s.erase(len / 2, 8);
    benchmark::DoNotOptimize(s.data());
  }
}

// A text of 200-byte lines with the sought word only in the last line.
std::string FindText(size_t len) {
  std::string line(199, 'l');
  line += '\n';
  std::string text;
  while (text.size() + line.size() < len) text += line;
  text += "needle";
  return text;
}

void BM_FindText_gStr(benchmark::State& state) {
  const Str s(FindText(static_cast<size_t>(state.range(0))).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(s.First("needle", 0, 1));
  state.SetBytesProcessed(state.iterations() * s.GetLen());
}

void BM_FindText_std(benchmark::State& state) {
  const std::string s = FindText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.find("needle"));
  state.SetBytesProcessed(state.iterations() * s.size());
}

// No case-insensitive peer in std::string; measured for scale.
void BM_FindTextNoCase_gStr(benchmark::State& state) {
  const Str s(FindText(static_cast<size_t>(state.range(0))).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(s.First("NEEDLE", 0, 0));
  state.SetBytesProcessed(state.iterations() * s.GetLen());
}

void BM_FindChar_gStr(benchmark::State& state) {
  const Str s(FindText(static_cast<size_t>(state.range(0))).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(s.First('n', 0, 1));
  state.SetBytesProcessed(state.iterations() * s.GetLen());
}

void BM_FindChar_std(benchmark::State& state) {
  const std::string s = FindText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(s.find('n'));
  state.SetBytesProcessed(state.iterations() * s.size());
}

}  // namespace

BENCHMARK(BM_AppendChar_gStr)->Arg(100)->Arg(4000);
BENCHMARK(BM_AppendChar_std)->Arg(100)->Arg(4000);
BENCHMARK(BM_AppendText_gStr)->Arg(16)->Arg(1000);
BENCHMARK(BM_AppendText_std)->Arg(16)->Arg(1000);
BENCHMARK(BM_InsertMiddle_gStr)->Arg(200)->Arg(30000);
BENCHMARK(BM_InsertMiddle_std)->Arg(200)->Arg(30000);
BENCHMARK(BM_FindText_gStr)->Arg(32000);
BENCHMARK(BM_FindText_std)->Arg(32000);
BENCHMARK(BM_FindTextNoCase_gStr)->Arg(32000);
BENCHMARK(BM_FindChar_gStr)->Arg(32000);
BENCHMARK(BM_FindChar_std)->Arg(32000);
