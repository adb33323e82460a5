// Tabbed dialogs driven by the scripted user: both pages' controls go into
// their buffers on OK whichever page is in front, Cancel keeps the buffers,
// a page that refuses comes to the front and keeps the dialog open, a
// page's posted command reaches the dialog, Help asks for the page's
// context; and one picture of the dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/dusmora/tabdialog.h"
#include "platform/owl/application.h"
#include "platform/owl/control.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/res_parse.h"
#include "platform/win/script.h"
#include "platform/win/tabstrip.h"

namespace {

using win::DialogScript;

// The frame 1700 has no controls of its own; the pages are child dialogs, each with its own OK,
// Cancel and Help. The page classes ask for 701 and 702, and the language base 1000 set in SetUp
// leads them to 1701 and 1702.
constexpr const char kTemplates[] = R"(
[dialog 1700]
rect 20 20 120 40
style WS_POPUP | WS_CAPTION | DS_MODALFRAME
caption "Alignment"
[dialog 1701]
rect 0 0 180 70
style WS_CHILD
control 101 button "Confirm &all steps" 6 6 100 12 BS_AUTOCHECKBOX | WS_TABSTOP
control 102 edit "" 6 22 60 12 WS_BORDER | WS_TABSTOP
control 811 button "&Save" 124 6 50 14 WS_TABSTOP
control 1 button "OK" 124 22 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
control 2 button "Cancel" 124 38 50 14 WS_TABSTOP
control 998 button "&Help" 124 54 50 14 WS_TABSTOP
[dialog 1702]
rect 0 0 180 56
style WS_CHILD
control 201 edit "" 6 6 60 12 WS_BORDER | WS_TABSTOP
control 1 button "OK" 124 6 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
control 2 button "Cancel" 124 22 50 14 WS_TABSTOP
control 998 button "&Help" 124 38 50 14 WS_TABSTOP
)";

// The layout must follow the order in which OptionsPage creates its controls: a WORD for the check
// box, then the text of the edit field with its full size. Swapping members or adding one shifts
// what the transfer reads and writes.
struct OptionsBuffer {
  WORD all = 0;
  char text[20] = {};
};
struct NumberBuffer {
  char number[8] = {};
};

// The page keeps a pointer to the caller's buffer, so the buffer must outlive the dialog. The 71
// given to the base class is the number the Help test expects back as the context.
class OptionsPage : public ct_TabPage {
  OWL_RESPONSE_TABLE
 public:
  OptionsPage(ct_TabDialog* parent, OptionsBuffer* buffer) : ct_TabPage(parent, 701, 71, 1, 0) {
    // The order of creation is the order of transfer and has to match OptionsBuffer.
    new TCheckBox(this, 101, nullptr);
    new TEdit(this, 102, sizeof buffer->text);
    TransferBuffer = buffer;
  }
  // The page's Save button does no work itself; it posts the same command to the dialog, which
  // handles it after this handler has returned.
  void CmSave(TMessage&) { PostMessage(Parent->HWindow, WM_COMMAND, 811, 0); }
};

const TResponseTable& OptionsPage::ResponseTable() {
  // The base table is passed as the parent, so commands not listed here, such as OK and Help,
  // still reach the handlers of ct_TabPage.
  static const TResponseTable table(&ct_TabPage::ResponseTable(), {Response(ID_FIRST + 811, &OptionsPage::CmSave)});
  return table;
}

// The second page, with one edit field and a rule of its own for closing. Its context number is
// 70.
class NumberPage : public ct_TabPage {
 public:
  NumberPage(ct_TabDialog* parent, NumberBuffer* buffer) : ct_TabPage(parent, 702, 70, 1, 0) {
    edit = new TEdit(this, 201, sizeof buffer->number);
    TransferBuffer = buffer;
  }
  // Refuses the text "bad" and accepts anything else, an empty field included, which lets a test
  // make OK fail at will. The dialog asks this page even when the other one is in front.
  BOOL CanClose() override {
    char text[16] = {};
    edit->GetText(text, sizeof text);
    return std::strcmp(text, "bad") != 0;
  }
  TEdit* edit = nullptr;
};

// The dialog under test: it creates both pages in its constructor, and the start letter, 'O' or
// 'N', picks the one in front. It also keeps a record of hook calls and saves for the tests to
// read after Execute.
class Dialog : public ct_TabDialog {
  OWL_RESPONSE_TABLE
 public:
  Dialog(char start, OptionsBuffer* a, NumberBuffer* b) : ct_TabDialog(nullptr, 1700), start_(start) {
    options = new OptionsPage(this, a);
    numbers = new NumberPage(this, b);
  }
  void SetupWindow() override {
    // The base class goes first, because the pages and their tabs are added to a window that must
    // already be set up. The order of the AddPage calls gives the tab indexes, 0 for options and 1
    // for numbers, and ShowPages comes once both are in.
    ct_TabDialog::SetupWindow();
    AddPage(options, "O&ptions", 0, start_ == 'O', 100);
    AddPage(numbers, "&Numbers", 0, start_ == 'N', 100);
    ShowPages();
  }
  // Records the number and passes it on, so the base class still does its work. The refusal test
  // sees 2 for the page at tab index 1, so this number counts from one, unlike GetSelectedPage.
  void PageHookA(int page) override {
    hooked.push_back(page);
    ct_TabDialog::PageHookA(page);
  }
  // Counts the commands that arrive from the page's Save button, to show that one press gives one
  // command.
  void CmSave(TMessage&) { ++saves; }
  OptionsPage* options = nullptr;
  NumberPage* numbers = nullptr;
  std::vector<int> hooked{};
  int saves = 0;

 private:
  char start_ = 'O';
};

const TResponseTable& Dialog::ResponseTable() {
  static const TResponseTable table(&ct_TabDialog::ResponseTable(), {Response(ID_FIRST + 811, &Dialog::CmSave)});
  return table;
}

// Each test gets fresh window state, the templates above and an application object. The dialogs
// run inside Execute, driven by scripts that must be queued before that call.
class TabDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::ResetDialogScripts();
    // A dialog left waiting with nothing more to do is reported as a failure of the test.
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    win::ResourceSet set;
    std::vector<win::ResourceError> errors;
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with half-read
    // templates.
    ASSERT_TRUE(win::ParseResources(kTemplates, "tabs.res", set, errors));
    win::UseResourcesForTest(std::move(set));
    win::SetLanguageBase(1000);
    app = std::make_unique<TApplication>("Test", 1, 0, "", SW_SHOW);
  }
  void TearDown() override {
    // The application goes first, while the resources and window state it was created with are
    // still in place.
    app.reset();
    // One test installs a help handler that refers to its local variables; left in place, it would
    // be called with those gone.
    dusmora::SetTabPageHelp(nullptr);
    win::SetLanguageBase(0);
    win::UseProgramResources();
    win::ResetDialogScripts();
    win::ResetForTest();
  }
  // Clicks the tab of page `index` as a user would.
  static void ClickTab(HWND dialog, int index) {
    HWND strip = GetDlgItem(dialog, ct_TabDialog::kStripId);
    RECT r{};
    // The message carries the address of r as a token from the loan, so the loan has to live until
    // SendMessage has returned and the strip has filled in the rectangle.
    win::PointerLoan loan(&r);
    ASSERT_TRUE(SendMessage(strip, TSM_GETITEMRECT, static_cast<WPARAM>(index), loan.Token()));
    // Clicks the middle of the tab, so the result does not depend on the width the text needs.
    win::ScriptedUser().Click(strip, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Finds a page by a control on it: the first child dialog with that id decides, and its
  // visibility is the answer. The id must be unique to one page, as 101 and 201 are; OK, Cancel
  // and Help exist on both.
  static bool Shows(HWND dialog, int controlId) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (win::IsDialog(c) && GetDlgItem(c, controlId)) return IsWindowVisible(c);
    return false;
  }
  std::unique_ptr<TApplication> app{};
  win::ScriptedUser user{};
};

TEST_F(TabDialogs, OkStoresEveryPageAlsoTheOneNeverInFront) {
  OptionsBuffer a;
  NumberBuffer b;
  // A value to start with shows whether the page never brought to the front was filled from its
  // buffer; an unfilled field would come back empty and wipe out the "5".
  std::strcpy(b.number, "5");
  Dialog dlg('O', &a, &b);
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND d) {
                              EXPECT_TRUE(Shows(d, 101));
                              EXPECT_FALSE(Shows(d, 201));
                              EXPECT_EQ(SendDlgItemMessage(d, ct_TabDialog::kStripId, TSM_GETCOUNT, 0, 0), 2);
                            })
                            .Check(101)
                            .Fill(102, "Alpha")
                            .Click(IDOK));
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_EQ(a.all, BST_CHECKED);
  EXPECT_STREQ(a.text, "Alpha");
  EXPECT_STREQ(b.number, "5");  // the hidden page's control went back into its buffer unchanged
}

TEST_F(TabDialogs, TheOtherTabShowsItsPageAndItsOkActsOnTheWholeDialog) {
  OptionsBuffer a;
  NumberBuffer b;
  Dialog dlg('O', &a, &b);
  win::ScriptNextDialog(DialogScript()
                            .Fill(102, "Beta")
                            .Look([](HWND d) { ClickTab(d, 1); })
                            .Look([&](HWND d) {
                              EXPECT_TRUE(Shows(d, 201));
                              EXPECT_FALSE(Shows(d, 101));
                              // The index counts from zero in the order of the AddPage calls, so
                              // the numbers page is 1.
                              EXPECT_EQ(dlg.GetSelectedPage(), 1);
                            })
                            .Fill(201, "42")
                            .Click(IDOK));
  // This OK is the button on the numbers page, yet "Beta" from the hidden options page must be
  // stored as well.
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_STREQ(a.text, "Beta");
  EXPECT_STREQ(b.number, "42");
  // What the user saw at the end: both pages' controls, the hidden page's not visible.
  ASSERT_EQ(win::DialogsSeen().size(), 1u);
  std::vector<std::string> texts;
  // The record of a closed dialog can still be read after Execute, with the controls of both pages
  // and their visibility.
  for (const win::ControlSeen& c : win::DialogsSeen()[0].controls)
    if (c.id == 102 || c.id == 201) texts.push_back(c.text + (c.visible ? "" : " (hidden)"));
  EXPECT_EQ(texts, (std::vector<std::string>{"Beta (hidden)", "42"}));
}

TEST_F(TabDialogs, CancelLeavesTheBuffers) {
  OptionsBuffer a;
  std::strcpy(a.text, "kept");
  NumberBuffer b;
  // Starts on the second page, which also shows that the page in front need not be the first one
  // added.
  Dialog dlg('N', &a, &b);
  win::ScriptNextDialog(DialogScript()
                            .Look([](HWND d) { EXPECT_TRUE(Shows(d, 201)); })
                            .Fill(201, "99")
                            .Click(IDCANCEL));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_STREQ(a.text, "kept");
  EXPECT_STREQ(b.number, "");
}

TEST_F(TabDialogs, ARefusingPageComesToTheFrontAndTheDialogStaysOpen) {
  OptionsBuffer a;
  NumberBuffer b;
  Dialog dlg('N', &a, &b);
  win::ScriptNextDialog(DialogScript()
                            .Fill(201, "bad")
                            .Look([](HWND d) { ClickTab(d, 0); })
                            .Click(IDOK)  // the options page's OK
                            .Look([&](HWND d) {
                              EXPECT_TRUE(IsWindowVisible(d));
                              EXPECT_TRUE(Shows(d, 201));
                              // The refusal called the hook once, for the numbers page. Neither
                              // the start nor the click on the other tab left an entry.
                              EXPECT_EQ(dlg.hooked, (std::vector<int>{2}));
                            })
                            .Fill(201, "7")
                            .Click(IDOK));
  EXPECT_EQ(dlg.Execute(), IDOK);
  EXPECT_STREQ(b.number, "7");
}

TEST_F(TabDialogs, APagesPostedCommandReachesTheDialogAndHelpAsksForThePagesContext) {
  OptionsBuffer a;
  NumberBuffer b;
  Dialog dlg('O', &a, &b);
  std::vector<int> contexts;
  // The posted save command must be handled before the dialog ends, or the count below would be 0.
  win::ScriptNextDialog(DialogScript().Click(811).Click(998).Click(IDCANCEL));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(dlg.saves, 1);
  // With no handler set, Help goes to the help program with the context of the page in front, 71
  // for options.
  ASSERT_EQ(user.Seen().help.size(), 1u);
  EXPECT_EQ(user.Seen().help[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(user.Seen().help[0].data, 71u);

  // Once a handler is set, it gets the page's number in place of the help program: 70, since this
  // dialog starts on the numbers page. The handler stays set after the test, and TearDown clears
  // it.
  dusmora::SetTabPageHelp([&](HWND, int32_t page) { contexts.push_back(page); });
  Dialog again('N', &a, &b);
  win::ScriptNextDialog(DialogScript().Click(998).Click(IDCANCEL));
  again.Execute();
  EXPECT_EQ(contexts, (std::vector<int>{70}));
}

TEST_F(TabDialogs, TheKeyboardReachesThePageShownAndTheTabsByTheirMnemonics) {
  OptionsBuffer a;
  NumberBuffer b;
  Dialog dlg('O', &a, &b);
  auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
  // The focus path is strip, Tab to 101, back with Shift+Tab to the strip and once more to 998,
  // the last control of the page. Controls of the hidden page are not part of the round. Alt+N
  // puts the focus on the strip, so one more Tab is needed before "12" lands in field 201.
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND) { EXPECT_EQ(focusId(), ct_TabDialog::kStripId); })
                            .Key(VK_TAB)
                            .Look([&](HWND) { EXPECT_EQ(focusId(), 101); })  // into the page in front
                            .Key(VK_TAB, true)
                            .Key(VK_TAB, true)
                            .Look([&](HWND) { EXPECT_EQ(focusId(), 998); })  // backwards round the page
                            .Key('N', false, false, true)                    // Alt+N: the "&Numbers" tab
                            .Look([&](HWND d) {
                              EXPECT_TRUE(Shows(d, 201));
                              EXPECT_EQ(focusId(), ct_TabDialog::kStripId);
                            })
                            .Key(VK_TAB)
                            .Type("12")
                            .Key('P', false, false, true)  // Alt+P: back to "O&ptions"
                            .Key('S', false, false, true)  // Alt+S: the page's "&Save"
                            .Key(VK_ESCAPE));
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  // Alt+S finds its button because Alt+P brought the options page back first; the mnemonic belongs
  // to a control on that page.
  EXPECT_EQ(dlg.saves, 1);
  EXPECT_EQ(dlg.GetSelectedPage(), 0);
  EXPECT_STREQ(b.number, "");  // Esc: nothing stored
}

TEST_F(TabDialogs, TheStripAnswersKeysAndTellsItsParent) {
  win::RegisterDialogClasses();
  WNDCLASS wc;
  wc.lpszClassName = "StripParent";
  std::vector<std::string> notes;
  // The parent asks the strip for its selection while the note is being handled, so the list also
  // proves that the new tab is already current when the note is sent. The low word of l is the
  // strip's handle and the high word the notification code.
  wc.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COMMAND && HIWORD(static_cast<DWORD>(l)) == TSN_SELCHANGE)
      notes.push_back(std::to_string(SendMessage(LOWORD(static_cast<DWORD>(l)), TSM_GETCURSEL, 0, 0)));
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(&wc);
  HWND parent = CreateWindow("StripParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 100, 0, 0, 0, nullptr);
  HWND strip = CreateWindow(win::kTabStripClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 300, 24, parent,
                            static_cast<HMENU>(9), 0, nullptr);
  // An empty strip has no selection. The first tab added becomes current by itself, which is why 0
  // is expected after the loop.
  EXPECT_EQ(SendMessage(strip, TSM_GETCURSEL, 0, 0), -1);
  // The temporary loan lasts to the end of the full expression, so the text can be reached during
  // the call. The 60 is a least width, tested further down on the third tab.
  for (const char* t : {"&One", "&Two", "Three"}) SendMessage(strip, TSM_ADDTAB, 60, win::PointerLoan(t).Token());
  EXPECT_EQ(SendMessage(strip, TSM_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(strip, TSM_GETCURSEL, 0, 0), 0);
  SetFocus(strip);
  // From tab 0 the keys lead to 1, to 2, nowhere, and back to 1. The third Right changes nothing
  // and so sends no note.
  for (BYTE vk : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) user.Press(vk);
  win::RunPending();
  EXPECT_EQ(notes, (std::vector<std::string>{"1", "2", "1"}));  // no tab past the last
  // The return value is the selection before the call, here 1 from the last key. An index past the
  // end gives -1, and the count of three notes shows that neither call told the parent.
  EXPECT_EQ(SendMessage(strip, TSM_SETCURSEL, 0, 0), 1);  // no note for the program's own choice
  EXPECT_EQ(SendMessage(strip, TSM_SETCURSEL, 7, 0), -1);
  EXPECT_EQ(notes.size(), 3u);
  RECT r{};
  SendMessage(strip, TSM_GETITEMRECT, 2, win::PointerLoan(&r).Token());
  EXPECT_GE(r.right - r.left, 60);
  user.Click(strip, (r.left + r.right) / 2, 10);
  win::RunPending();
  // A click by the user is reported like a key, in contrast to TSM_SETCURSEL.
  EXPECT_EQ(notes.back(), "2");
}

TEST_F(TabDialogs, ThePictureOfATabbedDialog) {
  ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
  // The screen must be in place before the dialog is created, since the dialog is drawn on it and
  // the picture is taken from it.
  auto look = std::make_unique<screentest::HeadlessScreen>(500, 250, gdi::FontDevice::FreeType);
  OptionsBuffer a;
  std::strcpy(a.text, "75");
  NumberBuffer b;
  Dialog dlg('O', &a, &b);
  win::ScriptNextDialog(DialogScript()
                            .Look([&](HWND) {
                              // Pending messages are handled first, so that the outstanding
                              // painting is done before the screen is compared.
                              win::RunPending();
                              EXPECT_TRUE(goldentest::MatchesGolden(
                                  look->Screen(), goldentest::GoldenPath(__FILE__, "tab_dialog.png"),
                                  goldentest::Tolerance{48, 30}));
                            })
                            .Click(IDCANCEL));
  dlg.Execute();
}

}  // namespace
