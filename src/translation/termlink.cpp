// The link object, its conversations and the background search.
#include "translation/termlink.h"

#include <cstring>
#include <memory>

#include "engine/rowitems.h"
#include "kelbrin/assert.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_exec.h"
#include "platform/win/kernel_global.h"
#include "platform/win/user.h"

using namespace carriage;

namespace {

// The one link object of the program: StartUp makes it, repeated calls change nothing, and Get may
// be used only until ShutDown.
std::unique_ptr<ct_TermLink> g_TheLink{};

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
// How long a started program gets to open its socket.
constexpr DWORD kStartWaitMs = 5000;

// Attribute bits whose runs keep their start mark whatever the peer says.
constexpr uint8_t kOwnRunAttrs = 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40;

// A window without a connection belongs to this program, which is how its own broadcasts and
// answers are told from the other program's.
bool FromOtherProgram(HWND window) { return window != 0 && ConnectionOf(window) != 0; }

bool AtomIs(ATOM atom, const char* name) {
  char text[kMaxAtomName + 1] = {};
  const UINT n = GlobalGetAtomName(atom, text, sizeof text);
  return n == std::strlen(name) && strcasecmp(text, name) == 0;
}

}  // namespace

ct_TermLink::ct_TermLink() {
  a_App = GlobalAddAtom("Vandelix");
  a_SearchTopic = GlobalAddAtom("BackgroundSearch");
  // The same name added again gives the same atom with a higher count, so the destructor's two
  // deletes are balanced.
  a_ImportApp = GlobalAddAtom("Vandelix");
  a_ImportTopic = GlobalAddAtom("CorvaneTerminologyImport");
  h_Blocks[0] = GlobalAlloc(kBlockFlags, kRowBlockBytes);
  h_Blocks[1] = GlobalAlloc(kBlockFlags, kTextBlockBytes);
  h_Blocks[2] = GlobalAlloc(kBlockFlags, kTextBlockBytes);
}

ct_TermLink::~ct_TermLink() {
  for (ATOM a : {a_App, a_SearchTopic, a_ImportApp, a_ImportTopic})
    if (a != 0) GlobalDeleteAtom(a);
  for (HGLOBAL& h : h_Blocks) {
    if (h != 0) GlobalFree(h);
    h = 0;
  }
}

void ct_TermLink::StartUp() {
  if (!g_TheLink) g_TheLink = std::make_unique<ct_TermLink>();
}

void ct_TermLink::ShutDown() { g_TheLink.reset(); }

ct_TermLink& ct_TermLink::Get() {
  KB_REQUIRE(g_TheLink != nullptr, kb::mod::TermLink, 40);
  return *g_TheLink;
}

HGLOBAL ct_TermLink::GetBlock(int which) const {
  return which >= 0 && which < kBlockCount ? h_Blocks[which] : HGLOBAL{0};
}

// ---- set-up ----

void ct_TermLink::SetProgramPath(const char* dir) {
  s_ProgramDir = dir != nullptr ? dir : "";
  // The path stays in block 0 only until SendSegment writes a row over it.
  PutText(h_Blocks[0], s_ProgramDir.c_str(), false);
}

void ct_TermLink::SetStartOptions(uint16_t mode, uint16_t number, const char* text) {
  u_StartMode = mode;
  u_StartNumber = number;
  // Only the pointer is kept, so the text must live for as long as StartArguments may still read
  // it.
  pc_StartText = text;
}

bool ct_TermLink::SetRendezvous(const std::string& dir) {
  std::string why;
  if (!OpenRendezvous(dir, &why)) return false;
  // Kept before Listen, so ConnectPeerSocket can still use the directory when listening fails.
  s_Rendezvous = dir;
  return Listen(dir, EditorSocketName());
}

void ct_TermLink::SetNoLinkText(const std::string& text) { s_NoLinkText = text; }

std::vector<std::string> ct_TermLink::StartArguments() const {
  // The name is appended without a separator, so the directory must end in one. Number 3 and mode
  // 1 add -F3 and -S; number 0 adds nothing.
  std::vector<std::string> argv{s_ProgramDir + "vandelix", "-j"};
  if (u_StartNumber != 0) argv.push_back("-F" + std::to_string(u_StartNumber));
  if (u_StartMode == 2) argv.push_back(std::string("-M") + (pc_StartText != nullptr ? pc_StartText : ""));
  if (u_StartMode == 1) argv.push_back("-S");
  return argv;
}

// ---- the background-search conversation ----

void ct_TermLink::Initiate(HWND window, ATOM app, ATOM topic) {
  // SendMessage returns only after the broadcast has been handled, so answers come while
  // h_Initiating is set, and OnAck can ignore those that come at other times.
  h_Initiating = window;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, window, MAKELONG(app, topic));
  h_Initiating = 0;
}

void ct_TermLink::ConnectPeerSocket(DWORD waitMs) {
  if (!s_Rendezvous.empty()) carriage::Connect(s_Rendezvous, kPeerSocketName, waitMs);
}

bool ct_TermLink::StartProgram() { return WinExecArgv(StartArguments(), SW_MINIMIZE) >= 32; }

void ct_TermLink::ShowNoLink() { MessageBox(0, s_NoLinkText.c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK); }

void ct_TermLink::Connect(HWND window, int mayStart) {
  // The broadcast runs message handlers, which can lead back here through OnInitiate; the guard
  // turns that call away.
  if (u_ConnectGuard != 0) return;
  u_ConnectGuard = 1;
  // A program already running is tried first, without a wait. Only if none answers and mayStart
  // allows it is one started, which then gets up to 5000 ms to open its socket before the second
  // initiate.
  ConnectPeerSocket(0);
  Initiate(window, a_App, a_SearchTopic);
  if (!HasServer() && mayStart != 0) {
    if (!StartProgram()) {
      ShowNoLink();
      u_ConnectGuard = 0;
      return;
    }
    ConnectPeerSocket(kStartWaitMs);
    Initiate(window, a_App, a_SearchTopic);
  }
  u_ConnectGuard = 0;
  if (HasServer()) {
    PostMessage(h_Server, TLM_CONNECTED, window, 0);
    PostMessage(h_Server, TLM_RESUME, window, 0);
  } else if (mayStart == 0) {
    ShowNoLink();
  }
}

bool ct_TermLink::OnInitiate(HWND frame, WPARAM from, LPARAM atoms) {
  const DWORD a = static_cast<DWORD>(atoms);
  // The low word names the application and the high word the topic. The import topic serves here
  // as the sign to open the search conversation.
  if (!AtomIs(LOWORD(a), "Vandelix") || !AtomIs(HIWORD(a), "CorvaneTerminologyImport")) return false;
  // Our own import dialog broadcasts the same initiate: only the other
  // program's announcement opens the conversation.
  if (!FromOtherProgram(from) || HasServer()) return false;
  Connect(frame, 0);
  return HasServer();
}

void ct_TermLink::OnAck(WPARAM server, LPARAM) {
  // Only an answer to our own initiate, from the other program, names the
  // server; the last one wins.
  if (h_Initiating == 0 || !FromOtherProgram(server)) return;
  h_Server = server;
}

void ct_TermLink::OnTerminate() { h_Server = 0; }

bool ct_TermLink::ServerLive() {
  // A handle is forgotten when its window is gone or its connection has closed. Both servers are
  // tested, though the result speaks only for the search server. HasServer makes the same test for
  // that one without changing anything.
  if (h_Server != 0 && (!IsWindow(h_Server) || !IsOpen(ConnectionOf(h_Server)))) h_Server = 0;
  if (h_ImportServer != 0 && (!IsWindow(h_ImportServer) || !IsOpen(ConnectionOf(h_ImportServer))))
    h_ImportServer = 0;
  return h_Server != 0;
}

bool ct_TermLink::HasServer() const {
  return h_Server != 0 && IsWindow(h_Server) && IsOpen(ConnectionOf(h_Server));
}

void ct_TermLink::Disconnect() {
  // ServerLive also drops a dead import server, so the plain test further down is enough.
  if (ServerLive()) {
    PostMessage(h_Server, TLM_CLOSING, h_Client, 0);
    PostMessage(h_Server, TLM_CLOSED, h_Client, 0);
    PostMessage(h_Server, WM_DDE_TERMINATE, h_Client, 0);
    h_Server = 0;
  }
  if (h_ImportServer != 0) {
    PostMessage(h_ImportServer, WM_DDE_TERMINATE, h_ImportClient, 0);
    h_ImportServer = 0;
  }
}

// ---- the active client ----

int ct_TermLink::SetActiveClient(HWND w) {
  if (w == h_Client) return 0;
  const HWND previous = h_Client;
  if (previous != 0) {
    // Must run before h_Client changes, since it tells the server about the old client.
    ReleaseClient();
    if (IsWindow(previous)) SendMessage(previous, kClientLost, 0, 0);
  }
  h_Client = w;
  if (ServerLive()) SendMessage(h_Server, TLM_SETCLIENT, w, MAKELONG(0, w));
  return 1;
}

void ct_TermLink::ClearActiveClient(HWND dying) {
  if (!ServerLive()) {
    if (dying != 0 && dying == h_Client) h_Client = 0;
    return;
  }
  if (h_Client != 0) ReleaseClient();
  h_Client = 0;
  // Asked again because the link may have ended during the send above.
  if (ServerLive()) SendMessage(h_Server, TLM_SETCLIENT, 0, 0);
}

void ct_TermLink::ReleaseClient() {
  // The last parameter is 0 here and 1 in PostSearchReady. This one is sent, not posted, so it
  // goes out while h_Client still names the client being released.
  if (ServerLive()) SendMessage(h_Server, TLM_SEARCHNEXT, h_Client, 0);
}

void ct_TermLink::PostSearchReady() {
  if (ServerLive() && h_Client != 0) PostMessage(h_Server, TLM_SEARCHNEXT, h_Client, 1);
}

// ---- background search ----

bool ct_TermLink::SendSegment(const ct_Row& row, int flag) {
  if (!ServerLive()) return false;
  KB_REQUIRE(h_Client != 0, kb::mod::TermLink, 250);
  // Six bytes hold flags, capacity and length, two each, and the row's capacity comes on top: 200
  // needs 206 bytes.
  if (6u + row.GetCapacity() > GlobalSize(h_Blocks[0])) return false;
  void* block = GlobalLock(h_Blocks[0]);
  if (block == nullptr) return false;
  row.WriteFlat(block);
  GlobalUnlock(h_Blocks[0]);
  return PostMessage(h_Server, TLM_SEGMENT, h_Client, MAKELONG(static_cast<WORD>(flag), h_Blocks[0])) != 0;
}

ct_TermLink::RowAnswer ct_TermLink::ReadSegment(ct_Row& row) {
  KB_REQUIRE(h_Client != 0, kb::mod::TermLink, 270);
  const auto* block = static_cast<const uint8_t*>(GlobalLock(h_Blocks[0]));
  RowAnswer answer = RowAnswer::kRefused;
  // The record is checked before a field is read, as its sizes decide where the reads below go.
  if (block != nullptr && engine::CheckFlatRecord(block, GlobalSize(h_Blocks[0])) == engine::FlatCheck::kOk) {
    const uint16_t flags = engine::GetFlatU16(block);
    // The attributes start behind the six header bytes and half the capacity: 200 gives offset
    // 106.
    const uint16_t capacity = engine::GetFlatU16(block + 2);
    const uint16_t length = engine::GetFlatU16(block + 4);
    // The attributes are matched one to one, so an answer for a row whose length has changed
    // meanwhile is refused.
    if (length == row.GetLen()) {
      // Only the hit marks are the peer's to set: the state, folding,
      // marker, tag and compare bits stay ours.
      const uint8_t* peer = block + 6 + capacity / 2;
      uint8_t* attrs = row.GetAttrs();
      for (uint16_t i = 0; i < length; ++i) {
        const uint8_t old = attrs[i];
        const bool ownStart = (old & kRunStartAttr) != 0 && (old & kOwnRunAttrs) != 0;
        const bool hit = (peer[i] & kHitAttr) != 0;
        // Both bits are cleared and built anew: a start mark that belonged only to an old hit
        // goes, one of our own runs stays, and the peer adds one only where it also sets a hit.
        uint8_t now = old & static_cast<uint8_t>(~(kHitAttr | kRunStartAttr));
        if (hit) now |= kHitAttr;
        if (ownStart || (hit && (peer[i] & kRunStartAttr) != 0)) now |= kRunStartAttr;
        attrs[i] = now;
      }
      row.u_Flags = static_cast<uint16_t>((row.u_Flags & ~kHitFlags) | (flags & kHitFlags));
      answer = RowAnswer::kTaken;
    }
  }
  if (block != nullptr) GlobalUnlock(h_Blocks[0]);
  // A row that cannot be taken still counts as searched, so the search
  // moves on instead of handing the same segment over for ever.
  if (answer == RowAnswer::kRefused) row.u_Flags |= kSearchedFlag;
  return answer;
}
