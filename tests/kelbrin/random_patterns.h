// Random patterns and texts over a small alphabet, for tests that compare
// two ways of finding the same matches. Negated terms, multi-byte strings,
// anchors, groups and `&` chains all come up often.
#pragma once

#include <cstdint>
#include <string>

namespace patterntest {

class Random {
 public:
  explicit Random(uint32_t seed) : u_Seed(seed) {}
  uint32_t Below(uint32_t n) {
    u_Seed = u_Seed * 1103515245u + 12345u;
    return (u_Seed >> 16) % n;
  }

  // A pattern of one to three terms joined by `&` or `|`; it may still be
  // invalid (a repeated anchor never comes up, but the caller checks).
  std::string Pattern(int depth = 0) {
    std::string out;
    const uint32_t terms = 1 + Below(3);
    for (uint32_t t = 0; t < terms; ++t) {
      if (t) out += Below(2) ? "&" : "|";
      if (Below(3) == 0) out += '!';
      const uint32_t elements = 1 + Below(3);
      for (uint32_t e = 0; e < elements; ++e) out += Element(depth);
    }
    return out;
  }

  std::string Text(const char* alphabet, uint32_t maxLen) {
    std::string out;
    const std::string letters(alphabet);
    for (uint32_t n = Below(maxLen + 1); n > 0; --n) out += letters[Below(static_cast<uint32_t>(letters.size()))];
    return out;
  }

 private:
  std::string Element(int depth) {
    static const char* const atoms[] = {"a", "b", "ab", "aa", "ba", "aab", ".", "[ab]", "[!a]", "^", "$"};
    static const char* const repeats[] = {"", "", "?", "*", "+"};
    if (depth < 2 && Below(5) == 0) return "(" + Pattern(depth + 1) + ")" + repeats[Below(5)];
    const std::string atom = atoms[Below(sizeof atoms / sizeof *atoms)];
    if (atom == "^" || atom == "$") return atom;
    return atom + repeats[Below(5)];
  }

  uint32_t u_Seed = 1;
};

}  // namespace patterntest
