// Saving the texts of a window with its status messages, writing under
// another name, the bookmarks of target windows, and undo and redo from the
// window: one step per typed character, the cursor at the replayed change,
// the block removed, a replayed join repainted to the text's end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "platform/dusmora/statusbar.h"
#include "platform/win/kernel_text.h"
#include "platform/win/script.h"
#include "winedit_helpers.h"

namespace {

using winedit::EditTest;
using winedit::Pos;
namespace fs = std::filesystem;

class SaveTest : public EditTest {
 protected:
  std::string Status() const { return frame->po_StatusBar != nullptr ? frame->po_StatusBar->GetMessage() : ""; }
  static std::string Message(UINT id, const std::string& name) {
    char format[256] = {};
    LoadString(0, win::WithLanguageBase(id), format, sizeof format);
    char out[1024] = {};
    wsprintf(out, sizeof out, format, name.c_str());
    return out;
  }
  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(SaveTest, EachTypedCharacterIsOneUndoStep) {
  ct_WinSet* w = OpenText("UNDO.TXT", "ab\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  Type(w, "xyz");
  ASSERT_EQ(TextBytes(w), "axyzb\n\n");
  Place(w, Pos(2, 0));
  EXPECT_EQ(Command(w, UM_UNDO), 1);
  EXPECT_EQ(TextBytes(w), "axyb\n\n");
  // The cursor stands where the change was undone.
  EXPECT_EQ(At(w), Pos(1, 3));
  EXPECT_EQ(Command(w, UM_UNDO), 1);
  EXPECT_EQ(Command(w, UM_UNDO), 1);
  EXPECT_EQ(TextBytes(w), "ab\n\n");
  EXPECT_EQ(Command(w, UM_UNDO), 0);
  EXPECT_EQ(Command(w, UM_REDO), 1);
  EXPECT_EQ(TextBytes(w), "axb\n\n");
  Send(w, WM_COMMAND, CM_REDO);
  EXPECT_EQ(TextBytes(w), "axyb\n\n");
  Send(w, WM_COMMAND, CM_UNDO);
  EXPECT_EQ(TextBytes(w), "axb\n\n");
  EXPECT_EQ(Command(w, UM_REDO), 1);
  EXPECT_EQ(Command(w, UM_REDO), 1);
  EXPECT_EQ(Command(w, UM_REDO), 0);
  EXPECT_EQ(TextBytes(w), "axyzb\n\n");
}

TEST_F(SaveTest, UndoWithNothingToUndoLeavesCursorAndBlock) {
  ct_WinSet* w = OpenText("NOTHING.TXT", "abcdef\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(1, 1));
  Command(w, UM_STARTMARKING);
  Command(w, UM_CURSORRIGHT);
  Command(w, UM_STOPMARKING);
  EXPECT_EQ(Command(w, UM_UNDO), 0);
  EXPECT_EQ(Command(w, UM_REDO), 0);
  EXPECT_EQ(At(w), Pos(1, 2));
  EXPECT_EQ(w->o_Block.u_State, engine::kSelRange);
}

TEST_F(SaveTest, UndoRemovesTheBlockAlsoWhenTheEditLayElsewhere) {
  ct_WinSet* w = OpenText("BLOCK.TXT", "abcdef\r\nline\r\n");
  ASSERT_NE(w, nullptr);
  Place(w, Pos(2, 0));
  Type(w, "!");
  Place(w, Pos(1, 1));
  Command(w, UM_STARTMARKING);
  Command(w, UM_CURSORRIGHT);
  Command(w, UM_CURSORRIGHT);
  EXPECT_EQ(Command(w, UM_UNDO), 1);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
  EXPECT_EQ(w->u_Marking, 0);
  EXPECT_EQ(At(w), Pos(2, 0));
}

TEST_F(SaveTest, UndoOfAJoinPutsTheCursorThereAndRepaintsToTheTextsEnd) {
  OpenOwnPair("x\xAB" "1\xBB" "y\xAB" "2\xBB" "z\xAB" "3\xBB", "one\xAB" "1\xBB" "two\xAB" "2\xBB" "three\xAB" "3\xBB");
  ct_TxtRows* text = dst->CursorText();
  ASSERT_EQ(text->GetSegCount(), 4);
  ASSERT_NE(text->RemoveSegMark(1, 0), 0);
  text->EndEditStep();
  ASSERT_EQ(text->GetSegCount(), 3);
  Place(dst, Pos(2, 2));
  EXPECT_EQ(dst->Undo(), 1);
  EXPECT_EQ(text->GetSegCount(), 4);
  EXPECT_EQ(TextBytes(dst), "one\xAB" "1\xBB" "two\xAB" "2\xBB" "three\xAB" "3\xBB\n");
  EXPECT_EQ(At(dst).u_Seg, 1);
  // A repaint from the cursor to the text's end is waiting for the update.
  bool repaintToEnd = false;
  ct_UpdList& updates = text->o_UpdList;
  ASSERT_GT(updates.GetLen(), 0);
  updates.First();
  do {
    repaintToEnd |= updates.GetKind() == engine::kUpdRepaint && updates.GetFrom() == At(dst) &&
                    updates.GetTo() == Pos(text->GetSegCount(), 0);
  } while (updates.Next() != 0);
  EXPECT_TRUE(repaintToEnd);
  dst->UpdateAfterCommand(0);
}

TEST_F(SaveTest, SavedTextsReadBackAsTheyWereAndTellTheUser) {
  ct_WinSet* w = OpenText("SAVE.TXT", "first line\r\nsecond\r\n");
  ASSERT_NE(w, nullptr);
  const std::string path = w->GetCurrentTextName();
  EXPECT_EQ(path, (dir / "SAVE.TXT").string());
  Place(w, Pos(2, 0));
  Type(w, "the ");
  Place(w, Pos(1, 5));
  Command(w, UM_DELETECHAR);
  EXPECT_EQ(Send(w, UM_ISMODIFIED), 1);
  const std::string edited = TextBytes(w);
  EXPECT_EQ(Send(w, UM_SAVE), 1);
  EXPECT_EQ(Send(w, UM_ISMODIFIED), 0);
  EXPECT_EQ(Status(), Message(35, path));
  EXPECT_EQ(Command(w, UM_UNDO), 0);
  // The file opened again holds the same text.
  ct_WinSet* again = OpenText("AGAIN.TXT", FileBytes(path));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TextBytes(again), edited);
}

TEST_F(SaveTest, AWindowWithoutChangesSavesNothingAndSaysNothing) {
  ct_WinSet* w = OpenText("SAME.TXT", "same\r\n");
  ASSERT_NE(w, nullptr);
  const std::string before = FileBytes(w->GetCurrentTextName());
  frame->SetStatusText("before", 0, 0);
  EXPECT_EQ(w->SaveTexts(1), 1);
  EXPECT_EQ(Status(), "before");
  EXPECT_EQ(FileBytes(w->GetCurrentTextName()), before);
}

TEST_F(SaveTest, AFailedSaveIsNotReportedAsSaved) {
  ct_WinSet* w = OpenText("FAIL.TXT", "text\r\n");
  ASSERT_NE(w, nullptr);
  Type(w, "x");
  // The file's place is taken by a folder: nothing can be renamed over it.
  const std::string path = w->GetCurrentTextName();
  fs::remove(path);
  fs::create_directories(fs::path(path) / "inside");
  win::ScriptedUser user;
  for (int i = 0; i < 4; ++i) user.AnswerNextBox(IDOK);
  EXPECT_EQ(w->SaveTexts(1), 1);
  EXPECT_EQ(Status(), Message(34, path));
  EXPECT_EQ(Send(w, UM_ISMODIFIED), 1);
  EXPECT_FALSE(user.Boxes().empty());
}

TEST_F(SaveTest, SavingUnderAnotherNameLeavesTheTextItsOwnName) {
  ct_WinSet* w = OpenText("OWN.TXT", "content\r\n");
  ASSERT_NE(w, nullptr);
  const std::string copy = (dir / "COPY.TXT").string();
  EXPECT_EQ(w->SaveCurrentTextAs(copy.c_str()), 1);
  EXPECT_EQ(Status(), Message(35, copy));
  EXPECT_EQ(std::string(w->GetCurrentTextName()), (dir / "OWN.TXT").string());
  ct_WinSet* again = OpenText("READ.TXT", FileBytes(copy));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TextBytes(again), TextBytes(w));
  // A folder that does not exist: the write fails and says so.
  const std::string nowhere = (dir / "missing" / "COPY.TXT").string();
  win::ScriptedUser user;
  for (int i = 0; i < 4; ++i) user.AnswerNextBox(IDOK);
  EXPECT_EQ(w->SaveCurrentTextAs(nowhere.c_str()), 0);
  EXPECT_EQ(Status(), Message(34, nowhere));
}

TEST_F(SaveTest, OnlyTargetWindowsWriteTheirBookmarks) {
  OpenOwnPair("eins\xAB" "1\xBB" "zwei\xAB" "2\xBB", "one\xAB" "1\xBB" "two\xAB" "2\xBB");
  src->CursorText()->u_ReadOnly = 0;
  // Both texts of the pair name the same index file.
  const std::string index = dst->CursorText()->GetBookmarksName();
  ASSERT_EQ(src->CursorText()->GetBookmarksName(), index);
  for (ct_WinSet* w : {src, dst}) {
    Place(w, Pos(2, 1));
    ASSERT_EQ(w->SetBookmark(4), 1);
    Type(w, "-");
  }
  ASSERT_EQ(src->SaveTexts(1), 1);
  EXPECT_FALSE(fs::exists(index));
  ASSERT_EQ(dst->SaveTexts(1), 1);
  ASSERT_TRUE(fs::exists(index));
  // The index file holds the pair (segment, column) of bookmark 4.
  const std::string written = FileBytes(index);
  EXPECT_NE(written.find(std::string("\x02\x00\x02\x00", 4)), std::string::npos) << winedit::Shown(written);
}

TEST_F(SaveTest, AnAutomaticSaveWritesTheBackupAndStillSaysSo) {
  ct_WinSet* w = OpenText("AUTO.TXT", "auto\r\n");
  ASSERT_NE(w, nullptr);
  const std::string path = w->GetCurrentTextName();
  const std::string before = FileBytes(path);
  Type(w, "x");
  EXPECT_EQ(w->SaveTexts(0), 1);
  EXPECT_EQ(Status(), Message(35, path));
  EXPECT_TRUE(fs::exists(w->CursorText()->GetBackupName()));
  // The file itself and the text's changes wait for the real save.
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(Send(w, UM_ISMODIFIED), 1);
  // Nothing changed since: the message comes again, nothing is written.
  frame->SetStatusText("", 0, 0);
  EXPECT_EQ(w->SaveTexts(0), 1);
  EXPECT_EQ(Status(), Message(35, path));
}

}  // namespace
