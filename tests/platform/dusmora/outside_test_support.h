// A fresh window layer for the tests of the outside library's printing,
// help and spelling: a private program directory, English texts, the
// scripted user ready, and nothing left for the next test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dusmora/paths.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace outsidetest {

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

class OutsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = ::testing::TempDir() + "outside_" + info->test_suite_name() + "_" + info->name() + "_" +
          std::to_string(getpid()) + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("CORVANE_HOME", dir.c_str(), 1);
    GetPaths().Init();
    win::SetLanguageBase(1000);
  }
  void TearDown() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetLanguageBase(0);
    std::filesystem::remove_all(dir);
  }
  // A visible top-level window of a class that does nothing of its own.
  HWND MakeOwner() {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OutsideOwner";
    RegisterClass(&wc);  // fails harmlessly when a test before registered it
    HWND h = CreateWindow("OutsideOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    win::RunPending();
    return h;
  }
  std::string dir{};
};

}  // namespace outsidetest
