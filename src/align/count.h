// The learnt word and byte ratios of one language pair, and the statistics
// file (.STT) that keeps them: 800 bytes, little-endian, magic 9134 at 0,
// version at 2, 28 reserved bytes, then word means i16[101], word counts
// i16[101], byte means i16[91], byte counts i16[91].
//
// ReadStatistics and WriteStatistics are the one reader and writer of the
// format; ct_AlignCount loads, learns and saves through them. A file that
// failed to load is never written over: the tables in memory were not read
// from it, so a save would destroy what the file holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct ct_StatTables {
  static constexpr int kWordBuckets = 101;
  static constexpr int kByteBuckets = 91;
  int16_t ai_WordMeans[kWordBuckets] = {};
  int16_t ai_WordCounts[kWordBuckets] = {};
  int16_t ai_ByteMeans[kByteBuckets] = {};
  int16_t ai_ByteCounts[kByteBuckets] = {};

  // The tables of a pair never seen: every expected count equals its source
  // count, two samples each.
  static ct_StatTables Defaults();
  bool operator==(const ct_StatTables&) const = default;
};

namespace align_stt {

inline constexpr uint16_t kMagic = 9134;
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kTablesAt = 32;
inline constexpr size_t kFileSize = 800;

enum class ReadResult { kOk, kBadMagic, kShort };
// Reads the tables from the bytes of a file; out changes only on kOk. Bytes
// beyond the tables are ignored.
ReadResult ReadStatistics(std::string_view bytes, ct_StatTables& out);
// The bytes of the file holding the tables. The reserved bytes, and any
// bytes beyond the tables, come from `old` (the file as it stands) so that
// an update leaves them alone; a new file gets zeros.
std::string WriteStatistics(const ct_StatTables& tables, std::string_view old = {});

}  // namespace align_stt

class ct_AlignCount {
 public:
  // The statistics file of a pair: the program directory (ending in '/')
  // followed directly by the two language codes and ".STT". The codes are
  // the texts' extensions, of any length.
  static std::string StatisticsFile(const std::string& programDir, const char* sourceCode, const char* targetCode);

  // Remembers the file and loads it. No file: the default tables, loaded.
  // A wrong magic number reports file error 1 then 3, a short file 3; the
  // statistics are then not loaded and the file is left for good (no save
  // writes it). 1 when loaded.
  int16_t LoadStatistics(const std::string& fileName);
  // Writes the tables to the remembered file (temporary, fsync, rename) and
  // clears loaded. 0 when nothing was written: no load before, a load that
  // failed (the file stays as it was), or a write error (file error 1 when
  // the file cannot be read or made, or existed unreadable at the load; 4
  // when writing fails).
  int16_t SaveStatistics();
  // Adds one confirmed pair; nothing while not loaded or with any count 0.
  void AddStatistics(int16_t sourceWords, int16_t targetWords, int16_t sourceBytes, int16_t targetBytes);
  // The expected target count for a source count a >= 0: 0 for 0, a while
  // not loaded, else by the tables; always within 0..32767.
  int16_t ExpectedWords(int16_t a) const;
  int16_t ExpectedBytes(int16_t a) const;

  int16_t IsStatLoaded() const { return i_Loaded; }
  const std::string& StatFileName() const { return s_StatFile; }
  const ct_StatTables& Tables() const { return co_Tables; }

 protected:
  std::string s_StatFile{};
  int16_t i_Loaded = 0;
  // Set by a load that found a file it could not use; cleared by the next
  // load.
  bool b_KeepFile = false;
  bool b_Unreadable = false;  // it existed but could not be opened
  ct_StatTables co_Tables = ct_StatTables::Defaults();
};
