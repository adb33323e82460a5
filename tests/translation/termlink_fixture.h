// The link against a scripted terminology program in this process: the
// editor's frame, a client, an import dialog, and a peer whose listener
// answers both initiates and whose servers record what reaches them
// (message, Sent or Posted, parameters, the bytes of a named block).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/carriage/carriage.h"
#include "platform/carriage/carriage_windows.h"
#include "platform/carriage/log.h"
#include "platform/carriage/messages.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"
#include "translation/termlink.h"

namespace linktest {

struct Got {
  UINT message = 0;
  bool sent = false;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string block{};  // the named block's bytes as the receiver saw them
};

// Set while the editor's operation runs: a message that reaches the peer
// then was Sent (a Post waits in the queue until the test runs it).
inline bool g_EditorCalling = false;
struct Calling {
  Calling() { g_EditorCalling = true; }
  ~Calling() { g_EditorCalling = false; }
};

struct Win : carriagetest::RecordingWindow<Got> {
  bool hearsInitiates = false;  // the peer's listener; the others leave them to it
};

inline bool Recorded(UINT m) {
  return (m >= WM_DDE_FIRST && m <= WM_DDE_LAST) || (m >= 0x4400 && m <= 0x4477) || (m >= WM_USER && m < WM_USER + 100);
}

inline std::string WholeBlock(HGLOBAL h) {
  const auto* p = static_cast<const char*>(GlobalLock(h));
  if (p == nullptr) return {};
  std::string out(p, GlobalSize(h));
  GlobalUnlock(h);
  return out;
}

inline std::unique_ptr<Win> MakeWin(HWND parent = 0) {
  auto win = std::make_unique<Win>();
  win->hwnd = carriagetest::CreatePlainWindow("LinkTestWindow", parent == 0 ? WS_POPUP : WS_CHILD, parent, 10);
  Win* w = win.get();
  SetWindowProc(win->hwnd, [w](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
    if (!Recorded(m) || (m == WM_DDE_INITIATE && !w->hearsInitiates)) return DefWindowProc(h, m, wp, l);
    Got g{m, g_EditorCalling, wp, l, {}};
    const carriage::MessageShape* shape = carriage::ShapeOf(m);
    if (shape != nullptr && shape->lParam == carriage::LParamShape::BlockHigh)
      g.block = WholeBlock(HIWORD(static_cast<DWORD>(l)));
    w->got.push_back(g);
    return w->handler ? w->handler(m, wp, l) : 0;
  });
  return win;
}

using carriagetest::AtomText;

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_Blocks = carriagetest::FreshCarriage();
    t_Link = std::make_unique<ct_TermLink>();

    t_Pair = carriage::OpenLoopback();
    t_PeerRoot = MakeWin();
    carriage::SetBroadcastRoot(t_Pair.farSide, t_PeerRoot->hwnd);
    t_Listener = MakeWin(t_PeerRoot->hwnd);
    t_Listener->hearsInitiates = true;
    t_Server = MakeWin(t_PeerRoot->hwnd);
    t_ImportServer = MakeWin(t_PeerRoot->hwnd);
    t_Listener->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m != WM_DDE_INITIATE || !t_PeerAnswers) return 0;
      const std::string app = AtomText(LOWORD(static_cast<DWORD>(l)));
      const std::string topic = AtomText(HIWORD(static_cast<DWORD>(l)));
      if (app != "Vandelix") return 0;
      const HWND server = topic == "BackgroundSearch" ? t_Server->hwnd : t_ImportServer->hwnd;
      const ATOM a = GlobalAddAtom(app.c_str());
      const ATOM t = GlobalAddAtom(topic.c_str());
      SendMessage(w, WM_DDE_ACK, server, MAKELONG(a, t));
      GlobalDeleteAtom(a);
      GlobalDeleteAtom(t);
      return 0;
    };

    t_Frame = MakeWin();
    t_Frame->hearsInitiates = true;
    t_Frame->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_ACK) t_Link->OnAck(w, l);
      if (m == carriage::TLM_LINKCLOSED) t_Link->OnTerminate();
      if (m == WM_DDE_INITIATE) t_Link->OnInitiate(t_Frame->hwnd, w, l);
      return 0;
    };
    t_Client = MakeWin();
    t_Dialog = MakeWin();
    t_Dialog->handler = [this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_DDE_ACK) t_Link->OnImportAck(w, l);
      if (m == WM_DDE_TERMINATE) t_Link->OnImportTerminate(w);
      return 0;
    };
  }

  void TearDown() override {
    t_Link.reset();
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink({});
    EXPECT_EQ(win::GlobalBlockCount(), t_Blocks) << "blocks left behind";
  }

  // Opens the conversation and sets the client; the peer's record starts
  // empty afterwards.
  void ConnectWithClient() {
    t_Link->Connect(t_Frame->hwnd, 0);
    ASSERT_TRUE(t_Link->HasServer());
    t_Link->SetActiveClient(t_Client->hwnd);
    win::RunPending();
    Clear();
  }
  void Clear() {
    for (Win* w : {t_Server.get(), t_ImportServer.get(), t_Frame.get(), t_Client.get(), t_Dialog.get()})
      w->got.clear();
  }

  std::unique_ptr<ct_TermLink> t_Link{};
  carriage::LoopbackPair t_Pair{};
  std::unique_ptr<Win> t_PeerRoot{};
  std::unique_ptr<Win> t_Listener{};
  std::unique_ptr<Win> t_Server{};
  std::unique_ptr<Win> t_ImportServer{};
  std::unique_ptr<Win> t_Frame{};
  std::unique_ptr<Win> t_Client{};
  std::unique_ptr<Win> t_Dialog{};
  bool t_PeerAnswers = true;
  size_t t_Blocks = 0;
};

}  // namespace linktest
