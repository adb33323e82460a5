// The two ends a connection carries its frames through: a loopback pair in
// this process (both sides of a conversation in one program, for tests)
// and a Unix-domain stream socket.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace carriage {

class Endpoint {
 public:
  virtual ~Endpoint() = default;
  // Writes all the bytes; false when the connection broke.
  virtual bool Write(const std::vector<uint8_t>& bytes) = 0;
  // Appends what has arrived, never waiting; false once the other side is
  // gone and nothing more will come.
  virtual bool Read(std::vector<uint8_t>& into) = 0;
  // The descriptor to wait on, -1 for none.
  virtual int Fd() const = 0;
  // Whether replies are awaited by the real clock (the window layer's
  // clock otherwise, virtual in tests).
  virtual bool RealClock() const = 0;
  virtual void Close() = 0;
};

// Two endpoints joined to each other.
std::pair<std::unique_ptr<Endpoint>, std::unique_ptr<Endpoint>> MakeLoopbackPair();
// A loopback endpoint that stops reading (a peer that hangs) while paused.
void PauseLoopback(Endpoint& loopback, bool paused);

// An endpoint over a connected stream socket; it owns the descriptor.
std::unique_ptr<Endpoint> MakeSocketEndpoint(int fd);

}  // namespace carriage
