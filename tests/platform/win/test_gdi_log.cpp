// The drawing log that painting tests count rows with: what each call was
// given, in order, only while the log runs.
#include "platform/win/gdi.h"
#include "platform/win/gdi_log.h"
#include "win_test_support.h"

namespace {

using gdi::GdiOp;
using wintest::WinTest;

// Seven calls run inside the scope but five entries are expected: SetTextColor and SetBkColor add
// none of their own, and their values turn up in the text entry as text and back.
TEST_F(WinTest, TheLogKeepsFillsTextScrollsAndUpdateChangesInOrder) {
  HWND w = Make("w", WS_OVERLAPPED | WS_VISIBLE);
  // Work left pending by making a visible window is run first, so that it cannot add entries
  // later.
  win::RunPending();
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, nullptr, red);  // refused before the log starts: not drawn
  {
    gdi::GdiLogScope scope;
    RECT band{0, 16, 100, 32};
    FillRect(dc, &band, red);
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    // The literal is split after \x1C because a hex escape would otherwise swallow the c as a
    // further digit.
    ExtTextOut(dc, 3, 16, ETO_OPAQUE | ETO_CLIPPED, &band, "ab\x1C" "c", 4, nullptr);
    RECT area{0, 0, 100, 64};
    RECT uncovered{};
    ScrollDC(dc, 0, -16, &area, nullptr, 0, &uncovered);
    InvalidateRect(w, &uncovered, FALSE);
    ValidateRect(w, nullptr);
    const auto& ops = scope.Ops();
    // Fatal on a wrong count, because the checks below index up to ops[4].
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, GdiOp::Kind::FillRect);
    EXPECT_EQ(ops[0].rect.top, 16);
    EXPECT_EQ(ops[0].back, RGB(255, 0, 0));
    EXPECT_EQ(ops[0].hwnd, w);
    EXPECT_EQ(ops[1].kind, GdiOp::Kind::ExtTextOut);
    EXPECT_EQ(ops[1].bytes, std::string("ab\x1C" "c", 4));
    EXPECT_EQ(ops[1].options, static_cast<UINT>(ETO_OPAQUE | ETO_CLIPPED));
    EXPECT_EQ(ops[1].text, RGB(0, 0, 255));
    EXPECT_EQ(ops[1].back, RGB(255, 255, 0));
    EXPECT_EQ(ops[1].x, 3);
    EXPECT_EQ(ops[2].kind, GdiOp::Kind::ScrollDC);
    EXPECT_EQ(ops[2].y, -16);
    EXPECT_EQ(ops[3].kind, GdiOp::Kind::Invalidate);
    EXPECT_EQ(ops[3].rect.bottom, uncovered.bottom);
    EXPECT_EQ(ops[4].kind, GdiOp::Kind::Validate);
    EXPECT_TRUE(ops[4].rectWhole);
  }
  RECT more{0, 0, 5, 5};
  FillRect(dc, &more, red);
  // The entries outlive the scope: still five, so the fill after it was not added.
  EXPECT_TRUE(gdi::GdiLog().size() == 5u);  // stopped with the scope
  DeleteObject(red);
  ReleaseDC(w, dc);
}

}  // namespace
