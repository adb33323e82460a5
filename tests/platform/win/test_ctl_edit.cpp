// Edit controls: line and selection messages, the length limit, keys,
// clipboard, mouse, and the EN_ notifications.
#include <cstring>

#include "platform/win/farptr.h"
#include "test_dlg_support.h"

using dlgtest::NotesTest;
using dlgtest::NotificationName;
using dlgtest::TextOf;

namespace {

// Drives edit controls with messages and scripted input, then checks their text, selection and the
// EN_ notes their parent collects. SetUp makes that parent for control id 30, and Edit adds a
// focused child and empties the notes, so a test sees only what it causes itself. Line, Select and
// Send wrap the messages; text and structures travel in the LPARAM as the token of a
// win::PointerLoan. Input from user is queued, so win::RunPending has to come between a key or
// click and the check of its effect.
class Edits : public NotesTest {
 protected:
  void SetUp() override {
    NotesTest::SetUp();
    MakeParent(30, NotificationName, RECT{0, 0, 500, 300});
  }
  // ES_AUTOHSCROLL is part of each control made here, so multi-line text breaks only at its CR LF
  // pairs. Taking the focus can itself leave notes, also from an edit that loses it, which is why
  // the list is emptied only after the pending messages have run.
  HWND Edit(const char* text, DWORD style = 0) {
    HWND e = CreateWindow("Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 10, 10, 300, 100,
                          parent, static_cast<HMENU>(30), 0, nullptr);
    SetFocus(e);
    win::RunPending();
    notes.clear();
    return e;
  }
  LRESULT Send(HWND e, UINT m, WPARAM w = 0, LPARAM l = 0) { return SendMessage(e, m, w, l); }
  // EM_GETLINE finds the room for the answer in the buffer's first word, low byte first: a room of
  // 10 goes in as the bytes 10 and 0. The copied line has no closing NUL, so the string is cut by
  // the returned count. Room must not exceed the 64 bytes of the buffer.
  std::string Line(HWND e, int line, WORD room) {
    BYTE buffer[64] = {};
    buffer[0] = static_cast<BYTE>(room & 0xFF);
    buffer[1] = static_cast<BYTE>(room >> 8);
    win::PointerLoan loan(buffer);
    LRESULT n = Send(e, EM_GETLINE, static_cast<WPARAM>(line), loan.Token());
    return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
  }
  // Both ends go into the LPARAM, the start in the low word and the end in the high word, which is
  // also how EM_GETSEL packs its answer.
  void Select(HWND e, WORD from, WORD to) { Send(e, EM_SETSEL, 0, MAKELONG(from, to)); }
};

TEST_F(Edits, LineMessagesOfAMultiLineEdit) {
  // CR and LF count as two characters, so the lines start at 0, 5 and 10 and the text is 3 + 2 + 3
  // + 2 + 5 = 15 long.
  HWND e = Edit("one\r\ntwo\r\nthree", ES_MULTILINE);
  struct Case {
    UINT message = 0;
    WPARAM wParam = 0;
    LRESULT result = 0;
  };
  const Case cases[] = {
      {EM_GETLINECOUNT, 0, 3},   {EM_LINEINDEX, 0, 0},      {EM_LINEINDEX, 1, 5},     {EM_LINEINDEX, 2, 10},
      {EM_LINEINDEX, 3, -1},     {EM_LINELENGTH, 6, 3},     {EM_LINELENGTH, 12, 5},   {EM_LINELENGTH, 99, 5},
      {EM_LINEFROMCHAR, 3, 0},   {EM_LINEFROMCHAR, 5, 1},   {EM_LINEFROMCHAR, 15, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Send(e, c.message, c.wParam), c.result) << c.message << " " << c.wParam;
  Select(e, 7, 7);
  EXPECT_EQ(Send(e, EM_LINEINDEX, static_cast<WPARAM>(-1)), 5);  // the caret's line
  EXPECT_EQ(Send(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 1);
  // With -1 the message counts the unselected characters on the lines the selection touches: from
  // the line start 0 to 1, and from 12 to the end at 15.
  Select(e, 1, 12);
  EXPECT_EQ(Send(e, EM_LINELENGTH, static_cast<WPARAM>(-1)), 1 + 3);  // "o" before, "ree" after
  EXPECT_EQ(Line(e, 1, 10), "two");
  EXPECT_EQ(Line(e, 2, 2), "th");  // no more than the buffer's first word allows, no NUL
  EXPECT_EQ(Line(e, 3, 10), "");
  EXPECT_EQ(GetWindowTextLength(e), 15);
}

TEST_F(Edits, MultiLineWithoutHorizontalScrollWrapsWords) {
  // 100 pixels wide with a border: 94 pixels of text, 11 characters of 8.
  HWND e = CreateWindow("Edit", "one two three four\r\nabcdefghijklmnopq", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE,
                        10, 10, 100, 100, parent, static_cast<HMENU>(30), 0, nullptr);
  ASSERT_NE(e, 0);
  EXPECT_EQ(Send(e, EM_GETLINECOUNT), 4);
  EXPECT_EQ(Line(e, 0, 40), "one two ");  // broken after the last blank that fits
  EXPECT_EQ(Line(e, 1, 40), "three four");
  EXPECT_EQ(Line(e, 2, 40), "abcdefghijk");  // a word longer than the line is cut
  EXPECT_EQ(Line(e, 3, 40), "lmnopq");
  EXPECT_EQ(Send(e, EM_LINEINDEX, 1), 8);
  // The second hard line starts at 18 + 2 = 20, and its first 11 letters fill a row, so the next
  // row starts at 31. A soft break takes up no offset of its own.
  EXPECT_EQ(Send(e, EM_LINEINDEX, 3), 31);
  EXPECT_EQ(Send(e, EM_LINEFROMCHAR, 8), 1);
  EXPECT_EQ(TextOf(e), "one two three four\r\nabcdefghijklmnopq");  // soft breaks are no text
  MoveWindow(e, 10, 10, 300, 100, TRUE);  // wider: only the hard break is left
  EXPECT_EQ(Send(e, EM_GETLINECOUNT), 2);
}

TEST_F(Edits, SingleLineAnswersForItsOneLine) {
  HWND e = Edit("hello");
  EXPECT_EQ(Send(e, EM_GETLINECOUNT), 1);
  EXPECT_EQ(Line(e, 7, 10), "hello");  // the line number does not matter
  EXPECT_EQ(Send(e, EM_LINELENGTH, 0), 5);
  struct Sel {
    WORD from = 0;
    WORD to = 0;
    LRESULT got = 0;
  };
  // The ends may come in either order, 0xFFFF as the end means the end of the text, and offsets
  // past the end are cut to it: 9 becomes 5 in "hello".
  const Sel cases[] = {{1, 3, MAKELONG(1, 3)}, {4, 2, MAKELONG(2, 4)}, {0, 0xFFFF, MAKELONG(0, 5)},
                       {9, 9, MAKELONG(5, 5)}};
  for (const Sel& s : cases) {
    Select(e, s.from, s.to);
    EXPECT_EQ(Send(e, EM_GETSEL), s.got) << s.from << "-" << s.to;
  }
  Select(e, 1, 3);
  Select(e, 0xFFFF, 0);  // -1: no selection, the caret stays
  EXPECT_EQ(Send(e, EM_GETSEL), MAKELONG(3, 3));
  Select(e, 1, 4);
  win::PointerLoan text("ipp");
  // Replaces "ell" at 1 to 4 and leaves the caret behind the new text, at 1 + 3 = 4. The whole
  // replacement is one step for EM_UNDO.
  Send(e, EM_REPLACESEL, 0, text.Token());
  EXPECT_EQ(TextOf(e), "hippo");
  EXPECT_EQ(Send(e, EM_GETSEL), MAKELONG(4, 4));
  EXPECT_EQ(user.WindowText(e), "hippo");  // what the window shows
  EXPECT_TRUE(Send(e, EM_GETMODIFY));
  EXPECT_TRUE(Send(e, EM_CANUNDO));
  Send(e, EM_UNDO);
  EXPECT_EQ(TextOf(e), "hello");
}

TEST_F(Edits, TheLimitBoundsWhatIsEnteredNotWhatIsSet) {
  HWND e = Edit("");
  Send(e, EM_LIMITTEXT, 5);
  user.Type("abcdefg");
  win::RunPending();
  EXPECT_EQ(TextOf(e), "abcde");
  std::vector<std::string> expected;
  // Each accepted character gives its own EN_UPDATE and EN_CHANGE pair, in that order; "f" and "g"
  // no longer fit and give one EN_MAXTEXT each.
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"EN_UPDATE", "EN_CHANGE"});
  expected.insert(expected.end(), {"EN_MAXTEXT", "EN_MAXTEXT"});
  EXPECT_EQ(notes, expected);
  // A replacement takes what fits.
  Select(e, 1, 2);
  win::PointerLoan text("XYZ");
  // Taking out "b" leaves 4 characters under a limit of 5, so only the "X" of "XYZ" goes in.
  Send(e, EM_REPLACESEL, 0, text.Token());
  EXPECT_EQ(TextOf(e), "aXcde");
  SetWindowText(e, "longer than five");
  EXPECT_EQ(TextOf(e), "longer than five");
  Send(e, EM_LIMITTEXT, 0);  // no limit of its own: the 16-bit most
  SetWindowText(e, "");
  user.Type("more than five");
  win::RunPending();
  EXPECT_EQ(TextOf(e), "more than five");
}

TEST_F(Edits, NotificationsOfChangesAndFocus) {
  HWND single = Edit("x");
  // Shares id 30 with the first edit, so its notes reach the same list. It is made without the
  // focus, which stays with the single-line edit until the "focus away" row.
  HWND multi = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 150, 300, 60, parent,
                            static_cast<HMENU>(30), 0, nullptr);
  struct Case {
    const char* what = "";
    std::function<void()> act{};
    std::vector<std::string> notes{};
  };
  // The rows run in order on the same two controls, and later ones build on earlier ones: keys go
  // to the single-line edit up to "focus away" and to the multi-line one after it. Moving a row
  // changes what it tests.
  const Case cases[] = {
      {"typing", [&] { user.Type("a"); }, {"EN_UPDATE", "EN_CHANGE"}},
      {"caret keys", [&] { user.Press(VK_LEFT); }, {}},
      {"selection by message", [&] { Select(single, 0, 1); }, {}},
      {"set text of a single-line edit", [&] { SetWindowText(single, "y"); }, {"EN_UPDATE", "EN_CHANGE"}},
      {"set text of a multi-line edit", [&] { SetWindowText(multi, "y"); }, {}},
      {"focus away", [&] { SetFocus(multi); }, {"EN_KILLFOCUS", "EN_SETFOCUS"}},
      {"backspace at the start", [&] { Select(multi, 0, 0); user.Press(VK_BACK); }, {}},
      {"undo", [&] { SendMessage(multi, WM_UNDO, 0, 0); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notes.clear();
    c.act();
    win::RunPending();
    EXPECT_EQ(notes, c.notes);
  }
  // Typing "a" had set the flag, and no row after the set text changes this control again.
  EXPECT_FALSE(Send(single, EM_GETMODIFY));  // set text clears the flag
}

// One row of the key test: the text, style and selection to start from, the keys to play, and the
// text and selection expected afterwards. The scripted user is passed in, so a row needs nothing
// from the fixture; sel is packed as EM_GETSEL answers it.
struct KeyCase {
  const char* what = "";
  const char* text = "";
  DWORD style = 0;
  WORD from = 0, to = 0;  // selection before
  std::function<void(win::ScriptedUser&)> keys{};
  const char* after = "";
  LRESULT sel = 0;
};

TEST_F(Edits, EditingKeys) {
  // Offsets in the multi-line rows count CR LF as two. Down from offset 2, column 2, lands at 5 +
  // 2 = 7; backspace at 4 removes both characters of the break and ends at 2; Enter at 2 inserts
  // both and ends at 4.
  const KeyCase cases[] = {
      {"backspace", "hello", 0, 5, 5, [](auto& u) { u.Press(VK_BACK); }, "hell", MAKELONG(4, 4)},
      {"typing replaces the selection", "hello", 0, 0, 5, [](auto& u) { u.Type("x"); }, "x", MAKELONG(1, 1)},
      {"shift+end and delete", "hello", 0, 2, 2,
       [](auto& u) {
         // The flags of PressWith start with shift and then control. Shift+End selects 2 to 5, so
         // Delete removes "llo" rather than one character.
         u.PressWith(VK_END, true, false, false);
         u.Press(VK_DELETE);
       },
       "he", MAKELONG(2, 2)},
      {"ctrl+right to the next word", "ab cd ef", 0, 0, 0, [](auto& u) { u.PressWith(VK_RIGHT, false, true, false); },
       "ab cd ef", MAKELONG(3, 3)},
      {"ctrl+shift+left selects a word", "ab cd", 0, 5, 5, [](auto& u) { u.PressWith(VK_LEFT, true, true, false); },
       "ab cd", MAKELONG(3, 5)},
      {"left collapses a selection", "hello", 0, 1, 4, [](auto& u) { u.Press(VK_LEFT); }, "hello", MAKELONG(1, 1)},
      {"down keeps the column", "abc\r\nde", ES_MULTILINE, 2, 2, [](auto& u) { u.Press(VK_DOWN); }, "abc\r\nde",
       MAKELONG(7, 7)},
      {"backspace joins lines", "ab\r\ncd", ES_MULTILINE, 4, 4, [](auto& u) { u.Press(VK_BACK); }, "abcd",
       MAKELONG(2, 2)},
      {"enter breaks a line", "abcd", ES_MULTILINE, 2, 2, [](auto& u) { u.Press(VK_RETURN); }, "ab\r\ncd",
       MAKELONG(4, 4)},
      {"enter does nothing in one line", "abcd", 0, 2, 2, [](auto& u) { u.Press(VK_RETURN); }, "abcd",
       MAKELONG(2, 2)},
      {"home and end of a line", "ab\r\ncd", ES_MULTILINE, 5, 5, [](auto& u) { u.Press(VK_HOME); }, "ab\r\ncd",
       MAKELONG(4, 4)},
      {"ctrl+end to the end", "ab\r\ncd", ES_MULTILINE, 0, 0, [](auto& u) { u.PressWith(VK_END, false, true, false); },
       "ab\r\ncd", MAKELONG(6, 6)},
      {"upper case", "", ES_UPPERCASE, 0, 0, [](auto& u) { u.Type("a\xE9z"); }, "A\xC9Z", MAKELONG(3, 3)},
      {"lower case", "", ES_LOWERCASE, 0, 0, [](auto& u) { u.Type("AB"); }, "ab", MAKELONG(2, 2)},
      {"read-only", "keep", ES_READONLY, 4, 4, [](auto& u) {
         u.Type("x");
         u.Press(VK_BACK);
       },
       "keep", MAKELONG(4, 4)},
      {"ctrl+z undoes the last change", "ab", 0, 2, 2,
       [](auto& u) {
         u.Type("c");
         u.PressWith('Z', false, true, false);
       },
       "ab", MAKELONG(2, 2)},
      {"copy and paste", "hello", 0, 1, 4,
       [](auto& u) {
         u.PressWith('C', false, true, false);
         // End drops the selection and moves the caret to 5, so "ell" is appended and the caret
         // ends at 8. Without it the paste would replace "ell" by itself and the text would not
         // change.
         u.Press(VK_END);
         u.PressWith('V', false, true, false);
       },
       "helloell", MAKELONG(8, 8)},
      {"cut", "hello", 0, 0, 2, [](auto& u) { u.PressWith('X', false, true, false); }, "llo", MAKELONG(0, 0)},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new control for each row keeps undo data and the selection of one row out of the next.
    HWND e = Edit(c.text, c.style);
    Select(e, c.from, c.to);
    c.keys(user);
    win::RunPending();
    EXPECT_EQ(TextOf(e), c.after);
    EXPECT_EQ(Send(e, EM_GETSEL), c.sel);
    DestroyWindow(e);
  }
}

TEST_F(Edits, PasteIntoOneLineStopsAtTheLineBreakAndPasswordsStayHidden) {
  HWND multi = Edit("first\r\nsecond", ES_MULTILINE);
  Select(multi, 0, 0xFFFF);
  SendMessage(multi, WM_COPY, 0, 0);
  HWND single = Edit("");
  SendMessage(single, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(single), "first");

  HWND secret = Edit("pin", ES_PASSWORD);
  EXPECT_EQ(Send(secret, EM_GETPASSWORDCHAR), '*');
  EXPECT_EQ(TextOf(secret), "pin");
  Select(secret, 0, 3);
  SendMessage(secret, WM_COPY, 0, 0);  // a password is never copied
  // Emptied first, so that the text seen below can only come from the paste. It is "first" again
  // because the clipboard still holds the copy from the multi-line edit and not "pin".
  SetWindowText(single, "");
  SendMessage(single, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(single), "first");
}

TEST_F(Edits, ClicksPlaceTheCaretAndDragsSelect) {
  HWND e = Edit("abcdefgh");
  RECT c;
  GetClientRect(e, &c);
  int y = c.bottom / 2;
  int width = 8;  // the system font's advance on the fixed device
  // The text starts 2 pixels in, and the extra pixel lands just inside a character, near its left
  // edge: x = 2 + 24 + 1 = 27 puts the caret before "d", at offset 3.
  user.Click(e, 2 + 3 * width + 1, y);
  win::RunPending();
  EXPECT_EQ(Send(e, EM_GETSEL), MAKELONG(3, 3));
  // The button goes down at x 11, before offset 1, and comes up at x 43, before offset 5. The
  // caret stays at the moving end, so its x is 2 + 40 = 42.
  user.ButtonDown(e, 2 + 1 * width + 1, y);
  user.MoveTo(e, 2 + 5 * width + 1, y);
  user.ButtonUp(e, 2 + 5 * width + 1, y);
  win::RunPending();
  EXPECT_EQ(Send(e, EM_GETSEL), MAKELONG(1, 5));
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret.x, 2 + 5 * width);
}

TEST_F(Edits, DialogCodes) {
  HWND single = Edit("");
  HWND multi = Edit("", ES_MULTILINE);
  HWND wantsReturn = Edit("", ES_MULTILINE | ES_WANTRETURN);
  // A dialog passes the message it is about to handle along with WM_GETDLGCODE, so the answer can
  // depend on the key. Only the edit with ES_WANTRETURN claims this Enter.
  MSG enter;
  enter.message = WM_KEYDOWN;
  enter.wParam = VK_RETURN;
  win::PointerLoan loan(&enter);
  const LRESULT base = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
  EXPECT_EQ(Send(single, WM_GETDLGCODE, 0, loan.Token()), base);
  EXPECT_EQ(Send(multi, WM_GETDLGCODE, 0, loan.Token()), base);  // Enter stays the dialog's
  EXPECT_EQ(Send(wantsReturn, WM_GETDLGCODE, 0, loan.Token()), base | DLGC_WANTMESSAGE);
}

}  // namespace
