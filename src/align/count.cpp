/*
 * Learns how many target words and bytes go with a source of a given size, and predicts them for
 * new text. Short sources are learnt by size, as a scaled mean per bucket; long ones share a last
 * bucket that holds a ratio in thousandths. LoadStatistics comes first, then any mix of
 * AddStatistics and the Expected calls, then SaveStatistics. The save clears i_Loaded, after which
 * samples are ignored and an estimate is simply the source count.
 */
#include "align/count.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/safe_file.h"

ct_StatTables ct_StatTables::Defaults() {
  ct_StatTables t;
  // Word bucket i stands for i + 1 words, stored times 100: bucket 6 holds 700, which
  // ExpectedWords(7) turns back into 7. The last bucket holds 1000, a ratio of one.
  for (int i = 0; i < kWordBuckets; ++i) {
    t.ai_WordMeans[i] = static_cast<int16_t>(i < 100 ? (i + 1) * 100 : 1000);
    t.ai_WordCounts[i] = 2;
  }
  // These values must agree with BucketOfBytes. Bucket 9 holds 2000, that is 20 bytes times 100;
  // bucket 50 holds 50 * 100 - 3900 = 1100, that is 110 bytes times 10; bucket 90 holds the ratio
  // 1000.
  for (int i = 0; i < kByteBuckets; ++i) {
    t.ai_ByteMeans[i] = static_cast<int16_t>(i < 50 ? (i + 1) * 200 : i < 90 ? i * 100 - 3900 : 1000);
    t.ai_ByteCounts[i] = 2;
  }
  return t;
}

namespace align_stt {
namespace {

// The bytes go through uint8_t so that a low byte of 0x80 or more is not sign-extended over the
// high byte.
int16_t GetI16(std::string_view b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
void PutI16(std::string& b, size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Returns the offset behind the table, which chains the calls: the four tables start at 32, 234,
// 436 and 618 and end at 800.
template <size_t N>
size_t ReadTable(std::string_view b, size_t at, int16_t (&table)[N]) {
  for (size_t i = 0; i < N; ++i) table[i] = GetI16(b, at + 2 * i);
  return at + 2 * N;
}
template <size_t N>
size_t WriteTable(std::string& b, size_t at, const int16_t (&table)[N]) {
  for (size_t i = 0; i < N; ++i) PutI16(b, at + 2 * i, table[i]);
  return at + 2 * N;
}

}  // namespace

// The magic number is tested before the full size, so a short foreign file counts as kBadMagic,
// not kShort. The version is not looked at.
ReadResult ReadStatistics(std::string_view bytes, ct_StatTables& out) {
  if (bytes.size() < 2) return ReadResult::kShort;
  if (static_cast<uint16_t>(GetI16(bytes, 0)) != kMagic) return ReadResult::kBadMagic;
  if (bytes.size() < kFileSize) return ReadResult::kShort;
  ct_StatTables t;
  size_t at = ReadTable(bytes, kTablesAt, t.ai_WordMeans);
  at = ReadTable(bytes, at, t.ai_WordCounts);
  at = ReadTable(bytes, at, t.ai_ByteMeans);
  ReadTable(bytes, at, t.ai_ByteCounts);
  out = t;
  return ReadResult::kOk;
}

std::string WriteStatistics(const ct_StatTables& tables, std::string_view old) {
  std::string b(old);
  if (b.size() < kFileSize) b.resize(kFileSize, '\0');
  PutI16(b, 0, kMagic);
  PutI16(b, 2, kVersion);
  size_t at = WriteTable(b, kTablesAt, tables.ai_WordMeans);
  at = WriteTable(b, at, tables.ai_WordCounts);
  at = WriteTable(b, at, tables.ai_ByteMeans);
  WriteTable(b, at, tables.ai_ByteCounts);
  return b;
}

}  // namespace align_stt

namespace {

// Larger files are no statistics file; only the first bytes are read.
constexpr size_t kReadLimit = 1 << 20;

void FileError(int code, const std::string& name) { GetErrorBox().FileError(code, name.c_str(), 0); }

// Negative means from a file give 0, and a large product is capped: 32767 words at a ratio of 2000
// would be 65534 and become 32767.
int16_t Saturate(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 32767));
}

// Where a source of `a` bytes is learnt: bucket, top-up and the divisor of
// the stored value (100 or 10; 0 for the ratio bucket).
struct ByteBucket {
  int bucket = 0, topUp = 0, scale = 0;
};
// Sizes are rounded up, to even numbers as far as 100 and to tens as far as 500, and topUp is the
// amount added. 7 bytes give bucket 3 with top-up 1; 123 bytes give bucket (130 - 100) / 10 + 49 =
// 52 with top-up 7. The size must be at least 1, or the bucket would be negative.
ByteBucket BucketOfBytes(int a) {
  if (a <= 100) {
    const int r = a % 2;
    return {(a + r) / 2 - 1, r, 100};
  }
  if (a <= 500) {
    const int r = (10 - a % 10) % 10;
    return {(a + r - 100) / 10 + 49, r, 10};
  }
  return {90, 0, 0};
}

// One sample into a bucket. A value outside 16 bits is dropped; a count
// that reached 32767 stays there.
void Learn(int16_t& mean, int16_t& count, int32_t value) {
  if (value < -32768 || value > 32767) return;
  // A running mean: mean 1000 with count 2 and a value of 1300 becomes 1000 + 300 / 3 = 1100 with
  // count 3. The division truncates, so a difference smaller than n leaves the mean as it is.
  const int32_t n = count < 32767 ? count + 1 : 32767;
  // A negative count can come from a file; without this test a count of -1 would divide by zero.
  if (n <= 0) return;
  count = static_cast<int16_t>(n);
  mean = static_cast<int16_t>(mean + (value - mean) / n);
}

}  // namespace

std::string ct_AlignCount::StatisticsFile(const std::string& programDir, const char* sourceCode,
                                          const char* targetCode) {
  return programDir + sourceCode + targetCode + ".STT";
}

int16_t ct_AlignCount::LoadStatistics(const std::string& fileName) {
  KB_REQUIRE(!fileName.empty(), kb::mod::AlignCount, 61);
  s_StatFile = fileName;
  i_Loaded = 1;
  b_KeepFile = b_Unreadable = false;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    co_Tables = ct_StatTables::Defaults();
    // A file that exists but cannot be opened is not ours to replace; the
    // save says so then.
    struct stat st = {};
    if (::stat(fileName.c_str(), &st) == 0) b_KeepFile = b_Unreadable = true;
    return 1;
  }
  std::string bytes;
  char chunk[4096];
  // The last read usually fails at the end of the file with part of a chunk delivered; gcount
  // keeps that part.
  while (bytes.size() < kReadLimit && (in.read(chunk, sizeof chunk) || in.gcount() > 0))
    bytes.append(chunk, static_cast<size_t>(in.gcount()));
  const bool readError = in.bad();
  ct_StatTables read;
  // A read error is treated as a short file, so partly read tables are not used.
  const align_stt::ReadResult result = readError ? align_stt::ReadResult::kShort : align_stt::ReadStatistics(bytes, read);
  if (result == align_stt::ReadResult::kOk) {
    co_Tables = read;
    return 1;
  }
  if (result == align_stt::ReadResult::kBadMagic) FileError(1, fileName);
  FileError(3, fileName);
  i_Loaded = 0;
  b_KeepFile = true;
  return 0;
}

int16_t ct_AlignCount::SaveStatistics() {
  const bool wasLoaded = i_Loaded != 0;
  // Cleared before any check, so every way out leaves the statistics unloaded and a second save
  // returns 0.
  i_Loaded = 0;
  if (s_StatFile.empty() || !wasLoaded) return 0;
  if (b_KeepFile) {
    if (b_Unreadable) FileError(1, s_StatFile);
    return 0;
  }
  // The file is read again to hand its reserved and trailing bytes to WriteStatistics.
  std::string old;
  bool tooLarge = false;
  const bool exists = dusmora::ReadWholeFile(s_StatFile, old, kReadLimit, &tooLarge);
  if (!exists) {
    old.clear();
    struct stat st = {};
    // Only a file that is truly absent (ENOENT) may be created. One that is too large, unreadable
    // or hidden behind another error is left alone.
    if (tooLarge || ::stat(s_StatFile.c_str(), &st) == 0 || errno != ENOENT) {
      FileError(1, s_StatFile);
      return 0;
    }
  }
  // The old file stays whole until the new one has replaced it.
  if (!dusmora::WriteFileSafely(s_StatFile, align_stt::WriteStatistics(co_Tables, old))) {
    FileError(exists ? 4 : 1, s_StatFile);
    return 0;
  }
  return 1;
}

void ct_AlignCount::AddStatistics(int16_t sourceWords, int16_t targetWords, int16_t sourceBytes,
                                  int16_t targetBytes) {
  if (!i_Loaded || sourceWords <= 0 || targetWords <= 0 || sourceBytes <= 0 || targetBytes <= 0) return;
  const int sw = sourceWords, tw = targetWords, sb = sourceBytes, tb = targetBytes;
  // A ratio of 0 (a source over 1000 times its target) would turn every
  // expected count of the bucket into 0; the smallest ratio kept is 1.
  if (sw <= 100)
    Learn(co_Tables.ai_WordMeans[sw - 1], co_Tables.ai_WordCounts[sw - 1], 100 * tw);
  else
    Learn(co_Tables.ai_WordMeans[100], co_Tables.ai_WordCounts[100], std::max<int32_t>(1, 1000 * tw / sw));
  const ByteBucket b = BucketOfBytes(sb);
  // The target gets the same top-up as the source, and ExpectedBytes takes it off again. For 7
  // source and 9 target bytes the value is 100 * (9 + 1) = 1000; from the default 800 the mean
  // moves to 866, and the estimate is 866 / 100 - 1 = 7.
  const int32_t value = b.scale != 0 ? b.scale * (tb + b.topUp) : std::max<int32_t>(1, 1000 * tb / sb);
  Learn(co_Tables.ai_ByteMeans[b.bucket], co_Tables.ai_ByteCounts[b.bucket], value);
}

int16_t ct_AlignCount::ExpectedWords(int16_t a) const {
  if (a <= 0) return 0;
  if (!i_Loaded) return a;
  if (a <= 100) return Saturate(co_Tables.ai_WordMeans[a - 1] / 100);
  // The product is at most 32767 * 32767, which still fits in 32 bits, so it can be formed before
  // the division.
  return Saturate(int32_t{a} * co_Tables.ai_WordMeans[100] / 1000);
}

// Undoes the scaling of AddStatistics through the same BucketOfBytes; the two must change
// together.
int16_t ct_AlignCount::ExpectedBytes(int16_t a) const {
  if (a <= 0) return 0;
  if (!i_Loaded) return a;
  const ByteBucket b = BucketOfBytes(a);
  const int32_t mean = co_Tables.ai_ByteMeans[b.bucket];
  if (b.scale == 0) return Saturate(int32_t{a} * mean / 1000);
  return Saturate(mean / b.scale - b.topUp);
}
