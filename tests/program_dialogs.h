// The program's own dialogs in a bare frame: the program's resources, the
// English profile, the scripted user; what a dialog showed is read with a
// Look step.
#pragma once

#include <gtest/gtest.h>

#include "platform/dusmora/settings.h"
#include "platform/owl/owl_test_support.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"

namespace dialogtest {

class ProgramDialogs : public owltest::OwlFrameTest {
 protected:
  void SetUp() override {
    OwlFrameTest::SetUp();
    win::ResetDialogScripts();
    win::UseProgramResources();
    GetSettings() = ct_Settings();  // English
    MakeFrame();
  }
  void TearDown() override {
    OwlFrameTest::TearDown();
    win::ResetDialogScripts();
  }
  // What the dialog shows at this step.
  static win::DialogScript& Seen(win::DialogScript& script, win::DialogSeen& out) {
    return script.Look([&out](HWND d) { out = win::ReadDialog(d); });
  }
};

}  // namespace dialogtest
