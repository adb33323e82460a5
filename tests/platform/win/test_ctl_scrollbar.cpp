// The scroll bar control: what clicks and keys tell its parent.
#include "test_dlg_support.h"

using dlgtest::DlgTest;

namespace {

class ScrollBars : public DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{0, 0, 400, 300});
    for (UINT m : {WM_VSCROLL, WM_HSCROLL})
      On(parent, m, [this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        EXPECT_EQ(HIWORD(static_cast<DWORD>(l)), bar);  // Win16 packing: the control in the high word
        told.push_back(std::string(msg == WM_VSCROLL ? "V" : "H") + std::to_string(w));
        return 0;
      });
  }
  HWND parent = 0;
  HWND bar = 0;
  std::vector<std::string> told{};
};

TEST_F(ScrollBars, ClicksAndKeysTellTheParent) {
  bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0001 /* SBS_VERT */, 10, 10, 16, 100,
                     parent, static_cast<HMENU>(60), 0, nullptr);
  ASSERT_NE(bar, 0);
  EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  struct Case {
    const char* what = "";
    int y = 0;  // a click there, or -1 for `vk`
    BYTE vk = 0;
    std::vector<std::string> told{};
  };
  const Case cases[] = {
      {"the upper arrow", 4, 0, {"V" + std::to_string(SB_LINEUP), "V" + std::to_string(SB_ENDSCROLL)}},
      {"the lower arrow", 95, 0, {"V" + std::to_string(SB_LINEDOWN), "V" + std::to_string(SB_ENDSCROLL)}},
      {"the track below the thumb", 60, 0, {"V" + std::to_string(SB_PAGEDOWN), "V" + std::to_string(SB_ENDSCROLL)}},
      {"the down key", -1, VK_DOWN, {"V" + std::to_string(SB_LINEDOWN), "V" + std::to_string(SB_ENDSCROLL)}},
      {"the home key", -1, VK_HOME, {"V" + std::to_string(SB_TOP), "V" + std::to_string(SB_ENDSCROLL)}},
      {"page up", -1, VK_PRIOR, {"V" + std::to_string(SB_PAGEUP), "V" + std::to_string(SB_ENDSCROLL)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.clear();
    if (c.y >= 0) user.Click(bar, 8, c.y);
    else user.Press(c.vk);
    win::RunPending();
    win::AdvanceClock(2000);
    EXPECT_EQ(told, c.told);
  }
  EXPECT_EQ(GetFocus(), bar);
}

TEST_F(ScrollBars, AHorizontalBarInADialogTemplate) {
  UseTemplates(R"(
[dialog 1]
rect 0 0 100 40
style WS_POPUP | WS_VISIBLE
control 60 scrollbar "" 0 0 100 10 SBS_HORZ
)");
  std::vector<WPARAM> codes;
  HWND dlg = CreateDialog(0, 1, parent, [&](HWND, UINT m, WPARAM w, LPARAM) -> BOOL {
    if (m == WM_HSCROLL) codes.push_back(w);
    return m == WM_HSCROLL;
  });
  ASSERT_NE(dlg, 0);
  bar = GetDlgItem(dlg, 60);
  ASSERT_NE(bar, 0);
  RECT c;
  GetClientRect(bar, &c);
  user.Click(bar, c.right - 3, c.bottom / 2);  // the right arrow
  win::RunPending();
  EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_TRUE(told.empty());  // the dialog is its parent
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBars, TheControlKeepsItsOwnRangeAndPositionUnderSbCtl) {
  bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | 0x0001 /* SBS_VERT */, 10, 10, 16, 100, parent,
                     static_cast<HMENU>(60), 0, nullptr);
  ASSERT_NE(bar, 0);
  int min = -1, max = -1;
  GetScrollRange(bar, SB_CTL, &min, &max);
  EXPECT_EQ(min, 0);  // a new control's range is empty
  EXPECT_EQ(max, 0);

  SetScrollRange(bar, SB_CTL, -10, 40000, FALSE);  // 16-bit: the ends and the width within 32767
  GetScrollRange(bar, SB_CTL, &min, &max);
  EXPECT_EQ(min, -10);
  EXPECT_EQ(max, -10 + 32767);
  SetScrollRange(bar, SB_CTL, 10, 50, FALSE);
  struct Case {
    int set = 0;
    int kept = 0;
  };
  for (const Case c : {Case{20, 20}, Case{-3, 10}, Case{99, 50}, Case{35, 35}}) {
    int before = GetScrollPos(bar, SB_CTL);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, c.set, TRUE), before);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.kept) << "set " << c.set;
  }
  // The control's record is its own: the window bars of the same window and
  // the parent's are untouched, and the control's style keeps no bar bits.
  EXPECT_EQ(GetScrollPos(bar, SB_VERT), 0);
  EXPECT_EQ(GetScrollPos(parent, SB_CTL), 0);
  EXPECT_EQ(GetWindowLong(bar, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);

  // A new position repaints the thumb.
  win::RunPending();
  RECT dirty{};
  EXPECT_FALSE(GetUpdateRect(bar, &dirty, FALSE));
  SetScrollPos(bar, SB_CTL, 12, TRUE);
  EXPECT_TRUE(GetUpdateRect(bar, &dirty, FALSE));

  ShowScrollBar(bar, SB_CTL, FALSE);
  EXPECT_FALSE(IsWindowVisible(bar));
  ShowScrollBar(parent, SB_CTL, FALSE);  // no control: nothing happens
  EXPECT_TRUE(IsWindowVisible(parent));
}

TEST_F(ScrollBars, ThePageClickOnTheControlFollowsTheThumbTheParentMoves) {
  bar = CreateWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | 0x0001 /* SBS_VERT */, 10, 10, 16, 100, parent,
                     static_cast<HMENU>(60), 0, nullptr);
  ASSERT_NE(bar, 0);
  SetScrollRange(bar, SB_CTL, 0, 10, FALSE);
  SetScrollPos(bar, SB_CTL, 10, TRUE);  // the thumb at the bottom: y 60 lies above it
  user.Click(bar, 8, 60);
  win::RunPending();
  EXPECT_EQ(told, (std::vector<std::string>{"V" + std::to_string(SB_PAGEUP), "V" + std::to_string(SB_ENDSCROLL)}));
}

}  // namespace
