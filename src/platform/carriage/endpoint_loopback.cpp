// Loopback: each side reads what the other wrote.
#include <deque>

#include "platform/carriage/endpoint.h"

namespace carriage {
namespace {

// Joins two endpoints through one shared Pipe, with a byte queue and a closed flag for each side.
// Write appends to the other side's queue and Read empties the own one, so bytes keep their order
// and wait until asked for. The pipe is shared, so either endpoint may be destroyed first; its
// destructor just marks its side closed.
struct Pipe {
  std::deque<uint8_t> toSide[2];
  bool closed[2] = {false, false};
};

class Loopback final : public Endpoint {
 public:
  Loopback(std::shared_ptr<Pipe> pipe, int side) : l_Pipe(std::move(pipe)), l_Side(side) {}
  ~Loopback() override { Close(); }

  bool Write(const std::vector<uint8_t>& bytes) override {
    if (l_Pipe->closed[0] || l_Pipe->closed[1]) return false;
    auto& q = l_Pipe->toSide[1 - l_Side];
    q.insert(q.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool Read(std::vector<uint8_t>& into) override {
    // While paused the bytes stay queued, and the next Read after the pause takes them all at
    // once.
    if (l_Paused) return !l_Pipe->closed[1 - l_Side];
    auto& q = l_Pipe->toSide[l_Side];
    into.insert(into.end(), q.begin(), q.end());
    q.clear();
    return !l_Pipe->closed[1 - l_Side] && !l_Pipe->closed[l_Side];
  }
  int Fd() const override { return -1; }
  bool RealClock() const override { return false; }
  void Close() override { l_Pipe->closed[l_Side] = true; }
  void Pause(bool paused) { l_Paused = paused; }

 private:
  std::shared_ptr<Pipe> l_Pipe{};
  int l_Side = 0;
  bool l_Paused = false;
};

}  // namespace

std::pair<std::unique_ptr<Endpoint>, std::unique_ptr<Endpoint>> MakeLoopbackPair() {
  auto pipe = std::make_shared<Pipe>();
  return {std::make_unique<Loopback>(pipe, 0), std::make_unique<Loopback>(pipe, 1)};
}

void PauseLoopback(Endpoint& loopback, bool paused) {
  // Any other kind of endpoint is left as it is.
  if (auto* l = dynamic_cast<Loopback*>(&loopback)) l->Pause(paused);
}

}  // namespace carriage
