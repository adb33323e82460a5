// Presenters show the screen surface and deliver the user's input. The window
// layer draws into Screen(), hands the drawn boxes to Present() and turns the
// events of NextEvent() into its own messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/surface.h"

namespace present {

// Modifier bits of input events.
inline constexpr uint16_t kShift = 1;
inline constexpr uint16_t kCtrl = 2;
inline constexpr uint16_t kAlt = 4;

struct Event {
  enum class Kind : uint8_t {
    KeyDown,
    KeyUp,
    TextInput,   // characters typed, UTF-8
    ImeCommit,   // an input method's result string, UTF-8
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    Resize,      // the screen has the new size already
    Quit,
  };
  Kind kind = Kind::Quit;
  uint16_t scanCode = 0;    // set-1 scan code; 0xE0xx for extended keys
  uint16_t virtualKey = 0;  // VK_ code
  bool repeat = false;
  uint16_t modifiers = 0;
  std::string text{};         // TextInput, ImeCommit
  int x = 0;                // mouse position on the screen; Resize: width
  int y = 0;                // Resize: height
  int button = 0;           // 1 left, 2 middle, 3 right
  int clicks = 0;           // 2 for the second press of a double click
  int wheel = 0;            // MouseWheel: steps, positive away from the user
  bool operator==(const Event&) const = default;
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  virtual void CreateScreen(int width, int height) = 0;
  virtual void ResizeScreen(int width, int height) = 0;
  virtual render::Surface& Screen() = 0;
  // Shows the boxes drawn since the last call (the surface's dirty list).
  virtual void Present() = 0;
  // The next input event; waits up to timeoutMs (0: only what is pending).
  virtual std::optional<Event> NextEvent(int timeoutMs) = 0;
  // Clipboard text of the system, UTF-8.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& utf8) = 0;
  // Where the input method shows its composition (screen coordinates).
  virtual void SetImePosition(int x, int y) = 0;
  // An input method serves a window of the program (on), or none (off).
  virtual void SetImeOpen(bool) {}
  // The program ends: the window closes and no further events come.
  virtual void Quit() = 0;
};

// The presenter the window layer uses. Until one is installed, a headless
// presenter of 640 x 480 is made on first use.
Presenter& Active();
// Installs a presenter (owned by the caller); null goes back to the default.
void SetActive(Presenter* presenter);

}  // namespace present
