// Helpers of the library's tests: environment variables set for one test,
// and a fresh program directory (with its own shipped defaults) per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/record_file.h"

namespace dusmoratest {

// Holds one environment variable at a given value while it lives. The former value is kept as an
// optional string, so a variable that was unset is unset again rather than left empty.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : s_Name(name) {
    // The text is copied before setenv runs, because setenv may invalidate the pointer getenv
    // gave.
    if (const char* old = std::getenv(name)) o_Old = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (o_Old)
      setenv(s_Name.c_str(), o_Old->c_str(), 1);
    else
      unsetenv(s_Name.c_str());
  }
  // A copy would put the old value back a second time, possibly over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string s_Name{};
  std::optional<std::string> o_Old{};
};

// mkdtemp writes the unique letters over the six X in place, so it needs a writable buffer. The
// slash at the end lets tests append a file name directly.
inline std::string MakeTempDir(const char* stem) {
  std::string pattern = ::testing::TempDir() + stem + "XXXXXX";
  char* made = mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  return std::string(made) + "/";
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Binary mode keeps "\r\n" and bytes above 0x7F exactly as the test wrote them.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  dusmora::ReadWholeFile(path, bytes);
  return bytes;
}

// The program directory and the shipped defaults are two fresh folders;
// every box the library shows is recorded.
class ProgramDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = MakeTempDir("corvane_home");
    defaults = MakeTempDir("corvane_defaults");
    e_Home = std::make_unique<ScopedEnv>("CORVANE_HOME", home.c_str());
    e_Defaults = std::make_unique<ScopedEnv>("CORVANE_DEFAULTS", defaults.c_str());
    // Init comes after both variables are set, so the paths point into the fresh folders.
    GetPaths().Init();
    boxes = std::make_unique<dusmora::RecordingFileErrors>();
  }
  void TearDown() override {
    boxes.reset();
    e_Defaults.reset();
    e_Home.reset();
    // The variables are restored first, so this second Init leads the paths away from the folders
    // removed below.
    GetPaths().Init();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::filesystem::remove_all(defaults, ec);
  }
  std::string home{};
  std::string defaults{};
  std::unique_ptr<dusmora::RecordingFileErrors> boxes{};

 private:
  std::unique_ptr<ScopedEnv> e_Home{};
  std::unique_ptr<ScopedEnv> e_Defaults{};
};

}  // namespace dusmoratest
