// Modal and modeless dialogs: the life of a modal dialog as a message log,
// the end result, refusal to close, the modal loop's hooks, and templates.
#include <algorithm>

#include "platform/win/farptr.h"
#include "test_dlg_support.h"

using dlgtest::CommandText;
using dlgtest::DlgTest;
using dlgtest::TextOf;

namespace {

// The style has no WS_VISIBLE: DialogBox shows the dialog itself, while the modeless test has to
// call ShowWindow. The edit starts with the three characters "old", which the selection checks
// rely on.
constexpr char kRename[] = R"(
[dialog 300]
rect 10 10 160 80
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
caption "Rename"
control -1 static "&Name:" 4 8 30 8
control 101 edit "old" 40 6 100 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
control 1 button "OK" 20 50 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
control 2 button "Cancel" 80 50 50 14 WS_TABSTOP
)";

// Tests dialogs against one owner window and one shared dialog procedure. DialogBox returns only
// when the dialog has ended, so what the user will do is queued beforehand with ScriptNextDialog
// and played inside the modal loop. The procedure writes to `log` and `name`, which the tests read
// after the call.
class Modal : public DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    UseTemplates(kRename);
    owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 500, 400});
    // Settles the owner and throws away what its creation logged, so that a test's log begins with
    // its own dialog.
    win::RunPending();
    TakeLog();
  }
  // The dialog procedure of the rename dialog: logs, and ends on OK with
  // the name unless the name is empty.
  DLGPROC Proc() {
    // The closure holds just `this`, so separate calls of Proc give procedures that share the same
    // `log` and `name`. That is what lets nested dialogs use it.
    return [this](HWND dlg, UINT m, WPARAM w, LPARAM l) -> BOOL {
      if (m == WM_INITDIALOG) {
        // wParam is the window of the control about to get the focus, and lParam is the creation
        // parameter. Returning TRUE lets the dialog manager set that focus.
        log.push_back("dlg:INITDIALOG " + std::to_string(GetDlgCtrlID(w)) + " " + std::to_string(l));
        return TRUE;
      }
      if (m != WM_COMMAND) return FALSE;
      log.push_back("dlg:" + CommandText(w, l));
      if (w == IDOK) {
        name = TextOf(GetDlgItem(dlg, 101));
        // With an empty name EndDialog is not called and the dialog stays open. The command still
        // counts as handled, so TRUE is returned either way.
        if (!name.empty()) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (w == IDCANCEL) EndDialog(dlg, IDCANCEL);
      return TRUE;
    };
  }
  std::vector<std::string> DialogAndOwnerLog() {
    std::vector<std::string> out;
    // TakeLog also empties the log, so a second call returns only what came since. The rfind from
    // position 0 is a test for the prefix "dlg:".
    for (const std::string& s : TakeLog())
      if (s.rfind("dlg:", 0) == 0 || s == "owner:ENABLE" || s == "owner:ACTIVATE") out.push_back(s);
    return out;
  }
  HWND owner = 0;
  std::string name{};
};

TEST_F(Modal, LifeOfAModalDialog) {
  HWND seenDialog = 0;
  // Look runs while the dialog is open, the one time at which the disabled owner and the first
  // focus can be checked. The selection from 0 to 3 is the whole of "old".
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) {
                              seenDialog = dlg;
                              EXPECT_FALSE(IsWindowEnabled(owner));
                              EXPECT_EQ(GetActiveWindow(), dlg);
                              EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
                              EXPECT_EQ(SendDlgItemMessage(dlg, 101, EM_GETSEL, 0, 0), MAKELONG(0, 3));
                            })
                            .Fill(101, "Jo")
                            .Click(IDOK));
  EXPECT_EQ(DialogBoxParam(0, 300, owner, Proc(), 77), IDOK);
  EXPECT_EQ(name, "Jo");
  // The order is part of the test. Fill deletes the old text and types two letters, which makes
  // three changes, each reported as an EN_UPDATE and EN_CHANGE pair. The owner must be enabled
  // before the dialog is destroyed, or the activation could not go back to it.
  const std::vector<std::string> expected = {
      "owner:ENABLE",                  // disabled for the dialog's life
      "dlg:INITDIALOG 101 77",         // the first tab stop, the parameter
      "owner:ACTIVATE",                // the dialog takes the activation
      "dlg:COMMAND 101 EN_SETFOCUS",   // and gives the focus to the first tab stop
      "dlg:COMMAND 101 EN_UPDATE",     // Delete of the selected "old"
      "dlg:COMMAND 101 EN_CHANGE",
      "dlg:COMMAND 101 EN_UPDATE",     // J
      "dlg:COMMAND 101 EN_CHANGE",
      "dlg:COMMAND 101 EN_UPDATE",     // o
      "dlg:COMMAND 101 EN_CHANGE",
      "dlg:COMMAND 101 EN_KILLFOCUS",  // the click on OK takes the focus
      "dlg:COMMAND 1 BN_CLICKED",
      "owner:ENABLE",                  // enabled again before the dialog goes
      "owner:ACTIVATE",                // and active again
  };
  EXPECT_EQ(DialogAndOwnerLog(), expected);
  EXPECT_FALSE(IsWindow(seenDialog));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  // The record outlives the dialog's window. Its controls are in template order: the label, the
  // edit, OK and Cancel.
  ASSERT_EQ(win::DialogsSeen().size(), 1u);
  const win::DialogSeen& seen = win::DialogsSeen()[0];
  EXPECT_EQ(seen.caption, "Rename");
  EXPECT_EQ(seen.result, IDOK);
  ASSERT_EQ(seen.controls.size(), 4u);
  EXPECT_EQ(seen.controls[0].text, "&Name:");
  EXPECT_EQ(seen.controls[1].text, "Jo");
  EXPECT_EQ(seen.controls[2].className, "Button");
}

TEST_F(Modal, RefusedOkKeepsTheDialogOpenAndEscCancels) {
  int looks = 0;
  // The empty name makes the procedure refuse OK. The script goes on with its next step in the
  // same dialog, and Esc then ends it.
  win::ScriptNextDialog(win::DialogScript()
                            .Fill(101, "")
                            .Click(IDOK)
                            .Look([&](HWND dlg) {
                              ++looks;
                              EXPECT_TRUE(IsWindowVisible(dlg));
                              EXPECT_EQ(win::ReadDialog(dlg).controls[1].text, "");
                            })
                            .Key(VK_ESCAPE));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
  // One look shows that the script got past the refused click, and so that OK did not end the
  // dialog.
  EXPECT_EQ(looks, 1);
  EXPECT_EQ(name, "");
  EXPECT_EQ(win::DialogsSeen().at(0).result, IDCANCEL);
}

TEST_F(Modal, EnterPressesTheDefaultButtonAndTheCloseBoxCancels) {
  win::ScriptNextDialog(win::DialogScript().Type("Ann").Key(VK_RETURN));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDOK);
  EXPECT_EQ(name, "Ann");  // typing replaced the selected text

  // WM_CLOSE is posted from within the loop. Default dialog handling turns it into an IDCANCEL
  // command, and the procedure ends the dialog on that.
  win::ScriptNextDialog(win::DialogScript().Look([](HWND dlg) { PostMessage(dlg, WM_CLOSE, 0, 0); }));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
}

TEST_F(Modal, EveryMessageOfTheLoopPassesTheMessageFilter) {
  std::vector<UINT> filtered;
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    EXPECT_EQ(code, MSGF_DIALOGBOX);
    // lParam carries a far pointer to the loop's MSG, which FarPointer turns into one the program
    // can use.
    filtered.push_back(win::FarPointer<MSG>(l)->message);
    return 0;
  }, 0, 0);
  win::ScriptNextDialog(win::DialogScript().Type("a").Key(VK_ESCAPE));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
  UnhookWindowsHookEx(hook);
  // Other messages pass the filter as well, so the test asks just that these three are among them
  // and does not compare the whole list.
  for (UINT m : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), m), filtered.end()) << m;
}

TEST_F(Modal, AFilterThatTakesAMessageKeepsItFromTheDialog) {
  // The filter eats Esc; the script's Enter then ends the dialog with OK.
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [&](int, WPARAM, LPARAM l) -> LRESULT {
    const MSG* m = win::FarPointer<MSG>(l);
    // A non-zero return means that the filter has taken the message. Had Esc come through, the
    // result would be IDCANCEL.
    return m->message == WM_KEYDOWN && m->wParam == VK_ESCAPE ? 1 : 0;
  }, 0, 0);
  win::ScriptNextDialog(win::DialogScript().Key(VK_ESCAPE).Key(VK_RETURN));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDOK);
  UnhookWindowsHookEx(hook);
}

TEST_F(Modal, JournalPlaybackDrivesTheDialog) {
  // The second field packs the scan code above the virtual key: (0x24 << 8) | 'J' is 0x244A. The
  // third is the repeat count.
  const std::vector<EVENTMSG> events = {
      {WM_KEYDOWN, static_cast<UINT>((0x24 << 8) | 'J'), 1, 0}, {WM_KEYUP, static_cast<UINT>((0x24 << 8) | 'J'), 1, 0},
      {WM_KEYDOWN, static_cast<UINT>((0x1C << 8) | VK_RETURN), 1, 0},
      {WM_KEYUP, static_cast<UINT>((0x1C << 8) | VK_RETURN), 1, 0},
  };
  size_t next = 0;
  // Declared before it is assigned because the hook refers to it in order to remove itself.
  HHOOK play = 0;
  play = SetWindowsHookEx(WH_JOURNALPLAYBACK, [&](int code, WPARAM, LPARAM l) -> LRESULT {
    // HC_GETNEXT only reads the current event and may come more than once for it, so the index
    // moves on in HC_SKIP alone. At the fourth skip `next` reaches 4 and the hook is removed, so
    // events[4] is never read.
    if (code == HC_GETNEXT) *win::FarPointer<EVENTMSG>(l) = events[next];
    if (code == HC_SKIP && ++next == events.size()) UnhookWindowsHookEx(play);
    return 0;
  }, 0, 0);
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDOK);
  // No Shift is played, so the J key gives a small letter. It replaces the selected "old".
  EXPECT_EQ(name, "j");
  EXPECT_EQ(next, events.size() - 1);  // the last key-up comes after the dialog, in the main loop
  win::RunPending();
  EXPECT_EQ(next, events.size());
}

TEST_F(Modal, MissingTemplateAndWaitingWithoutScript) {
  // A missing template gives -1, which no button id can be confused with. The owner must not stay
  // disabled after the failure. CreateDialog reports the same case with a null window.
  EXPECT_EQ(DialogBox(0, 999, owner, Proc()), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(CreateDialog(0, 999, owner, Proc()), 0);

  expectStall = true;  // nothing would ever end it: the wait fails, as cancelled
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
  EXPECT_EQ(stalls, 1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG m;
  // The message range holds WM_QUIT alone, and PM_NOREMOVE looks without taking anything.
  EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // no quit left behind
}

TEST_F(Modal, QuitInsideTheDialogEndsItAndStaysForTheMainLoop) {
  win::ScriptNextDialog(win::DialogScript().Look([](HWND) { PostQuitMessage(3); }));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
  MSG m;
  // GetMessage returns zero for the quit message, and its exit code, 3, arrives in wParam.
  ASSERT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.wParam, 3);
}

TEST_F(Modal, ScriptsGoToNestedDialogsInTheOrderTheyOpen) {
  int inner = 0;
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) { inner = DialogBox(0, 300, dlg, Proc()); })
                            .Key(VK_ESCAPE));
  win::ScriptNextDialog(win::DialogScript().Fill(101, "inner").Key(VK_RETURN));
  EXPECT_EQ(DialogBox(0, 300, owner, Proc()), IDCANCEL);
  EXPECT_EQ(inner, IDOK);
  // The outer dialog is cancelled, and the procedure sets `name` on OK alone, so the inner
  // dialog's text remains.
  EXPECT_EQ(name, "inner");
  ASSERT_EQ(win::DialogsSeen().size(), 2u);
  EXPECT_EQ(win::DialogsSeen()[0].result, IDOK);  // the inner one ended first
}

// A dialog that opened before anyone wrote its script (a program's own
// dialog at its start) takes the first script queued while it waits.
TEST_F(Modal, ADialogOpenedWithoutAScriptTakesOneQueuedWhileItWaits) {
  // A private message number, kept clear of WM_USER and WM_USER + 1, which dialogs use for
  // DM_GETDEFID and DM_SETDEFID.
  constexpr UINT kLate = WM_USER + 5;
  DLGPROC proc = [this](HWND dlg, UINT m, WPARAM w, LPARAM l) -> BOOL {
    if (m == WM_INITDIALOG) {
      // A posted message is delivered once the modal loop runs, so the script is queued when the
      // dialog has already opened without one.
      PostMessage(dlg, kLate, 0, 0);
      return TRUE;
    }
    if (m == kLate) {
      win::ScriptNextDialog(win::DialogScript().Fill(101, "late").Click(IDOK));
      return TRUE;
    }
    return Proc()(dlg, m, w, l);
  };
  EXPECT_EQ(DialogBox(0, 300, owner, proc), IDOK);
  EXPECT_EQ(name, "late");
  EXPECT_EQ(win::PendingDialogScripts(), 0u);
}

TEST_F(Modal, ModelessDialogRunsInTheMainLoop) {
  HWND dlg = CreateDialogParam(0, 300, owner, Proc(), 5);
  ASSERT_NE(dlg, 0);
  EXPECT_FALSE(IsWindowVisible(dlg));  // the template has no WS_VISIBLE
  EXPECT_TRUE(IsWindowEnabled(owner));
  ShowWindow(dlg, SW_SHOW);
  win::RunPending();
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
  user.Type("X");
  user.Press(VK_RETURN);
  MSG m;
  // A modeless dialog has no loop of its own. IsDialogMessage has to be called here for Enter to
  // press OK, which ends the dialog with "X" as the name.
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
    if (!IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  EXPECT_EQ(name, "X");
  EXPECT_FALSE(IsWindowVisible(dlg));  // EndDialog hides a modeless dialog
  EXPECT_TRUE(IsWindow(dlg));
  // EndDialog does not destroy a modeless dialog, so its owner does that.
  DestroyWindow(dlg);
  EXPECT_FALSE(win::IsDialog(dlg));
}

TEST_F(Modal, DialogUnitsFollowTheTemplateFont) {
  UseTemplates(R"(
[dialog 1]
rect 0 0 100 50
style WS_POPUP | WS_VISIBLE
font 12 "Fixed"
control 7 button "B" 4 8 40 16
[dialog 2]
rect 0 0 100 50
style WS_POPUP | WS_VISIBLE
)");
  HWND withFont = CreateDialog(0, 1, 0, nullptr);
  HWND system = CreateDialog(0, 2, 0, nullptr);
  ASSERT_NE(withFont, 0);
  ASSERT_NE(system, 0);
  LONG units = GetDialogBaseUnits();
  // Four horizontal units make one base width and eight vertical units one base height. So {4, 8,
  // 44, 24} maps to 1 and 11 widths and to 1 and 3 heights.
  RECT r{4, 8, 44, 24};
  MapDialogRect(system, &r);
  EXPECT_EQ(r, (RECT{LOWORD(static_cast<DWORD>(units)), HIWORD(static_cast<DWORD>(units)),
                     11 * LOWORD(static_cast<DWORD>(units)), 3 * HIWORD(static_cast<DWORD>(units))}));
  RECT c;
  GetClientRect(system, &c);
  // The template's width of 100 units is 100 / 4 = 25 base widths, and it applies to the client
  // area, not to the outer window.
  EXPECT_EQ(c.right, 25 * LOWORD(static_cast<DWORD>(units)));
  // A 12-point font at 96 pixels an inch is 16 pixels high on the fixed device.
  RECT f{0, 0, 4, 8};
  MapDialogRect(withFont, &f);
  EXPECT_EQ(f.bottom, 16);
  HWND button = GetDlgItem(withFont, 7);
  EXPECT_EQ(static_cast<HFONT>(SendMessage(button, WM_GETFONT, 0, 0)) != 0, true);
  RECT b;
  GetWindowRect(button, &b);
  // GetWindowRect answers in screen coordinates, so the client's origin is taken off. The button's
  // y of 8 units is one character height, 16 pixels.
  POINT origin{0, 0};
  ClientToScreen(withFont, &origin);
  EXPECT_EQ(b.top - origin.y, 16);
}

TEST_F(Modal, CentringAndPlacementOnTheScreen) {
  UseTemplates(R"(
[dialog 1]
rect 0 0 100 50
style WS_POPUP | WS_CAPTION | 0x0800
[dialog 2]
rect 2000 2000 100 50
style WS_POPUP | WS_CAPTION
)");
  HWND centred = CreateDialog(0, 1, owner, nullptr);
  RECT d, o;
  GetWindowRect(centred, &d);
  GetWindowRect(owner, &o);
  // The sum of two opposite edges is twice the centre, so nothing is lost by halving. A difference
  // of 1 allows for half a pixel of rounding.
  EXPECT_LE(std::abs((d.left + d.right) - (o.left + o.right)), 1);
  EXPECT_LE(std::abs((d.top + d.bottom) - (o.top + o.bottom)), 1);
  HWND far = CreateDialog(0, 2, owner, nullptr);
  GetWindowRect(far, &d);
  // Placed at 2000 units, the dialog would lie off the screen. It is moved back until its right
  // and bottom edges meet the screen's.
  EXPECT_EQ(d.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(d.bottom, GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace

namespace {

TEST_F(Modal, TheScriptedUserChoosesListAndComboItems) {
  UseTemplates(R"(
[dialog 310]
rect 0 0 200 120
style WS_POPUP | WS_CAPTION
caption "Languages"
control 110 listbox "" 4 4 80 40 LBS_STANDARD | WS_TABSTOP
control 120 combobox "" 100 4 80 60 CBS_DROPDOWNLIST | WS_TABSTOP
control 1 button "OK" 100 90 40 14 BS_DEFPUSHBUTTON | WS_TABSTOP
)");
  std::vector<std::string> chosen;
  DLGPROC proc = [&](HWND dlg, UINT m, WPARAM w, LPARAM) -> BOOL {
    if (m == WM_INITDIALOG) {
      for (int i = 0; i < 12; ++i) {  // more than the list shows at once
        std::string s = "lang" + std::to_string(10 + i);
        // The string's address is lent for the message and passed as a token in lParam. The loan
        // has to live until SendDlgItemMessage has returned, hence its place inside the loop.
        win::PointerLoan loan(s.c_str());
        SendDlgItemMessage(dlg, 110, LB_ADDSTRING, 0, loan.Token());
      }
      for (const char* s : {"German", "English", "French"}) {
        win::PointerLoan loan(s);
        SendDlgItemMessage(dlg, 120, CB_ADDSTRING, 0, loan.Token());
      }
      return TRUE;
    }
    if (m == WM_COMMAND && w == IDOK) {
      chosen.push_back(std::to_string(SendDlgItemMessage(dlg, 110, LB_GETCURSEL, 0, 0)));
      chosen.push_back(dlgtest::TextOf(GetDlgItem(dlg, 120)));
      EndDialog(dlg, IDOK);
    }
    return m == WM_COMMAND;
  };
  win::ScriptNextDialog(win::DialogScript().Choose(110, "lang20").Choose(120, "French").Click(IDOK));
  EXPECT_EQ(DialogBox(0, 310, owner, proc), IDOK);
  // The strings run from lang10 to lang21, so "lang20" is at index 10 counted from zero.
  EXPECT_EQ(chosen, (std::vector<std::string>{"10", "French"}));
  const win::DialogSeen& seen = win::DialogsSeen().at(0);
  EXPECT_EQ(seen.controls[0].items.size(), 12u);
  EXPECT_EQ(seen.controls[0].selected, 10);
  EXPECT_EQ(seen.controls[1].items, (std::vector<std::string>{"German", "English", "French"}));  // not sorted
  EXPECT_EQ(seen.controls[1].selected, 2);
}

}  // namespace

namespace {

TEST_F(Modal, EndingInsideInitDialogNeverWaits) {
  DLGPROC proc = [](HWND dlg, UINT m, WPARAM, LPARAM l) -> BOOL {
    // Ends the dialog with the creation parameter as its result. DialogBoxParam must notice this
    // before it waits, and so needs no script.
    if (m == WM_INITDIALOG) EndDialog(dlg, static_cast<int>(l));
    return m == WM_INITDIALOG;
  };
  EXPECT_EQ(DialogBoxParam(0, 300, owner, proc, 42), 42);  // no script, no stall
  EXPECT_EQ(stalls, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(EndDialog(owner, 1));  // not a dialog
}

TEST_F(Modal, APasswordReadsAsItsMarks) {
  UseTemplates(R"(
[dialog 320]
rect 0 0 100 40
style WS_POPUP | WS_VISIBLE
control 10 edit "secret" 4 4 60 12 ES_PASSWORD
)");
  HWND dlg = CreateDialog(0, 320, owner, nullptr);
  ASSERT_NE(dlg, 0);
  // ReadDialog gives what a user would see: six marks for the six characters of the text.
  EXPECT_EQ(win::ReadDialog(dlg).controls.at(0).text, "******");
  EXPECT_EQ(TextOf(GetDlgItem(dlg, 10)), "secret");  // the program reads the text itself
}

}  // namespace
