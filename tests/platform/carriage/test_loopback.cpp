// The link's messages between two sides in one process.
#include "loopback_fixture.h"

namespace {

using namespace carriagetest;
using namespace carriage;

using Loopback = LoopbackTest;

std::string Z(const char* s, size_t n) { return std::string(s, n); }

TEST_F(Loopback, InitiateReachesThePeerAndItsAckNamesAWindowStandingForTheServer) {
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  EXPECT_NE(l_ServerProxy, l_Server->hwnd);
  EXPECT_EQ(ConnectionOf(l_ServerProxy), l_Pair.nearSide);
  EXPECT_EQ(RemoteOf(l_ServerProxy), l_Server->hwnd);

  // The peer's windows hear the initiate once, through the carriage, with
  // the atoms as names and the frame as a window of the peer's side.
  ASSERT_EQ(l_Listener->Messages(), std::vector<UINT>{WM_DDE_INITIATE});
  const Received& init = l_Listener->got[0];
  EXPECT_EQ(ConnectionOf(init.wParam), l_Pair.farSide);
  EXPECT_EQ(RemoteOf(init.wParam), l_Frame->hwnd);
  EXPECT_EQ(l_InitiateNames, "Vandelix|BackgroundSearch");
  // The atoms added for the delivery are gone again.
  EXPECT_EQ(GlobalFindAtom("BackgroundSearch"), 0);
  EXPECT_EQ(GlobalFindAtom("Vandelix"), 0);
}

TEST_F(Loopback, PostsToAProxyArriveWithWindowsMappedBothWays) {
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  EXPECT_TRUE(PostMessage(l_ServerProxy, TLM_CONNECTED, l_Frame->hwnd, 0));
  EXPECT_TRUE(SendMessage(l_ServerProxy, TLM_SETCLIENT, l_Client->hwnd, MAKELONG(0, l_Client->hwnd)) == 0);
  win::RunPending();
  ASSERT_EQ(l_Server->Messages(), (std::vector<UINT>{TLM_SETCLIENT, TLM_CONNECTED}));
  // The frame was named before: the same window stands for it.
  const HWND frameHere = l_Server->got[1].wParam;
  EXPECT_EQ(frameHere, l_Listener->got[0].wParam);
  const HWND clientHere = l_Server->got[0].wParam;
  EXPECT_EQ(RemoteOf(clientHere), l_Client->hwnd);
  EXPECT_EQ(HIWORD(static_cast<DWORD>(l_Server->got[0].lParam)), clientHere);

  // The peer posts back to the client; the client sees the server's proxy.
  EXPECT_TRUE(PostMessage(clientHere, TLM_SEARCHNEXT, l_Server->hwnd, 0));
  EXPECT_TRUE(PostMessage(frameHere, TLM_RESUME, 0, 0));
  win::RunPending();
  ASSERT_EQ(l_Client->Messages(), std::vector<UINT>{TLM_SEARCHNEXT});
  EXPECT_EQ(l_Client->got[0].wParam, l_ServerProxy);
  EXPECT_TRUE(l_Frame->Got(TLM_RESUME));
}

// A message the other side sent tells its receiver so (its result travels
// back); a posted one, and a Send between windows of one side, do not.
TEST_F(Loopback, OnlyACarriedSendIsInSendMessage) {
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  std::vector<std::pair<UINT, BOOL>> seen;
  l_Server->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == TLM_RESUME || m == TLM_SETCLIENT) seen.emplace_back(m, InSendMessage());
    return 1;
  };
  SendMessage(l_ServerProxy, TLM_SETCLIENT, l_Client->hwnd, MAKELONG(0, l_Client->hwnd));
  PostMessage(l_ServerProxy, TLM_RESUME, l_Client->hwnd, 0);
  win::RunPending();
  SendMessage(l_Server->hwnd, TLM_RESUME, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, BOOL>>{{TLM_SETCLIENT, TRUE}, {TLM_RESUME, FALSE}, {TLM_RESUME, FALSE}}));
  EXPECT_FALSE(InSendMessage());
}

// Each message that names a block: what the peer sees in its own copy,
// what it writes there, and what the editor's block holds afterwards.
struct BlockCase {
  const char* name = "";
  UINT message = 0;
  bool send = false;
  DWORD size = 0;
  std::string out{};
  std::string peerWrites{};
  std::string after{};  // the editor's block when the call is over
};

class BlockCarriage : public LoopbackTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCarriage, PeerGetsAShapshotInABlockOfItsOwn) {
  const BlockCase& c = GetParam();
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  const HGLOBAL block = Block(c.size, c.out);
  std::string seen;
  HGLOBAL peerBlock = 0;
  l_Server->handler = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m != c.message) return 0;
    peerBlock = HIWORD(static_cast<DWORD>(l));
    seen = BlockBytes(peerBlock, c.out.size());
    if (!c.peerWrites.empty()) WriteBytes(peerBlock, c.peerWrites);
    return 7;
  };
  if (c.send) {
    EXPECT_EQ(SendMessage(l_ServerProxy, c.message, l_Client->hwnd, MAKELONG(1, block)), 7);
  } else {
    EXPECT_TRUE(PostMessage(l_ServerProxy, c.message, l_Client->hwnd, MAKELONG(1, block)));
    win::RunPending();
  }
  ASSERT_NE(peerBlock, 0);
  EXPECT_NE(peerBlock, block);
  EXPECT_EQ(GlobalSize(peerBlock), c.size);
  EXPECT_EQ(seen, c.out);
  EXPECT_EQ(BlockBytes(block, c.after.size()), c.after);
}

std::string Row(const std::string& text, const std::string& attrs) {
  // flags, capacity 2 * 8, length, 8 characters, 8 attributes
  std::string row = Z("\x00\x00\x10\x00", 4);
  row += static_cast<char>(text.size());
  row += '\0';
  std::string chars = text;
  chars.resize(8, '\0');
  std::string at = attrs;
  at.resize(8, '\0');
  return row + chars + at;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BlockCarriage,
    ::testing::Values(
        BlockCase{"LookupAnswerComesBack", TLM_LOOKUP, true, kTextBlockSize, Z("Haus\0", 5),
                  Z("house\0home\0\0", 12), Z("house\0home\0\0", 12)},
        BlockCase{"ComparedRowIsMarkedInPlace", TLM_SEGMENT, true, kRowBlockSize, Row("ein Haus", ""),
                  Row("ein Haus", Z("\0\0\0\0\x84\4\4\4", 8)), Row("ein Haus", Z("\0\0\0\0\x84\4\4\4", 8))},
        BlockCase{"ImportLineIsNotWrittenBack", TLM_ENTRYHEAD, true, kTextBlockSize, Z("1;de;Haus;;\0", 12),
                  "XXXX", Z("1;de;Haus;;\0", 12)},
        BlockCase{"PostedSegmentArrives", TLM_SEGMENT, false, kRowBlockSize, Row("Tor", "\2"), "",
                  Row("Tor", "\2")},
        BlockCase{"PostedTermArrivesWithItsLeadingBlank", TLM_SHOWTERM, false, kTextBlockSize, Z(" Haus\0", 6),
                  "", Z(" Haus\0", 6)}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST_F(Loopback, PostedBlocksAreSnapshotsAndAnswersLandInTheEditorsBlock) {
  Initiate();
  const HGLOBAL row = Block(kRowBlockSize, Row("eins", ""));
  std::vector<std::string> peerSaw;
  l_Server->handler = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != TLM_SEGMENT) return 0;
    const HGLOBAL copy = HIWORD(static_cast<DWORD>(l));
    peerSaw.push_back(BlockBytes(copy, 14).substr(6, 8));
    WriteBytes(copy, Row(peerSaw.back(), "\x84\4"));  // marks the first two characters
    PostMessage(w, TLM_SEGRESULT, l_Server->hwnd, MAKELONG(1, copy));
    return 0;
  };
  std::vector<std::string> editorSaw;
  l_Client->handler = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m == TLM_SEGRESULT) {
      EXPECT_EQ(HIWORD(static_cast<DWORD>(l)), row);  // the editor's own block again
      editorSaw.push_back(BlockBytes(row, 22).substr(14, 2));
    }
    return 0;
  };
  // The editor rewrites its block right after posting: the peer still gets
  // what was posted.
  EXPECT_TRUE(PostMessage(l_ServerProxy, TLM_SEGMENT, l_Client->hwnd, MAKELONG(1, row)));
  WriteBytes(row, Row("zwei", ""));
  EXPECT_TRUE(PostMessage(l_ServerProxy, TLM_SEGMENT, l_Client->hwnd, MAKELONG(1, row)));
  win::RunPending();
  EXPECT_EQ(peerSaw, (std::vector<std::string>{Z("eins\0\0\0\0", 8), Z("zwei\0\0\0\0", 8)}));
  EXPECT_EQ(editorSaw, (std::vector<std::string>{"\x84\4", "\x84\4"}));
}

TEST_F(Loopback, APeerSendingItsOwnBlockGivesTheEditorACopy) {
  Initiate();
  HWND clientHere = 0;
  l_Server->handler = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == TLM_CONNECTED) clientHere = w;
    return 0;
  };
  EXPECT_TRUE(PostMessage(l_ServerProxy, TLM_CONNECTED, l_Client->hwnd, 0));
  win::RunPending();
  ASSERT_NE(clientHere, 0);
  // The peer hands a row block of its own over; the editor works on a
  // copy, and the row comes back into the peer's block when the call ends.
  const HGLOBAL peers = Block(kRowBlockSize, Row("Dach", ""));
  HGLOBAL editors = 0;
  l_Client->handler = [&](UINT m, WPARAM, LPARAM l) -> LRESULT {
    if (m != TLM_SEGMENT) return 0;
    editors = HIWORD(static_cast<DWORD>(l));
    WriteBytes(editors, Row("Dach", "\x84\4\4\4"));
    return 1;
  };
  EXPECT_EQ(SendMessage(clientHere, TLM_SEGMENT, l_Server->hwnd, MAKELONG(1, peers)), 1);
  ASSERT_NE(editors, 0);
  EXPECT_NE(editors, peers);
  EXPECT_EQ(BlockBytes(peers, 22), Row("Dach", "\x84\4\4\4"));
  // The copy goes with the connection.
  Close(l_Pair.nearSide);
  EXPECT_EQ(GlobalFlags(editors), GMEM_INVALID_HANDLE);
}

TEST_F(Loopback, SendsNestWhileASendWaits) {
  Initiate();
  HWND clientHere = 0;
  std::vector<std::string> order;
  // The peer, asked to look up, first asks the client something back; the
  // client in turn asks the peer, whose answer comes out innermost first.
  l_Server->handler = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m == TLM_LOOKUP) {
      order.push_back("peer: lookup");
      clientHere = w;
      const LRESULT r = SendMessage(w, TLM_SEARCHNEXT, l_Server->hwnd, 0);
      order.push_back("peer: client answered " + std::to_string(r));
      return 100 + r;
    }
    if (m == TLM_MARKING) {
      order.push_back("peer: marking");
      return 5;
    }
    return 0;
  };
  l_Client->handler = [&](UINT m, WPARAM w, LPARAM) -> LRESULT {
    if (m != TLM_SEARCHNEXT) return 0;
    order.push_back("client: search next");
    EXPECT_EQ(w, l_ServerProxy);
    return 10 * SendMessage(w, TLM_MARKING, l_Client->hwnd, 1);
  };
  const HGLOBAL word = Block(kTextBlockSize, Z("Haus\0", 5));
  EXPECT_EQ(SendMessage(l_ServerProxy, TLM_LOOKUP, l_Client->hwnd, MAKELONG(0, word)), 150);
  EXPECT_EQ(order, (std::vector<std::string>{"peer: lookup", "client: search next", "peer: marking",
                                             "peer: client answered 50"}));
}

TEST_F(Loopback, MessagesTheLinkDoesNotCarryStayHere) {
  Initiate();
  const HGLOBAL unshared = GlobalAlloc(GMEM_MOVEABLE, 64);
  struct Case {
    const char* what;
    std::function<LRESULT()> call;
  } cases[] = {
      {"a message outside the link", [&] { return SendMessage(l_ServerProxy, WM_USER + 99, 0, 0); }},
      {"a post-only message sent", [&] { return SendMessage(l_ServerProxy, TLM_TERMCHOSEN, 0, 0); }},
      {"a send-only message posted", [&] { return LRESULT{PostMessage(l_ServerProxy, TLM_LOOKUP, 0, 0)}; }},
      {"a block that is not shared",
       [&] { return LRESULT{PostMessage(l_ServerProxy, TLM_SHOWTERM, 0, MAKELONG(0, unshared))}; }},
      {"a row block for a text message",
       [&] { return LRESULT{PostMessage(l_ServerProxy, TLM_SHOWTERM, 0, MAKELONG(0, Block(kRowBlockSize)))}; }},
      {"no window in wParam", [&] { return LRESULT{PostMessage(l_ServerProxy, TLM_CLOSING, 0x7777, 0)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), 0);
  }
  win::RunPending();
  EXPECT_TRUE(l_Server->got.empty());
  GlobalFree(unshared);
}

TEST_F(Loopback, APeerThatStopsAnsweringClosesTheLink) {
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  SetReplyTimeout(2000);
  const HGLOBAL word = Block(kTextBlockSize, Z("Haus\0", 5));
  PauseReading(l_Pair.farSide, true);
  const DWORD before = GetTickCount();
  EXPECT_EQ(SendMessage(l_ServerProxy, TLM_LOOKUP, l_Client->hwnd, MAKELONG(0, word)), 0);
  EXPECT_GE(GetTickCount() - before, 2000u);
  // The caller reads an empty answer, never the word as its translation.
  EXPECT_EQ(BlockBytes(word, 1), Z("\0", 1));
  EXPECT_FALSE(IsOpen(l_Pair.nearSide));
  EXPECT_FALSE(IsWindow(l_ServerProxy));
  EXPECT_TRUE(NotesMention("no answer within 2000 ms"));
  win::RunPending();
  // Both ends of the conversation hear of it: the frame that initiated
  // and the server that answered.
  EXPECT_TRUE(l_Frame->Got(TLM_LINKCLOSED));
  EXPECT_TRUE(l_Server->Got(TLM_LINKCLOSED));
  EXPECT_FALSE(l_Client->Got(TLM_LINKCLOSED));
}

TEST_F(Loopback, APeerThatGoesAwayClosesTheLinkWithTheNoticeAsked) {
  Initiate();
  ASSERT_NE(l_ServerProxy, 0);
  SetClosedNotice(l_Frame->hwnd, WM_DDE_TERMINATE);
  std::vector<ConnectionId> closed;
  OnClosed([&](ConnectionId id) { closed.push_back(id); });
  Close(l_Pair.farSide);
  win::RunPending();
  EXPECT_TRUE(l_Frame->Got(WM_DDE_TERMINATE));
  EXPECT_FALSE(l_Frame->Got(TLM_LINKCLOSED));
  EXPECT_EQ(closed, (std::vector<ConnectionId>{l_Pair.farSide, l_Pair.nearSide}));
  // Later calls fail at once.
  EXPECT_FALSE(IsWindow(l_ServerProxy));
  EXPECT_EQ(SendMessage(l_ServerProxy, TLM_BUSY, l_Client->hwnd, 0), 0);
}

TEST_F(Loopback, APendingSendReturnsZeroWhenThePeerLeavesDuringIt) {
  Initiate();
  l_Server->handler = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == TLM_BUSY) Close(l_Pair.farSide);
    return 9;
  };
  EXPECT_EQ(SendMessage(l_ServerProxy, TLM_BUSY, l_Client->hwnd, 0), 0);
  EXPECT_FALSE(IsOpen(l_Pair.nearSide));
}

TEST_F(Loopback, TheFarSideAnnouncesItself) {
  l_Frame->handler = [&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DDE_INITIATE) {
      EXPECT_EQ(AtomText(HIWORD(static_cast<DWORD>(l))), "CorvaneTerminologyImport");
      EXPECT_EQ(RemoteOf(w), l_Listener->hwnd);
    }
    return 0;
  };
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom("CorvaneTerminologyImport");
  Broadcast(l_Pair.farSide, WM_DDE_INITIATE, l_Listener->hwnd, MAKELONG(app, topic));
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  EXPECT_TRUE(l_Frame->Got(WM_DDE_INITIATE));
  EXPECT_TRUE(l_Client->Got(WM_DDE_INITIATE));
  EXPECT_FALSE(l_Server->Got(WM_DDE_INITIATE));  // the peer's own windows are not reached
}

}  // namespace
