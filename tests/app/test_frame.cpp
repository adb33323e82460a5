// The frame in the process, on the headless screen: the link's initiate
// rule, timers it does not run, and the progress display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/seams.h"
#include "app/startup.h"
#include "headless_screen.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/statusbar.h"
#include "platform/win/kernel_atoms.h"

namespace {

namespace fs = std::filesystem;

// Sorts the frame's calls to the terminology link by the start argument: non-zero counts as a
// starting connect, zero as a quiet one. Nothing is really connected, so a test reads from the two
// counters how the frame called the link.
struct CountingLink : app::TermLinkCalls {
  void Connect(HWND, int start) override { ++(start ? startingConnects : quietConnects); }
  int startingConnects = 0;
  int quietConnects = 0;
};

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    home = fs::temp_directory_path() / ("corvane_frame_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP_DIR, home, fs::copy_options::recursive);
    setenv("CORVANE_HOME", home.c_str(), 1);
    setenv("CORVANE_DEFAULTS", home.c_str(), 1);
    GetPaths().Init();
    screen = std::make_unique<screentest::HeadlessScreen>(800, 600, gdi::FontDevice::FixedMetric);
    // The link must be installed before InitInstance, because the frame connects while it is being
    // set up. Installed later, it would miss that starting connect, which the first test expects
    // to find counted once.
    app::SetTermLink(&link);
    app::ResetStartup();
    app::SetProgramArguments({"corvane"});
    app::ParseCommandLine();
    application = std::make_unique<ct_MainApp>("Corvane", 1, 0, "", SW_SHOWNORMAL);
    application->InitInstance();
    win::RunPending();
    frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    // The application goes first, while the link and the screen it was started with still exist.
    // The link is a member of this fixture, so the pointer to it is cleared before the fixture is
    // destroyed.
    application.reset();
    app::SetTermLink(nullptr);
    screen.reset();
    win::ResetForTest();
    fs::remove_all(home);
    unsetenv("CORVANE_DEFAULTS");
  }
  fs::path home;
  CountingLink link;
  std::unique_ptr<screentest::HeadlessScreen> screen;
  std::unique_ptr<ct_MainApp> application;
  ct_MainFrame* frame = nullptr;
};

TEST_F(Frame, AnInitiateFromAWindowOfThisProgramNeverConnects) {
  EXPECT_EQ(link.startingConnects, 1);  // the frame's own set-up
  const ATOM app = GlobalAddAtom("Vandelix"), topic = GlobalAddAtom("CorvaneTerminologyImport");
  // The term import of this program broadcasts the same atoms.
  SendMessage(frame->HWindow, WM_DDE_INITIATE, frame->po_StatusBar->HWindow, MAKELONG(app, topic));
  // The sender was the status bar's window, which belongs to this program, so the count stays 0.
  // The peer below sends the same two atoms and raises it to 1: the sending window alone makes the
  // difference.
  EXPECT_EQ(link.quietConnects, 0);
  // A window no object of ours stands behind: a terminology program.
  WNDCLASS wc{};
  wc.lpszClassName = "ForeignPeer";
  wc.lpfnWndProc = DefWindowProc;
  RegisterClass(&wc);
  const HWND peer = CreateWindow("ForeignPeer", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  SendMessage(frame->HWindow, WM_DDE_INITIATE, peer, MAKELONG(app, topic));
  EXPECT_EQ(link.quietConnects, 1);
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
}

TEST_F(Frame, ATickOfATimerItDoesNotRunIsIgnored) {
  for (WPARAM id : {WPARAM{1}, WPARAM{2}, WPARAM{77}}) SendMessage(frame->HWindow, WM_TIMER, id, 0);
  EXPECT_TRUE(IsWindow(frame->HWindow));
  EXPECT_EQ(frame->u_MinuteCount, 0);  // autosave is off in the sample profile
}

TEST_F(Frame, ProgressShowsItsPercentUntilItStops) {
  uint16_t counter = 30;
  frame->StartProgress(&counter, 0, 0, "Checked: %d %% of the text.");
  EXPECT_EQ(frame->po_StatusBar->GetMessage(), "Checked: 0 % of the text.");  // no total: nothing to divide
  // The counter is passed by address and read again at a tick, so it must outlive the display.
  // Here it starts at 30 and is set to 45 before the tick; 45 of a total of 60 gives the 75
  // percent expected below.
  frame->StartProgress(&counter, 0, 60, "Checked: %d %% of the text.");
  counter = 45;
  SendMessage(frame->HWindow, WM_TIMER, kProgressTimer, 0);
  EXPECT_EQ(frame->po_StatusBar->GetMessage(), "Checked: 75 % of the text.");
  frame->StopProgress();
  EXPECT_EQ(frame->po_StatusBar->GetMessage(), "");
  SendMessage(frame->HWindow, WM_TIMER, kProgressTimer, 0);  // a late tick after the stop
  EXPECT_EQ(frame->po_StatusBar->GetMessage(), "");
}

}  // namespace
