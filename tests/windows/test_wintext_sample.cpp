// The find, replace and fold commands on the sample pair as a translator
// runs them: replace all with a regular expression and undo it, fold by a
// search and show everything again.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "platform/dusmora/statusbar.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_script.h"
#include "windows/srchrepl.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

// Counts without overlap, going on behind each hit: "aa" is found twice in "aaaa". The searched
// string must not be empty, or the position would never advance and the loop would not end.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST_F(WinTextTest, ReplaceAllWithAnExpressionUndoItFoldAndShowAgain) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  ct_WinSet* w = WindowOfKind(wintext::kDst);
  ASSERT_NE(w, nullptr);
  const std::string before = TextBytes(w);
  const int hits = Count(before, "TK-200");
  // With a single hit, one undo could not show that it takes back a whole run of replacements.
  ASSERT_GT(hits, 1);

  win::DialogScript replace;
  // The expression keeps "TK" as group 0 and the digits as group 1, and the replacement writes
  // them in reverse: "TK-200" becomes "200-TK". The script is handed over before the command is
  // sent, so that it is waiting when the dialog opens.
  replace.Fill(101, "#(TK)0-#([0-9]+)1").Fill(102, "#1-#0").Check(122).Check(104, false).Check(113).Click(IDOK);
  win::ScriptNextDialog(replace);
  EXPECT_EQ(SendMessage(w->HWindow, WM_COMMAND, CM_REPLACE, 0), 1);
  const std::string after = TextBytes(w);
  EXPECT_EQ(Count(after, "TK-200"), 0);
  EXPECT_EQ(Count(after, "200-TK"), hits);
  const std::string n = std::to_string(hits);
  EXPECT_EQ(frame->po_StatusBar->GetMessage(), n + " found, " + n + " replacements made.");
  SendMessage(w->HWindow, WM_COMMAND, CM_UNDO, 0);
  Pump();
  EXPECT_EQ(TextBytes(w), before) << "one undo takes the whole run back";

  // Only the segments that name the printer stay in view.
  win::ScriptNextDialog(win::DialogScript().Fill(101, "TK-200").Click(107).Click(IDOK));
  EXPECT_EQ(SendMessage(w->HWindow, WM_COMMAND, CM_FOLDSEGMENTS, 0), 1);
  Pump();
  ct_TxtRows* text = w->CursorText();
  int shown = 0;
  // Segments count from 1. This loop leaves out the last segment, while the one after unfolding
  // includes it.
  for (uint16_t s = 1; s < text->GetSegCount(); ++s) {
    const ct_Row& row = text->GetRow(s);
    const bool names = std::string(row.GetText(), row.GetLen()).find("TK-200") != std::string::npos;
    EXPECT_EQ(text->IsSegHidden(s) != 0, !names) << "segment " << s;
    shown += text->IsSegHidden(s) ? 0 : 1;
  }
  EXPECT_GT(shown, 0);
  // Folding must not leave the cursor in a hidden segment.
  EXPECT_FALSE(text->IsSegHidden(w->o_Cursor.GetTextPos().u_Seg));
  EXPECT_EQ(SendMessage(w->HWindow, WM_COMMAND, CM_REMOVEFOLDING, 0), 1);
  Pump();
  for (uint16_t s = 1; s <= text->GetSegCount(); ++s) EXPECT_FALSE(text->IsSegHidden(s)) << s;
  EXPECT_EQ(TextBytes(w), before);
}

}  // namespace
