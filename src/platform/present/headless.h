// The presenter of tests and batch runs: no window, events come from a
// script, the clipboard lives in memory, the screen can be written to a PNG.
#pragma once

#include <deque>

#include "platform/present/presenter.h"

namespace present {

class HeadlessPresenter : public Presenter {
 public:
  explicit HeadlessPresenter(int width = 640, int height = 480);

  void CreateScreen(int width, int height) override;
  void ResizeScreen(int width, int height) override;
  render::Surface& Screen() override { return *p_Screen; }
  void Present() override;
  std::optional<Event> NextEvent(int timeoutMs) override;
  std::string ClipboardText() override { return s_Clipboard; }
  void SetClipboardText(const std::string& utf8) override { s_Clipboard = utf8; }
  void SetImePosition(int x, int y) override;
  void SetImeOpen(bool open) override { b_ImeOpen = open; }
  void Quit() override;

  // Script side.
  void Inject(const Event& event) { a_Events.push_back(event); }
  bool WritePng(const std::string& path) const { return p_Screen->WritePng(path); }
  // Every box presented so far, in order; cleared by the caller at will.
  std::vector<render::Box>& Presented() { return a_Presented; }
  int ImeX() const { return i_ImeX; }
  int ImeY() const { return i_ImeY; }
  bool QuitCalled() const { return b_Quit; }
  bool ImeOpen() const { return b_ImeOpen; }

 private:
  std::unique_ptr<render::Surface> p_Screen{};
  std::deque<Event> a_Events{};
  std::vector<render::Box> a_Presented{};
  std::string s_Clipboard{};
  int i_ImeX = 0;
  int i_ImeY = 0;
  bool b_Quit = false;
  bool b_ImeOpen = false;
};

}  // namespace present
