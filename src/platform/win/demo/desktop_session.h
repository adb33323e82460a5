// The desktop for a demo program of ours: SDL video, the SDL presenter's
// window as the active presenter of the window layer, the FreeType fonts.
// Ended (presenter detached, window closed) with the object.
#pragma once

#include <memory>
#include <string>

#include "platform/present/sdl.h"

namespace win_demo {

class DesktopSession {
 public:
  // Null when there is no video or no window; the reason is on standard
  // error, after `program`.
  static std::unique_ptr<DesktopSession> Open(const char* program, const std::string& title, int width, int height);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

 private:
  DesktopSession() = default;
  std::unique_ptr<present::SdlPresenter> p_Presenter{};
};

}  // namespace win_demo
