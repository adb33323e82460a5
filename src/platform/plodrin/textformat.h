// The text file format as this library reads and writes it: an optional
// first byte 0x1D (control mode), then the segments, each its text followed
// by its marker: the opener (0xAB, in control mode 0x1E), a decimal number,
// state characters, the closer (0xBB, in control mode 0x1F). Text behind
// the last marker is a last segment without one. Line ends are kept as the
// file has them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plodrin {

inline constexpr char kCtrlModeFlag = '\x1D';

struct TextSegment {
  std::string text{};    // the bytes before the marker
  std::string marker{};  // the marker with its delimiters; empty for a tail without one
};

struct TextDocument {
  bool ctrlMode = false;
  std::vector<TextSegment> segments{};
};

// Reads a text file's bytes. In a double-byte code page (outside control
// mode) a lead byte and its trail byte stay together, so a trail byte is
// never taken for a delimiter. Never fails: bytes that make no marker are
// text.
TextDocument ParseTextFile(std::string_view bytes, int codePage);
std::string WriteTextFile(const TextDocument& doc);

// The marker number, 0 when the marker has none (a tail).
uint32_t MarkerNumber(const std::string& marker);

// Writes bytes to path through a temporary in its directory, synced and
// renamed over it, the directory synced; false on failure (path untouched).
bool WriteFileSafely(const std::string& path, const std::string& bytes);
// The whole file; false when it cannot be read or holds more than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes, bool* tooLarge = nullptr);

}  // namespace plodrin
