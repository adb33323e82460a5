// Buttons and statics: messages, states and notifications, by mouse and keys.
#include "platform/win/gdi.h"
#include "test_dlg_support.h"

using dlgtest::CommandText;
using dlgtest::DlgTest;

namespace {

// Drives button and static controls with simulated input and with direct messages, then reads back
// their state and what they told the parent. The parent's WM_COMMAND handler turns each
// notification into text in a shared list, which the tests compare whole or expect to be empty.
// Simulated input is only queued, so RunPending has to follow it before a result is read. Direct
// messages answer at once and are expected to leave the list alone.
class Buttons : public DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 400, 300});
    On(parent, WM_COMMAND, [this](HWND, UINT, WPARAM w, LPARAM l) -> LRESULT {
      commands.push_back(CommandText(w, l));
      EXPECT_EQ(LOWORD(static_cast<DWORD>(l)), GetDlgItem(parent, w));  // Win16 packing: the control's handle
      return 0;
    });
  }
  // The control id goes in the menu argument, as for any child window. At 80 by 20, the point (40,
  // 10) used by the tests is the button's centre.
  HWND Button(DWORD type, int id = 10) {
    return CreateWindow("Button", "&Go", WS_CHILD | WS_VISIBLE | type, 10, 10, 80, 20, parent, id, 0, nullptr);
  }
  HWND parent = 0;
  std::vector<std::string> commands{};
};

// One button kind, the number of clicks it gets and the check state it should end in, starting
// from unchecked.
struct ClickCase {
  DWORD type = 0;
  int clicks = 1;
  LRESULT checkAfter = 0;
};

TEST_F(Buttons, ClicksChangeWhatTheAutoKindsChangeAndAlwaysNotify) {
  // The plain kinds notify but leave their check to the program. BS_AUTO3STATE steps 0, 1, 2 and
  // back to 0, so two clicks give 2 and three give 0; an auto radio button stays checked on its
  // second click.
  const ClickCase cases[] = {
      {BS_PUSHBUTTON, 1, 0},    {BS_DEFPUSHBUTTON, 1, 0}, {BS_CHECKBOX, 1, BST_UNCHECKED},
      {BS_AUTOCHECKBOX, 1, 1},  {BS_AUTOCHECKBOX, 2, 0},  {BS_AUTO3STATE, 2, BST_INDETERMINATE},
      {BS_AUTO3STATE, 3, 0},    {BS_RADIOBUTTON, 1, 0},   {BS_AUTORADIOBUTTON, 2, BST_CHECKED},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", clicks " + std::to_string(c.clicks));
    HWND b = Button(c.type);
    commands.clear();
    for (int i = 0; i < c.clicks; ++i) {
      user.Click(b, 40, 10);
      win::RunPending();
    }
    // Builds a list of as many equal texts as there were clicks, so a missing or doubled
    // notification fails.
    EXPECT_EQ(commands, std::vector<std::string>(static_cast<size_t>(c.clicks), "COMMAND 10 BN_CLICKED"));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.checkAfter);
    EXPECT_EQ(GetFocus(), b);
    // Each round reuses id 10, so the old button must go before the next is made, or the parent's
    // lookup by id could find the wrong one.
    DestroyWindow(b);
  }
}

TEST_F(Buttons, APressReleasedOutsideIsNoClick) {
  HWND b = Button(BS_PUSHBUTTON);
  user.ButtonDown(b, 40, 10);
  win::RunPending();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_PUSHED | BST_FOCUS);
  // The button is 80 wide, so x 200 is outside it. With the mouse button still held, the pushed
  // look goes while the focus stays.
  user.MoveTo(b, 200, 10);
  win::RunPending();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_FOCUS);
  user.ButtonUp(b, 200, 10);
  win::RunPending();
  EXPECT_TRUE(commands.empty());
  // The press took the mouse capture; the release must give it back even though no click came of
  // it.
  EXPECT_EQ(GetCapture(), 0);
  // The space bar clicks on its release.
  user.KeyDown(VK_SPACE);
  win::RunPending();
  EXPECT_TRUE(commands.empty());
  user.KeyUp(VK_SPACE);
  win::RunPending();
  EXPECT_EQ(commands, (std::vector<std::string>{"COMMAND 10 BN_CLICKED"}));
}

// One message to a fresh button: the answer it should return and the check state it should leave
// behind.
struct MessageCase {
  const char* what = "";
  DWORD type = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LRESULT result = 0;
  LRESULT checkAfter = 0;
};

TEST_F(Buttons, MessagesAndTheirAnswers) {
  const MessageCase cases[] = {
      {"a check box takes a check", BS_CHECKBOX, BM_SETCHECK, BST_CHECKED, 0, BST_CHECKED},
      {"a two-state box takes 2 as checked", BS_AUTOCHECKBOX, BM_SETCHECK, BST_INDETERMINATE, 0, BST_CHECKED},
      {"a three-state box keeps 2", BS_3STATE, BM_SETCHECK, BST_INDETERMINATE, 0, BST_INDETERMINATE},
      {"a radio button takes a check", BS_RADIOBUTTON, BM_SETCHECK, 1, 0, BST_CHECKED},
      {"a push button has no check", BS_PUSHBUTTON, BM_SETCHECK, 1, 0, 0},
      {"a group box has no check", BS_GROUPBOX, BM_SETCHECK, 1, 0, 0},
      {"push button dialog code", BS_PUSHBUTTON, WM_GETDLGCODE, 0, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0},
      {"default button dialog code", BS_DEFPUSHBUTTON, WM_GETDLGCODE, 0, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0},
      {"radio button dialog code", BS_AUTORADIOBUTTON, WM_GETDLGCODE, 0, DLGC_BUTTON | DLGC_RADIOBUTTON, 0},
      {"check box dialog code", BS_AUTOCHECKBOX, WM_GETDLGCODE, 0, DLGC_BUTTON, 0},
      {"group box dialog code", BS_GROUPBOX, WM_GETDLGCODE, 0, DLGC_STATIC, 0},
      {"pressed look", BS_PUSHBUTTON, BM_SETSTATE, 1, 0, 0},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND b = Button(c.type);
    EXPECT_EQ(SendMessage(b, c.message, c.wParam, 0), c.result);
    // Read in every case, so the rows about dialog codes and the pressed look also show that the
    // check stayed 0.
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.checkAfter);
    DestroyWindow(b);
  }
  EXPECT_TRUE(commands.empty());  // messages never notify
  HWND b = Button(BS_PUSHBUTTON);
  SendMessage(b, BM_SETSTATE, 1, 0);
  // No BST_FOCUS here, unlike after a mouse press: setting the state by message does not move the
  // focus.
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_PUSHED);
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // Only the type bits may change; the next check makes sure that WS_CHILD survived the new style.
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG>(BS_DEFPUSHBUTTON));
  EXPECT_TRUE(GetWindowLong(b, GWL_STYLE) & WS_CHILD);
  SetWindowText(b, "Stop");
  EXPECT_EQ(dlgtest::TextOf(b), "Stop");
}

TEST_F(Buttons, AutoRadioButtonsClearTheirGroupOnly) {
  auto radio = [&](int id, DWORD extra) {
    // The id also sets the row: ids 1 to 4 start at y 30, 50, 70 and 90, and a height of 18 keeps
    // them apart.
    return CreateWindow("Button", "r", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | extra, 10, 10 + 20 * id, 80, 18,
                        parent, static_cast<HMENU>(id), 0, nullptr);
  };
  // Creation order makes the groups: each WS_GROUP starts one that runs up to the next, giving a
  // with b and c with d.
  HWND a = radio(1, WS_GROUP), b = radio(2, 0), c = radio(3, WS_GROUP), d = radio(4, 0);
  SendMessage(a, BM_SETCHECK, 1, 0);
  SendMessage(c, BM_SETCHECK, 1, 0);
  user.Click(b, 5, 5);
  win::RunPending();
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);  // another group
  EXPECT_EQ(SendMessage(d, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Buttons, DisabledButtonsTakeNoClicks) {
  // An auto check box would betray a click twice, by its notification and by its changed check.
  HWND b = Button(BS_AUTOCHECKBOX);
  EnableWindow(b, FALSE);
  user.Click(b, 40, 10);
  win::RunPending();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Buttons, StaticsAnswerAsLabels) {
  HWND s = CreateWindow("Static", "&Name:", WS_CHILD | WS_VISIBLE | SS_RIGHT, 10, 10, 80, 20, parent,
                        static_cast<HMENU>(20), 0, nullptr);
  ASSERT_NE(s, 0);
  EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  SetWindowText(s, "Size:");
  EXPECT_EQ(dlgtest::TextOf(s), "Size:");
  HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  SendMessage(s, WM_SETFONT, font, 0);
  // The font handle must come back unchanged from WM_GETFONT, which returns it as a plain LRESULT.
  EXPECT_EQ(static_cast<HFONT>(SendMessage(s, WM_GETFONT, 0, 0)), font);
  user.Click(s, 5, 5);
  win::RunPending();
  EXPECT_TRUE(commands.empty());
  EXPECT_NE(GetFocus(), s);
}

}  // namespace
