// corvane: the program. The command line is the program's own (see
// app/startup.h); how it is shown comes from the environment:
//
//   CORVANE_PRESENTER=headless|sdl  the screen: the desktop window when a
//                                   display is there, else none (headless)
//   CORVANE_SCREENSHOT=FILE.png     the last screen, written at the end
//   CORVANE_SCRIPT=FILE             a session script (app/program/session_script.h)
//
// Exit status: the program's own (0), 1 when the desktop cannot be opened,
// 2 for a script that cannot be read, 3 when an expectation of the script
// failed or the program ended before the script did, 4 when the program waited for input that nothing would give.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "align/aligndlg.h"
#include "app/mainapp.h"
#include "app/macroset.h"
#include "app/mainframe.h"
#include "app/program/session_run.h"
#include "app/program/session_script.h"
#include "app/seams.h"
#include "app/startup.h"
#include "app/termlink_adaptor.h"
#include "app/textlist.h"
#include "engine/txtprompt.h"
#include "platform/present/headless.h"
#include "platform/present/sdl.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/script.h"
#include "translation/winall.h"
#include "translation/wininstall.h"
#include "translation/winvesk.h"
#include "windows/winfactory.h"

// SDL keeps a session-bus connection it has no way to release.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

std::string g_Screenshot;
bool g_ShotWritten = false;

void WriteScreenshot() {
  if (g_Screenshot.empty()) return;
  // What the windows still have to paint is painted first.
  MSG msg;
  for (int i = 0; i < 256 && PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE); ++i) DispatchMessage(&msg);
  present::Active().Present();
  g_ShotWritten = true;
  if (!present::Active().Screen().WritePng(g_Screenshot))
    std::fprintf(stderr, "corvane: cannot write the screenshot %s\n", g_Screenshot.c_str());
}

bool ReadFile(const std::string& name, std::string* out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  g_Screenshot = Env("CORVANE_SCREENSHOT");

  session::Script script;
  if (const std::string name = Env("CORVANE_SCRIPT"); !name.empty()) {
    std::string bytes;
    if (!ReadFile(name, &bytes)) {
      std::fprintf(stderr, "corvane: cannot read the session script %s\n", name.c_str());
      return 2;
    }
    session::ReadError error;
    auto read = session::ReadScript(bytes, &error);
    if (!read) {
      std::fprintf(stderr, "corvane: %s, line %d: %s\n", name.c_str(), error.line, error.message.c_str());
      return 2;
    }
    script = std::move(*read);
  }

  const std::string wanted = Env("CORVANE_PRESENTER");
  if (!wanted.empty() && wanted != "headless" && wanted != "sdl") {
    std::fprintf(stderr, "corvane: CORVANE_PRESENTER is headless or sdl, not %s\n", wanted.c_str());
    return 2;
  }
  const bool display = !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
  std::unique_ptr<present::SdlPresenter> desktop;
  if (wanted == "sdl" || (wanted.empty() && display)) {
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      desktop = present::SdlPresenter::Open("Corvane", kScreenWidth, kScreenHeight, &error);
    else
      error = SDL_GetError();
    if (!desktop && wanted == "sdl") {
      std::fprintf(stderr, "corvane: no desktop window: %s\n", error.c_str());
      return 1;
    }
  }
  present::HeadlessPresenter headless(kScreenWidth, kScreenHeight);
  present::SetActive(desktop ? static_cast<present::Presenter*>(desktop.get()) : &headless);
  win::AttachPresenter(1252);
  gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
  session::SessionInput input(std::move(script), desktop != nullptr, 1252);
  win::SetInputSource(&input);
  win::SetStallHandler([](const char* what) {
    std::fprintf(stderr, "corvane: the program waits for input that nothing will give (%s)\n", what);
    WriteScreenshot();
    std::fflush(nullptr);
    std::_Exit(4);
  });
  session::CatchEndSignals();
  SetFrameEndingHook(WriteScreenshot);

  std::vector<std::string> args(argv, argv + argc);
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  app::SetProgramArguments(args);
  // The terminology link: the start-up gives it the program directory.
  ct_TermLink::StartUp();
  app::ct_TermLinkAdaptor termLink(ct_TermLink::Get());
  app::SetTermLink(&termLink);
  wintext::InstallTextWindows();
  transwin::InstallTranslationWindows();
  transwin::InstallGlobalViews();
  // The texts' own questions (save the changes? take the backup?) go to the
  // user; without this they fall to the safe policy, which cancels.
  engine::MessageBoxPrompt textPrompt;
  engine::SetTextPrompt(&textPrompt);
  app::SetAlignOptionsDialog(RunAlignDialog);
  // The macros and autotext of the profile, for the whole run.
  std::unique_ptr<ct_MacroSet> macros = std::make_unique<ct_MacroSet>();
  RegisterVeskWindows();
  const int status = WinMain(1, 0, line.c_str(), SW_SHOWNORMAL);
  macros.reset();
  app::SetTermLink(nullptr);
  app::SetAlignOptionsDialog(nullptr);
  app::SetTextWindowFactory(nullptr);
  ct_TermLink::ShutDown();
  if (!g_ShotWritten) WriteScreenshot();
  SetFrameEndingHook({});

  app::ReleaseTextLists();
  engine::SetTextPrompt(nullptr);
  win::SetInputSource(nullptr);
  win::DetachPresenter();
  present::SetActive(nullptr);
  desktop.reset();
  if (status != 0) return status;
  if (input.Remaining() > 0) {
    std::fprintf(stderr, "corvane: the program ended before line %d of the session script\n", input.NextLine());
    return 3;
  }
  return input.Failures() > 0 ? 3 : 0;
}
