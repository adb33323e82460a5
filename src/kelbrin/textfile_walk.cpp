#include "kelbrin/textfile_walk.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define KB_TEXTWALK_X86 1
#endif

namespace kb::textwalk {
namespace {

// The offset of the first carriage return or stop byte among n bytes, n when
// there is none. Short pieces are tested bytewise; no load reaches outside
// the n bytes.
[[gnu::always_inline]] inline size_t ScanBytes(const char* p, size_t i, size_t n, char stop) {
  while (i < n && p[i] != '\r' && p[i] != stop) ++i;
  return i;
}

#if KB_TEXTWALK_X86

[[gnu::always_inline]] inline unsigned Hits16(const char* p, __m128i cr, __m128i st) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, st))));
}

// Pieces of 16 bytes and more: the last vector overlaps the one before, so
// no byte is tested alone.
struct Sse2Scan {
  [[gnu::always_inline]] static size_t Run(const char* p, size_t n, char stop) {
    if (n < 16) return ScanBytes(p, 0, n, stop);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i st = _mm_set1_epi8(stop);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      const unsigned hits = Hits16(p + i, cr, st);
      if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(hits));
    }
    if (i == n) return n;
    // Bytes before i were tested already and hold no hit.
    const unsigned hits = Hits16(p + n - 16, cr, st);
    return hits != 0 ? n - 16 + static_cast<size_t>(__builtin_ctz(hits)) : n;
  }
  // The same, storing every vector it tests at the same offset of out.
  [[gnu::always_inline]] static size_t RunCopy(const char* p, size_t n, char stop, char* out) {
    if (n < 16) {
      size_t i = 0;
      for (; i < n && p[i] != '\r' && p[i] != stop; ++i) out[i] = p[i];
      return i;
    }
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i st = _mm_set1_epi8(stop);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
      const unsigned hits =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, st))));
      if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(hits));
    }
    if (i == n) return n;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16), v);
    const unsigned hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, st))));
    return hits != 0 ? n - 16 + static_cast<size_t>(__builtin_ctz(hits)) : n;
  }
};

[[gnu::target("avx2")]] inline unsigned Hits32(const char* p, __m256i cr, __m256i st) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, st))));
}

[[gnu::target("avx2")]] inline unsigned CopyHits32(const char* p, char* out, __m256i cr, __m256i st) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(v, cr), _mm256_cmpeq_epi8(v, st))));
}

// Inlined only into a walk of the same target (see WalkAvx2).
struct Avx2Scan {
  [[gnu::target("avx2")]] static size_t Run(const char* p, size_t n, char stop) {
    if (n < 32) return Sse2Scan::Run(p, n, stop);
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i st = _mm256_set1_epi8(stop);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      const unsigned hits = Hits32(p + i, cr, st);
      if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(hits));
    }
    if (i == n) return n;
    const unsigned hits = Hits32(p + n - 32, cr, st);
    return hits != 0 ? n - 32 + static_cast<size_t>(__builtin_ctz(hits)) : n;
  }
  [[gnu::target("avx2")]] static size_t RunCopy(const char* p, size_t n, char stop, char* out) {
    if (n < 32) return Sse2Scan::RunCopy(p, n, stop, out);
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i st = _mm256_set1_epi8(stop);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      const unsigned hits = CopyHits32(p + i, out + i, cr, st);
      if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(hits));
    }
    if (i == n) return n;
    const unsigned hits = CopyHits32(p + n - 32, out + n - 32, cr, st);
    return hits != 0 ? n - 32 + static_cast<size_t>(__builtin_ctz(hits)) : n;
  }
};

#else

struct Sse2Scan {
  static size_t Run(const char* p, size_t n, char stop) { return ScanBytes(p, 0, n, stop); }
  static size_t RunCopy(const char* p, size_t n, char stop, char* out) {
    const size_t run = ScanBytes(p, 0, n, stop);
    std::memcpy(out, p, run);
    return run;
  }
};

#endif

// The sink of a buffer read: the search copies each run in place, and the
// sink counts what it holds.
struct BufferSink {
  static constexpr bool kCopies = true;  // the search stores the run itself
  char* pc_Out = nullptr;
  size_t u_Stored = 0;
  char* Next() const { return pc_Out + u_Stored; }
  [[gnu::always_inline]] void Take(const char*, size_t n) { u_Stored += n; }
};

struct VirtualSink {
  static constexpr bool kCopies = false;
  char* Next() const { return nullptr; }
  RunSink* po_Sink = nullptr;
  [[gnu::always_inline]] void Take(const char* p, size_t n) {
    if (n != 0) po_Sink->Take(p, n);
  }
};

template <class Scan, class Sink>
inline Step WalkWith(const char* p, size_t avail, int32_t& room, bool crCounts, char delim,
                                            Sink& sink) {
  Step step;
  size_t taken = 0;
  while (taken < avail) {
    const size_t limit = std::min(avail - taken, static_cast<size_t>(room));
    const size_t run =
        Sink::kCopies ? Scan::RunCopy(p + taken, limit, delim, sink.Next()) : Scan::Run(p + taken, limit, delim);
    sink.Take(p + taken, run);
    taken += run;
    room -= static_cast<int32_t>(run);
    if (taken == avail) break;
    const char c = p[taken];
    if (c == delim) {
      step.b_AtDelim = true;
      break;
    }
    if (c != '\r' || (crCounts && room == 0)) {
      step.b_Full = true;
      break;
    }
    if (crCounts) --room;  // a dropped carriage return still counts
    ++taken;
    // The usual line end, CR and the delimiter, without another search: the
    // delimiter is looked at before the room in either case.
    if (taken < avail && p[taken] == delim) {
      step.b_AtDelim = true;
      break;
    }
  }
  step.u_Taken = taken;
  return step;
}

template <class Sink>
using WalkFn = Step (*)(const char*, size_t, int32_t&, bool, char, Sink&);

template <class Sink>
[[gnu::flatten]] Step WalkSse2(const char* p, size_t avail, int32_t& room, bool crCounts, char delim, Sink& sink) {
  return WalkWith<Sse2Scan>(p, avail, room, crCounts, delim, sink);
}

#if KB_TEXTWALK_X86
// Flattened: the walk and its search are compiled into this one function
// for the wider vectors; a function of the default target could not take
// the search in.
template <class Sink>
[[gnu::target("avx2"), gnu::flatten]] Step WalkAvx2(const char* p, size_t avail, int32_t& room, bool crCounts, char delim,
                                      Sink& sink) {
  return WalkWith<Avx2Scan>(p, avail, room, crCounts, delim, sink);
}
#endif

template <class Sink>
WalkFn<Sink> ChooseWalk() {
#if KB_TEXTWALK_X86
  __builtin_cpu_init();  // a read may come before the library's constructors ran
  if (__builtin_cpu_supports("avx2")) return &WalkAvx2<Sink>;
#endif
  return &WalkSse2<Sink>;
}

std::atomic<bool> b_BaseVectors{false};

template <class Sink>
WalkFn<Sink> TheWalk() {
  static const WalkFn<Sink> walk = ChooseWalk<Sink>();
  return b_BaseVectors.load(std::memory_order_relaxed) ? &WalkSse2<Sink> : walk;
}

}  // namespace

Step Walk(const char* p, size_t avail, int32_t& room, bool crCounts, char delim, char* out, size_t& stored) {
  BufferSink sink{out, stored};
  const Step step = TheWalk<BufferSink>()(p, avail, room, crCounts, delim, sink);
  stored = sink.u_Stored;
  return step;
}

Step Walk(const char* p, size_t avail, int32_t& room, bool crCounts, char delim, RunSink& sink) {
  VirtualSink to{&sink};
  return TheWalk<VirtualSink>()(p, avail, room, crCounts, delim, to);
}

bool UseBaseVectors(bool on) { return b_BaseVectors.exchange(on); }

}  // namespace kb::textwalk
