// The rules of the main loop and the pumps: which refused messages beep,
// what the busy pump lets through, the deferred close requests and the
// nested loops' quit; the per-kind command table; the built-in texts.
#include <gtest/gtest.h>

#include "app/mainframe.h"
#include "app/pumps.h"
#include "app/uitext.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

// Runs each pure rule function over a table of cases and names the failing row, while the Pumps
// fixture posts real messages to a window of its own. Its window procedure counts WM_CLOSE, and
// that count shows whether a close was held back or delivered. Busy state is global: a close
// pumped while it lasts is deferred, comes back as a posted message when it ends, and arrives only
// once win::RunPending runs. The text test switches a global language, so it resets the texts
// before and after.
TEST(MainLoop, OnlyRefusedProgramMessagesBeep) {
  // Both ends of the range are exclusive: 0x1401 and 0x7EFF beep, 0x1400 and 0x7F00 do not. A
  // result other than 0, even -1, counts as handled.
  const struct {
    UINT message;
    LRESULT result;
    bool beeps;
  } cases[] = {
      {0x1401, 0, true},   {0x7EFF, 0, true},  {0x1400, 0, false}, {0x7F00, 0, false},
      {0x1500, 1, false},  {0x1500, -1, false}, {WM_COMMAND, 0, false}, {0x0400, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::RefusedMessageBeeps(c.message, c.result), c.beeps) << std::hex << c.message << " " << c.result;
}

TEST(BusyPump, DropsInputThatCouldStartWork) {
  using T = app::BusyTreatment;
  // The rows sit on the edges of the dropped ranges: 0x0209 is dropped but the wheel, 0x020A,
  // passes, and 0x00A7 is dropped but 0x00A8 passes. WM_SYSKEYDOWN goes to the default procedure
  // instead, which is how Alt+F4 can still turn into a close.
  const struct {
    UINT message;
    T treatment;
  } cases[] = {
      {0x0200, T::Drop},        {0x0209, T::Drop},     {0x00A0, T::Drop},      {0x00A7, T::Drop},
      {0x0220, T::Drop},        {0x0230, T::Drop},     {WM_NCHITTEST, T::Drop}, {WM_ACTIVATE, T::Drop},
      {WM_KEYDOWN, T::Drop},    {WM_CHAR, T::Drop},    {WM_SYSKEYUP, T::Drop},  {WM_SYSCHAR, T::Drop},
      {WM_SYSKEYDOWN, T::DefaultProc},
      {WM_PAINT, T::Dispatch},  {WM_TIMER, T::Dispatch}, {0x020A, T::Dispatch}, {0x0231, T::Dispatch},
      {0x1401, T::Dispatch},    {0x00A8, T::Dispatch},
  };
  for (const auto& c : cases) EXPECT_EQ(app::BusyPumpTreatment(c.message), c.treatment) << std::hex << c.message;
}

class Pumps : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    WNDCLASS wc{};
    wc.lpszClassName = "PumpTestFrame";
    // The lambda captures nothing, so it converts to a plain window procedure. Returning 0 for
    // WM_CLOSE keeps the default procedure from destroying the frame.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_CLOSE) {
        ++closes;
        return 0;
      }
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);
    frame = CreateWindow("PumpTestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    app::SetMainWindowHandle(frame);
    closes = 0;
  }
  // The main window handle and the busy flag are global, so both are cleared here even when a test
  // ends while busy.
  void TearDown() override {
    app::SetMainWindowHandle(0);
    SetBusyFlag(0);
    win::ResetForTest();
  }
  HWND frame = 0;
  // Static because the window procedure has no fixture object to reach; SetUp sets it back to 0
  // for each test.
  static inline int closes = 0;
};

TEST_F(Pumps, ACloseDuringBusyWorkWaitsForItsEnd) {
  SetBusyFlag(1);
  PostMessage(frame, WM_CLOSE, 0, 0);
  PumpBusyMessages(frame);
  // The ordinary pump must not deliver the close either while the flag is set.
  PumpMessages();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(app::DeferredCloseCount(), 1u);
  SetBusyFlag(0);  // posts it again
  win::RunPending();
  EXPECT_EQ(closes, 1);
}

TEST_F(Pumps, AltF4WhileADocumentIsBuiltBecomesALaterClose) {
  {
    // The inner scope matters: the document counts as being built until this object is destroyed,
    // and only after that may the close arrive.
    app::BuildingDocument building;
    // Keys go to the window with the focus.
    SetFocus(frame);
    win::ScriptedUser().PressWith(VK_F4, false, false, true);
    PumpBusyMessages(frame);
    EXPECT_EQ(closes, 0);
  }
  win::RunPending();
  EXPECT_EQ(closes, 1);
}

TEST_F(Pumps, ANestedLoopGivesTheQuitBackWithItsCode) {
  // The unary plus turns each lambda into a function pointer, giving the list one element type.
  for (auto pump : {+[] { PumpMessages(); }, +[] { PumpTimerMessages(); }, +[] { PumpBusyMessages(0); }}) {
    PostQuitMessage(7);
    PostMessage(frame, WM_USER, 0, 0);
    pump();
    // The quit is still there for the main loop, with its code.
    MSG msg{};
    // The loop steps over other messages a pump may have left, such as the WM_USER above, until it
    // finds the quit.
    bool sawQuit = false;
    while (!sawQuit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) sawQuit = msg.message == WM_QUIT;
    EXPECT_TRUE(sawQuit);
    EXPECT_EQ(msg.wParam, 7);
  }
}

TEST(ProgressPercent, ThirtyTwoBitsClampedAndZeroForNoTotal) {
  // The percentage is that of counter plus base in total: 10 + 70000 = 70010 of 140000 gives 50,
  // where a sum cut to 16 bits would be 4474 and give 3. A sum of -10 is clamped to 0, and a total
  // of zero or less gives 0.
  const struct {
    uint16_t counter;
    int32_t base, total;
    int percent;
  } cases[] = {
      {50, 0, 100, 50}, {200, 0, 100, 100}, {0, 0, 0, 0}, {5, 0, -3, 0},
      {10, 70000, 140000, 50},  // past 16 bits, the count does not wrap
      {0, -10, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ct_MainFrame::ProgressPercent(c.counter, c.base, c.total), c.percent)
        << c.counter << "+" << c.base << "/" << c.total;
}

TEST(CommandState, EachKindHasItsCommandSet) {
  // The link flag counts for some pairs only: it takes id 311 from 0 to 1 for kind 1, but kind 0
  // stays at 0 with it. Kinds outside 0 to 5 give -1, an answer distinct from 0, as does id 255.
  const struct {
    int kind;
    UINT id;
    bool link;
    int state;
  } cases[] = {
      {0, 256, false, 1},  {2, 256, false, 0},  {4, 451, false, 0},  {5, 451, false, 1},
      {0, 303, false, -1}, {2, 303, false, 0},  {5, 307, false, -1}, {1, 310, false, 1},
      {0, 310, false, 0},  {1, 311, false, 0},  {1, 311, true, 1},   {0, 311, true, 0},
      {0, 318, true, 1},   {2, 318, true, 0},   {5, 319, false, 1},  {4, 351, false, 1},
      {3, 351, false, 0},  {1, 409, false, 1},  {4, 409, false, 0},  {2, 456, false, 1},
      {4, 461, false, 0},  {5, 515, false, 1},  {2, 517, false, -1}, {1, 517, false, 1},
      {5, 551, false, 0},  {4, 557, false, 1},  {5, 24336, false, 1}, {0, 24337, false, 0},
      {0, 255, false, -1}, {-1, 256, false, -1}, {6, 256, false, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::KindCommandState(c.kind, c.id, c.link), c.state) << "kind " << c.kind << " id " << c.id;
}

TEST(UiTexts, LanguagesStepThroughTheColumns) {
  app::ResetUiTexts();
  EXPECT_STREQ(app::UiText(app::kUiState8), "");
  app::SetUiTextLanguage("FRA");
  EXPECT_STREQ(app::UiText(app::kUiState8), "Traduit");
  // An unknown code does not keep the French column chosen before.
  app::SetUiTextLanguage("XYZ");  // not a code of the table: the last column
  EXPECT_EQ(app::UiTextColumn(), 3);
  EXPECT_STREQ(app::UiText(app::kUiState8), "Traducido");
  app::SetUiTextLanguage("ENG");
  EXPECT_EQ(app::UiTextColumn(), 0);
  EXPECT_STREQ(app::UiStateName(2), "To be checked");
  EXPECT_STREQ(app::UiStateName(224), "Moved text");
  EXPECT_STREQ(app::UiStateName(31), "");
  app::SetUiTextLanguage("GER");
  // Every state has a name of its own in each language.
  EXPECT_STRNE(app::UiStateName(32), app::UiText(app::kUiInsert));
  EXPECT_STRNE(app::UiStateName(2), app::UiStateName(4));
  app::SetUiTextLanguage("FRA");
  EXPECT_STRNE(app::UiStateName(2), app::UiStateName(4));
  // A number outside the table gives an empty string, not a null pointer, which this comparison
  // would tell apart.
  EXPECT_STREQ(app::UiText(1000), "");
  app::ResetUiTexts();
}

}  // namespace
