// A small peer program for the socket tests: answers initiates for
// "Vandelix", looks words up, marks posted rows, and misbehaves on request
// (the word "die" kills it mid-Send, "hang" keeps it from answering for one
// seconds).
//
//   carriage_test_peer <rendezvous dir> serve     listen on vandelix.sock
//   carriage_test_peer <rendezvous dir> announce  also announce to every editor
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/carriage/carriage.h"
#include "platform/carriage/messages.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

using namespace carriage;

// Filled in main before Listen opens the socket, because ListenerProc and MarkRow name this window
// as the sender of their answers.
HWND g_Server = 0;

std::string AtomText(ATOM a) {
  char name[256];
  return std::string(name, GlobalGetAtomName(a, name, sizeof name));
}

// Answers in the caller's block: "cat" is overwritten with "cat (en)" and the result is 1. A block
// that cannot be locked gives 0.
LRESULT Lookup(HGLOBAL block) {
  auto* p = static_cast<char*>(GlobalLock(block));
  if (p == nullptr) return 0;
  // The block's size bounds the search, as the text may come without a NUL.
  const std::string word(p, strnlen(p, GlobalSize(block)));
  if (word == "die") ::kill(::getpid(), SIGKILL);
  if (word == "hang") std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string answer = word + " (en)";
  std::memcpy(p, answer.c_str(), answer.size() + 1);
  p[answer.size() + 1] = '\0';
  GlobalUnlock(block);
  return 1;
}

// Bytes 2 and 3 of the row hold its capacity, low byte first, and two halves of capacity / 2 bytes
// follow from byte 6. With capacity 100 the row needs 106 bytes and the mark goes to byte 56. A
// row that fails the check is still posted back, unmarked, so the client gets its answer.
void MarkRow(HWND client, HGLOBAL block) {
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  if (p == nullptr) return;
  const unsigned capacity = p[2] | p[3] << 8;
  // The capacity comes from the sender, so it is held against the block's real size. With capacity
  // 0 the mark would land at byte 6, past the end of a six-byte block.
  if (6u + capacity <= GlobalSize(block) && capacity >= 2) {
    p[1] |= 0xC0;                 // searched, found
    p[6 + capacity / 2] |= 0x84;  // the first character starts a term
  }
  GlobalUnlock(block);
  PostMessage(client, TLM_SEGRESULT, g_Server, MAKELONG(1, block));
}

LRESULT ServerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  const HGLOBAL block = HIWORD(static_cast<DWORD>(l));
  switch (m) {
    case TLM_LOOKUP:
      return Lookup(block);
    case TLM_SEGMENT:
      MarkRow(w, block);
      return 0;
    case TLM_LINKCLOSED:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(h, m, w, l);
  }
}

LRESULT ListenerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // In announce mode the listener is itself the sender of the broadcast; w == h keeps it from
  // answering its own initiate.
  if (m != WM_DDE_INITIATE || AtomText(LOWORD(static_cast<DWORD>(l))) != "Vandelix" || w == h) {
    return DefWindowProc(h, m, w, l);
  }
  const ATOM app = GlobalAddAtom("Vandelix");
  const ATOM topic = GlobalAddAtom(AtomText(HIWORD(static_cast<DWORD>(l))).c_str());
  SendMessage(w, WM_DDE_ACK, g_Server, MAKELONG(app, topic));
  // SendMessage returns after the receiver has handled the message, so the names are no longer
  // needed.
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  return 0;
}

HWND Make(const char* cls, WNDPROC proc) {
  WNDCLASS wc;
  wc.lpfnWndProc = std::move(proc);
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindow(cls, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

}  // namespace

// Exits with 2 when arguments are missing, 3 when it cannot listen and 0 once the message loop has
// ended. A mode other than "announce" just listens.
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string dir = argv[1];
  const std::string mode = argv[2];
  const HWND listener = Make("PeerListener", ListenerProc);
  g_Server = Make("PeerServer", ServerProc);
  OnClosed([](ConnectionId) { PostQuitMessage(0); });
  if (!Listen(dir, kPeerSocketName)) return 3;
  if (mode == "announce") {
    // The connections have to exist before the broadcast below, which would otherwise not reach
    // these editors.
    for (const std::string& name : SocketsIn(dir, kEditorSocketPrefix)) Connect(dir, name, 0);
    const ATOM app = GlobalAddAtom("Vandelix");
    const ATOM topic = GlobalAddAtom("CorvaneTerminologyImport");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, listener, MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  ResetForTest();
  return 0;
}
