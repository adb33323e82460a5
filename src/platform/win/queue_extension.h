// How a carriage to another program plugs into the message queue: the
// descriptors the queue's waits watch, and the messages it takes over
// (posted to windows that stand for another program's, broadcast to every
// top-level window, taken from the queue).
//
// Without an extension (the default) nothing changes: no descriptor is
// watched and no wait ever blocks on one, so the layer stays headless and
// deterministic.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace win {

class QueueExtension {
 public:
  virtual ~QueueExtension() = default;
  // The descriptors to wait on for reading.
  virtual void WatchedFds(std::vector<int>& fds) = 0;
  // Reads what has arrived without blocking; may send and post messages.
  // Every PeekMessage and GetMessage calls it before looking at the queue.
  virtual void Service() = 0;
  // Real milliseconds until Service must run even when nothing arrives (a
  // reply's deadline); -1 when there is none.
  virtual int MsUntilDeadline() = 0;
  // PostMessage: true when the extension took the message; *posted is then
  // PostMessage's result.
  virtual bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL* posted) = 0;
  // A SendMessage to HWND_BROADCAST has reached the local top-level windows.
  virtual void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // A posted message was removed from the queue to be dispatched.
  virtual void Taken(const MSG& msg) = 0;
};

// Held by the carriage while it delivers a message another program sent:
// InSendMessage is TRUE meanwhile, so the receiver knows its result goes
// back to the sender.
class ForeignSendScope {
 public:
  ForeignSendScope();
  ~ForeignSendScope();
  ForeignSendScope(const ForeignSendScope&) = delete;
  ForeignSendScope& operator=(const ForeignSendScope&) = delete;
};

// Null removes it. The extension must outlive its installation.
void SetQueueExtension(QueueExtension* extension);
QueueExtension* GetQueueExtension();

// How long a wait with nothing to come but the watched descriptors may last
// (real milliseconds) before it counts as waiting for ever (default 10 s).
void SetWatchIdleLimit(int ms);

namespace detail {
// Retrieve's first step.
void ServiceExtension();
// The wait of GetMessage and WaitMessage when descriptors are watched.
// Returns false when it did not wait (no descriptors, or the ordinary
// wait applies); *gotSomething then is untouched. Otherwise *gotSomething
// tells whether the queue may hold something now (false: stall).
bool WaitOnWatched(uint64_t wake, bool* gotSomething);
}  // namespace detail

}  // namespace win
