// A 10 MB text written and read in text mode through ct_TextFile, line by
// line, against a plain read/write loop over the same bytes in windows of
// the same size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "kelbrin/textfile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Mean seconds per iteration of the last run of each benchmark; the ratios
// (ours / peer's) are printed once at exit. The goal: a read of lines into
// strings within 1.5 times the plain loops.
std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

void PrintRatios() {
  const auto& t = Times();
  auto ratio = [&](const char* ours, const char* peer) {
    if (!t.count(ours) || !t.count(peer)) return;
    std::printf("%-28s %7.2f ms = %5.2f x %-20s (%7.2f ms)\n", ours, t.at(ours) * 1e3, t.at(ours) / t.at(peer), peer,
                t.at(peer) * 1e3);
  };
  ratio("ReadLinesIntoString", "ReadPlainLoop");
  ratio("ReadLinesIntoString", "ReadPlainLines");
  ratio("ReadLinesIntoBuffer", "ReadPlainLoop");
  ratio("ReadBlocksThroughTextFile", "ReadPlainLoop");
  ratio("WriteLinesThroughTextFile", "WritePlainLoop");
  ratio("string read, best", "plain loop, best");
  ratio("string read, best", "plain lines, best");
  ratio("long lines string read, best", "long lines plain, best");
  ratio("buffer lines, best", "plain loop 2, best");
  ratio("blocks, best", "plain loop 2, best");
}

// Times the loop of a benchmark under its name.
class Timed {
 public:
  Timed(const char* name, benchmark::State& state) : pc_Name(name), o_State(state) {
    Times();  // built before the exit hook, so it outlives it
    static const bool registered = (std::atexit(PrintRatios), true);
    (void)registered;
  }
  ~Timed() {
    if (o_State.iterations() == 0) return;
    Times()[pc_Name] = std::chrono::duration<double>(Clock::now() - o_Start).count() /
                       static_cast<double>(o_State.iterations());
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

 private:
  const char* pc_Name = nullptr;
  benchmark::State& o_State;
  Clock::time_point o_Start = Clock::now();
};

constexpr size_t kTextBytes = 10u << 20;
constexpr size_t kWindow = 4096;

// Lines of varying length, as a translator's text has them.
const std::string& Lines() {
  static const std::string text = [] {
    std::string s;
    s.reserve(kTextBytes);
    for (unsigned i = 0; s.size() < kTextBytes; ++i) {
      const size_t len = 20 + (i * 37) % 140;
      for (size_t j = 0; j < len; ++j) s += static_cast<char>('a' + (i + j) % 26);
      s += '\n';
    }
    return s;
  }();
  return text;
}

// The same text as it lies on disk: every line feed after a carriage return.
const std::string& DiskBytes() {
  static const std::string bytes = [] {
    std::string s;
    for (char c : Lines()) {
      if (c == '\n') s += '\r';
      s += c;
    }
    return s;
  }();
  return bytes;
}

const std::string& Dir() {
  static const bench::TempDir dir("corvane-bench");
  return dir.Path();
}

std::string FilePath(const char* name) { return Dir() + "/" + name; }

void WriteLinesThroughTextFile(benchmark::State& state) {
  const std::string& text = Lines();
  const std::string path = FilePath("textfile.txt");
  const Timed timed("WriteLinesThroughTextFile", state);
  for (auto _ : state) {
    ct_TextFile f;
    f.Assign(path.c_str());
    f.OpenNew();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
      const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      f.Write(p, static_cast<unsigned>(lf - p), '\n');
      p = lf + 1;
    }
    f.Close();
    if (f.GetStatus() != 1) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DiskBytes().size()));
}

void WritePlainLoop(benchmark::State& state) {
  const std::string& bytes = DiskBytes();
  const std::string path = FilePath("plain.txt");
  const Timed timed("WritePlainLoop", state);
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    for (size_t off = 0; off < bytes.size(); off += kWindow) {
      const size_t n = std::min(kWindow, bytes.size() - off);
      if (write(fd, bytes.data() + off, n) != static_cast<ssize_t>(n)) state.SkipWithError("write failed");
    }
    close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void PutReadFile() {
  static const bool done = [] {
    const int fd = open(FilePath("read.txt").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const std::string& bytes = DiskBytes();
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
    return true;
  }();
  (void)done;
}

// One read of the whole file each way, for the benchmarks of each and the
// interleaved run.
// A failed string read sets *failed when asked.
size_t StringReadOnce(const std::string& path, ct_TextFile::Text& line, bool* failed = nullptr) {
  ct_TextFile f;
  f.Assign(path.c_str());
  f.Open(1);
  size_t lines = 0;
  while (f.GetStatus() == 1 && !f.Eof()) {
    f.Read(line, 0x7FFF, '\n');
    ++lines;
  }
  if (failed != nullptr) *failed = f.GetStatus() != 1;
  f.ClearError();
  return lines;
}

// The whole file through ct_TextFile in pieces of at most len bytes, each
// up to delim; the number of pieces.
size_t PiecesReadOnce(const std::string& path, char* buf, int32_t len, char delim, int count_all,
                      bool* failed = nullptr) {
  ct_TextFile f;
  f.Assign(path.c_str());
  f.Open(1);
  size_t pieces = 0;
  while (f.GetStatus() == 1 && !f.Eof()) {
    f.Read(buf, len, delim, count_all);
    ++pieces;
  }
  if (failed != nullptr) *failed = f.GetStatus() != 1;
  f.ClearError();
  return pieces;
}

size_t PlainLinesOnce(const std::string& path, std::string& line) {
  static char buf[32768];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  size_t lines = 0;
  line.clear();
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) {
    const char* p = buf;
    const char* const end = buf + got;
    while (p < end) {
      const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = lf ? lf : end;
      const char* cr = static_cast<const char*>(memchr(p, '\r', static_cast<size_t>(stop - p)));
      line.append(p, static_cast<size_t>((cr ? cr : stop) - p));
      if (cr && cr + 1 < stop) line.append(cr + 1, static_cast<size_t>(stop - cr - 1));
      if (!lf) break;
      ++lines;
      benchmark::DoNotOptimize(line.data());
      line.clear();
      p = lf + 1;
    }
  }
  close(fd);
  return lines;
}

size_t PlainLoopOnce(const std::string& path) {
  static char buf[kWindow];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  size_t total = 0;
  for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) total += static_cast<size_t>(got);
  close(fd);
  return total;
}

void ReadLinesIntoString(benchmark::State& state) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  ct_TextFile::Text line;
  const Timed timed("ReadLinesIntoString", state);
  for (auto _ : state) {
    bool failed = false;
    benchmark::DoNotOptimize(StringReadOnce(path, line, &failed));
    if (failed) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DiskBytes().size()));
}

void ReadPlainLoop(benchmark::State& state) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  const Timed timed("ReadPlainLoop", state);
  for (auto _ : state) benchmark::DoNotOptimize(PlainLoopOnce(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DiskBytes().size()));
}

// The peer of the line reads: a plain loop over windows of 32 KiB that
// copies each line once into a string, carriage returns dropped, and
// carries a line cut by the window's end over to the next.
void ReadPlainLines(benchmark::State& state) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  std::string line;
  const Timed timed("ReadPlainLines", state);
  for (auto _ : state) benchmark::DoNotOptimize(PlainLinesOnce(path, line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DiskBytes().size()));
}

// The string read and both plain loops one after the other in every
// iteration, each timed on its own, the best of each kept: on a busy
// machine the best times compare the code, not the load.
void ReadLinesInterleaved(benchmark::State& state) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  ct_TextFile::Text line;
  std::string plain;
  // The best time of each: what the code costs when the machine lets it.
  double ours = 1e9, lines = 1e9, loop = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(StringReadOnce(path, line));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(PlainLinesOnce(path, plain));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(PlainLoopOnce(path));
    const auto t3 = Clock::now();
    ours = std::min(ours, std::chrono::duration<double>(t1 - t0).count());
    lines = std::min(lines, std::chrono::duration<double>(t2 - t1).count());
    loop = std::min(loop, std::chrono::duration<double>(t3 - t2).count());
  }
  const Timed timed("interleaved", state);  // registers the report
  Times()["string read, best"] = ours;
  Times()["plain lines, best"] = lines;
  Times()["plain loop, best"] = loop;
}

// The same with lines of 30,000 characters, which a string read takes in
// many pieces: what each piece's append costs shows here.
void ReadLongLinesInterleaved(benchmark::State& state) {
  static const bool written = [] {
    std::string bytes;
    for (unsigned i = 0; bytes.size() < kTextBytes; ++i)
      bytes += std::string(30000, static_cast<char>('a' + i % 26)) + "\r\n";
    const int fd = open(FilePath("long.txt").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
    return true;
  }();
  (void)written;
  const std::string path = FilePath("long.txt");
  ct_TextFile::Text line;
  std::string plain;
  double ours = 1e9, lines = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(StringReadOnce(path, line));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(PlainLinesOnce(path, plain));
    const auto t2 = Clock::now();
    ours = std::min(ours, std::chrono::duration<double>(t1 - t0).count());
    lines = std::min(lines, std::chrono::duration<double>(t2 - t1).count());
  }
  const Timed timed("long interleaved", state);
  Times()["long lines string read, best"] = ours;
  Times()["long lines plain, best"] = lines;
}

void ReadThroughTextFile(benchmark::State& state, const char* name, char* buf, int32_t len, char delim, int count_all) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  const Timed timed(name, state);
  for (auto _ : state) {
    bool failed = false;
    benchmark::DoNotOptimize(PiecesReadOnce(path, buf, len, delim, count_all, &failed));
    if (failed) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * DiskBytes().size()));
}

// Lines into a caller's buffer: the file's own work without a string.
void ReadLinesIntoBuffer(benchmark::State& state) {
  char line[1024];
  ReadThroughTextFile(state, "ReadLinesIntoBuffer", line, sizeof line, '\n', 0);
}

// The whole text in large pieces: no NUL occurs in a text file, so a read
// up to NUL runs to the length limit, carriage returns dropped on the way.
void ReadBlocksThroughTextFile(benchmark::State& state) {
  static char block[65536 + 1];
  ReadThroughTextFile(state, "ReadBlocksThroughTextFile", block, 65536, '\0', 1);
}

// The buffer and block reads and the plain loop one after the other, the
// best of each kept, as for the string read.
void ReadPiecesInterleaved(benchmark::State& state) {
  PutReadFile();
  const std::string path = FilePath("read.txt");
  static char line[1024];
  static char block[65536 + 1];
  double lines = 1e9, blocks = 1e9, loop = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(PiecesReadOnce(path, line, sizeof line, '\n', 0));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(PiecesReadOnce(path, block, 65536, '\0', 1));
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(PlainLoopOnce(path));
    const auto t3 = Clock::now();
    lines = std::min(lines, std::chrono::duration<double>(t1 - t0).count());
    blocks = std::min(blocks, std::chrono::duration<double>(t2 - t1).count());
    loop = std::min(loop, std::chrono::duration<double>(t3 - t2).count());
  }
  const Timed timed("pieces interleaved", state);
  Times()["buffer lines, best"] = lines;
  Times()["blocks, best"] = blocks;
  Times()["plain loop 2, best"] = loop;
}

BENCHMARK(WriteLinesThroughTextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLinesIntoString)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLinesIntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBlocksThroughTextFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPlainLines)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLinesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLongLinesInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadPiecesInterleaved)->Unit(benchmark::kMillisecond);

}  // namespace
