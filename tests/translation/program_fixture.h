// The real terminology program with the sample set-up: a fresh copy of the
// sample's program directory as its home (the term base is filled from the
// sample's term lists on the first start), the program beside it, a link
// that starts it, and a frame window that hands the link its messages.
// Texts of the sample pair load as the editor loads them.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/segmarker.h"
#include "engine/txtrows.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/carriage_windows.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/script.h"
#include "platform/win/user.h"
#include "translation/termlink.h"

namespace programtest {

// A window whose procedure is a function the test gives.
struct ct_TestWindow {
  HWND hwnd = 0;
  std::function<LRESULT(UINT, WPARAM, LPARAM)> handler{};
  ct_TestWindow() = default;
  ct_TestWindow(const ct_TestWindow&) = delete;
  ct_TestWindow& operator=(const ct_TestWindow&) = delete;
  // The window goes with its object, so nothing reaches a gone handler.
  ~ct_TestWindow() {
    if (hwnd == 0 || !IsWindow(hwnd)) return;
    SetWindowProc(hwnd, [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
    DestroyWindow(hwnd);
  }
};

inline std::unique_ptr<ct_TestWindow> MakeWindow(const char* className = "ProgramTestWindow") {
  auto w = std::make_unique<ct_TestWindow>();
  w->hwnd = carriagetest::CreatePlainWindow(className, WS_POPUP, 0, 10);
  ct_TestWindow* self = w.get();
  SetWindowProc(w->hwnd, [self](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (self->handler) return self->handler(m, wp, lp);
    return DefWindowProc(h, m, wp, lp);
  });
  return w;
}

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    carriagetest::FreshCarriage();
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-terms-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Base = pattern;
    s_Home = s_Base + "/home";
    s_Program = s_Base + "/program/";
    std::filesystem::create_directories(s_Program);
    std::filesystem::create_directories(s_Base + "/run");
    ::chmod((s_Base + "/run").c_str(), 0700);
    std::filesystem::copy(CORVANE_SAMPLE_SETUP, s_Home, std::filesystem::copy_options::recursive);
    ::setenv("CORVANE_HOME", s_Home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (s_Base + "/run").c_str(), 1);
    std::filesystem::create_symlink(VANDELIX_PROGRAM, s_Program + "vandelix");

    o_Link = std::make_unique<ct_TermLink>();
    o_Link->SetProgramPath(s_Program.c_str());
    ASSERT_TRUE(o_Link->SetRendezvous(carriage::RendezvousDirFromEnvironment()));
    o_Frame = MakeWindow("ProgramTestFrame");
    o_Frame->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_INITIATE) o_Link->OnInitiate(o_Frame->hwnd, w, l);
      if (m == WM_DDE_ACK) o_Link->OnAck(w, l);
      if (m == carriage::TLM_LINKCLOSED) {
        b_LinkClosed = true;
        o_Link->OnTerminate();
      }
      return 0;
    };
    o_Link->Connect(o_Frame->hwnd, 1);
    ASSERT_TRUE(o_Link->HasServer());
  }

  void TearDown() override {
    o_Link.reset();
    carriage::ResetForTest();  // the program, started with -j, sees the editor go and leaves
    win::ResetForTest();
    carriage::SetNoteSink({});
    ::unsetenv("CORVANE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(s_Base, ec);
  }

  // A text of the sample pair, loaded as the editor loads it.
  std::unique_ptr<ct_TxtRows> LoadSample(const char* file) {
    auto text = std::make_unique<ct_TxtRows>((s_Home + "/SAMPLE.PRJ/" + file).c_str(), 1, 1, 1, 0, 0);
    text->po_MarkerExpr = &engine::SharedMarkerExpr(engine::MarkerKind::kPair);
    text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    text->Load();
    return text;
  }

  // Runs the message loop until done answers true.
  void LoopUntil(const std::function<bool()>& done) {
    MSG m;
    while (!done() && GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
  }

  std::string s_Base{};
  std::string s_Home{};
  std::string s_Program{};
  std::unique_ptr<ct_TermLink> o_Link{};
  std::unique_ptr<ct_TestWindow> o_Frame{};
  bool b_LinkClosed = false;
};

}  // namespace programtest
