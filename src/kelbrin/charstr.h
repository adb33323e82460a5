// Code-page aware character functions: case tables, case-insensitive compare
// and search over single-byte text, the same stepping over double-byte
// characters, character classes, and number formatting.
//
// Every function works on NUL-terminated byte strings; searches return a
// pointer into the searched text or null. The language type selects the
// tables: 0 the base code page (1252), 1-4 the double-byte code pages 932,
// 936, 950 and 949, -1 single-byte text without case above 0x7F, -2/-3/-4/-10
// the code pages 1250/1251/1253/1258, -5..-9 the base tables (-6 with the
// letters of 1250). Any other type has no tables.
#pragma once

#include <cstdint>

// --- Single-byte functions, base tables -----------------------------------

char ToUpper(char c);
char ToLower(char c);
char* ToUpper(char* s);  // in place; returns s
char* ToLower(char* s);  // in place; returns s

// Decimal text of v in one static buffer that the next call overwrites.
const char* ToStr(int32_t v);

// -1, 0 or 1: the upper-case values compared as signed bytes.
int ICompChar(char a, char b);
int ICompTo(const char* a, const char* b);
// 0 when text begins with pat ignoring case (at most n bytes of pat).
int ICompSub(const char* text, const char* pat);
int ICompSub(const char* text, const char* pat, unsigned n);

const char* IFirstChar(const char* s, char c);
const char* IFirstSub(const char* s, const char* pat);
const char* ILastChar(const char* s, char c);
const char* ILastSub(const char* s, const char* pat);  // pat not empty
const char* LastSub(const char* s, const char* pat);   // pat not empty; exact bytes

// --- Functions with a language type ----------------------------------------

int IsDBCSLeadByte(char c, int type);
char ToDBCSUpper(char c, int type);
char ToDBCSLower(char c, int type);
char* ToDBCSUpper(char* s, int type);  // in place; returns s
char* ToDBCSLower(char* s, int type);  // in place; returns s

const char* FirstDBCSChar(const char* s, char c, int type);
const char* FirstDBCSSub(const char* s, const char* pat, int type);
const char* IFirstDBCSChar(const char* s, char c, int type);
const char* IFirstDBCSSub(const char* s, const char* pat, int type);

// Double-byte prefix test: 0 when text begins with pat; bytes from 0x80 on
// compare exactly, bytes below without case. n counts characters of pat.
int ICompDBCSSub(const char* text, const char* pat, int type);
int ICompDBCSSub(const char* text, const char* pat, unsigned n, int type);
int ICompDBCSTo(const char* a, const char* b, int type);

int DontSortDBCS(int type);
// The lead byte's state word (class in the low 4 bits, group in the high 4);
// type must be above 0.
uint16_t GetDBCSState(char lead, char trail, int type);
int IsCharAlphaNumeric(char c, int type);
// Full-width sign, digit and number-punctuation pairs; type must be above 0.
int IsDBCSSignChar(char lead, char trail, int type);
int IsDBCSNumberChar(char lead, char trail, int type);
int IsDBCSNumDotChar(char lead, char trail, int type);

// --- Mutable-text forms of the searches ------------------------------------

inline char* IFirstChar(char* s, char c) { return const_cast<char*>(IFirstChar(static_cast<const char*>(s), c)); }
inline char* IFirstSub(char* s, const char* p) { return const_cast<char*>(IFirstSub(static_cast<const char*>(s), p)); }
inline char* ILastChar(char* s, char c) { return const_cast<char*>(ILastChar(static_cast<const char*>(s), c)); }
inline char* ILastSub(char* s, const char* p) { return const_cast<char*>(ILastSub(static_cast<const char*>(s), p)); }
inline char* LastSub(char* s, const char* p) { return const_cast<char*>(LastSub(static_cast<const char*>(s), p)); }
inline char* FirstDBCSChar(char* s, char c, int t) {
  return const_cast<char*>(FirstDBCSChar(static_cast<const char*>(s), c, t));
}
inline char* FirstDBCSSub(char* s, const char* p, int t) {
  return const_cast<char*>(FirstDBCSSub(static_cast<const char*>(s), p, t));
}
inline char* IFirstDBCSChar(char* s, char c, int t) {
  return const_cast<char*>(IFirstDBCSChar(static_cast<const char*>(s), c, t));
}
inline char* IFirstDBCSSub(char* s, const char* p, int t) {
  return const_cast<char*>(IFirstDBCSSub(static_cast<const char*>(s), p, t));
}

namespace kb {

// The base case tables, indexed by the unsigned byte value. Case-insensitive
// sets and compares elsewhere in the library read them directly.
extern const unsigned char kBaseUpper[256];
extern const unsigned char kBaseLower[256];

}  // namespace kb
