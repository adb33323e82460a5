// The texts the peer writes into the editor's blocks and the ones it reads
// from them. Every read stays inside the block it was given; every write is
// bounded by the block, and an answer that does not fit is cut behind the
// last whole string and says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vandelix/termbase.h"

namespace vandelix {

inline constexpr std::size_t kTextBlockBytes = 4092;
inline constexpr char kInfoMark = 0x12;
inline constexpr char kNoteMark = 0x11;

// A text fit for an answer string: no line ends, NULs or the two marks the
// editor splits at, and no "[X]" (X a capital or digit), which its
// dictionary window reads as a hit letter.
std::string CleanForAnswer(std::string_view text);

// One answer string: the translation, then 0x12 and the info, then 0x11 and
// the note, each only when present.
std::string AnswerString(const ct_Translation& t);

struct ct_Answer {
  std::string bytes;     // the strings, each with its NUL, then the closing NUL
  std::size_t strings = 0;
  std::size_t left = 0;  // strings that did not fit
  bool Cut() const { return left != 0; }
};
// The lookup answer for at most capacity bytes (capacity at least 1).
ct_Answer BuildLookupAnswer(const std::vector<ct_Translation>& translations, std::size_t capacity);

// The NUL-terminated string at offset, ended by the block's end when its NUL
// is missing; next gets the offset behind its NUL (past the end when none).
std::string_view ReadBlockString(std::span<const uint8_t> block, std::size_t offset, std::size_t& next);

// A new entry: by its mode byte three strings (0x02), two (0x01) or one.
struct ct_NewEntryText {
  int count = 0;
  std::string source;
  std::string target;
  std::string reference;
};
ct_NewEntryText ParseNewEntry(std::span<const uint8_t> block);

// A term pair: source, target and an optional reference, no mode byte.
struct ct_PairText {
  std::string source;
  std::string target;
  std::string reference;
};
ct_PairText ParsePair(std::span<const uint8_t> block);

// An import line "i;[lang];term;;;..": index, language code and the term,
// which is everything between the second ';' and the trailing run of ';'.
struct ct_ImportLine {
  bool ok = false;
  long index = -1;
  std::string lang;
  std::string term;
};
ct_ImportLine ParseImportLine(std::string_view line);

// Trims blanks, tabs and line ends at both ends.
std::string_view Trim(std::string_view s);

}  // namespace vandelix
