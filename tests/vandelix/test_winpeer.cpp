// The peer on the window layer, in one process with windows that talk to it
// as the editor's do: the initiate broadcast answered inside the call, a
// lookup answered in the block before the Send returns, a search cycle of
// posted messages, the announcement and the goodbye.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/messages.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"
#include "vandelix/winpeer.h"
#include "vandelix_fixture.h"

namespace {

using namespace vt;
using namespace std::string_literals;

// One message as a window of the editor's side received it. The sender deletes its atoms once the
// broadcast returns, so the topic's name has to be fetched on arrival.
struct ct_Got {
  HWND to = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::string topic;  // of an initiate, read while its atom lives
};

// Plays the editor: a frame that holds the conversation and a child window that asks for lookups
// and searches. Both use one window procedure and record into got_, so a test tells them apart by
// the receiver.
class WinPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    Fill(dicts_, {{"device", "Gerät"}, {"power cable", "Netzkabel"}});
    WNDCLASS wc;
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // Only these messages are recorded and answered with 0; the rest get the default handling. A
      // TLM_ message outside the range would never show up in got_.
      if (m == WM_DDE_ACK || m == WM_DDE_INITIATE || (m >= 0x4400 && m <= 0x4477) || m == WM_DDE_TERMINATE) {
        char name[64] = {};
        // The topic is the high word of lParam and the application the low word, as Connect packs
        // them.
        if (m == WM_DDE_INITIATE) GlobalGetAtomName(HIWORD(static_cast<DWORD>(l)), name, sizeof name);
        got_.push_back({h, m, w, l, name});
        return 0;
      }
      return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "EditorSide";
    RegisterClass(&wc);
    frame_ = CreateWindow("EditorSide", "frame", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    source_ = CreateWindow("EditorSide", "source", WS_CHILD, 0, 0, 10, 10, frame_, 0, 0, nullptr);
    peer_ = std::make_unique<ct_WinPeer>(dicts_);
    block0_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 0xFFF6);
    block1_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 4092);
  }
  void TearDown() override {
    // The peer goes first, while the window layer it was built on is still in place.
    peer_.reset();
    win::ResetForTest();
  }

  // Returns the server window named in the acknowledgement, or 0 if none came. The broadcast is
  // sent, not posted, so the answer is already in got_ and the atoms can go. Clearing got_ also
  // drops the frame's own copy of the broadcast, so tests see only what follows.
  HWND Connect() {
    const ATOM app = GlobalAddAtom("Vandelix");
    const ATOM topic = GlobalAddAtom("BackgroundSearch");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, frame_, MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    HWND server = 0;
    for (const ct_Got& g : got_)
      if (g.to == frame_ && g.message == WM_DDE_ACK) server = g.wParam;
    got_.clear();
    return server;
  }
  // Posted messages wait until this runs. It goes on until the queue is empty, so replies posted
  // by a handler are delivered in the same call.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  // The bytes must fit the block, as nothing checks it; what lies behind them stays.
  void Write(HGLOBAL b, const std::vector<uint8_t>& bytes) {
    auto* p = static_cast<uint8_t*>(GlobalLock(b));
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(b);
  }
  std::vector<uint8_t> Read(HGLOBAL b, std::size_t n) {
    auto* p = static_cast<uint8_t*>(GlobalLock(b));
    std::vector<uint8_t> out(p, p + n);
    GlobalUnlock(b);
    return out;
  }

  ct_Dictionaries dicts_;
  std::vector<ct_Got> got_;
  HWND frame_ = 0;
  HWND source_ = 0;
  std::unique_ptr<ct_WinPeer> peer_;
  HGLOBAL block0_ = 0;
  HGLOBAL block1_ = 0;
};

TEST_F(WinPeer, TheInitiateIsAnsweredInsideTheBroadcastAndALookupInsideTheSend) {
  const HWND server = Connect();
  ASSERT_NE(server, 0);
  EXPECT_TRUE(IsWindow(server));
  EXPECT_EQ(Connect(), server) << "the frame keeps its conversation";
  Write(block1_, {'D', 'e', 'v', 'i', 'c', 'e', 's', 0});
  EXPECT_EQ(SendMessage(server, TLM_LOOKUP, source_, MAKELONG(0, block1_)), 1);
  // Eight bytes are the six that Gerät takes in this file's encoding and the two closing zeros.
  const std::vector<uint8_t> answer = Read(block1_, 8);
  EXPECT_EQ(std::string(answer.begin(), answer.end()), "Gerät\0\0"s);
}

TEST_F(WinPeer, ASearchCycleOfPostedMessages) {
  const HWND server = Connect();
  PostMessage(server, TLM_CONNECTED, frame_, 0);
  PostMessage(server, TLM_RESUME, frame_, 0);
  // This one is sent, so it is handled at once, ahead of the two messages posted before it, which
  // wait for Pump.
  SendMessage(server, TLM_SETCLIENT, source_, MAKELONG(0, source_));
  PostMessage(server, TLM_SEARCHNEXT, source_, 1);
  Pump();
  ASSERT_EQ(got_.size(), 1u);
  EXPECT_EQ(got_[0].to, source_);
  EXPECT_EQ(got_[0].message, TLM_SEARCHNEXT);
  got_.clear();
  const std::vector<uint8_t> row = FlatRow("Unplug the power cable.");
  // The expected row comes from the same dictionaries called directly, so the test checks the way
  // through messages and block, not the matching itself.
  std::vector<uint8_t> marked = row;
  dicts_.MarkFlatRow(marked.data(), marked.size());
  Write(block0_, row);
  PostMessage(server, TLM_SEGMENT, source_, MAKELONG(1, block0_));
  Pump();
  ASSERT_EQ(got_.size(), 1u);
  EXPECT_EQ(got_[0].to, source_);
  EXPECT_EQ(got_[0].message, TLM_SEGRESULT);
  // The low word sent with the segment comes back unchanged beside the block's handle.
  EXPECT_EQ(got_[0].lParam, MAKELONG(1, block0_));
  EXPECT_EQ(Read(block0_, row.size()), marked);
}

TEST_F(WinPeer, TheProgramAnnouncesItselfAndSaysGoodbye) {
  peer_->Announce();
  ASSERT_FALSE(got_.empty());
  EXPECT_EQ(got_[0].to, frame_);
  EXPECT_EQ(got_[0].message, WM_DDE_INITIATE);
  EXPECT_EQ(got_[0].wParam, peer_->Listener());
  EXPECT_EQ(got_[0].topic, "CorvaneTerminologyImport");
  // Connect empties got_ of the announcement, so the single message at the end can only come from
  // what follows.
  const HWND server = Connect();
  PostMessage(server, TLM_CONNECTED, frame_, 0);
  Pump();
  peer_->Shutdown();
  Pump();
  ASSERT_EQ(got_.size(), 1u);
  EXPECT_EQ(got_[0].to, frame_);
  EXPECT_EQ(got_[0].message, TLM_LINKCLOSED);
  EXPECT_FALSE(IsWindow(server));
}

}  // namespace
