// Connections through the rendezvous directory: listening, connecting,
// accepting, and the user id check on every one of them.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/carriage/hub_state.h"
#include "platform/carriage/log.h"
#include "platform/carriage/rendezvous.h"

namespace carriage::detail {
namespace {

// Deadlines use the steady clock, so a change of the system's wall time neither shortens nor
// stretches a wait.
uint64_t RealNow() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Adopts the socket when its peer runs as our user; closes it otherwise.
ConnectionId AdoptChecked(int fd, const std::string& what) {
  uid_t uid = 0;
  // A peer whose id cannot be read is refused like one with the wrong id: the descriptor is closed
  // here and the caller gets 0.
  if (!PeerUid(fd, &uid)) {
    Note("refused " + what + ": the peer's user id is unknown");
    ::close(fd);
    return 0;
  }
  if (!PeerAllowed(uid, ExpectedUid())) {
    Note("refused " + what + " from user id " + std::to_string(uid));
    ::close(fd);
    return 0;
  }
  return Adopt(MakeSocketEndpoint(fd), true);
}

}  // namespace

// A separate flag marks the override because 0 is itself a valid user id and could not mean "not
// set".
uid_t ExpectedUid() { return H().uidSet ? H().expectedUid : ::geteuid(); }

bool AcceptAll() {
  bool any = false;
  for (size_t i = 0; i < H().listeners.size(); ++i) {
    for (;;) {
      // Each listener is drained until accept4 fails. This relies on ListenIn opening its sockets
      // non-blocking; a blocking one would hang here once its queue was empty.
      const int fd = ::accept4(H().listeners[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) break;
      // Set before the user id check, so a refused peer also counts as activity in the result.
      any = true;
      if (ConnectionId id = AdoptChecked(fd, "a connection")) H().accepted.push_back(id);
    }
  }
  return any;
}

}  // namespace carriage::detail

namespace carriage {

using namespace detail;

bool Listen(const std::string& dir, const std::string& name) {
  std::string why;
  if (!OpenRendezvous(dir, &why)) {
    Note("not listening: " + why);
    return false;
  }
  const int fd = ListenIn(dir, name, &why);
  if (fd < 0) {
    Note("not listening: " + why);
    return false;
  }
  Install();
  H().listeners.push_back(Listener{fd, dir + "/" + name});
  return true;
}

ConnectionId Connect(const std::string& dir, const std::string& name, DWORD waitMs) {
  std::string why;
  if (!OpenRendezvous(dir, &why)) {
    Note("not connecting: " + why);
    return 0;
  }
  const std::string path = dir + "/" + name;
  // An open connection to the same path is reused. The match is on the exact string, so the
  // directory must be spelled the same way each time.
  for (auto& [id, c] : H().connections)
    if (c->open && c->socketPath == path) return id;
  const uint64_t until = RealNow() + waitMs;
  for (;;) {
    const int fd = ConnectIn(dir, name, &why);
    if (fd >= 0) {
      const ConnectionId id = AdoptChecked(fd, "the connection to " + name);
      // A refused peer ends the wait at once with id 0; just a failing ConnectIn is retried.
      if (Connection* c = Find(id)) c->socketPath = path;
      return id;
    }
    // Tested after the attempt, so a waitMs of 0 still tries once.
    if (RealNow() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Note("not connected: " + why);
  return 0;
}

ConnectionId WaitForConnection(DWORD waitMs) {
  const uint64_t until = RealNow() + waitMs;
  for (;;) {
    // Accepting comes before the deadline test, so a waitMs of 0 still collects a connection that
    // is already queued.
    AcceptAll();
    if (!H().accepted.empty()) {
      const ConnectionId id = H().accepted.front();
      H().accepted.erase(H().accepted.begin());
      return id;
    }
    const uint64_t now = RealNow();
    // With no listeners nothing could ever arrive, so the wait ends early.
    if (now >= until || H().listeners.empty()) return 0;
    std::vector<pollfd> fds;
    for (const Listener& l : H().listeners) fds.push_back(pollfd{l.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), static_cast<int>(until - now));
  }
}

void SetExpectedUidForTest(uid_t uid) {
  H().expectedUid = uid;
  H().uidSet = true;
}

}  // namespace carriage
