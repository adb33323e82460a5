// The one normal form in which terms are stored, marked and looked up:
// case folded with the base single-byte tables, every run of blanks, tabs,
// line feeds and carriage returns one blank, no blank at either end, and
// without the 0x1C prefix byte the editor puts before some characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vandelix {

bool IsWordChar(char c);
bool IsBlank(char c);
char FoldCase(char c);

std::string NormaliseTerm(std::string_view text);
// The normalised text up to its first blank.
std::string_view FirstWord(std::string_view norm);

// A segment's characters as the marking sees them: markers, tags and the
// 0x1C prefix byte left out, blanks collapsed, case folded; column[i] is the
// row column of text[i].
struct ct_NormalText {
  std::string text;
  std::vector<uint16_t> column;
};
ct_NormalText NormaliseRow(const char* chars, const uint8_t* attrs, std::size_t length);

}  // namespace vandelix
