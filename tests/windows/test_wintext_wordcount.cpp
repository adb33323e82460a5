// Word Count (504) from a text window: the counts of the window's own view.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

TEST_F(WinTextTest, WordCountShowsTheCountsOfTheWindowsView) {
  ct_WinSet* w = OpenText("COUNT.TXT", "one two three\r\nfour five\r\n");
  ASSERT_NE(w, nullptr);
  std::string words;
  win::DialogScript script;
  // 114: the words not yet translated, here every word of the view.
  script.Look([&](HWND d) {
          char buffer[32] = {};
          GetDlgItemText(d, 114, buffer, sizeof buffer);
          words = buffer;
        })
      .Click(IDCANCEL);
  win::ScriptNextDialog(script);
  Send(w, WM_COMMAND, CM_WORDCOUNT, 0);
  Pump();
  EXPECT_EQ(words, "5");
}

}  // namespace
