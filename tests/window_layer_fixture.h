// A fresh window layer for one test: scripted user and dialog scripts reset,
// English texts, a stall fails the test, and a private folder named after
// the test. Also plain whole-file helpers for the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"

namespace testfiles {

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

}  // namespace testfiles

class FreshWindowLayerTest : public ::testing::Test {
 protected:
  // stem names the folder: <temp>/<stem>_<suite>_<test>_<pid>
  void SetUpWindowLayer(const char* stem) {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    win::SetLanguageBase(1000);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = ::testing::TempDir() + stem + "_" + info->test_suite_name() + "_" + info->name() + "_" +
          std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDownWindowLayer() {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetLanguageBase(0);
    std::filesystem::remove_all(dir);
  }
  std::string dir{};
};
