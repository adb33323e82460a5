// Code-page conversion through iconv. Text stays bytes in its code page
// everywhere else; only glyph lookup, the clipboard and input methods need
// Unicode, and they convert here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace render {

// The code page a font's character-set byte stands for (0 -> 1252, 238 -> 1250, ...).
int CodePageOfCharSet(int charSet);

// Double-byte code pages (932, 936, 949, 950) have lead bytes.
bool IsDoubleByteCodePage(int codePage);
bool IsLeadByte(int codePage, uint8_t byte);

// The character one byte stands for; 0xFFFD when the byte maps to nothing
// (lead bytes of double-byte pages, holes of the page). Byte 0 maps to U+0000.
char32_t ByteToUnicode(int codePage, uint8_t byte);

// The character of a double-byte pair; 0xFFFD when the pair is not valid.
char32_t PairToUnicode(int codePage, uint8_t lead, uint8_t trail);

// Whole texts. Bytes that do not convert become U+FFFD on the way in;
// characters the page lacks become '?' on the way out.
std::u32string ToUnicode(int codePage, const std::string& bytes);
std::string ToUtf8(int codePage, const std::string& bytes);
std::string FromUtf8(int codePage, const std::string& utf8);

std::string EncodeUtf8(char32_t c);
std::u32string DecodeUtf8(const std::string& utf8);

}  // namespace render
