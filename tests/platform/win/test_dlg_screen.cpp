// What a dialog and its controls look like on the headless screen,
// compared with the picture kept in golden/ (a small tolerance).
#include <memory>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/win/farptr.h"
#include "test_dlg_support.h"

using dlgtest::DlgTest;

namespace {

// Runs one dialog from resource text to pixels: the fixture parses this text and serves it in
// place of the program's resources, the test creates template 500 from it, fills the controls in
// WM_INITDIALOG, drains the pending messages and compares the screen. The ids used in the handler
// must match those given here. The string is raw, so the \x0D\n in control 120 reaches the
// resource parser as typed.
constexpr char kLook[] = R"(
[dialog 500]
rect 8 8 230 150
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE
caption "Look of the controls"
control -1 static "&Term:" 6 8 30 8
control 101 edit "Fenster" 40 6 110 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
control -1 static "centred" 6 22 70 8 SS_CENTER
control -1 static "right" 80 22 70 8 SS_RIGHT
control 110 button "&Search in" 6 34 150 44 BS_GROUPBOX
control 111 button "&Source" 12 46 60 10 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP
control 112 button "T&arget" 12 60 60 10 BS_AUTORADIOBUTTON
control 113 button "&Whole words" 80 46 70 10 BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP
control 114 button "&Case" 80 60 70 10 BS_AUTOCHECKBOX | WS_DISABLED
control 120 edit "two\x0D\nlines" 6 84 150 24 WS_BORDER | ES_MULTILINE | WS_TABSTOP
control -1 static "" 6 114 40 8 SS_BLACKRECT
control -1 static "" 50 114 40 8 SS_GRAYFRAME
control 1 button "OK" 170 6 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP
control 2 button "Cancel" 170 24 50 14 WS_TABSTOP
control 3 button "Help" 170 42 50 14 WS_TABSTOP | WS_DISABLED
control 130 listbox "" 162 62 62 40 WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP
control 140 combobox "" 162 108 62 50 CBS_DROPDOWNLIST | WS_TABSTOP
control 150 combobox "" 100 114 56 50 CBS_DROPDOWN | WS_TABSTOP
)";

class Screen : public DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    look = std::make_unique<screentest::HeadlessScreen>(640, 400, gdi::FontDevice::FixedMetric);
    // A parse error is a fatal failure, so GoogleTest skips the test body; the base TearDown puts
    // the program's resources back.
    UseTemplates(kLook);
  }
  void TearDown() override {
    look.reset();
    DlgTest::TearDown();
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
};

TEST_F(Screen, ADialogWithEveryControlKindLooksAsKept) {
  HWND dlg = CreateDialog(0, 500, 0, [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
    if (m != WM_INITDIALOG) return FALSE;
    // Checks 111 and clears the rest of the range 111 to 112.
    CheckRadioButton(d, 111, 112, 111);
    for (const char* item : {"German", "English", "French", "Italian", "Spanish", "Dutch"}) {
      // One loan covers the three sends and ends with each pass, so its token must not be kept
      // beyond it.
      win::PointerLoan loan(item);
      SendDlgItemMessage(d, 130, LB_ADDSTRING, 0, loan.Token());
      SendDlgItemMessage(d, 140, CB_ADDSTRING, 0, loan.Token());
      SendDlgItemMessage(d, 150, CB_ADDSTRING, 0, loan.Token());
    }
    // Indexes count from 0 and no list has a sort style, so 1 is "English" here, 2 below is
    // "French" and 0 is "German".
    SendDlgItemMessage(d, 130, LB_SETCURSEL, 1, 0);
    SendDlgItemMessage(d, 140, CB_SETCURSEL, 2, 0);
    SendDlgItemMessage(d, 150, CB_SETCURSEL, 0, 0);
    CheckDlgButton(d, 113, BST_CHECKED);
    SetFocus(GetDlgItem(d, 2));  // a button: no caret on the picture
    // FALSE tells the dialog manager to leave the focus where the handler put it; TRUE would let
    // it choose a control itself.
    return FALSE;
  });
  ASSERT_NE(dlg, 0);
  // Painting waits in the queue, so it has to run before the screen is compared.
  win::RunPending();
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), 2);

  // A few pixels may move with the drawing library; a changed look moves hundreds.
  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, "dlg_controls.png"),
                                        goldentest::Tolerance{0, 40}));
}

}  // namespace
