// The text windows in the process, as the program has them: the frame on a
// headless screen (fixed-metric fonts unless a test asks for FreeType), the
// text windows in place of the shell's plain ones, texts opened from bytes
// through the frame's documents, and what a test needs around a window:
// messages sent, posted and pumped, the text's bytes read back, and the
// window's client area taken as a picture.
//
// Each test gets a fresh copy of the sample set-up as its program directory
// (the sample pair is in SAMPLE.PRJ there) and a folder of its own for the
// texts it writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/documents.h"
#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/seams.h"
#include "app/startup.h"
#include "app/textlist.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/settings.h"
#include "platform/render/surface.h"
#include "platform/win/dlg_script.h"
#include "platform/win/res_load.h"
#include "platform/win/script.h"
#include "windows/winfactory.h"
#include "windows/winset.h"

#ifndef CORVANE_SAMPLE_SETUP_DIR
#error "the text-window tests need CORVANE_SAMPLE_SETUP_DIR"
#endif

namespace wintexttest {

namespace fs = std::filesystem;

// A link to the terminology program that never connects.
struct QuietLink : app::TermLinkCalls {};

class WinTextTest : public ::testing::Test {
 protected:
  // The screen size and font device of the test; call from SetUp before
  // StartFrame, or leave the defaults.
  int screenW = 800;
  int screenH = 600;
  gdi::FontDevice fontDevice = gdi::FontDevice::FixedMetric;

  void SetUp() override { StartFrame(); }
  void TearDown() override { EndFrame(); }

  void StartFrame() {
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetStallHandler([](const char* what) { ADD_FAILURE() << "stalled: " << what; });
    win::SetLanguageBase(1000);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home = fs::temp_directory_path() /
           (std::string("corvane_wintext_") + info->test_suite_name() + "_" + info->name() + "_" +
            std::to_string(getpid()));
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP_DIR, home, fs::copy_options::recursive);
    dir = home / "texts";
    fs::create_directories(dir);
    setenv("CORVANE_HOME", home.c_str(), 1);
    setenv("CORVANE_DEFAULTS", home.c_str(), 1);
    GetPaths().Init();
    screen = std::make_unique<screentest::HeadlessScreen>(screenW, screenH, fontDevice);
    app::SetTermLink(&link);
    wintext::InstallTextWindows();
    app::ResetStartup();
    app::SetProgramArguments({"corvane"});
    app::ParseCommandLine();
    application = std::make_unique<ct_MainApp>("Corvane", 1, 0, "", SW_SHOWNORMAL);
    application->InitInstance();
    Pump();
    frame = GetMainFrame();
    ASSERT_NE(frame, nullptr);
    PlaceWindowsInside();
  }

  // The windows of every kind inside the frame's client: the pair's source
  // and target side by side above, notebook, dictionary and network below,
  // a single text alone at the top left.
  void PlaceWindowsInside() {
    RECT client{};
    GetClientRect(frame->ClientWnd->HWindow, &client);
    const int16_t w = static_cast<int16_t>(client.right), h = static_cast<int16_t>(client.bottom - 50);
    const int16_t upper = static_cast<int16_t>(h * 3 / 5);
    const ct_WinPlacement places[6] = {
        {0, 0, 0, static_cast<int16_t>(w / 2), upper},
        {0, static_cast<int16_t>(w / 2), 0, static_cast<int16_t>(w / 2), upper},
        {0, static_cast<int16_t>(w / 3), upper, static_cast<int16_t>(w / 3), static_cast<int16_t>(h - upper)},
        {0, 0, upper, static_cast<int16_t>(w / 3), static_cast<int16_t>(h - upper)},
        {0, static_cast<int16_t>(2 * w / 3), upper, static_cast<int16_t>(w / 3), static_cast<int16_t>(h - upper)},
        {0, 0, 0, static_cast<int16_t>(w * 2 / 3), static_cast<int16_t>(h * 2 / 3)},
    };
    for (int kind = 0; kind < 6; ++kind) GetSettings().SetWinPlacement(kind, places[kind]);
  }

  void EndFrame() {
    // A test may have let the frame go itself.
    if (frame != nullptr && GetMainFrame() != frame) frame = nullptr;
    // The documents go with the frame's close, which asks nothing of texts
    // left unmodified.
    if (frame != nullptr && frame->ClientWnd != nullptr) {
      for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT))
        if (ct_WinSet* set = wintext::WinSetOf(w))
          for (uint16_t part = set->o_View.First(); part != 0; part = set->o_View.Next(part))
            set->o_View.GetText(part)->u_Modified = 0;
      // As the program ends: the documents close, then the frame, which
      // takes the global views' documents with it (the profile and the
      // other records are not asked about).
      const bool closed = frame->CloseChildren() != 0;
      Pump();
      if (closed) {
        frame->ShutDownWindow();
        frame = nullptr;
        Pump();
      }
    }
    application.reset();
    app::ReleaseTextLists();
    app::SetTextWindowFactory(nullptr);
    app::SetTermLink(nullptr);
    screen.reset();
    win::ResetForTest();
    win::ResetDialogScripts();
    win::SetLanguageBase(0);
    fs::remove_all(home);
    unsetenv("CORVANE_DEFAULTS");
  }

  // ---- texts and windows ----
  // Writes bytes to a file of that name in the test's folder and opens it as
  // a single text with its window, as the frame's Open Text does (the
  // extension picks font and script: ".JPN" is a code page 932 text).
  // The window, shown and painted once; null when none was made.
  ct_WinSet* OpenText(const std::string& name, const std::string& bytes) {
    const fs::path file = dir / name;
    {
      std::ofstream out(file, std::ios::binary);
      out << bytes;
    }
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    HDC dc = GetDC(frame->HWindow);
    uint16_t font = GetFontTable().FindFont(ext.c_str());
    if (font == 0) font = GetFontTable().AddFont(ext.c_str(), dc);
    ReleaseDC(frame->HWindow, dc);
    auto* doc = new ct_TextDoc(frame, file.string(), static_cast<int16_t>(font), GetLangScript(ext.c_str()), 1);
    frame->co_TextDocs.AddLast(&doc);
    return Shown(wintext::GetWinFactory().LastMade());
  }

  // Opens a language pair by its target file through the frame; the
  // window made last (the pair's last window) is returned.
  ct_WinSet* OpenPair(const fs::path& target) {
    frame->OpenFile(target.string().c_str(), 1, 0);
    return Shown(wintext::GetWinFactory().LastMade());
  }
  fs::path SamplePair() const { return home / "SAMPLE.PRJ" / "MANUAL.DEU"; }

  // The window of a kind among the windows made (the frame's client's
  // children), not one of the global views; null when there is none.
  ct_WinSet* WindowOfKind(int16_t kind) const {
    for (HWND w = GetWindow(frame->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
      ct_WinSet* set = wintext::WinSetOf(w);
      if (set != nullptr && set->GetWinType() == kind && !app::GetTextWindowFactory().InfoOf(w).global) return set;
    }
    return nullptr;
  }

  // Brings the window to the front with the focus and lets it paint.
  ct_WinSet* Shown(ct_WinSet* window) {
    if (window == nullptr) return nullptr;
    Pump();
    SendMessage(frame->ClientWnd->HWindow, WM_MDIACTIVATE, window->HWindow, 0);
    SetFocus(window->HWindow);
    Pump();
    return window;
  }

  // ---- messages ----
  LRESULT Send(ct_WinText* w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(w->HWindow, message, wParam, lParam);
  }
  BOOL Post(ct_WinText* w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return PostMessage(w->HWindow, message, wParam, lParam);
  }
  // Runs what the queue holds, paint included.
  int Pump() { return win::RunPending(); }

  // ---- the user at the keyboard ----
  // Keys and characters go through the queue to the window with the focus,
  // as the presenter's events do; each call runs the queue afterwards.
  void Type(const std::string& bytes) {
    user.Type(bytes);
    Pump();
  }
  void Press(BYTE vk, bool shift = false, bool ctrl = false, bool alt = false) {
    user.PressWith(vk, shift, ctrl, alt);
    Pump();
  }

  // The bytes of a file as they lie on disk.
  static std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // ---- reading back ----
  // The bytes of every segment of the text, in order, as the rows hold them.
  static std::string TextBytes(const ct_TxtRows& text) {
    std::string out;
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
      const ct_Row& row = text.GetRow(s);
      out.append(row.GetText(), row.GetLen());
    }
    return out;
  }
  static std::string TextBytes(ct_WinText* w) { return TextBytes(*w->CursorText()); }

  // ---- pictures ----
  // The window's client area as it stands on the screen.
  std::unique_ptr<render::Surface> Picture(ct_WinText* w) {
    RECT client{};
    GetClientRect(w->HWindow, &client);
    POINT origin{0, 0};
    ClientToScreen(w->HWindow, &origin);
    auto picture = std::make_unique<render::Surface>(client.right, client.bottom);
    const render::Surface& s = screen->Screen();
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) picture->SetPixel(x, y, s.Pixel(origin.x + x, origin.y + y));
    return picture;
  }
  // Writes the window's picture to a PNG in the test's temporary folder
  // and names it.
  std::string Screenshot(ct_WinText* w, const std::string& stem) {
    const std::string path = ::testing::TempDir() + stem + "_" + std::to_string(getpid()) + ".png";
    Picture(w)->WritePng(path);
    return path;
  }
  // The number of pixels in which two pictures of one size differ; -1 when
  // their sizes differ.
  static int DifferingPixels(const render::Surface& a, const render::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return n;
  }

  fs::path home;
  fs::path dir;
  QuietLink link;
  win::ScriptedUser user;
  std::unique_ptr<screentest::HeadlessScreen> screen;
  std::unique_ptr<ct_MainApp> application;
  ct_MainFrame* frame = nullptr;
};

}  // namespace wintexttest
