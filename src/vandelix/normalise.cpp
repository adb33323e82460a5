/*
 * Brings terms and row characters into the one form in which they are compared. NormaliseTerm and
 * NormaliseRow apply the same blank, prefix and case rules and have to change together, or stored
 * terms would stop matching the text of a row.
 */
#include "vandelix/normalise.h"

#include "engine/rowitems.h"
#include "kelbrin/casetables.h"
#include "kelbrin/charstr.h"

namespace vandelix {

namespace {
constexpr char kPrefixByte = 0x1C;
}

bool IsWordChar(char c) { return kb::kAlnumBase[static_cast<unsigned char>(c)] != 0; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char FoldCase(char c) { return ToLower(c); }

std::string NormaliseTerm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == kPrefixByte) continue;
    if (IsBlank(c)) {
      // A blank is only noted here and written before the next character, so none lands at either
      // end: "  A  b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += FoldCase(c);
  }
  return out;
}

std::string_view FirstWord(std::string_view norm) {
  const std::size_t space = norm.find(' ');
  return space == std::string_view::npos ? norm : norm.substr(0, space);
}

ct_NormalText NormaliseRow(const char* chars, const uint8_t* attrs, std::size_t length) {
  ct_NormalText out;
  out.text.reserve(length);
  out.column.reserve(length);
  bool blank = false;
  uint16_t blankColumn = 0;
  for (std::size_t col = 0; col < length; ++col) {
    const char c = chars[col];
    if ((attrs[col] & (engine::kAttrMarker | engine::kAttrTag)) != 0 || c == kPrefixByte) continue;
    if (IsBlank(c)) {
      // A collapsed run stands for its first column: 'a', two blanks and 'b' give the columns 0, 1
      // and 3.
      if (!blank) blankColumn = static_cast<uint16_t>(col);
      blank = !out.text.empty();
      continue;
    }
    if (blank) {
      out.text += ' ';
      out.column.push_back(blankColumn);
    }
    blank = false;
    out.text += FoldCase(c);
    out.column.push_back(static_cast<uint16_t>(col));
  }
  return out;
}

}  // namespace vandelix
