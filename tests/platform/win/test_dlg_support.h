// Helpers for the dialog and control tests: templates from our resource
// text, a fresh dialog manager, and names for the notifications.
#pragma once

#include <string>

#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"
#include "win_test_support.h"

namespace dlgtest {

class DlgTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    win::ResetDialogScripts();
  }
  void TearDown() override {
    WinTest::TearDown();
    win::ResetDialogScripts();
    win::UseProgramResources();
  }
  // Serves the resources of `text` (our resource format) in place of the program's.
  void UseTemplates(const std::string& text) {
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    ASSERT_TRUE(win::ParseResources(text, "test.res", set, errors)) << (errors.empty() ? "" : errors[0].Text());
    win::UseResourcesForTest(std::move(set));
  }
};

// A parent window that keeps the notifications (WM_COMMAND) its controls
// send, by name; those of another control than the one listened for are
// kept with that control's id in front.
class NotesTest : public DlgTest {
 protected:
  void MakeParent(WORD controlId, std::string (*name)(WORD code), RECT area) {
    parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, area);
    On(parent, WM_COMMAND, [this, controlId, name](HWND, UINT, WPARAM w, LPARAM l) -> LRESULT {
      std::string note = name(HIWORD(static_cast<DWORD>(l)));
      notes.push_back(w == controlId ? note : std::to_string(w) + ":" + note);
      return 0;
    });
  }
  HWND parent = 0;
  std::vector<std::string> notes{};
};

inline std::string TextOf(HWND hwnd) {
  char buffer[512] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

inline std::string NotificationName(WORD code) {
  switch (code) {
    case EN_SETFOCUS: return "EN_SETFOCUS";
    case EN_KILLFOCUS: return "EN_KILLFOCUS";
    case EN_CHANGE: return "EN_CHANGE";
    case EN_UPDATE: return "EN_UPDATE";
    case EN_MAXTEXT: return "EN_MAXTEXT";
    case BN_CLICKED: return "BN_CLICKED";
    default: return std::to_string(code);
  }
}

// "COMMAND <id> <notification>" for a WM_COMMAND of the Win16 packing.
inline std::string CommandText(WPARAM wParam, LPARAM lParam) {
  return "COMMAND " + std::to_string(wParam) + " " + NotificationName(HIWORD(static_cast<DWORD>(lParam)));
}

}  // namespace dlgtest
