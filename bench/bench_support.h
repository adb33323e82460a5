// Helpers the benchmark programs share.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "engine/segmarker.h"
#include "engine/txtformat.h"

namespace bench {

// A temporary directory for the run, removed when the program ends.
class TempDir {
 public:
  explicit TempDir(const char* prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(templ.data()) == nullptr) abort();
    s_Path = templ;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(s_Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return s_Path; }

 private:
  std::string s_Path;
};

// Words of made-up sentences; a deterministic generator picks them.
inline const char* const kWords[] = {"the",     "valve",  "opens",   "slowly", "when",   "pressure", "drops",
                                     "below",   "amber",  "marker",  "check",  "every",  "seal",     "before",
                                     "turning", "handle", "counter", "motor",  "stops",  "after",    "cooling",
                                     "cycle",   "ends",   "screen",  "shows",  "status", "of",       "pump"};
inline const char kStates[] = {'\0', '+', '*', '~', '!', '#', '?'};

struct Lcg {
  uint32_t u_State = 12345;
  uint32_t Next(uint32_t n) {
    u_State = u_State * 1103515245u + 12345u;
    return (u_State >> 16) % n;
  }
};

// The largest text a language pair may hold, the same bytes in every run:
// every segment a sentence of 16 to 31 words with tags such as <b> and {3},
// now and then a run, a character behind 0x1C or a line break (CR LF on
// disk) after its marker; the final tail a CR LF.
inline std::string LargestTextBytes() {
  std::string s;
  s.reserve(11u << 20);
  Lcg rnd;
  for (uint32_t n = 1; n < engine::kMaxSegments; ++n) {
    const uint32_t words = 16 + rnd.Next(16);
    for (uint32_t w = 0; w < words; ++w) {
      if (w) s += ' ';
      switch (rnd.Next(40)) {
        case 0:
          s += "<b>";
          s += kWords[rnd.Next(std::size(kWords))];
          s += "</b>";
          break;
        case 1:
          s += '{' + std::to_string(rnd.Next(9) + 1) + '}';
          break;
        case 2:
          s += '\x9B';
          s += kWords[rnd.Next(std::size(kWords))];
          s += '\x8B';
          break;
        case 3:
          s += "\x1CK";
          break;
        default:
          s += kWords[rnd.Next(std::size(kWords))];
      }
    }
    s += '.';
    s += engine::kMarkerOpen;
    s += std::to_string(n);
    if (const char state = kStates[rnd.Next(std::size(kStates))]) s += state;
    s += engine::kMarkerClose;
    s += rnd.Next(4) == 0 ? "\r\n" : " ";
  }
  s += "\r\n";
  return s;
}

// A lower-case word of four to ten letters, for generated term bases.
inline std::string RandomWord(std::mt19937& rng) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
  std::uniform_int_distribution<int> len(4, 10), letter(0, 25);
  std::string w;
  for (int i = len(rng); i > 0; --i) w += letters[letter(rng)];
  return w;
}

}  // namespace bench
