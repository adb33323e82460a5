// Writing and checking frames.
#include "platform/carriage/frame.h"

#include <cstring>

namespace carriage {
namespace {

// Turns a Frame into little-endian bytes and checks bytes on their way back. EncodeFrame writes
// the length, the fixed header, the names and the payload; ReadFrame takes the same fields in the
// same order, so a field added to one has to be added to the other and to kFrameHeader. ReadFrame
// looks at the layout first, then at what the message's shape permits, and asks the FrameContext
// about handles said to be the receiver's. PayloadLength decides how much of a block travels.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : w_Out(out) {}
  void U8(uint8_t v) { w_Out.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    w_Out.insert(w_Out.end(), b, b + n);
  }

 private:
  std::vector<uint8_t>& w_Out;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : r_P(p), r_N(n) {}
  uint8_t U8() { return r_At < r_N ? r_P[r_At++] : 0; }
  uint16_t U16() {
    const uint16_t lo = U8();
    return static_cast<uint16_t>(lo | U8() << 8);
  }
  uint32_t U32() {
    const uint32_t lo = U16();
    return lo | static_cast<uint32_t>(U16()) << 16;
  }
  // Unlike U8 this checks no bounds: the caller must know that n bytes are left.
  const uint8_t* Take(size_t n) {
    const uint8_t* p = r_P + r_At;
    r_At += n;
    return p;
  }

 private:
  const uint8_t* r_P = nullptr;
  size_t r_N = 0;
  size_t r_At = 0;
};

// The kind sits above the 16-bit handle: a ReceiverWindow (2) with id 0x0123 becomes 0x00020123.
uint32_t PackRef(Ref r) { return static_cast<uint32_t>(r.kind) << 16 | r.id; }

std::optional<Ref> UnpackRef(uint32_t v) {
  // Tested before the cast, so the kind is one of the enumerators; 0x00060001 gives nullopt.
  if ((v >> 16) > static_cast<uint32_t>(RefKind::ReceiverBlock)) return std::nullopt;
  return Ref{static_cast<RefKind>(v >> 16), static_cast<uint16_t>(v)};
}

bool IsWindowRef(Ref r) { return r.kind == RefKind::SenderWindow || r.kind == RefKind::ReceiverWindow; }
bool IsBlockRef(Ref r) { return r.kind == RefKind::SenderBlock || r.kind == RefKind::ReceiverBlock; }

// A window slot: none (0), or a window of either side.
bool WindowSlotOk(Ref r) { return IsWindowRef(r) ? r.id != 0 : r == Ref{}; }

bool NameOk(const std::string& name) { return name.find('\0') == std::string::npos; }

}  // namespace

std::vector<uint8_t> EncodeFrame(const Frame& f) {
  std::vector<uint8_t> out;
  out.reserve(4 + kFrameHeader + f.app.size() + f.topic.size() + f.payload.size());
  Writer w(out);
  // The length leaves out its own four bytes: a two-letter application name, no topic and a
  // payload of 3 declare 40 + 2 + 3 = 45, and the frame takes 49 bytes.
  w.U32(static_cast<uint32_t>(kFrameHeader + f.app.size() + f.topic.size() + f.payload.size()));
  w.U8(kFrameVersion);
  w.U8(static_cast<uint8_t>(f.kind));
  w.U16(f.message);
  w.U32(f.sequence);
  w.U32(PackRef(f.target));
  w.U32(PackRef(f.wParam));
  w.U32(static_cast<uint32_t>(f.lParam));
  w.U32(PackRef(f.lParamHigh));
  w.U32(static_cast<uint32_t>(f.result));
  w.U32(f.blockSize);
  w.U16(static_cast<uint16_t>(f.app.size()));
  w.U16(static_cast<uint16_t>(f.topic.size()));
  w.U32(static_cast<uint32_t>(f.payload.size()));
  w.Bytes(f.app.data(), f.app.size());
  w.Bytes(f.topic.data(), f.topic.size());
  w.Bytes(f.payload.data(), f.payload.size());
  return out;
}

std::optional<uint32_t> DeclaredLength(const uint8_t* data, size_t size) {
  if (size < 4) return std::nullopt;
  // The top byte is widened before its shift, since an int shifted by 24 could reach the sign bit.
  // The bytes 28 00 00 00 give 40, a frame with neither names nor payload.
  return static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16) | static_cast<uint32_t>(data[3]) << 24;
}

size_t PayloadLength(Payload rule, const uint8_t* block, size_t size) {
  if (rule == Payload::Row) {
    if (size < 6) return size;
    // The capacity is a little-endian word at offset 2: the bytes 10 01 mean 272, so 278 bytes
    // travel, or the whole block when it is shorter.
    const size_t capacity = block[2] | block[3] << 8;
    return std::min(size, 6 + capacity);
  }
  if (rule == Payload::Entry && size > 0 && (block[0] == 1 || block[0] == 2)) {
    // One string more than the first byte says is counted, and each may be empty, so two NULs in a
    // row cannot mark the end here. The loop leaves i one past the last string's NUL, and i + 1
    // takes in the closing empty string: 01 'a' 00 'b' 00 00 gives i = 5 and a length of 6.
    size_t strings = block[0] + 1u;
    size_t i = 1;
    for (; i < size && strings > 0; ++i)
      if (block[i] == 0) --strings;
    return std::min(size, i + 1);
  }
  // Through the first empty string: the first NUL that follows a NUL or
  // opens the block.
  for (size_t i = 0; i < size; ++i)
    if (block[i] == 0 && (i == 0 || block[i - 1] == 0)) return i + 1;
  return size;
}

std::optional<Frame> ReadFrame(const uint8_t* body, size_t size, const FrameContext& context,
                               std::string* why) {
  auto refuse = [why](const char* reason) -> std::optional<Frame> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  if (size < kFrameHeader) return refuse("frame shorter than its header");
  if (size > kMaxFrameBody) return refuse("frame longer than any message");
  Reader r(body, size);
  if (r.U8() != kFrameVersion) return refuse("unknown frame version");
  Frame f;
  const uint8_t kind = r.U8();
  if (kind < 1 || kind > 3) return refuse("unknown frame kind");
  f.kind = static_cast<FrameKind>(kind);
  f.message = r.U16();
  f.sequence = r.U32();
  const auto target = UnpackRef(r.U32());
  const auto wParam = UnpackRef(r.U32());
  f.lParam = static_cast<LPARAM>(r.U32());
  const auto high = UnpackRef(r.U32());
  f.result = static_cast<LRESULT>(r.U32());
  f.blockSize = r.U32();
  const uint32_t appLen = r.U16();
  const uint32_t topicLen = r.U16();
  const uint32_t payloadLen = r.U32();
  if (!target || !wParam || !high) return refuse("unknown reference kind");
  // Summed in 64 bits, because a payloadLen near the 32-bit limit would wrap to a small number and
  // could match. The Take calls below rely on this equality to stay inside body.
  if (static_cast<uint64_t>(kFrameHeader) + appLen + topicLen + payloadLen != size)
    return refuse("frame length does not match its parts");
  if (appLen > kMaxAtomName || topicLen > kMaxAtomName) return refuse("atom name too long");
  f.target = *target;
  f.wParam = *wParam;
  f.lParamHigh = *high;
  f.app.assign(reinterpret_cast<const char*>(r.Take(appLen)), appLen);
  f.topic.assign(reinterpret_cast<const char*>(r.Take(topicLen)), topicLen);
  const uint8_t* payload = r.Take(payloadLen);
  if (!NameOk(f.app) || !NameOk(f.topic)) return refuse("atom name holds a NUL");

  if (f.kind == FrameKind::Reply) {
    // A reply finds its Send by the sequence alone, so the fields that describe a message must all
    // be at their defaults.
    if (f.message != 0 || f.target != Ref{} || f.wParam != Ref{} || f.lParam != 0 || f.lParamHigh != Ref{} ||
        appLen != 0 || topicLen != 0)
      return refuse("reply with message fields");
    if (payloadLen > f.blockSize || f.blockSize > kRowBlockSize) return refuse("reply block too large");
    f.payload.assign(payload, payload + payloadLen);
    return f;
  }
  if (f.result != 0) return refuse("message with a result");

  const MessageShape* shape = ShapeOf(f.message);
  if (shape == nullptr) return refuse("message not carried by the link");
  if (f.kind == FrameKind::Send ? !shape->send : !shape->post) return refuse("message may not come this way");

  if (f.target.kind == RefKind::Broadcast) {
    if (!shape->broadcast || f.kind != FrameKind::Send || f.target.id != HWND_BROADCAST)
      return refuse("broadcast of a message that is never broadcast");
  } else if (f.target.kind != RefKind::ReceiverWindow || !context.OwnWindow(f.target.id)) {
    return refuse("target is no window of this conversation");
  }

  if (shape->wParamWindow ? !WindowSlotOk(f.wParam) : f.wParam.kind != RefKind::Value)
    return refuse("wParam does not fit the message");
  // Only a handle said to be ours is put to the context; a SenderWindow is the peer's own number,
  // for which the receiver makes a proxy.
  if (f.wParam.kind == RefKind::ReceiverWindow && !context.OwnWindow(f.wParam.id))
    return refuse("wParam names a window outside this conversation");

  const bool atoms = shape->lParam == LParamShape::Atoms;
  if (!atoms && (appLen != 0 || topicLen != 0)) return refuse("atom names for a message without atoms");
  switch (shape->lParam) {
    case LParamShape::Value:
    case LParamShape::Atoms:
      if (f.lParamHigh != Ref{}) return refuse("lParam names something in a plain number");
      if (atoms && f.lParam != 0) return refuse("atoms travel as names");
      break;
    case LParamShape::WindowHigh:
      // The upper half travels as lParamHigh, and delivery takes only the low word of lParam, so
      // bits left up there would be lost.
      if (!WindowSlotOk(f.lParamHigh) || (f.lParam >> 16) != 0)
        return refuse("lParam's window does not fit the message");
      if (f.lParamHigh.kind == RefKind::ReceiverWindow && !context.OwnWindow(f.lParamHigh.id))
        return refuse("lParam names a window outside this conversation");
      break;
    case LParamShape::BlockHigh:
      if ((f.lParamHigh != Ref{} && (!IsBlockRef(f.lParamHigh) || f.lParamHigh.id == 0)) || (f.lParam >> 16) != 0)
        return refuse("lParam's block does not fit the message");
      break;
  }

  if (IsBlockRef(f.lParamHigh)) {
    if (f.blockSize == 0 || f.blockSize > shape->maxBlock) return refuse("block larger than the message allows");
    if (payloadLen > f.blockSize) return refuse("block bytes beyond the block");
    // Asked for payloadLen, not blockSize, since the payload is all that gets written into our
    // block.
    if (f.lParamHigh.kind == RefKind::ReceiverBlock && !context.OwnBlock(f.lParamHigh.id, payloadLen))
      return refuse("block is none this conversation was given, or too small");
  } else if (f.blockSize != 0 || payloadLen != 0) {
    return refuse("block bytes without a block");
  }
  f.payload.assign(payload, payload + payloadLen);
  return f;
}

}  // namespace carriage
