// The limits and error codes of a text in its file. A text file holds an
// optional leading 0x1D (control mode) and then every segment exactly as in
// memory, LF stored as CR LF, without the final LF that memory always holds.
#pragma once

#include <cstdint>

namespace engine {

// The int codes that the file operations raise with RaiseError.
inline constexpr int kFileCannotOpen = 1;
inline constexpr int kFileReadError = 3;
inline constexpr int kFileWriteError = 4;
inline constexpr int kFileTooLarge = 5;  // segment or text too large, out of memory

// Characters of one segment, its marker or LF included.
inline constexpr uint16_t kMaxSegChars = 32759;
// Segments of one text, the final one included.
inline constexpr uint16_t kMaxSegments = 65525;
// The read of text behind a lone opener takes this many bytes at a time.
inline constexpr int32_t kMarkerChunk = 8191;

}  // namespace engine
