// The peer on the window layer: a listener window answers the initiate
// broadcast, one window per conversation hands its messages to ct_Peer, and
// what the peer posts with bytes is written into the named block first.
// In one process with the editor this is the in-process peer; in the
// program the carriage delivers the editor's messages to these same windows
// (then the listener is created under the carriage's broadcast root).
#pragma once

#include <memory>
#include <string>

#include "platform/win/types.h"
#include "vandelix/matcher.h"
#include "vandelix/peer.h"

namespace vandelix {

class ct_WinPeer : public ct_PeerOutput {
 public:
  // parent 0: the listener is a top-level window.
  explicit ct_WinPeer(ct_Dictionaries& dictionaries, HWND parent = 0);
  ~ct_WinPeer() override;
  ct_WinPeer(const ct_WinPeer&) = delete;
  ct_WinPeer& operator=(const ct_WinPeer&) = delete;

  ct_Peer& Peer() { return peer_; }
  HWND Listener() const { return listener_; }
  // Tells every top-level window that the program is there: the editor's
  // frame opens its conversation when it has none.
  void Announce();
  // The program ends: the peer's goodbyes, then its windows go.
  void Shutdown();

  HWND NewServerWindow() override;
  void CloseServerWindow(HWND server) override;
  void Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam, std::span<const uint8_t> block) override;
  void Log(std::string_view line) override;

 private:
  LRESULT OnListener(HWND h, UINT m, WPARAM w, LPARAM l);
  LRESULT OnServer(HWND h, UINT m, WPARAM w, LPARAM l);

  ct_Peer peer_;
  HWND parent_ = 0;
  HWND listener_ = 0;
  std::string listenerClass_;
  std::string serverClass_;
};

}  // namespace vandelix
