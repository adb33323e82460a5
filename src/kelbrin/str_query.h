// gStr: comparison, search and hashing. None of these change the string.
#pragma once

#include "kelbrin/charstr.h"
#include "kelbrin/str.h"

namespace kb::str_detail {

// Exact compare of at most n bytes, ending at the first NUL: the difference
// of the first differing bytes taken unsigned, as strncmp would report it.
inline int ByteDiff(const char* a, const char* b, size_t n) {
  // Since x and y are equal once the first test fails, testing x alone for NUL ends the loop when
  // both texts end together. If just one ends, its 0 differs from the other byte, so neither text
  // is read past its NUL, even with n as SIZE_MAX.
  for (size_t i = 0; i < n; ++i) {
    const int x = static_cast<unsigned char>(a[i]);
    const int y = static_cast<unsigned char>(b[i]);
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

inline int Sign(int v) { return (v > 0) - (v < 0); }

// Bytes compared as signed bytes: -1, 0, 1.
inline int SignedByteComp(char a, char b) {
  // The order differs from ByteDiff for bytes above 0x7F: 0xE4 counts as -28 here and sorts before
  // 'a', while ByteDiff takes it as 228 and sorts it after.
  return Sign(static_cast<signed char>(a) - static_cast<signed char>(b));
}

inline int Offset(const char* found, const char* base) {
  return found != nullptr ? static_cast<int>(found - base) : -1;
}

// The number at the start of a text: blanks, a sign, then decimal digits up
// to the first other character; a value outside 32 bits saturates.
inline int32_t ParseInt32(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  const bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // The cap is one above INT32_MAX so that -2147483648 still comes out exactly. It also keeps v
    // * 10 + 9 far inside 64 bits however many digits follow. Text without digits leaves v at 0.
    if (v > int64_t{INT32_MAX} + 1) v = int64_t{INT32_MAX} + 1;  // stays out of range
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace kb::str_detail

template <class P, class S>
int gStr<P, S>::CompTo(const gStr& other, int csens) const {
  return CompTo(other.pc_Data, csens);
}

template <class P, class S>
int gStr<P, S>::CompTo(const char* p, int csens) const {
  return csens ? kb::str_detail::ByteDiff(pc_Data, p, SIZE_MAX) : ICompTo(pc_Data, p);
}

// A negative, zero or positive result, not just -1, 0 or 1. When the first n bytes agree, a longer
// own string is the greater: "abcd" against "abc" with n = 3 gives 1.
template <class P, class S>
int gStr<P, S>::CompTo(const char* p, S n, int csens) const {
  const int r = csens ? kb::str_detail::ByteDiff(pc_Data, p, n) : ICompSub(pc_Data, p, n);
  if (r != 0) return r;
  return GetLen() > n ? 1 : 0;
}

// An empty string takes part with its NUL as first byte, so it sorts before 'a'. "ab" against 'a'
// ties on the first byte and gives 1 for its extra length.
template <class P, class S>
int gStr<P, S>::CompTo(char c, int csens) const {
  const int r = csens ? kb::str_detail::SignedByteComp(pc_Data[0], c) : ICompChar(pc_Data[0], c);
  if (r != 0) return r;
  return GetLen() > 1 ? 1 : 0;
}

// Only as many bytes as other holds are compared, so text behind them doesn't count: "abcdef" at
// pos 2 against "cd" gives 0. A pos equal to the length is allowed and compares from the NUL.
template <class P, class S>
int gStr<P, S>::CompSub(S pos, const gStr& other, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 215);
  const char* at = pc_Data + pos;
  return csens ? kb::str_detail::ByteDiff(at, other.pc_Data, other.GetLen()) : ICompSub(at, other.pc_Data);
}

template <class P, class S>
int gStr<P, S>::CompSub(S pos, const char* p, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 180);
  const char* at = pc_Data + pos;
  return csens ? kb::str_detail::ByteDiff(at, p, std::strlen(p)) : ICompSub(at, p);
}

template <class P, class S>
int gStr<P, S>::CompSub(S pos, const char* p, S n, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 198);
  const char* at = pc_Data + pos;
  return csens ? kb::str_detail::ByteDiff(at, p, n) : ICompSub(at, p, n);
}

template <class P, class S>
int gStr<P, S>::CompSub(S pos, char c, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 163);
  return csens ? kb::str_detail::SignedByteComp(pc_Data[pos], c) : ICompChar(pc_Data[pos], c);
}

// Only the leading number counts, so "12abc" equals 12 and an empty string equals 0. Two
// comparisons replace a subtraction, which could overflow.
template <class P, class S>
int gStr<P, S>::CompNum(int32_t v) const {
  const int32_t own = kb::str_detail::ParseInt32(pc_Data);
  return (own > v) - (own < v);
}

// The result counts from the start of the string, not from pos: in "abcabc", searching 'a' from
// pos 1 gives 3.
template <class P, class S>
int gStr<P, S>::First(char c, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 31);
  const char* at = pc_Data + pos;
  return kb::str_detail::Offset(csens ? std::strchr(at, c) : IFirstChar(at, c), pc_Data);
}

template <class P, class S>
int gStr<P, S>::First(const char* p, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 51);
  const char* at = pc_Data + pos;
  return kb::str_detail::Offset(csens ? std::strstr(at, p) : IFirstSub(at, p), pc_Data);
}

template <class P, class S>
int gStr<P, S>::First(const gStr& other, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 71);
  const char* at = pc_Data + pos;
  const char* p = other.pc_Data;
  return kb::str_detail::Offset(csens ? std::strstr(at, p) : IFirstSub(at, p), pc_Data);
}

// pos is the lower bound of the search, not the place to search backwards from: in "abcabc", 'a'
// from pos 1 gives 3, and from pos 4 gives -1.
template <class P, class S>
int gStr<P, S>::Last(char c, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 91);
  const char* at = pc_Data + pos;
  return kb::str_detail::Offset(csens ? std::strrchr(at, c) : ILastChar(at, c), pc_Data);
}

template <class P, class S>
int gStr<P, S>::Last(const char* p, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 111);
  const char* at = pc_Data + pos;
  return kb::str_detail::Offset(csens ? LastSub(at, p) : ILastSub(at, p), pc_Data);
}

template <class P, class S>
int gStr<P, S>::Last(const gStr& other, S pos, int csens) const {
  KB_REQUIRE(pos <= GetLen(), kb::mod::StrC, 131);
  const char* at = pc_Data + pos;
  const char* p = other.pc_Data;
  return kb::str_detail::Offset(csens ? LastSub(at, p) : ILastSub(at, p), pc_Data);
}

// The 16-bit product of the middle, first and last byte, each a signed byte
// widened to 16 bits, kept to 16 bits after every step.
template <class P, class S>
int16_t gStr<P, S>::GetHash() const {
  const uint32_t len = GetLen();
  // Without this exit, len - 1 would wrap around below.
  if (len == 0) return 0;
  auto widen = [](char c) { return static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(c))); };
  // For "abc" this is 98 * 97 = 9506, then 9506 * 99 = 941094, which keeps 23590 in 16 bits.
  // Swapping the first and last byte gives the same hash.
  uint32_t h = widen(pc_Data[len / 2]);
  h = (h * widen(pc_Data[0])) & 0xFFFFu;
  h = (h * widen(pc_Data[len - 1])) & 0xFFFFu;
  return static_cast<int16_t>(static_cast<uint16_t>(h));
}
