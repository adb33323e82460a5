// List boxes: sorted and plain lists, the three selection kinds, keys,
// mouse, owner drawing, and the LBN_ notifications.
#include "platform/win/farptr.h"
#include "test_dlg_support.h"

using dlgtest::NotesTest;

namespace {

// Drives list boxes with messages and scripted input and checks the order of items, selection,
// scrolling, and what the parent is told. This function turns a notification code into the name
// kept in the notes, and a code it does not know stays a number, so it shows up in a failed
// comparison. The Lists fixture makes the parent for control id 40 and wraps the messages that
// carry text through a win::PointerLoan. Clicks and keys are queued and take effect in
// win::RunPending, which ClickRow calls itself.
std::string ListNote(WORD code) {
  switch (code) {
    case LBN_SELCHANGE: return "LBN_SELCHANGE";
    case LBN_DBLCLK: return "LBN_DBLCLK";
    case LBN_SETFOCUS: return "LBN_SETFOCUS";
    case LBN_KILLFOCUS: return "LBN_KILLFOCUS";
    default: return std::to_string(code);
  }
}

// The tests rely on the geometry fixed here: lists without a border, 80 pixels high, so 5 rows of
// 16 pixels with row 0 at the top of the client area.
class Lists : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    MakeParent(40, ListNote, RECT{0, 0, 500, 400});
  }
  // A list box 5 rows (16 pixels each) high.
  HWND List(DWORD style) {
    HWND b = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 80, parent,
                          static_cast<HMENU>(40), 0, nullptr);
    EXPECT_NE(b, 0);
    return b;
  }
  // Answers the index at which the item landed, which in a sorted list need not be the last one.
  LRESULT Add(HWND b, const char* text) {
    win::PointerLoan loan(text);
    return SendMessage(b, LB_ADDSTRING, 0, loan.Token());
  }
  LRESULT WithText(HWND b, UINT m, WPARAM w, const char* text) {
    win::PointerLoan loan(text);
    return SendMessage(b, m, w, loan.Token());
  }
  // A failed lookup becomes the text "<err>", so it differs from an empty item when compared. Item
  // texts must fit the 64 bytes with their NUL.
  std::string Text(HWND b, int i) {
    char buffer[64] = {};
    win::PointerLoan loan(buffer);
    if (SendMessage(b, LB_GETTEXT, static_cast<WPARAM>(i), loan.Token()) == LB_ERR) return "<err>";
    return buffer;
  }
  // Aims at the middle of a row, y = 40 for row 2. The row is counted from the top of the view, so
  // it equals the item index only while the list is not scrolled.
  void ClickRow(HWND b, int row) {
    user.Click(b, 20, row * 16 + 8);
    win::RunPending();
    win::AdvanceClock(2000);  // the next click is no double click
  }
};

TEST_F(Lists, SortedListMessages) {
  HWND b = List(LBS_SORT | LBS_NOTIFY);
  EXPECT_EQ(Add(b, "pear"), 0);
  EXPECT_EQ(Add(b, "Apple"), 0);
  EXPECT_EQ(Add(b, "banana"), 1);
  EXPECT_EQ(Add(b, "apple"), 1);  // equal without case: after the one there
  EXPECT_EQ(Text(b, 0) + "," + Text(b, 1) + "," + Text(b, 2) + "," + Text(b, 3), "Apple,apple,banana,pear");
  struct Case {
    const char* what = "";
    std::function<LRESULT()> send{};
    LRESULT result = 0;
  };
  // The rows run in order and change the list, so they cannot be shuffled. A search starts after
  // the item in wParam and wraps: from 2, "app" tries "pear" first and then finds "Apple" at 0,
  // while -1 starts at the top. LB_SETCURSEL with -1 answers LB_ERR even though it clears the
  // selection, as the row after it shows.
  const Case cases[] = {
      {"count", [&] { return SendMessage(b, LB_GETCOUNT, 0, 0); }, 4},
      {"text length", [&] { return SendMessage(b, LB_GETTEXTLEN, 2, 0); }, 6},
      {"text length out of range", [&] { return SendMessage(b, LB_GETTEXTLEN, 4, 0); }, LB_ERR},
      {"prefix from the start", [&] { return WithText(b, LB_FINDSTRING, static_cast<WPARAM>(-1), "B"); }, 2},
      {"prefix after an item", [&] { return WithText(b, LB_FINDSTRING, 0, "a"); }, 1},
      {"prefix wraps round", [&] { return WithText(b, LB_FINDSTRING, 2, "app"); }, 0},
      {"no such prefix", [&] { return WithText(b, LB_FINDSTRING, static_cast<WPARAM>(-1), "x"); }, LB_ERR},
      {"exact without case", [&] { return WithText(b, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "PEAR"); }, 3},
      {"exact is not a prefix", [&] { return WithText(b, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "pea"); }, LB_ERR},
      {"no selection yet", [&] { return SendMessage(b, LB_GETCURSEL, 0, 0); }, LB_ERR},
      {"select by prefix", [&] { return WithText(b, LB_SELECTSTRING, static_cast<WPARAM>(-1), "ban"); }, 2},
      {"the selection", [&] { return SendMessage(b, LB_GETCURSEL, 0, 0); }, 2},
      {"select by index", [&] { return SendMessage(b, LB_SETCURSEL, 3, 0); }, 3},
      {"selected state", [&] { return SendMessage(b, LB_GETSEL, 3, 0); }, 1},
      {"no selection in a single list", [&] { return SendMessage(b, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }, LB_ERR},
      {"cleared", [&] { return SendMessage(b, LB_GETCURSEL, 0, 0); }, LB_ERR},
      {"item data", [&] { SendMessage(b, LB_SETITEMDATA, 1, 0x12345678); return SendMessage(b, LB_GETITEMDATA, 1, 0); },
       0x12345678},
      {"insert ignores the order", [&] { return WithText(b, LB_INSERTSTRING, 1, "zebra"); }, 1},
      {"insert at -1 appends", [&] { return WithText(b, LB_INSERTSTRING, static_cast<WPARAM>(-1), "aaa"); }, 5},
      {"delete answers the count left", [&] { return SendMessage(b, LB_DELETESTRING, 0, 0); }, 5},
      {"delete out of range", [&] { return SendMessage(b, LB_DELETESTRING, 9, 0); }, LB_ERR},
      {"set-selection is for multiple lists", [&] { return SendMessage(b, LB_SETSEL, 1, 0); }, LB_ERR},
      {"horizontal extent", [&] { SendMessage(b, LB_SETHORIZONTALEXTENT, 321, 0); return SendMessage(b, LB_GETHORIZONTALEXTENT, 0, 0); },
       321},
  };
  for (const Case& c : cases) EXPECT_EQ(c.send(), c.result) << c.what;
  EXPECT_EQ(Text(b, 0), "zebra");
  // The data was set on "apple" at index 1; "zebra" inserted before it moved it to 2, and deleting
  // item 0 moved it back to 1.
  EXPECT_EQ(SendMessage(b, LB_GETITEMDATA, 1, 0), 0x12345678);  // data moved with its item
  SendMessage(b, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(b, LB_GETCOUNT, 0, 0), 0);
  // The list has LBS_NOTIFY, so the silence is not due to the style.
  EXPECT_TRUE(notes.empty());  // messages never notify
}

TEST_F(Lists, UserSelectionNotifiesWithLbsNotifyOnly) {
  // Both rounds do the same with and without LBS_NOTIFY. The focus note is expected in both, the
  // selection and double-click notes only with the style.
  for (DWORD style : {LBS_NOTIFY, DWORD{0}}) {
    SCOPED_TRACE(style);
    HWND b = List(style);
    for (const char* t : {"one", "two", "three"}) Add(b, t);
    notes.clear();
    ClickRow(b, 1);
    ClickRow(b, 1);  // the same item: no change
    // The first click of the pair selects row 2 and the second reports the double click, hence
    // LBN_SELCHANGE before LBN_DBLCLK.
    user.DoubleClick(b, 20, 2 * 16 + 8);
    win::RunPending();
    user.Press(VK_UP);
    win::RunPending();
    // Up has moved the caret back to "two", so the search goes on from there and finds "three" at
    // index 2. Starting on "three", it would have had to wrap to "two".
    user.Type("t");  // the next item that starts with t after the caret
    win::RunPending();
    std::vector<std::string> expected = {"LBN_SETFOCUS"};
    if (style & LBS_NOTIFY)
      expected.insert(expected.end(), {"LBN_SELCHANGE", "LBN_SELCHANGE", "LBN_DBLCLK", "LBN_SELCHANGE", "LBN_SELCHANGE"});
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(SendMessage(b, LB_GETCURSEL, 0, 0), 2);
    DestroyWindow(b);
    notes.clear();
  }
}

TEST_F(Lists, MultipleAndExtendedSelection) {
  HWND multi = List(LBS_MULTIPLESEL);
  for (const char* t : {"a", "b", "c", "d"}) Add(multi, t);
  ClickRow(multi, 0);
  ClickRow(multi, 2);
  ClickRow(multi, 0);  // a second click takes it back
  user.Press(VK_DOWN);  // the caret moves from a to b without selecting
  // Space toggles the item at the caret, which adds b to c: items 1 and 2 are left selected.
  user.Press(VK_SPACE);
  win::RunPending();
  // The list writes its indexes as 16-bit integers, so the element type must stay this wide. The
  // wParam of LB_GETSELITEMS is the room in elements, not in bytes.
  int16_t got[8] = {};
  win::PointerLoan loan(got);
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(multi, LB_GETSELITEMS, 8, loan.Token()), 2);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 2);
  // An index of -1 in the low word of the LPARAM applies the new state to every item.
  SendMessage(multi, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(-1), 0));
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(multi, LB_GETSELITEMS, 3, loan.Token()), 3);  // no more than the room given

  HWND ext = List(LBS_EXTENDEDSEL);
  for (const char* t : {"a", "b", "c", "d", "e"}) Add(ext, t);
  ClickRow(ext, 1);
  // ClickRow runs the queue before it returns, so the key must go down before the call and up
  // after it. The plain click on row 1 set the anchor, and Shift extends from there to row 3:
  // three items.
  user.KeyDown(VK_SHIFT);
  ClickRow(ext, 3);
  user.KeyUp(VK_SHIFT);
  EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 3);
  // Control toggles one item and leaves the others, so taking out 2 leaves 1 and 3.
  user.KeyDown(VK_CONTROL);
  ClickRow(ext, 2);
  user.KeyUp(VK_CONTROL);
  win::RunPending();
  EXPECT_EQ(SendMessage(ext, LB_GETSEL, 2, 0), 0);
  EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 2);
  ClickRow(ext, 4);  // a plain click selects one alone
  EXPECT_EQ(SendMessage(ext, LB_GETSELCOUNT, 0, 0), 1);
}

TEST_F(Lists, KeysTheParentWantsToSee) {
  HWND b = List(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
  for (const char* t : {"a", "b", "c", "d"}) Add(b, t);
  std::vector<std::string> asked;
  // The key arrives in wParam and the caret's index in the high word of the LPARAM. Down is seen
  // at 0 and gets the default move to 1; Right is seen at 1 and sent to 3; Delete is seen at 3
  // and, being handled, leaves the caret there.
  On(parent, WM_VKEYTOITEM, [&](HWND, UINT, WPARAM w, LPARAM l) -> LRESULT {
    asked.push_back(std::to_string(w) + "@" + std::to_string(HIWORD(static_cast<DWORD>(l))));
    if (w == VK_DELETE) return -2;  // handled
    if (w == VK_RIGHT) return 3;    // go to item 3
    return -1;                      // default
  });
  SetFocus(b);
  user.Press(VK_DOWN);
  user.Press(VK_RIGHT);
  user.Press(VK_DELETE);
  win::RunPending();
  EXPECT_EQ(asked, (std::vector<std::string>{"40@0", "39@1", "46@3"}));
  EXPECT_EQ(SendMessage(b, LB_GETCURSEL, 0, 0), 3);
}

TEST_F(Lists, ScrollingKeepsTheCaretInView) {
  HWND b = List(WS_VSCROLL);
  for (int i = 0; i < 20; ++i) Add(b, ("item " + std::to_string(i)).c_str());
  EXPECT_EQ(SendMessage(b, LB_SETTOPINDEX, 18, 0), 0);
  // With 20 items and 5 rows the last possible top is 20 - 5 = 15, so the 18 asked for is cut.
  EXPECT_EQ(SendMessage(b, LB_GETTOPINDEX, 0, 0), 15);  // the last page stays full
  SendMessage(b, LB_SETTOPINDEX, 0, 0);
  SetFocus(b);
  user.Press(VK_END);
  win::RunPending();
  EXPECT_EQ(SendMessage(b, LB_GETCURSEL, 0, 0), 19);
  EXPECT_EQ(SendMessage(b, LB_GETTOPINDEX, 0, 0), 15);
  EXPECT_EQ(GetScrollPos(b, SB_VERT), 15);
  // One page is the 5 visible rows, so the top goes from 15 to 10. Item 12 is then the third row
  // and its rectangle starts at 32, relative to the view.
  SendMessage(b, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(SendMessage(b, LB_GETTOPINDEX, 0, 0), 10);
  RECT r;
  win::PointerLoan loan(&r);
  SendMessage(b, LB_GETITEMRECT, 12, loan.Token());
  EXPECT_EQ(r.top, 2 * 16);
}

TEST_F(Lists, OwnerDrawnItemsCarryTheirData) {
  std::vector<std::string> drawn;
  int measured = 0;
  // The list asks for the height while it is being created, so this handler has to be in place
  // before List is called.
  On(parent, WM_MEASUREITEM, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
    auto* mis = win::FarPointer<MEASUREITEMSTRUCT>(l);
    EXPECT_EQ(mis->CtlType, ODT_LISTBOX);
    mis->itemHeight = 20;
    ++measured;
    return TRUE;
  });
  // Each drawn item is noted as index, data and a star if selected, for example "1:1002*".
  On(parent, WM_DRAWITEM, [&](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
    auto* dis = win::FarPointer<DRAWITEMSTRUCT>(l);
    drawn.push_back(std::to_string(dis->itemID) + ":" + std::to_string(dis->itemData) +
                    ((dis->itemState & ODS_SELECTED) ? "*" : ""));
    return TRUE;
  });
  HWND b = List(LBS_OWNERDRAWFIXED);
  EXPECT_EQ(measured, 1);
  // An owner-drawn list without LBS_HASSTRINGS keeps no text: the LPARAM is the item's data
  // itself, here a plain number and not a pointer.
  SendMessage(b, LB_ADDSTRING, 0, 1001);
  SendMessage(b, LB_ADDSTRING, 0, 1002);
  EXPECT_EQ(SendMessage(b, LB_GETITEMDATA, 1, 0), 1002);
  EXPECT_EQ(SendMessage(b, LB_GETITEMHEIGHT, 0, 0), 20);
  SendMessage(b, LB_SETCURSEL, 1, 0);
  // Forgets what was drawn so far; UpdateWindow then paints at once, without the message queue, so
  // only that one paint is compared.
  drawn.clear();
  UpdateWindow(b);
  EXPECT_EQ(drawn, (std::vector<std::string>{"0:1001", "1:1002*"}));
}

}  // namespace
