// A fresh window layer and a private working directory for the tests of the
// import and export library.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dusmora/paths.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"

namespace plodrintest {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Runs in its own directory, which is the current one while the test runs.
class PlodrinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    win::SetLanguageBase(1000);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = ::testing::TempDir() + "plodrin_" + info->test_suite_name() + "_" + info->name() + "_" +
          std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetLanguageBase(0);
  }
  std::string At(const std::string& name) const { return dir + "/" + name; }
  std::string dir{};
  std::filesystem::path old{};
};

}  // namespace plodrintest
