// The network window over the sample pair: a lookup writes the earlier
// guide's proposals as triples adapted by the compare, the next and previous
// triple are paged to, and a double click hands the Dst text to the target
// window of the set.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/dusmora/project.h"
#include "platform/vesk/vesknet.h"
#include "platform/win/farptr.h"
#include "translation/winvesk.h"
#include "veskcmp/compare.h"
#include "golden_compare.h"
#include "headless_screen.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

class WinVeskTest : public WinTextTest {
 protected:
  void SetUp() override {
    WinTextTest::SetUp();
    RegisterVeskWindows();
    // The network of the sample project, loaded as the frame loads it.
    net = GetVeskNet();
    LoadNet();
    ASSERT_EQ(net->i_State, ct_VeskNet::kLoaded);
    ASSERT_NE(OpenPair(SamplePair()), nullptr);
    // The pair's network window, and the global one over all pairs.
    for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
      auto* made = dynamic_cast<ct_WinVesk*>(wintext::WinSetOf(w));
      if (made == nullptr) continue;
      if (auto* all = dynamic_cast<ct_WinAllVesk*>(made)) global = all;
      else vesk = made;
    }
    ASSERT_NE(vesk, nullptr);
    target = WindowOfKind(wintext::kDst);
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    net->Reset();
    // The pair closes as the frame's Close All closes it: its document goes too.
    if (frame != nullptr) frame->CloseChildren();
    Pump();
    WinTextTest::TearDown();
  }
  void LoadNet() {
    net->Reset();
    net->SetPairDirectory((home / "SAMPLE.PRJ").string());
    net->SetTagPatterns({"<[!>]*>"}, 0);
    net->Load((home / "SAMPLE.PRJ" / "sample.net").c_str(), "ENG", "DEU");
  }
  // What the target window asks for its segment.
  void Request(uint16_t segment, const std::string& text) {
    ExchangeText() = text;
    win::PointerLoan loan(target->CursorText());
    Send(vesk, UM_REFERENCEPROPOSAL, segment, loan.Token());
    Pump();
  }
  // The segment of the window's top display line.
  uint16_t TopSeg() const { return vesk->CursorText()->o_LineStarts[vesk->o_Top.u_Line].tp_Start.u_Seg; }
  std::string Row(uint16_t s) const {
    const ct_Row& row = vesk->CursorText()->GetRow(s);
    return std::string(row.GetText(), row.GetLen());
  }

  ct_VeskNet* net = nullptr;
  ct_WinVesk* vesk = nullptr;
  ct_WinAllVesk* global = nullptr;
  ct_WinSet* target = nullptr;
};

TEST_F(WinVeskTest, IsTheNetworkWindowOfThePair) {
  EXPECT_STREQ(vesk->GetClassName(), "VESK");
  EXPECT_EQ(vesk->u_SetMask, 0x100000u);
  EXPECT_TRUE(vesk->CanClose());
  // The labels in the interface language, the margin wide enough for each.
  for (const ct_WinVesk::Label& label : ct_WinVesk::ao_Labels) {
    EXPECT_GT(label.u_Length, 0);
    EXPECT_EQ(label.ac_Text[label.u_Length - 1], ':');
    EXPECT_GE(vesk->u_LeftMargin, label.u_Width + 2);
  }
}

TEST_F(WinVeskTest, TheGlobalWindowStartsMinimisedAndTakesTheAskingPairsFontsAndScripts) {
  ASSERT_NE(global, nullptr);
  EXPECT_STREQ(global->GetClassName(), "AllVesk");
  EXPECT_TRUE(IsIconic(global->HWindow));
  ct_TxtRows* asking = target->CursorText();
  asking->i_AltScript = 3;  // as a pair of another script would have it
  win::PointerLoan loan(asking);
  Send(global, UM_RESETVIEW, 0, loan.Token());
  const ct_TxtRows* shown = global->CursorText();
  EXPECT_EQ(shown->GetSegCount(), 1);
  EXPECT_EQ(shown->i_MainFont, asking->i_MainFont);
  EXPECT_EQ(shown->i_AltFont, asking->i_AltFont);
  EXPECT_EQ(shown->i_MainScript, asking->i_MainScript);
  EXPECT_EQ(shown->i_AltScript, 3);
  // Without a text nothing of it changes.
  Send(global, UM_RESETVIEW, 0, 0);
  EXPECT_EQ(shown->i_AltScript, 3);
}

TEST_F(WinVeskTest, ALookupWritesTheBestProposalAsATripleAndPagesOn) {
  Request(36, "Clean the print head with the enclosed pen every 3 months.");
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 4);
  EXPECT_EQ(Row(1), "Clean the print head with the enclosed pen every 6 months.\x1E" "1\x1F");
  EXPECT_EQ(Row(2), "Clean the print head with the enclosed pen every 3 months.\x1E" "1\x1F");
  EXPECT_EQ(Row(3), "Reinigen Sie den Druckkopf alle \x10" "3\x11 Monate mit dem beiliegenden Stift.\x1E" "97 TK100\x1F");
  EXPECT_EQ(vesk->i_Match, 97);

  // The next triple comes from the network; the previous one is paged back to.
  Send(vesk, WM_COMMAND, 403, 0);
  Pump();
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 7);
  // An empty line between triples; the leaflet's sentence, with the
  // changed words marked and its translation left as it was.
  EXPECT_EQ(Row(4), "\rClean the print head with the enclosed pen once a month.\x1E" "2\x1F");
  EXPECT_EQ(Row(5), "Clean the print head with the enclosed pen every 3 months.\x1E" "2\x1F");
  EXPECT_EQ(Row(6).substr(Row(6).find('\x1E')), "\x1E" "70 TK100SVC\x1F");

  // Taking the first proposal: its Dst text goes to the target window.
  Send(vesk, WM_COMMAND, 404, 0);
  Pump();
  ExchangeText().clear();
  Send(vesk, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(ExchangeText(), "Reinigen Sie den Druckkopf alle \x10" "3\x11 Monate mit dem beiliegenden Stift.");
}

// Paging puts the triple's Old row on top and the cursor at its Dst row's
// start; a double click with Ctrl selects the word under the mouse and hands
// nothing to the target window.
TEST_F(WinVeskTest, PagingPlacesTheTripleAndACtrlDoubleClickOnlySelects) {
  Request(36, "Clean the print head with the enclosed pen every 3 months.");
  Send(vesk, WM_COMMAND, 403, 0);
  Pump();
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 7);
  EXPECT_EQ(vesk->o_Cursor.GetTextPos().u_Seg, 6);
  EXPECT_EQ(vesk->o_Cursor.GetTextPos().i_Col, 0);
  // The earlier triple scrolled away (the Dst row's end may scroll the Old
  // row off too in a small window).
  EXPECT_GE(TopSeg(), 4);
  Send(vesk, WM_COMMAND, 404, 0);
  Pump();
  EXPECT_EQ(vesk->o_Cursor.GetTextPos().u_Seg, 3);
  EXPECT_EQ(vesk->o_Cursor.GetTextPos().i_Col, 0);
  EXPECT_LE(TopSeg(), 3);

  const std::string before = TextBytes(target);
  ExchangeText() = "kept";
  const LPARAM at = MAKELPARAM(vesk->u_LeftMargin + 3 * vesk->u_CharWidth, vesk->u_LineHeight / 2);
  Send(vesk, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
  Send(vesk, WM_LBUTTONUP, MK_CONTROL, at);
  Send(vesk, WM_LBUTTONDBLCLK, MK_LBUTTON | MK_CONTROL, at);
  Send(vesk, WM_LBUTTONUP, MK_CONTROL, at);
  Pump();
  EXPECT_EQ(vesk->o_Block.u_State, engine::kSelRange);
  EXPECT_EQ(ExchangeText(), "kept");
  EXPECT_EQ(TextBytes(target), before);
}

TEST_F(WinVeskTest, NothingFoundSaysSoOnce) {
  Request(40, "Zzzq wxyv qqq.");
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 1);
  const std::string said = Row(1);
  EXPECT_GT(said.size(), 5u);
  // The window is emptied for each lookup, so the text says it once again.
  Request(40, "Zzzq wxyv qqq.");
  EXPECT_EQ(Row(1), said);
  // With no further hit the paging says it in the last segment, once.
  Request(34, "<h2>6 Cleaning</h2>");
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 4);
  Send(vesk, WM_COMMAND, 403, 0);
  Send(vesk, WM_COMMAND, 403, 0);
  Pump();
  EXPECT_EQ(vesk->CursorText()->GetSegCount(), 4);
  EXPECT_EQ(Row(4), said);
}

}  // namespace

namespace {

// A network not loaded yet is loaded only when the user says so: No leaves
// it unloaded with a beep; Yes loads the project's network and looks up.
TEST_F(WinVeskTest, ANetworkNotLoadedIsLoadedOnlyWhenTheUserSaysYes) {
  net->Reset();
  win::ScriptedUser user;
  user.ClearRecord();
  user.AnswerNextBox(IDNO);
  Request(36, "Clean the print head with the enclosed pen every 3 months.");
  ASSERT_EQ(user.Boxes().size(), 1u);
  EXPECT_EQ(user.Boxes()[0].flags, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_LT(net->i_State, ct_VeskNet::kLoaded);
  EXPECT_EQ(user.Beeps().size(), 1u);
  EXPECT_EQ(vesk->CursorText()->GetSegCount(), 1);

  ct_ProjectSettings& project = GetProjectSettings();
  project.s_WorkDir = (home / "SAMPLE.PRJ").string();
  project.s_NetFile = "sample.net";
  std::strcpy(project.ac_Source, "ENG");
  std::strcpy(project.ac_Target, "DEU");
  project.a_TagPatterns = {{"<[!>]*>", 0}};
  user.AnswerNextBox(IDYES);
  Request(36, "Clean the print head with the enclosed pen every 3 months.");
  EXPECT_EQ(user.Boxes().size(), 2u);
  EXPECT_EQ(net->i_State, ct_VeskNet::kLoaded);
  EXPECT_TRUE(std::filesystem::exists(home / "SAMPLE.PRJ" / "sample.net"));
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 4);
  EXPECT_EQ(Row(3).substr(Row(3).find('\x1E')), "\x1E" "97 TK100\x1F");
  // The compare got its link to the terminology program (none runs here).
  EXPECT_NE(ct_WinVesk::Compare().po_Link, nullptr);
}

}  // namespace

namespace {

// The network window as the translator sees it, drawn in a real face.
class WinVeskPicture : public WinVeskTest {
 protected:
  void SetUp() override {
    fontDevice = gdi::FontDevice::FreeType;
    WinVeskTest::SetUp();
  }
};

// Three proposals for one segment: each triple labelled in the margin, the
// differences marked, an empty line between the triples.
TEST_F(WinVeskPicture, ThreeProposalsForTheSampleSegment) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept picture is drawn in DejaVu Sans";
  Shown(vesk);
  MoveWindow(vesk->HWindow, 0, 0, 760, 340, TRUE);
  // Each row on its own lines, as the translator sets up the window
  // ("Each Segment on New Line").
  if (vesk->u_SegPerLine == 0) Send(vesk, WM_COMMAND, 462, 0);
  Pump();
  // Beside the two earlier guides, a unit the translator stored by hand.
  ASSERT_TRUE(net->StoreUnit("Clean the print head with a soft cloth every 3 months.",
                             "Reinigen Sie den Druckkopf alle 3 Monate mit einem weichen Tuch.", 8));
  LoadNet();
  Request(36, "Clean the print head with the enclosed pen every 3 months.");
  for (int more = 0; more < 2; ++more) {
    Send(vesk, WM_COMMAND, 403, 0);
    Pump();
  }
  ASSERT_EQ(vesk->CursorText()->GetSegCount(), 10);
  // The first triple on top, as the translator pages back to it.
  Send(vesk, WM_COMMAND, 404, 0);
  Send(vesk, WM_COMMAND, 404, 0);
  Pump();
  EXPECT_TRUE(goldentest::MatchesGolden(*Picture(vesk), goldentest::GoldenPath(__FILE__, "three_proposals.png"),
                                        goldentest::Tolerance{24, 200}));
}

}  // namespace
