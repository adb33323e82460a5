// A lookup with its 4 KB block through the link's carriage: to a window in
// the same program (the peer), through a loopback pair, and to a second
// process over the socket.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "bench_support.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/carriage/messages.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

using namespace carriage;

// All three benchmarks time the same synchronous lookup message, whose block carries the word out
// and the answer back; only the route to the server window differs. For the loopback and socket
// routes, an initiate is broadcast first, the listener replies with the server's handle, and the
// frame stores it for the lookups. The in-process route uses the server handle directly. Window
// and connection state is global, so each run resets it before creating windows and again at its
// end.
LRESULT Answer(HGLOBAL block) {
  auto* p = static_cast<char*>(GlobalLock(block));
  // Strings separated by NULs. The literal's own terminator adds a second NUL at the end, so 6 + 5
  // + 9 + 1 = 21 bytes are copied.
  static const char kAnswer[] = "house\0home\0building\0";
  std::memcpy(p, kAnswer, sizeof kAnswer);
  GlobalUnlock(block);
  return 1;
}

HWND Window(const char* cls, WNDPROC proc, DWORD style = WS_POPUP, HWND parent = 0) {
  WNDCLASS wc;
  wc.lpfnWndProc = std::move(proc);
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  return CreateWindow(cls, "", style, 0, 0, 0, 0, parent, 0, 0, nullptr);
}

HWND g_Server = 0;

// The peer's two windows: one answers initiates, one looks up.
void MakePeer(HWND parent) {
  // With a parent the windows become its children, which places them under the root that the
  // loopback's far side broadcasts to.
  const DWORD style = parent == 0 ? WS_POPUP : WS_CHILD;
  g_Server = Window("BenchServer", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == TLM_LOOKUP) return Answer(HIWORD(static_cast<DWORD>(l)));
    return DefWindowProc(h, m, w, l);
  }, style, parent);
  Window("BenchListener", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // Answers only initiates whose sender belongs to a connection, so a local window's broadcast
    // gets no reply.
    if (m == WM_DDE_INITIATE && ConnectionOf(w) != 0) SendMessage(w, WM_DDE_ACK, g_Server, l);
    return DefWindowProc(h, m, w, l);
  }, style, parent);
}

HWND Initiate(HWND frame, HWND* server) {
  const ATOM app = GlobalAddAtom("Vandelix");
  // SendMessage returns after the receivers have handled the message, so an acknowledgement has
  // already reached the frame when the atom is deleted and the handle read. A topic of 0 asks for
  // any topic.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, frame, MAKELONG(app, 0));
  GlobalDeleteAtom(app);
  return *server;
}

HWND g_Ack = 0;
HWND MakeFrame() {
  return Window("BenchFrame", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_DDE_ACK) g_Ack = w;
    return DefWindowProc(h, m, w, l);
  });
}

void Lookups(benchmark::State& state, HWND server, HWND client) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kTextBlockSize);
  for (auto _ : state) {
    // Written again in each pass because the answer has overwritten the word in the same block.
    // The 5 bytes include the NUL.
    auto* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, "Haus", 5);
    GlobalUnlock(block);
    benchmark::DoNotOptimize(SendMessage(server, TLM_LOOKUP, client, MAKELONG(0, block)));
  }
  GlobalFree(block);
}

void Fresh() {
  ResetForTest();
  win::ResetForTest();
  SetNoteSink([](const std::string&) {});
}

void BM_LookupInProcess(benchmark::State& state) {
  Fresh();
  MakePeer(0);
  const HWND frame = MakeFrame();
  Lookups(state, g_Server, frame);
  Fresh();
}
BENCHMARK(BM_LookupInProcess);

void BM_LookupLoopback(benchmark::State& state) {
  Fresh();
  const LoopbackPair pair = OpenLoopback();
  const HWND root = Window("BenchRoot", [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); });
  SetBroadcastRoot(pair.farSide, root);
  MakePeer(root);
  const HWND frame = MakeFrame();
  const HWND server = Initiate(frame, &g_Ack);
  if (server == 0) state.SkipWithError("no answer to the initiate");
  Lookups(state, server, frame);
  Fresh();
}
BENCHMARK(BM_LookupLoopback);

void BM_LookupSocket(benchmark::State& state) {
  Fresh();
  bench::TempDir dir("carriage-bench");
  // The child serves lookups until its connection closes, then leaves through _exit, so its copy
  // of the temporary directory object is not destroyed under the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    Fresh();
    MakePeer(0);
    OnClosed([](ConnectionId) { PostQuitMessage(0); });
    if (!Listen(dir.Path(), "vandelix.sock")) ::_exit(3);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
    ::_exit(0);
  }
  const ConnectionId id = Connect(dir.Path(), "vandelix.sock", 10000);
  const HWND frame = MakeFrame();
  const HWND server = id != 0 ? Initiate(frame, &g_Ack) : 0;
  if (server == 0) state.SkipWithError("no peer process");
  if (server != 0) Lookups(state, server, frame);
  // Must come before the wait: closing the connection makes the child post its quit message and
  // end its loop.
  Close(id);
  int status = 0;
  ::waitpid(child, &status, 0);
  Fresh();
}
BENCHMARK(BM_LookupSocket);

}  // namespace
