// Construction and set-up of the text windows: what the factory makes for
// the documents, the fields a new window starts with, and the fixture's
// round trip of a text.
#include <gtest/gtest.h>

#include "wintext_fixture.h"

namespace {

using wintexttest::WinTextTest;

TEST_F(WinTextTest, ASingleTextGetsAWindowSetWindowOverItsText) {
  ct_WinSet* w = OpenText("NOTE.TXT", "First line\r\nSecond line\r\n");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWinType(), wintext::kTxt);
  EXPECT_STREQ(w->GetClassName(), "Txt");
  EXPECT_STREQ(w->nameOf(), "WinText");
  EXPECT_EQ(w->u_SetMask, 0x20000u);
  EXPECT_NE(w->po_Document, nullptr);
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

TEST_F(WinTextTest, TheSamplePairGetsAWindowOfEveryKind) {
  ASSERT_NE(OpenPair(SamplePair()), nullptr);
  for (int16_t kind : {wintext::kSrc, wintext::kDst, wintext::kDic, wintext::kRem, wintext::kVesk}) {
    ct_WinSet* w = WindowOfKind(kind);
    ASSERT_NE(w, nullptr) << "kind " << kind;
    EXPECT_EQ(w->u_SetMask, wintext::SetMaskOf(kind));
  }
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
  const HWND hwnd = w->HWindow;
  SendMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
