// The dictionary and notebook windows of the sample pair without the
// terminology program: the notebook's reference lines for bookmarks, the
// dictionary's list kept read-only and a term without translation told
// back by an empty text.
#include <gtest/gtest.h>

#include "internal_error.h"
#include "transwin_fixture.h"

namespace {

using namespace transwintest;

TEST_F(PairTest, TheNotebookGetsReferenceLinesUpToTheBookmark) {
  OpenSample();
  ct_TxtRows& notebook = *rem->CursorText();
  ASSERT_EQ(notebook.GetSegCount(), 1);
  SendMessage(rem->HWindow, UM_NOTEBOOKREFERENCE, 0, MAKELONG(3, 1));
  // Segment k + 1 holds the note of bookmark k.
  ASSERT_EQ(notebook.GetSegCount(), 4);
  EXPECT_EQ(Seg(notebook, 1), "[1]");
  EXPECT_EQ(Seg(notebook, 2), "\n[2]");
  EXPECT_EQ(Seg(notebook, 4), "\n\n");
  SendMessage(rem->HWindow, UM_NOTEBOOKREFERENCE, 0, MAKELONG(2, 1));
  EXPECT_EQ(notebook.GetSegCount(), 4);
  SendMessage(rem->HWindow, UM_NOTEBOOKREFERENCE, 0, MAKELONG(5, 1));
  EXPECT_EQ(notebook.GetSegCount(), 6);
  EXPECT_EQ(Seg(notebook, 5), "\n[5]");
  TMessage noPart(rem->HWindow, UM_NOTEBOOKREFERENCE, 0, MAKELONG(2, 0));
  EXPECT_ASSERT_CODE(rem->UMNotebookReference(noPart), "WINREM C60");
}

TEST_F(PairTest, WithoutTheProgramATermHasNoTranslationAndTheListStaysEmpty) {
  OpenSample();
  SendMessage(dic->HWindow, UM_RESETVIEW, 0, 0);
  ExchangeText() = "printer";
  SendMessage(dic->HWindow, UM_MARKTERM, 0, 0);
  EXPECT_EQ(ExchangeText(), "");
  SendMessage(dic->HWindow, UM_REDRAW, 0, 0);
  ct_TxtRows& dictionary = *dic->CursorText();
  EXPECT_EQ(dictionary.GetSegCount(), 1);
  EXPECT_EQ(dictionary.u_ReadOnly, 1);
  ExchangeText() = "A";
  EXPECT_EQ(SendMessage(dic->HWindow, UM_DICTTRANSLATION, 0, 0), 0);
  EXPECT_EQ(ExchangeText(), "A");
  // The dictionary saves nothing; the target writes its bookmarks.
  EXPECT_EQ(dic->SaveTexts(1), 1);
  EXPECT_TRUE(dic->CanClose());
}

TEST_F(PairTest, TheNotebookCursorOnANoteTakesTheTargetToItsBookmark) {
  OpenSample();
  CursorTo(dst, 9, 3);
  ASSERT_EQ(dst->SetBookmark(2), 1);
  CursorTo(dst, 20, 0);
  // The line after the reference [2] holds the note of bookmark 2.
  CursorTo(rem, 3, 0);
  SendMessage(rem->HWindow, UM_CURSORMOVED, 0, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 9);
  // Within the same note nothing moves the target again.
  CursorTo(dst, 20, 0);
  SendMessage(rem->HWindow, UM_CURSORMOVED, 0, 0);
  EXPECT_EQ(dst->o_Cursor.GetTextPos().u_Seg, 20);
}

}  // namespace
