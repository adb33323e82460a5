// Inside the carriage: the connections, the windows standing for the
// other sides' windows, and the block-carriage table.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/carriage/carriage.h"
#include "platform/carriage/frame.h"
#include "platform/win/queue_extension.h"

namespace carriage::detail {

struct PendingSend {
  bool done = false;
  bool failed = false;
  LRESULT result = 0;
  std::vector<uint8_t> payload{};
};

// Bytes for a block named by a posted message: written when the message is
// taken from the queue, so the receiver sees them as they were sent.
struct PendingWrite {
  ConnectionId connection = 0;
  MSG msg{};
  HGLOBAL block = 0;
  std::vector<uint8_t> bytes{};
};

struct Connection {
  ConnectionId id = 0;
  std::unique_ptr<Endpoint> endpoint{};
  std::string socketPath{};  // the listening socket we connected to, if we did
  bool open = true;
  bool forwardsBroadcasts = true;
  HWND broadcastRoot = 0;
  std::vector<uint8_t> inbox{};
  bool eof = false;
  uint32_t nextSequence = 0;
  std::map<uint32_t, PendingSend> pending{};
  uint64_t lastHeard = 0;  // on the endpoint's clock
  // Our windows the other side has been given, and among them those that
  // opened or answered a conversation (they hear of the close).
  std::set<HWND> exposed{};
  std::set<HWND> conversation{};
  std::map<HWND, HWND> proxyOf{};  // the other side's window -> ours for it
  // The block-carriage table: our blocks the other side has seen, and our
  // copies of its blocks both ways.
  std::set<HGLOBAL> given{};
  std::map<HGLOBAL, HGLOBAL> copyOf{};
  std::map<HGLOBAL, HGLOBAL> remoteOf{};
};

struct Proxy {
  ConnectionId connection = 0;
  HWND remote = 0;
};

struct Listener {
  int fd = -1;
  std::string path{};
};

struct Hub {
  std::map<ConnectionId, std::unique_ptr<Connection>> connections{};
  ConnectionId nextId = 0;
  std::map<HWND, Proxy> proxies{};
  std::vector<PendingWrite> writes{};
  std::vector<Listener> listeners{};
  std::vector<ConnectionId> accepted{};  // since the last WaitForConnection
  std::map<HWND, UINT> closedNotice{};
  std::vector<std::function<void(ConnectionId)>> closedHandlers{};
  DWORD replyTimeout = 10000;
  uid_t expectedUid = 0;
  bool uidSet = false;
  HWND host = 0;
};

Hub& H();
Connection* Find(ConnectionId id);
void Install();
bool PumpAll();
void CloseConnection(Connection& c, const std::string& reason);
uint64_t NowFor(const Connection& c);
bool AcceptAll();
uid_t ExpectedUid();

}  // namespace carriage::detail
