// A stream socket: non-blocking reads; writes wait for room, reading what
// arrives meanwhile so that two sides writing at once never block each
// other.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/carriage/endpoint.h"

namespace carriage {
namespace {

// Carries bytes over a non-blocking socket descriptor, which it closes itself. Write loops until
// all bytes are out and, when the socket is full, polls for room and for incoming data together.
// What arrives during that wait goes into s_Early, and the next Read hands it out before reading
// the socket again, which keeps the stream in order.
class SocketEndpoint final : public Endpoint {
 public:
  explicit SocketEndpoint(int fd) : s_Fd(fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }
  ~SocketEndpoint() override { Close(); }

  bool Write(const std::vector<uint8_t>& bytes) override {
    size_t done = 0;
    while (s_Fd >= 0 && done < bytes.size()) {
      // MSG_NOSIGNAL makes a broken connection an error return here; without it SIGPIPE could end
      // the process.
      ssize_t n = ::send(s_Fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd p{s_Fd, POLLOUT | POLLIN, 0};
        // The limit holds for one wait, not for the whole write: each time room appears the ten
        // seconds start anew.
        if (::poll(&p, 1, kWriteWaitMs) <= 0) return false;  // the other side reads nothing
        if (p.revents & POLLIN) ReadInto(s_Early);
        continue;
      }
      return false;
    }
    return s_Fd >= 0;
  }

  bool Read(std::vector<uint8_t>& into) override {
    into.insert(into.end(), s_Early.begin(), s_Early.end());
    s_Early.clear();
    return ReadInto(into);
  }

  int Fd() const override { return s_Fd; }
  bool RealClock() const override { return true; }
  void Close() override {
    if (s_Fd >= 0) ::close(s_Fd);
    s_Fd = -1;
  }

 private:
  static constexpr int kWriteWaitMs = 10000;

  bool ReadInto(std::vector<uint8_t>& into) {
    if (s_Fd < 0) return false;
    uint8_t buffer[16384];
    for (;;) {
      ssize_t n = ::recv(s_Fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        into.insert(into.end(), buffer, buffer + n);
        continue;
      }
      if (n == 0) return false;  // the other side closed
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
  }

  int s_Fd = -1;
  std::vector<uint8_t> s_Early{};
};

}  // namespace

std::unique_ptr<Endpoint> MakeSocketEndpoint(int fd) { return std::make_unique<SocketEndpoint>(fd); }

}  // namespace carriage
