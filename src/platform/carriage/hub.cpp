// The carriage's core: frames out of Sends and Posts to proxies, frames in
// as messages to our windows, replies, and the end of a connection.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/carriage/hub_state.h"
#include "platform/carriage/log.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/queue_extension.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace carriage::detail {
namespace {

// Carries messages between local windows and the peers of each connection, with the shared state
// in one Hub. Outgoing, a Send or Post to a proxy is marshalled into a frame and written; a Send
// then pumps until its reply arrives, the connection closes or the timeout passes. Incoming,
// PumpAll reads each connection, HandleNextFrame cuts and checks frames, and Deliver turns them
// into messages or completes a pending Send. Window procedures run inside that pump and may Send
// again, so state is looked up afresh after calls that can pump. CloseConnection undoes what a
// connection set up.
constexpr char kHostClass[] = "CorvaneCarriageHost";
constexpr char kProxyClass[] = "CorvaneCarriageProxy";

std::string Hex(unsigned v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%04X", v);
  return b;
}

std::string Who(const Connection& c) { return "connection " + std::to_string(c.id); }

LRESULT SendThroughProxy(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam);

void EnsureClasses() {
  WNDCLASS wc;
  // Looked up each time instead of remembered in a flag, so the classes come back if the window
  // layer has dropped them.
  if (!GetClassInfo(0, kHostClass, &wc)) {
    WNDCLASS host;
    host.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    host.lpszClassName = kHostClass;
    RegisterClass(&host);
  }
  if (!GetClassInfo(0, kProxyClass, &wc)) {
    WNDCLASS proxy;
    proxy.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Only messages the link has a shape for go to the peer; the rest, such as those of the
      // proxy's own creation and destruction, are handled here.
      if (ShapeOf(m) != nullptr) return SendThroughProxy(h, m, w, l);
      return DefWindowProc(h, m, w, l);
    };
    proxy.lpszClassName = kProxyClass;
    RegisterClass(&proxy);
  }
}

// The hidden window the proxies are children of: so they are no top-level
// windows and never get the window layer's own broadcasts.
HWND Host() {
  Hub& hub = H();
  if (hub.host != 0 && IsWindow(hub.host)) return hub.host;
  EnsureClasses();
  hub.host = CreateWindow(kHostClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return hub.host;
}

HWND ProxyFor(Connection& c, HWND remote) {
  // The same remote window keeps the same proxy while that lives, so a local window can compare
  // handles to recognise its partner.
  if (auto it = c.proxyOf.find(remote); it != c.proxyOf.end() && IsWindow(it->second)) return it->second;
  HWND host = Host();
  if (host == 0) return 0;
  HWND proxy = CreateWindow(kProxyClass, "", WS_CHILD, 0, 0, 0, 0, host, 0, 0, nullptr);
  if (proxy == 0) return 0;
  // The two maps mirror each other: proxyOf leads from the peer's handle to the proxy, the hub's
  // map from the proxy back. CloseConnection uses the first to clear the second.
  c.proxyOf[remote] = proxy;
  H().proxies[proxy] = Proxy{c.id, remote};
  return proxy;
}

bool IsSharedBlock(HGLOBAL h) {
  const UINT flags = GlobalFlags(h);
  return flags != GMEM_INVALID_HANDLE && (flags & GMEM_DDESHARE) != 0;
}

std::vector<uint8_t> Snapshot(HGLOBAL h, Payload rule) {
  const DWORD size = GlobalSize(h);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(h));
  if (p == nullptr) return {};
  // Copied under the lock and cut to what the rule says is in use, so the result may be shorter
  // than the block; the full size travels separately as blockSize.
  std::vector<uint8_t> out(p, p + PayloadLength(rule, p, size));
  GlobalUnlock(h);
  return out;
}

bool WriteBlock(HGLOBAL h, const std::vector<uint8_t>& bytes) {
  // Nothing to write counts as success, without a look at the handle.
  if (bytes.empty()) return true;
  // Never resizes the block: bytes that do not fit are refused whole. Shorter ones replace the
  // front and leave the rest of the block as it was.
  if (!IsSharedBlock(h) || GlobalSize(h) < bytes.size()) return false;
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  if (p == nullptr) return false;
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return true;
}

// ---- out ----

class Refusal {
 public:
  // Stores the reason and yields false, so a check can report and return in one statement.
  explicit Refusal(std::string* out) : r_Out(out) {}
  bool operator()(const std::string& why) const {
    *r_Out = why;
    return false;
  }

 private:
  std::string* r_Out = nullptr;
};

bool WindowRef(Connection& c, HWND h, Ref* out, std::string* why) {
  if (h == 0) {
    *out = Ref{};
    return true;
  }
  if (auto it = H().proxies.find(h); it != H().proxies.end()) {
    if (it->second.connection != c.id) return Refusal(why)("window " + Hex(h) + " stands for another connection's");
    *out = Ref{RefKind::ReceiverWindow, it->second.remote};
    return true;
  }
  if (!IsWindow(h)) return Refusal(why)("no window " + Hex(h));
  // From here on Context::OwnWindow accepts frames that name this window; a window not entered
  // here cannot be addressed by the peer.
  c.exposed.insert(h);
  *out = Ref{RefKind::SenderWindow, h};
  return true;
}

bool AtomName(ATOM a, std::string* out) {
  out->clear();
  // Atom 0 is a valid "no name" and travels as an empty string, which Deliver turns back into 0.
  if (a == 0) return true;
  char name[kMaxAtomName + 1];
  const UINT n = GlobalGetAtomName(a, name, sizeof name);
  if (n == 0) return false;
  out->assign(name, n);
  return true;
}

// Fills the frame's parameters from ours; *block is the block it names.
bool Marshal(Connection& c, const MessageShape& shape, WPARAM wParam, LPARAM lParam, Frame* f, HGLOBAL* block,
             std::string* why) {
  *block = 0;
  if (shape.wParamWindow) {
    if (!WindowRef(c, wParam, &f->wParam, why)) return false;
  } else {
    f->wParam = Ref{RefKind::Value, wParam};
  }
  const auto low = LOWORD(static_cast<DWORD>(lParam));
  const auto high = HIWORD(static_cast<DWORD>(lParam));
  switch (shape.lParam) {
    case LParamShape::Value:
      f->lParam = lParam;
      break;
    case LParamShape::Atoms:
      if (!AtomName(low, &f->app) || !AtomName(high, &f->topic)) return Refusal(why)("lParam holds no atoms");
      f->lParam = 0;
      break;
    case LParamShape::WindowHigh:
      if (!WindowRef(c, high, &f->lParamHigh, why)) return false;
      f->lParam = low;
      break;
    case LParamShape::BlockHigh: {
      f->lParam = low;
      if (high == 0) break;
      if (!IsSharedBlock(high)) return Refusal(why)("block " + Hex(high) + " is no shared block");
      const DWORD size = GlobalSize(high);
      if (size > shape.maxBlock) return Refusal(why)("block " + Hex(high) + " is larger than the message allows");
      // A block that is our copy of the peer's goes back under the peer's handle, so the peer sees
      // its original. One of our own is entered in given, which lets the peer name it in later
      // frames.
      if (auto it = c.remoteOf.find(high); it != c.remoteOf.end()) {
        f->lParamHigh = Ref{RefKind::ReceiverBlock, it->second};
      } else {
        c.given.insert(high);
        f->lParamHigh = Ref{RefKind::SenderBlock, high};
      }
      f->blockSize = size;
      f->payload = Snapshot(high, shape.payload);
      *block = high;
      break;
    }
  }
  if (shape.message == WM_DDE_INITIATE || shape.message == WM_DDE_ACK) {
    // A window of ours that opens or answers a conversation is remembered, and CloseConnection
    // posts the closed notice to it.
    if (f->wParam.kind == RefKind::SenderWindow) c.conversation.insert(wParam);
  }
  return true;
}

bool Write(Connection& c, const Frame& f) {
  if (!c.open) return false;
  if (c.endpoint->Write(EncodeFrame(f))) return true;
  // Closing marks the pending Sends failed, so a caller that is waiting on this connection gives
  // up as well.
  CloseConnection(c, "writing failed");
  return false;
}

void WaitABit(Connection& c, uint64_t remaining) {
  if (c.endpoint->RealClock()) {
    std::vector<pollfd> fds;
    // Waits on every open socket, not just this one: a frame on another connection must be served
    // too, perhaps because the peer needs it before it can answer.
    for (auto& [id, other] : H().connections)
      if (other->open && other->endpoint->Fd() >= 0) fds.push_back(pollfd{other->endpoint->Fd(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), static_cast<int>(std::min<uint64_t>(remaining, 0x7FFFFFFF)));
    return;
  }
  // The window layer's clock: virtual time moves on to the deadline.
  const DWORD before = GetTickCount();
  win::AdvanceClock(static_cast<DWORD>(std::min<uint64_t>(remaining, 0xFFFFFFFF)));
  // If the clock did not move, a short real pause keeps the waiting loop from spinning.
  if (GetTickCount() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sends the frame and waits for its reply; nullopt when none comes.
std::optional<PendingSend> SendAndWait(Connection& c, Frame& f) {
  f.kind = FrameKind::Send;
  f.sequence = ++c.nextSequence;
  const uint32_t seq = f.sequence;
  c.pending[seq] = PendingSend{};
  // Quiet time before this Send must not count. Last heard at 1000, sent at 60000 with a timeout
  // of 10000, the deadline is 70000 and not 11000.
  c.lastHeard = std::max(c.lastHeard, NowFor(c));
  if (!Write(c, f)) {
    c.pending.erase(seq);
    return std::nullopt;
  }
  for (;;) {
    PendingSend& p = c.pending[seq];
    if (p.done) break;
    const bool progressed = PumpAll();
    // Fetched again by sequence, since nested Sends added and erased entries while pumping.
    if (c.pending[seq].done || !c.open) break;
    // After progress the loop pumps again before it looks at the deadline, so work already waiting
    // is done first.
    if (progressed) continue;
    const uint64_t now = NowFor(c);
    const uint64_t deadline = c.lastHeard + H().replyTimeout;
    if (now >= deadline) {
      CloseConnection(c, "no answer within " + std::to_string(H().replyTimeout) + " ms");
      break;
    }
    WaitABit(c, deadline - now);
  }
  PendingSend p = std::move(c.pending[seq]);
  c.pending.erase(seq);
  // CloseConnection sets done together with failed, so done alone does not mean that an answer
  // came.
  if (!p.done || p.failed) return std::nullopt;
  return p;
}

LRESULT SendOn(Connection& c, const MessageShape& shape, Ref target, WPARAM wParam, LPARAM lParam) {
  Frame f;
  f.message = shape.message;
  f.target = target;
  HGLOBAL block = 0;
  std::string why;
  if (!c.open || !Marshal(c, shape, wParam, lParam, &f, &block, &why)) {
    Note(Who(c) + ": not sent " + Hex(shape.message) + ": " + (c.open ? why : "the connection is closed"));
    if (block != 0 && shape.emptyOnFailure) WriteBlock(block, {0});
    return 0;
  }
  const auto reply = SendAndWait(c, f);
  if (!reply) {
    // One zero byte turns the start of the block into an empty string, so the caller does not take
    // its own earlier contents for an answer.
    if (block != 0 && shape.emptyOnFailure) WriteBlock(block, {0});
    return 0;
  }
  // The answer lands in the very block the caller passed. If it does not fit, only the bytes are
  // dropped and the result still counts.
  if (block != 0 && shape.returnsBlock && !reply->payload.empty() && !WriteBlock(block, reply->payload))
    Note(Who(c) + ": reply bytes for " + Hex(shape.message) + " do not fit the block; dropped");
  return reply->result;
}

LRESULT SendThroughProxy(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageShape* shape = ShapeOf(message);
  auto it = H().proxies.find(proxy);
  // Closing a connection erases its proxies from the map, so a Send to a leftover handle ends here
  // with 0.
  if (shape == nullptr || it == H().proxies.end()) return 0;
  Connection* c = Find(it->second.connection);
  if (c == nullptr) return 0;
  if (!shape->send) {
    Note(Who(*c) + ": " + Hex(message) + " is never Sent; not carried");
    return 0;
  }
  return SendOn(*c, *shape, Ref{RefKind::ReceiverWindow, it->second.remote}, wParam, lParam);
}

// Returns as soon as the frame is written: TRUE means it went out, not that the peer's window got
// it.
BOOL PostThroughProxy(const Proxy& proxy, UINT message, WPARAM wParam, LPARAM lParam) {
  Connection* c = Find(proxy.connection);
  if (c == nullptr || !c->open) return FALSE;
  const MessageShape* shape = ShapeOf(message);
  if (shape == nullptr || !shape->post) {
    Note(Who(*c) + ": " + Hex(message) + " is never Posted to the other side; not carried");
    return FALSE;
  }
  Frame f;
  f.kind = FrameKind::Post;
  f.message = message;
  f.target = Ref{RefKind::ReceiverWindow, proxy.remote};
  HGLOBAL block = 0;
  std::string why;
  if (!Marshal(*c, *shape, wParam, lParam, &f, &block, &why)) {
    Note(Who(*c) + ": not posted " + Hex(message) + ": " + why);
    return FALSE;
  }
  return Write(*c, f) ? TRUE : FALSE;
}

// ---- in ----

class Context final : public FrameContext {
 public:
  explicit Context(const Connection& c) : x_C(c) {}
  // Both tests are needed: exposed remembers handles that were given out, and a window may have
  // been destroyed since.
  bool OwnWindow(HWND hwnd) const override { return x_C.exposed.count(hwnd) != 0 && IsWindow(hwnd); }
  bool OwnBlock(HGLOBAL block, uint32_t bytes) const override {
    return x_C.given.count(block) != 0 && IsSharedBlock(block) && GlobalSize(block) >= bytes;
  }

 private:
  const Connection& x_C;
};

// Our copy of the other side's block, as large as the original.
HGLOBAL CopyFor(Connection& c, HGLOBAL remote, uint32_t size) {
  // One remote block keeps one local copy, so repeated messages about it show the windows here the
  // same handle. The copy is resized in place when the original changed size, and replaced when it
  // is no longer a shared block.
  if (auto it = c.copyOf.find(remote); it != c.copyOf.end()) {
    HGLOBAL local = it->second;
    if (IsSharedBlock(local)) {
      if (GlobalSize(local) == size) return local;
      if (GlobalReAlloc(local, size, GMEM_MOVEABLE | GMEM_ZEROINIT) == local) return local;
    }
    c.remoteOf.erase(local);
    c.copyOf.erase(it);
  }
  HGLOBAL local = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (local == 0) return 0;
  // Both directions are entered: copyOf finds the copy when the peer names its block again,
  // remoteOf lets Marshal send the peer's handle back.
  c.copyOf[remote] = local;
  c.remoteOf[local] = remote;
  return local;
}

// Our handle for a reference the reader accepted; 0 for none (or when no
// proxy could be made: *ok turns false).
uint16_t Resolve(Connection& c, Ref r, uint32_t blockSize, bool* ok) {
  switch (r.kind) {
    case RefKind::Value:
    case RefKind::ReceiverWindow:
    case RefKind::ReceiverBlock:
    case RefKind::Broadcast:
      // References to the receiver's things already hold our own handle, and a plain number needs
      // no mapping.
      return r.id;
    case RefKind::SenderWindow:
      if (HWND p = ProxyFor(c, r.id)) return p;
      break;
    case RefKind::SenderBlock:
      if (HGLOBAL b = CopyFor(c, r.id, blockSize)) return b;
      break;
  }
  *ok = false;
  return 0;
}

std::vector<HWND> BroadcastTargets(const Connection& c) {
  std::vector<HWND> out;
  // The children of the root act as the top-level windows of a far side living in this process.
  // The list is complete before the first message goes out, since a window that gets one may
  // create or destroy others.
  if (c.broadcastRoot != 0) {
    for (HWND h = GetWindow(c.broadcastRoot, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
  }
  const HWND host = H().host;
  EnumWindows(
      [&out, host](HWND h, LPARAM) {
        if (h != host) out.push_back(h);
        return TRUE;
      },
      0);
  return out;
}

void Reply(Connection& c, uint32_t sequence, LRESULT result, std::vector<uint8_t> payload, uint32_t blockSize) {
  Frame r;
  r.kind = FrameKind::Reply;
  r.sequence = sequence;
  r.result = result;
  r.payload = std::move(payload);
  r.blockSize = r.payload.empty() ? 0 : blockSize;
  Write(c, r);
}

void Deliver(Connection& c, Frame& f) {
  if (f.kind == FrameKind::Reply) {
    auto it = c.pending.find(f.sequence);
    // A reply may come twice or bear a sequence never sent; neither may overwrite a result that is
    // already stored.
    if (it == c.pending.end() || it->second.done) {
      Note(Who(c) + ": dropped a reply nobody waits for (sequence " + std::to_string(f.sequence) + ")");
      return;
    }
    it->second.done = true;
    it->second.result = f.result;
    it->second.payload = std::move(f.payload);
    return;
  }
  // ReadFrame refuses messages without a shape, so the pointer is not null here.
  const MessageShape& shape = *ShapeOf(f.message);
  bool ok = true;
  const WPARAM wParam = Resolve(c, f.wParam, 0, &ok);
  LPARAM lParam = f.lParam;
  ATOM app = 0;
  ATOM topic = 0;
  HGLOBAL block = 0;
  switch (shape.lParam) {
    case LParamShape::Value:
      break;
    case LParamShape::Atoms:
      // The names become atoms of this side for the delivery; dropAtoms gives back the one
      // reference each call added. An empty name stays 0 and is no failure.
      app = f.app.empty() ? 0 : GlobalAddAtom(f.app.c_str());
      topic = f.topic.empty() ? 0 : GlobalAddAtom(f.topic.c_str());
      ok = ok && (app != 0 || f.app.empty()) && (topic != 0 || f.topic.empty());
      lParam = MAKELONG(app, topic);
      break;
    case LParamShape::WindowHigh:
      lParam = MAKELONG(LOWORD(static_cast<DWORD>(f.lParam)), Resolve(c, f.lParamHigh, 0, &ok));
      break;
    case LParamShape::BlockHigh:
      block = Resolve(c, f.lParamHigh, f.blockSize, &ok);
      lParam = MAKELONG(LOWORD(static_cast<DWORD>(f.lParam)), block);
      break;
  }
  auto dropAtoms = [&] {
    if (app != 0) GlobalDeleteAtom(app);
    if (topic != 0) GlobalDeleteAtom(topic);
  };
  if (!ok) {
    Note(Who(c) + ": dropped " + Hex(f.message) + ": no window or block could stand for the sender's");
    dropAtoms();
    // Without this answer the sender would wait until its timeout and then close the connection.
    if (f.kind == FrameKind::Send) Reply(c, f.sequence, 0, {}, 0);
    return;
  }
  if (f.kind == FrameKind::Post) {
    MSG m;
    m.hwnd = f.target.id;
    m.message = f.message;
    m.wParam = wParam;
    m.lParam = lParam;
    // The bytes wait until the message leaves the queue, when Taken writes them. Two Posts with
    // the same remote block share one local copy: writing "A" and then "B" on arrival would show
    // "B" to the handler of the first message too.
    if (block != 0 && !f.payload.empty()) {
      // Messages of windows that died meanwhile never leave the queue.
      std::erase_if(H().writes, [](const PendingWrite& w) { return !IsWindow(w.msg.hwnd); });
      H().writes.push_back(PendingWrite{c.id, m, block, std::move(f.payload)});
    }
    if (!PostMessage(m.hwnd, m.message, m.wParam, m.lParam)) {
      Note(Who(c) + ": dropped " + Hex(f.message) + ": the queue is full");
      if (block != 0 && !H().writes.empty() && H().writes.back().block == block) H().writes.pop_back();
    }
    dropAtoms();
    return;
  }
  // A Sent message is handled at once, so its bytes go in right before the call.
  if (block != 0) WriteBlock(block, f.payload);
  LRESULT result = 0;
  // The id is kept because a window procedure may close this connection while it handles the
  // message; Find and the open test below decide whether a reply can still go out.
  const ConnectionId id = c.id;
  {
    const win::ForeignSendScope foreign;
    if (f.target.kind == RefKind::Broadcast) {
      // The single results are not collected, so a broadcast is answered with 0.
      for (HWND t : BroadcastTargets(c)) SendMessage(t, f.message, wParam, lParam);
    } else {
      result = SendMessage(f.target.id, f.message, wParam, lParam);
    }
  }
  dropAtoms();
  Connection* still = Find(id);
  if (still == nullptr || !still->open) return;
  std::vector<uint8_t> back;
  uint32_t size = 0;
  // Tested again after the call, as the window may have freed the block. What is there now goes
  // back, and SendOn on the other side writes it into the original.
  if (block != 0 && shape.returnsBlock && IsSharedBlock(block)) {
    back = Snapshot(block, shape.payload);
    size = GlobalSize(block);
  }
  Reply(*still, f.sequence, result, std::move(back), size);
}

// Takes the first whole frame off the inbox and acts on it; false when no
// whole frame is there (or the stream cannot be followed any more).
bool HandleNextFrame(Connection& c) {
  const auto len = DeclaredLength(c.inbox.data(), c.inbox.size());
  if (!len) return false;
  // Refused on the length alone, before the body has arrived. With a wrong length there is no
  // telling where the next frame starts, so the connection closes instead of skipping one frame.
  if (*len < kFrameHeader || *len > kMaxFrameBody) {
    CloseConnection(c, "a frame of " + std::to_string(*len) + " bytes: the stream cannot be followed");
    return false;
  }
  // The length field adds four: a declared 40 needs 44 bytes in the inbox.
  if (c.inbox.size() < 4 + static_cast<size_t>(*len)) return false;
  // The frame is copied out and removed before anything acts on it. Deliver may pump this same
  // connection again, and the nested call has to find the next frame at the front.
  std::vector<uint8_t> body(c.inbox.begin() + 4, c.inbox.begin() + 4 + *len);
  c.inbox.erase(c.inbox.begin(), c.inbox.begin() + 4 + *len);
  std::string why;
  auto f = ReadFrame(body.data(), body.size(), Context(c), &why);
  if (!f) {
    // Read from the raw bytes, as there is no Frame after a refusal: the message is at offset 2
    // and the sequence at 4, both inside the header length tested above.
    const unsigned message = body[2] | body[3] << 8;
    Note(Who(c) + ": dropped a frame (" + Hex(message) + "): " + why);
    // A refused Send still gets its answer, so the sender does not wait.
    if (body[1] == static_cast<uint8_t>(FrameKind::Send)) {
      const uint32_t seq = body[4] | body[5] << 8 | body[6] << 16 | static_cast<uint32_t>(body[7]) << 24;
      Reply(c, seq, 0, {}, 0);
    }
    // True although the frame was refused: it is off the inbox, and the next one can be read.
    return true;
  }
  Deliver(c, *f);
  return true;
}

class Extension final : public win::QueueExtension {
 public:
  void WatchedFds(std::vector<int>& fds) override {
    for (auto& [id, c] : H().connections)
      if (c->open && c->endpoint->Fd() >= 0) fds.push_back(c->endpoint->Fd());
    for (const Listener& l : H().listeners) fds.push_back(l.fd);
  }
  void Service() override {
    PumpAll();
    // SendAndWait cannot test its own deadline while a window procedure it dispatched to runs a
    // message loop, so overdue Sends are ended here too. Loopback connections are left out because
    // they do not use the real clock.
    for (auto& [id, c] : H().connections) {
      if (!c->open || c->pending.empty() || !c->endpoint->RealClock()) continue;
      if (NowFor(*c) >= c->lastHeard + H().replyTimeout)
        CloseConnection(*c, "no answer within " + std::to_string(H().replyTimeout) + " ms");
    }
  }
  int MsUntilDeadline() override {
    int best = -1;
    for (auto& [id, c] : H().connections) {
      if (!c->open || c->pending.empty() || !c->endpoint->RealClock()) continue;
      const uint64_t now = NowFor(*c);
      const uint64_t due = c->lastHeard + H().replyTimeout;
      // An overdue Send gives 0, and the smallest value wins: deadlines 3000 and 1200 ms away give
      // 1200. With no Send pending the result stays -1.
      const int ms = due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, 0x7FFFFFFF));
      if (best < 0 || ms < best) best = ms;
    }
    return best;
  }
  bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL* posted) override {
    auto it = H().proxies.find(hwnd);
    // False means the window is no proxy and *posted is untouched; true means the Post was dealt
    // with, even when *posted says it failed.
    if (it == H().proxies.end()) return false;
    // A copy, because a failed write closes the connection and erases this entry while the call is
    // still running.
    const Proxy proxy = it->second;
    *posted = PostThroughProxy(proxy, message, wParam, lParam);
    return true;
  }
  void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) override {
    const MessageShape* shape = ShapeOf(message);
    if (shape == nullptr || !shape->broadcast) return;
    // The ids are gathered first because SendOn pumps, and connections may be added or closed
    // meanwhile. Each is then looked up again, and the broadcasts go out one after another, each
    // waiting for its reply.
    std::vector<ConnectionId> ids;
    for (auto& [id, c] : H().connections)
      if (c->open && c->forwardsBroadcasts) ids.push_back(id);
    for (ConnectionId id : ids)
      if (Connection* c = Find(id); c != nullptr && c->open)
        SendOn(*c, *shape, Ref{RefKind::Broadcast, HWND_BROADCAST}, wParam, lParam);
  }
  void Taken(const MSG& msg) override {
    auto& writes = H().writes;
    for (auto it = writes.begin(); it != writes.end(); ++it) {
      // Writes are kept in the order of posting, so of several equal messages the oldest entry is
      // used and erased, and the next one serves the next equal message.
      if (it->msg.hwnd != msg.hwnd || it->msg.message != msg.message || it->msg.wParam != msg.wParam ||
          it->msg.lParam != msg.lParam)
        continue;
      if (!WriteBlock(it->block, it->bytes)) Note("bytes for a posted block are dropped: the block is gone or smaller");
      writes.erase(it);
      return;
    }
  }
};

Extension g_Extension;
Hub g_Hub;
int g_PumpDepth = 0;

}  // namespace

Hub& H() { return g_Hub; }

// A closed connection is found as well, so callers that need a live one must also test open.
Connection* Find(ConnectionId id) {
  auto it = g_Hub.connections.find(id);
  return it == g_Hub.connections.end() ? nullptr : it->second.get();
}

void Install() { win::SetQueueExtension(&g_Extension); }

uint64_t NowFor(const Connection& c) {
  if (c.endpoint && c.endpoint->RealClock())
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  return GetTickCount();
}

// Reads what has arrived on each open connection, handles every whole frame and accepts new
// connections. It can be entered again from a window procedure, hence the list of ids and the
// fresh Find for each. The result says whether anything happened, which tells SendAndWait to go on
// without sleeping.
bool PumpAll() {
  bool progressed = false;
  ++g_PumpDepth;
  std::vector<ConnectionId> ids;
  for (auto& [id, c] : g_Hub.connections)
    if (c->open) ids.push_back(id);
  for (ConnectionId id : ids) {
    Connection* c = Find(id);
    if (c == nullptr || !c->open) continue;
    const size_t before = c->inbox.size();
    // Read may return false and still have appended the last bytes, so the end is only noted here;
    // the frames are handled first and the connection closes after them.
    if (!c->endpoint->Read(c->inbox)) c->eof = true;
    if (c->inbox.size() > before) {
      // Bytes count, not whole frames: a peer that is slowly sending a long frame does not run
      // into the timeout.
      c->lastHeard = NowFor(*c);
      progressed = true;
    }
    while (c->open && HandleNextFrame(*c)) progressed = true;
    if (c->open && c->eof) {
      CloseConnection(*c, c->inbox.empty() ? "the other side went away" : "the other side went away mid-frame");
      progressed = true;
    }
  }
  if (AcceptAll()) progressed = true;
  --g_PumpDepth;
  return progressed;
}

void CloseConnection(Connection& c, const std::string& reason) {
  if (!c.open) return;
  // Cleared before anything else, so that a second call from a destroyed window or a handler
  // returns at once. The Connection itself stays in the hub, because SendAndWait calls further up
  // the stack still hold a reference to it.
  c.open = false;
  Note(Who(c) + " closed: " + reason);
  c.endpoint->Close();
  // The entries are marked, not erased: each waiting SendAndWait takes out its own.
  for (auto& [seq, p] : c.pending) {
    p.done = true;
    p.failed = true;
  }
  Hub& hub = H();
  for (auto& [remote, proxy] : c.proxyOf) {
    // Erased before the window is destroyed, so messages sent during its destruction find no proxy
    // and are not carried.
    hub.proxies.erase(proxy);
    if (IsWindow(proxy)) DestroyWindow(proxy);
  }
  c.proxyOf.clear();
  // Drops only writes into copies that are about to be freed, and must run before remoteOf is
  // cleared, which tells them apart. Writes into blocks of our own stay, since their messages are
  // still queued.
  std::erase_if(hub.writes, [&](const PendingWrite& w) { return w.connection == c.id && c.remoteOf.count(w.block); });
  for (auto& [remote, local] : c.copyOf) GlobalFree(local);
  c.copyOf.clear();
  c.remoteOf.clear();
  c.given.clear();
  c.inbox.clear();
  for (HWND h : c.conversation) {
    if (!IsWindow(h)) continue;
    auto it = hub.closedNotice.find(h);
    const UINT notice = it == hub.closedNotice.end() ? TLM_LINKCLOSED : it->second;
    // Posted, so the window's code does not run in the middle of the closing.
    if (notice != 0) PostMessage(h, notice, 0, 0);
  }
  const ConnectionId id = c.id;
  // A handler may register another one, which would disturb a loop over the hub's own list.
  auto handlers = hub.closedHandlers;
  for (auto& handler : handlers) handler(id);
}

}  // namespace carriage::detail

namespace carriage {

using namespace detail;

ConnectionId Adopt(std::unique_ptr<Endpoint> endpoint, bool forwardsBroadcasts) {
  Install();
  auto c = std::make_unique<Connection>();
  c->id = ++H().nextId;
  c->endpoint = std::move(endpoint);
  c->forwardsBroadcasts = forwardsBroadcasts;
  c->lastHeard = NowFor(*c);
  const ConnectionId id = c->id;
  H().connections[id] = std::move(c);
  return id;
}

LoopbackPair OpenLoopback() {
  auto [a, b] = MakeLoopbackPair();
  LoopbackPair pair;
  pair.nearSide = Adopt(std::move(a), true);
  pair.farSide = Adopt(std::move(b), false);
  return pair;
}

void SetBroadcastRoot(ConnectionId connection, HWND root) {
  if (Connection* c = Find(connection)) c->broadcastRoot = root;
}

void PauseReading(ConnectionId connection, bool paused) {
  // For a socket connection this does nothing, since PauseLoopback acts on loopback endpoints
  // alone.
  if (Connection* c = Find(connection); c != nullptr && c->endpoint) PauseLoopback(*c->endpoint, paused);
}

void Broadcast(ConnectionId connection, UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageShape* shape = ShapeOf(message);
  Connection* c = Find(connection);
  if (shape == nullptr || !shape->broadcast || c == nullptr) return;
  SendOn(*c, *shape, Ref{RefKind::Broadcast, HWND_BROADCAST}, wParam, lParam);
}

bool IsOpen(ConnectionId connection) {
  Connection* c = Find(connection);
  return c != nullptr && c->open;
}

void Close(ConnectionId connection) {
  if (Connection* c = Find(connection)) CloseConnection(*c, "closed by this side");
}

ConnectionId ConnectionOf(HWND proxy) {
  auto it = H().proxies.find(proxy);
  return it == H().proxies.end() ? 0 : it->second.connection;
}

HWND RemoteOf(HWND proxy) {
  auto it = H().proxies.find(proxy);
  return it == H().proxies.end() ? 0 : it->second.remote;
}

// The waiting loop reads the value anew on each turn, so a change also applies to Sends already
// under way.
void SetReplyTimeout(DWORD ms) { H().replyTimeout = ms; }
void SetClosedNotice(HWND window, UINT message) { H().closedNotice[window] = message; }
void OnClosed(std::function<void(ConnectionId)> handler) { H().closedHandlers.push_back(std::move(handler)); }

void ResetForTest() {
  Hub& hub = H();
  // Emptied first, so the closings below call no handler.
  hub.closedHandlers.clear();
  for (auto& [id, c] : hub.connections) CloseConnection(*c, "reset");
  for (Listener& l : hub.listeners) {
    ::close(l.fd);
    ::unlink(l.path.c_str());
  }
  // Closing the connections has already destroyed the proxies, which are children of this window.
  if (hub.host != 0 && IsWindow(hub.host)) DestroyWindow(hub.host);
  // Destroyed and built again in place: the hub keeps its address and every member returns to its
  // default.
  hub.~Hub();
  new (&hub) Hub();
  // The next Adopt installs the extension again.
  win::SetQueueExtension(nullptr);
}

}  // namespace carriage
