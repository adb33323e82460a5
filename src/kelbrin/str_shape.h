// gStr: trimming by a set of characters, padding, and tab expansion.
#pragma once

#include "kelbrin/str_edit.h"

template <class P, class S>
S gStr<P, S>::CountLeft(const char* set) const {
  KB_REQUIRE(set != nullptr && set[0] != '\0', kb::mod::StrManip, 124);
  // Walks to the NUL, not to the size: Trunc calls it on a string it has cut.
  uint32_t n = 0;
  while (pc_Data[n] != '\0' && std::strchr(set, pc_Data[n]) != nullptr) ++n;
  return static_cast<S>(n);
}

template <class P, class S>
S gStr<P, S>::CountRight(const char* set) const {
  KB_REQUIRE(set != nullptr && set[0] != '\0', kb::mod::StrManip, 138);
  const uint32_t len = GetLen();
  uint32_t n = 0;
  while (n < len && std::strchr(set, pc_Data[len - 1 - n]) != nullptr) ++n;
  return static_cast<S>(n);
}

template <class P, class S>
void gStr<P, S>::Trunc(const char* set) {
  uint32_t len = GetLen() - CountRight(set);
  pc_Data[len] = '\0';
  if (len != 0) {
    const uint32_t lead = CountLeft(set);
    std::memmove(pc_Data, pc_Data + lead, len - lead + 1);
    len -= lead;
  }
  Resize(len + 1);
  KB_REQUIRE(Holds(), kb::mod::StrManip, 170);
}

template <class P, class S>
void gStr<P, S>::TruncLeft(const char* set) {
  const uint32_t n = CountLeft(set);
  const uint32_t len = GetLen();
  if (n == len) {
    pc_Data[0] = '\0';
  } else {
    KB_REQUIRE(n < len, kb::mod::StrManip, 197);
    std::memmove(pc_Data, pc_Data + n, len - n + 1);
  }
  Resize(len - n + 1);
  KB_REQUIRE(Holds(), kb::mod::StrManip, 202);
}

template <class P, class S>
void gStr<P, S>::TruncRight(const char* set) {
  const uint32_t n = CountRight(set);
  if (n != 0) {
    KB_REQUIRE(n <= GetLen(), kb::mod::StrManip, 218);
    const uint32_t len = GetLen() - n;
    pc_Data[len] = '\0';
    Resize(len + 1);
  }
  KB_REQUIRE(Holds(), kb::mod::StrManip, 223);
}

// The padding members change nothing unless len is above the length. A
// padding character NUL fails the closing check.
template <class P, class S>
void gStr<P, S>::GrowRight(S len, char c) {
  const uint32_t old = GetLen();
  if (len <= old) return;
  KB_REQUIRE(len <= kMaxLen, kb::mod::StrManip, 113);
  Resize(len + 1u);
  std::memset(pc_Data + old, c, len - old);
  pc_Data[len] = '\0';
  KB_REQUIRE(Holds(), kb::mod::StrManip, 113);
}

template <class P, class S>
void gStr<P, S>::GrowLeft(S len, char c) {
  const uint32_t old = GetLen();
  if (len <= old) return;
  KB_REQUIRE(len <= kMaxLen, kb::mod::StrManip, 91);
  const uint32_t d = len - old;
  Resize(len + 1u);
  std::memmove(pc_Data + d, pc_Data, old + 1);
  std::memset(pc_Data, c, d);
  KB_REQUIRE(Holds(), kb::mod::StrManip, 91);
}

template <class P, class S>
void gStr<P, S>::Grow(S len, char c) {
  const uint32_t old = GetLen();
  if (len <= old) return;
  KB_REQUIRE(len <= kMaxLen, kb::mod::StrManip, 69);
  const uint32_t d = len - old;
  const uint32_t left = d / 2;
  const uint32_t right = d - left;
  Resize(len + 1u);
  if (left > 0) {
    std::memmove(pc_Data + left, pc_Data, old);
    std::memset(pc_Data, c, left);
  }
  KB_REQUIRE(left < d, kb::mod::StrManip, 65);
  std::memset(pc_Data + left + old, c, right);
  pc_Data[len] = '\0';
  KB_REQUIRE(Holds(), kb::mod::StrManip, 69);
}

template <class P, class S>
void gStr<P, S>::ExpandTab(S width) {
  KB_REQUIRE(width != 0, kb::mod::StrManip, 259);
  // A tab's column is its byte offset; the blanks put in hold no tab, so the
  // next search starts behind them.
  uint32_t from = 0;
  while (const char* tab = std::strchr(pc_Data + from, '\t')) {
    const uint32_t col = static_cast<uint32_t>(tab - pc_Data);
    const S blanks = static_cast<S>(width - col % width);
    Replace(static_cast<S>(col), 1, ' ', blanks);
    from = col + blanks;
  }
}
