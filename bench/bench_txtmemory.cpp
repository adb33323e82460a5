// The memory a loaded text occupies: the largest text a language pair may
// hold (65,525 segments, about 10 MB) is loaded and parsed, and the memory
// in use before and after is compared with the file's size.
//
// Memory in use: the C heap's own count (mallinfo2: bytes in use in the
// arenas plus mapped chunks) and the buddy store's units that it maps
// outside the C heap; the two do not overlap. The peer is the file itself:
// the counter "total/file" is the ratio, the goal at most 2.5. "blocks/file"
// gives the usable bytes of the store's blocks in use, to tell the blocks'
// rounding from the rest.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/segmarker.h"
#include "engine/txtfile.h"
#include "engine/txtformat.h"
#include "kelbrin/bin/binstore.h"

namespace {

using bench::LargestTextBytes;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The usable bytes of the buddy store's blocks in use.
size_t BlockBytes() {
  size_t bytes = 0;
  for (co_BnSto.FirstEntry(); co_BnSto.GetEntry() != nullptr; co_BnSto.NextEntry()) {
    if (co_BnSto.HasData()) bytes += co_BnSto.GetLength();
  }
  return bytes;
}

void BM_LoadedTextMemory(benchmark::State& state) {
  static const bench::TempDir dir("corvane-txtmemory");
  const std::string path = dir.Path() + "/LARGE.DEU";
  size_t fileSize = 0;
  {
    const std::string bytes = LargestTextBytes();
    fileSize = bytes.size();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) abort();
    close(fd);
  }
  double heap = 0, mapped = 0, blocks = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const size_t heapBefore = HeapInUse();
    const size_t mappedBefore = co_BnSto.MappedBytes();
    const size_t blocksBefore = BlockBytes();
    auto text = std::make_unique<ct_TxtFile>(path.c_str(), 1);
    text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
    text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    text->Load();
    if (text->GetSegCount() != engine::kMaxSegments || text->u_ReadOnly) state.SkipWithError("text not loaded whole");
    heap = static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore);
    mapped = static_cast<double>(co_BnSto.MappedBytes()) - static_cast<double>(mappedBefore);
    blocks = static_cast<double>(BlockBytes()) - static_cast<double>(blocksBefore);
    benchmark::DoNotOptimize(text.get());
  }
  const auto file = static_cast<double>(fileSize);
  state.counters["file_MB"] = file / 1e6;
  state.counters["heap_MB"] = heap / 1e6;
  state.counters["mapped_MB"] = mapped / 1e6;
  state.counters["total/file"] = (heap + mapped) / file;
  state.counters["blocks/file"] = blocks / file;
  std::printf("text of %zu bytes: %.1f MB in use = %.2f x the file (goal 2.5): C heap %.1f MB, store units %.1f MB; "
              "blocks in use %.2f x the file\n",
              fileSize, (heap + mapped) / 1e6, (heap + mapped) / file, heap / 1e6, mapped / 1e6, blocks / file);
}

}  // namespace

BENCHMARK(BM_LoadedTextMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
