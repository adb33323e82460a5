// Scratch projects for the network tests: language pairs written as the
// editor writes them, one marker per segment.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vesktest {

class ScratchDir {
 public:
  ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vesk-XXXXXX";
    s_Path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    if (!s_Path.empty()) std::system(("rm -rf '" + s_Path + "'").c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string operator/(const std::string& name) const { return s_Path + "/" + name; }
  const std::string& Path() const { return s_Path; }

 private:
  std::string s_Path{};
};

// A segment of a text file: its text and the state character of its marker
// ('+' translated, '*' checked, 0 none).
struct Seg {
  std::string text;
  char state = 0;
};

inline std::string TextFile(const std::vector<Seg>& segs) {
  std::string out;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    out += segs[i].text + "\xAB" + std::to_string(i + 1);
    if (segs[i].state) out += segs[i].state;
    out += "\xBB";
  }
  return out;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Moves a file's modification time back, so a rewrite is seen as a change
// whatever the clock's grain.
inline void Age(const std::string& path, int seconds) {
  struct stat st = {};
  if (::stat(path.c_str(), &st) != 0) return;
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec -= seconds;
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace vesktest
