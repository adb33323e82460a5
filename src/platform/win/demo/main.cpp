// win_demo: opens a window on the desktop (SDL2), shows what is typed into
// it with the caret, and can write its screen to a PNG.
//
//   win_demo [--layout de|us|fr] [--type TEXT] [--screenshot FILE] [--quit-after]
//
// --layout picks our keyboard layout (default us); --type presses the keys
// that give TEXT (UTF-8, typed as code page 1252) once the window is up;
// --screenshot writes the screen once everything typed is shown and the
// caret is on; --quit-after ends the program then. Exit status 0, 1 on failure, 2 on
// bad arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/present/presenter.h"
#include "platform/render/codepage.h"
#include "platform/win/demo/desktop_session.h"
#include "platform/win/demo/key_events.h"
#include "platform/win/demo/typing_window.h"
#include "platform/win/script.h"

namespace {

struct Options {
  win::LayoutId layout = win::LayoutId::Us;
  std::string type{};
  std::string screenshot{};
  bool quitAfter = false;
};

bool Parse(int argc, char** argv, Options* out) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--layout") == 0 && i + 1 < argc) {
      const std::string name = argv[++i];
      if (name == "de") out->layout = win::LayoutId::De;
      else if (name == "us") out->layout = win::LayoutId::Us;
      else if (name == "fr") out->layout = win::LayoutId::Fr;
      else return false;
    } else if (std::strcmp(a, "--type") == 0 && i + 1 < argc) {
      out->type = render::FromUtf8(1252, argv[++i]);
    }
    else if (std::strcmp(a, "--screenshot") == 0 && i + 1 < argc) out->screenshot = argv[++i];
    else if (std::strcmp(a, "--quit-after") == 0) out->quitAfter = true;
    else return false;
  }
  return true;
}

constexpr UINT kDoneTimer = 1;
constexpr UINT kTickMs = 40;
// Past this, the screenshot is taken with whatever has arrived.
constexpr DWORD kGiveUpMs = 5000;

struct Run {
  Options options{};
  int keysPushed = 0;
  DWORD started = 0;
  bool failed = false;
};
Run g_Run;

// On every tick: once all typed characters are shown and the caret is in
// its visible half, the screenshot is taken and the program may end.
void DoneTick(HWND frame, UINT, UINT, DWORD) {
  const win_demo::Typed* typed = win_demo::TypedIn(frame);
  const bool late = GetTickCount() - g_Run.started > kGiveUpMs;
  const bool allShown = typed != nullptr && typed->charsSeen >= g_Run.keysPushed;
  if (!late && (!allShown || !win::GetCaretInfo().visibleNow)) return;
  KillTimer(frame, kDoneTimer);
  if (late) std::fprintf(stderr, "win_demo: not everything typed arrived in time\n");
  if (!g_Run.options.screenshot.empty() && !present::Active().Screen().WritePng(g_Run.options.screenshot)) {
    std::fprintf(stderr, "win_demo: cannot write %s\n", g_Run.options.screenshot.c_str());
    g_Run.failed = true;
  }
  if (g_Run.options.quitAfter) DestroyWindow(frame);
}

}  // namespace

int main(int argc, char** argv) {
  if (!Parse(argc, argv, &g_Run.options)) {
    std::fprintf(stderr, "usage: win_demo [--layout de|us|fr] [--type TEXT] [--screenshot FILE] [--quit-after]\n");
    return 2;
  }
  auto desktop = win_demo::DesktopSession::Open("win_demo", "Corvane window demo", 480, 300);
  if (!desktop) return 1;
  win::SetKeyboardLayout(g_Run.options.layout);

  HWND frame = win_demo::CreateTypingFrame("Corvane window demo");
  if (frame == 0) {
    std::fprintf(stderr, "win_demo: the frame window could not be made\n");
    return 1;
  }
  g_Run.started = GetTickCount();
  g_Run.keysPushed = win_demo::PushTyping(g_Run.options.type);
  if (g_Run.keysPushed < static_cast<int>(g_Run.options.type.size()))
    std::fprintf(stderr, "win_demo: %d characters have no key and were left out\n",
                 static_cast<int>(g_Run.options.type.size()) - g_Run.keysPushed);
  if ((!g_Run.options.screenshot.empty() || g_Run.options.quitAfter) &&
      SetTimer(frame, kDoneTimer, kTickMs, DoneTick) == 0) {
    std::fprintf(stderr, "win_demo: no timer\n");
    return 1;
  }

  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  desktop.reset();
  return g_Run.failed ? 1 : 0;
}
