// The frame layout and its one reader.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "carriage_windows.h"
#include "platform/carriage/frame.h"

namespace {

using namespace carriage;

// Encodes frames to bytes, reads them back through ReadFrame, and checks either that the fields
// survive or that the refusal gives the expected reason. The reader asks a FrameContext which
// windows and blocks belong to the conversation; this fake one answers from fixed values.
// TermChosen supplies an acceptable post, which the refusal table spoils either as a Frame before
// encoding or as raw bytes afterwards. A last table checks PayloadLength, which decides how much
// of a block's content is carried.
class FakeConversation final : public FrameContext {
 public:
  bool OwnWindow(HWND hwnd) const override { return windows.count(hwnd) != 0; }
  // Handle and size must both fit: 0x0201 fails on the handle, while 0x0200 fails once more than
  // 100 bytes are asked of it.
  bool OwnBlock(HGLOBAL block, uint32_t bytes) const override { return block == 0x0200 && bytes <= 100; }
  std::set<HWND> windows{0x0101, 0x0102};
};

// The refusal cases start from this frame, so it has to stay acceptable to the reader: a case that
// changes one field must fail because of that field alone. Its target is one of the windows the
// fake conversation owns.
Frame TermChosen() {
  Frame f;
  f.kind = FrameKind::Post;
  f.message = TLM_TERMCHOSEN;
  f.sequence = 3;
  f.target = Ref{RefKind::ReceiverWindow, 0x0101};
  f.wParam = Ref{RefKind::SenderWindow, 0x0C05};
  f.lParam = 0;
  // The block reference stands for the high half of lParam, so the high half of the plain lParam
  // value has to stay zero; a refusal case sets 0x00010000 there.
  f.lParamHigh = Ref{RefKind::SenderBlock, 0x0777};
  f.blockSize = kTextBlockSize;
  f.payload = {'H', 'a', 'u', 's', 0};
  return f;
}

// Skips the four bytes of the length prefix, because ReadFrame takes only what follows them. The
// vector must therefore hold at least four bytes, which the damage cases respect: the shortest is
// cut to 30.
std::optional<Frame> Read(const std::vector<uint8_t>& bytes, std::string* why) {
  FakeConversation conversation;
  return ReadFrame(bytes.data() + 4, bytes.size() - 4, conversation, why);
}

TEST(FrameReader, WhatIsWrittenReadsBackTheSame) {
  const Frame initiate = carriagetest::InitiateFrame(0xDEADBEEF, 0x1234, "Vandelix", "BackgroundSearch");
  Frame reply;
  reply.kind = FrameKind::Reply;
  reply.sequence = 9;
  reply.result = -2;
  reply.blockSize = 5;
  // NULs inside and at the end show that the payload is carried by count and not as a C string;
  // its five bytes just fill blockSize.
  reply.payload = {'a', 0, 'b', 0, 0};
  for (const Frame& f : {TermChosen(), initiate, reply}) {
    const std::vector<uint8_t> bytes = EncodeFrame(f);
    // The prefix counts the bytes after itself, hence the 4 taken off the whole size.
    EXPECT_EQ(DeclaredLength(bytes.data(), bytes.size()), bytes.size() - 4);
    std::string why;
    auto back = Read(bytes, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->kind, f.kind);
    EXPECT_EQ(back->message, f.message);
    EXPECT_EQ(back->sequence, f.sequence);
    EXPECT_EQ(back->target, f.target);
    EXPECT_EQ(back->wParam, f.wParam);
    EXPECT_EQ(back->lParam, f.lParam);
    EXPECT_EQ(back->lParamHigh, f.lParamHigh);
    EXPECT_EQ(back->result, f.result);
    EXPECT_EQ(back->app, f.app);
    EXPECT_EQ(back->topic, f.topic);
    EXPECT_EQ(back->payload, f.payload);
  }
}

// Writes the value low byte first, over bytes that must already exist: 0x00060101 at 16 becomes 01
// 01 06 00, a reference with id 0x0101 and kind 6.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// One way to spoil a good frame. A case fills in change or damage and leaves the other empty;
// damage is for faults in the encoded bytes, such as a bad version or a cut header.
struct Refused {
  const char* why = "";
  std::function<void(Frame&)> change{};
  std::function<void(std::vector<uint8_t>&)> damage{};
};

// The reason is compared as a whole, so the order of the reader's checks matters: a frame wrong in
// two ways reports whichever is found first. Cases therefore clear the other fields that would be
// refused earlier.
TEST(FrameReader, RefusesEveryFrameThatDoesNotFit) {
  const Refused cases[] = {
      {"unknown frame version", {}, [](auto& b) { b[4] = 2; }},
      {"unknown frame kind", {}, [](auto& b) { b[5] = 4; }},
      {"unknown reference kind", {}, [](auto& b) { Put32(b, 16, 0x00060101); }},
      {"frame length does not match its parts", {}, [](auto& b) { Put32(b, 40, 4); }},
      {"frame shorter than its header", {}, [](auto& b) { b.resize(30); }},
      {"message not carried by the link", [](Frame& f) { f.message = WM_USER + 5; }, {}},
      {"message not carried by the link", [](Frame& f) { f.message = 0x440F; }, {}},  // the editor's own
      {"message may not come this way", [](Frame& f) { f.kind = FrameKind::Send; }, {}},
      {"target is no window of this conversation", [](Frame& f) { f.target.id = 0x0103; }, {}},
      {"target is no window of this conversation", [](Frame& f) { f.target.kind = RefKind::SenderWindow; }, {}},
      {"broadcast of a message that is never broadcast",
       [](Frame& f) { f.target = Ref{RefKind::Broadcast, HWND_BROADCAST}; }, {}},
      {"wParam names a window outside this conversation",
       [](Frame& f) { f.wParam = Ref{RefKind::ReceiverWindow, 0x0999}; }, {}},
      {"wParam does not fit the message", [](Frame& f) { f.wParam = Ref{RefKind::SenderBlock, 1}; }, {}},
      {"wParam does not fit the message", [](Frame& f) { f.wParam = Ref{RefKind::Value, 7}; }, {}},
      {"lParam's block does not fit the message", [](Frame& f) { f.lParam = 0x00010000; }, {}},
      {"lParam's block does not fit the message",
       [](Frame& f) { f.lParamHigh = Ref{RefKind::SenderWindow, 5}; }, {}},
      {"block larger than the message allows", [](Frame& f) { f.blockSize = kTextBlockSize + 1; }, {}},
      {"block larger than the message allows", [](Frame& f) { f.blockSize = 0; }, {}},
      {"block bytes beyond the block", [](Frame& f) { f.blockSize = 4; }, {}},
      {"block is none this conversation was given, or too small",
       [](Frame& f) { f.lParamHigh = Ref{RefKind::ReceiverBlock, 0x0201}; }, {}},
      {"block is none this conversation was given, or too small",
       [](Frame& f) {
         f.lParamHigh = Ref{RefKind::ReceiverBlock, 0x0200};
         f.payload.resize(101);
         // With 200 declared, the 101 payload bytes lie within the block size, so what remains
         // wrong is that the conversation's own block holds only 100.
         f.blockSize = 200;
       },
       {}},
      {"block bytes without a block",
       [](Frame& f) {
         // The five payload bytes of TermChosen stay behind while the reference to their block is
         // removed.
         f.message = TLM_STOP;
         f.lParamHigh = Ref{};
       },
       {}},
      {"atom names for a message without atoms", [](Frame& f) { f.app = "Vandelix"; }, {}},
      {"atoms travel as names",
       [](Frame& f) {
         f.kind = FrameKind::Send;
         f.message = WM_DDE_ACK;
         f.lParamHigh = Ref{};
         f.blockSize = 0;
         f.payload.clear();
         // Bare atom numbers in both halves, 2 and 1, are refused because a frame has to give the
         // names in app and topic.
         f.lParam = 0x00020001;
       },
       {}},
      {"atom name holds a NUL",
       [](Frame& f) {
         f.kind = FrameKind::Send;
         f.message = WM_DDE_ACK;
         f.lParamHigh = Ref{};
         f.blockSize = 0;
         f.payload.clear();
         // The explicit length of 9 keeps the text after the NUL; without it the string would end
         // at "Van" and be a valid name.
         f.app = std::string("Van\0delix", 9);
       },
       {}},
      {"message with a result", [](Frame& f) { f.result = 1; }, {}},
      {"reply with message fields", [](Frame& f) { f.kind = FrameKind::Reply; }, {}},
      {"reply block too large",
       [](Frame& f) {
         // Starting from an empty frame drops the message fields, which would otherwise be refused
         // first in a reply.
         f = Frame{};
         f.kind = FrameKind::Reply;
         f.payload.resize(10);
         f.blockSize = 9;
       },
       {}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh frame for each case keeps one case's change out of the next.
    Frame f = TermChosen();
    if (c.change) c.change(f);
    std::vector<uint8_t> bytes = EncodeFrame(f);
    if (c.damage) c.damage(bytes);
    std::string why;
    EXPECT_FALSE(Read(bytes, &why));
    EXPECT_EQ(why, c.why);
  }
}

// The expected count covers the meaningful start of a block and leaves out the junk behind it. The
// first row has a 6-byte header and a capacity of 4, so 10 of its 14 bytes count; "ab", "cd" and
// the closing empty string make 3 + 3 + 1 = 7.
TEST(FrameReader, CarriesOnlyTheBytesABlockHolds) {
  const struct {
    Payload rule;
    // Lengths are given explicitly because the contents hold NULs. The literals are split after
    // hex escapes, since a following "a" or "b" would be read as another hex digit.
    std::string block;
    size_t carried;
  } cases[] = {
      {Payload::Row, std::string("\x00\x80\x04\x00\x02\x00" "ab" "\x04\x04" "zzzz", 14), 10},
      {Payload::Row, std::string("\x00\x00\xF0\xFF\x02\x00" "ab", 8), 8},  // capacity beyond the block
      {Payload::Row, std::string("\x00\x00", 2), 2},
      {Payload::Strings, std::string("ab\0cd\0\0junk", 11), 7},
      {Payload::Strings, std::string("\0\0\0", 3), 1},
      {Payload::Strings, std::string("term\0rest", 9), 9},  // no empty string: the whole block
      // A new entry counts its strings by its mode byte: the target may be empty.
      {Payload::Entry, std::string("\x02" "Haus\0\0M.1\0\0junk", 16), 12},
      {Payload::Entry, std::string("\x01" "Haus\0\0\0junk", 11), 8},
      {Payload::Entry, std::string("Haus\0\0junk", 10), 6},
      {Payload::Entry, std::string("\x02" "Haus\0\0M.1", 10), 10},  // cut short: the whole block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(PayloadLength(c.rule, reinterpret_cast<const uint8_t*>(c.block.data()), c.block.size()), c.carried);
  }
}

}  // namespace
