// Helpers for the class-library tests: a fresh window layer per test, a
// shared log that window objects write what they did into, and an
// application with a frame window object for the control tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/owl/application.h"
#include "platform/owl/window.h"
#include "platform/win/script.h"

namespace owltest {

using Log = std::vector<std::string>;

class OwlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    win::SetStallHandler([this](const char* what) {
      if (!expectStall) ADD_FAILURE() << "stalled: " << what;
    });
  }
  void TearDown() override { win::ResetForTest(); }
  // A window of the layer that no object stands for.
  static HWND Plain(HWND parent, int id, DWORD style) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OwlTestPlain";
    RegisterClass(&wc);  // fails harmlessly once registered
    return CreateWindow("OwlTestPlain", "", style, 0, 0, 10, 10, parent, static_cast<HMENU>(id), 0, nullptr);
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }

  Log log{};
  bool expectStall = false;
};

inline constexpr HINSTANCE kInstance = 1;

// A window object that writes into a test's log: a popup when it has no
// parent, placed at `place` (in its parent, or on the screen).
class LogWindow : public TWindow {
 public:
  LogWindow(TWindowsObject* parent, const std::string& name, Log& log, int id, RECT place)
      : TWindow(parent, name.c_str()), log_(log) {
    Attr.Id = id;
    if (!parent) Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = place.left;
    Attr.Y = place.top;
    Attr.W = place.right - place.left;
    Attr.H = place.bottom - place.top;
  }
  void Note(const std::string& what) { log_.push_back(Title + ":" + what); }

 protected:
  Log& log_;
};

// An application and its main window object, a frame of 400 by 300: a test
// (or a fixture over this one) adds child objects, then MakeFrame() makes
// the frame's window and with it the children's.
class OwlFrameTest : public OwlTest {
 protected:
  void SetUp() override {
    OwlTest::SetUp();
    app = std::make_unique<TApplication>("Test", kInstance, 0, "", SW_SHOW);
    frame = NewFrame();
    frame->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    frame->Attr.W = 400;
    frame->Attr.H = 300;
  }
  // The application goes first, so its windows end while the layer lives.
  void TearDown() override {
    app.reset();
    OwlTest::TearDown();
  }
  // A fixture whose frame answers messages gives an object of its own class.
  virtual TWindow* NewFrame() { return new TWindow(nullptr, "frame"); }
  void MakeFrame() {
    ASSERT_EQ(app->MakeWindow(frame), frame);
    app->MainWindow = frame;
  }
  std::unique_ptr<TApplication> app{};
  TWindow* frame = nullptr;
};

}  // namespace owltest
