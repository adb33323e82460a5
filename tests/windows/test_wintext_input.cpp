// Typing, the deletion family at and before the cursor, the two editing
// modes, double-byte texts and the pending lead byte, and the bookmarks of
// a window.
#include <gtest/gtest.h>

#include <string>

#include "internal_error.h"
#include "platform/dusmora/settings.h"
#include "platform/win/script.h"
#include "winedit_helpers.h"

namespace {

using winedit::EditTest;
using winedit::Pos;

// The pending lead byte is reached without a window, so one value serves all windows and would
// carry over from one test to the next. The fixture therefore clears it on both sides of each
// test; a byte left waiting would otherwise join the first byte typed into the next double-byte
// text.
class InputTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ct_WinText::PendingLeadByte() = 0;
  }
  void TearDown() override {
    ct_WinText::PendingLeadByte() = 0;
    EditTest::TearDown();
  }
  // Reads the log through a temporary user, so the count may include earlier beeps. Compare two
  // readings rather than expecting a fixed number.
  static size_t Beeps() { return win::ScriptedUser{}.Beeps().size(); }
};

TEST_F(InputTest, TypedCharactersGoInAtTheCursorWhichStaysBehindThem) {
  ct_WinSet* w = OpenText("TYPE.TXT", "one two\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 3));
  EXPECT_EQ(Type(w, ",-"), 2);
  EXPECT_EQ(TextBytes(w), "one,- two\n\n");
  // Column 3 plus the two typed characters gives column 5.
  EXPECT_EQ(At(w), Pos(1, 5));
  // A line feed splits the line into two segments.
  Place(w, Pos(1, 0));
  // At column 0 the new line feed becomes a segment of its own and the old line moves down to
  // segment 2. With the closing segment that makes three, and the cursor stands at the start of
  // the moved line.
  EXPECT_EQ(w->InsertChar('\n'), 1);
  w->UpdateAfterCommand(0);
  EXPECT_EQ(w->CursorText()->GetSegCount(), 3);
  EXPECT_EQ(At(w), Pos(2, 0));
}

// The accepted codes do not begin at one limit: 0x10 and 0x11 go in although the higher 0x1D is
// refused. Each refusal must return 0 and beep exactly once, and an accepted code must not beep.
TEST_F(InputTest, CodesBelowTheTextRangeAreRefusedWithABeep) {
  ct_WinSet* w = OpenText("REFUSE.TXT", "abc\r\n");
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  struct Case {
    uint8_t ch;
    int16_t result;
  } cases[] = {{0x09, 0}, {0x01, 0}, {0x1D, 0}, {0x0D, 0}, {0x10, 1}, {0x11, 1}, {0x1E, 1}, {0xFF, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    const size_t beeps = Beeps();
    EXPECT_EQ(w->InsertChar(c.ch), c.result);
    EXPECT_EQ(Beeps(), beeps + (c.result == 0 ? 1 : 0));
  }
  // The cursor is not placed by the test and starts in front of "abc", so the four accepted codes
  // stand there in the order they were typed.
  EXPECT_EQ(TextBytes(w), "\x10\x11\x1E\xFF" + before);
}

// Traced from "abcd" with the cursor at column 1: X replaces b, Y replaces c, and the cursor ends
// at 3. A tab replaces one character in the same way, first the a at column 0, then the Y at
// column 2.
TEST_F(InputTest, OverwriteReplacesTheNextCharacterAndATabDeletesFirst) {
  ct_WinSet* w = OpenText("OVER.TXT", "abcd\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SetOverwrite(1), 1);
  EXPECT_EQ(w->u_Overwrite, 1);
  Place(w, Pos(1, 1));
  Type(w, "XY");
  EXPECT_EQ(TextBytes(w), "aXYd\n\n");
  EXPECT_EQ(At(w), Pos(1, 3));
  // A tab at the start of a line takes the place of the first character.
  Place(w, Pos(1, 0));
  EXPECT_EQ(w->InsertTab(), 1);
  EXPECT_EQ(TextBytes(w), "\tXYd\n\n");
  EXPECT_EQ(At(w), Pos(1, 1));
  Place(w, Pos(1, 2));
  EXPECT_EQ(w->InsertTab(), 1);
  EXPECT_EQ(TextBytes(w), "\tX\td\n\n");
  // Back in insert mode both the hyphen and the tab push the text along, so the line grows by two
  // characters.
  w->SetOverwrite(0);
  Place(w, Pos(1, 0));
  Type(w, "-");
  EXPECT_EQ(w->InsertTab(), 1);
  EXPECT_EQ(TextBytes(w), "-\t\tX\td\n\n");
}

// Replacing one character would leave the length unchanged, yet the full segment still refuses the
// new one. The old character at column 5 must survive that, so a deletion may not remain when the
// insertion fails.
TEST_F(InputTest, OverwriteNeverCostsACharacterWhenTheTypedOneIsRefused) {
  // The segment is as long as a segment may be: nothing more goes in.
  const std::string full(32758, 'a');
  ct_WinSet* w = OpenText("FULL.TXT", full + "\r\n");
  ASSERT_NE(w, nullptr);
  // The 32758 letters and the line feed, which counts as part of the segment, make 32759.
  ASSERT_EQ(w->CursorText()->GetRow(1).GetLen(), 32759);
  w->SetOverwrite(1);
  Place(w, Pos(1, 5));
  EXPECT_EQ(w->InsertChar('b'), 0);
  EXPECT_EQ(w->CursorText()->GetRow(1).GetLen(), 32759);
  EXPECT_EQ(TextBytes(w), full + "\n\n");
}

// Target segment 1 "abc«1»", segment 2 "de«2»": markers and tags protected.
TEST_F(InputTest, OverwriteAtASegmentsEndOnlyInsertsBeforeAProtectedMarker) {
  OpenOwnPair("x\xAB" "1\xBB", "abc\xAB" "1\xBB" "de\xAB" "2\xBB");
  dst->SetOverwrite(1);
  // Column 3 is directly in front of the marker's opening byte. Overwriting would break the
  // marker, so Z is inserted and the marker moves one column on.
  Place(dst, Pos(1, 3));
  EXPECT_EQ(Type(dst, "Z"), 1);
  EXPECT_EQ(TextBytes(dst), "abcZ\xAB" "1\xBB" "de\xAB" "2\xBB\n");
  // Without protection the marker's first character is overwritten.
  dst->SetTagProtection(0);
  EXPECT_EQ(dst->CursorText()->u_ProtectedMask, 0);
  Place(dst, Pos(1, 4));
  Type(dst, "Y");
  EXPECT_EQ(TextBytes(dst).substr(0, 6), "abcZY1");
  dst->SetTagProtection(1);
  // Switching protection on again must restore both bits, for markers and for tags.
  EXPECT_EQ(dst->CursorText()->u_ProtectedMask, engine::kAttrMarker | engine::kAttrTag);
}

// The line feed is an ordinary position in its segment: in "ab" it sits at column 2, so deleting
// there and backspacing from (2, 0) give the same joined line and the same cursor. The two refused
// cases return 0 and leave text and cursor alone.
TEST_F(InputTest, TheDeletionFamilyAtAndBeforeTheCursor) {
  struct Case {
    const char* name;
    const char* bytes;
    ct_TextPos from;
    bool backspace;
    int16_t result;
    const char* after;
    ct_TextPos to;
  } cases[] = {
      {"delete at the cursor", "abc\r\n", Pos(1, 1), false, 1, "ac\n\n", Pos(1, 1)},
      {"delete the line feed joins the lines", "ab\r\ncd\r\n", Pos(1, 2), false, 1, "abcd\n\n", Pos(1, 2)},
      {"delete at the text's end", "ab\r\n", Pos(2, 0), false, 0, "ab\n\n", Pos(2, 0)},
      {"backspace", "abc\r\n", Pos(1, 2), true, 1, "ac\n\n", Pos(1, 1)},
      {"backspace at a line start joins the lines", "ab\r\ncd\r\n", Pos(2, 0), true, 1, "abcd\n\n", Pos(1, 2)},
      {"backspace at the view's start", "abc\r\n", Pos(1, 0), true, 0, "abc\n\n", Pos(1, 0)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file name for each case gives it a text of its own, untouched by the edits of the case
    // before.
    ct_WinSet* w = OpenText("DEL" + std::to_string(++n) + ".TXT", c.bytes);
    ASSERT_NE(w, nullptr);
    Place(w, c.from);
    EXPECT_EQ(Command(w, c.backspace ? UM_BACKSPACE : UM_DELETECHAR), c.result);
    EXPECT_EQ(TextBytes(w), c.after);
    EXPECT_EQ(At(w), c.to);
  }
}

TEST_F(InputTest, ProtectedCharactersRefuseDeletionAndTheCursorStays) {
  OpenOwnPair("x\xAB" "1\xBB", "ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  const std::string before = TextBytes(dst);
  // Backspace behind a marker: the cursor comes back to where it was.
  Place(dst, Pos(2, 0));
  EXPECT_EQ(Command(dst, UM_BACKSPACE), 0);
  EXPECT_EQ(At(dst), Pos(2, 0));
  // Column 2 is the opening byte of the marker, so this deletion would hit the marker itself.
  Place(dst, Pos(1, 2));
  EXPECT_EQ(Command(dst, UM_DELETECHAR), 0);
  EXPECT_EQ(At(dst), Pos(1, 2));
  EXPECT_EQ(TextBytes(dst), before);
}

TEST_F(InputTest, BackspaceTakesOneMarkOfAClusterInTheMarkScript) {
  // Code page 1258: 0xCC and 0xEC are combining marks after the 'a'.
  ct_WinSet* w = OpenText("MARKS.VIT", "a\xCC\xEC" "b\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->i_MainScript, -10);
  // Column 3 is behind both marks. Backspace takes only 0xEC, and the a keeps 0xCC.
  Place(w, Pos(1, 3));
  EXPECT_EQ(Command(w, UM_BACKSPACE), 1);
  EXPECT_EQ(TextBytes(w), "a\xCC" "b\n\n");
  EXPECT_EQ(w->CursorText()->i_MainScript, -10);
  // Deleting at the cursor takes the whole cluster.
  Place(w, Pos(1, 0));
  EXPECT_EQ(Command(w, UM_DELETECHAR), 1);
  EXPECT_EQ(TextBytes(w), "b\n\n");
}

// Code page 932: 0x82 0xA0 and 0x82 0xA2 are two double-byte characters.
constexpr char kJapanese[] = "\x82\xA0\x82\xA2" "ab\r\n";

// Columns count bytes, so a step over a double-byte character changes the column by two: 0, 2, 4
// and back to 2. Deleting or backspacing must take both bytes, or half a character would stay in
// the text.
TEST_F(InputTest, ADoubleByteTextMovesAndDeletesByWholeCharacters) {
  ct_WinSet* w = OpenText("WIDE.JPN", kJapanese);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->i_MainScript, 1);
  Place(w, Pos(1, 0));
  Command(w, UM_CURSORRIGHT);
  EXPECT_EQ(At(w), Pos(1, 2));
  Command(w, UM_CURSORRIGHT);
  EXPECT_EQ(At(w), Pos(1, 4));
  Command(w, UM_CURSORLEFT);
  EXPECT_EQ(At(w), Pos(1, 2));
  EXPECT_EQ(Command(w, UM_DELETECHAR), 1);
  EXPECT_EQ(TextBytes(w), "\x82\xA0" "ab\n\n");
  Place(w, Pos(1, 2));
  EXPECT_EQ(Command(w, UM_BACKSPACE), 1);
  EXPECT_EQ(TextBytes(w), "ab\n\n");
  EXPECT_EQ(At(w), Pos(1, 0));
}

TEST_F(InputTest, ALeadByteWaitsForItsSecondByteAndBothGoInInOrder) {
  ct_WinSet* w = OpenText("LEAD.JPN", kJapanese);
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  Place(w, Pos(1, 4));
  // The result is 1 although the text has not changed yet: the byte counts as accepted while it
  // waits.
  EXPECT_EQ(w->InsertChar(0x82), 1);
  EXPECT_EQ(TextBytes(w), before);
  EXPECT_EQ(ct_WinText::PendingLeadByte(), 0x82);
  // A refused code leaves the lead byte waiting.
  EXPECT_EQ(w->InsertChar(0x05), 0);
  EXPECT_EQ(ct_WinText::PendingLeadByte(), 0x82);
  EXPECT_EQ(w->InsertChar(0xA4), 1);
  w->UpdateAfterCommand(0);
  EXPECT_EQ(TextBytes(w), "\x82\xA0\x82\xA2\x82\xA4" "ab\n\n");
  EXPECT_EQ(At(w), Pos(1, 6));
  EXPECT_EQ(ct_WinText::PendingLeadByte(), 0);
  // Both bytes are one typed character: one undo step takes them.
  EXPECT_EQ(w->Undo(), 1);
  EXPECT_EQ(TextBytes(w), before);
}

// The waiting byte belongs to no window. The pair goes in where the second byte is typed, and the
// first window's text stays as it was.
TEST_F(InputTest, ALeadByteTypedInOneWindowJoinsItsSecondByteInAnother) {
  ct_WinSet* first = OpenText("ONE.JPN", kJapanese);
  ct_WinSet* second = OpenText("TWO.JPN", "xy\r\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->InsertChar(0x82), 1);
  Place(second, Pos(1, 1));
  EXPECT_EQ(second->InsertChar(0xA0), 1);
  EXPECT_EQ(TextBytes(second), "x\x82\xA0y\n\n");
  EXPECT_EQ(TextBytes(first), std::string(kJapanese, 4) + "ab\n\n");
}

TEST_F(InputTest, ALeadByteLeftOverNeverGoesIntoASingleByteText) {
  ct_WinSet* wide = OpenText("WIDE.JPN", kJapanese);
  ct_WinSet* plain = OpenText("PLAIN.TXT", "xy\r\n");
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->CursorText()->i_MainScript, 0);
  EXPECT_EQ(wide->InsertChar(0x82), 1);
  Place(plain, Pos(1, 1));
  EXPECT_EQ(plain->InsertChar('z'), 1);
  EXPECT_EQ(TextBytes(plain), "xzy\n\n");
  // The leftover byte is dropped, not kept for later, so it cannot turn up in the next double-byte
  // text.
  EXPECT_EQ(ct_WinText::PendingLeadByte(), 0);
  // In a single-byte text a byte that would lead in code page 932 is a
  // character of its own.
  EXPECT_EQ(plain->InsertChar(0x82), 1);
  EXPECT_EQ(TextBytes(plain), "xz\x82y\n\n");
}

TEST_F(InputTest, BookmarksAreSetAndFollowedInTheTextsOfTheWindow) {
  OpenOwnPair("eins\xAB" "1\xBB" "zwei\xAB" "2\xBB", "one\xAB" "1\xBB" "two\xAB" "2\xBB");
  Place(dst, Pos(2, 1));
  EXPECT_EQ(dst->SetBookmark(7), 1);
  EXPECT_EQ(dst->CursorText()->GetBookmark(7), Pos(2, 1));
  Place(dst, Pos(1, 0));
  EXPECT_EQ(dst->GotoBookmark(7, 0), 1);
  EXPECT_EQ(At(dst), Pos(2, 1));
  // A bookmark follows its character when the text before it changes.
  Place(dst, Pos(1, 0));
  // The typing is in segment 1 while the bookmark is in segment 2. Positions are a segment and a
  // column within it, so the expected place is still (2, 1).
  Type(dst, "++");
  EXPECT_EQ(dst->GotoBookmark(7, 0), 1);
  EXPECT_EQ(At(dst), Pos(2, 1));
  // Never set: no move.
  Place(dst, Pos(1, 1));
  EXPECT_EQ(dst->GotoBookmark(3, 0), 0);
  // 999 is the highest number allowed. An unset number inside the range gives 0, whereas 1000 is
  // an internal error.
  EXPECT_EQ(dst->GotoBookmark(999, 0), 0);
  EXPECT_EQ(At(dst), Pos(1, 1));
  // The part given by its node.
  EXPECT_EQ(dst->GotoBookmark(7, static_cast<int16_t>(dst->o_View.First())), 1);
  EXPECT_EQ(At(dst), Pos(2, 1));
  // Bookmark 7 is set, but with 99 as the node it is not followed.
  EXPECT_EQ(dst->GotoBookmark(7, 99), 0);
}

TEST_F(InputTest, ABookmarkBeyondItsChangedTextIsNotFollowed) {
  ct_WinSet* w = OpenText("SHORT.TXT", "ab\r\n");
  ASSERT_NE(w, nullptr);
  // As a bookmark file written for a longer version of the text says.
  w->CursorText()->SetBookmark(2, Pos(9, 4));
  Place(w, Pos(1, 1));
  EXPECT_EQ(w->GotoBookmark(2, 0), 0);
  EXPECT_EQ(At(w), Pos(1, 1));
}

TEST_F(InputTest, NotebookAndDictionaryWindowsKeepNoBookmarks) {
  OpenOwnPair("eins\xAB" "1\xBB", "one\xAB" "1\xBB");
  for (int16_t kind : {wintext::kDic, wintext::kRem}) {
    ct_WinSet* w = WindowOfKind(kind);
    ASSERT_NE(w, nullptr);
    // The number is valid, so the refusal comes from the kind of window: a plain 0, not an
    // internal error.
    EXPECT_EQ(w->SetBookmark(1), 0);
    EXPECT_EQ(w->GotoBookmark(1, 0), 0);
  }
}

// Valid numbers run from 1 to 999. Each limit of each method has its own code, so the test shows
// which check fired.
TEST_F(InputTest, BookmarkNumbersOutsideTheirRangeAreInternalErrors) {
  ct_WinSet* w = OpenText("RANGE.TXT", "ab\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_ASSERT_CODE(w->SetBookmark(0), "WINTEXT1 C815");
  EXPECT_ASSERT_CODE(w->SetBookmark(1000), "WINTEXT1 C816");
  EXPECT_ASSERT_CODE(w->GotoBookmark(0, 0), "WINTEXT1 C830");
  EXPECT_ASSERT_CODE(w->GotoBookmark(1000, 0), "WINTEXT1 C831");
}

TEST_F(InputTest, FoldAttributesChangeTheDisplayBytesAndTheArrangement) {
  ct_WinSet* w = OpenText("FOLD.TXT", "fold\r\n");
  ASSERT_NE(w, nullptr);
  ct_Settings& settings = GetSettings();
  // The stored pair is in the opposite order to SetDisplayBytes: entry[0] holds the tags byte and
  // entry[1] the limits byte. Window and entry must agree here, or the first OK would count as a
  // change.
  uint8_t* entry = settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][wintext::kTxt];
  // OK with both bytes as they were: nothing to remember.
  w->SetDisplayBytes(1, 2);
  entry[0] = 2;
  entry[1] = 1;
  // Cleared after the entry is prepared, so that a later 1 can only come from the dialog.
  settings.u_Modified = 0;
  win::ScriptNextDialog(win::DialogScript().Click(IDOK));
  EXPECT_EQ(w->EditFoldAttributes(), 1);
  EXPECT_EQ(settings.u_Modified, 0);
  // Segment limits hidden, tags by their first character.
  win::ScriptNextDialog(win::DialogScript().Click(117).Click(111).Click(IDOK));
  EXPECT_EQ(w->EditFoldAttributes(), 1);
  uint8_t limits = 0, tags = 0;
  w->GetDisplayBytes(limits, tags);
  EXPECT_EQ(limits, 254);
  EXPECT_EQ(tags, 130);
  EXPECT_EQ(entry[0], 130);
  EXPECT_EQ(entry[1], 254);
  EXPECT_EQ(settings.u_Modified, 1);
  // Cancelled: nothing changes.
  win::ScriptNextDialog(win::DialogScript().Click(115).Click(IDCANCEL));
  // Cancel returns 0 and drops the click on 115, while OK returns 1 even when nothing was changed.
  EXPECT_EQ(w->EditFoldAttributes(), 0);
  w->GetDisplayBytes(limits, tags);
  EXPECT_EQ(limits, 254);
  EXPECT_EQ(entry[1], 254);
}

TEST_F(InputTest, OverwriteAndProtectionAreTheWindowsModes) {
  ct_WinSet* w = OpenText("MODES.TXT", "ab\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->u_Overwrite, 0);
  EXPECT_EQ(w->SetOverwrite(1), 1);
  EXPECT_EQ(w->u_Overwrite, 1);
  // The result is 1 for switching on and off alike, so it does not tell the mode; u_Overwrite
  // does.
  EXPECT_EQ(w->SetOverwrite(0), 1);
  EXPECT_EQ(w->u_Overwrite, 0);
  EXPECT_EQ(w->SetTagProtection(0), 1);
  EXPECT_EQ(w->u_TagProtection, 0);
  // Protection is held twice, as the window's flag and as the text's mask, and the two must change
  // together.
  EXPECT_EQ(w->CursorText()->u_ProtectedMask, 0);
}

}  // namespace
