// The application's run: start-up order, the loop with its idle step and
// application-message step, the exit status, and closing with CanClose.
#include "owl_test_support.h"

using owltest::Log;
using owltest::OwlTest;

namespace {

using owltest::kInstance;

// Writes each step of its life into the test's log, so one comparison of the whole log checks both
// the order of the steps and how often each came.
class MainWin : public TWindow {
 public:
  // The flag is set here and cleared in the destructor, so a test can tell whether the object
  // still exists without touching a pointer to it.
  MainWin(LPCSTR title, Log& log, bool& alive) : TWindow(nullptr, title), log_(log), alive_(alive) {
    alive_ = true;
  }
  ~MainWin() override {
    log_.push_back("deleted");
    alive_ = false;
  }
  // The inherited set-up goes first. The logged number is 1 when the window already exists at this
  // point.
  void SetupWindow() override {
    TWindow::SetupWindow();
    log_.push_back("SetupWindow " + std::to_string(IsWindow(HWindow)));
  }
  // Logs the answer as well as the question, so a test sees each time the window was asked.
  BOOL CanClose() override {
    log_.push_back(std::string("CanClose ") + (allowClose ? "yes" : "no"));
    return allowClose ? TRUE : FALSE;
  }
  bool allowClose = true;

 private:
  Log& log_;
  bool& alive_;
};

class App : public TApplication {
 public:
  App(HINSTANCE prev, Log& log) : TApplication("Test", kInstance, prev, "-x", SW_SHOWNORMAL), log_(log) {}
  void InitApplication() override { log_.push_back("InitApplication"); }
  // As in OWL, the inherited step calls InitMainWindow and then makes the window; without that
  // call the run would have no main window.
  void InitInstance() override {
    log_.push_back("InitInstance");
    TApplication::InitInstance();
  }
  // Only the object is made here, its window follows later. The second pointer keeps the derived
  // type, through which tests reach allowClose.
  void InitMainWindow() override {
    log_.push_back("InitMainWindow");
    main = new MainWin("Main", log_, mainAlive);
    MainWindow = main;
  }
  // Run does not return until the loop ends, so this callback is where a test acts meanwhile. It
  // may be empty, and calling an empty std::function would throw.
  void IdleAction() override {
    log_.push_back("idle");
    if (onIdle) onIdle();
  }
  std::function<void()> onIdle{};
  MainWin* main = nullptr;
  bool mainAlive = false;

 private:
  Log& log_;
};

TEST_F(OwlTest, RunStartsTheMainWindowAndEndsWhenTheUserClosesIt) {
  App app(0, log);
  int idles = 0;
  app.onIdle = [&] {
    // Only the first idle step presses the keys, so a further one could not close the window
    // twice.
    if (++idles == 1) {
      EXPECT_TRUE(IsWindowVisible(app.MainWindow->HWindow));
      win::ScriptedUser().PressWith(VK_F4, false, false, true);  // Alt+F4
    }
  };
  EXPECT_EQ(app.Run(), 0);
  // One key press must lead to one CanClose, and the object is deleted before Run returns.
  EXPECT_EQ(Take(), (Log{"InitApplication", "InitInstance", "InitMainWindow", "SetupWindow 1", "idle",
                         "CanClose yes", "deleted"}));
  EXPECT_FALSE(app.mainAlive);
  EXPECT_EQ(app.MainWindow, nullptr);
}

TEST_F(OwlTest, ExitStatusIsTheQuitMessagesWordAndALaterInstanceSkipsInitApplication) {
  App app(7, log);  // a previous instance
  // The quit message ends the loop directly: no CanClose and no "deleted" appear in the log below.
  app.onIdle = [] { PostQuitMessage(41); };
  EXPECT_EQ(app.Run(), 41);
  EXPECT_EQ(app.Status, 41);
  EXPECT_EQ(Take(), (Log{"InitInstance", "InitMainWindow", "SetupWindow 1", "idle"}));
  EXPECT_TRUE(app.mainAlive);  // the application deletes it with itself
}

TEST_F(OwlTest, CanCloseRefusingKeepsTheMainWindowOpen) {
  App app(0, log);
  int idles = 0;
  app.onIdle = [&] {
    ++idles;
    if (idles == 1) {
      app.main->allowClose = false;
      PostMessage(app.MainWindow->HWindow, WM_CLOSE, 0, 0);
    } else if (idles == 2) {
      EXPECT_TRUE(IsWindow(app.main->HWindow));
      // SendMessage brings the answer back at once, within this idle step. Asking about the end of
      // the session calls CanClose but closes nothing, whichever way it is answered.
      EXPECT_EQ(SendMessage(app.main->HWindow, WM_QUERYENDSESSION, 0, 0), 0);
      app.main->allowClose = true;
      EXPECT_EQ(SendMessage(app.main->HWindow, WM_QUERYENDSESSION, 0, 0), 1);
      PostMessage(app.MainWindow->HWindow, WM_CLOSE, 0, 0);
    }
  };
  EXPECT_EQ(app.Run(), 0);
  // The first "no" answers the posted close, the next "no" and "yes" the two session queries, and
  // the last "yes" the second close, which deletes the window.
  EXPECT_EQ(Take(), (Log{"InitApplication", "InitInstance", "InitMainWindow", "SetupWindow 1", "idle",
                         "CanClose no", "idle", "CanClose no", "CanClose yes", "CanClose yes", "deleted"}));
}

// A child that refuses keeps a plain parent open too (the default CanClose
// asks every child), and CloseWindow of a child deletes only the child.
class Refuser : public TWindow {
 public:
  Refuser(TWindowsObject* parent, bool& alive) : TWindow(parent, "kid"), alive_(alive) { alive_ = true; }
  ~Refuser() override { alive_ = false; }
  BOOL CanClose() override { return refuse ? FALSE : TRUE; }
  bool refuse = true;

 private:
  bool& alive_;
};

TEST_F(OwlTest, AChildRefusingBlocksItsParentsClose) {
  TApplication app("Test", kInstance, 0, "", SW_SHOW);
  auto* parent = new TWindow(nullptr, "parent");
  bool kidAlive = false;
  // Naming the parent is enough to join its children, so MakeWindow on the parent makes this
  // window too.
  auto* kid = new Refuser(parent, kidAlive);
  ASSERT_EQ(app.MakeWindow(parent), parent);
  app.MainWindow = parent;
  ASSERT_TRUE(IsWindow(kid->HWindow));
  SendMessage(parent->HWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(parent->HWindow));
  kid->refuse = false;
  // Kept beforehand, because closing the child deletes its object and the member could no longer
  // be read.
  HWND kidWindow = kid->HWindow;
  SendMessage(kidWindow, WM_CLOSE, 0, 0);  // the kid alone
  EXPECT_FALSE(kidAlive);
  EXPECT_FALSE(IsWindow(kidWindow));
  // Once out of the list the child is not asked again, so the parent's next close goes through.
  EXPECT_TRUE(parent->Children().empty());
  SendMessage(parent->HWindow, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.MainWindow, nullptr);
  MSG msg;
  // No loop runs in this test, so the quit message from closing the main window is still in the
  // queue.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
}

// A main window whose auto-created child cannot be made is no window.
TEST_F(OwlTest, AMainWindowThatCannotBeMadeStopsTheRun) {
  class Broken : public TWindow {
   public:
    using TWindow::TWindow;
    // Reports failure without making a window, which is enough to make the parent's creation fail.
    BOOL Create() override { return FALSE; }
  };
  class BrokenApp : public TApplication {
   public:
    using TApplication::TApplication;
    void InitMainWindow() override {
      MainWindow = new TWindow(nullptr, "x");
      // The pointer is not kept: the parent holds its children.
      new Broken(MainWindow, "kid");
    }
    // Entering the loop is itself the failure; Run has to return the error status before that.
    void MessageLoop() override { ADD_FAILURE() << "no loop without a main window"; }
  };
  BrokenApp app("Test", kInstance, 0, "", SW_SHOW);
  EXPECT_EQ(app.Run(), EM_INVALIDMAINWINDOW);
  EXPECT_EQ(app.MainWindow, nullptr);
}

}  // namespace
