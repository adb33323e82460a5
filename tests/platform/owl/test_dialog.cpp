// Dialogs and their control objects: a modal dialog's life with a transfer
// buffer, CanClose refusing OK, Cancel asking nothing, the module's
// ExecDialog, and a modeless dialog taking the keyboard.
#include <cstring>

#include "owl_test_support.h"
#include "platform/owl/control.h"
#include "platform/owl/dialog.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"

using owltest::Log;
using owltest::OwlFrameTest;

namespace {

using owltest::kInstance;

// The ids here are the ones the tests use: 1 and 2 are IDOK and IDCANCEL, 101 to 103 are the entry
// dialog's own controls. Dialog 301 has no button at all, so Enter and Escape find nothing to
// press there. The class line of 302 must keep the same text as AboutDialog::GetClassName.
constexpr char kTemplates[] = R"(
[dialog 300]
rect 10 10 170 90
style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
caption "Entry"
control -1 static "&Name:" 4 8 30 8
control 101 edit "" 40 6 100 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
control 102 button "&Keep" 40 22 60 10 BS_AUTOCHECKBOX | WS_TABSTOP
control 103 button "&More" 100 22 60 10 WS_TABSTOP
control 1 button "OK" 20 60 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
control 2 button "Cancel" 80 60 50 14 WS_TABSTOP
[dialog 301]
rect 10 10 100 40
style WS_POPUP | WS_CAPTION
caption "Bare"
control 101 edit "" 4 6 80 12 WS_BORDER | WS_TABSTOP
[dialog 302]
rect 10 10 100 40
style WS_POPUP | WS_CAPTION
caption "Own class"
class "OwlTest_About"
control 1 button "OK" 20 20 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
)";

// The buffer in the creation order of the control objects: edit, check
// box (placed after a padding byte, as the record lays it out).
struct EntryData {
  // Room for six characters and the terminator. The seven bytes end at an odd offset, so the WORD
  // after them starts at offset 8.
  char name[7] = {};
  WORD keep = 0;
};

class EntryDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  // Both `data` and `deleted` are kept as pointers, so they must outlive the dialog. The flag is
  // optional and is written only by the destructor.
  EntryDialog(TWindowsObject* parent, EntryData* data, Log& log, bool* deleted = nullptr)
      : TDialog(parent, 300), log_(log), deleted_(deleted) {
    // The control objects must be made in the order of EntryData's members, since the transfer
    // walks them in creation order. The edit's size comes from the same member, which ties its
    // text limit to the buffer.
    name = new TEdit(this, 101, sizeof data->name);
    keep = new TCheckBox(this, 102, nullptr);
    TransferBuffer = data;
  }
  ~EntryDialog() override {
    if (deleted_) *deleted_ = true;
  }
  // The base call has to come first: the name is read back only to show that the buffer's text is
  // already in the edit by then.
  void SetupWindow() override {
    TDialog::SetupWindow();
    char text[16] = {};
    name->GetText(text, sizeof text);
    log_.push_back(std::string("setup, name shows '") + text + "'");
  }
  // An empty name refuses the close. The log entry records each time the question is asked, which
  // is how the tests tell endings that ask (OK, button 103) from Cancel, which doesn't.
  BOOL CanClose() override {
    char text[16] = {};
    name->GetText(text, sizeof text);
    log_.push_back(std::string("CanClose '") + text + "'");
    return text[0] ? TRUE : FALSE;
  }
  // Runs for a notification from button 103. The high word of lParam is the notification code, 0
  // for a click. CloseWindow still asks CanClose, and its argument becomes the result of the modal
  // call.
  void More(TMessage& msg) {
    log_.push_back("more, code " + std::to_string(msg.LP.Hi));
    CloseWindow(103);
  }
  TEdit* name = nullptr;
  TCheckBox* keep = nullptr;

 private:
  Log& log_;
  bool* deleted_ = nullptr;
};
// Only button 103 gets an entry of its own. OK and Cancel are found through the chained table of
// TDialog, so dropping that link would take their handling away.
const TResponseTable& EntryDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {Response(ID_FIRST + 103, &EntryDialog::More)});
  return table;
}

class Dialogs : public OwlFrameTest {
 protected:
  // The templates are installed as the resources before any test makes a dialog. A parse failure
  // leaves SetUp at once, so no frame is made in that case.
  void SetUp() override {
    OwlFrameTest::SetUp();
    win::ResetDialogScripts();
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    ASSERT_TRUE(win::ParseResources(kTemplates, "test.res", set, errors));
    win::UseResourcesForTest(std::move(set));
    MakeFrame();
  }
  // Puts the program's own resources back, so that later tests don't find the templates of this
  // file.
  void TearDown() override {
    OwlFrameTest::TearDown();
    win::ResetDialogScripts();
    win::UseProgramResources();
  }
};

TEST_F(Dialogs, OkIsRefusedByCanCloseThenEndsWithTheBufferFilled) {
  EntryData data;
  std::strcpy(data.name, "Old");
  data.keep = BST_CHECKED;
  // The dialog can live on the stack because Execute, unlike ExecDialog, doesn't delete it. That
  // also lets the test look at HWindow after the end.
  EntryDialog dialog(frame, &data, log);
  // The script must be queued before Execute, which returns only when the dialog has ended. Its
  // lambdas run inside that call, so capturing locals by reference works.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) {
                              log.push_back("keep shows " + std::to_string(IsDlgButtonChecked(dlg, 102)));
                            })
                            .Fill(101, "")
                            .Click(IDOK)
                            .Look([&](HWND dlg) { log.push_back("still open " + std::to_string(IsWindow(dlg))); })
                            .Fill(101, "Neuer Name")  // longer than the buffer's room: the edit limits it
                            .Check(102, false)
                            .Click(IDOK));
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(Take(), (Log{"setup, name shows 'Old'", "keep shows 1", "CanClose ''", "still open 1",
                         "CanClose 'Neuer '"}));
  // The field takes 7 - 1 = 6 characters, so "Neuer Name" arrives as "Neuer " with its trailing
  // space.
  EXPECT_STREQ(data.name, "Neuer ");
  EXPECT_EQ(data.keep, BST_UNCHECKED);
  EXPECT_EQ(dialog.HWindow, 0);
}

TEST_F(Dialogs, EndingsByButtonTable) {
  struct Case {
    const char* what;
    win::DialogScript script;
    int result;
    Log log;
    const char* name;  // the buffer afterwards
  };
  // Each script types over "Old", so the last column shows whether the controls were copied back:
  // both cancelling rows leave "Old", the two others store the new text. Enter reaches OK because
  // the template marks it BS_DEFPUSHBUTTON.
  const Case cases[] = {
      {"cancel asks nothing and keeps the buffer", win::DialogScript().Fill(101, "x").Click(IDCANCEL), IDCANCEL,
       {"setup, name shows 'Old'"}, "Old"},
      {"escape is cancel", win::DialogScript().Fill(101, "x").Key(VK_ESCAPE), IDCANCEL,
       {"setup, name shows 'Old'"}, "Old"},
      {"enter is the default button", win::DialogScript().Fill(101, "y").Key(VK_RETURN), IDOK,
       {"setup, name shows 'Old'", "CanClose 'y'"}, "y"},
      {"a button of the dialog's own ends with its id", win::DialogScript().Fill(101, "z").Click(103), 103,
       {"setup, name shows 'Old'", "more, code 0", "CanClose 'z'"}, "z"},
  };
  for (const Case& c : cases) {
    EntryData data;
    std::strcpy(data.name, "Old");
    win::ScriptNextDialog(c.script);
    // The dialog comes from `new` since ExecDialog deletes it; the buffer stays with the test and
    // can be checked afterwards.
    EXPECT_EQ(app->ExecDialog(new EntryDialog(frame, &data, log)), c.result) << c.what;
    EXPECT_EQ(Take(), c.log) << c.what;
    EXPECT_STREQ(data.name, c.name) << c.what;
  }
}

TEST_F(Dialogs, EnterAndEscapeEndADialogWithoutButtons) {
  struct Case {
    BYTE key;
    int result;
  };
  for (const Case& c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}}) {
    win::ScriptNextDialog(win::DialogScript().Key(c.key));
    // The key is widened to int so that a failure prints its number and not a control character.
    EXPECT_EQ(app->ExecDialog(new TDialog(frame, 301)), c.result) << int{c.key};
  }
}

// A dialog of a window class of its own: registered on first use with the
// dialog manager's processing.
class AboutDialog : public TDialog {
 public:
  AboutDialog(TWindowsObject* parent) : TDialog(parent, 302) {}
  // Must be the class named in template 302, or the dialog would ask for a class that isn't the
  // one registered here.
  LPCSTR GetClassName() override { return "OwlTest_About"; }
};

TEST_F(Dialogs, ADialogOfItsOwnClass) {
  std::string seenClass;
  // The class name has to be read while the script runs, as the window no longer exists once
  // ExecDialog returns.
  win::ScriptNextDialog(win::DialogScript()
                            .Look([&](HWND dlg) {
                              char name[32] = {};
                              ::GetClassName(dlg, name, sizeof name);
                              seenClass = name;
                            })
                            .Key(VK_RETURN));
  EXPECT_EQ(app->ExecDialog(new AboutDialog(frame)), IDOK);
  EXPECT_EQ(seenClass, "OwlTest_About");
  WNDCLASS wc;
  // The class stays registered after its dialog has gone. DLGWINDOWEXTRA is the extra window
  // storage the dialog manager needs in a class that isn't its own.
  ASSERT_TRUE(GetClassInfo(kInstance, "OwlTest_About", &wc));
  EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
}

TEST_F(Dialogs, ExecDialogDeletesTheDialogAndAMissingTemplateAnswersMinusOne) {
  EntryData data;
  bool deleted = false;
  win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
  EXPECT_EQ(app->ExecDialog(new EntryDialog(frame, &data, log, &deleted)), IDCANCEL);
  EXPECT_TRUE(deleted);
  // The deleted dialog must also have left its parent's list of children, or the frame would keep
  // a dangling pointer.
  EXPECT_TRUE(frame->Children().empty());
  // No template has the id 999, so the window can't be made and the answer is -1, the same as for
  // a null dialog.
  EXPECT_EQ(app->ExecDialog(new TDialog(frame, 999)), -1);
  EXPECT_EQ(app->ExecDialog(nullptr), -1);
}

TEST_F(Dialogs, AModelessDialogTakesTheKeyboardWhileActive) {
  EntryData data;
  std::strcpy(data.name, "Old");
  auto* dialog = new EntryDialog(frame, &data, log);
  ASSERT_EQ(app->MakeWindow(dialog), dialog);
  ShowWindow(dialog->HWindow, SW_SHOW);
  SetActiveWindow(dialog->HWindow);
  // Activation alone sets the keyboard handler; nothing in the test assigns it.
  EXPECT_EQ(app->KBHandlerWnd, dialog);
  HWND edit = GetDlgItem(dialog->HWindow, 101);
  SetFocus(edit);
  // Tab goes through the application's step to the dialog manager.
  win::ScriptedUser().Press(VK_TAB);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A message the application has taken must not be dispatched as well, or the Tab would be
    // handled twice.
    if (!app->ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // From edit 101 the next control with WS_TABSTOP is check box 102.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog->HWindow, 102));
  SetActiveWindow(frame->HWindow);
  EXPECT_EQ(app->KBHandlerWnd, nullptr);
  // Closing a modeless dialog deletes it.
  bool gone = false;
  auto* second = new EntryDialog(frame, &data, log, &gone);
  ASSERT_EQ(app->MakeWindow(second), second);
  // The 16-bit packing of WM_COMMAND: the id in wParam, the control's window in the low word of
  // lParam and the notification code in the high word. After this call `second` points to a
  // deleted object, so only the flag may be read.
  SendMessage(second->HWindow, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(second->HWindow, IDCANCEL), BN_CLICKED));
  EXPECT_TRUE(gone);
}

}  // namespace
