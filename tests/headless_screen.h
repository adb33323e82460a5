// A headless screen the window layer draws on while the object lives: the
// active presenter, in the fixed-metric or the FreeType font device, with
// the virtual clock (the caret stays on: no blinking in a picture). Made
// after the layer's reset of the test and ended before the next one.
#pragma once

#include "platform/present/headless.h"
#include "platform/render/ft_font.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi_fonts.h"
#include "platform/win/script.h"

namespace screentest {

class HeadlessScreen {
 public:
  HeadlessScreen(int width, int height, gdi::FontDevice device) : screen(width, height) {
    present::SetActive(&screen);
    win::AttachPresenter(1252);
    win::UseRealClock(false);
    gdi::SetScreenFontDevice(device);
  }
  ~HeadlessScreen() {
    gdi::SetScreenFontDevice(gdi::FontDevice::FixedMetric);
    win::DetachPresenter();
    present::SetActive(nullptr);
  }
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  render::Surface& Screen() { return screen.Screen(); }
  present::HeadlessPresenter screen;
};

// The pictures drawn in the FreeType device are kept in DejaVu Sans.
inline bool HaveDejaVu() {
  auto face = render::FtFont::Open(render::FontRequest{"DejaVu Sans", -13});
  return face && face->FamilyName() == "DejaVu Sans";
}

}  // namespace screentest
