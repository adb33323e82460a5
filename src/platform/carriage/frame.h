// Frames: one message, or the reply to a Sent one, as bytes between two
// programs.
//
// Layout (little-endian): u32 length of what follows, then
//   u8 version (1), u8 kind (1 Send, 2 Post, 3 Reply), u16 message,
//   u32 sequence, u32 target, u32 wParam, i32 lParam, u32 lParam's high
//   word as a reference, i32 result, u32 block size, u16 application name
//   length, u16 topic name length, u32 payload length,
//   then the two names and the payload.
// A reference is a 16-bit handle in its low word and what it names in the
// next byte (RefKind); a plain number has kind 0. Handles are always the
// owner's own: the receiver maps the sender's windows and blocks to its
// own stand-ins for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/carriage/messages.h"

namespace carriage {

inline constexpr uint8_t kFrameVersion = 1;
inline constexpr uint32_t kFrameHeader = 40;  // after the length field
inline constexpr uint32_t kMaxAtomName = 255;
inline constexpr uint32_t kMaxFrameBody = kFrameHeader + 2 * kMaxAtomName + kRowBlockSize;

enum class FrameKind : uint8_t { Send = 1, Post = 2, Reply = 3 };

enum class RefKind : uint8_t {
  Value = 0,           // a plain number
  SenderWindow = 1,    // one of the sender's windows
  ReceiverWindow = 2,  // one of the receiver's windows (the sender's stand-in for it)
  Broadcast = 3,       // every top-level window of the receiver
  SenderBlock = 4,     // one of the sender's shared blocks
  ReceiverBlock = 5,   // one of the receiver's shared blocks
};

struct Ref {
  RefKind kind = RefKind::Value;
  uint16_t id = 0;
  bool operator==(const Ref&) const = default;
};

struct Frame {
  FrameKind kind = FrameKind::Post;
  UINT message = 0;
  uint32_t sequence = 0;
  Ref target{};
  Ref wParam{};
  LPARAM lParam = 0;  // its high word is 0 when lParamHigh names something
  Ref lParamHigh{};
  LRESULT result = 0;
  uint32_t blockSize = 0;
  std::string app{};
  std::string topic{};
  std::vector<uint8_t> payload{};
};

// The frame as bytes, length field included.
std::vector<uint8_t> EncodeFrame(const Frame& frame);

// What the reader asks of the conversation a frame arrives on.
class FrameContext {
 public:
  virtual ~FrameContext() = default;
  // A live window of ours that this conversation has been given.
  virtual bool OwnWindow(HWND hwnd) const = 0;
  // A live shared block of ours that this conversation has been given,
  // large enough for bytes bytes.
  virtual bool OwnBlock(HGLOBAL block, uint32_t bytes) const = 0;
};

// The length a buffer's first frame declares, once its four bytes are
// there; nullopt while fewer have arrived.
std::optional<uint32_t> DeclaredLength(const uint8_t* data, size_t size);

// The one reader of frames from outside: checks the layout, that the
// message is carried and may come this way, every size, and that every
// window and block of ours it names belongs to the conversation. body
// points behind the length field. On refusal returns nullopt and says why.
std::optional<Frame> ReadFrame(const uint8_t* body, size_t size, const FrameContext& context,
                               std::string* why);

// The bytes of a block its message carries: a row's header and content, or
// strings through the empty one; never more than size.
size_t PayloadLength(Payload rule, const uint8_t* block, size_t size);

}  // namespace carriage
