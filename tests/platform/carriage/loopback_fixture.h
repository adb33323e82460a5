// Two sides of a conversation in this process: the editor's frame and
// client (top-level windows) and a peer whose windows are children of its
// root, joined by a loopback pair.
#pragma once

#include "carriage_test_support.h"

namespace carriagetest {

class LoopbackTest : public CarriageTest {
 protected:
  void SetUp() override {
    CarriageTest::SetUp();
    l_Pair = carriage::OpenLoopback();
    l_PeerRoot = MakeSide();
    carriage::SetBroadcastRoot(l_Pair.farSide, l_PeerRoot->hwnd);
    l_Listener = MakeSide(l_PeerRoot->hwnd);
    l_Server = MakeSide(l_PeerRoot->hwnd);
    l_Listener->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m != WM_DDE_INITIATE) return 0;
      l_InitiateNames = AtomText(LOWORD(static_cast<DWORD>(l))) + "|" + AtomText(HIWORD(static_cast<DWORD>(l)));
      if (AtomText(LOWORD(static_cast<DWORD>(l))) != "Vandelix") return 0;
      const ATOM app = GlobalAddAtom("Vandelix");
      const ATOM topic = GlobalAddAtom(AtomText(HIWORD(static_cast<DWORD>(l))).c_str());
      SendMessage(w, WM_DDE_ACK, l_Server->hwnd, MAKELONG(app, topic));
      GlobalDeleteAtom(app);
      GlobalDeleteAtom(topic);
      return 0;
    };
    l_Frame = MakeSide();
    l_Frame->handler = [this](UINT m, WPARAM w, LPARAM) -> LRESULT {
      if (m == WM_DDE_ACK) l_ServerProxy = w;
      return 0;
    };
    l_Client = MakeSide();
  }

  // The frame's initiate, as the link sends it.
  void Initiate(const char* topicName = "BackgroundSearch") {
    const ATOM app = GlobalAddAtom("Vandelix");
    const ATOM topic = GlobalAddAtom(topicName);
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, l_Frame->hwnd, MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    // Server and client heard the initiate as well; the tests look at what follows.
    l_Server->got.clear();
    l_Client->got.clear();
  }

  carriage::LoopbackPair l_Pair{};
  std::unique_ptr<Side> l_PeerRoot{};
  std::unique_ptr<Side> l_Listener{};
  std::unique_ptr<Side> l_Server{};
  std::unique_ptr<Side> l_Frame{};
  std::unique_ptr<Side> l_Client{};
  HWND l_ServerProxy = 0;
  std::string l_InitiateNames{};  // as the peer read them
};

}  // namespace carriagetest
