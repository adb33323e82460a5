// Replace-all throughput over a 1 MB text of short lines, for a literal and a
// character-class pattern, against std::regex_replace on the same text in
// the same run.
//
// Two kelbrin forms: a ct_SubstExpr search loop over the whole text that
// builds the result as it goes, and ct_StrEd::ReplaceAll with the same
// expression over the text held in strings (a string holds at most 65,534
// characters, so the text is cut at line ends into pieces below that; no
// match crosses a line). Both check once that their result equals the
// std::regex_replace result before they are timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "kelbrin/stred.h"
#include "kelbrin/subst.h"

namespace {

constexpr size_t kTextBytes = 1u << 20;
constexpr size_t kPieceBytes = 60000;

struct PatternCase {
  const char* name;
  const char* pattern;  // the same text in both dialects
  const char* repl;
  int mode;             // ct_SubstExpr: 0 literal, 1 regular expression
};
const PatternCase kPatterns[] = {
    {"literal", "lantern", "lamp", 0},
    {"class_run", "[0-9]+", "<n>", 1},
};

// Lines of words and numbers from a fixed generator.
const std::string& Text() {
  static const std::string text = [] {
    static const char* const words[] = {"amber", "river", "lantern", "stone", "meadow", "copper",
                                        "willow", "harbour", "thistle", "granite", "orchard", "falcon"};
    std::string t;
    t.reserve(kTextBytes + 128);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    size_t lineStart = 0;
    while (t.size() < kTextBytes) {
      if (next() % 4 == 0)
        t += std::to_string(next() % 100000);
      else
        t += words[next() % (sizeof words / sizeof *words)];
      if (t.size() - lineStart > 60) {
        t += '\n';
        lineStart = t.size();
      } else {
        t += ' ';
      }
    }
    return t;
  }();
  return text;
}

std::string RegexReplaceAll(const PatternCase& c) {
  return std::regex_replace(Text(), std::regex(c.pattern), c.repl);
}

const std::string& Expected(int index) {
  static std::string results[std::size(kPatterns)];
  if (results[index].empty()) results[index] = RegexReplaceAll(kPatterns[index]);
  return results[index];
}

std::string SubstReplaceAll(ct_SubstExpr& e, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const char* t = text.c_str();
  int from = 0;
  char buf[256];
  for (;;) {
    int pos = from;
    unsigned len = 0;
    e.Search(t, pos, len);
    if (pos < 0) break;
    out.append(t + from, static_cast<size_t>(pos - from));
    const unsigned n = e.CopySubstString(buf, sizeof buf);
    out.append(buf, n < sizeof buf ? n : sizeof buf - 1);
    from = pos + static_cast<int>(len);
    if (len == 0) {
      if (t[from] == '\0') break;
      out += t[from++];
    }
  }
  out.append(t + from);
  return out;
}

// The text cut at line ends into pieces a string can hold.
std::vector<std::string> Pieces() {
  std::vector<std::string> pieces;
  const std::string& t = Text();
  size_t at = 0;
  while (at < t.size()) {
    size_t end = at + kPieceBytes < t.size() ? t.rfind('\n', at + kPieceBytes) + 1 : t.size();
    pieces.push_back(t.substr(at, end - at));
    at = end;
  }
  return pieces;
}

void BM_StdRegexReplace(benchmark::State& state) {
  const PatternCase& c = kPatterns[state.range(0)];
  state.SetLabel(c.name);
  const std::regex re(c.pattern);
  for (auto _ : state) {
    std::string out = std::regex_replace(Text(), re, c.repl);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_SubstExprReplaceAll(benchmark::State& state) {
  const PatternCase& c = kPatterns[state.range(0)];
  state.SetLabel(c.name);
  ct_SubstExpr e(c.pattern, c.repl, c.mode, 1, 0, 0);
  if (!e.i_Valid) {
    state.SkipWithError("invalid expression");
    return;
  }
  if (SubstReplaceAll(e, Text()) != Expected(static_cast<int>(state.range(0)))) {
    state.SkipWithError("result differs from std::regex_replace");
    return;
  }
  for (auto _ : state) {
    std::string out = SubstReplaceAll(e, Text());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_StrEdReplaceAll(benchmark::State& state) {
  const PatternCase& c = kPatterns[state.range(0)];
  state.SetLabel(c.name);
  ct_SubstExpr e(c.pattern, c.repl, c.mode, 1, 0, 0);
  if (!e.i_Valid) {
    state.SkipWithError("invalid expression");
    return;
  }
  const std::vector<std::string> pieces = Pieces();
  auto run = [&](std::vector<ct_StrEd::String>& strings) {
    ct_StrEd ed;
    for (auto& s : strings) {
      ed.Assign(&s);
      ed.SetSearch(&e, 1);
      ed.ReplaceAll();
    }
  };
  auto fresh = [&] {
    std::vector<ct_StrEd::String> strings;
    strings.reserve(pieces.size());
    for (const auto& p : pieces) strings.emplace_back(p.c_str());
    return strings;
  };
  {
    auto strings = fresh();
    run(strings);
    std::string joined;
    for (const auto& s : strings) joined += s.GetStr();
    if (joined != Expected(static_cast<int>(state.range(0)))) {
      state.SkipWithError("result differs from std::regex_replace");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto strings = fresh();
    state.ResumeTiming();
    run(strings);
    benchmark::DoNotOptimize(strings.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

BENCHMARK(BM_StdRegexReplace)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstExprReplaceAll)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrEdReplaceAll)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
