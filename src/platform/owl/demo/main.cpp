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

#include "platform/owl/demo/demo_app.h"
#include "platform/present/presenter.h"
#include "platform/win/demo/desktop_session.h"
#include "platform/win/dlg_script.h"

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
  auto desktop = win_demo::DesktopSession::Open("owl_demo", "Corvane class library demo", owl_demo::kScreenWidth,
                                                owl_demo::kScreenHeight);
  if (!desktop) return 1;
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
  desktop.reset();
  return failed || status != 0 ? 1 : 0;
}
