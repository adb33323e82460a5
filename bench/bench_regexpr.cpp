// Search throughput of ct_RegExpr over a 10 MB text of 200-byte lines, for a
// literal, a class run and an alternation, against std::regex and GNU
// `grep -E` on the same text (written to a temporary file, grep timed as a
// child process, LC_ALL=C so both sides compare bytes).
//
// Every match of the text is found: each search goes on behind the last
// match, with old positions on as the callers that scan one text forward do.
// grep counts matching lines (-c), which for the rare literal is the same
// work and for the frequent patterns less; its time includes starting the
// process (about a millisecond). The peers run first; the kelbrin
// benchmark prints throughput ratios against them (above 1: kelbrin faster).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "kelbrin/regexpr.h"

extern char** environ;

namespace {

constexpr size_t kTextBytes = 10u << 20;
constexpr size_t kLineBytes = 200;

struct PatternCase {
  const char* name;
  const char* pattern;  // the same text in all three dialects
};
const PatternCase kPatterns[] = {
    {"literal", "quartzite"},
    {"class_run", "[0-9]+"},
    {"alternation", "walnut|ember"},
};

// Lines of words and numbers from a fixed generator; the literal is rare.
std::string MakeText() {
  static const char* const words[] = {
      "amber", "birch", "cinder", "drift", "ember", "fjord", "glade", "harbor", "inlet",
      "juniper", "kestrel", "lantern", "meadow", "nettle", "orchard", "pebble", "rowan",
      "sorrel", "thistle", "umber", "vale", "walnut", "yarrow", "zephyr"};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::string text;
  text.reserve(kTextBytes + kLineBytes);
  std::string line;
  for (size_t n = 0; text.size() + kLineBytes <= kTextBytes; ++n) {
    line.clear();
    if (n % 500 == 250) line += "quartzite ";
    while (line.size() < kLineBytes - 1) {
      const uint64_t r = next();
      if (r % 7 == 0)
        line += std::to_string(r % 100000);
      else
        line += words[r % (sizeof words / sizeof *words)];
      line += ' ';
    }
    line.resize(kLineBytes - 1);
    line += '\n';
    text += line;
  }
  return text;
}

const std::string& Text() {
  static const std::string text = MakeText();
  return text;
}

char g_TextPath[4096] = {};

void RemoveTextFile() {
  if (g_TextPath[0]) unlink(g_TextPath);
}

// The text in a temporary file for grep, removed at exit; empty on failure.
const char* TextFile() {
  static const bool written = [] {
    std::string p = (std::filesystem::temp_directory_path() / "bench_regexpr_XXXXXX").string();
    if (p.size() >= sizeof g_TextPath) return false;
    const int fd = mkstemp(p.data());
    if (fd < 0) return false;
    std::snprintf(g_TextPath, sizeof g_TextPath, "%s", p.c_str());
    std::atexit(RemoveTextFile);
    const std::string& t = Text();
    const bool ok = write(fd, t.data(), t.size()) == static_cast<ssize_t>(t.size());
    close(fd);
    return ok;
  }();
  return written ? g_TextPath : "";
}

// Seconds per iteration of the peers, by "peer/pattern".
std::map<std::string, double>& PeerSeconds() {
  static std::map<std::string, double> seconds;
  return seconds;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs grep -E -c over the text file; returns the wall time, or a negative
// value when grep cannot be run.
double TimeGrep(const char* pattern) {
  const char* file = TextFile();
  if (!*file) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LC_", 0) != 0 && std::string(*e).rfind("LANG", 0) != 0) env.push_back(*e);
  env.push_back("LC_ALL=C");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string a0 = "grep", a1 = "-E", a2 = "-c", a3 = pattern, a4 = file;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "grep", &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double s = Seconds(std::chrono::steady_clock::now() - start);
  // grep exits 0 with matches, 1 without: both ran the whole file.
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? s : -1;
}

// Throughput ratios of the last run per pattern (grep, std::regex; 0 when
// not measured), printed once at exit: the benchmark body runs several times.
void PrintRatios();
std::map<std::string, std::pair<double, double>>& LastRatios() {
  static std::map<std::string, std::pair<double, double>> ratios;
  static const bool registered = (std::atexit(PrintRatios), true);
  (void)registered;
  return ratios;
}
void PrintRatios() {
  for (const auto& [name, r] : LastRatios())
    std::printf("kelbrin %-12s throughput: %8.3f x grep -E, %8.3f x std::regex\n", name.c_str(), r.first, r.second);
}

size_t CountKelbrin(ct_RegExpr& expr, const char* text) {
  size_t matches = 0;
  expr.ClearOldPosis();
  for (int pos = 0;;) {
    unsigned len = 0;
    expr.Search(text, pos, len, 1);
    if (pos < 0) break;
    ++matches;
    pos += len ? static_cast<int>(len) : 1;
  }
  return matches;
}

size_t CountStdRegex(const std::regex& re, const std::string& text) {
  return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

void BM_StdRegex(benchmark::State& state) {
  const PatternCase& p = kPatterns[state.range(0)];
  const std::string& text = Text();
  const std::regex re(p.pattern);
  size_t matches = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(matches = CountStdRegex(re, text));
  PeerSeconds()[std::string("std_regex/") + p.name] =
      Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.SetLabel(p.name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_GrepE(benchmark::State& state) {
  const PatternCase& p = kPatterns[state.range(0)];
  double total = 0;
  for (auto _ : state) {
    const double s = TimeGrep(p.pattern);
    if (s < 0) {
      state.SkipWithError("grep -E could not be run");
      return;
    }
    total += s;
    state.SetIterationTime(s);
  }
  PeerSeconds()[std::string("grep/") + p.name] = total / static_cast<double>(state.iterations());
  state.SetLabel(p.name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}

void BM_Kelbrin(benchmark::State& state) {
  const PatternCase& p = kPatterns[state.range(0)];
  const std::string& text = Text();
  ct_RegExpr expr(p.pattern, 1, 0);
  if (!expr.i_Valid) {
    state.SkipWithError("pattern did not compile");
    return;
  }
  expr.UseOldPosis(1);
  size_t matches = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(matches = CountKelbrin(expr, text.c_str()));
  const double ours = Seconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
  state.SetLabel(p.name);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);

  auto& peers = PeerSeconds();
  const std::string grepKey = std::string("grep/") + p.name;
  if (!peers.count(grepKey)) {  // grep was filtered out: time it here
    double best = -1;
    for (int i = 0; i < 3; ++i) {
      const double s = TimeGrep(p.pattern);
      if (s >= 0 && (best < 0 || s < best)) best = s;
    }
    if (best >= 0) peers[grepKey] = best;
  }
  if (peers.count(grepKey)) {
    state.counters["x_grep"] = peers[grepKey] / ours;
    LastRatios()[p.name].first = peers[grepKey] / ours;
  }
  const std::string stdKey = std::string("std_regex/") + p.name;
  if (peers.count(stdKey)) {
    state.counters["x_std_regex"] = peers[stdKey] / ours;
    LastRatios()[p.name].second = peers[stdKey] / ours;
  }
}

}  // namespace

BENCHMARK(BM_StdRegex)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepE)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kelbrin)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
