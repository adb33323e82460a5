// Construction and set-up of the text windows: what the factory makes for
// the documents, the fields a new window starts with, and the fixture's
// round trip of a text.
#include <gtest/gtest.h>

#include "platform/dusmora/wingroup.h"
#include "platform/owl/module.h"
#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

TEST_F(WinTextTest, ASingleTextGetsAWindowSetWindowOverItsText) {
  ct_WinSet* w = OpenText("NOTE.TXT", "First line\r\nSecond line\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWinType(), wintext::kTxt);
  EXPECT_STREQ(w->GetClassName(), "Txt");
  EXPECT_STREQ(w->nameOf(), "WinText");
  // The set mask of a single text equals that of kDst, so the mask alone can't tell the two kinds
  // apart; GetWinType can.
  EXPECT_EQ(w->u_SetMask, 0x20000u);
  EXPECT_NE(w->po_Document, nullptr);
  // Two lines, each with its line end, count as three segments here, one more than the lines
  // written.
  EXPECT_EQ(w->CursorText()->GetSegCount(), 3);
  EXPECT_EQ(TextBytes(w).substr(0, 10), "First line");
  const app::TextWindowInfo info = app::GetTextWindowFactory().InfoOf(w->HWindow);
  EXPECT_EQ(info.doc, w->po_Document);
  EXPECT_EQ(info.kind, wintext::kTxt);
  EXPECT_FALSE(info.global);
  // Measured on the fixed-metric device, left margin 3.
  EXPECT_GT(w->u_CharWidth, 0);
  EXPECT_GT(w->u_LineHeight, 0);
  EXPECT_EQ(w->u_LeftMargin, 3);
}

TEST_F(WinTextTest, TheWindowClassOfASingleTextHasItsIconAndDoubleClicks) {
  ct_WinSet* w = OpenText("ICON.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  WNDCLASS wc{};
  // GetClassInfo looks the class up under the module that registered it, so the window's own
  // instance goes in, or 0 when it has no module.
  ASSERT_TRUE(GetClassInfo(w->GetModule() != nullptr ? w->GetModule()->hInstance : 0, "Txt", &wc));
  EXPECT_EQ(win::IconName(wc.hIcon), "TXT");
  // Without CS_DBLCLKS Windows sends the window no double-click messages, just a second button
  // press.
  EXPECT_NE(wc.style & CS_DBLCLKS, 0u);
  EXPECT_EQ(win::CursorName(wc.hCursor), "IDC_IBEAM");
}

TEST_F(WinTextTest, TheSamplePairGetsAWindowOfEveryKind) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  for (int16_t kind : {wintext::kSrc, wintext::kDst, wintext::kDic, wintext::kRem, wintext::kVesk}) {
    ct_WinSet* w = WindowOfKind(kind);
    ASSERT_NE(w, nullptr) << "kind " << kind;
    EXPECT_EQ(w->u_SetMask, wintext::SetMaskOf(kind));
  }
}

TEST_F(WinTextTest, TheStoredPlacementGivesRectangleAndStyle) {
  ct_WinPlacement place;
  place.i_X = 12;
  place.i_Y = 34;
  place.i_W = 321;
  place.i_H = 234;
  // The placement has to be in the settings before OpenText, since the new window takes its size
  // from there.
  GetSettings().SetWinPlacement(wintext::kTxt, place);
  ct_WinSet* w = OpenText("PLACED.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  RECT r{};
  GetWindowRect(w->HWindow, &r);
  // The differences give the outer size, borders included. The stored position 12, 34 is not
  // compared, as GetWindowRect answers in screen coordinates.
  EXPECT_EQ(r.right - r.left, 321);
  EXPECT_EQ(r.bottom - r.top, 234);
  // One of the two scroll bar styles is enough to pass this check.
  EXPECT_NE(w->Attr.Style & (WS_VSCROLL | WS_HSCROLL), 0u);
  // A maximised placement makes a maximised window.
  place.u_Style = WS_MAXIMIZE;
  GetSettings().SetWinPlacement(wintext::kTxt, place);
  ct_WinSet* big = OpenText("BIG.TXT", "y\r\n");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(IsZoomed(big->HWindow));
}

TEST_F(WinTextTest, TheArrangementGivesDisplayBytesAndViewFlags) {
  ct_Settings& settings = GetSettings();
  // This points straight into the settings, at the row of the current arrangement for kTxt, so the
  // writes below count for the window opened after them.
  uint8_t* entry = settings.ab_Arrange[settings.b_Arrangement][wintext::kTxt];
  entry[0] = 130;                      // tags: first character only
  entry[1] = 254;                      // markers hidden
  // The sum is 23, with bit 8 left clear; that is why u_WindowTitle is expected to be 0 below.
  entry[2] = 1 | 2 | 4 | 16;           // all view flags but the title
  ct_WinSet* w = OpenText("ARRANGED.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->b_TagDisplay, 130);
  EXPECT_EQ(w->b_SegLimitDisplay, 254);
  // The window hands its two display bytes on to the text as filters, so both places must hold the
  // same values.
  EXPECT_EQ(w->CursorText()->u_TagFilter, 130);
  EXPECT_EQ(w->CursorText()->u_MarkerFilter, 254);
  // A view flag that is set reads 0xFFFF, not 1, so code should not compare it with 1.
  EXPECT_EQ(w->u_LineBreak, 0xFFFF);
  EXPECT_EQ(w->u_MarkActiveSeg, 0xFFFF);
  EXPECT_EQ(w->u_SegTypeColors, 0xFFFF);
  EXPECT_EQ(w->u_SegPerLine, 0xFFFF);
  EXPECT_EQ(w->CursorText()->u_SegPerLine, 0xFFFF);
  EXPECT_EQ(w->u_WindowTitle, 0);
  EXPECT_EQ(w->b_Arrangement, settings.b_Arrangement);
}

TEST_F(WinTextTest, TheMasksOfTheKinds) {
  EXPECT_EQ(wintext::SetMaskOf(wintext::kSrc), 0x10000u);
  EXPECT_EQ(wintext::SetMaskOf(wintext::kDst), 0x20000u);
  EXPECT_EQ(wintext::SetMaskOf(wintext::kDic), 0x40000u);
  EXPECT_EQ(wintext::SetMaskOf(wintext::kRem), 0x80000u);
  EXPECT_EQ(wintext::SetMaskOf(wintext::kVesk), 0x100000u);
  EXPECT_EQ(wintext::SetMaskOf(wintext::kTxt), 0x20000u);
}

TEST_F(WinTextTest, AShutdownFromTheDocumentTakesTheWindowAway) {
  ct_WinSet* w = OpenText("GONE.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  // The handle is kept apart so that the check after the close needn't read through w.
  const HWND hwnd = w->HWindow;
  SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace

namespace {

TEST_F(WinTextTest, TheFixtureReadsTheFileItWrote) {
  ct_WinSet* w = OpenText("KEYS.TXT", "text\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetFocus(), w->HWindow);
  // On disk the line end stays CR LF.
  EXPECT_EQ(FileBytes(dir / "KEYS.TXT"), "text\r\n");
}

}  // namespace

namespace {

TEST_F(WinTextTest, AWindowIsInTheRegistryWhileItLives) {
  ct_WinSet* w = OpenText("REG.TXT", "x\r\n");
  ASSERT_NE(w, nullptr);
  const HWND hwnd = w->HWindow;
  // Entries count from 1 up to and including GetCount. The count is read anew on each call, so the
  // same lambda serves before and after the close; 0 means no entry holds the handle.
  auto inRegistry = [&] {
    for (uint16_t i = 1; i <= GetWinRegistry().GetCount(); ++i)
      if (GetWinRegistry().GetEntry(i).h_Wnd == hwnd) return GetWinRegistry().GetEntry(i).u_Mask;
    // Both returns must deduce the same type, hence the unsigned suffix.
    return 0u;
  };
  // The registry's mask is a different value from the window's u_SetMask, which is 0x20000 for
  // this kind.
  EXPECT_EQ(inRegistry(), 4u);
  SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
  Pump();
  EXPECT_EQ(inRegistry(), 0u);
}

}  // namespace
