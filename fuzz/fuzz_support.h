// What the fuzz targets share: their checks, a reader that takes choices from
// the front of an input, and a scratch folder for the targets that need
// files.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz {

// A broken check of a target is a finding: it aborts, so libFuzzer keeps
// the input and the replay driver names it.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz: check failed: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(cond)                                     \
  do {                                                       \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__);    \
  } while (0)

// Takes choices from the front of the input; an exhausted input gives 0s.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : s_Rest(reinterpret_cast<const char*>(data), data ? size : 0) {}

  uint8_t Byte() {
    if (s_Rest.empty()) return 0;
    const auto b = static_cast<uint8_t>(s_Rest.front());
    s_Rest.remove_prefix(1);
    return b;
  }
  uint16_t Word() {
    const uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | Byte() << 8);
  }
  // The bytes up to the next delimiter (which is dropped), or all the rest.
  std::string Until(char delimiter) {
    const size_t at = s_Rest.find(delimiter);
    std::string out(s_Rest.substr(0, at));
    s_Rest.remove_prefix(at == std::string_view::npos ? s_Rest.size() : at + 1);
    return out;
  }
  std::string Rest() {
    std::string out(s_Rest);
    s_Rest = {};
    return out;
  }
  bool Empty() const { return s_Rest.empty(); }
  size_t Size() const { return s_Rest.size(); }

 private:
  std::string_view s_Rest{};
};

// One folder per process, made on first use and removed at exit. The name
// is never destroyed: the exit handler that removes the folder runs after
// the static destructors of everything made before the handler.
inline const std::string& ScratchDir() {
  static const std::string* const dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/corvane-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Fail("scratch folder made", __FILE__, __LINE__);
    const auto* made = new std::string(pattern);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return made;
  }();
  return *dir;
}

// Empties the scratch folder, so every input starts from the same files.
inline void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("input file written", __FILE__, __LINE__);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
