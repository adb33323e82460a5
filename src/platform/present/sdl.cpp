/*
 * Shows the screen surface in an SDL window and turns SDL events into Event records. Open() starts
 * the SDL subsystems and Quit() gives them back; a null p_Window marks a presenter that has ended.
 * Present() copies the boxes of p_Screen's dirty list to the window, and PresentAll() marks the
 * whole screen first. NextEvent() feeds SDL's events to Translate(), which also resizes and
 * repaints the screen when the window changes.
 */
#include "platform/present/sdl.h"

#include <SDL.h>

#include "platform/present/keymap.h"

namespace present {

namespace {

uint16_t Modifiers(uint16_t sdlMod) {
  uint16_t m = 0;
  // The KMOD masks cover the left and the right key, so either one sets the bit.
  if (sdlMod & KMOD_SHIFT) m |= kShift;
  if (sdlMod & KMOD_CTRL) m |= kCtrl;
  if (sdlMod & KMOD_ALT) m |= kAlt;
  return m;
}

// Other buttons give 0, on which Translate() drops the event.
int Button(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_RIGHT: return 3;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::Open(const std::string& title, int width, int height, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_RESIZABLE);
  if (!w) {
    if (error) *error = SDL_GetError();
    // SDL counts subsystem starts, so this one must be given back here: no presenter exists yet
    // whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The constructor is private, which rules out make_unique. Once p_Window is set, the destructor
  // does the cleaning up.
  std::unique_ptr<SdlPresenter> p(new SdlPresenter);
  p->p_Window = w;
  p->p_Screen = std::make_unique<render::Surface>(width, height);
  SDL_StartTextInput();
  p->PresentAll();
  return p;
}

SdlPresenter::~SdlPresenter() { Quit(); }

void SdlPresenter::CreateScreen(int width, int height) {
  if (p_Window) SDL_SetWindowSize(p_Window, width, height);
  // The old surface is destroyed here, so a reference taken from Screen() earlier no longer holds.
  // ResizeScreen() keeps the same object.
  p_Screen = std::make_unique<render::Surface>(width, height);
  PresentAll();
}

void SdlPresenter::ResizeScreen(int width, int height) {
  if (p_Window) SDL_SetWindowSize(p_Window, width, height);
  p_Screen->Resize(width, height);
  PresentAll();
}

void SdlPresenter::PresentAll() {
  p_Screen->MarkDirty(p_Screen->Bounds());
  Present();
}

void SdlPresenter::Present() {
  std::vector<render::Box> boxes = p_Screen->TakeDirty();
  if (!p_Window || boxes.empty()) return;
  // Fetched anew on each call, because SDL invalidates the window surface when the window is
  // resized.
  SDL_Surface* target = SDL_GetWindowSurface(p_Window);
  if (!target) return;
  cairo_surface_t* cs = p_Screen->Cairo();
  // Cairo may still hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(cs);
  // Cairo's 24-bit pixels are 32-bit words 0x00RRGGBB, SDL's RGB888.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(cs), p_Screen->Width(), p_Screen->Height(), 32,
      cairo_image_surface_get_stride(cs), SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  std::vector<SDL_Rect> rects;
  for (const render::Box& b : boxes) {
    SDL_Rect r{b.left, b.top, b.Width(), b.Height()};
    // SDL_BlitSurface writes the clipped rectangle back into its destination argument. The copy
    // keeps r as it was for the update list.
    SDL_Rect d = r;
    SDL_BlitSurface(source, &r, target, &d);
    rects.push_back(r);
  }
  // The source only wraps Cairo's pixels, so freeing it leaves the image of p_Screen alone.
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurfaceRects(p_Window, rects.data(), static_cast<int>(rects.size()));
}

std::optional<Event> SdlPresenter::Translate(const SDL_Event& e) {
  Event out;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      out.kind = e.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp;
      const KeyCodes codes = KeyCodesOfUsage(e.key.keysym.scancode);
      out.scanCode = codes.scanCode;
      out.virtualKey = codes.virtualKey;
      // Letters and digits follow the layout the system has.
      const SDL_Keycode sym = e.key.keysym.sym;
      // The table goes by key position, the symbol by layout. On a German keyboard usage 28 is 'Y'
      // in the table but reports 'z', so the virtual key becomes 'Z'.
      if (sym >= 'a' && sym <= 'z') out.virtualKey = static_cast<uint16_t>(sym - 'a' + 'A');
      if (sym >= '0' && sym <= '9') out.virtualKey = static_cast<uint16_t>(sym);
      out.repeat = e.key.repeat != 0;
      out.modifiers = Modifiers(e.key.keysym.mod);
      return out;
    }
    case SDL_TEXTEDITING:
      // Empty editing text means that no composition is shown any more.
      b_Composing = e.edit.text[0] != '\0';
      return std::nullopt;
    case SDL_TEXTINPUT:
      // Text that arrives during a composition is the input method's result. The flag must be read
      // before it is cleared, or each commit would pass as typed text.
      out.kind = b_Composing ? Event::Kind::ImeCommit : Event::Kind::TextInput;
      b_Composing = false;
      out.text = e.text.text;
      return out;
    case SDL_MOUSEMOTION:
      out.kind = Event::Kind::MouseMove;
      out.x = e.motion.x;
      out.y = e.motion.y;
      // SDL's mouse events carry no modifier keys, so the current state is asked for.
      out.modifiers = Modifiers(static_cast<uint16_t>(SDL_GetModState()));
      return out;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::MouseDown : Event::Kind::MouseUp;
      out.x = e.button.x;
      out.y = e.button.y;
      out.button = Button(e.button.button);
      out.clicks = e.button.clicks;
      out.modifiers = Modifiers(static_cast<uint16_t>(SDL_GetModState()));
      if (out.button == 0) return std::nullopt;
      return out;
    case SDL_MOUSEWHEEL:
      out.kind = Event::Kind::MouseWheel;
      out.wheel = e.wheel.y;
      SDL_GetMouseState(&out.x, &out.y);
      return out;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Resizing comes before the event is returned, so whoever receives it can draw at the new
        // size at once.
        p_Screen->Resize(e.window.data1, e.window.data2);
        PresentAll();
        out.kind = Event::Kind::Resize;
        out.x = p_Screen->Width();
        out.y = p_Screen->Height();
        return out;
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) PresentAll();
      return std::nullopt;
    case SDL_QUIT:
      out.kind = Event::Kind::Quit;
      return out;
    default:
      return std::nullopt;
  }
}

std::optional<Event> SdlPresenter::NextEvent(int timeoutMs) {
  if (!p_Window) return std::nullopt;
  const uint32_t deadline = SDL_GetTicks() + static_cast<uint32_t>(timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    SDL_Event e;
    // The signed difference stays right when the tick counter wraps: deadline 5 at tick 0xFFFFFFFB
    // leaves 10 ms. At 0 or below, only pending events are polled.
    const int32_t left = static_cast<int32_t>(deadline - SDL_GetTicks());
    const int got = left > 0 ? SDL_WaitEventTimeout(&e, left) : SDL_PollEvent(&e);
    if (!got) return std::nullopt;
    // An event that Translate() drops does not end the wait; the loop goes on with the time that
    // is left.
    if (auto out = Translate(e)) return out;
  }
}

std::string SdlPresenter::ClipboardText() {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // The text belongs to SDL's allocator, so it is copied first and then released with SDL_free.
  SDL_free(text);
  return out;
}

void SdlPresenter::SetClipboardText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlPresenter::SetImePosition(int x, int y) {
  SDL_Rect r{x, y, 1, 1};
  SDL_SetTextInputRect(&r);
}

void SdlPresenter::Quit() {
  // The destructor calls Quit() too. Without this check a second call would give back the
  // subsystems twice.
  if (!p_Window) return;
  SDL_StopTextInput();
  SDL_DestroyWindow(p_Window);
  p_Window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // With nothing else of SDL in use, let it release what it holds for itself
  // (its session-bus connection among others).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace present
