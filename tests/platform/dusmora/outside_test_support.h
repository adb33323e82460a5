// A fresh window layer for the tests of the outside library's printing,
// help and spelling: a private program directory, English texts, the
// scripted user ready, and nothing left for the next test.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/dusmora/paths.h"
#include "platform/win/dlg.h"
#include "platform/win/user.h"
#include "window_layer_fixture.h"

namespace outsidetest {

using testfiles::ReadAll;
using testfiles::WriteAll;

class OutsideTest : public FreshWindowLayerTest {
 protected:
  void SetUp() override {
    SetUpWindowLayer("outside");
    dir += "/";
    setenv("CORVANE_HOME", dir.c_str(), 1);
    GetPaths().Init();
  }
  void TearDown() override { TearDownWindowLayer(); }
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
};

}  // namespace outsidetest
