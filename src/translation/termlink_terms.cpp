// The link's texts: lookups, terms, term pairs, alternatives, the speller
// loan and the import, each bounded by the block it travels in.
#include <algorithm>
#include <cstring>

#include "kelbrin/assert.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/messages.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"
#include "translation/termlink.h"

using namespace carriage;

namespace {

// Shortens the strings so that together they take at most budget bytes:
// the longest are cut first, each keeps its beginning.
std::vector<size_t> FairLengths(const std::vector<size_t>& lengths, size_t budget, bool* cut) {
  size_t total = 0;
  for (size_t n : lengths) total += n;
  *cut = total > budget;
  if (!*cut) return lengths;
  // Binary search for the cap. Lengths 10, 3 and 8 with a budget of 16 end at cap 6, since 6+3+6
  // is 15 while cap 7 would give 17.
  size_t low = 0, high = budget;  // the largest cap whose sum fits
  while (low < high) {
    // Rounding up matters: with low one below high, rounding down would give mid equal to low and
    // the loop would not end.
    const size_t mid = (low + high + 1) / 2;
    size_t sum = 0;
    for (size_t n : lengths) sum += std::min(n, mid);
    if (sum <= budget) low = mid; else high = mid - 1;
  }
  std::vector<size_t> out;
  size_t sum = 0;
  for (size_t n : lengths) {
    out.push_back(std::min(n, low));
    sum += out.back();
  }
  // Hands out what the cap left over, one byte to each shortened string in order. One pass is
  // enough, because a cap one higher would already exceed the budget. In the example the one spare
  // byte makes the lengths 7, 3 and 6.
  for (size_t i = 0; i < out.size() && sum < budget; ++i)
    if (lengths[i] > out[i]) {
      ++out[i];
      ++sum;
    }
  return out;
}

// mode byte (0: none), then each string and its NUL, then one more NUL.
std::string MultiText(char mode, const std::vector<const char*>& strings, size_t limit, ct_TermLink::Copy* how) {
  std::vector<size_t> lengths;
  for (const char* s : strings) lengths.push_back(s != nullptr ? std::strlen(s) : 0);
  // The bytes that cannot be cut: three strings with a mode byte need 1+3+1 = 5, so a limit of
  // 4092 leaves 4087 for text. The comparison with the limit below keeps the unsigned subtraction
  // from wrapping.
  const size_t fixed = (mode != 0 ? 1 : 0) + strings.size() + 1;
  bool cut = false;
  const std::vector<size_t> keep = FairLengths(lengths, limit > fixed ? limit - fixed : 0, &cut);
  std::string out;
  if (mode != 0) out += mode;
  for (size_t i = 0; i < strings.size(); ++i) {
    // A null string still gets its NUL, so the strings after it keep their places.
    if (strings[i] != nullptr) out.append(strings[i], keep[i]);
    out += '\0';
  }
  out += '\0';
  if (how != nullptr) *how = cut ? ct_TermLink::Copy::kCut : ct_TermLink::Copy::kWhole;
  return out;
}

}  // namespace

// The last non-null argument picks the form: s3 gives mode 2 even when s2 is null, which then
// travels as an empty string. With s1 alone there is no mode byte at all.
std::string ct_TermLink::EntryText(const char* s1, const char* s2, const char* s3, size_t limit, Copy* how) {
  if (s3 != nullptr) return MultiText('\x02', {s1, s2, s3}, limit, how);
  if (s2 != nullptr) return MultiText('\x01', {s1, s2}, limit, how);
  return MultiText(0, {s1}, limit, how);
}

// Unlike EntryText this writes no mode byte, and a null s2 is still written as an empty second
// string.
std::string ct_TermLink::PairText(const char* s1, const char* s2, const char* s3, size_t limit, Copy* how) {
  if (s3 != nullptr) return MultiText(0, {s1, s2, s3}, limit, how);
  return MultiText(0, {s1, s2}, limit, how);
}

// Copies the bytes as they are and adds no terminator; the closing NULs must already be in them,
// as MultiText builds them.
void ct_TermLink::PutBytes(HGLOBAL block, const std::string& bytes) {
  auto* p = static_cast<char*>(GlobalLock(block));
  if (p == nullptr) return;
  std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), GlobalSize(block)));
  GlobalUnlock(block);
}

// Writes one NUL-terminated string. A refusal leaves the block's old content in place, so callers
// must not announce the block after one. Null text is stored as an empty string.
ct_TermLink::Copy ct_TermLink::PutText(HGLOBAL block, const char* text, bool mayCut) {
  const size_t room = GlobalSize(block);
  if (room == 0) return Copy::kRefused;
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  // A text exactly as long as the room does not fit either, because the NUL needs a byte: a room
  // of 4092 takes 4091 characters.
  if (n >= room && !mayCut) return Copy::kRefused;
  const size_t keep = std::min(n, room - 1);
  auto* p = static_cast<char*>(GlobalLock(block));
  if (p == nullptr) return Copy::kRefused;
  if (keep != 0) std::memcpy(p, text, keep);
  p[keep] = '\0';
  GlobalUnlock(block);
  return keep == n ? Copy::kWhole : Copy::kCut;
}

// ---- lookups and terms ----

ct_TermLink::Copy ct_TermLink::BackgroundSearch(const char* word) {
  if (!ServerLive()) {
    // No answer is an empty one, never the previous word's.
    PutText(h_Blocks[1], "", false);
    return Copy::kRefused;
  }
  // A client window must be set before a lookup; ct_TermRuns::LookUp tests for it first and does
  // not get here without one.
  KB_REQUIRE(h_Client != 0, kb::mod::TermLink, 310);
  const Copy how = PutText(h_Blocks[1], word, true);
  // Sent, not posted: the caller reads the answers from this same block with LookupAnswers as soon
  // as the call returns.
  SendMessage(h_Server, TLM_LOOKUP, h_Client, MAKELONG(0, h_Blocks[1]));
  return how;
}

// Walks the block string by string until an empty one, so "ab", NUL, "c", NUL, NUL gives two
// answers. The strings are copied out, and later lookups may overwrite the block.
std::vector<std::string> ct_TermLink::LookupAnswers() const {
  std::vector<std::string> answers;
  const auto* p = static_cast<const char*>(GlobalLock(h_Blocks[1]));
  if (p == nullptr) return answers;
  const size_t size = GlobalSize(h_Blocks[1]);
  for (size_t at = 0; at < size && p[at] != '\0';) {
    const size_t n = strnlen(p + at, size - at);
    if (at + n == size) break;  // no NUL before the block ends
    answers.emplace_back(p + at, n);
    at += n + 1;
  }
  GlobalUnlock(h_Blocks[1]);
  return answers;
}

std::string ct_TermLink::ChosenTerm() const {
  const auto* p = static_cast<const char*>(GlobalLock(h_Blocks[2]));
  if (p == nullptr) return {};
  const size_t size = GlobalSize(h_Blocks[2]);
  const size_t n = strnlen(p, size);
  // Without a NUL inside the block the content is no whole string, and the result is empty rather
  // than a piece of it.
  std::string term = n < size ? std::string(p, n) : std::string();
  GlobalUnlock(h_Blocks[2]);
  return term;
}

// A null term is passed on as a message without a block and counts as whole; an empty term still
// travels in block 2.
ct_TermLink::Copy ct_TermLink::ShowTerm(const char* term) {
  if (!ServerLive()) return Copy::kRefused;
  if (term == nullptr) {
    PostMessage(h_Server, TLM_SHOWTERM, h_Client, 0);
    return Copy::kWhole;
  }
  const Copy how = PutText(h_Blocks[2], term, true);
  PostMessage(h_Server, TLM_SHOWTERM, h_Client, MAKELONG(0, h_Blocks[2]));
  return how;
}

ct_TermLink::Copy ct_TermLink::SendTermEntry(const char* s1, const char* s2, const char* s3) {
  if (!ServerLive()) return Copy::kRefused;
  Copy how = Copy::kWhole;
  // The limit is the real size of the block, so the text including its closing NULs is shortened
  // before the copy and not by it.
  PutBytes(h_Blocks[2], EntryText(s1, s2, s3, GlobalSize(h_Blocks[2]), &how));
  PostMessage(h_Server, TLM_NEWENTRY, h_Client, MAKELONG(0, h_Blocks[2]));
  return how;
}

ct_TermLink::Copy ct_TermLink::SendTermPair(const char* s1, const char* s2, const char* s3) {
  if (!ServerLive()) return Copy::kRefused;
  Copy how = Copy::kWhole;
  PutBytes(h_Blocks[2], PairText(s1, s2, s3, GlobalSize(h_Blocks[2]), &how));
  PostMessage(h_Server, TLM_ADDPAIR, h_Client, MAKELONG(0, h_Blocks[2]));
  return how;
}

ct_TermLink::Copy ct_TermLink::SendLookup(const char* text) {
  if (!ServerLive()) return Copy::kRefused;
  const Copy how = PutText(h_Blocks[2], text, true);
  PostMessage(h_Server, TLM_ALTERNATIVE, h_Client, MAKELONG(0, h_Blocks[2]));
  return how;
}

void ct_TermLink::CleanHit(Text& answer) {
  for (char mark : {'\x12', '\x11'}) {
    // A negative position means the mark does not occur, and the answer is then left alone for
    // that mark.
    const int at = answer.First(mark, 0u, 1);
    if (at >= 0) answer.Cut(static_cast<unsigned>(at));
  }
  answer.Trunc(" \n\r\t");
}

// ---- the speller loan ----

int ct_TermLink::AcquireSpeller(DWORD waitMs, const std::function<bool(MSG&)>& take) {
  // The loop below dispatches messages, so a handler may call this again; the nested call gets 0
  // and leaves the running wait alone.
  if (!ServerLive() || b_SpellWaiting) return 0;
  PostMessage(h_Server, TLM_SPELLREQUEST, h_Client, 0);
  // A timer without a window posts to this thread, which wakes GetMessage even when nothing else
  // arrives.
  const UINT timer = SetTimer(0, 0, waitMs, nullptr);
  const DWORD started = GetTickCount();
  b_SpellWaiting = true;
  b_SpellAnswered = false;
  i_SpellGrant = 0;
  MSG msg;
  while (!b_SpellAnswered) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The quit request belongs to the program's own loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == TLM_SPELLGRANT) {
      OnSpellGrant(msg.wParam);
      break;
    }
    // A thread timer's number is used again once it is killed, so a stale
    // message of an earlier one may carry it: only the time ends the wait.
    if (msg.message == WM_TIMER && msg.hwnd == 0 && timer != 0 && msg.wParam == timer) {
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
      // gives 0x200, which is 512 ms.
      if (GetTickCount() - started >= waitMs) break;
      continue;
    }
    // The filter comes after the quit request, the grant and this wait's own timer, so a caller
    // cannot swallow what ends the wait.
    if (take && take(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    // A dispatched handler may have seen the link go, after which no grant would come.
    if (!ServerLive()) break;
  }
  if (timer != 0) KillTimer(0, timer);
  b_SpellWaiting = false;
  // A grant whose value is 0 looks the same to the caller as no grant.
  return b_SpellAnswered ? i_SpellGrant : 0;
}

void ct_TermLink::OnSpellGrant(WPARAM granted) {
  if (!b_SpellWaiting) return;  // nobody asked: a grant out of turn lends nothing
  b_SpellAnswered = true;
  i_SpellGrant = granted;
}

void ct_TermLink::ReleaseSpeller() {
  if (ServerLive()) SendMessage(h_Server, TLM_SPELLRELEASE, 0, 0);
}

// ---- the import conversation ----

bool ct_TermLink::ImportBegin(const char* fileName, HWND dialog) {
  // A cut file name would name another file: such a name is refused.
  if (fileName == nullptr || std::strlen(fileName) >= GlobalSize(h_Blocks[2])) return false;
  ConnectPeerSocket(0);
  // Opens the gate for OnImportAck just for the broadcast. SendMessage returns after the receivers
  // have handled it, so the gate can be closed straight after.
  h_ImportInitiating = dialog;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, dialog, MAKELONG(a_ImportApp, a_ImportTopic));
  h_ImportInitiating = 0;
  ServerLive();
  if (h_ImportServer == 0) return false;
  h_ImportClient = dialog;
  // The dialog hears of a lost link the way the program ends a conversation.
  SetClosedNotice(dialog, WM_DDE_TERMINATE);
  PutText(h_Blocks[2], fileName, false);
  // The begin message is sent and the file name posted after it, so the server has handled the
  // begin before the name is queued. The name fits block 2, as its length was tested at the top.
  SendMessage(h_ImportServer, TLM_IMPORTBEGIN, dialog, static_cast<LPARAM>(dialog));
  PostMessage(h_ImportServer, TLM_IMPORTFILE, dialog, MAKELONG(0, h_Blocks[2]));
  return true;
}

// Takes a server only while ImportBegin is broadcasting and only if its window belongs to a
// connection. If several answer, the last one stays.
void ct_TermLink::OnImportAck(WPARAM server, LPARAM) {
  if (h_ImportInitiating == 0 || ConnectionOf(server) == 0) return;
  h_ImportServer = server;
}

// Once the handle is cleared, the entry calls below send nothing, and the two line calls report a
// refusal.
void ct_TermLink::OnImportTerminate(WPARAM from) {
  if (from == 0 || from == h_ImportServer) h_ImportServer = 0;
}

// Opens one entry. The order is begin, then the head and term lines, then ImportEntryEnd, repeated
// for each entry between ImportBegin and ImportEnd.
void ct_TermLink::ImportEntryBegin() {
  ServerLive();
  if (h_ImportServer != 0) SendMessage(h_ImportServer, TLM_ENTRYBEGIN, h_ImportClient, 0);
}

ct_TermLink::Copy ct_TermLink::ImportEntryLine(const char* line) {
  ServerLive();
  if (h_ImportServer == 0) return Copy::kRefused;
  // A cut line would store a wrong entry: it is refused whole.
  const Copy how = PutText(h_Blocks[2], line, false);
  // Sent, so the server has handled this line before the next one overwrites block 2.
  if (how == Copy::kWhole) SendMessage(h_ImportServer, TLM_ENTRYHEAD, h_ImportClient, MAKELONG(0, h_Blocks[2]));
  return how;
}

// Works as ImportEntryLine does, refusing a line that is too long, but announces the line as a
// term of the open entry.
ct_TermLink::Copy ct_TermLink::ImportTermLine(const char* line) {
  ServerLive();
  if (h_ImportServer == 0) return Copy::kRefused;
  const Copy how = PutText(h_Blocks[2], line, false);
  if (how == Copy::kWhole) SendMessage(h_ImportServer, TLM_ENTRYTERM, h_ImportClient, MAKELONG(0, h_Blocks[2]));
  return how;
}

void ct_TermLink::ImportEntryEnd() {
  ServerLive();
  if (h_ImportServer != 0) SendMessage(h_ImportServer, TLM_ENTRYEND, h_ImportClient, 0);
}

// Leaves h_ImportServer set; it is OnImportTerminate that forgets the server.
void ct_TermLink::ImportEnd() {
  ServerLive();
  if (h_ImportServer != 0) PostMessage(h_ImportServer, TLM_IMPORTEND, h_ImportClient, 0);
}
