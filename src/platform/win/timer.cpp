// Timers on the layer's clock. At most one tick of a timer waits at a time;
// ticks come after every other kind of message.
#include <algorithm>

#include "platform/win/state.h"

using namespace win::detail;

namespace win::detail {

// Marks due timers without queueing anything, so a late call yields one tick per timer, not one
// for each interval missed. With interval 100 and due 100, a clock at 350 gives one tick and the
// next due time 450.
void FireDueTimers() {
  State& s = S();
  uint64_t now = Now();
  for (Timer& t : s.timers) {
    if (t.due <= now) {
      t.pending = true;
      // Counted from now rather than from the old due time. The minimum of 1 keeps an interval of
      // 0 from being due again at the same moment.
      t.due = now + std::max<UINT>(t.interval, 1);
    }
  }
}

uint64_t NextWakeTime() {
  State& s = S();
  uint64_t wake = kNever;
  // A tick already pending counts as due now, so a wait does not sleep past it.
  for (const Timer& t : s.timers)
    if (!t.pending) wake = std::min(wake, t.due);
    else wake = std::min(wake, Now());
  if (s.playbackFetched) wake = std::min(wake, s.playbackDueAt);
  return std::min(wake, NextCaretBlink());
}

bool TakeTimer(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  if (!InRange(WM_TIMER, first, last)) return false;
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (!t.pending || (filter != 0 && t.hwnd != filter)) continue;
    // The due time was already moved on when the tick was marked, so this compares next due times.
    // Timers of 100 and 50 both marked at 350 are due at 450 and 400, and the one of 50 goes
    // first. Equal times keep the order of the list.
    if (best == nullptr || t.due < best->due) best = &t;
  }
  if (best == nullptr) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = static_cast<WPARAM>(best->id);
  out->lParam = best->proc != nullptr ? 1 : 0;  // the callback itself does not fit; DispatchMessage finds it
  out->time = GetTickCount();
  out->pt = s.cursorPos;
  // A peek leaves the tick pending, so the next call finds it again.
  if (remove) best->pending = false;
  return true;
}

// Looks the callback up by window and id at dispatch time, so a timer killed after its message was
// taken runs nothing and the answer is false.
bool RunTimerProc(const MSG& msg) {
  if (msg.lParam == 0) return false;
  for (const Timer& t : S().timers)
    if (t.hwnd == msg.hwnd && t.id == msg.wParam && t.proc != nullptr) {
      // Return straight after the call: the callback may set or kill timers, which changes the
      // list under this loop and can invalidate t.
      t.proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
      return true;
    }
  return false;
}

void KillTimersOf(HWND hwnd) {
  auto& v = S().timers;
  v.erase(std::remove_if(v.begin(), v.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

}  // namespace win::detail

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  if (s.setTimerFailures > 0) {
    --s.setTimerFailures;
    return 0;
  }
  if (hwnd != 0 && !IsWindow(hwnd)) return 0;
  if (hwnd == 0) {
    // A timer without a window gets an id of its own.
    UINT next = 1;
    // One above the highest id in use among timers without a window: 1 and 3 in use give 4. The id
    // passed in is ignored.
    for (const Timer& t : s.timers)
      if (t.hwnd == 0 && t.id >= next) next = static_cast<UINT>(t.id + 1);
    id = next;
  }
  for (Timer& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {  // resetting an existing timer restarts it
      t.interval = elapse;
      t.due = Now() + std::max<UINT>(elapse, 1);
      t.proc = proc;
      return id;
    }
  }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.interval = elapse;
  t.due = Now() + std::max<UINT>(elapse, 1);
  t.proc = proc;
  s.timers.push_back(t);
  // 0 would read as failure, so a new window timer with id 0 is answered as 1, though it is stored
  // under 0.
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND hwnd, UINT id) {
  auto& v = S().timers;
  auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == v.end()) return FALSE;
  v.erase(it);  // its pending tick goes with it
  return TRUE;
}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; compare times by unsigned
// difference.
DWORD GetTickCount() { return static_cast<DWORD>(Now()); }
DWORD GetCurrentTime() { return GetTickCount(); }

namespace win {

void UseRealClock(bool real) {
  detail::State& s = detail::S();
  if (s.realClock == real) return;
  uint64_t now = detail::Now();
  s.realClock = false;
  s.virtualNow = now;
  if (real) {
    s.realClock = true;
    s.realStart = 0;
    // With realStart at 0 this reads the raw steady clock. If the virtual time is 5000 and raw is
    // 900000, realStart becomes 895000 and Now still gives 5000.
    uint64_t raw = detail::Now();
    s.realStart = raw - now;  // the clock continues from where it was
  }
}

void AdvanceClock(DWORD ms) {
  detail::State& s = detail::S();
  if (!s.realClock) s.virtualNow += ms;
  // Runs on the real clock too, where ms is ignored but timers already due are still marked.
  detail::FireDueTimers();
}

void FailNextSetTimer(int count) { detail::S().setTimerFailures = count; }
void SetIdleTimeLimit(DWORD ms) { detail::S().idleLimit = ms; }

}  // namespace win
