// The frame closing language pairs while the global pair view is open: the
// global view's windows show the pairs' texts, so no window may keep a text
// that closed (it holds marks in it); and a frame that goes with its
// documents still open takes them with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/documents.h"
#include "app/mainframe.h"
#include "app/seams.h"
#include "app/textlist.h"
#include "translation/winall.h"
#include "transwin_fixture.h"

namespace {

namespace fs = std::filesystem;

class FrameClosing : public transwintest::PairTest {
 protected:
  // The global views as the program makes them.
  void SetUp() override {
    PairTest::SetUp();
    transwin::InstallGlobalViews();
  }
  // Two pairs of the sample project, the second one changed when asked.
  void OpenTwoPairs(bool changeSecond) {
    ASSERT_EQ(GetProjectSettings().Load((home / "SAMPLE.PRJ").string().c_str()), 1);
    ASSERT_NE(OpenPair(home / "SAMPLE.PRJ" / "MANUAL.DEU"), nullptr);
    ASSERT_NE(OpenPair(home / "SAMPLE.PRJ" / "TK100.DEU"), nullptr);
    ASSERT_EQ(frame->co_PairDocs.GetLen(), 2u);
    ASSERT_NE(frame->pco_AllSet, nullptr);
    if (changeSecond) {
      ct_PairDoc* second = frame->co_PairDocs[frame->co_PairDocs.Last()];
      second->po_Target->u_Modified = 1;
    }
  }
  // Every window on the screen stands on a text that is still open.
  ::testing::AssertionResult WindowsOnOpenTexts() {
    for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
      const app::TextWindowInfo info = app::GetTextWindowFactory().InfoOf(w);
      if (info.text == nullptr) continue;
      bool open = false;
      for (ct_TextList* list : {&co_SrcList, &co_DstList, &co_RemList, &co_DicList, &co_NetList, &co_TxtList})
        open = open || list->IndexOf(info.text) != 0;
      if (!open)
        return ::testing::AssertionFailure() << "a " << (info.global ? "global " : "") << "window of kind "
                                             << info.kind << " stands on a closed text";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(FrameClosing, ClosingAllPairsLeavesNoWindowOnAClosedText) {
  OpenTwoPairs(false);
  SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEALL, 0);
  Pump();
  EXPECT_EQ(frame->co_PairDocs.GetLen(), 0u);
  EXPECT_EQ(frame->pco_AllSet, nullptr);
  EXPECT_EQ(co_DstList.GetCount(), 0u);
  EXPECT_TRUE(WindowsOnOpenTexts());
}

TEST_F(FrameClosing, ACancelWhileClosingAllKeepsTheGlobalViewOverThePairThatStays) {
  OpenTwoPairs(true);
  // The question about the changed text is answered Cancel (the engine's
  // answer when nobody is asked).
  SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEALL, 0);
  Pump();
  EXPECT_EQ(frame->co_PairDocs.GetLen(), 1u);
  EXPECT_EQ(co_DstList.GetCount(), 1u);
  ASSERT_NE(frame->pco_AllSet, nullptr);
  EXPECT_TRUE(WindowsOnOpenTexts());
  // The pair that stayed closes without its change.
  frame->co_PairDocs[frame->co_PairDocs.First()]->po_Target->u_Modified = 0;
  SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEALL, 0);
  Pump();
  EXPECT_EQ(frame->pco_AllSet, nullptr);
}

TEST_F(FrameClosing, ClosingTheFirstOfTwoPairsLeavesNoGlobalWindowOnItsTexts) {
  OpenTwoPairs(false);
  ct_PairDoc* first = frame->co_PairDocs[frame->co_PairDocs.First()];
  first->Activate();
  Pump();
  SendMessage(frame->HWindow, WM_COMMAND, CM_CLOSEDOC, 0);
  Pump();
  ASSERT_EQ(frame->co_PairDocs.GetLen(), 1u);
  EXPECT_NE(frame->co_PairDocs[frame->co_PairDocs.First()], first);
  EXPECT_NE(frame->pco_AllSet, nullptr);
  EXPECT_TRUE(WindowsOnOpenTexts());
}

// A document of the frame that tells when it goes.
struct ProbeDoc : ct_PairDoc {
  explicit ProbeDoc(bool* gone) : p_Gone(gone) {}
  ~ProbeDoc() override { *p_Gone = true; }
  bool* p_Gone = nullptr;
};

TEST_F(FrameClosing, AFrameThatGoesWithItsPairsOpenTakesTheDocumentsAlong) {
  OpenTwoPairs(false);
  bool gone = false;
  ct_PairDoc* probe = new ProbeDoc(&gone);
  frame->co_PairDocs.AddLast(&probe);
  for (ct_TxtRows* text : {co_DstList.First(), co_DstList.Last()}) text->u_Modified = 0;
  // The application goes as at the end of a test, without closing first.
  application.reset();
  frame = nullptr;
  EXPECT_TRUE(gone);
}

}  // namespace
