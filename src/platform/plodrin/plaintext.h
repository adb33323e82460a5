// Plain texts and the text file format: a plain text becomes one segment
// per paragraph (lines that are not blank; blank lines separate them), and
// a text file becomes a plain text again by dropping its markers. Every
// byte of the plain text is kept, so an import exported again in the same
// encoding gives the plain text back byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plodrin/textformat.h"
#include "platform/win/types.h"

namespace plodrin {

// What stopped a conversion: a string number of the library's texts (0 when
// nothing did) and the line of the plain text it concerns.
struct ConvertProblem {
  UINT textId = 0;
  int line = 0;
};

enum class LineEnds : uint8_t { Unchanged, CrLf, Lf };

// Limits of the text file format: bytes of one segment in memory (its
// marker and LFs included, CRs not), and segments of one text.
inline constexpr size_t kMaxSegmentBytes = 32759;
inline constexpr size_t kMaxSegments = 65525;
// The largest plain text or text file read.
inline constexpr size_t kMaxFileBytes = 64u << 20;

// The paragraphs of a text already in its code page, with markers 1, 2, ...
// (control-mode delimiters when ctrlMode is set).
TextDocument SplitParagraphs(std::string_view text, bool ctrlMode);

// A plain text in `encoding` as the bytes of a text file in `codePage`.
// Fails on bytes the encoding does not have, characters the code page
// lacks, control characters the text file reserves (0x00, 0x10, 0x11,
// 0x1C to 0x1F) and paragraphs or texts beyond the format's limits.
bool ImportPlainText(std::string_view plain, const std::string& encoding, int codePage, std::string& textFile,
                     ConvertProblem& problem);
// A text file in `codePage` as a plain text in `encoding`.
bool ExportPlainText(std::string_view textFile, const std::string& encoding, int codePage, LineEnds ends,
                     std::string& plain, ConvertProblem& problem);

}  // namespace plodrin
