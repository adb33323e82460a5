// The dialog manager's keys: Tab and Shift+Tab, arrows within groups, Enter,
// Esc, mnemonics with and without Alt, and the default button's look.
#include "test_dlg_support.h"

using dlgtest::DlgTest;

namespace {

// The keyboard tests work on this dialog, and its order and flags decide their results. WS_GROUP
// splits it into the check box 111, the radio buttons 120 to 122 and the push buttons 1 to 3. Of
// the radio buttons just 120 is a tab stop, and 122 is disabled so that arrows and mnemonics have
// something to pass over. A simulated user queues keys, Pump passes them through IsDialogMessage,
// and the tests then look at the focus and at the clicks collected.
constexpr char kFind[] = R"(
[dialog 400]
rect 0 0 200 120
style WS_POPUP | WS_CAPTION | WS_VISIBLE
caption "Find"
control -1 static "&Find:" 4 4 30 8
control 101 edit "" 40 4 100 12 WS_BORDER | WS_TABSTOP
control 110 button "&Options" 4 20 150 60 BS_GROUPBOX
control 111 button "&Whole words" 8 30 80 10 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP
control 120 button "&Up" 8 44 40 10 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP
control 121 button "&Down" 50 44 40 10 BS_AUTORADIOBUTTON
control 122 button "&All" 92 44 40 10 BS_AUTORADIOBUTTON | WS_DISABLED
control 1 button "OK" 20 90 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
control 2 button "Cancel" 80 90 50 14 WS_TABSTOP
control 3 button "&Help" 140 90 50 14 WS_TABSTOP
)";

// Holds one modeless dialog and the ids of the buttons that reported BN_CLICKED to it. Being
// modeless, the dialog handles its keys only when a test calls Pump.
class Keys : public DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // CreateDialog looks the template up by its number, 400, so the templates have to be
    // registered first.
    UseTemplates(kFind);
    dlg = CreateDialog(0, 400, 0, [this](HWND, UINT m, WPARAM w, LPARAM l) -> BOOL {
      // For WM_COMMAND the control's id is in wParam and the notification code in the high word of
      // lParam. Other notifications, such as those of the edit, are not collected.
      if (m == WM_COMMAND && HIWORD(static_cast<DWORD>(l)) == BN_CLICKED) clicked.push_back(w);
      return m == WM_COMMAND;
    });
    ASSERT_NE(dlg, 0);
    CheckRadioButton(dlg, 120, 122, 120);
    win::RunPending();
  }
  void Pump() {
    MSG m;
    // IsDialogMessage sees each message first, and one it has handled must not be dispatched
    // again. Without this call Tab, Enter and Esc would just go to the focused control as ordinary
    // keys.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
  }
  // Gives -1 when no window has the focus, which matches none of the ids the tests ask for.
  int FocusId() { return GetFocus() != 0 ? GetDlgCtrlID(GetFocus()) : -1; }
  HWND dlg = 0;
  std::vector<int> clicked{};
};

// One key press and what it should lead to. A case sets either `vk` or `ch`: `shift` is read
// together with `vk`, and `alt` together with `ch`.
struct KeyCase {
  const char* what = "";
  int from = 0;         // control with the focus before
  BYTE vk = 0;          // key pressed, or 0 for `ch` typed
  bool shift = false;
  bool alt = false;
  char ch = 0;
  int to = 0;           // control with the focus after
  std::vector<int> clicked{};  // BN_CLICKED ids the dialog got
};

TEST_F(Keys, KeysMoveTheFocusAndPressButtons) {
  // The cases run in turn on the same dialog. For example, Right from 120 must move the focus to
  // 121 and report a click of 121, because arrows check an auto radio button as they reach it.
  const KeyCase cases[] = {
      {"Tab to the next tab stop", 101, VK_TAB, false, false, 0, 111, {}},
      {"Tab skips the other radio buttons", 120, VK_TAB, false, false, 0, 1, {}},
      {"Tab wraps round", 3, VK_TAB, false, false, 0, 101, {}},
      {"Shift+Tab goes back and wraps", 101, VK_TAB, true, false, 0, 3, {}},
      {"Shift+Tab from a group's first", 1, VK_TAB, true, false, 0, 120, {}},
      {"Right arrow checks the next auto radio", 120, VK_RIGHT, false, false, 0, 121, {121}},
      {"arrows skip a disabled one and wrap in the group", 121, VK_DOWN, false, false, 0, 120, {120}},
      {"Left arrow goes back in the group", 120, VK_LEFT, false, false, 0, 121, {121}},
      {"arrows move among push buttons", 1, VK_RIGHT, false, false, 0, 2, {}},
      {"Enter in an edit presses the default button", 101, VK_RETURN, false, false, 0, 101, {1}},
      {"Enter on a push button presses that one", 2, VK_RETURN, false, false, 0, 2, {2}},
      {"Esc presses Cancel", 111, VK_ESCAPE, false, false, 0, 111, {2}},
      {"Space toggles a check box", 111, VK_SPACE, false, false, 0, 111, {111}},
      {"Alt+mnemonic of a check box focuses and clicks it", 101, 0, false, true, 'w', 111, {111}},
      {"a label's mnemonic leads to the next control", 111, 0, false, true, 'f', 101, {}},
      {"a group box's mnemonic leads into the group", 101, 0, false, true, 'o', 111, {}},
      {"a push button's mnemonic clicks it in place", 1, 0, false, true, 'h', 1, {3}},
      {"a mnemonic without Alt where the focus takes no characters", 1, 0, false, false, 'd', 121, {121}},
      {"a disabled control's mnemonic does nothing", 1, 0, false, true, 'a', 1, {}},
      {"characters go to an edit, not to mnemonics", 101, 0, false, false, 'h', 101, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the checks and the focus that the case before may have changed. The clicks are
    // cleared after pumping, so the comparison sees just those caused by the key.
    CheckRadioButton(dlg, 120, 122, 120);
    CheckDlgButton(dlg, 111, BST_UNCHECKED);
    SetFocus(GetDlgItem(dlg, c.from));
    Pump();
    clicked.clear();
    // A character with Alt is pressed as a key: the low byte of VkKeyScan is the virtual key, and
    // the mask drops the shift state above it. A plain character is typed instead.
    if (c.vk != 0) user.PressWith(c.vk, c.shift, false, false);
    else if (c.alt) user.PressWith(static_cast<BYTE>(VkKeyScan(static_cast<BYTE>(c.ch)) & 0xFF), false, false, true);
    else user.Type(std::string(1, c.ch));
    Pump();
    EXPECT_EQ(FocusId(), c.to);
    EXPECT_EQ(clicked, c.clicked);
  }
  // The edit is not emptied between cases, so this also proves that no earlier mnemonic or Enter
  // left a character in it. The "h" comes from the last case.
  EXPECT_EQ(dlgtest::TextOf(GetDlgItem(dlg, 101)), "h");
}

TEST_F(Keys, ClickedStatesFollowTheButtons) {
  SetFocus(GetDlgItem(dlg, 120));
  // The three keys are queued together and act one after another: Right checks 121, the first Tab
  // leaves the radio group for 1, and the second reaches 2.
  user.Press(VK_RIGHT);
  user.Press(VK_TAB);  // to OK
  user.Press(VK_TAB);  // to Cancel
  Pump();
  EXPECT_EQ(IsDlgButtonChecked(dlg, 120), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 121), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, 122), BST_UNCHECKED);
  EXPECT_EQ(FocusId(), 2);
}

TEST_F(Keys, TheFocusedPushButtonShowsAsTheDefault) {
  // The button's kind is a field of the style and not a single flag, so it is masked out before
  // comparing.
  auto typeOf = [&](int id) { return GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & BS_TYPEMASK; };
  EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELONG(1, DC_HASDEFID));
  // SetFocus takes effect during the call, so the changed styles can be read without pumping.
  SetFocus(GetDlgItem(dlg, 2));
  EXPECT_EQ(typeOf(2), static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(typeOf(1), static_cast<LONG>(BS_PUSHBUTTON));
  SetFocus(GetDlgItem(dlg, 101));
  EXPECT_EQ(typeOf(2), static_cast<LONG>(BS_PUSHBUTTON));
  EXPECT_EQ(typeOf(1), static_cast<LONG>(BS_DEFPUSHBUTTON));
  // A new default id moves the look and what Enter presses.
  SendMessage(dlg, DM_SETDEFID, 3, 0);
  // The focus is still in the edit, so the look belongs to the default id, which is now 3.
  EXPECT_EQ(typeOf(3), static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_EQ(typeOf(1), static_cast<LONG>(BS_PUSHBUTTON));
  user.Press(VK_RETURN);
  Pump();
  EXPECT_EQ(clicked, (std::vector<int>{3}));
  // A disabled default button is not pressed: a beep instead.
  EnableWindow(GetDlgItem(dlg, 3), FALSE);
  clicked.clear();
  user.Press(VK_RETURN);
  Pump();
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(user.Beeps().size(), 1u);
}

TEST_F(Keys, NextDialogControlAndTabOrderQueries) {
  HWND edit = GetDlgItem(dlg, 101);
  // The group box 110 comes next in the template but is no tab stop, so the search goes on to 111.
  // Backwards, it passes the label and wraps round to 3.
  EXPECT_EQ(GetNextDlgTabItem(dlg, edit, FALSE), GetDlgItem(dlg, 111));
  EXPECT_EQ(GetNextDlgTabItem(dlg, edit, TRUE), GetDlgItem(dlg, 3));
  // After 121 comes 122, which is disabled, so the search wraps to the first of the group.
  EXPECT_EQ(GetNextDlgGroupItem(dlg, GetDlgItem(dlg, 121), FALSE), GetDlgItem(dlg, 120));
  SetFocus(GetDlgItem(dlg, 1));
  // With a zero low word in lParam, wParam gives the direction: 0 is the next tab stop and 1 the
  // previous. With a low word of 1, as further down, wParam is the window that is to get the
  // focus.
  SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(FocusId(), 2);
  SendMessage(dlg, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(FocusId(), 1);
  SetDlgItemText(dlg, 101, "abc");
  SendMessage(dlg, WM_NEXTDLGCTL, edit, MAKELONG(1, 0));
  EXPECT_EQ(FocusId(), 101);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 3));  // the keyboard's way in selects all
  // The activation comes back to the control that had the focus.
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Activating another window takes the focus out of the dialog, which has to remember the edit in
  // order to give it back.
  SetActiveWindow(other);
  EXPECT_NE(GetFocus(), edit);
  SetActiveWindow(dlg);
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(Keys, MessagesOfOtherWindowsAreNotTheDialogs) {
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  MSG m;
  // The message is built by hand and never queued. FALSE tells a message loop to translate and
  // dispatch it itself, which a null dialog must lead to as well.
  m.hwnd = other;
  m.message = WM_KEYDOWN;
  m.wParam = VK_TAB;
  EXPECT_FALSE(IsDialogMessage(dlg, &m));
  EXPECT_FALSE(IsDialogMessage(0, &m));
}

}  // namespace
