// The carriage: the link's messages and shared blocks between this program
// and another, over connections (a loopback pair in one process, or a
// Unix-domain socket in the rendezvous directory).
//
// Every window of the other side that a conversation names gets a window
// here that stands for it (a proxy): SendMessage to a proxy sends a frame
// and waits for the reply, dispatching the Sends that come in meanwhile;
// PostMessage to a proxy posts a frame. A broadcast SendMessage of
// WM_DDE_INITIATE also goes to every connected program. Blocks travel as
// snapshots: the receiver gets a block of its own, and a block-carriage
// table maps the handles across, so each side only ever sees its own.
//
// A connection that breaks, or whose peer leaves a Send unanswered longer
// than the reply timeout, closes: every pending Send returns 0 and the
// windows that opened or answered a conversation on it get a notice
// posted (TLM_LINKCLOSED unless another is set).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/carriage/endpoint.h"
#include "platform/win/types.h"

namespace carriage {

using ConnectionId = uint32_t;

// Takes over the endpoint. A connection that forwards broadcasts gets the
// window layer's broadcasts of WM_DDE_INITIATE; the far half of a loopback
// pair does not, since its side lives in this same process.
ConnectionId Adopt(std::unique_ptr<Endpoint> endpoint, bool forwardsBroadcasts);

// Both ends of a conversation in this process. near is the side of the
// window layer's own windows; far is a program's stand-in living here: its
// top-level windows are the children of a root window (SetBroadcastRoot)
// and it broadcasts with Broadcast.
struct LoopbackPair {
  ConnectionId nearSide = 0;
  ConnectionId farSide = 0;
};
LoopbackPair OpenLoopback();
void SetBroadcastRoot(ConnectionId connection, HWND root);
// A loopback side that stops reading, as a peer that hangs.
void PauseReading(ConnectionId connection, bool paused);

// A broadcast Send on one connection only (the far side of a loopback
// pair announcing itself).
void Broadcast(ConnectionId connection, UINT message, WPARAM wParam, LPARAM lParam);

bool IsOpen(ConnectionId connection);
void Close(ConnectionId connection);
// The connection a proxy window belongs to, 0 for any other window.
ConnectionId ConnectionOf(HWND proxy);
// The other side's handle a proxy stands for, 0 for any other window.
HWND RemoteOf(HWND proxy);

// How long a Send waits for its reply with nothing arriving from the peer
// (milliseconds; real time for sockets, the window layer's clock for
// loopback). Default 10 s.
void SetReplyTimeout(DWORD ms);

// The message posted to a window of a conversation when its connection
// closes (TLM_LINKCLOSED by default; 0: none). wParam and lParam are 0.
void SetClosedNotice(HWND window, UINT message);
// Called for every connection that closes.
void OnClosed(std::function<void(ConnectionId)> handler);

// ---- sockets in the rendezvous directory ----
// Listens on name in the directory; connections to it are accepted in the
// message loop (their peer's user id checked). False (with a note) when
// the directory or the socket is refused.
bool Listen(const std::string& dir, const std::string& name);
// Connects to name in the directory, trying again until waitMs have passed
// (0: once); 0 when nobody answers or the peer is refused. While a
// connection to it is open, that one is returned: a conversation opened
// again (the import initiates at every import) needs no second one.
ConnectionId Connect(const std::string& dir, const std::string& name, DWORD waitMs);
// Waits up to waitMs (real time) for a connection to one of our listening
// sockets (a started program announcing itself); its id, or 0.
ConnectionId WaitForConnection(DWORD waitMs);
// The user id connections must come from (the own one; tests may change it).
void SetExpectedUidForTest(uid_t uid);

// Closes every connection and listening socket and forgets all settings
// (before the window layer's own reset).
void ResetForTest();

}  // namespace carriage
