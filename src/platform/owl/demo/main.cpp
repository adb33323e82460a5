// owl_demo: the class-library demo on the desktop (SDL2): an MDI frame with
// its menu bar, two document windows and the modal options dialog.
//
//   owl_demo [--screenshot FILE] [--quit-after]
//
// --screenshot writes the screen to FILE (PNG) once the options dialog is
// shown, then presses its OK button; --quit-after ends the program when the
// dialog has ended. Exit status 0, 1 on failure, 2 on bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/owl/demo/demo_app.h"
#include "platform/present/sdl.h"
#include "platform/win/desktop.h"
#include "platform/win/dlg_script.h"
#include "platform/win/gdi_fonts.h"

// SDL keeps a session-bus connection it has no way to release; the leak
// checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

struct Options {
  std::string screenshot{};
  bool quitAfter = false;
};

bool Parse(int argc, char** argv, Options* out) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) out->screenshot = argv[++i];
    else if (std::strcmp(argv[i], "--quit-after") == 0) out->quitAfter = true;
    else return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, &options)) {
    std::fprintf(stderr, "usage: owl_demo [--screenshot FILE] [--quit-after]\n");
    return 2;
  }
  // Video stays initialised past the presenter, so the libraries SDL loads
  // for X stay loaded to the end and what they keep is still reachable.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "owl_demo: no video: %s\n", SDL_GetError());
    return 1;
  }
  std::string error;
  auto presenter =
      present::SdlPresenter::Open("Corvane class library demo", owl_demo::kScreenWidth, owl_demo::kScreenHeight, &error);
  if (!presenter) {
    std::fprintf(stderr, "owl_demo: no window: %s\n", error.c_str());
    return 1;
  }
  present::SetActive(presenter.get());
  win::AttachPresenter(1252);
  gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
  owl_demo::UseDemoResources();

  bool failed = false;
  if (!options.screenshot.empty()) {
    win::ScriptNextDialog(win::DialogScript()
                              .Look([&](HWND) {
                                if (!present::Active().Screen().WritePng(options.screenshot)) {
                                  std::fprintf(stderr, "owl_demo: cannot write %s\n", options.screenshot.c_str());
                                  failed = true;
                                }
                              })
                              .Click(IDOK));
  }
  int status = 0;
  {
    owl_demo::DemoApp app(SW_SHOW, [&](int) {
      if (options.quitAfter) PostQuitMessage(0);
    });
    status = app.Run();
  }
  win::DetachPresenter();
  present::SetActive(nullptr);
  presenter.reset();
  return failed || status != 0 ? 1 : 0;
}
