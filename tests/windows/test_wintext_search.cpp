// Find and replace in a text window, through its messages and commands with
// the scripted user in the dialogs: the repeat commands in both directions,
// the marking find, replace with each answer and its count in the status
// bar, a protected match, a long search that shows progress and stops at
// Escape.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "platform/dusmora/statusbar.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_script.h"
#include "windows/replacewalk.h"
#include "windows/searchdlg.h"
#include "windows/srchrepl.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

class WinTextSearch : public WinTextTest {
 protected:
  void SetUp() override {
    WinTextTest::SetUp();
    ResetParams();
  }
  void TearDown() override {
    ResetParams();
    WinTextTest::TearDown();
  }
  static void ResetParams() {
    co_SearchParams.co_Pattern.Assign("");
    co_SearchParams.b_RegExpr = co_SearchParams.b_CaseSens = co_SearchParams.b_WholeWords = 0;
    co_SearchParams.i_Direction = co_SearchParams.i_Origin = co_SearchParams.i_Scope = 1;
    co_ReplaceParams.co_Pattern.Assign("");
    co_ReplaceParams.co_Replace.Assign("");
    co_ReplaceParams.b_RegExpr = co_ReplaceParams.b_CaseSens = co_ReplaceParams.b_WholeWords = 0;
    co_ReplaceParams.i_Direction = co_ReplaceParams.i_Origin = co_ReplaceParams.i_Scope = 1;
    co_ReplaceParams.b_Confirm = 1;
  }
  static void Pattern(const char* pattern, int regexpr = 0) {
    co_SearchParams.co_Pattern.Assign(pattern);
    co_SearchParams.b_RegExpr = static_cast<int16_t>(regexpr);
    ASSERT_NE(co_SearchParams.Compile(), 0);
  }
  static ct_TextPos At(ct_WinText* w) { return w->o_Cursor.GetTextPos(); }
  std::string Status() const { return frame->po_StatusBar->GetMessage(); }
  // The message a search that found nothing shows, answered with OK.
  static win::DialogSeen* ExpectNotFound(win::DialogScript& script, win::DialogSeen& seen) {
    script.Look([&seen](HWND d) { seen = win::ReadDialog(d); }).Click(IDOK);
    return &seen;
  }
  static std::string Line(const win::DialogSeen& seen, int id) {
    for (const win::ControlSeen& c : seen.controls)
      if (c.id == id) return c.text;
    return "<none>";
  }
};

TEST_F(WinTextSearch, RepeatCommandsGoBothWaysAndNeverWrap) {
  ct_WinSet* w = OpenText("CATS.TXT", "one cat\r\nno dog\r\ncat and cat\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Send(w, UM_FINDNEXT), 0) << "no pattern yet";
  Pattern("cat");
  struct Step {
    UINT message;
    LRESULT result;
    ct_TextPos at;
  } steps[] = {
      {UM_FINDNEXT, 1, {1, 4}},     {UM_FINDNEXT, 1, {3, 0}},     {UM_FINDNEXT, 1, {3, 8}},
      {UM_FINDPREVIOUS, 1, {3, 0}}, {UM_FINDPREVIOUS, 1, {1, 4}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Send(w, s.message), s.result);
    EXPECT_EQ(At(w), s.at);
  }
  EXPECT_EQ(co_SearchParams.i_Direction, 1) << "the direction is put back";
  // Up from the first match: nothing, the message names the pattern and the
  // cursor stays.
  win::DialogSeen seen;
  win::DialogScript script;
  ExpectNotFound(script, seen);
  win::ScriptNextDialog(script);
  EXPECT_EQ(Send(w, UM_FINDPREVIOUS), 0);
  EXPECT_EQ(Line(seen, 101), "\"cat\" not found");
  EXPECT_EQ(At(w), (ct_TextPos{1, 4}));
}

// The marking find makes the match the block with the cursor behind it; a
// failed one removes the block.
TEST_F(WinTextSearch, TheMarkingFindMarksTheMatch) {
  ct_WinSet* w = OpenText("MARK.TXT", "alpha beta\r\nbeta\r\n");
  ASSERT_NE(w, nullptr);
  win::DialogScript script;
  script.Fill(101, "beta").Click(IDOK);
  win::ScriptNextDialog(script);
  EXPECT_EQ(SendMessage(w->HWindow, WM_COMMAND, CM_FIND, 0), 1);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(w->o_Block.o_Anchor.GetTextPos(), (ct_TextPos{1, 6}));
  EXPECT_EQ(At(w), (ct_TextPos{1, 10}));
  EXPECT_EQ(Send(w, UM_FINDNEXTMARK), 1);
  EXPECT_EQ(w->o_Block.o_Anchor.GetTextPos(), (ct_TextPos{2, 0}));
  win::DialogSeen seen;
  win::DialogScript none;
  ExpectNotFound(none, seen);
  win::ScriptNextDialog(none);
  EXPECT_EQ(Send(w, UM_FINDNEXTMARK), 0);
  EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
}

// A search with whole words from the end of the text upwards.
TEST_F(WinTextSearch, TheFindDialogSearchesWithItsOptions) {
  ct_WinSet* w = OpenText("WORDS.TXT", "cat concat\r\ncats cat\r\n");
  ASSERT_NE(w, nullptr);
  win::DialogScript script;
  script.Fill(101, "cat").Check(103).Check(111).Check(113).Click(IDOK);
  win::ScriptNextDialog(script);
  EXPECT_EQ(Send(w, UM_FINDDIALOG), 1);
  EXPECT_EQ(At(w), (ct_TextPos{2, 5}));
  EXPECT_EQ(Send(w, UM_FINDNEXT), 1);
  EXPECT_EQ(At(w), (ct_TextPos{1, 0}));
}

TEST_F(WinTextSearch, ReplaceWithEachAnswerAndTheCountInTheStatusBar) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    LRESULT result;
    const char* text;
    const char* status;
  } cases[] = {
      {"yes, no, yes", {search::kYes, search::kNo, search::kYes}, 1, "x dog cat\ndog", "3 found, 2 replacements made."},
      {"all", {search::kAll}, 1, "x dog dog\ndog", "3 found, 3 replacements made."},
      {"yes, then cancel", {search::kYes, search::kCancel}, 0, "x dog cat\ncat", "2 found, 1 replacements made."},
  };
  for (const Case& c : cases) {
    ct_WinSet* w = OpenText("ANSWER.TXT", "x cat cat\r\ncat\r\n");
    ASSERT_NE(w, nullptr);
    win::DialogScript dialog;
    dialog.Fill(101, "cat").Fill(102, "dog").Check(113).Click(IDOK);
    win::ScriptNextDialog(dialog);
    for (int answer : c.answers) win::ScriptNextDialog(win::DialogScript().Click(answer));
    EXPECT_EQ(Send(w, UM_REPLACEDIALOG), c.result) << c.name;
    EXPECT_EQ(TextBytes(w).substr(0, std::string(c.text).size()), c.text) << c.name;
    EXPECT_EQ(Status(), c.status) << c.name;
    EXPECT_EQ(win::PendingDialogScripts(), 0u) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(At(w), (ct_TextPos{1, 0})) << "back where the command began";
      EXPECT_EQ(w->o_Block.u_State, engine::kSelNone);
    } else {
      EXPECT_EQ(w->o_Block.u_State, engine::kSelRange) << "the block on the current match";
    }
    SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
    Pump();
  }
}

// Cancelling the dialog itself reports nothing found; a regular expression
// with registers replaces everything at once and one undo takes it back.
TEST_F(WinTextSearch, ReplaceAllWithRegistersAndUndoIt) {
  const std::string before = "key 42\nrow 7\n";
  ct_WinSet* w = OpenText("KEYS.TXT", "key 42\r\nrow 7\r\n");
  ASSERT_NE(w, nullptr);
  win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
  EXPECT_EQ(Send(w, UM_REPLACEDIALOG), 0);
  EXPECT_EQ(Status(), "0 found, 0 replacements made.");

  win::DialogScript dialog;
  dialog.Fill(101, "#([a-z]+)0 #([0-9]+)1").Fill(102, "#1=#0").Check(122).Check(104, false).Click(IDOK);
  win::ScriptNextDialog(dialog);
  EXPECT_EQ(SendMessage(w->HWindow, WM_COMMAND, CM_REPLACE, 0), 1);
  EXPECT_EQ(TextBytes(w).substr(0, 12), "42=key\n7=row");
  EXPECT_EQ(Status(), "2 found, 2 replacements made.");
  ct_TextPos out{};
  EXPECT_NE(w->CursorText()->Undo(out), engine::kReplayNothing);
  EXPECT_EQ(TextBytes(w).substr(0, before.size()), before);
}

// Marked text without a block: the find reports nothing found, the replace
// command the count of nothing.
TEST_F(WinTextSearch, MarkedTextWithoutABlock) {
  ct_WinSet* w = OpenText("NOBLOCK.TXT", "cat\r\n");
  ASSERT_NE(w, nullptr);
  win::ScriptNextDialog(win::DialogScript().Fill(101, "cat").Check(115).Click(IDOK));
  win::DialogScript message;
  win::DialogSeen seen;
  ExpectNotFound(message, seen);
  win::ScriptNextDialog(message);
  EXPECT_EQ(Send(w, UM_FINDDIALOG), 0);
  EXPECT_EQ(Line(seen, 101), "\"cat\" not found");
  win::ScriptNextDialog(win::DialogScript().Fill(101, "cat").Fill(102, "dog").Check(115).Click(IDOK));
  EXPECT_EQ(Send(w, UM_REPLACEDIALOG), 0);
  EXPECT_EQ(Status(), "0 found, 0 replacements made.");
  EXPECT_EQ(TextBytes(w).substr(0, 3), "cat");
}

// In a read-only text every match is protected: counted, skipped, never
// asked about.
TEST_F(WinTextSearch, AProtectedMatchIsCountedAndSkippedWithoutAQuestion) {
  ct_WinSet* w = OpenText("LOCKED.TXT", "cat\r\ncat\r\ncat\r\n");
  ASSERT_NE(w, nullptr);
  w->CursorText()->u_ReadOnly = 1;
  win::DialogScript dialog;
  dialog.Fill(101, "cat").Fill(102, "dog").Click(IDOK);
  win::ScriptNextDialog(dialog);
  EXPECT_EQ(Send(w, UM_REPLACEDIALOG), 1);
  EXPECT_EQ(TextBytes(w).substr(0, 11), "cat\ncat\ncat");
  EXPECT_EQ(Status(), "3 found, 0 replacements made.");
}

// Escape pressed while a search walks a long text stops it; the cursor goes
// back and no "not found" message stands in the way.
TEST_F(WinTextSearch, ALongSearchShowsProgressAndStopsAtEscape) {
  std::string bytes;
  for (int i = 1; i <= 3000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  ct_WinSet* w = OpenText("LONG.TXT", bytes);
  ASSERT_NE(w, nullptr);
  Pattern("no such line");
  PostMessage(w->HWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Send(w, UM_FINDNEXT), 0);
  EXPECT_EQ(w->u_SearchStopped, 1);
  EXPECT_EQ(At(w), (ct_TextPos{1, 0}));
  EXPECT_EQ(Status(), "Search stopped");
  // Without Escape the same search runs to the end and says so.
  win::DialogSeen seen;
  win::DialogScript script;
  ExpectNotFound(script, seen);
  win::ScriptNextDialog(script);
  EXPECT_EQ(Send(w, UM_FINDNEXT), 0);
  EXPECT_EQ(w->u_SearchStopped, 0);
  EXPECT_EQ(Line(seen, 101), "\"no such line\" not found");
}

}  // namespace
