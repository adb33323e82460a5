/*
 * Carries DDE conversations between window messages and ct_Peer. An initiate reaches the listener,
 * which asks the peer for a server window and acknowledges with it; later messages to that window
 * go to the peer together with the bytes of their global block. Answers come back through Post,
 * which fills the receiver's block before it posts. The window procedures capture this object, so
 * its windows and classes must go before it does.
 */
#include "vandelix/winpeer.h"

#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"

namespace vandelix {

namespace {

// Only counts up, so each object registers class names of its own and two peers in one process
// keep their window procedures apart.
int g_Instances = 0;

std::string AtomName(ATOM a) {
  char name[256] = {};
  // An unknown atom gives length 0 and so an empty name.
  const UINT n = GlobalGetAtomName(a, name, sizeof name);
  return std::string(name, n);
}

// The messages whose HIWORD(lParam) names one of the editor's blocks.
bool NamesBlock(UINT m) {
  switch (m) {
    case TLM_SEGMENT: case TLM_LOOKUP: case TLM_SHOWTERM: case TLM_NEWENTRY: case TLM_ADDPAIR:
    case TLM_ALTERNATIVE: case TLM_IMPORTFILE: case TLM_ENTRYHEAD: case TLM_ENTRYTERM:
      return true;
    default:
      return false;
  }
}

// A locked block, unlocked when done.
class ct_Locked {
 public:
  // Handle 0 or a failed lock leaves p_ null: Bytes is then empty and nothing is unlocked. The
  // span holds only as long as this object.
  explicit ct_Locked(HGLOBAL h) : h_(h), p_(h != 0 ? static_cast<uint8_t*>(GlobalLock(h)) : nullptr) {}
  ~ct_Locked() {
    if (p_ != nullptr) GlobalUnlock(h_);
  }
  std::span<uint8_t> Bytes() const { return p_ == nullptr ? std::span<uint8_t>{} : std::span<uint8_t>(p_, GlobalSize(h_)); }

 private:
  HGLOBAL h_ = 0;
  uint8_t* p_ = nullptr;
};

}  // namespace

ct_WinPeer::ct_WinPeer(ct_Dictionaries& dictionaries, HWND parent) : peer_(dictionaries, *this), parent_(parent) {
  const std::string n = std::to_string(++g_Instances);
  listenerClass_ = "VandelixListener" + n;
  serverClass_ = "VandelixServer" + n;
  WNDCLASS lc;
  lc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return OnListener(h, m, w, l); };
  lc.lpszClassName = listenerClass_.c_str();
  RegisterClass(&lc);
  WNDCLASS sc;
  sc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return OnServer(h, m, w, l); };
  sc.lpszClassName = serverClass_.c_str();
  RegisterClass(&sc);
  // Without a parent it is a popup, since HWND_BROADCAST reaches top-level windows only.
  listener_ = CreateWindow(listenerClass_.c_str(), "Vandelix", parent_ != 0 ? WS_CHILD : WS_POPUP, 0, 0, 0, 0,
                           parent_, 0, 0, nullptr);
}

ct_WinPeer::~ct_WinPeer() {
  // The peer says goodbye while the windows and classes still exist. Windows go before their
  // classes, because a class with open windows cannot be unregistered.
  Shutdown();
  if (listener_ != 0 && IsWindow(listener_)) DestroyWindow(listener_);
  UnregisterClass(listenerClass_.c_str(), 0);
  UnregisterClass(serverClass_.c_str(), 0);
}

void ct_WinPeer::Announce() {
  const ATOM app = GlobalAddAtom(kApplication);
  const ATOM topic = GlobalAddAtom(kImportTopic);
  // SendMessage returns after the receivers have handled it, so the atoms can be dropped right
  // away. listener_ as sender lets OnListener recognise its own broadcast.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, listener_, MAKELONG(app, topic));
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
}

void ct_WinPeer::Shutdown() { peer_.Shutdown(); }

LRESULT ct_WinPeer::OnListener(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m != WM_DDE_INITIATE) return DefWindowProc(h, m, w, l);
  // Our own announcement comes back through the broadcast.
  if (w == listener_) return 0;
  const std::string app = AtomName(LOWORD(static_cast<DWORD>(l)));
  const std::string topic = AtomName(HIWORD(static_cast<DWORD>(l)));
  const HWND server = peer_.Initiate(w, app, topic);
  if (server == 0) return 0;
  // The acknowledgement carries its own atom references; deleting them below leaves the client's
  // references from the initiate in place.
  const ATOM a = GlobalAddAtom(app.c_str());
  const ATOM t = GlobalAddAtom(topic.c_str());
  SendMessage(w, WM_DDE_ACK, server, MAKELONG(a, t));
  GlobalDeleteAtom(a);
  GlobalDeleteAtom(t);
  return 0;
}

LRESULT ct_WinPeer::OnServer(HWND h, UINT m, WPARAM w, LPARAM l) {
  // WM_DDE_TERMINATE lies outside the range and needs its own test.
  if (m != WM_DDE_TERMINATE && (m < 0x4400 || m > 0x4477)) return DefWindowProc(h, m, w, l);
  // The lock is held until Handle has returned, so the peer may use the bytes during the call but
  // must not keep the span.
  const ct_Locked block(NamesBlock(m) ? HIWORD(static_cast<DWORD>(l)) : 0);
  return peer_.Handle({h, m, w, l, InSendMessage() != 0, block.Bytes()});
}

HWND ct_WinPeer::NewServerWindow() {
  return CreateWindow(serverClass_.c_str(), "", parent_ != 0 ? WS_CHILD : WS_POPUP, 0, 0, 0, 0, parent_, 0, 0,
                      nullptr);
}

void ct_WinPeer::CloseServerWindow(HWND server) {
  if (IsWindow(server)) DestroyWindow(server);
}

void ct_WinPeer::Post(HWND to, UINT message, WPARAM wParam, LPARAM lParam, std::span<const uint8_t> bytes) {
  // Without bytes the high word of lParam is not treated as a block. With bytes, a failed lock has
  // size 0 and ends in the same refusal as a small block: no message is posted.
  if (!bytes.empty()) {
    const ct_Locked block(HIWORD(static_cast<DWORD>(lParam)));
    const std::span<uint8_t> into = block.Bytes();
    // The peer keeps to the sizes it was given; a block that shrank takes
    // nothing rather than part of an answer.
    if (into.size() < bytes.size()) {
      Log("posted block too small, nothing written");
      return;
    }
    std::memmove(into.data(), bytes.data(), bytes.size());
  }
  PostMessage(to, message, wParam, lParam);
}

void ct_WinPeer::Log(std::string_view line) {
  // The view need not end in NUL, so its length is passed along.
  std::fprintf(stderr, "vandelix: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace vandelix
