// The macro file "macros.<profile code>" of the program directory:
//
//   [Macros]
//   name[\t<SHIFT_CTRL_ALT_KEY>] =key string
//   (empty line)
//   [AutoText]
//   name=text
//
// Lines end CR LF; a reader drops CRs and takes LF as the end of a line.
// A key string or text that holds a line break, or that begins with the
// escape mark, is written as the mark followed by the text with "\\" for a
// backslash, "\r" and "\n" for the breaks; every other text stands verbatim,
// so files of texts without breaks read as they always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/autotext.h"

struct ct_MacroRecord {
  std::string keys{};
  std::string name{};
  uint8_t hotKey = 0;
  uint16_t modifiers = 0;
  bool operator==(const ct_MacroRecord&) const = default;
};

namespace app {

inline constexpr std::string_view kTextEscapeMark = "\\~";
// Larger files are not macro files; the reader takes none of it.
inline constexpr std::size_t kMaxMacroFileBytes = 1u << 20;

std::string EscapeText(std::string_view text);
std::string UnescapeText(std::string_view stored);

// A name written and read back stays the same: no "=", "<", tab, line break,
// nor blanks at either end, and not empty.
bool IsStorableMacroName(std::string_view name);

// The one reader of the file's text; the line "[AutoText]" and all after
// it go to the autotext list.
void ReadMacroFile(std::string_view bytes, std::vector<ct_MacroRecord>& macros, ct_AutoTextList& autotext);
// The whole file; clears the autotext list's modified flag.
std::string WriteMacroFile(const std::vector<ct_MacroRecord>& macros, ct_AutoTextList& autotext);
// One macro line without its line end.
ct_MacroRecord ReadMacroLine(std::string_view line, bool& isMacro);

}  // namespace app
