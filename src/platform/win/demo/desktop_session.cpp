#include "platform/win/demo/desktop_session.h"

#include <cstdio>

#include <SDL.h>

#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"

// SDL keeps a session-bus connection it has no way to release; the leak
// checker of the sanitizer build is told so (for every program on this).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace win_demo {

std::unique_ptr<DesktopSession> DesktopSession::Open(const char* program, const std::string& title, int width,
                                                     int height) {
  // Video stays initialised past the presenter, so the libraries SDL loads
  // for X stay loaded to the end and what they keep is still reachable.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: no video: %s\n", program, SDL_GetError());
    return nullptr;
  }
  std::string error;
  auto presenter = present::SdlPresenter::Open(title, width, height, &error);
  if (!presenter) {
    std::fprintf(stderr, "%s: no window: %s\n", program, error.c_str());
    return nullptr;
  }
  std::unique_ptr<DesktopSession> session(new DesktopSession);
  session->p_Presenter = std::move(presenter);
  present::SetActive(session->p_Presenter.get());
  win::AttachPresenter(1252);
  gdi::SetScreenFontDevice(gdi::FontDevice::FreeType);
  return session;
}

DesktopSession::~DesktopSession() {
  win::DetachPresenter();
  present::SetActive(nullptr);
}

}  // namespace win_demo
