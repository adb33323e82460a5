// The conversation: opening it, the switches, and the two questions the
// compare asks.
#include "veskcmp/veskdict.h"

#include <strings.h>

#include <cstring>

#include "engine/row.h"
#include "kelbrin/assert.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"
#include "veskcmp/compare.h"

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr char kApplication[] = "Vandelix";
constexpr char kTopic[] = "BackgroundSearch";

// An atom that cannot be read gives length 0 and so matches neither name. Case is ignored, as it
// is for atoms themselves.
bool AtomIs(ATOM atom, const char* name) {
  char text[kMaxAtomName + 1] = {};
  const UINT n = GlobalGetAtomName(atom, text, sizeof text);
  return n == std::strlen(name) && strcasecmp(text, name) == 0;
}

// Our window sends with its handle in the low word of lParam too, as the
// protocol's client message has it.
LPARAM WithBlock(int16_t low, HGLOBAL block) {
  return MAKELONG(static_cast<WORD>(low), static_cast<WORD>(block));
}

}  // namespace

const TResponseTable& ct_VeskDict::ResponseTable() {
  static const TResponseTable table(&TWindow::ResponseTable(),
                                    {Response(WM_FIRST + WM_DDE_ACK, &ct_VeskDict::WMDdeAck),
                                     Response(WM_FIRST + WM_DDE_TERMINATE, &ct_VeskDict::WMDdeTerminate),
                                     Response(WM_FIRST + carriage::TLM_SEGMENT, &ct_VeskDict::TLMSegment),
                                     Response(WM_FIRST + carriage::TLM_LINKCLOSED, &ct_VeskDict::TLMLinkClosed)});
  return table;
}

// Auto-creation is off because Open creates the window itself and has to see whether that worked.
// The block may be 0 here; Open checks it and gives the object up.
ct_VeskDict::ct_VeskDict(TWindowsObject* parent) : TWindow(parent, "") {
  Attr.Style = 0;
  DisableAutoCreate();
  a_App = GlobalAddAtom(kApplication);
  a_Topic = GlobalAddAtom(kTopic);
  h_OwnBlock = GlobalAlloc(kBlockFlags, kBlockBytes);
  h_Block = h_OwnBlock;
  o_Result.Assign("");
}

// The conversation ends while the window and block still exist, then the compare loses its
// pointer, but only if it still points here. Global atoms are counted, so each one added is
// deleted once. Only the own block is freed; a handed-over one belongs to its connection.
ct_VeskDict::~ct_VeskDict() {
  Close();
  if (po_Compare != nullptr && po_Compare->po_Link == this) po_Compare->po_Link = nullptr;
  for (ATOM a : {a_App, a_Topic})
    if (a != 0) GlobalDeleteAtom(a);
  if (h_OwnBlock != 0) GlobalFree(h_OwnBlock);
  h_OwnBlock = h_Block = 0;
}

ct_VeskDict* ct_VeskDict::Open(ct_VeskCompare& compare, TWindowsObject* owner, const std::string& rendezvous) {
  // A compare that already has a link keeps it, and the caller gets null.
  if (compare.po_Link != nullptr) return nullptr;
  // A child of the frame, never one of its documents.
  const bool mdiFrame = owner != nullptr && owner->IsFlagSet(WB_MDIFRAME);
  if (mdiFrame) owner->SetFlags(WB_MDIFRAME, FALSE);
  auto* dict = new ct_VeskDict(owner);
  if (mdiFrame) owner->SetFlags(WB_MDIFRAME, TRUE);
  dict->Attr.Style = 0;
  if (!dict->Create() || dict->h_OwnBlock == 0) {
    delete dict;
    return nullptr;
  }
  // The order matters: Initiate reads the rendezvous, and the switches are sent only once Initiate
  // has found a server. Without a server the link is still returned, and its lookups and markings
  // do nothing.
  dict->SetRendezvous(rendezvous);
  dict->Initiate();
  dict->Set4415On();
  dict->Set4417Off();
  dict->Set4416Off();
  compare.Connect(owner, dict);
  dict->po_Compare = &compare;
  return dict;
}

// ---- the conversation ----

bool ct_VeskDict::HasServer() const {
  return h_Server != 0 && IsWindow(h_Server) && carriage::IsOpen(carriage::ConnectionOf(h_Server));
}

// Nothing sets h_Server again outside an initiate, so a server dropped here stays dropped unless
// Initiate runs once more.
bool ct_VeskDict::ServerLive() {
  if (h_Server != 0 && !HasServer()) h_Server = 0;
  return h_Server != 0;
}

HGLOBAL ct_VeskDict::Block() {
  // A handed-over block lives with its connection: once that is gone the
  // own block serves again.
  if (h_Block != h_OwnBlock && GlobalSize(h_Block) < kBlockBytes) h_Block = h_OwnBlock;
  return h_Block;
}

void ct_VeskDict::Initiate() {
  if (HWindow == 0) return;
  if (!s_Rendezvous.empty()) carriage::Connect(s_Rendezvous, carriage::kPeerSocketName, 0);
  // SendMessage returns only after the windows have handled the broadcast, so acknowledgements
  // sent from within it reach WMDdeAck while this flag is set. One that comes later is ignored.
  b_Initiating = true;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, HWindow, MAKELONG(a_App, a_Topic));
  b_Initiating = false;
  if (!ServerLive()) return;
  SendMessage(h_Server, carriage::TLM_SETCLIENT, HWindow, MAKELONG(0, static_cast<WORD>(HWindow)));
  // The server can go away during the send before this one, so the handle is checked again.
  if (ServerLive()) SendMessage(h_Server, carriage::TLM_RESUME, HWindow, 0);
}

void ct_VeskDict::Set4415On() {
  if (ServerLive()) SendMessage(h_Server, carriage::TLM_MARKING, HWindow, 1);
}

void ct_VeskDict::Set4417Off() {
  if (!ServerLive()) return;
  SendMessage(h_Server, carriage::TLM_BUSY, HWindow, 0);
  // i_Busy starts at 1 and is cleared only here, with a live server; MarkTerms requires it to be 0
  // before it sends a row.
  i_Busy = 0;
}

void ct_VeskDict::Set4416Off() {
  if (ServerLive()) SendMessage(h_Server, carriage::TLM_OPTION, HWindow, 0);
}

void ct_VeskDict::Close() {
  // Posted rather than sent, so closing does not wait for the other program. The handle is cleared
  // at once, and later calls find no server.
  if (ServerLive()) PostMessage(h_Server, WM_DDE_TERMINATE, HWindow, 0);
  h_Server = 0;
}

void ct_VeskDict::WMDdeAck(TMessage& msg) {
  // Only an answer to our own initiate, from the other program, for our
  // application and topic; the last one wins.
  const HWND from = static_cast<HWND>(msg.WParam);
  if (!b_Initiating || from == 0 || carriage::ConnectionOf(from) == 0) return;
  if (!AtomIs(msg.LP.Lo, kApplication) || !AtomIs(msg.LP.Hi, kTopic)) return;
  h_Server = from;
}

void ct_VeskDict::WMDdeTerminate(TMessage& msg) {
  if (h_Server != 0 && static_cast<HWND>(msg.WParam) == h_Server) h_Server = 0;
}

// The message may concern another connection, so its content is not used; ServerLive drops the
// server only if its own window or connection is gone.
void ct_VeskDict::TLMLinkClosed(TMessage&) { ServerLive(); }

void ct_VeskDict::TLMSegment(TMessage& msg) {
  if (h_Server == 0 || static_cast<HWND>(msg.WParam) != h_Server) return;
  const HGLOBAL block = static_cast<HGLOBAL>(msg.LP.Hi);
  if (block != 0 && GlobalSize(block) >= kBlockBytes) h_Block = block;
}

// ---- marking and lookups ----

void ct_VeskDict::MarkTerms(ct_Row* row, int16_t flag) {
  if (row == nullptr || !ServerLive()) return;
  KB_REQUIRE(i_Busy == 0, kb::mod::VeskDict, 187);
  const HGLOBAL block = Block();
  const std::size_t size = GlobalSize(block);
  const uint16_t length = row->GetLen();
  const uint16_t capacity = engine::RowCapacityFor(length);
  if (engine::kFlatHeaderBytes + capacity > size) return;
  pc_Block = static_cast<char*>(GlobalLock(block));
  if (pc_Block == nullptr) return;
  // The record as the length gives it, whatever room the row has now.
  std::memset(pc_Block, 0, engine::kFlatHeaderBytes + capacity);
  engine::PutFlatU16(pc_Block, row->GetFlags());
  engine::PutFlatU16(pc_Block + 2, capacity);
  engine::PutFlatU16(pc_Block + 4, length);
  std::memcpy(pc_Block + engine::kFlatHeaderBytes, row->GetText(), length);
  // The text starts right behind the header and the attributes at half the capacity, the same
  // place where TakeMarkedRow looks for them.
  std::memcpy(pc_Block + engine::kFlatHeaderBytes + capacity / 2, row->GetAttrs(), length);
  // The block is unlocked while the server works on it. Being moveable, it may have another
  // address afterwards, so it is locked anew for reading.
  GlobalUnlock(block);
  pc_Block = nullptr;
  const LRESULT answered = SendMessage(h_Server, carriage::TLM_SEGMENT, HWindow, WithBlock(flag, block));
  if (answered == 0 || !ServerLive()) return;
  pc_Block = static_cast<char*>(GlobalLock(block));
  if (pc_Block == nullptr) return;
  // The result is not needed: a record that is turned down leaves the row untouched.
  TakeMarkedRow(pc_Block, size, *row, flag);
  GlobalUnlock(block);
  pc_Block = nullptr;
}

ct_VeskDict::Text* ct_VeskDict::LookupTranslations(const char* term) {
  // Cleared first, so every early return below gives an empty text and count 0 instead of the last
  // answer.
  o_Result.Assign("");
  i_ResultCount = 0;
  if (term == nullptr || !ServerLive()) return &o_Result;
  const HGLOBAL block = Block();
  const std::size_t size = GlobalSize(block);
  const std::size_t n = std::strlen(term);
  // A cut term would be another term.
  if (n + 2 > size) return &o_Result;
  pc_Block = static_cast<char*>(GlobalLock(block));
  if (pc_Block == nullptr) return &o_Result;
  std::memcpy(pc_Block, term, n);
  pc_Block[n] = '\0';
  // The second zero is an empty string that ends the list, the form ReadAnswer expects of the
  // reply too. "house" therefore needs 5 + 2 = 7 bytes.
  pc_Block[n + 1] = '\0';
  GlobalUnlock(block);
  pc_Block = nullptr;
  const LRESULT answered = SendMessage(h_Server, carriage::TLM_LOOKUP, HWindow, WithBlock(0, block));
  if (answered == 0 || !ServerLive()) return &o_Result;
  pc_Block = static_cast<char*>(GlobalLock(block));
  if (pc_Block == nullptr) return &o_Result;
  // The reply stands in the same block that carried the term.
  i_ResultCount = ReadAnswer(pc_Block, size, o_Result);
  GlobalUnlock(block);
  pc_Block = nullptr;
  return &o_Result;
}

const char* ct_VeskDict::LookupTranslations(const char* term, int16_t& count) {
  const Text* result = LookupTranslations(term);
  // Read only after the lookup, which sets it together with the text.
  count = i_ResultCount;
  return result->GetStr();
}
