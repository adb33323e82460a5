// Single-byte character functions over the base case tables.
#include "kelbrin/charstr.h"

#include <cstring>

#include "kelbrin/casetables.h"

namespace {

inline unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Case-insensitive compare of one pair of bytes: the upper-case values taken
// as signed bytes, so letters from 0x80 on sort before ASCII.
inline int ComparePair(char x, char y) {
  const auto u = static_cast<signed char>(kb::kBaseUpper[Byte(x)]);
  const auto v = static_cast<signed char>(kb::kBaseUpper[Byte(y)]);
  return u < v ? -1 : (u > v ? 1 : 0);
}

// The byte values a case-insensitive scan for c accepts: every byte that
// compares equal to c, so a scan finds what the pair compare matches. The
// forms are more than c's lower and upper form: the base lower table keeps
// 0x8A, 0x8C and 0x9F, whose lower-case letters 0x9A, 0x9C and 0xFF still
// compare equal to them.
struct CaseForms {
  explicit CaseForms(char c) : upper(kb::kBaseUpper[Byte(c)]) {}
  bool Has(char b) const { return kb::kBaseUpper[Byte(b)] == upper; }
  // Bytes without case (digits, punctuation, the marker bytes) have one form.
  bool Single() const { return FormCounts()[upper] == 1; }
  // How many bytes have each upper-case value.
  static const unsigned char* FormCounts() {
    static const auto counts = [] {
      struct Counts {
        unsigned char n[256] = {};
      } out;
      for (unsigned b = 0; b < 256; ++b) ++out.n[kb::kBaseUpper[b]];
      return out;
    }();
    return counts.n;
  }
  unsigned char upper = 0;
};

}  // namespace

char ToUpper(char c) { return static_cast<char>(kb::kBaseUpper[Byte(c)]); }
char ToLower(char c) { return static_cast<char>(kb::kBaseLower[Byte(c)]); }

char* ToUpper(char* s) {
  for (char* p = s; *p; ++p) *p = ToUpper(*p);
  return s;
}

char* ToLower(char* s) {
  for (char* p = s; *p; ++p) *p = ToLower(*p);
  return s;
}

const char* ToStr(int32_t v) {
  // "-2147483648" and its NUL fit with room to spare. The magnitude is taken
  // unsigned so the smallest value needs no negation of a signed number.
  static char buffer[20] = {};
  char digits[12] = {};
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  char* out = buffer;
  if (v < 0) *out++ = '-';
  while (n > 0) *out++ = digits[--n];
  *out = '\0';
  return buffer;
}

int ICompChar(char a, char b) { return ComparePair(a, b); }

int ICompTo(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (*a == '\0' && *b == '\0') return 0;
    // A NUL against any other byte never compares equal, so neither string
    // is read past its end.
    if (const int r = ComparePair(*a, *b)) return r;
  }
}

int ICompSub(const char* text, const char* pat) {
  for (; *pat; ++text, ++pat)
    if (const int r = ComparePair(*text, *pat)) return r;
  return 0;
}

int ICompSub(const char* text, const char* pat, unsigned n) {
  for (unsigned i = 0; i < n && *pat; ++i, ++text, ++pat)
    if (const int r = ComparePair(*text, *pat)) return r;
  return 0;
}

const char* IFirstChar(const char* s, char c) {
  if (c == '\0') return s + std::strlen(s);
  const CaseForms forms(c);
  if (forms.Single()) return std::strchr(s, c);
  for (; *s; ++s)
    if (forms.Has(*s)) return s;
  return nullptr;
}

const char* IFirstSub(const char* s, const char* pat) {
  // An empty pattern is found at the end of s (IFirstChar of the NUL).
  for (const char* c = IFirstChar(s, pat[0]); c; c = IFirstChar(c + 1, pat[0]))
    if (ICompSub(c, pat) == 0) return c;
  return nullptr;
}

const char* ILastChar(const char* s, char c) {
  const char* end = s + std::strlen(s);
  if (c == '\0') return end;
  const CaseForms forms(c);
  for (const char* p = end; p != s;)
    if (forms.Has(*--p)) return p;
  return nullptr;
}

const char* ILastSub(const char* s, const char* pat) {
  if (pat[0] == '\0') return s + std::strlen(s);  // never read past the NUL
  const char* last = nullptr;
  for (const char* c = IFirstChar(s, pat[0]); c; c = IFirstChar(c + 1, pat[0]))
    if (ICompSub(c, pat) == 0) last = c;
  return last;
}

const char* LastSub(const char* s, const char* pat) {
  if (pat[0] == '\0') return s + std::strlen(s);  // never read past the NUL
  const size_t n = std::strlen(pat);
  const char* last = nullptr;
  for (const char* c = std::strchr(s, pat[0]); c; c = std::strchr(c + 1, pat[0]))
    if (std::strncmp(c, pat, n) == 0) last = c;
  return last;
}
