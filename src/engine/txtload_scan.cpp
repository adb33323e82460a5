/*
 * Searches a byte range for an opener and, in the same pass, counts the carriage returns and notes
 * the run and tag bytes in front of it; such a count is also what the copy routine needs to strip
 * the returns. The work goes from wide to narrow: 32-byte blocks if the caller asks for them, then
 * 16-byte blocks, then single bytes, each stage going on at the offset where the one before
 * stopped. They share one result, so a later stage must add to the count and flags, not overwrite
 * them.
 */
#include "engine/txtload_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace engine {

std::size_t CountByte(const char* p, std::size_t n, char c) {
  std::size_t count = 0;
  const char* const end = p + n;
  while (p < end && (p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)))) != nullptr) {
    ++count;
    ++p;
  }
  return count;
}

// Precondition: src holds at least `returns` carriage returns, since the search result is used
// without a null check, and the two buffers do not overlap. "a\r\nb\r\n" with n = 6 and returns =
// 2 copies "a", "\nb" and then the rest "\n", so the result is dst + 4.
char* CopyDroppingReturns(char* dst, const char* src, std::size_t n, std::size_t returns) {
  const char* const end = src + n;
  for (; returns != 0; --returns) {
    const char* cr = static_cast<const char*>(std::memchr(src, '\r', static_cast<std::size_t>(end - src)));
    const auto run = static_cast<std::size_t>(cr - src);
    std::memcpy(dst, src, run);
    dst += run;
    src = cr + 1;
  }
  std::memcpy(dst, src, static_cast<std::size_t>(end - src));
  return dst + (end - src);
}

#if defined(__x86_64__)
namespace {

// The carriage returns are counted in one byte per lane, each lane taking
// at most one a block: the lanes are summed before they could overflow.
constexpr unsigned kBlocksPerCount = 255;

// The sum of the byte lanes.
__attribute__((target("avx2"), always_inline)) inline std::size_t SumLanesAvx2(const __m256i* counts) {
  // The sum of absolute differences against zero adds up each group of eight bytes into a 64-bit
  // lane, at most 8 * 255 = 2040, so the four partial sums cannot overflow.
  const __m256i sums = _mm256_sad_epu8(*counts, _mm256_setzero_si256());
  return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                  _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
}

// The same pass 32 bytes at a time, for the processors that have AVX2:
// the blocks up to the one with the opener, or all whole blocks of p. The
// rest is left to the 16-byte pass; returns where that goes on.
__attribute__((target("avx2,popcnt"))) std::size_t ScanBlocksAvx2(const char* p, std::size_t n,
                                                                    const ScanBytes& look, OpenerScan& scan) {
  const __m256i op = _mm256_set1_epi8(look.c_Opener);
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i run = _mm256_set1_epi8(look.c_RunOpen);
  const __m256i tagA = _mm256_set1_epi8(look.c_TagA);
  const __m256i tagB = _mm256_set1_epi8(look.c_TagB);
  const __m256i zero = _mm256_setzero_si256();
  __m256i crs = zero, runs = zero, tagsA = zero, tagsB = zero;
  unsigned blocks = 0;
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const auto opens = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, op)));
    if (opens != 0) {
      const int at = __builtin_ctz(opens);
      // Keeps only the bits below the opener: at = 5 gives 0x1F. With at = 0 the mask is empty,
      // and with at = 31 the unsigned shift still fits.
      const uint32_t before = (uint32_t{1} << at) - 1;
      scan.u_Returns += static_cast<std::size_t>(
          __builtin_popcount(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr))) & before));
      // Plain assignment is enough here because this pass runs first and the flags are still
      // false; what earlier blocks found sits in the vectors and is merged after the loop.
      scan.b_Runs = (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, run))) & before) != 0;
      scan.b_TagA = (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, tagA))) & before) != 0;
      scan.b_TagB = (static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, tagB))) & before) != 0;
      scan.pc_Opener = p + i + static_cast<std::size_t>(at);
      break;
    }
    // A match is 0xFF, which is -1 in a byte lane, so subtracting it adds one to that lane.
    crs = _mm256_sub_epi8(crs, _mm256_cmpeq_epi8(v, cr));
    if (++blocks == kBlocksPerCount) {
      scan.u_Returns += SumLanesAvx2(&crs);
      crs = zero;
      blocks = 0;
    }
    runs = _mm256_or_si256(runs, _mm256_cmpeq_epi8(v, run));
    tagsA = _mm256_or_si256(tagsA, _mm256_cmpeq_epi8(v, tagA));
    tagsB = _mm256_or_si256(tagsB, _mm256_cmpeq_epi8(v, tagB));
  }
  // Reached after the break as well: the vectors then hold the blocks before the opener's, whose
  // own bytes were added above.
  scan.u_Returns += SumLanesAvx2(&crs);
  scan.b_Runs = scan.b_Runs || !_mm256_testz_si256(runs, runs);
  scan.b_TagA = scan.b_TagA || !_mm256_testz_si256(tagsA, tagsA);
  scan.b_TagB = scan.b_TagB || !_mm256_testz_si256(tagsB, tagsB);
  return i;
}

}  // namespace

// The processor is asked once and the answer kept. Both features are required because the 32-byte
// pass is compiled for both.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}
#else
bool HasAvx2() { return false; }
#endif

// The opener is tested before anything else is counted, so neither it nor the bytes behind it
// enter the result. Without an opener pc_Opener stays null and the counts cover all n bytes.
// look.b_Avx2 may be set only where HasAvx2() is true, or the wide pass meets instructions the
// processor lacks.
OpenerScan ScanToOpener(const char* p, std::size_t n, const ScanBytes& look) {
  OpenerScan scan;
  std::size_t i = 0;
  const char opener = look.c_Opener;
#if defined(__x86_64__)
  if (look.b_Avx2) {
    i = ScanBlocksAvx2(p, n, look, scan);
    if (scan.pc_Opener) return scan;
  }
#endif
#if defined(__SSE2__)
  // The bytes of each kind are gathered into one vector per kind, without a
  // branch; only the block that holds the opener looks at single bytes.
  const __m128i op = _mm_set1_epi8(opener);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i run = _mm_set1_epi8(look.c_RunOpen);
  const __m128i tagA = _mm_set1_epi8(look.c_TagA);
  const __m128i tagB = _mm_set1_epi8(look.c_TagB);
  const __m128i zero = _mm_setzero_si128();
  __m128i crs = zero, runs = zero, tagsA = zero, tagsB = zero;
  auto sum = [](__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  };
  unsigned blocks = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int opens = _mm_movemask_epi8(_mm_cmpeq_epi8(v, op));
    if (opens != 0) {
      const int at = __builtin_ctz(static_cast<unsigned>(opens));
      const int before = (1 << at) - 1;
      auto has = [&](__m128i c) { return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)) & before) != 0; };
      // Each round clears the lowest set bit, so the loop runs once per carriage return: 1010
      // becomes 1000, then 0, which counts two.
      for (int crAt = _mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)) & before; crAt != 0; crAt &= crAt - 1)
        ++scan.u_Returns;
      // Or-ed, not assigned: the 32-byte pass may already have set the flag for bytes further in
      // front.
      scan.b_Runs = scan.b_Runs || has(run);
      scan.b_TagA = scan.b_TagA || has(tagA);
      scan.b_TagB = scan.b_TagB || has(tagB);
      scan.pc_Opener = p + i + static_cast<std::size_t>(at);
      break;
    }
    crs = _mm_sub_epi8(crs, _mm_cmpeq_epi8(v, cr));
    if (++blocks == kBlocksPerCount) {
      scan.u_Returns += sum(crs);
      crs = zero;
      blocks = 0;
    }
    runs = _mm_or_si128(runs, _mm_cmpeq_epi8(v, run));
    tagsA = _mm_or_si128(tagsA, _mm_cmpeq_epi8(v, tagA));
    tagsB = _mm_or_si128(tagsB, _mm_cmpeq_epi8(v, tagB));
  }
  scan.u_Returns += sum(crs);
  scan.b_Runs = scan.b_Runs || _mm_movemask_epi8(runs) != 0;
  scan.b_TagA = scan.b_TagA || _mm_movemask_epi8(tagsA) != 0;
  scan.b_TagB = scan.b_TagB || _mm_movemask_epi8(tagsB) != 0;
  if (scan.pc_Opener) return scan;
#endif
  // The tail of fewer than 16 bytes, or the whole range where no vector pass is compiled in.
  for (; i < n; ++i) {
    const char c = p[i];
    if (c == opener) {
      scan.pc_Opener = p + i;
      return scan;
    }
    scan.u_Returns += c == '\r';
    scan.b_Runs = scan.b_Runs || c == look.c_RunOpen;
    // With a tag byte left at its default, a carriage return, this flag merely says that one was
    // seen.
    scan.b_TagA = scan.b_TagA || c == look.c_TagA;
    scan.b_TagB = scan.b_TagB || c == look.c_TagB;
  }
  return scan;
}

}  // namespace engine
