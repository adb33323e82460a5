/*
 * Keeps the presenter in use and implements one that works in memory. Present() moves the boxes of
 * the surface's dirty list to a_Presented, where they pile up. Events leave a_Events in the order
 * they came, whether injected or queued by ResizeScreen().
 */
#include "platform/present/headless.h"

namespace present {

namespace {
Presenter* g_Active = nullptr;
}  // namespace

Presenter& Active() {
  if (!g_Active) {
    // Built at most once: after SetActive(nullptr) the same object returns, with the events and
    // clipboard it had before.
    static HeadlessPresenter fallback;
    g_Active = &fallback;
  }
  return *g_Active;
}

void SetActive(Presenter* presenter) { g_Active = presenter; }

HeadlessPresenter::HeadlessPresenter(int width, int height)
    : p_Screen(std::make_unique<render::Surface>(width, height)) {}

void HeadlessPresenter::CreateScreen(int width, int height) {
  p_Screen = std::make_unique<render::Surface>(width, height);
  a_Presented.clear();
}

void HeadlessPresenter::ResizeScreen(int width, int height) {
  p_Screen->Resize(width, height);
  Event e;
  e.kind = Event::Kind::Resize;
  e.x = p_Screen->Width();
  e.y = p_Screen->Height();
  a_Events.push_back(e);
}

void HeadlessPresenter::Present() {
  for (const render::Box& b : p_Screen->TakeDirty()) a_Presented.push_back(b);
}

std::optional<Event> HeadlessPresenter::NextEvent(int) {
  // Nothing will ever come that the script has not given: never wait.
  if (a_Events.empty()) return std::nullopt;
  Event e = a_Events.front();
  a_Events.pop_front();
  return e;
}

void HeadlessPresenter::SetImePosition(int x, int y) {
  i_ImeX = x;
  i_ImeY = y;
}

void HeadlessPresenter::Quit() { b_Quit = true; }

}  // namespace present
