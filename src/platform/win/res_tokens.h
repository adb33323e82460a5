// Splitting one line of a resource file into tokens, and the names the
// format knows for styles and virtual keys. Internal to the parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace win::res {

struct Token {
  enum class Kind { Word, Text, Symbol };
  Kind kind = Kind::Word;
  std::string text{};  // a Text token holds its bytes in code page 1252, escapes resolved
};

// Splits `line` (UTF-8, no line end) into words, quoted texts and the symbols
// [ ] { } | + . A ';' outside quotes starts a comment. Returns false with a
// message in `error` for a bad character, escape or unterminated text.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error);

// A number word: decimal with an optional '-', or 0x hexadecimal.
std::optional<int64_t> NumberOf(std::string_view word);
bool IsNumberWord(std::string_view word);

// The value of a style name (WS_, DS_, BS_, ES_, SS_, LBS_, CBS_, SBS_), case as written.
std::optional<DWORD> StyleValue(std::string_view name);

// The code of a virtual-key name ("VK_ADD", "VK_F4"), case as written.
std::optional<BYTE> VirtualKeyValue(std::string_view name);

}  // namespace win::res
