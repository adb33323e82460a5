// Folding in a text window: the fold command with the scripted user in its
// dialog, what the window shows afterwards, and Remove Folding.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_script.h"
#include "windows/srchrepl.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

class WinTextFold : public WinTextTest {
 protected:
  void SetUp() override {
    WinTextTest::SetUp();
    co_FoldParams.co_Expr1.Assign("");
    co_FoldParams.co_Expr2.Assign("");
    co_FoldParams.i_Mode = 2;
    co_FoldParams.i_Above = co_FoldParams.i_Below = 0;
    co_FoldParams.b_KeepFolding = 0;
    co_FoldParams.i_Scope = 1;
  }
  static std::string Twelve() {
    std::string bytes;
    for (int i = 1; i <= 11; ++i)
      bytes += "segment " + std::to_string(i) + (i == 5 ? " alpha" : "") + (i == 9 ? " omega" : "") + "\r\n";
    return bytes;
  }
  static std::string Folded(const ct_TxtRows& text) {
    std::string out;
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s) out += text.IsSegHidden(s) ? 'x' : '.';
    return out;
  }
  LRESULT Command(ct_WinText* w, WORD id) { return SendMessage(w->HWindow, WM_COMMAND, id, 0); }
};

TEST_F(WinTextFold, FoldBySearchAndShowAgain) {
  ct_WinSet* w = OpenText("FOLD.TXT", Twelve());
  ASSERT_NE(w, nullptr);
  const auto before = Picture(w);
  // The cursor stands in a segment that is folded away.
  w->o_Cursor.SetSegCol(2, 0);
  win::DialogScript script;
  script.Fill(101, "alpha").Click(107).Fill(126, "1").Click(IDOK);
  win::ScriptNextDialog(script);
  EXPECT_EQ(Command(w, CM_FOLDSEGMENTS), 1);
  Pump();
  EXPECT_EQ(Folded(*w->CursorText()), "xxx..xxxxxx.");
  EXPECT_EQ(w->CursorText()->u_SomeHidden, 1);
  EXPECT_FALSE(w->CursorText()->IsSegHidden(w->o_Cursor.GetTextPos().u_Seg)) << "the cursor left the folded segment";
  EXPECT_GT(DifferingPixels(*before, *Picture(w)), 0);
  Screenshot(w, "fold_mode2");

  // Cancel changes nothing; Remove Folding shows every segment again.
  win::ScriptNextDialog(win::DialogScript().Click(IDCANCEL));
  EXPECT_EQ(Command(w, CM_FOLDSEGMENTS), 0);
  EXPECT_EQ(Folded(*w->CursorText()), "xxx..xxxxxx.");
  EXPECT_EQ(Command(w, CM_REMOVEFOLDING), 1);
  Pump();
  EXPECT_EQ(Folded(*w->CursorText()), "............");
  EXPECT_EQ(w->CursorText()->u_SomeHidden, 0);
  Screenshot(w, "fold_shown_again");
}

// "Repeat Previous Folding" adds to what is folded; "Undo Previous Folding"
// starts afresh. Marked text without a block folds nothing new.
TEST_F(WinTextFold, KeepingOrUndoingThePreviousFolding) {
  ct_WinSet* w = OpenText("KEEP.TXT", Twelve());
  ASSERT_NE(w, nullptr);
  win::ScriptNextDialog(win::DialogScript().Fill(101, "alpha").Click(106).Click(IDOK));
  EXPECT_EQ(Command(w, CM_FOLDSEGMENTS), 1);
  EXPECT_EQ(Folded(*w->CursorText()), "....x.......");
  win::ScriptNextDialog(win::DialogScript().Fill(101, "omega").Click(111).Click(IDOK));
  EXPECT_EQ(Command(w, CM_FOLDSEGMENTS), 1);
  EXPECT_EQ(Folded(*w->CursorText()), "....x...x...");
  win::ScriptNextDialog(win::DialogScript().Fill(101, "omega").Click(112).Click(117).Click(IDOK));
  EXPECT_EQ(Command(w, CM_FOLDSEGMENTS), 0);
  EXPECT_EQ(Folded(*w->CursorText()), "............") << "the earlier folding was removed first";
}

}  // namespace
