// The editor as a translator has it, for the text-window benchmarks: a
// fresh copy of the sample set-up, a language pair of the benchmark's own
// texts in the sample project, the frame on a headless screen with
// FreeType fonts, and the pair's target window in front, 760 x 440 pixels.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/mainapp.h"
#include "app/mainframe.h"
#include "app/startup.h"
#include "bench_support.h"
#include "platform/dusmora/paths.h"
#include "platform/present/headless.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/script.h"
#include "windows/winfactory.h"
#include "windows/winset.h"

namespace bench {

struct ct_BenchEditor {
  // The pair STEM.ENG / STEM.DEU with these bytes, opened by its target.
  ct_BenchEditor(const char* dirName, const std::string& stem, const std::string& source,
                 const std::string& target)
      : dir(dirName), screen(800, 600) {
    namespace fs = std::filesystem;
    fs::copy(CORVANE_SAMPLE_SETUP, dir.Path(), fs::copy_options::recursive);
    const std::string project = dir.Path() + "/SAMPLE.PRJ/";
    std::ofstream(project + stem + ".ENG", std::ios::binary) << source;
    std::ofstream(project + stem + ".DEU", std::ios::binary) << target;
    setenv("CORVANE_HOME", dir.Path().c_str(), 1);
    setenv("CORVANE_DEFAULTS", dir.Path().c_str(), 1);
    GetPaths().Init();
    if (chdir(project.c_str()) != 0) std::abort();
    present::SetActive(&screen);
    win::AttachPresenter(1252);
    win::UseRealClock(false);
    gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
    wintext::InstallTextWindows();
    app::SetProgramArguments({"corvane"});
    app::ParseCommandLine();
    application = std::make_unique<ct_MainApp>("Corvane", 1, 0, "", SW_SHOWNORMAL);
    app::StartupSequence();
    application->InitInstance();
    win::RunPending();
    GetMainFrame()->OpenFile((project + stem + ".DEU").c_str(), 1, 0);
    win::RunPending();
    for (HWND w = GetWindow(GetMainFrame()->ClientWnd->HWindow, GW_CHILD); w != 0; w = GetWindow(w, GW_HWNDNEXT))
      if (ct_WinSet* set = wintext::WinSetOf(w); set != nullptr && set->GetWinType() == wintext::kDst &&
                                                 !(set->Attr.Style & WS_MINIMIZE) && window == nullptr)
        window = set;
    if (window == nullptr) std::abort();
    SendMessage(GetMainFrame()->ClientWnd->HWindow, WM_MDIACTIVATE, window->HWindow, 0);
    MoveWindow(window->HWindow, 0, 0, 760, 440, TRUE);
    SetFocus(window->HWindow);
    win::RunPending();
  }
  ~ct_BenchEditor() {
    application.reset();
    app::SetTextWindowFactory(nullptr);
    win::DetachPresenter();
    present::SetActive(nullptr);
  }
  ct_BenchEditor(const ct_BenchEditor&) = delete;
  ct_BenchEditor& operator=(const ct_BenchEditor&) = delete;

  TempDir dir;
  present::HeadlessPresenter screen;
  std::unique_ptr<ct_MainApp> application{};
  ct_WinSet* window = nullptr;
};

}  // namespace bench
