// The editing half of the keyboard layer: the whole key road from the
// scripted user's keys to the text, the deletion family, marking by
// command, tag deletion, the input method's strings, Go To and the
// bookmark dialog, and the services that hand out words and blocks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/macroset.h"
#include "platform/dusmora/settings.h"
#include "platform/win/gdi_log.h"
#include "platform/win/kernel_global.h"
#include "windows/windialogs.h"
#include "winedit_helpers.h"

namespace {

using winedit::Pos;

class KeyRoad : public winedit::EditTest {
 protected:
  ct_WinSet* Single(const std::string& bytes, const char* name = "KEYS.TXT") {
    ct_WinSet* w = OpenText(name, bytes);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // One message taken from the queue, translated and answered, as the main
  // loop does; false when the queue was empty.
  bool Step(MSG& m) {
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&m);
    DispatchMessage(&m);
    return true;
  }
  win::ScriptedUser user{};
};

TEST_F(KeyRoad, TypedKeysEditTheTextOneUndoStepAndOnePaintEach) {
  ct_WinSet* w = Single("alpha beta\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 6));
  user.Type("Hi!");
  user.Press(VK_RETURN);
  // Run the queue one message at a time: every character is in the text,
  // and nothing waits to be painted, before the next message is taken.
  std::vector<std::string> afterEach;
  MSG m;
  while (Step(m)) {
    if (m.message != UM_TYPECHAR) continue;
    afterEach.push_back(TextBytes(w));
    RECT pending{};
    EXPECT_FALSE(GetUpdateRect(w->HWindow, &pending, FALSE)) << "after " << winedit::Shown(afterEach.back());
  }
  Pump();
  const std::vector<std::string> want = {"alpha Hbeta", "alpha Hibeta", "alpha Hi!beta", "alpha Hi!\nbeta"};
  ASSERT_EQ(afterEach.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(winedit::Shown(afterEach[i].substr(0, want[i].size())), winedit::Shown(want[i]));
  EXPECT_EQ(At(w), Pos(2, 0));
  {
    // What the keys drew, row by row, is what a full repaint draws.
    const auto typed = Picture(w);
    w->Redraw();
    Pump();
    EXPECT_EQ(DifferingPixels(*typed, *Picture(w)), 0);
  }
  // Undo takes back one character per step (the key layer's UM_REDRAW
  // follows it).
  Command(w, UM_UNDO);
  Pump();
  EXPECT_EQ(TextBytes(w).substr(0, 10), "alpha Hi!b");
  Command(w, UM_UNDO);
  Pump();
  EXPECT_EQ(TextBytes(w).substr(0, 9), "alpha Hib");
  // The picture drawn step by step is the one a full repaint draws.
  const auto stepwise = Picture(w);
  w->Redraw();
  Pump();
  const auto full = Picture(w);
  EXPECT_EQ(DifferingPixels(*stepwise, *full), 0);
  if (HasFailure()) {
    stepwise->WritePng(::testing::TempDir() + "keyroad_stepwise.png");
    full->WritePng(::testing::TempDir() + "keyroad_full.png");
  }
}

TEST_F(KeyRoad, TypeCharTakesEnterAsALineFeedAndZeroAsNothing) {
  ct_WinSet* w = Single("ab\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  const std::string before = TextBytes(w);
  EXPECT_EQ(Send(w, UM_TYPECHAR, 0), 1);
  EXPECT_EQ(TextBytes(w), before);
  EXPECT_NE(Send(w, UM_TYPECHAR, 13), 0);
  EXPECT_EQ(TextBytes(w).substr(0, 3), "a\nb");
}

TEST_F(KeyRoad, TheDeletionFamilyMarksARangeAndDeletesIt) {
  struct Case {
    UINT message;
    int16_t col;
    const char* left;  // the first segment afterwards
  };
  const Case cases[] = {
      {UM_DELETEWORD, 2, " beta gamma"},        // inside a word: the word
      {UM_DELETEWORD, 5, "alpha gamma"},        // at a word end: the gap and the next word
      {UM_DELETEWORD, 6, "alpha  gamma"},       // on a word's first character: that word
      {UM_DELETEWORD, 0, " beta gamma"},
      {UM_DELETEWORDLEFT, 8, "alpha ta gamma"},
      {UM_DELETEWORDLEFT, 6, "beta gamma"},
      {UM_DELETEWORDRIGHT, 7, "alpha b gamma"},  // inside: to the word's end
      {UM_DELETEWORDRIGHT, 5, "alphabeta gamma"},  // at a word end: to the next word's start
      {UM_DELETETOLINESTART, 6, "beta gamma"},
      {UM_DELETETOLINEEND, 6, "alpha "},
      {UM_DELETEFORWARD, 0, "lpha beta gamma"},
      {UM_DELETEBACKWARD, 5, "alph beta gamma"},
  };
  for (const Case& c : cases) {
    ct_WinSet* w = Single("alpha beta gamma\r\nnext\r\n");
    ASSERT_NE(w, nullptr);
    Place(w, Pos(1, c.col));
    Command(w, c.message);
    const ct_Row& row = w->CursorText()->GetRow(1);
    std::string first(row.GetText(), row.GetLen());
    if (!first.empty() && first.back() == '\n') first.pop_back();
    EXPECT_EQ(first, c.left) << "message 0x" << std::hex << c.message << std::dec << " at " << c.col;
    SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
    Pump();
  }
}

TEST_F(KeyRoad, DeleteLineTakesTheDisplayLineWithItsBreak) {
  ct_WinSet* w = Single("first line\r\nsecond line\r\nthird\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(2, 4));
  Command(w, UM_DELETELINE);
  EXPECT_EQ(winedit::Shown(TextBytes(w)).substr(0, 17), "first line\\x0Athi");
}

TEST_F(KeyRoad, DeleteForwardAndBackwardTakeAMarkedBlockWhole) {
  ct_WinSet* w = Single("alpha beta\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 2));
  // An empty block: one character.
  w->AnchorBlock();
  w->ExtendBlock();
  Command(w, UM_DELETEFORWARD);
  EXPECT_EQ(TextBytes(w).substr(0, 9), "alha beta");
  // A range: the block.
  Place(w, Pos(1, 0));
  w->AnchorBlock();
  Place(w, Pos(1, 3));
  w->ExtendBlock();
  Command(w, UM_DELETEBACKWARD);
  EXPECT_EQ(TextBytes(w).substr(0, 7), "a beta\n");
}

TEST_F(KeyRoad, MarkWordAndExtendRightLeaveTheCursorWhereItWas) {
  ct_WinSet* w = Single("alpha beta gamma\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 8));
  EXPECT_EQ(Command(w, UM_MARKWORD), 1);
  EXPECT_EQ(At(w), Pos(1, 8));
  Send(w, UM_GETBLOCKTEXT);
  EXPECT_EQ(ExchangeText(), "beta");
  // The block's end goes one character beyond the cursor, which stays.
  Command(w, UM_EXTENDBLOCKRIGHT);
  EXPECT_EQ(At(w), Pos(1, 8));
  Send(w, UM_GETBLOCKTEXT);
  EXPECT_EQ(ExchangeText(), "bet");
  // The line.
  Place(w, Pos(1, 3));
  EXPECT_EQ(Command(w, UM_MARKLINE), 1);
  EXPECT_EQ(At(w), Pos(1, 3));
  Send(w, UM_GETBLOCKTEXT);
  EXPECT_EQ(ExchangeText().substr(0, 16), "alpha beta gamma");
}

TEST_F(KeyRoad, BlockTextOnlyForABlockWhoseEndsDiffer) {
  ct_WinSet* w = Single("alpha beta\r\n");
  ASSERT_NE(w, nullptr);
  ExchangeText() = "old";
  Send(w, UM_GETBLOCKTEXT);
  EXPECT_EQ(ExchangeText(), "");
  Place(w, Pos(1, 2));
  w->AnchorBlock();
  w->ExtendBlock();
  ExchangeText() = "old";
  Send(w, UM_GETBLOCKTEXT);
  EXPECT_EQ(ExchangeText(), "");
  // The word at the cursor, trimmed.
  Place(w, Pos(1, 1));
  w->ClearBlock(0);
  Send(w, UM_GETWORDATCURSOR);
  EXPECT_EQ(ExchangeText(), "alpha");
  Send(w, UM_GETSEGMENTTEXT);
  EXPECT_EQ(ExchangeText(), "alpha");
}

TEST_F(KeyRoad, ATagGoesWholeWhereverTheCursorStandsInItEvenWhenProtected) {
  OpenOwnPair("Quelle\xAB" "1\xBB", "a <b>x</b> <i>y</i> <u><s>z\xAB" "1\xBB");
  MarkAngleTags(dst);
  ASSERT_NE(dst->u_TagProtection, 0);
  struct Case {
    int16_t col;
    const char* after;
  };
  const Case cases[] = {
      {2, "a x</b> <i>y</i> <u><s>z"},  // on the tag's first character
      {6, "a x <i>y</i> <u><s>z"},      // on its last
      {5, "a x y</i> <u><s>z"},         // inside
      {10, "a x y</i> <s>z"},           // the tag that follows directly stays
  };
  for (const Case& c : cases) {
    Place(dst, Pos(1, c.col));
    EXPECT_NE(Send(dst, WM_COMMAND, CM_DELETETAG, 0), 0) << c.col;
    const std::string text = TextBytes(dst);
    EXPECT_EQ(text.substr(0, text.find('\xAB')), c.after) << c.col;
    EXPECT_EQ(dst->CursorText()->u_ProtectedMask, 3) << c.col;
  }
  // Outside a tag: nothing.
  Place(dst, Pos(1, 0));
  EXPECT_EQ(Send(dst, WM_COMMAND, CM_DELETETAG, 0), 0);
}

TEST_F(KeyRoad, BookmarkKeysOneToNineAndTheDialogProposesTheNextNumber) {
  ct_WinSet* w = Single("alpha beta gamma\r\nnext\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 6));
  EXPECT_NE(Send(w, UM_SETBOOKMARKKEY, 0, '9'), 0);
  Place(w, Pos(2, 1));
  EXPECT_NE(Send(w, UM_GOTOBOOKMARKKEY, 0, '9'), 0);
  EXPECT_EQ(At(w), Pos(1, 6));
  EXPECT_NE(Send(w, UM_SETBOOKMARK, 0, 7), 0);
  win::DialogSeen seen;
  win::ScriptNextDialog(win::DialogScript().Look([&seen](HWND d) { seen = win::ReadDialog(d); }).Fill(103, "12").Click(IDOK));
  Place(w, Pos(2, 2));
  EXPECT_NE(Send(w, WM_COMMAND, CM_BOOKMARK, 0), 0);
  ASSERT_FALSE(seen.controls.empty());
  // Bookmarks 7 and 9 were set: the highest ever set is 9.
  std::string proposed;
  for (const auto& c : seen.controls)
    if (c.id == 103) proposed = c.text;
  EXPECT_EQ(proposed, "10");
  Place(w, Pos(1, 0));
  EXPECT_NE(Send(w, UM_GOTOBOOKMARK, 0, 12), 0);
  EXPECT_EQ(At(w), Pos(2, 2));
}

TEST_F(KeyRoad, GoToMovesToTheSegmentLineOrBookmarkChosen) {
  ct_WinSet* w = Single("one\r\ntwo\r\nthree\r\nfour\r\n");
  ASSERT_NE(w, nullptr);
  win::ScriptNextDialog(win::DialogScript().Fill(103, "3").Click(kGoToSegment));
  Send(w, WM_COMMAND, CM_GOTO, 0);
  EXPECT_EQ(At(w).u_Seg, 3);
  // Cancel leaves the cursor.
  win::ScriptNextDialog(win::DialogScript().Fill(103, "1").Click(IDCANCEL));
  Send(w, WM_COMMAND, CM_GOTO, 0);
  EXPECT_EQ(At(w).u_Seg, 3);
  // The key layer's UM_GOTODIALOG reaches the same dialog.
  Send(w, UM_SETBOOKMARK, 0, 4);
  Place(w, Pos(1, 0));
  win::ScriptNextDialog(win::DialogScript().Fill(103, "4").Click(kGoToBookmark));
  Send(w, UM_GOTODIALOG);
  EXPECT_EQ(At(w).u_Seg, 3);
}

TEST_F(KeyRoad, AnInputMethodStringGoesInWholeAndOverwritesAsManyCharacters) {
  ct_WinSet* w = Single("abcdef\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  user.Ime("XY");
  Pump();
  EXPECT_EQ(TextBytes(w).substr(0, 8), "aXYbcdef");
  Send(w, UM_TOGGLEOVERWRITE);
  EXPECT_NE(w->u_Overwrite, 0);
  user.Ime("Z");
  Pump();
  EXPECT_EQ(TextBytes(w).substr(0, 8), "aXYZcdef");
  // Another report type, or a block that cannot be locked: 0.
  EXPECT_EQ(Send(w, WM_IME_REPORT, 0x0141, 0), 0);
  EXPECT_EQ(Send(w, WM_IME_REPORT, IR_STRING, 0), 0);
}

TEST_F(KeyRoad, ADoubleByteStringInOverwriteModeReplacesWholeCharacters) {
  // Two double-byte characters, then three; the string holds two.
  ct_WinSet* w = Single("\x82\xA0\x82\xA2\x82\xA4\r\n", "KANA.JPN");
  ASSERT_NE(w, nullptr);
  ASSERT_GT(w->CursorText()->i_MainScript, 0);
  Place(w, Pos(1, 0));
  w->SetOverwrite(1);
  user.Ime("\x82\xA9\x82\xAB");
  Pump();
  // Two characters gave way, not four: the third stays.
  EXPECT_EQ(winedit::Shown(TextBytes(w).substr(0, 6)), winedit::Shown("\x82\xA9\x82\xAB\x82\xA4"));
}

TEST_F(KeyRoad, AutotextExpansionWithAPrefixOfTwoEntriesChangesNothing) {
  ct_MacroSet own;
  ct_MacroSet* macros = GetMacroSet();
  ASSERT_EQ(macros, &own);
  macros->AutoText().Set("sig", "Kind regards");
  macros->AutoText().Set("size", "A4");
  macros->AutoText().Set("tk", "TK-200 label printer");
  ct_WinSet* w = Single("send si\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 7));
  Command(w, UM_EXPANDAUTOTEXT);
  EXPECT_EQ(TextBytes(w).substr(0, 7), "send si");
  EXPECT_EQ(At(w), Pos(1, 7));
  // One entry: the prefix becomes its text.
  Place(w, Pos(1, 0));
  Send(w, UM_TYPECHAR, 't');
  Send(w, UM_TYPECHAR, 'k');
  Command(w, UM_EXPANDAUTOTEXT);
  EXPECT_EQ(TextBytes(w).substr(0, 21), "TK-200 label printers");
}

}  // namespace

namespace {

TEST_F(KeyRoad, ResetViewEmptiesTheTextsAndPutsEverythingAtTheStart) {
  ct_WinSet* w = Single("one\r\ntwo\r\nthree\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(2, 1));
  w->AnchorBlock();
  Place(w, Pos(3, 2));
  w->ExtendBlock();
  Send(w, UM_RESETVIEW);
  Pump();
  EXPECT_EQ(w->CursorText()->GetSegCount(), 1);
  EXPECT_EQ(TextBytes(w), "\n");  // an empty text's final line feed
  EXPECT_EQ(At(w), Pos(1, 0));
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(w->i_WidestChars, 1);
}

TEST_F(KeyRoad, AnInputMethodStringReplacesABlockMarkedWithShift) {
  GetSettings().u_KeyboardMode = 1;  // Shift marks
  ct_WinSet* w = Single("alpha beta\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 0));
  user.PressWith(VK_RIGHT, true, false, false);
  user.PressWith(VK_RIGHT, true, false, false);
  Pump();
  ASSERT_TRUE(w->o_KeyState.IsSelecting());
  user.Ime("AL");
  Pump();
  EXPECT_EQ(TextBytes(w).substr(0, 10), "ALpha beta");
  EXPECT_FALSE(w->o_KeyState.IsSelecting());
  GetSettings().u_KeyboardMode = 0;
}

}  // namespace

namespace {

TEST_F(KeyRoad, FoldAttributesFromTheMenuChangeHowTheWindowShowsMarkersAndTags) {
  ct_WinSet* w = Single("alpha\r\n");
  ASSERT_NE(w, nullptr);
  win::ScriptNextDialog(win::DialogScript().Click(117).Click(111).Click(IDOK));
  Send(w, WM_COMMAND, CM_FOLDATTRIBUTES, 0);
  EXPECT_EQ(w->b_SegLimitDisplay, 254);
  EXPECT_EQ(w->b_TagDisplay, 130);
  EXPECT_EQ(w->CursorText()->u_MarkerFilter, 254);
  // Cancel changes nothing.
  win::ScriptNextDialog(win::DialogScript().Click(115).Click(IDCANCEL));
  Send(w, WM_COMMAND, CM_FOLDATTRIBUTES, 0);
  EXPECT_EQ(w->b_SegLimitDisplay, 254);
}

}  // namespace

namespace {

TEST_F(KeyRoad, ADoubleByteCharacterTypedByItsTwoBytesGoesInWhole) {
  ct_WinSet* w = Single("\x82\xA0\r\n", "TYPED.JPN");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 0));
  // The lead byte waits for its second; the pair goes in as one character.
  user.Char(0x82);
  user.Char(0xA9);
  Pump();
  EXPECT_EQ(winedit::Shown(TextBytes(w).substr(0, 4)), winedit::Shown("\x82\xA9\x82\xA0"));
  EXPECT_EQ(At(w), Pos(1, 2));
  // One undo step takes the whole character back.
  Command(w, UM_UNDO);
  EXPECT_EQ(winedit::Shown(TextBytes(w).substr(0, 2)), winedit::Shown("\x82\xA0"));
}

}  // namespace

namespace {

TEST_F(KeyRoad, TheAutotextDialogInsertsTheChosenEntryAtTheCursor) {
  ct_MacroSet own;
  own.AutoText().Set("sig", "Kind regards");
  own.AutoText().Set("tk", "TK-200");
  ct_WinSet* w = Single("Order the now.\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 10));
  win::ScriptNextDialog(win::DialogScript().Choose(110, "tk").Click(205));
  Send(w, UM_AUTOTEXTDIALOG);
  EXPECT_EQ(TextBytes(w).substr(0, 20), "Order the TK-200now.");
  // Closed without inserting: nothing goes in and the block goes.
  Place(w, Pos(1, 0));
  w->AnchorBlock();
  Place(w, Pos(1, 5));
  w->ExtendBlock();
  win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
  Send(w, WM_COMMAND, CM_AUTOTEXT, 0);
  EXPECT_EQ(TextBytes(w).substr(0, 20), "Order the TK-200now.");
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
}

}  // namespace

namespace {

TEST_F(KeyRoad, RapidEntryTakesTheBlockOnOneLineWithSingleBlanks) {
  ct_WinSet* w = Single("x  a\tb\r\n  c  y\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  w->AnchorBlock();
  Place(w, Pos(2, 5));
  w->ExtendBlock();
  EXPECT_EQ(w->RapidEntryText(), "a b c");
  // Without a block: the word at the cursor.
  w->ClearBlock(0);
  Place(w, Pos(2, 5));
  EXPECT_EQ(w->RapidEntryText(), "y");
}

}  // namespace

namespace {

TEST_F(KeyRoad, AnInputMethodStringThatCannotGoInOverwritesNothing) {
  // A segment at its limit of 32,759 characters with its line feed.
  ct_WinSet* w = Single(std::string(32758, 'a') + "\r\nnext\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->GetRow(1).GetLen(), 32759);
  Place(w, Pos(1, 10));
  w->SetOverwrite(1);
  user.Ime("XY");
  Pump();
  EXPECT_EQ(w->CursorText()->GetRow(1).GetLen(), 32759);
  EXPECT_EQ(TextBytes(w).substr(0, 12), std::string(12, 'a'));
}

}  // namespace

namespace {

TEST_F(KeyRoad, AnAutotextTooLongForItsSegmentLeavesThePrefixInPlace) {
  ct_MacroSet own;
  own.AutoText().Set("tk", "TK-200 label printer");
  // "tk" and blanks up to the segment's limit, with its line feed.
  ct_WinSet* w = Single("tk" + std::string(32756, ' ') + "\r\nnext\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CursorText()->GetRow(1).GetLen(), 32759);
  Place(w, Pos(1, 2));
  Command(w, UM_EXPANDAUTOTEXT);
  EXPECT_EQ(TextBytes(w).substr(0, 4), "tk  ");
  EXPECT_EQ(At(w), Pos(1, 2));
}

}  // namespace

namespace {

TEST_F(KeyRoad, ATypedCharacterDrawsOnlyTheRowsItChanged) {
  std::string words;
  while (words.size() < 3000) words += "alpha beta gamma delta ";
  ct_WinSet* w = Single(words + "\r\n", "LONG.TXT");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 200));
  w->EnsureCursorVisible();
  w->UpdateAfterCommand(0);
  Pump();
  ASSERT_GT(w->u_Rows, 4);
  std::set<LONG> rows;
  {
    gdi::GdiLogScope log;
    user.Type("x");
    Pump();
    for (const gdi::GdiOp& op : gdi::GdiLog())
      if (op.hwnd == w->HWindow && op.kind == gdi::GdiOp::Kind::ExtTextOut) rows.insert(op.rect.top);
  }
  // The cursor's row, and the next one when a word moved over the break.
  EXPECT_GE(rows.size(), 1u);
  EXPECT_LE(rows.size(), 2u);
}

}  // namespace
