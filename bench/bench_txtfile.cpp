// Loading, parsing and saving the largest text a language pair may hold:
// 65,525 segments (the last one the final tail), about 10 MB with tags,
// delimited runs, alternate-language characters and every state, written
// once into a temporary directory.
//
// Peers on the same bytes in the same run:
//  - raw read: the whole file into one buffer;
//  - raw read + write: the same read, then the bytes written the way a save
//    writes them (a temporary in the same directory, fsync, rename, the
//    directory fsynced), so both sides pay for the same durability;
//  - splitter: the raw read, then every marker found (opener, digits, state
//    characters, closer) and nothing else kept.
// The ratios (engine time / peer time, below 1 would mean the engine is
// faster) are printed once at exit. The goal: load + parse within 10 times
// the raw read. A load is timed without the text's destruction, which is
// printed on its own line; the reference reader (segment by segment through
// the stream) is measured beside the bulk one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/segmarker.h"
#include "engine/txtfile.h"
#include "engine/txtformat.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The thread's CPU time so far, in user space and in the kernel. The kernel
// splits it by sampling at its clock tick, so only a mean over many loads
// tells the two apart well.
struct CpuTimes {
  double d_User = 0;
  double d_System = 0;
};

CpuTimes ThreadCpu() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return {sec(use.ru_utime), sec(use.ru_stime)};
}

// Mean seconds per iteration of the last run of each benchmark.
std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

const std::string& FileBytes();

void PrintRatios() {
  const auto& t = Times();
  std::printf("text: %zu bytes, %u segments\n", FileBytes().size(), unsigned{engine::kMaxSegments});
  auto ratio = [&](const char* ours, const char* peer) {
    if (!t.count(ours) || !t.count(peer)) return;
    std::printf("%-20s %8.2f ms = %6.2f x %-16s (%8.2f ms)\n", ours, t.at(ours) * 1e3, t.at(ours) / t.at(peer),
                peer, t.at(peer) * 1e3);
  };
  ratio("load+parse", "raw read");
  ratio("load+parse", "splitter");
  ratio("load+parse, no tags", "raw read");
  ratio("load+parse, best", "raw read, best");
  ratio("load+parse, no tags, best", "raw read, best");
  ratio("load+parse, by segment, best", "raw read, best");
  ratio("load+parse, by segment, best", "load+parse, best");
  ratio("load+parse, by segment", "raw read");
  ratio("load+parse, by segment", "load+parse");
  ratio("destruction", "raw read");
  ratio("destruction", "load+parse");
  // What the store's fresh pages cost shows in the kernel's share; the
  // engine's own work is the user share.
  for (const char* name : {"load+parse", "load+parse, no tags", "destruction"})
    if (t.count(std::string(name) + ", user"))
      std::printf("%-20s cpu: %8.2f ms user, %8.2f ms system\n", name, t.at(std::string(name) + ", user") * 1e3,
                  t.at(std::string(name) + ", system") * 1e3);
  ratio("load+parse+save", "raw read+write");
  ratio("save", "raw write");
}

void PrintAtExit() {
  Times();  // built before the exit hook, so it outlives it
  static const bool registered = (std::atexit(PrintRatios), true);
  (void)registered;
}

void Record(const char* name, Clock::time_point start, benchmark::State& state) {
  PrintAtExit();
  Times()[name] = Seconds(Clock::now() - start) / static_cast<double>(state.iterations());
}

// The file's bytes: the largest text, its final tail a CR LF.
const std::string& FileBytes() {
  static const std::string bytes = bench::LargestTextBytes();
  return bytes;
}

const std::string& Dir() {
  static const bench::TempDir dir("corvane-txtfile");
  return dir.Path();
}

void PutFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
  close(fd);
}

// The text file, written once; the engine's saves put the same bytes back.
const std::string& TextPath() {
  static const std::string path = [] {
    std::string p = Dir() + "/LARGE.DEU";
    PutFile(p, FileBytes());
    return p;
  }();
  return path;
}

std::string RawRead(const std::string& path) {
  std::string buf;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return buf;
  buf.resize(static_cast<size_t>(lseek(fd, 0, SEEK_END)));
  size_t got = 0;
  for (ssize_t n; got < buf.size() && (n = pread(fd, buf.data() + got, buf.size() - got, static_cast<off_t>(got))) > 0;)
    got += static_cast<size_t>(n);
  close(fd);
  buf.resize(got);
  return buf;
}

// The bytes written as a save writes them: temporary, fsync, rename, the
// directory fsynced.
bool RawWrite(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  const int dirFd = open(Dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ok = fsync(dirFd) == 0 && ok;
    close(dirFd);
  }
  return ok;
}

// Counts the markers: an opener followed by a digit, then up to the closer.
size_t SplitMarkers(const std::string& bytes) {
  size_t markers = 0;
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while ((p = static_cast<const char*>(memchr(p, engine::kMarkerOpen, static_cast<size_t>(end - p)))) != nullptr) {
    ++p;
    if (p == end || *p < '0' || *p > '9') continue;
    const char* close = static_cast<const char*>(memchr(p, engine::kMarkerClose, static_cast<size_t>(end - p)));
    if (close == nullptr) break;
    ++markers;
    p = close + 1;
  }
  return markers;
}

std::unique_ptr<ct_TxtFile> LoadText(const std::string& path, bool tags = true,
                                     engine::LoadPath how = engine::LoadPath::kBulk) {
  auto text = std::make_unique<ct_TxtFile>(path.c_str(), 1);
  text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
  if (tags) text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
  text->Load(how);
  return text;
}

bool LoadedWhole(const ct_TxtFile& text) { return text.GetSegCount() == engine::kMaxSegments && !text.u_ReadOnly; }

void BM_RawRead(benchmark::State& state) {
  const std::string& path = TextPath();
  const auto start = Clock::now();
  double best = 1e9;
  for (auto _ : state) {
    const auto one = Clock::now();
    std::string bytes = RawRead(path);
    best = std::min(best, Seconds(Clock::now() - one));
    if (bytes.size() != FileBytes().size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(bytes.data());
  }
  Record("raw read", start, state);
  Times()["raw read, best"] = best;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
}

void BM_Splitter(benchmark::State& state) {
  const std::string& path = TextPath();
  const auto start = Clock::now();
  for (auto _ : state) {
    const size_t markers = SplitMarkers(RawRead(path));
    if (markers != engine::kMaxSegments - 1u) state.SkipWithError("markers lost");
    benchmark::DoNotOptimize(markers);
  }
  Record("splitter", start, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
}

void BM_RawWrite(benchmark::State& state) {
  const std::string path = Dir() + "/RAW.DEU";
  const std::string& bytes = FileBytes();
  const auto start = Clock::now();
  for (auto _ : state)
    if (!RawWrite(path, bytes)) state.SkipWithError("write failed");
  Record("raw write", start, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_RawReadWrite(benchmark::State& state) {
  const std::string& path = TextPath();
  const std::string copy = Dir() + "/RAW.DEU";
  const auto start = Clock::now();
  for (auto _ : state)
    if (!RawWrite(copy, RawRead(path))) state.SkipWithError("write failed");
  Record("raw read+write", start, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
}

// The load alone is timed; the text's destruction after it is timed apart
// and recorded under its own name when destroyedAs is given.
void TimeLoads(benchmark::State& state, const char* name, bool tags, engine::LoadPath how,
               const char* destroyedAs = nullptr) {
  const std::string& path = TextPath();
  double loading = 0, destroying = 0, best = 1e9;
  CpuTimes loadCpu, destroyCpu;
  auto add = [](CpuTimes& sum, const CpuTimes& from, const CpuTimes& to) {
    sum.d_User += to.d_User - from.d_User;
    sum.d_System += to.d_System - from.d_System;
  };
  for (auto _ : state) {
    const CpuTimes cpuStart = ThreadCpu();
    const auto start = Clock::now();
    auto text = LoadText(path, tags, how);
    const auto loaded = Clock::now();
    const CpuTimes cpuLoaded = ThreadCpu();
    if (!LoadedWhole(*text)) state.SkipWithError("text not loaded whole");
    benchmark::DoNotOptimize(text.get());
    text.reset();
    const auto end = Clock::now();
    const CpuTimes cpuEnd = ThreadCpu();
    add(loadCpu, cpuStart, cpuLoaded);
    add(destroyCpu, cpuLoaded, cpuEnd);
    loading += Seconds(loaded - start);
    best = std::min(best, Seconds(loaded - start));
    destroying += Seconds(end - loaded);
    state.SetIterationTime(Seconds(loaded - start));
  }
  PrintAtExit();
  const auto n = static_cast<double>(state.iterations());
  Times()[name] = loading / n;
  Times()[std::string(name) + ", user"] = loadCpu.d_User / n;
  Times()[std::string(name) + ", system"] = loadCpu.d_System / n;
  // The best load, against the best raw read: on a busy machine these
  // compare the code rather than the load.
  Times()[std::string(name) + ", best"] = best;
  if (destroyedAs) {
    Times()[destroyedAs] = destroying / n;
    Times()[std::string(destroyedAs) + ", user"] = destroyCpu.d_User / n;
    Times()[std::string(destroyedAs) + ", system"] = destroyCpu.d_System / n;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
}

void BM_LoadParse(benchmark::State& state) {
  TimeLoads(state, "load+parse", true, engine::LoadPath::kBulk, "destruction");
}

// The same without a tag pattern: what the tag search costs.
void BM_LoadParseNoTags(benchmark::State& state) {
  TimeLoads(state, "load+parse, no tags", false, engine::LoadPath::kBulk);
}

// The reference reader, one segment at a time through the stream.
void BM_LoadParseBySegment(benchmark::State& state) {
  TimeLoads(state, "load+parse, by segment", true, engine::LoadPath::kSegmentBySegment);
}

// The final save of a changed text: its backup written and renamed over
// the file. The bytes stay the same, so every iteration loads the same text.
void BM_LoadParseSave(benchmark::State& state) {
  const std::string& path = TextPath();
  const auto start = Clock::now();
  for (auto _ : state) {
    auto text = LoadText(path);
    text->u_Modified = 1;
    text->u_ModifiedSinceAutosave = 1;
    if (!LoadedWhole(*text) || text->Save(1) != 1) state.SkipWithError("load or save failed");
  }
  Record("load+parse+save", start, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
  if (RawRead(path) != FileBytes()) state.SkipWithError("save changed the bytes");
}

void BM_Save(benchmark::State& state) {
  auto text = LoadText(TextPath());
  if (!LoadedWhole(*text)) {
    state.SkipWithError("text not loaded whole");
    return;
  }
  const auto start = Clock::now();
  for (auto _ : state) {
    text->u_Modified = 1;
    text->u_ModifiedSinceAutosave = 1;
    if (text->Save(1) != 1) state.SkipWithError("save failed");
  }
  Record("save", start, state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes().size()));
}

}  // namespace

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Splitter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawReadWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadParse)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadParseNoTags)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadParseBySegment)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_LoadParseSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
