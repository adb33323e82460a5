// Events pushed into SDL's queue, as the desktop would send them, for the
// tests of the desktop presenter under SDL's dummy video driver.
#pragma once

#include <SDL.h>

namespace sdltest {

inline void PushKeyDown(SDL_Scancode scan, SDL_Keycode sym, Uint16 modifiers = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scan;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = modifiers;
  SDL_PushEvent(&e);
}

// Text an input method is composing (SDL_TEXTEDITING) or has committed.
inline void PushComposing(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
  SDL_PushEvent(&e);
}
inline void PushText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
  SDL_PushEvent(&e);
}

inline void PushLeftButtonDown(int x, int y, Uint8 clicks) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  SDL_PushEvent(&e);
}

inline void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace sdltest
