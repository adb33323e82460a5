// Character functions that take a language type: tables by code page, and
// searches and compares that step over double-byte characters.
//
// A lead byte directly before the NUL counts as one byte and ends a walk, so
// no function reads or writes past the terminator of a cut-off text.
#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/casetables.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"

namespace {

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
inline bool IsDoubleByteType(int type) { return type >= 1 && type <= 4; }
// Types whose bytes from 0x80 on have no case and are no letters.
inline bool IsAsciiOnlyType(int type) { return IsDoubleByteType(type) || type == -1; }

inline bool InRange(unsigned char b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; }

// The upper-case table of a type, or null when its bytes have no case.
const unsigned char* UpperTable(int type) {
  switch (type) {
    case 0: case -5: case -6: case -7: case -8: case -9: return kb::kBaseUpper;
    case -2: return kb::kUpper1250;
    case -3: return kb::kUpper1251;
    case -4: return kb::kUpper1253;
    case -10: return kb::kUpper1258;
    default: return nullptr;
  }
}

const unsigned char* AlnumTable(int type) {
  switch (type) {
    case 0: case -5: case -7: case -8: case -9: case -10: return kb::kAlnumBase;
    case -2: case -6: return kb::kAlnum1250;
    case -3: return kb::kAlnum1251;
    case -4: return kb::kAlnum1253;
    default: return nullptr;
  }
}

const uint16_t* StateTable(int type) {
  switch (type) {
    case 1: return kb::kState932;
    case 2: return kb::kState936;
    case 3: return kb::kState950;
    case 4: return kb::kState949;
    default: return nullptr;
  }
}

inline int CompareSigned(char x, char y) {
  const auto u = static_cast<signed char>(x);
  const auto v = static_cast<signed char>(y);
  return u < v ? -1 : (u > v ? 1 : 0);
}

inline int ComparePair(char x, char y) {
  return CompareSigned(static_cast<char>(kb::kBaseUpper[Byte(x)]),
                       static_cast<char>(kb::kBaseUpper[Byte(y)]));
}

// Bytes of the character at p: 2 for a lead byte with its trail byte, else 1.
inline int CharLength(const char* p, int type) {
  return IsDBCSLeadByte(p[0], type) && p[1] != '\0' ? 2 : 1;
}

// One step of the double-byte compare. Sets `step` to the bytes both sides
// move on; `pat` decides whether the character compares exactly.
int CompareDBCSChar(const char* text, const char* pat, int type, int& step) {
  step = 1;
  if (Byte(pat[0]) < 0x80) return ComparePair(text[0], pat[0]);
  if (text[0] != pat[0]) return CompareSigned(text[0], pat[0]);
  if (!IsDBCSLeadByte(pat[0], type) || pat[1] == '\0') return 0;
  if (text[1] != pat[1]) return CompareSigned(text[1], pat[1]);
  step = 2;
  return 0;
}

// The first of the bytes a or b, stepping over double-byte characters. For
// bytes at or below 0x20 a plain scan is enough: no trail byte is that low.
const char* ScanDBCS(const char* s, char a, char b, int type) {
  if (Byte(a) <= 0x20 && a == b) return std::strchr(s, a);
  for (const char* p = s; *p;) {
    if (*p == a || *p == b) return p;
    if (IsDBCSLeadByte(*p, type)) {
      if (p[1] == '\0') return nullptr;  // cut-off character: nothing behind it
      p += 2;
    } else {
      ++p;
    }
  }
  return nullptr;
}

template <class Scan, class Prefix>
const char* FindSub(const char* s, const char* pat, int type, Scan scan, Prefix prefix) {
  for (const char* c = scan(s, pat[0], type); c; c = scan(c + CharLength(c, type), pat[0], type)) {
    if (prefix(c)) return c;
    if (*c == '\0') return nullptr;  // never step past the terminator
  }
  return nullptr;
}

}  // namespace

int IsDBCSLeadByte(char c, int type) {
  const unsigned char b = Byte(c);
  switch (type) {
    case 1: return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
    case 2: return InRange(b, 0xA1, 0xA9) || InRange(b, 0xB0, 0xF7);
    case 3: return InRange(b, 0xA1, 0xC6) || InRange(b, 0xC9, 0xF9);
    case 4: return InRange(b, 0xA1, 0xAC) || InRange(b, 0xB0, 0xC8) || InRange(b, 0xCA, 0xFD);
    default: return 0;
  }
}

char ToDBCSUpper(char c, int type) {
  if (IsAsciiOnlyType(type)) return Byte(c) < 0x80 ? ToUpper(c) : c;
  const unsigned char* table = UpperTable(type);
  return table ? static_cast<char>(table[Byte(c)]) : c;
}

char ToDBCSLower(char c, int /*type*/) { return Byte(c) < 0x80 ? ToLower(c) : c; }

char* ToDBCSUpper(char* s, int type) {
  for (char* p = s; *p; p += CharLength(p, type))
    if (!IsDBCSLeadByte(*p, type)) *p = ToDBCSUpper(*p, type);
  return s;
}

char* ToDBCSLower(char* s, int type) {
  for (char* p = s; *p; p += CharLength(p, type))
    if (!IsDBCSLeadByte(*p, type)) *p = ToDBCSLower(*p, type);
  return s;
}

const char* FirstDBCSChar(const char* s, char c, int type) { return ScanDBCS(s, c, c, type); }

const char* FirstDBCSSub(const char* s, const char* pat, int type) {
  const size_t n = std::strlen(pat);
  return FindSub(s, pat, type, [](const char* p, char c, int t) { return FirstDBCSChar(p, c, t); },
                 [&](const char* c) { return std::strncmp(c, pat, n) == 0; });
}

const char* IFirstDBCSChar(const char* s, char c, int type) {
  if (Byte(c) >= 0x80) return FirstDBCSChar(s, c, type);
  // Both case forms are below 0x80, never lead bytes: one walk finds the
  // earlier of the two.
  return ScanDBCS(s, ToLower(c), ToUpper(c), type);
}

const char* IFirstDBCSSub(const char* s, const char* pat, int type) {
  return FindSub(s, pat, type, [](const char* p, char c, int t) { return IFirstDBCSChar(p, c, t); },
                 [&](const char* c) { return ICompDBCSSub(c, pat, type) == 0; });
}

int ICompDBCSSub(const char* text, const char* pat, int type) {
  int step = 1;
  for (; *pat; text += step, pat += step)
    if (const int r = CompareDBCSChar(text, pat, type, step)) return r;
  return 0;
}

int ICompDBCSSub(const char* text, const char* pat, unsigned n, int type) {
  int step = 1;
  for (unsigned i = 0; i < n && *pat; ++i, text += step, pat += step)
    if (const int r = CompareDBCSChar(text, pat, type, step)) return r;
  return 0;
}

int ICompDBCSTo(const char* a, const char* b, int type) {
  int step = 1;
  for (;; a += step, b += step) {
    if (*a == '\0' && *b == '\0') return 0;
    // Here a's byte decides which rule applies.
    if (const int r = CompareDBCSChar(b, a, type, step)) return -r;
  }
}

int DontSortDBCS(int type) { return type > 0 || type == -1; }

uint16_t GetDBCSState(char lead, char /*trail*/, int type) {
  KB_REQUIRE(type > 0, kb::mod::CharStr, 1441);
  const unsigned char b = Byte(lead);
  const uint16_t* table = StateTable(type);
  // A type above 4 has no lead bytes: every byte is a single-byte character.
  if (!table) return b < 0x80 ? 0x0001 : 0x0002;
  return b < 0x80 ? table[0] : table[b - 0x7F];
}

int IsCharAlphaNumeric(char c, int type) {
  const unsigned char b = Byte(c);
  if (IsAsciiOnlyType(type)) return b < 0x80 ? kb::kAlnumBase[b] : 0;
  const unsigned char* table = AlnumTable(type);
  return table ? table[b] : 0;
}

int IsDBCSSignChar(char lead, char trail, int type) {
  KB_REQUIRE(type > 0, kb::mod::CharStr, 1502);
  const unsigned char l = Byte(lead), t = Byte(trail);
  switch (type) {
    case 1: return l == 0x81 && InRange(t, 0x7B, 0x7D);
    case 2: return (l == 0xA3 && (t == 0xAB || t == 0xAD)) || (l == 0xA1 && t == 0xC0);
    case 3: return l == 0xA1 && (t == 0xCF || t == 0xD0 || t == 0xDE || t == 0xDF);
    case 4: return l == 0xA3 && (t == 0xAB || t == 0xAD);
    default: return 0;
  }
}

int IsDBCSNumberChar(char lead, char trail, int type) {
  KB_REQUIRE(type > 0, kb::mod::CharStr, 1546);
  const unsigned char l = Byte(lead), t = Byte(trail);
  switch (type) {
    case 1: return l == 0x82 && InRange(t, 0x4F, 0x58);
    case 2: case 4: return l == 0xA3 && InRange(t, 0xB0, 0xB9);
    case 3: return l == 0xA2 && InRange(t, 0xAF, 0xB8);
    default: return 0;
  }
}

int IsDBCSNumDotChar(char lead, char trail, int type) {
  KB_REQUIRE(type > 0, kb::mod::CharStr, 1590);
  const unsigned char l = Byte(lead), t = Byte(trail);
  switch (type) {
    case 1: return l == 0x81 && (t == 0x43 || t == 0x44);
    case 2: case 4: return l == 0xA3 && (t == 0xAC || t == 0xAE);
    case 3: return l == 0xA1 && (t == 0x4B || t == 0x4D || t == 0x4F);
    default: return 0;
  }
}
