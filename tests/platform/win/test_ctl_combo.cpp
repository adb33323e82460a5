// Combo boxes: the three kinds, their messages, the dropped list, keys,
// and the CBN_ notifications; a combo box among a dialog's tab stops.
#include "platform/win/farptr.h"
#include "test_dlg_support.h"

using dlgtest::NotesTest;
using dlgtest::TextOf;

namespace {

// Exercises combo boxes through messages, mouse and keys, and checks both their state and the
// order of their notifications. The function here turns a notification code into a short name; the
// fixture hands it to the parent window, and the names gather in the shared notes list. Each combo
// is filled and the list emptied before a test acts, so the notes show only what the test itself
// caused. Input is queued and takes effect when RunPending, or the dialog test's own loop, handles
// it.
std::string ComboNote(WORD code) {
  switch (code) {
    case CBN_SELCHANGE: return "SELCHANGE";
    case CBN_DBLCLK: return "DBLCLK";
    case CBN_SETFOCUS: return "SETFOCUS";
    case CBN_KILLFOCUS: return "KILLFOCUS";
    case CBN_EDITCHANGE: return "EDITCHANGE";
    case CBN_EDITUPDATE: return "EDITUPDATE";
    case CBN_DROPDOWN: return "DROPDOWN";
    case CBN_CLOSEUP: return "CLOSEUP";
    // An unknown code shows up as its number, so an unexpected notification is visible in a failed
    // comparison.
    default: return std::to_string(code);
  }
}

class Combos : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    MakeParent(50, ComboNote, RECT{0, 0, 500, 400});
  }
  // Makes a sorted combo with the id 50 that SetUp gave to MakeParent. Because of CBS_SORT, the
  // items' indexes follow the alphabet, not the order passed in.
  HWND Combo(DWORD kind, const std::vector<const char*>& items) {
    HWND c = CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind | CBS_SORT, 10, 10, 150, 100,
                          parent, static_cast<HMENU>(50), 0, nullptr);
    EXPECT_NE(c, 0);
    for (const char* t : items) {
      win::PointerLoan loan(t);
      SendMessage(c, CB_ADDSTRING, 0, loan.Token());
    }
    win::RunPending();
    // Whatever the creation and filling caused is handled first and then forgotten.
    notes.clear();
    return c;
  }
  // Sends a message whose LPARAM stands for a text. The loan is a named local, so it lasts until
  // the message has been answered.
  LRESULT WithText(HWND c, UINT m, WPARAM w, const char* text) {
    win::PointerLoan loan(text);
    return SendMessage(c, m, w, loan.Token());
  }
  // Finds the list by asking which window lies 5 pixels inside the dropped rectangle. The list
  // must be down at that moment, or the point belongs to some other window.
  HWND DroppedList(HWND combo) {
    RECT r;
    win::PointerLoan loan(&r);
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, loan.Token());
    return WindowFromPoint(POINT{r.left + 5, r.top + 5});
  }
};

TEST_F(Combos, MessagesOfADropDownList) {
  HWND c = Combo(CBS_DROPDOWNLIST, {"Italian", "English", "French"});
  struct Case {
    const char* what = "";
    std::function<LRESULT()> send{};
    LRESULT result = 0;
  };
  // The cases run in order on one combo and build on each other. Sorted, the items are English 0,
  // French 1 and Italian 2; a start of -1 searches from the first item, and \"it\" finds Italian
  // whatever the case.
  const Case cases[] = {
      {"count", [&] { return SendMessage(c, CB_GETCOUNT, 0, 0); }, 3},
      {"no selection", [&] { return SendMessage(c, CB_GETCURSEL, 0, 0); }, CB_ERR},
      {"sorted", [&] { return WithText(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "French"); }, 1},
      {"prefix", [&] { return WithText(c, CB_FINDSTRING, static_cast<WPARAM>(-1), "it"); }, 2},
      {"select", [&] { return SendMessage(c, CB_SETCURSEL, 2, 0); }, 2},
      {"text length of an item", [&] { return SendMessage(c, CB_GETLBTEXTLEN, 0, 0); }, 7},
      {"select by prefix", [&] { return WithText(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), "fr"); }, 1},
      {"the selection", [&] { return SendMessage(c, CB_GETCURSEL, 0, 0); }, 1},
      {"no limit without an edit field", [&] { return SendMessage(c, CB_LIMITTEXT, 5, 0); }, CB_ERR},
      {"no edit selection either", [&] { return SendMessage(c, CB_GETEDITSEL, 0, 0); }, CB_ERR},
      {"set text to an item", [&] { return WithText(c, WM_SETTEXT, 0, "English"); }, TRUE},
      {"set text to no item", [&] { return WithText(c, WM_SETTEXT, 0, "Klingon"); }, CB_ERR},
      {"data", [&] { SendMessage(c, CB_SETITEMDATA, 0, 77); return SendMessage(c, CB_GETITEMDATA, 0, 0); }, 77},
  };
  for (const Case& k : cases) EXPECT_EQ(k.send(), k.result) << k.what;
  // The refused \"Klingon\" must leave the earlier choice standing.
  EXPECT_EQ(TextOf(c), "English");
  char buffer[32] = {};
  win::PointerLoan loan(buffer);
  SendMessage(c, CB_GETLBTEXT, 2, loan.Token());
  EXPECT_EQ(std::string(buffer), "Italian");
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  // Emptying the list also clears the text of the chosen item.
  EXPECT_EQ(TextOf(c), "");
  EXPECT_TRUE(notes.empty());  // messages never notify
}

TEST_F(Combos, DroppingAndChoosingWithTheMouse) {
  HWND c = Combo(CBS_DROPDOWN, {"alpha", "beta", "gamma"});
  RECT field;
  GetClientRect(c, &field);
  EXPECT_LT(field.bottom, 100);  // the combo box keeps the field's height; the list drops below
  user.Click(c, field.right - 3, field.bottom / 2);  // the button
  win::RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  HWND list = DroppedList(c);
  ASSERT_NE(list, 0);
  ASSERT_NE(list, c);
  // Moves the clock on, so that the second click stands well apart from the first.
  win::AdvanceClock(2000);
  // Rows are 16 high, so y 24 is the middle of the second one, which spans 16 to 31.
  user.Click(list, 10, 16 + 8);  // the second row
  win::RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(TextOf(c), "beta");
  // The focus arrives before the list drops, and the choice is reported before the list closes.
  EXPECT_EQ(notes, (std::vector<std::string>{"SETFOCUS", "DROPDOWN", "SELCHANGE", "CLOSEUP"}));
  EXPECT_EQ(GetActiveWindow(), parent);  // the list never takes the activation
  EXPECT_TRUE(IsChild(c, GetFocus()));  // the combo box's edit keeps the keyboard
}

TEST_F(Combos, KeysMoveThroughTheListAndTypingEdits) {
  HWND c = Combo(CBS_DROPDOWN, {"alpha", "beta", "gamma"});
  SetFocus(c);
  win::RunPending();
  notes.clear();
  // Nothing is selected at first, so the first Down picks alpha and the second beta, with one
  // SELCHANGE each while the list stays closed.
  user.Press(VK_DOWN);
  user.Press(VK_DOWN);
  win::RunPending();
  EXPECT_EQ(TextOf(c), "beta");
  EXPECT_EQ(notes, (std::vector<std::string>{"SELCHANGE", "SELCHANGE"}));
  notes.clear();
  user.Press(VK_F4);
  win::RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  user.Press(VK_ESCAPE);
  win::RunPending();
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  SendMessage(c, CB_LIMITTEXT, 6, 0);
  // End puts the caret behind \"beta\", so the typing appends. With a limit of 6, x and y fit and
  // z is refused, which leaves two pairs of edit notes and none for z.
  user.Press(VK_END);
  user.Type("xyz");
  win::RunPending();
  EXPECT_EQ(TextOf(c), "betaxy");
  EXPECT_EQ(notes, (std::vector<std::string>{"DROPDOWN", "CLOSEUP", "EDITUPDATE", "EDITCHANGE", "EDITUPDATE",
                                             "EDITCHANGE"}));
  // The selection is packed with its start in the low word and its end in the high word; 1 to 3
  // covers \"et\".
  SendMessage(c, CB_SETEDITSEL, 0, MAKELONG(1, 3));
  EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(1, 3));
}

TEST_F(Combos, ASimpleComboShowsItsList) {
  HWND c = Combo(CBS_SIMPLE, {"one", "two"});
  // The list of a simple combo is a child window with id 1000, so it can be found without dropping
  // anything.
  HWND list = GetDlgItem(c, 1000);
  ASSERT_NE(list, 0);
  EXPECT_TRUE(IsWindowVisible(list));
  user.Click(list, 10, 16 + 8);
  win::RunPending();
  EXPECT_EQ(TextOf(c), "two");
  // No DROPDOWN or CLOSEUP, since this list is always open.
  EXPECT_EQ(notes, (std::vector<std::string>{"SETFOCUS", "SELCHANGE"}));
  EXPECT_EQ(SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);  // nothing to drop
}

TEST_F(Combos, TabStopsPassThroughAComboInADialog) {
  UseTemplates(R"(
[dialog 1]
rect 0 0 160 80
style WS_POPUP | WS_VISIBLE
control 10 edit "" 4 4 60 12 WS_TABSTOP
control 50 combobox "" 4 20 60 50 CBS_DROPDOWN | WS_TABSTOP
control 1 button "OK" 80 4 40 14 BS_DEFPUSHBUTTON | WS_TABSTOP
)");
  HWND dlg = CreateDialog(0, 1, 0, nullptr);
  ASSERT_NE(dlg, 0);
  HWND combo = GetDlgItem(dlg, 50);
  SetFocus(GetDlgItem(dlg, 10));
  MSG m;
  // Queues a Tab and empties the queue. IsDialogMessage gets each message first, as it is what
  // moves the focus; the rest goes the usual way.
  auto tab = [&](bool shift) {
    user.PressWith(VK_TAB, shift, false, false);
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
      if (!IsDialogMessage(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
  };
  tab(false);
  // The focus sits on a window inside the combo, not on the combo itself. The next Tab must leave
  // the whole control, and Shift+Tab must do the same backwards.
  EXPECT_TRUE(IsChild(combo, GetFocus()));
  tab(false);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 1));
  tab(true);
  EXPECT_TRUE(IsChild(combo, GetFocus()));
  tab(true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 10));
}

}  // namespace
