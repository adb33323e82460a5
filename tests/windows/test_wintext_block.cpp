// The block of a text window: marked by keyboard character-, word- and
// line-wise, cleared, reported to the frame, deleted whole or refused when
// protected, and carried over the clipboard by copy, cut, paste, insert and
// the block moves, with the script conversion of source windows.
#include <gtest/gtest.h>

#include <string>

#include "platform/dusmora/clipboard.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/settings.h"
#include "platform/win/script.h"
#include "winedit_helpers.h"

namespace {

using winedit::EditTest;
using winedit::Pos;

class BlockTest : public EditTest {
 protected:
  void TearDown() override {
    dusmora::SetScriptConverters(nullptr, nullptr);
    EditTest::TearDown();
  }
  std::string Clipboard() const {
    ct_Clipboard& clipboard = GetClipboard();
    if (clipboard.HasText() == 0) return "";
    const ct_Clipboard::Text* text = clipboard.GetText(frame->HWindow);
    return text != nullptr ? std::string(text->GetStr(), text->GetLen()) : "";
  }
  void PutOnClipboard(const std::string& bytes) const {
    ct_Clipboard::Text text;
    text.Assign(bytes.c_str());
    ASSERT_NE(GetClipboard().PutText(&text, frame->HWindow), 0);
  }
  // Marks by keyboard: marking on at from, the moves, marking off.
  void MarkByKeys(ct_WinText* w, ct_TextPos from, UINT move, int times) {
    Place(w, from);
    ASSERT_EQ(Command(w, UM_STARTMARKING), 1);
    for (int i = 0; i < times; ++i) Command(w, move);
    Command(w, UM_STOPMARKING);
  }
  static std::string BlockText(ct_WinText* w) {
    ct_WinText::BlockText text;
    if (w->GetBlockText(text, 1) == 0) return "<none>";
    return std::string(text.GetStr(), text.GetLen());
  }
};

TEST_F(BlockTest, MarkedByKeysThenCopiedCutAndPasted) {
  ct_WinSet* w = OpenText("CLIP.TXT", "one two three\r\nfour\r\n");
  ASSERT_NE(w, nullptr);
  MarkByKeys(w, Pos(1, 4), UM_CURSORRIGHT, 3);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(w->u_Marking, 0);
  EXPECT_EQ(BlockText(w), "two");
  EXPECT_EQ(Command(w, UM_COPY), 1);
  EXPECT_EQ(Clipboard(), "two");
  EXPECT_EQ(TextBytes(w), "one two three\nfour\n\n");
  // Pasted at the end of the second line, the block marked again after.
  Command(w, UM_CLEARBLOCK);
  Place(w, Pos(2, 4));
  EXPECT_EQ(Command(w, UM_PASTE), 1);
  EXPECT_EQ(TextBytes(w), "one two three\nfourtwo\n\n");
  EXPECT_EQ(At(w), Pos(2, 7));
  MarkByKeys(w, Pos(1, 4), UM_CURSORRIGHT, 3);
  EXPECT_EQ(Command(w, UM_CUT), 1);
  EXPECT_EQ(TextBytes(w), "one  three\nfourtwo\n\n");
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(Clipboard(), "two");
  EXPECT_EQ(Command(w, UM_COPY), 0);
}

TEST_F(BlockTest, PastingIntoAnUnprotectedBlockReplacesIt) {
  ct_WinSet* w = OpenText("REPL.TXT", "red green blue\r\n");
  ASSERT_NE(w, nullptr);
  PutOnClipboard("GREY");
  MarkByKeys(w, Pos(1, 4), UM_CURSORRIGHT, 5);
  Place(w, Pos(1, 6));
  EXPECT_EQ(Command(w, UM_PASTE), 1);
  EXPECT_EQ(TextBytes(w), "red GREY blue\n\n");
  // The pasted text stands where the block began, the cursor behind it.
  EXPECT_EQ(At(w), Pos(1, 8));
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
}

TEST_F(BlockTest, AnEmptyClipboardPastesAndInsertsNothing) {
  ct_WinSet* w = OpenText("EMPTY.TXT", "abc\r\n");
  ASSERT_NE(w, nullptr);
  ct_Clipboard::Text empty;
  GetClipboard().PutText(&empty, frame->HWindow);
  EXPECT_EQ(Command(w, UM_PASTE), 0);
  EXPECT_EQ(Command(w, UM_INSERTCLIPBOARD), 0);
  EXPECT_EQ(TextBytes(w), "abc\n\n");
}

// Target segment 1 "ab«1»", segment 2 "cd«2»": a block over the marker.
TEST_F(BlockTest, AProtectedBlockIsNeitherDeletedNorReplaced) {
  OpenOwnPair("x\xAB" "1\xBB", "ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  const std::string before = TextBytes(dst);
  PutOnClipboard("new");
  MarkByKeys(dst, Pos(1, 1), UM_CURSORRIGHT, 5);
  ASSERT_EQ(dst->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(Command(dst, UM_ISBLOCKUNPROTECTED), 0);
  EXPECT_EQ(Command(dst, UM_PASTE), 0);
  EXPECT_EQ(Command(dst, UM_DELETEBLOCK), 0);
  EXPECT_EQ(dst->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(TextBytes(dst), before);
  // Cut copies first: the block's text is on the clipboard and stays in
  // the text.
  EXPECT_EQ(Command(dst, UM_CUT), 0);
  EXPECT_EQ(Clipboard(), "b\xAB" "1\xBB" "c");
  EXPECT_EQ(TextBytes(dst), before);
  // Deleting the selection unmarks a protected block.
  EXPECT_EQ(Command(dst, UM_DELETESELECTION), 0);
  EXPECT_EQ(dst->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(TextBytes(dst), before);
}

TEST_F(BlockTest, DeletingABlockThatHoldsTheCursorLeavesItWhereTheBlockBegan) {
  ct_WinSet* w = OpenText("DELBLK.TXT", "0123456789\r\n");
  ASSERT_NE(w, nullptr);
  MarkByKeys(w, Pos(1, 7), UM_CURSORLEFT, 4);
  Place(w, Pos(1, 5));
  EXPECT_EQ(Command(w, UM_ISBLOCKUNPROTECTED), 1);
  EXPECT_EQ(Command(w, UM_DELETEBLOCK), 1);
  EXPECT_EQ(TextBytes(w), "012789\n\n");
  EXPECT_EQ(At(w), Pos(1, 3));
  // Outside the block the cursor keeps its character.
  MarkByKeys(w, Pos(1, 0), UM_CURSORRIGHT, 2);
  Place(w, Pos(1, 4));
  EXPECT_EQ(Command(w, UM_DELETESELECTION), 1);
  EXPECT_EQ(TextBytes(w), "2789\n\n");
  EXPECT_EQ(At(w), Pos(1, 2));
}

TEST_F(BlockTest, WordMarkingGrowsByWholeWordsAndStopsAtItsAnchor) {
  ct_WinSet* w = OpenText("WORDS.TXT", "alpha beta gamma delta\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 8));
  ASSERT_EQ(w->StartMarking(1), 1);
  // From inside "beta": its start to the next word's start.
  EXPECT_EQ(w->o_Block.o_Anchor.GetTextPos(), Pos(1, 6));
  EXPECT_EQ(At(w), Pos(1, 11));
  Command(w, UM_CURSORRIGHT);
  EXPECT_EQ(At(w), Pos(1, 17));
  EXPECT_EQ(BlockText(w), "beta gamma ");
  // Taken back over the anchor (as a drag does) the block grows to the
  // left by whole words, and the anchor takes the far end of its word.
  Place(w, Pos(1, 2));
  EXPECT_EQ(w->ExtendBlock(), 1);
  EXPECT_EQ(At(w), Pos(1, 0));
  EXPECT_EQ(BlockText(w), "alpha beta ");
  w->StopMarking();
  // A word block that comes back onto its anchor stays as it is.
  Place(w, Pos(1, 6));
  ASSERT_EQ(w->StartMarking(1), 1);
  const ct_TextPos end = w->o_Block.o_End.GetTextPos();
  Place(w, Pos(1, 6));
  EXPECT_EQ(w->ExtendBlock(), 1);
  EXPECT_EQ(w->o_Block.o_End.GetTextPos(), end);
  EXPECT_EQ(At(w), end);
}

TEST_F(BlockTest, LineMarkingKeepsTheLineItBeganOnWhenItTurnsBack) {
  ct_WinSet* w = OpenText("LINES.TXT", "first\r\nsecond\r\nthird\r\nfourth\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(2, 3));
  ASSERT_EQ(w->StartMarking(2), 1);
  EXPECT_EQ(BlockText(w), "second");
  Command(w, UM_CURSORDOWN);
  EXPECT_EQ(BlockText(w), "second\nthird");
  Command(w, UM_CURSORUP);
  Command(w, UM_CURSORUP);
  EXPECT_EQ(BlockText(w), "first\nsecond");
  Command(w, UM_STOPMARKING);
  EXPECT_EQ(w->u_MarkingMode, 0);
}

TEST_F(BlockTest, ClearingAnAnchoredBlockLeavesItAnchored) {
  ct_WinSet* w = OpenText("ANCH.TXT", "abc\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  Command(w, UM_ANCHORBLOCK);
  EXPECT_EQ(Command(w, UM_CLEARBLOCK), 1);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelAnchored);
  Command(w, UM_CURSORRIGHT);
  EXPECT_EQ(Command(w, UM_EXTENDBLOCK), 1);
  EXPECT_EQ(BlockText(w), "b");
  EXPECT_EQ(Command(w, UM_CLEARBLOCK), 1);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
}

TEST_F(BlockTest, MovingABlockGivesTheClipboardBackAsItWas) {
  ct_WinSet* w = OpenText("MOVE.TXT", "abcdef\r\n");
  ASSERT_NE(w, nullptr);
  PutOnClipboard("kept");
  MarkByKeys(w, Pos(1, 0), UM_CURSORRIGHT, 2);
  Place(w, Pos(1, 4));
  EXPECT_EQ(Command(w, UM_MOVEBLOCK), 1);
  EXPECT_EQ(TextBytes(w), "cdabef\n\n");
  EXPECT_EQ(Clipboard(), "kept");
  // With nothing on the clipboard it holds the moved text afterwards.
  ct_Clipboard::Text empty;
  GetClipboard().PutText(&empty, frame->HWindow);
  MarkByKeys(w, Pos(1, 0), UM_CURSORRIGHT, 2);
  Place(w, Pos(1, 6));
  EXPECT_EQ(Command(w, UM_MOVEBLOCK), 1);
  EXPECT_EQ(TextBytes(w), "abefcd\n\n");
  EXPECT_EQ(Clipboard(), "cd");
  EXPECT_EQ(Command(w, UM_MOVEBLOCK), 0);
}

TEST_F(BlockTest, AProtectedBlockThatCannotMoveStillGivesTheClipboardBack) {
  OpenOwnPair("x\xAB" "1\xBB", "ab\xAB" "1\xBB" "cd\xAB" "2\xBB");
  const std::string before = TextBytes(dst);
  PutOnClipboard("the user's");
  MarkByKeys(dst, Pos(1, 1), UM_CURSORRIGHT, 5);
  Place(dst, Pos(2, 1));
  EXPECT_EQ(Command(dst, UM_MOVEBLOCK), 0);
  EXPECT_EQ(TextBytes(dst), before);
  EXPECT_EQ(Clipboard(), "the user's");
}

TEST_F(BlockTest, CopyingABlockToTheCursorKeepsItAndLeavesItOnTheClipboard) {
  ct_WinSet* w = OpenText("COPYTO.TXT", "xy-\r\n");
  ASSERT_NE(w, nullptr);
  MarkByKeys(w, Pos(1, 0), UM_CURSORRIGHT, 2);
  Place(w, Pos(1, 3));
  EXPECT_EQ(Command(w, UM_COPYBLOCK), 1);
  EXPECT_EQ(TextBytes(w), "xy-xy\n\n");
  EXPECT_EQ(Clipboard(), "xy");
  Command(w, UM_CLEARBLOCK);
  EXPECT_EQ(Command(w, UM_COPYBLOCK), 0);
}

// Conversions that show themselves: for the script upper case, back lower.
void UpperFor(dusmora::Text& text, int16_t) {
  std::string s(text.GetStr(), text.GetLen());
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  text.Assign(s.c_str());
}
void LowerFrom(dusmora::Text& text, int16_t) {
  std::string s(text.GetStr(), text.GetLen());
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  text.Assign(s.c_str());
}

TEST_F(BlockTest, ASourceWindowOfTwoScriptsConvertsWhatGoesOverTheClipboard) {
  OpenOwnPair("Quelle\xAB" "1\xBB", "Target\xAB" "1\xBB");
  dusmora::SetScriptConverters(UpperFor, LowerFrom);
  // The source text is read-only to the translator; here it is edited.
  src->CursorText()->u_ReadOnly = 0;
  src->CursorText()->i_AltScript = -1;
  dst->CursorText()->i_AltScript = -1;
  MarkByKeys(src, Pos(1, 0), UM_CURSORRIGHT, 3);
  EXPECT_EQ(Command(src, UM_COPY), 1);
  EXPECT_EQ(Clipboard(), "QUE");
  // Inserting converts back; pasting converts nothing.
  Place(src, Pos(1, 6));
  EXPECT_EQ(Command(src, UM_INSERTCLIPBOARD), 1);
  EXPECT_EQ(TextBytes(src).substr(0, 9), "Quellequ" "e");
  PutOnClipboard("ABC");
  Command(src, UM_CLEARBLOCK);
  Place(src, Pos(1, 0));
  EXPECT_EQ(Command(src, UM_PASTE), 1);
  EXPECT_EQ(TextBytes(src).substr(0, 3), "ABC");
  // A target window converts neither way.
  MarkByKeys(dst, Pos(1, 0), UM_CURSORRIGHT, 3);
  EXPECT_EQ(Command(dst, UM_COPY), 1);
  EXPECT_EQ(Clipboard(), "Tar");
  Place(dst, Pos(1, 6));
  EXPECT_EQ(Command(dst, UM_INSERTCLIPBOARD), 1);
  EXPECT_EQ(TextBytes(dst).substr(0, 9), "TargetTar");
}

TEST_F(BlockTest, TheWordAtTheCursorOrTheBlock) {
  ct_WinSet* w = OpenText("WORD.TXT", "take this word\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 7));
  ct_WinText::BlockText word;
  w->GetWordOrBlock(word, 0, 0);
  EXPECT_EQ(std::string(word.GetStr()), "this ");
  EXPECT_EQ(At(w), Pos(1, 7));
  MarkByKeys(w, Pos(1, 10), UM_CURSORRIGHT, 4);
  ct_WinText::BlockText block;
  w->GetWordOrBlock(block, 0, 0);
  EXPECT_EQ(std::string(block.GetStr()), "word");
}

TEST_F(BlockTest, ABlockOverTwoTextsIsDeletedTextByText) {
  ct_WinSet* w = OpenText("FIRST.TXT", "first text\r\n");
  ct_WinSet* other = OpenText("SECOND.TXT", "second text\r\n");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(other, nullptr);
  ct_TxtRows* a = w->CursorText();
  ct_TxtRows* b = other->CursorText();
  const uint16_t pa = w->o_View.First();
  const uint16_t pb = w->o_View.Add(b);
  w->UpdateAfterCommand(0);
  ct_ViewTP from(w->o_View);
  from.SetPart(pa);
  from.SetPos(Pos(1, 5));
  ct_ViewTP to(w->o_View);
  to.SetPart(pb);
  to.SetPos(Pos(1, 6));
  EXPECT_EQ(w->SetBlock(from, to, 1), 1);
  // The first text's part runs to its final line feed, which it keeps; the
  // line feed of its last line goes with the block.
  EXPECT_EQ(BlockText(w), " text\nsecond");
  EXPECT_EQ(w->DeleteBlock(0), 1);
  EXPECT_EQ(TextBytes(*a), "first\n");
  EXPECT_EQ(TextBytes(*b), " text\n\n");
  // Each text undoes its own part.
  ct_TextPos at{};
  EXPECT_NE(b->Undo(at), 0);
  EXPECT_EQ(TextBytes(*b), "second text\n\n");
  EXPECT_EQ(TextBytes(*a), "first\n");
  EXPECT_NE(a->Undo(at), 0);
  EXPECT_EQ(TextBytes(*a), "first text\n\n");
  w->o_View.Remove(b);
}

TEST_F(BlockTest, KeysMarkCopyAndPasteAndTheMarkedRowsPaintAsAFullRepaint) {
  GetSettings().u_KeyboardMode = 1;  // Shift marks
  ct_WinSet* w = OpenText("KEYS.TXT", "copy this word\r\nand here\r\n");
  ASSERT_NE(w, nullptr);
  win::ScriptedUser user;
  Place(w, Pos(1, 5));
  for (int i = 0; i < 4; ++i) user.PressWith(VK_RIGHT, true, false, false);
  Pump();
  ASSERT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(BlockText(w), "this");
  // What the marking painted row by row is what a full repaint paints.
  const auto marked = Picture(w);
  w->Redraw();
  Pump();
  EXPECT_EQ(DifferingPixels(*marked, *Picture(w)), 0);
  user.PressWith('C', false, true, false);
  Pump();
  EXPECT_EQ(Clipboard(), "this");
  user.Press(VK_DOWN);
  user.Press(VK_END);
  user.PressWith('V', false, true, false);
  Pump();
  EXPECT_EQ(TextBytes(w), "copy this word\nand herethis\n\n");
  EXPECT_EQ(At(w), Pos(2, 12));
  GetSettings().u_KeyboardMode = 0;
}

TEST_F(BlockTest, AClipboardTextOfManyLinesGoesInWholeAndUndoesInOneStep) {
  ct_WinSet* w = OpenText("MANY.TXT", "start\r\n");
  ASSERT_NE(w, nullptr);
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "a line of the clipboard\n";
  PutOnClipboard(lines);
  Place(w, Pos(1, 0));
  EXPECT_EQ(Command(w, UM_PASTE), 1);
  EXPECT_EQ(w->CursorText()->GetSegCount(), 102);
  EXPECT_EQ(TextBytes(w), lines + "start\n\n");
  EXPECT_EQ(Command(w, UM_UNDO), 1);
  EXPECT_EQ(TextBytes(w), "start\n\n");
}

}  // namespace
