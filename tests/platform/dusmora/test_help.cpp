// Help: the viewer shows the text of a context in the interface language,
// says so for a context without one, and is one window for the run.
#include "outside_test_support.h"
#include "platform/dusmora/help.h"

namespace {

// Checks the help texts by context number and language, and the single viewer window that ShowHelp
// opens or fills again. The tests read the viewer through its text control, 101, and end it by its
// Close button or by Escape. Once it is closed, HelpViewer gives 0 until the next ShowHelp.
class Help : public outsidetest::OutsideTest {
 protected:
  std::string Shown() {
    char buffer[4096] = {};
    GetDlgItemText(dusmora::HelpViewer(), 101, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(Help, EveryDialogContextHasATextInEachLanguage) {
  for (int16_t base : {0, 1000, 2000}) {
    win::SetLanguageBase(base);
    for (int32_t context : {0, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113})
      EXPECT_FALSE(dusmora::HelpText(context).empty()) << base << " " << context;
  }
  win::SetLanguageBase(0);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(dusmora::HelpText(0).rfind("Inhalt", 0), 0u);
  win::SetLanguageBase(2000);
  EXPECT_EQ(dusmora::HelpText(0).rfind("Sommaire", 0), 0u);
}

TEST_F(Help, TheViewerShowsTheContextsTextAndIsReused) {
  HWND owner = MakeOwner();
  ShowHelp(owner, 110);
  HWND viewer = dusmora::HelpViewer();
  ASSERT_NE(viewer, 0);
  EXPECT_TRUE(IsWindowVisible(viewer));
  EXPECT_EQ(GetParent(viewer), owner);
  EXPECT_EQ(Shown().rfind("Print options\r\n", 0), 0u) << Shown();
  EXPECT_EQ(win::ReadDialog(viewer).caption, "Help");
  ShowHelp(owner, 0);
  // The same handle shows that the window was kept and only its text changed.
  EXPECT_EQ(dusmora::HelpViewer(), viewer);
  EXPECT_EQ(Shown().rfind("Contents", 0), 0u);
}

TEST_F(Help, AContextWithoutATextSaysSo) {
  HWND owner = MakeOwner();
  // 114 lies just past the last context with a text, and a negative number must be reported like
  // the others.
  for (int32_t context : {114, 100, 250, -3}) {
    ShowHelp(owner, context);
    EXPECT_EQ(Shown(), "There is no help text for this topic (context " + std::to_string(context) + ").");
  }
}

TEST_F(Help, CloseEndsTheViewer) {
  HWND owner = MakeOwner();
  ShowHelp(owner, 105);
  HWND viewer = dusmora::HelpViewer();
  HWND close = GetDlgItem(viewer, IDCANCEL);
  RECT r;
  GetClientRect(close, &r);
  win::ScriptedUser user;
  // The click goes to the middle of the button, in the button's own client coordinates.
  user.Click(close, r.right / 2, r.bottom / 2);
  win::RunPending();
  EXPECT_FALSE(IsWindow(viewer));
  EXPECT_EQ(dusmora::HelpViewer(), 0);
  ShowHelp(owner, 105);  // a new one opens
  EXPECT_NE(dusmora::HelpViewer(), 0);
}

TEST_F(Help, TheProgramsLoopGivesTheViewerItsKeyboard) {
  HWND owner = MakeOwner();
  ShowHelp(owner, 0);
  HWND viewer = dusmora::HelpViewer();
  // With the focus on the text control, Escape is addressed to a child and not to the viewer
  // itself.
  SetFocus(GetDlgItem(viewer, 101));
  win::ScriptedUser user;
  user.Press(VK_ESCAPE);
  MSG msg;
  int handled = 0;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // Asked before translating and dispatching; a message the viewer has taken must not be
    // dispatched a second time.
    if (dusmora::IsHelpViewerMessage(&msg)) {
      ++handled;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_GT(handled, 0);
  EXPECT_FALSE(IsWindow(viewer));
  MSG other = {};
  other.hwnd = owner;
  other.message = WM_KEYDOWN;
  EXPECT_FALSE(dusmora::IsHelpViewerMessage(&other)) << "no viewer, nothing taken";
}

}  // namespace
