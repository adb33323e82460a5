// The desktop presenter: one SDL2 window shows the screen surface; keyboard
// (scan codes), text input and input-method commits, mouse and the system
// clipboard come from SDL. Under SDL_VIDEODRIVER=dummy it runs without a display.
#pragma once

#include <string>

#include "platform/present/presenter.h"

struct SDL_Window;
union SDL_Event;

namespace present {

class SdlPresenter : public Presenter {
 public:
  // Null when SDL cannot open a window; the reason is in `error`.
  static std::unique_ptr<SdlPresenter> Open(const std::string& title, int width, int height, std::string* error = nullptr);
  ~SdlPresenter() override;

  void CreateScreen(int width, int height) override;
  void ResizeScreen(int width, int height) override;
  render::Surface& Screen() override { return *p_Screen; }
  void Present() override;
  std::optional<Event> NextEvent(int timeoutMs) override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& utf8) override;
  void SetImePosition(int x, int y) override;
  void Quit() override;

  // Our record for one SDL event; nothing for events we do not pass on.
  std::optional<Event> Translate(const SDL_Event& e);

 private:
  SdlPresenter() = default;
  void PresentAll();
  SDL_Window* p_Window = nullptr;
  std::unique_ptr<render::Surface> p_Screen{};
  bool b_Composing = false;  // an input method shows a composition
};

}  // namespace present
