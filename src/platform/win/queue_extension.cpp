// The queue's waits on the descriptors of an installed extension.
#include "platform/win/queue_extension.h"

#include <poll.h>

#include <algorithm>

#include "platform/win/state.h"

namespace win {
namespace {

QueueExtension* g_Extension = nullptr;
int g_WatchIdleLimit = 10000;

// Polls the descriptors; true when one is readable (or broke).
bool PollFds(const std::vector<int>& fds, int timeoutMs) {
  std::vector<pollfd> p;
  p.reserve(fds.size());
  for (int fd : fds) p.push_back(pollfd{fd, POLLIN, 0});
  int n = ::poll(p.data(), p.size(), timeoutMs);
  return n > 0;
}

int MinTimeout(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

void SetQueueExtension(QueueExtension* extension) { g_Extension = extension; }
QueueExtension* GetQueueExtension() { return g_Extension; }
void SetWatchIdleLimit(int ms) { g_WatchIdleLimit = ms < 0 ? 0 : ms; }

namespace detail {

void ServiceExtension() {
  if (g_Extension != nullptr) g_Extension->Service();
}

bool WaitOnWatched(uint64_t wake, bool* gotSomething) {
  if (g_Extension == nullptr) return false;
  std::vector<int> fds;
  g_Extension->WatchedFds(fds);
  const int deadline = g_Extension->MsUntilDeadline();
  if (fds.empty() && deadline < 0) return false;
  State& s = S();
  int timerMs = -1;
  if (wake != kNever) {
    if (!s.realClock) {
      // Virtual time: whatever is there now, then the clock jumps as usual.
      if (PollFds(fds, 0)) {
        g_Extension->Service();
        *gotSomething = true;
        return true;
      }
      return false;
    }
    uint64_t now = Now();
    timerMs = wake <= now ? 0 : static_cast<int>(std::min<uint64_t>(wake - now, 0x7FFFFFFF));
  }
  if (s.realClock && s.inputSource != nullptr) {
    // The desktop's input has its own wait: take turns in short slices.
    if (PollFds(fds, 0)) {
      g_Extension->Service();
    } else if (!s.inputSource->Wait(MinTimeout(MinTimeout(timerMs, deadline), 10))) {
      return false;
    }
    *gotSomething = true;
    return true;
  }
  const int limit = timerMs >= 0 ? timerMs : g_WatchIdleLimit;
  const int timeout = MinTimeout(limit, deadline);
  const bool ready = PollFds(fds, timeout);
  g_Extension->Service();
  // Only an arrival, a reply's deadline or a due timer may end the wait;
  // the idle limit alone means nothing is coming.
  *gotSomething = ready || timerMs >= 0 || (deadline >= 0 && deadline <= limit);
  return true;
}

}  // namespace detail
}  // namespace win
