// The scroll bar object: range and thumb, the thumb moved by what the user
// does to the control before the parent hears of it, and the transfer of
// range and position.
#include "owl_test_support.h"
#include "platform/owl/scrollbar.h"

using owltest::Log;
using owltest::OwlFrameTest;

namespace {

constexpr int kBarId = 50;

// Logs each scroll code it hears from the bar by id, with the bar's
// position at that moment.
class Listener : public TWindow {
  OWL_RESPONSE_TABLE
 public:
  Listener(Log& log) : TWindow(nullptr, "frame"), log_(log) {}
  void IdBar(TMessage& msg) {
    auto* bar = static_cast<TScrollBar*>(ChildWithId(kBarId));
    log_.push_back(std::to_string(msg.WParam) + "@" + std::to_string(bar->GetPosition()));
  }

 private:
  Log& log_;
};

const TResponseTable& Listener::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(), {Response(ID_FIRST + kBarId, &Listener::IdBar)});
  return table;
}

class ScrollBars : public OwlFrameTest {
 protected:
  TWindow* NewFrame() override { return new Listener(log); }
};

std::string Told(WPARAM code, int pos) { return std::to_string(code) + "@" + std::to_string(pos); }

TEST_F(ScrollBars, ABarMadeByCodeKeepsItsRangeAndThumb) {
  auto* vertical = new TScrollBar(frame, kBarId, 10, 10, 0, 120, FALSE);
  auto* horizontal = new TScrollBar(frame, kBarId + 1, 40, 10, 150, 0, TRUE);
  MakeFrame();
  char name[16] = {};
  GetClassName(vertical->HWindow, name, sizeof name);
  EXPECT_STREQ(name, "ScrollBar");
  EXPECT_EQ(GetWindowLong(vertical->HWindow, GWL_STYLE) & SBS_VERT, SBS_VERT);
  EXPECT_EQ(GetWindowLong(horizontal->HWindow, GWL_STYLE) & SBS_VERT, 0u);
  RECT r{};
  GetClientRect(vertical->HWindow, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXVSCROLL));  // no width given: the system's
  GetClientRect(horizontal->HWindow, &r);
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYHSCROLL));

  int low = -1, high = -1;
  vertical->GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  vertical->SetRange(-5, 20);
  struct Case {
    int delta = 0;
    int pos = 0;
  };
  for (const Case c : {Case{7, 7}, Case{-20, -5}, Case{0, -5}, Case{100, 20}}) {
    EXPECT_EQ(vertical->DeltaPos(c.delta), c.pos) << "delta " << c.delta;
    EXPECT_EQ(GetScrollPos(vertical->HWindow, SB_CTL), c.pos);
  }
  vertical->SetPosition(3);
  EXPECT_EQ(vertical->GetPosition(), 3);
}

TEST_F(ScrollBars, WhatTheUserDoesMovesTheThumbBeforeTheParentHears) {
  auto* bar = new TScrollBar(frame, kBarId, 10, 10, 16, 120, FALSE);
  MakeFrame();
  bar->SetRange(0, 50);
  bar->LineMagnitude = 2;
  bar->PageMagnitude = 8;
  bar->SetPosition(20);
  SetFocus(bar->HWindow);
  struct Case {
    const char* what = "";
    int y = -1;  // a click there, or -1 for `vk`
    BYTE vk = 0;
    Log told{};
  };
  const Case cases[] = {
      {"the lower arrow", 115, 0, {Told(SB_LINEDOWN, 22), Told(SB_ENDSCROLL, 22)}},
      {"the upper arrow", 3, 0, {Told(SB_LINEUP, 20), Told(SB_ENDSCROLL, 20)}},
      {"the track above the thumb", 20, 0, {Told(SB_PAGEUP, 12), Told(SB_ENDSCROLL, 12)}},
      {"the end key", -1, VK_END, {Told(SB_BOTTOM, 50), Told(SB_ENDSCROLL, 50)}},
      {"page down at the end", -1, VK_NEXT, {Told(SB_PAGEDOWN, 50), Told(SB_ENDSCROLL, 50)}},
      {"the home key", -1, VK_HOME, {Told(SB_TOP, 0), Told(SB_ENDSCROLL, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Take();
    if (c.y >= 0) win::ScriptedUser().Click(bar->HWindow, 8, c.y);
    else win::ScriptedUser().Press(c.vk);
    win::RunPending();
    win::AdvanceClock(2000);
    EXPECT_EQ(Take(), c.told);
  }

  // Dragging the thumb: it follows while tracking and stays where let go.
  Take();
  int thumbY = 16 + 0;  // the thumb sits just below the upper arrow at position 0
  win::ScriptedUser().ButtonDown(bar->HWindow, 8, thumbY + 8);
  win::ScriptedUser().MoveTo(bar->HWindow, 8, 60);
  win::ScriptedUser().ButtonUp(bar->HWindow, 8, 60);
  win::RunPending();
  Log told = Take();
  ASSERT_EQ(told.size(), 3u);
  const int dropped = bar->GetPosition();
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(told[0], Told(SB_THUMBTRACK, dropped));
  EXPECT_EQ(told[1], Told(SB_THUMBPOSITION, dropped));
  EXPECT_EQ(told[2], Told(SB_ENDSCROLL, dropped));
}

// A record as the caller's buffer would be laid out: a check box's word,
// then the bar's record at its own alignment.
struct Record {
  WORD keep = 0;
  TScrollBarData bar{};
};

TEST_F(ScrollBars, RangeAndPositionTransferInAndOut) {
  auto* keep = new TCheckBox(frame, 10, "Keep", 0, 0, 60, 12, nullptr);
  auto* bar = new TScrollBar(frame, kBarId, 10, 20, 150, 0, TRUE);
  Record data;
  data.keep = BST_CHECKED;
  data.bar = TScrollBarData{10, 30, 99};  // the position beyond the range is kept inside it
  frame->TransferBuffer = &data;
  MakeFrame();
  EXPECT_EQ(keep->GetCheck(), BST_CHECKED);
  int low = 0, high = 0;
  bar->GetRange(low, high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 30);
  EXPECT_EQ(bar->GetPosition(), 30);

  bar->SetPosition(17);
  data = Record{};
  frame->TransferData(TF_GETDATA);
  EXPECT_EQ(data.keep, BST_CHECKED);
  EXPECT_EQ(data.bar.LowValue, 10);
  EXPECT_EQ(data.bar.HighValue, 30);
  EXPECT_EQ(data.bar.Position, 17);
}

}  // namespace
