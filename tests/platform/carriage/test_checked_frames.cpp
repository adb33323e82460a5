// Frames from a peer that does not keep to the conversation: each bad one
// is dropped and noted, and the stream goes on.
#include "carriage_test_support.h"
#include "platform/carriage/endpoint.h"
#include "platform/carriage/frame.h"

namespace {

using namespace carriagetest;
using namespace carriage;

// Accepts whatever window or block a frame names, so that Frames checks the form of what the
// program wrote and not whom its handles belong to.
class AnyConversation final : public FrameContext {
 public:
  bool OwnWindow(HWND) const override { return true; }
  bool OwnBlock(HGLOBAL, uint32_t) const override { return true; }
};

// A peer that writes frames by hand.
class RawPeer : public CarriageTest {
 protected:
  // Made-up handles of the peer's side; the test creates no window or block for them.
  static constexpr uint16_t kPeerWindow = 0x0C01;
  static constexpr uint16_t kPeerBlock = 0x0D01;

  // The carriage adopts one end of the pair and the test keeps the other, where it encodes and
  // decodes frames itself. When this is done, the frames caused by the initiate have been read, so
  // a test sees just what it provokes.
  void SetUp() override {
    CarriageTest::SetUp();
    auto [near, raw] = MakeLoopbackPair();
    r_Raw = std::move(raw);
    r_Id = Adopt(std::move(near), true);
    r_Frame = MakeSide();
    r_Text = Block(100, std::string("old\0", 4));
    // The frame answers the peer's initiate by posting to it: from then on
    // the frame and block r_Text belong to this conversation.
    r_Frame->handler = [this](UINT m, WPARAM w, LPARAM) -> LRESULT {
      if (m == WM_DDE_INITIATE) {
        // w is the window that speaks for the peer on this side: what is posted to it leaves as a
        // frame aimed at kPeerWindow.
        PostMessage(w, TLM_CONNECTED, r_Frame->hwnd, 0);
        PostMessage(w, TLM_SHOWTERM, r_Frame->hwnd, MAKELONG(0, r_Text));
      }
      return 0;
    };
    Write(carriagetest::InitiateFrame(1, kPeerWindow, "Vandelix", "CorvaneTerminologyImport"));
    win::RunPending();
    const auto got = Frames();
    // The handler's two posts come first, then the reply, which is owed because the initiate went
    // out as a Send.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, FrameKind::Post);
    EXPECT_EQ(got[0].message, TLM_CONNECTED);
    // A Ref is named from the view of the frame's sender: the peer's window is the receiver's, the
    // frame window the sender's own.
    EXPECT_EQ(got[0].target, (Ref{RefKind::ReceiverWindow, kPeerWindow}));
    EXPECT_EQ(got[0].wParam, (Ref{RefKind::SenderWindow, r_Frame->hwnd}));
    EXPECT_EQ(got[1].lParamHigh, (Ref{RefKind::SenderBlock, r_Text}));
    EXPECT_EQ(got[2].kind, FrameKind::Reply);
    r_Frame->got.clear();
  }

  void Write(const Frame& f) { r_Raw->Write(EncodeFrame(f)); }

  // Takes the bytes that have arrived and splits them into frames. A frame is a four-byte length
  // followed by that many bytes, so a length of 20 moves on by 24. The loop ends when no further
  // length is found.
  std::vector<Frame> Frames() {
    std::vector<uint8_t> in;
    r_Raw->Read(in);
    std::vector<Frame> out;
    size_t at = 0;
    AnyConversation any;
    while (auto len = DeclaredLength(in.data() + at, in.size() - at)) {
      std::string why;
      auto f = ReadFrame(in.data() + at + 4, *len, any, &why);
      EXPECT_TRUE(f) << why;
      if (f) out.push_back(*f);
      at += 4 + *len;
    }
    return out;
  }

  // A post with nothing wrong in it as long as target and message are good; the tests then spoil
  // or fill in single fields.
  Frame PostTo(HWND target, UINT message) {
    Frame f;
    f.kind = FrameKind::Post;
    f.message = message;
    f.target = Ref{RefKind::ReceiverWindow, target};
    f.wParam = Ref{RefKind::SenderWindow, kPeerWindow};
    return f;
  }

  std::unique_ptr<Endpoint> r_Raw{};
  ConnectionId r_Id = 0;
  std::unique_ptr<Side> r_Frame{};
  HGLOBAL r_Text = 0;
};

// Bad frames must reach no window, change no block and leave the connection open, which the good
// frame at the end proves.
TEST_F(RawPeer, BadFramesAreDroppedAndNotedAndTheStreamGoesOn) {
  // A window of this program that another conversation was given.
  auto other = MakeSide();
  auto pair = OpenLoopback();
  auto far = MakeSide();
  SetBroadcastRoot(pair.farSide, far->hwnd);
  const ATOM app = GlobalAddAtom("Vandelix");
  Broadcast(pair.farSide, WM_DDE_INITIATE, far->hwnd, MAKELONG(app, 0));
  GlobalDeleteAtom(app);
  ASSERT_TRUE(other->Got(WM_DDE_INITIATE));
  // Posting to the window that sent the second initiate gives "other" to that conversation, as the
  // handler in SetUp does for r_Frame.
  PostMessage(other->got[0].wParam, TLM_CONNECTED, other->hwnd, 0);
  win::RunPending();
  // A valid block that no message has carried to a peer: knowing its handle must not be enough to
  // write to it.
  const HGLOBAL notGiven = Block(100);
  // Clears what the second initiate left behind, so that an empty list after the loop means that
  // no bad frame arrived.
  other->got.clear();
  r_Frame->got.clear();

  // The target is tried both as a real window of another conversation and as a made-up number; the
  // two get the same note.
  const struct {
    const char* note;
    std::function<Frame()> make;
  } cases[] = {
      {"target is no window of this conversation", [&] { return PostTo(other->hwnd, TLM_STOP); }},
      {"target is no window of this conversation", [&] { return PostTo(0x3333, TLM_STOP); }},
      {"wParam names a window outside this conversation",
       [&] {
         Frame f = PostTo(r_Frame->hwnd, TLM_STOP);
         f.wParam = Ref{RefKind::ReceiverWindow, other->hwnd};
         return f;
       }},
      {"block larger than the message allows",
       [&] {
         Frame f = PostTo(r_Frame->hwnd, TLM_TERMCHOSEN);
         f.lParamHigh = Ref{RefKind::SenderBlock, kPeerBlock};
         // The limit goes with the message: one byte over the text size here, one over the row
         // size for TLM_SEGRESULT.
         f.blockSize = kTextBlockSize + 1;
         return f;
       }},
      {"block larger than the message allows",
       [&] {
         Frame f = PostTo(r_Frame->hwnd, TLM_SEGRESULT);
         f.lParamHigh = Ref{RefKind::SenderBlock, kPeerBlock};
         f.blockSize = kRowBlockSize + 1;
         return f;
       }},
      {"block is none this conversation was given, or too small",
       [&] {
         Frame f = PostTo(r_Frame->hwnd, TLM_TERMCHOSEN);
         f.lParamHigh = Ref{RefKind::ReceiverBlock, r_Text};
         // r_Text was made with 100 bytes. The frame claims 200 and brings 101, so the block's
         // real size has to decide, not the claimed one.
         f.blockSize = 200;
         f.payload.assign(101, 'x');
         return f;
       }},
      {"block is none this conversation was given, or too small",
       [&] {
         Frame f = PostTo(r_Frame->hwnd, TLM_TERMCHOSEN);
         f.lParamHigh = Ref{RefKind::ReceiverBlock, notGiven};
         // Size and payload would fit; the block's handle is the one thing wrong.
         f.blockSize = 100;
         f.payload = {'x', 0};
         return f;
       }},
      {"message not carried by the link", [&] { return PostTo(r_Frame->hwnd, WM_CLOSE); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // Several cases expect the same note, so one left from the case before would hide a failure.
    ClearNotes();
    Write(c.make());
    win::RunPending();
    EXPECT_TRUE(NotesMention(c.note));
  }
  EXPECT_TRUE(r_Frame->got.empty());
  EXPECT_TRUE(other->got.empty());
  EXPECT_EQ(BlockBytes(r_Text, 4), std::string("old\0", 4));
  // The block was zero-filled, so an x here would mean that the payload had been written.
  EXPECT_EQ(BlockBytes(notGiven, 1), std::string("\0", 1));

  // A good frame after them still arrives, its bytes in the block it names.
  Frame good = PostTo(r_Frame->hwnd, TLM_TERMCHOSEN);
  good.lParamHigh = Ref{RefKind::ReceiverBlock, r_Text};
  good.blockSize = 100;
  good.payload = {'n', 'e', 'w', 0};
  Write(good);
  win::RunPending();
  // Exactly one message: no dropped frame was kept back and delivered late.
  ASSERT_EQ(r_Frame->Messages(), std::vector<UINT>{TLM_TERMCHOSEN});
  EXPECT_EQ(HIWORD(static_cast<DWORD>(r_Frame->got[0].lParam)), r_Text);
  EXPECT_EQ(BlockBytes(r_Text, 4), std::string("new\0", 4));
  EXPECT_TRUE(IsOpen(r_Id));
}

// The sender of a Send waits for its reply, so a refusal has to be answered too, with the same
// sequence number and result 0.
TEST_F(RawPeer, ARefusedSendIsAnsweredWithZero) {
  Frame f = PostTo(0x3333, TLM_MARKING);
  f.kind = FrameKind::Send;
  f.sequence = 77;
  Write(f);
  win::RunPending();
  const auto got = Frames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, FrameKind::Reply);
  EXPECT_EQ(got[0].sequence, 77u);
  EXPECT_EQ(got[0].result, 0);
  EXPECT_TRUE(IsOpen(r_Id));
}

TEST_F(RawPeer, ALengthNoMessageCanHaveEndsTheConnection) {
  // In either byte order the first four bytes give a length of over two thousand million. Without
  // a usable length the next frame cannot be found, so here the connection ends, while a merely
  // bad frame is skipped.
  r_Raw->Write({0xFF, 0xFF, 0xFF, 0x7F, 1, 2});
  win::RunPending();
  EXPECT_FALSE(IsOpen(r_Id));
  EXPECT_TRUE(NotesMention("the stream cannot be followed"));
}

TEST_F(RawPeer, ARepliesNobodyWaitsForIsDropped) {
  Frame r;
  r.kind = FrameKind::Reply;
  // No Send in this test waits under this number, so the reply has nobody to go to; the connection
  // survives it.
  r.sequence = 12345;
  Write(r);
  win::RunPending();
  EXPECT_TRUE(NotesMention("dropped a reply nobody waits for"));
  EXPECT_TRUE(IsOpen(r_Id));
}

}  // namespace
