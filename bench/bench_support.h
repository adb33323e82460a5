// Helpers the benchmark programs share.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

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

}  // namespace bench
