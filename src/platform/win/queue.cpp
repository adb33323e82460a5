// Sending, posting, retrieving and dispatching messages.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/win/queue_extension.h"
#include "platform/win/state.h"

using namespace win::detail;
using win::GetQueueExtension;
using win::QueueExtension;

namespace win::detail {

// Carries messages from their sources to the window procedures. PeekMessage, GetMessage and
// WaitMessage all go through Retrieve, which looks at posted messages, input, quit, painting and
// timers in that order. GetMessage and WaitMessage alternate it with WaitForSomething until a
// message turns up or none can come. SendMessage skips the queue and calls the procedure at once
// through CallProc, which keeps the window record alive during the call. A first and last of 0
// accept every message.
bool InRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

void RemoveMessagesFor(HWND hwnd) {
  auto& q = S().posted;
  // The remaining messages keep their order.
  q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }), q.end());
}

}  // namespace win::detail

namespace {

LRESULT CallProc(Window& w, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  State& s = S();
  WNDPROC* proc = w.proc.get();  // kept alive by retiredProcs if it replaces itself
  if (proc == nullptr || !*proc) return 0;
  HWND hwnd = w.handle;
  // Calls can nest when a procedure sends to its own window, so this is a count and not a flag.
  ++w.onStack;
  ++s.sendDepth;
  LRESULT r = (*proc)(hwnd, message, wParam, lParam);
  --s.sendDepth;
  --w.onStack;  // the record lives while onStack > 0
  // Only the outermost call cleans up: with two calls nested, the inner one leaves onStack at 1
  // and frees nothing. The record may be gone after FreeIfDone, so w must not be used past this
  // point.
  if (w.onStack == 0) {
    if (!w.retiredProcs.empty()) w.retiredProcs.clear();
    if (w.dead) FreeIfDone(w);
  }
  return r;
}

bool PostOne(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  // A full queue refuses the new message and drops none of the old ones.
  if (s.posted.size() >= s.capacity) return false;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // Time and cursor position are those of posting, not of retrieval. GetMessageTime and
  // GetMessagePos later report them.
  m.time = GetTickCount();
  m.pt = s.cursorPos;
  s.posted.push_back(m);
  return true;
}

bool MatchesWindow(HWND msgWindow, HWND filter) { return filter == 0 || msgWindow == filter; }

bool TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  auto& q = S().posted;
  for (auto it = q.begin(); it != q.end();) {
    // Done even when only peeking. A message with window 0 belongs to no window and is kept.
    if (it->hwnd != 0 && Find(it->hwnd) == nullptr) {  // its window is gone
      it = q.erase(it);
      continue;
    }
    if (MatchesWindow(it->hwnd, filter) && InRange(it->message, first, last)) {
      *out = *it;
      // The copy is made before the erase, which invalidates the iterator. The extension hears
      // only of messages really removed.
      if (remove) {
        q.erase(it);
        if (QueueExtension* x = GetQueueExtension()) x->Taken(*out);
      }
      return true;
    }
    ++it;
  }
  return false;
}

bool TakeQuit(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  // Quit is a flag and not a queue entry, so matching posted messages and input come out first. A
  // window filter holds it back.
  if (!s.quitPending || filter != 0 || !InRange(WM_QUIT, first, last)) return false;
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = static_cast<WPARAM>(s.quitCode);
  out->time = GetTickCount();
  out->pt = s.cursorPos;
  if (remove) s.quitPending = false;
  return true;
}

bool TakeAny(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  if (TakePosted(out, filter, first, last, remove)) return true;
  if (TakeInput(out, filter, first, last, remove)) return true;
  if (TakeQuit(out, filter, first, last, remove)) return true;
  // Takes no remove argument, since finding a paint message consumes nothing either way.
  if (TakePaint(out, filter, first, last)) return true;
  return false;
}

bool Retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  ServiceExtension();
  FireDueTimers();
  if (S().realClock) DrawCaret();  // blinking
  if (TakeAny(out, filter, first, last, remove)) {
    // Timer messages do not pass here, so a program that gets nothing but timers keeps adding to
    // idleWaited until WaitForSomething gives up.
    S().idleWaited = 0;
    return true;
  }
  return TakeTimer(out, filter, first, last, remove);
}

// Waits until something may be there: the virtual clock jumps to the next
// due time; the real clock waits on the desktop's input. False: nothing
// will ever come.
bool WaitForSomething(const char* who) {
  State& s = S();
  uint64_t wake = NextWakeTime();
  // When WaitOnWatched takes the wait over, its result is final and the clocks below are not
  // consulted.
  if (bool got = false; WaitOnWatched(wake, &got)) {
    if (!got) Stall(who);
    return got;
  }
  if (s.realClock && s.inputSource != nullptr) {
    int timeout = -1;
    if (wake != kNever) {
      uint64_t now = Now();
      // A due time of 1500 at time 1200 waits 300, and one already past waits 0. Long waits are
      // capped to fit an int, and -1 means no due time.
      timeout = wake <= now ? 0 : static_cast<int>(std::min<uint64_t>(wake - now, 0x7FFFFFFF));
    }
    if (s.inputSource->Wait(timeout)) return true;
    Stall(who);
    return false;
  }
  if (wake != kNever) {
    if (!s.realClock) {
      if (wake > s.virtualNow) {
        // Nothing sleeps under the virtual clock: from 1000 to a due time of 1500, idleWaited
        // grows by 500 and the clock is set to 1500.
        s.idleWaited += wake - s.virtualNow;
        if (s.idleWaited > s.idleLimit) {
          // Reset so that a later wait starts with the full allowance. The clock is not moved in
          // this case.
          s.idleWaited = 0;
          Stall(who);  // only timers would ever come
          return false;
        }
        s.virtualNow = wake;
      }
    } else if (uint64_t now = Now(); wake > now) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wake - now));
    }
    return true;
  }
  Stall(who);
  return false;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (hwnd == HWND_BROADCAST) {
    Window* d = Find(S().desktop);
    if (d == nullptr) return 0;
    // A copy, because the procedures called below may create or destroy top-level windows. Each
    // handle is looked up again before its call for the same reason.
    std::vector<HWND> tops = d->children;
    for (HWND t : tops)
      if (Window* w = Find(t); w != nullptr && !w->dead) CallProc(*w, message, wParam, lParam);
    if (QueueExtension* x = GetQueueExtension()) x->Broadcast(message, wParam, lParam);
    return 0;
  }
  Window* w = Find(hwnd);
  // Unlike PostMessage, this does not turn away a window marked dead, so messages sent during its
  // destruction can still arrive.
  if (w == nullptr || hwnd == S().desktop) return 0;
  return CallProc(*w, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  State& s = S();
  // A window standing for another program's posts through the carriage.
  if (QueueExtension* x = GetQueueExtension(); x != nullptr) {
    if (BOOL taken = FALSE; x->Post(hwnd, message, wParam, lParam, &taken)) return taken;
  }
  if (hwnd == HWND_BROADCAST) {
    Window* d = Find(s.desktop);
    if (d == nullptr) return TRUE;
    // PostOne stands before the && in the loop, so one failed post does not stop the others. The
    // result is TRUE only if all succeeded.
    bool all = true;
    for (HWND t : d->children)
      if (Window* w = Find(t); w != nullptr && !w->dead) all = PostOne(t, message, wParam, lParam) && all;
    return all ? TRUE : FALSE;
  }
  // Window 0 is allowed and queues a message that belongs to no window.
  if (hwnd != 0) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->dead || hwnd == s.desktop) return FALSE;
  }
  return PostOne(hwnd, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) noexcept {
  MSG m;
  if (!Retrieve(&m, hwnd, first, last, (flags & PM_REMOVE) != 0)) {
    if (S().realClock && S().inputSource != nullptr) {
      S().inputSource->Wait(0);  // let the desktop's pending input in
      if (!Retrieve(&m, hwnd, first, last, (flags & PM_REMOVE) != 0)) return FALSE;
    } else {
      return FALSE;
    }
  }
  // Peeking without removal leaves the time and position of the last message unchanged.
  if (flags & PM_REMOVE) S().lastMessage = m;
  if (msg != nullptr) *msg = m;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) noexcept {
  MSG m;
  for (;;) {
    if (Retrieve(&m, hwnd, first, last, true)) break;
    if (!WaitForSomething("GetMessage with an empty queue, no timer and no scripted input")) {
      m = MSG{};
      // When nothing can ever come, a quit with code 0 is made up so that the caller's loop ends
      // instead of hanging.
      m.message = WM_QUIT;
      break;
    }
  }
  S().lastMessage = m;
  if (msg != nullptr) *msg = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() noexcept {
  MSG m;
  // Retrieves without removing, so the message is still there for the caller's next GetMessage or
  // PeekMessage.
  while (!Retrieve(&m, 0, 0, 0, false))
    if (!WaitForSomething("WaitMessage with an empty queue, no timer and no scripted input")) return FALSE;
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) noexcept {
  if (msg == nullptr) return 0;
  // Comes before the window checks, so a timer with its own procedure works without a window.
  if (msg->message == WM_TIMER && RunTimerProc(*msg)) return 0;
  if (msg->hwnd == 0) return 0;
  Window* w = Find(msg->hwnd);
  if (w == nullptr || w->dead) return 0;
  if (msg->message != WM_PAINT) return CallProc(*w, msg->message, msg->wParam, msg->lParam);
  HWND hwnd = msg->hwnd;
  // Kept for comparison after the call: an unchanged region shows that the procedure did not
  // handle the paint.
  std::vector<RECT> before = w->update;
  LRESULT r = CallProc(*w, WM_PAINT, msg->wParam, msg->lParam);
  // A procedure that neither painted nor validated would get WM_PAINT for
  // ever; its region is taken as handled.
  if (Window* after = Find(hwnd); after != nullptr && after->update == before) {
    after->update.clear();
    after->erasePending = false;
  }
  return r;
}

LRESULT CallWindowProc(const WNDPROC& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (!proc) return 0;
  Window* w = Find(hwnd);
  if (w == nullptr) return proc(hwnd, message, wParam, lParam);
  // Holds the record while proc runs, even if proc destroys the window. FreeIfDone then releases
  // it when nothing else needs it.
  ++w->onStack;
  LRESULT r = proc(hwnd, message, wParam, lParam);
  --w->onStack;
  FreeIfDone(*w);
  return r;
}

void PostQuitMessage(int exitCode) noexcept {
  State& s = S();
  // Nothing is queued, so this cannot fail on a full queue. A second call before retrieval
  // replaces the exit code.
  s.quitPending = true;
  s.quitCode = exitCode;
}

// Only a message another program sent, through the carriage, counts.
BOOL InSendMessage() noexcept { return S().foreignSends > 0 ? TRUE : FALSE; }

namespace win {
// A count, so that nested foreign sends keep InSendMessage true until the outermost scope ends.
ForeignSendScope::ForeignSendScope() { ++S().foreignSends; }
ForeignSendScope::~ForeignSendScope() {
  if (S().foreignSends > 0) --S().foreignSends;
}
}  // namespace win
DWORD GetMessageTime() noexcept { return S().lastMessage.time; }
DWORD GetMessagePos() noexcept {
  const POINT& p = S().lastMessage.pt;
  return static_cast<DWORD>(PointToLParam(p));
}

BOOL SetMessageQueue(int size) noexcept {
  if (size <= 0) return FALSE;
  // Limits later posts only: messages already queued stay, even if there are more of them than the
  // new size.
  S().capacity = static_cast<size_t>(size);
  return TRUE;
}
