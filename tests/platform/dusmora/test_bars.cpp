// The frame's status bar and tool bar: what they keep and show, how the
// tool bar's buttons answer the mouse, the shared status block, and one
// picture of each bar on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/statusblock.h"
#include "platform/dusmora/statusbar.h"
#include "platform/dusmora/toolbar.h"
#include "platform/owl/application.h"
#include "platform/owl/mdi.h"
#include "platform/win/gdi_log.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"

namespace {

// Handed to TApplication as its instance handle.
constexpr HINSTANCE kInstance = 1;

// A frame that records the commands it gets.
class Frame : public TMDIFrame {
 public:
  // The attributes are set before the window exists, since creation takes its style and size from
  // them.
  Frame() : TMDIFrame("Frame", ResourceId(0)) {
    Attr.Style |= WS_VISIBLE;
    Attr.W = 640;
    Attr.H = 400;
  }
  // Each command is noted before the base class handles it, so the list keeps the order of arrival
  // and the frame still behaves as usual.
  void WMCommand(TMessage& msg) override {
    commands.push_back(static_cast<int>(msg.WParam));
    TMDIFrame::WMCommand(msg);
  }
  std::vector<int> commands{};
};

// Builds an application with a frame and both bars, and lets a scripted user act on them. Every
// test starts from a reset window layer.
class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    // A stall inside the window layer is reported as a failure of the running test, with the text
    // naming what stalled.
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    app = std::make_unique<TApplication>("Test", kInstance, 0, "", SW_SHOW);
    frame = new Frame;
    // Both bars are made with the frame as parent before MakeWindow, so creating the frame creates
    // their windows too. The tests need those handles right away.
    tools = NewToolBar(frame);
    status = NewStatusBar(frame, 0, 120);
    ASSERT_EQ(app->MakeWindow(frame), frame);
    app->MainWindow = frame;
    RECT c;
    GetClientRect(frame->HWindow, &c);
    // The bar is put along the lower edge by hand: its top is the client height less i_Height, and
    // it takes the full client width.
    MoveWindow(status->HWindow, 0, c.bottom - status->i_Height, c.right, status->i_Height, TRUE);
  }
  void TearDown() override {
    // The application goes before the window layer is reset, while the layer still knows its
    // windows.
    app.reset();
    win::ResetForTest();
  }
  // Presses at one point and releases at another, so the same helper serves for a plain click and
  // for dragging off a button. Messages are run after each step, because the bar has to handle the
  // press before the mouse moves on.
  void Click(int x, int y, int upX, int upY) {
    user.ButtonDown(tools->HWindow, x, y);
    win::RunPending();
    user.MoveTo(tools->HWindow, upX, upY);
    win::RunPending();
    user.ButtonUp(tools->HWindow, upX, upY);
    win::RunPending();
  }
  std::unique_ptr<TApplication> app{};
  Frame* frame = nullptr;
  ct_ToolBar* tools = nullptr;
  ct_StatusBar* status = nullptr;
  win::ScriptedUser user{};
};

// The frame is an MDI frame, so a child could be taken for a document window. The bars must lack
// the WB_MDICHILD flag, and with no document open the client window has no active child.
TEST_F(Bars, BothBarsArePlainChildrenOfTheFrameNotDocuments) {
  ASSERT_TRUE(IsWindow(tools->HWindow));
  ASSERT_TRUE(IsWindow(status->HWindow));
  EXPECT_EQ(GetParent(tools->HWindow), frame->HWindow);
  EXPECT_EQ(GetParent(status->HWindow), frame->HWindow);
  EXPECT_FALSE(tools->IsFlagSet(WB_MDICHILD));
  EXPECT_FALSE(status->IsFlagSet(WB_MDICHILD));
  EXPECT_TRUE(frame->IsFlagSet(WB_MDIFRAME));
  EXPECT_EQ(frame->ClientWnd->GetActiveChild(), nullptr);
  // The 120 is the last argument SetUp gave to NewStatusBar.
  EXPECT_EQ(status->GetFrameX(), 120);
}

// i_X is the place of the next button. AddButton puts the button there and moves i_X on by one
// button width, and the frame widens a gap by adding to i_X between two calls.
TEST_F(Bars, ButtonsAdvanceTheBarsPositionAndTheFrameAddsItsGaps) {
  for (int id : {251, 253, 254}) tools->AddButton(id);
  tools->i_X += 10;
  tools->AddButton(303);
  ASSERT_EQ(tools->Buttons().size(), 4u);
  const int w = ct_ToolBar::kButtonWidth;
  EXPECT_EQ(tools->Buttons()[0].x, ct_ToolBar::kFirstX);
  EXPECT_EQ(tools->Buttons()[2].x, ct_ToolBar::kFirstX + 2 * w);
  // Three widths and the gap of 10 lie before the fourth button. After it i_X stands one width
  // further, at four widths plus 10.
  EXPECT_EQ(tools->Buttons()[3].x, ct_ToolBar::kFirstX + 3 * w + 10);
  EXPECT_EQ(tools->i_X, ct_ToolBar::kFirstX + 4 * w + 10);
  RECT r;
  GetClientRect(tools->HWindow, &r);
  EXPECT_EQ(r.bottom, ct_ToolBar::kHeight);
}

// Runs each row through Click and compares the whole list of commands, so a missing, a wrong and a
// doubled command all fail.
TEST_F(Bars, AClickSendsTheCommandOnlyFromAnEnabledButtonReleasedOverIt) {
  tools->AddButton(303);
  tools->AddButton(304);
  // x0 lies 10 pixels inside the first button, and x1 at the same spot in the second, one button
  // width to the right.
  const int x0 = ct_ToolBar::kFirstX + 10, x1 = x0 + ct_ToolBar::kButtonWidth;
  struct Case {
    const char* what;
    int downX, upX;
    bool disable;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {"press and release", x0, x0, false, {303}},
      {"on the second button", x1, x1, false, {304}},
      {"dragged off before release", x0, x1, false, {}},
      {"between the buttons' row and nothing", x1 + 40, x1 + 40, false, {}},
      {"disabled", x0, x0, true, {}},
  };
  for (const Case& c : cases) {
    frame->commands.clear();
    // The state is set in every round, so the outcome of one row does not depend on the row before
    // it.
    tools->EnableButton(303, c.disable ? 0 : 1);
    Click(c.downX, 10, c.upX, 10);
    EXPECT_EQ(frame->commands, c.sent) << c.what;
    // The mouse must be free again after the release, also in the rows where no command is sent.
    EXPECT_EQ(GetCapture(), 0) << c.what;
  }
}

// The calls for 999 must neither fail nor touch another button. The flags nobody set show the
// starting state: 601 is still unchecked and 602 still enabled, so a new button is enabled and
// unchecked.
TEST_F(Bars, EnableAndCheckChangeOnlyTheirButtonAndIgnoreUnknownCommands) {
  tools->AddButton(601);
  tools->AddButton(602);
  tools->EnableButton(601, 0);
  tools->CheckButton(602, 1);
  tools->CheckButton(999, 1);  // no such button
  tools->EnableButton(999, 0);
  EXPECT_FALSE(tools->Find(601)->enabled);
  EXPECT_FALSE(tools->Find(601)->checked);
  EXPECT_TRUE(tools->Find(602)->enabled);
  EXPECT_TRUE(tools->Find(602)->checked);
  EXPECT_EQ(tools->Find(999), nullptr);
  EXPECT_TRUE(dusmora::HasToolBarPicture(601));
  EXPECT_FALSE(dusmora::HasToolBarPicture(999));
  // A command without a picture of its own still gets a bitmap handle that is not zero.
  EXPECT_NE(dusmora::ToolBarBitmap(999, false), 0);
}

// A message set with SetText covers the panes without erasing them. Setting a pane with a real
// width lays the bar out again and ends the message, while a width of -1 changes the text alone
// and keeps the old width.
TEST_F(Bars, PanesComeBackWhenLaidOutAgainAfterAMessage) {
  const char* texts[] = {"12 : 5", "3 : 40", "Ins ", "Translated", "Notes"};
  const int widths[] = {130, 130, 30, 130, 0};
  // The last pane has width 0, which lets it take the rest of the bar.
  for (int i = 0; i < 5; ++i) status->SetPaneText(i, texts[i], widths[i], i == 4);
  EXPECT_FALSE(status->ShowsMessage());
  status->SetText("Saving file \"a.deu\".", 0);
  EXPECT_TRUE(status->ShowsMessage());
  status->SetPaneText(0, "13 : 5", -1, 0);  // a pane changed without layout: the message stays
  EXPECT_TRUE(status->ShowsMessage());
  EXPECT_EQ(status->GetPaneText(0), "13 : 5");
  EXPECT_EQ(status->GetPaneWidth(0), 130);
  status->SetPaneText(0, "13 : 6", 130, 0);
  EXPECT_FALSE(status->ShowsMessage());

  RECT r;
  GetClientRect(status->HWindow, &r);
  std::vector<int> lefts, rights;
  for (int i = 0; i < 5; ++i) {
    lefts.push_back(status->PaneRect(i).left);
    rights.push_back(status->PaneRect(i).right);
  }
  // Each pane starts 2 pixels after the one before it ends: the first runs from 2 to 2 + 130 =
  // 132, the second from 134 to 264, and the third, 30 wide, from 266 to 296.
  EXPECT_EQ(lefts, (std::vector<int>{2, 134, 266, 298, 430}));
  EXPECT_EQ(rights, (std::vector<int>{132, 264, 296, 428, r.right - 2}));  // the last pane runs to the end
}

TEST_F(Bars, ScriptTextsAreDrawnInTheFontOfTheBarsScript) {
  // The first record with a double-byte script stands for its script.
  const ct_LangTable& table = GetLangTable();
  int script = 0;
  BYTE charSet = 0;
  // Records are counted from 1, so the loop includes GetCount() itself. It stops at the first
  // record with a script above zero.
  for (uint16_t k = 1; k <= table.GetCount() && script == 0; ++k)
    if (table.GetRecord(k).i_Script > 0) {
      script = table.GetRecord(k).i_Script;
      charSet = table.GetRecord(k).b_CharSet;
    }
  ASSERT_GT(script, 0);
  status->SetMode(script);
  EXPECT_EQ(status->GetMode(), script);
  status->SetPaneText(3, "Checked", 130, 0);
  // The last argument picks the font: pane 4 with 1 is drawn in the script's character set, pane 3
  // with 0 stays in the ANSI one.
  status->SetPaneText(4, "\x93\xFA\x96\x7B", 0, 1);
  // The log is opened before the bar is invalidated, and Update paints at once, so the drawing
  // falls inside the log's scope.
  gdi::GdiLogScope log;
  InvalidateRect(status->HWindow, nullptr, FALSE);
  status->Update();
  std::vector<BYTE> sets;
  for (const gdi::GdiOp& op : log.Ops()) {
    if (op.kind != gdi::GdiOp::Kind::ExtTextOut || op.bytes.empty()) continue;
    LOGFONT lf;
    GetObject(op.font, sizeof lf, &lf);
    if (op.bytes == "Checked") {
      EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    }
    if (op.bytes == "\x93\xFA\x96\x7B") sets.push_back(lf.lfCharSet);
  }
  // One entry is expected, so the text must be drawn exactly once and in one piece; split output
  // would not match the four bytes above.
  EXPECT_EQ(sets, (std::vector<BYTE>{charSet}));
}

TEST_F(Bars, TheHeightFollowsTheFontAndNeverTakesMoreThanAThirdOfTheFrame) {
  // A third of 400 is 133, which leaves the font's own height untouched. The check that it is
  // above 10 matters for the next case, where 30 / 3 = 10 cuts it down.
  const int natural = status->Resize(400);
  EXPECT_GT(natural, 10);
  EXPECT_EQ(status->i_Height, natural);
  EXPECT_EQ(status->Resize(30), 10);
  EXPECT_EQ(status->Resize(0), natural);  // no frame height: the font decides
}

// The text lives in a global memory block behind one shared object. A writer locks the handle,
// writes and unlocks it, and a later caller finds the same text through the same object.
TEST(StatusBlock, OneBlockWhoseTextTheFrameCanShow) {
  win::ResetForTest();
  ct_StatusBlock& block = GetStatusBlock();
  ASSERT_NE(block.h_Text, 0);
  // The size is compared with "at least", since GlobalAlloc may round a request up.
  EXPECT_GE(GlobalSize(block.h_Text), kStatusBlockSize);
  block.pc_Text = static_cast<char*>(GlobalLock(block.h_Text));
  ASSERT_NE(block.pc_Text, nullptr);
  EXPECT_EQ(block.pc_Text[0], '\0');
  std::strcpy(block.pc_Text, "Alignment: Probability: 87%");
  GlobalUnlock(block.h_Text);
  ct_StatusBlock& again = GetStatusBlock();
  EXPECT_EQ(&again, &block);
  const char* p = static_cast<const char*>(GlobalLock(again.h_Text));
  EXPECT_STREQ(p, "Alignment: Probability: 87%");
  GlobalUnlock(again.h_Text);
  GlobalFree(again.h_Text);  // freed under it: the next call has a new block
  EXPECT_NE(GetStatusBlock().h_Text, 0);
  EXPECT_GE(GlobalSize(GetStatusBlock().h_Text), kStatusBlockSize);
}

// ---- pictures ----

class Holder : public TWindow {
 public:
  // A popup without border or caption has a client area as large as the window, so the picture
  // contains the bar alone.
  Holder(int w, int h) : TWindow(nullptr, "") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = w;
    Attr.H = h;
  }
};

// Draws one bar on a headless screen and compares it with a stored picture. There is no
// application or frame here, so the tests size, create and set up the windows themselves.
class BarLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
  }
  void TearDown() override {
    // The window is deleted while its screen still exists. If Screen stopped early the pointer is
    // null, and deleting it does nothing.
    delete holder;
    look.reset();
    win::ResetForTest();
  }
  void Screen(int w, int h) {
    ASSERT_TRUE(screentest::HaveDejaVu()) << "the DejaVu fonts are not installed";
    // FreeType draws real glyphs, so the picture depends on the installed fonts; that is why they
    // are checked first.
    look = std::make_unique<screentest::HeadlessScreen>(w, h, gdi::FontDevice::FreeType);
    holder = new Holder(w, h);
  }
  std::unique_ptr<screentest::HeadlessScreen> look{};
  Holder* holder = nullptr;
};

TEST_F(BarLooks, TheStatusBarWithItsFivePanes) {
  Screen(620, 24);
  ct_StatusBar* bar = NewStatusBar(holder, 0, 0);
  // No frame lays the bar out, so it gets its width and its own natural height before it is
  // created.
  bar->Attr.W = 620;
  bar->Attr.H = bar->i_Height;
  ASSERT_TRUE(holder->Create());
  holder->SetupWindow();
  const char* texts[] = {"Line 12 : 5", "Seg 3 : 40", "Ins", "Partly translated", "Translation memory ready"};
  const int widths[] = {130, 130, 30, 130, 0};
  for (int i = 0; i < 5; ++i) bar->SetPaneText(i, texts[i], widths[i], i == 4);
  bar->Update();
  win::RunPending();
  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, "status_bar.png"),
                                        goldentest::Tolerance{48, 16}));
}

TEST_F(BarLooks, TheToolBarWithItsGroupsAndStates) {
  Screen(620, 25);
  ct_ToolBar* bar = NewToolBar(holder);
  ASSERT_TRUE(holder->Create());
  holder->SetupWindow();
  const std::vector<std::vector<int>> groups = {{251, 253, 254}, {303, 304, 305}, {306, 307, 308}, {310, 313},
                                                {451, 452, 453}, {601, 602, 603, 604, 605}, {312, 501, 315, 318}};
  for (const auto& group : groups) {
    for (int id : group) bar->AddButton(id);
    // A gap of 10 follows each group, made the way a frame makes it. The three calls after the
    // loop bring disabled and checked buttons into the picture beside the normal ones.
    bar->i_X += 10;
  }
  bar->EnableButton(305, 0);
  bar->EnableButton(312, 0);
  bar->CheckButton(602, 1);
  win::RunPending();
  EXPECT_TRUE(goldentest::MatchesGolden(look->Screen(), goldentest::GoldenPath(__FILE__, "tool_bar.png"),
                                        goldentest::Tolerance{48, 16}));
}

}  // namespace
