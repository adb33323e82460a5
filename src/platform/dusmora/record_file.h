// The files the records live in: initialisation files of "[section]" lines
// and "key=value" lines, read by one checked reader and written whole,
// crash-safely (a temporary beside the file, flushed to disk, renamed over
// it), so a failed write leaves the last good file in place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dusmora {

// Limits of what the reader takes: a record file is small text; anything
// beyond these is not one of ours and counts as damaged.
inline constexpr std::size_t kMaxRecordFileBytes = 1u << 20;
inline constexpr std::size_t kMaxRecordLineBytes = 4096;

struct RecordEntry {
  std::string key{};
  std::string value{};
  int line = 0;  // 1-based line in the file it came from, 0 when set in memory
};

struct RecordSection {
  std::string name{};
  std::vector<RecordEntry> entries{};
};

class RecordFile {
 public:
  // Parses bytes. On damage (a NUL byte, an over-long line or file, a line
  // that is neither blank, comment, section nor entry, an entry before any
  // section) the result is empty and Error() tells the first bad line.
  static RecordFile Parse(std::string_view bytes);

  bool Damaged() const { return i_ErrorLine != 0; }
  int ErrorLine() const { return i_ErrorLine; }  // 0: sound; -1: the whole file
  const std::string& Error() const { return s_Error; }

  // Sections and keys compare without regard to ASCII case. Null when absent.
  const RecordEntry* Find(std::string_view section, std::string_view key) const;
  const RecordSection* FindSection(std::string_view section) const;
  const std::vector<RecordSection>& Sections() const { return a_Sections; }

  // Sets (adds) the entry; false when the name or value would break a line.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  void RemoveSection(std::string_view section);

  // The file's text: sections in order, entries in order, CR LF line ends.
  std::string Text() const;

 private:
  std::vector<RecordSection> a_Sections{};
  int i_ErrorLine = 0;
  std::string s_Error{};
};

enum class ReadStatus { kRead, kMissing, kUnreadable, kTooLarge };

// Reads a whole file of at most `limit` bytes.
ReadStatus ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit = kMaxRecordFileBytes);

// Writes bytes to path through a temporary in the same directory: write,
// fsync, rename, fsync of the directory. False (and the old file untouched)
// when any step fails.
bool WriteFileSafely(const std::string& path, std::string_view bytes);

// True for names that compare equal without regard to ASCII case.
bool SameAsciiName(std::string_view a, std::string_view b);

}  // namespace dusmora
