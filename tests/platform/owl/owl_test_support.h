// Helpers for the class-library tests: a fresh window layer per test and a
// shared log that window objects write what they did into.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/owl/application.h"
#include "platform/owl/window.h"
#include "platform/win/script.h"

namespace owltest {

using Log = std::vector<std::string>;

class OwlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::SetStallHandler([this](const char* what) {
      if (!expectStall) ADD_FAILURE() << "stalled: " << what;
    });
  }
  void TearDown() override { win::ResetForTest(); }
  // A window of the layer that no object stands for.
  static HWND Plain(HWND parent, int id, DWORD style) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OwlTestPlain";
    RegisterClass(&wc);  // fails harmlessly once registered
    return CreateWindow("OwlTestPlain", "", style, 0, 0, 10, 10, parent, static_cast<HMENU>(id), 0, nullptr);
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  Log log{};
  bool expectStall = false;
};

}  // namespace owltest
