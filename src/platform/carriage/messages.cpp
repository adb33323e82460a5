// The table of carried messages.
#include "platform/win/types.h"
#include "platform/carriage/messages.h"

#include <algorithm>
#include <array>

namespace carriage {
namespace {

using L = LParamShape;
using P = Payload;

// The base of every entry: lParam stays a plain number and no block is named unless a caller
// changes the shape afterwards. wParam counts as a window handle by default, so an entry whose
// wParam is a number must pass false.
constexpr MessageShape Plain(UINT m, bool send, bool post, bool wWindow = true) {
  MessageShape s;
  s.message = m;
  s.send = send;
  s.post = post;
  s.wParamWindow = wWindow;
  return s;
}

// The block handle sits in the high half of lParam, and max bounds the size of the block it may
// name.
constexpr MessageShape WithBlock(UINT m, bool send, bool post, Payload p, uint32_t max) {
  MessageShape s = Plain(m, send, post);
  s.lParam = L::BlockHigh;
  s.payload = p;
  s.maxBlock = max;
  return s;
}

constexpr MessageShape Initiate() {
  MessageShape s = Plain(WM_DDE_INITIATE, true, false);
  // The one entry that may go to every top-level window; it can be Sent but not Posted.
  s.broadcast = true;
  s.lParam = L::Atoms;
  return s;
}

constexpr MessageShape Ack() {
  MessageShape s = Plain(WM_DDE_ACK, true, false);
  s.lParam = L::Atoms;
  return s;
}

constexpr MessageShape SetClient() {
  MessageShape s = Plain(TLM_SETCLIENT, true, false);
  // Both parameters name windows here: wParam through Plain's default, and the high half of
  // lParam.
  s.lParam = L::WindowHigh;
  return s;
}

constexpr MessageShape Segment() {
  // Posted in the background search; Sent by the compare, which reads the
  // marked row back when the call returns.
  MessageShape s = WithBlock(TLM_SEGMENT, true, true, P::Row, kRowBlockSize);
  // Matters for the Sent form alone, since a Posted message has no return to bring bytes back
  // with.
  s.returnsBlock = true;
  return s;
}

constexpr MessageShape Lookup() {
  // The compare looks up through its own row-sized block.
  MessageShape s = WithBlock(TLM_LOOKUP, true, false, P::Strings, kRowBlockSize);
  s.returnsBlock = true;
  // No other entry sets this. The caller reads its answer from the same block it sent, so after a
  // failed Send it must find an empty answer there and not its own question.
  s.emptyOnFailure = true;
  return s;
}

// Sorted by message number.
constexpr std::array kShapes = {
    Initiate(),
    Plain(WM_DDE_TERMINATE, false, true),
    Ack(),
    SetClient(),
    Plain(TLM_SEARCHNEXT, true, true),
    WithBlock(TLM_SEGRESULT, false, true, P::Row, kRowBlockSize),
    Segment(),
    Plain(TLM_LINKCLOSED, false, true),
    Plain(TLM_CONNECTED, false, true),
    Plain(TLM_CLOSING, false, true),
    WithBlock(TLM_SHOWTERM, false, true, P::Strings, kTextBlockSize),
    WithBlock(TLM_NEWENTRY, false, true, P::Entry, kTextBlockSize),
    WithBlock(TLM_ADDPAIR, false, true, P::Strings, kTextBlockSize),
    Lookup(),
    Plain(TLM_RESUME, true, true),
    Plain(TLM_STOP, false, true),
    Plain(TLM_CLOSED, false, true),
    WithBlock(TLM_ALTERNATIVE, false, true, P::Strings, kTextBlockSize),
    WithBlock(TLM_TERMCHOSEN, false, true, P::Strings, kTextBlockSize),
    Plain(TLM_MARKING, true, false),
    Plain(TLM_OPTION, true, false),
    Plain(TLM_BUSY, true, false),
    Plain(TLM_IMPORTBEGIN, true, false),
    // The editor names the dictionary file; the peer answers 1 or 0.
    WithBlock(TLM_IMPORTFILE, false, true, P::Strings, kTextBlockSize),
    Plain(TLM_IMPORTEND, false, true),
    Plain(TLM_ENTRYBEGIN, true, false),
    Plain(TLM_ENTRYEND, true, false),
    WithBlock(TLM_ENTRYHEAD, true, false, P::Strings, kTextBlockSize),
    WithBlock(TLM_ENTRYTERM, true, false, P::Strings, kTextBlockSize),
    Plain(TLM_IMPORTCANCEL, false, true),
    Plain(TLM_IMPORTDONE, false, true),
    Plain(TLM_SPELLREQUEST, false, true),
    Plain(TLM_SPELLRELEASE, true, false),
    // wParam tells whether the speller was granted.
    Plain(TLM_SPELLGRANT, false, true, false),
};

// The binary search in ShapeOf needs this order, so a misplaced entry stops the build. Equal
// numbers would pass the check, but the search would find just the first of them.
static_assert(std::is_sorted(kShapes.begin(), kShapes.end(),
                             [](const MessageShape& a, const MessageShape& b) { return a.message < b.message; }));

}  // namespace

const MessageShape* ShapeOf(UINT message) {
  auto it = std::lower_bound(kShapes.begin(), kShapes.end(), message,
                             [](const MessageShape& s, UINT m) { return s.message < m; });
  // lower_bound gives the first entry not below the message, which may be a different one: 0x440A
  // lands on TLM_LOOKUP (0x440B), fails the comparison and yields null. The end test must come
  // first, for numbers above the last entry. The pointer leads into the constant table, so it
  // stays valid and must not be freed.
  return it != kShapes.end() && it->message == message ? &*it : nullptr;
}

}  // namespace carriage
