/*
 * Holds the layer's one state object and the helpers other parts use to reach it: handle lookup,
 * the clock, the climb to a top-level window and the freeing of window records. A window is named
 * by its handle and looked up again at each step, so a handle with no live record ends a walk
 * instead of leaving a dangling pointer. Destroying and freeing are separate steps, because
 * messages of a dead window may still be running.
 */
#include "platform/win/state.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace win::detail {

State g_State;

Window* Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  return S().windows.Get(hwnd);
}

uint64_t Now() {
  State& s = S();
  if (!s.realClock) return s.virtualNow;
  auto t = std::chrono::steady_clock::now().time_since_epoch();
  // UseRealClock chooses realStart so that this difference carries on from the virtual time.
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count()) - s.realStart;
}

bool IsTopLevel(const Window& w) { return w.parent == S().desktop; }

HWND TopLevelOf(HWND hwnd) {
  Window* w = Find(hwnd);
  while (w != nullptr && w->handle != S().desktop && !IsTopLevel(*w)) w = Find(w->parent);
  return w != nullptr && w->handle != S().desktop ? w->handle : 0;
}

void FreeIfDone(Window& w) {
  // Whichever comes last, the death or the return of the outermost message, must lead here. After
  // the removal the caller's reference is dangling.
  if (w.dead && w.onStack == 0) {
    if (w.cls) --w.cls->windows;
    S().windows.Remove(w.handle);  // destroys w
  }
}

void Stall(const char* what) {
  State& s = S();
  if (s.stallHandler) {
    s.stallHandler(what);
    return;
  }
  std::fprintf(stderr, "window layer: would wait for input forever: %s\n", what);
  std::abort();
}

}  // namespace win::detail
