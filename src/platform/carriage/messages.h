// The messages the link carries between two programs, and what their
// parameters hold: which are window handles (mapped to the windows that
// stand for them on the other side), which carry atoms (travelling as
// names), and which name a shared block (carried as a snapshot of its
// bytes). A message not in the table is never carried.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace carriage {

// The link's own messages.
inline constexpr UINT TLM_SETCLIENT = 0x4400;
inline constexpr UINT TLM_SEARCHNEXT = 0x4401;
inline constexpr UINT TLM_SEGRESULT = 0x4402;
inline constexpr UINT TLM_SEGMENT = 0x4403;
inline constexpr UINT TLM_LINKCLOSED = 0x4404;
inline constexpr UINT TLM_CONNECTED = 0x4405;
inline constexpr UINT TLM_CLOSING = 0x4406;
inline constexpr UINT TLM_SHOWTERM = 0x4407;
inline constexpr UINT TLM_NEWENTRY = 0x4408;
inline constexpr UINT TLM_ADDPAIR = 0x4409;
inline constexpr UINT TLM_LOOKUP = 0x440B;
inline constexpr UINT TLM_RESUME = 0x440C;
inline constexpr UINT TLM_STOP = 0x440D;
inline constexpr UINT TLM_CLOSED = 0x440E;
inline constexpr UINT TLM_ALTERNATIVE = 0x4412;
inline constexpr UINT TLM_TERMCHOSEN = 0x4413;
inline constexpr UINT TLM_MARKING = 0x4415;
inline constexpr UINT TLM_OPTION = 0x4416;
inline constexpr UINT TLM_BUSY = 0x4417;
inline constexpr UINT TLM_IMPORTBEGIN = 0x4450;
inline constexpr UINT TLM_IMPORTFILE = 0x4451;
inline constexpr UINT TLM_IMPORTEND = 0x4452;
inline constexpr UINT TLM_ENTRYBEGIN = 0x4453;
inline constexpr UINT TLM_ENTRYEND = 0x4454;
inline constexpr UINT TLM_ENTRYHEAD = 0x4455;
inline constexpr UINT TLM_ENTRYTERM = 0x4456;
inline constexpr UINT TLM_IMPORTCANCEL = 0x4457;
inline constexpr UINT TLM_IMPORTDONE = 0x4458;
inline constexpr UINT TLM_SPELLREQUEST = 0x4475;
inline constexpr UINT TLM_SPELLRELEASE = 0x4476;
inline constexpr UINT TLM_SPELLGRANT = 0x4477;

// The two block sizes of the link: rows, and texts.
inline constexpr uint32_t kRowBlockSize = 0xFFF6;
inline constexpr uint32_t kTextBlockSize = 4092;

// What lParam holds.
enum class LParamShape : uint8_t {
  Value,       // a number
  Atoms,       // MAKELONG(application atom, topic atom)
  WindowHigh,  // MAKELONG(number, window)
  BlockHigh,   // MAKELONG(number, shared block), the block may be 0
};

// Which bytes of a block are carried: the snapshot stops where the
// block's content ends, so a row does not drag a whole 64K block along.
enum class Payload : uint8_t {
  Row,      // 6-byte header, then the c bytes its second word gives
  Strings,  // NUL-terminated strings up to the empty one
  Entry,    // a mode byte 1 or 2 gives the count of strings (2 or 3, any of
            // them may be empty), then one more NUL; without it as Strings
};

struct MessageShape {
  UINT message = 0;
  bool send = false;       // may be Sent
  bool post = false;       // may be Posted
  bool broadcast = false;  // may be Sent to every top-level window
  bool wParamWindow = false;
  LParamShape lParam = LParamShape::Value;
  Payload payload = Payload::Strings;
  uint32_t maxBlock = 0;       // the largest block it may name
  bool returnsBlock = false;   // a Send brings the block's new bytes back
  bool emptyOnFailure = false; // a failed Send leaves an empty answer
};

// Null for a message the link does not carry.
const MessageShape* ShapeOf(UINT message);

}  // namespace carriage
