// Frames from another program, as the carriage reads them. The input is a
// run of records (u16 length, then a frame without its length field), or,
// when it starts with 'R', bytes for the stream as they are.
//
// Each input meets the same conversation: a peer that initiated, and our
// window W and block B (100 bytes) it was given; window X and the other
// top-level window Y were never given to it. In a record's references, a
// receiver's window 1 stands for W, 2 for X, 3 for Y, and a receiver's
// block 1 for B.
//
// Checks: X and Y get nothing but broadcasts of the initiate; W gets only
// messages the link carries; B keeps its size; every frame we write back
// reads as well-formed; and the end of the conversation leaves no block of
// ours behind.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/endpoint.h"
#include "platform/carriage/frame.h"
#include "platform/carriage/carriage_windows.h"
#include "platform/carriage/log.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace {

using namespace carriage;

class AnyConversation final : public FrameContext {
 public:
  bool OwnWindow(HWND) const override { return true; }
  bool OwnBlock(HGLOBAL, uint32_t) const override { return true; }
};

struct Window {
  HWND hwnd = 0;
  int link = 0;   // link messages other than the initiate
  int other = 0;  // messages the link does not carry, sent by the carriage
};

Window* g_W = nullptr;
HGLOBAL g_B = 0;

HWND Make(Window* w, DWORD style, HWND parent) {
  w->hwnd = carriagetest::CreatePlainWindow("FuzzWindow", style, parent, 1);
  SetWindowProc(w->hwnd, [w](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m >= 0x4400 && m <= 0x44FF) {
      ++w->link;
      if (ShapeOf(m) == nullptr) ++w->other;
    } else if (m >= WM_DDE_FIRST && m <= WM_DDE_LAST && m != WM_DDE_INITIATE) {
      ++w->link;
      if (ShapeOf(m) == nullptr) ++w->other;
    }
    if (w == g_W && m == WM_DDE_INITIATE && ConnectionOf(wp) != 0) {
      PostMessage(wp, TLM_CONNECTED, h, 0);
      PostMessage(wp, TLM_SHOWTERM, h, MAKELONG(0, g_B));
    }
    return DefWindowProc(h, m, wp, lp);
  });
  return w->hwnd;
}

void Patch(std::vector<uint8_t>& body, size_t at, const Window& w, const Window& x, const Window& y) {
  if (body.size() < at + 4 || body[at + 3] != 0) return;
  const uint8_t kind = body[at + 2];
  const uint16_t id = static_cast<uint16_t>(body[at] | body[at + 1] << 8);
  uint16_t to = 0;
  if (kind == static_cast<uint8_t>(RefKind::ReceiverWindow)) to = id == 1 ? w.hwnd : id == 2 ? x.hwnd : id == 3 ? y.hwnd : 0;
  if (kind == static_cast<uint8_t>(RefKind::ReceiverBlock) && id == 1) to = g_B;
  if (to == 0) return;
  body[at] = static_cast<uint8_t>(to);
  body[at + 1] = static_cast<uint8_t>(to >> 8);
}

void CheckOurFrames(Endpoint& raw) {
  std::vector<uint8_t> in;
  raw.Read(in);
  size_t at = 0;
  AnyConversation any;
  while (auto len = DeclaredLength(in.data() + at, in.size() - at)) {
    FUZZ_CHECK(at + 4 + *len <= in.size());
    std::string why;
    FUZZ_CHECK(ReadFrame(in.data() + at + 4, *len, any, &why).has_value());
    at += 4 + *len;
  }
  FUZZ_CHECK(at == in.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  ResetForTest();
  win::ResetForTest();
  SetNoteSink([](const std::string&) {});
  const size_t blocksBefore = win::GlobalBlockCount();

  auto [near, raw] = MakeLoopbackPair();
  const ConnectionId id = Adopt(std::move(near), true);
  Window w, x, y, hidden;
  g_W = &w;
  g_B = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, 100);
  Make(&w, WS_POPUP, 0);
  Make(&y, WS_POPUP, 0);
  Make(&hidden, WS_POPUP, 0);
  Make(&x, WS_CHILD, hidden.hwnd);

  raw->Write(EncodeFrame(carriagetest::InitiateFrame(1, 0x0C01, "Vandelix", "BackgroundSearch")));
  win::RunPending();
  CheckOurFrames(*raw);
  w.link = y.link = x.link = 0;

  fuzz::Input input(data, size);
  if (size > 0 && data[0] == 'R') {
    input.Byte();
    const std::string rest = input.Rest();
    raw->Write(std::vector<uint8_t>(rest.begin(), rest.end()));
    win::RunPending();
    CheckOurFrames(*raw);
  } else {
    while (!input.Empty()) {
      const uint16_t len = input.Word();
      std::string bytes;
      for (uint16_t i = 0; i < len && !input.Empty(); ++i) bytes += static_cast<char>(input.Byte());
      std::vector<uint8_t> body(bytes.begin(), bytes.end());
      for (size_t at : {8u, 12u, 20u}) Patch(body, at, w, x, y);
      const uint32_t n = static_cast<uint32_t>(body.size());
      const uint8_t length[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                                 static_cast<uint8_t>(n >> 24)};
      body.insert(body.begin(), length, length + 4);
      raw->Write(body);
      win::RunPending();
      CheckOurFrames(*raw);
      if (!IsOpen(id)) break;
    }
  }
  FUZZ_CHECK(x.link == 0);
  FUZZ_CHECK(y.link == 0);
  FUZZ_CHECK(w.other == 0);
  FUZZ_CHECK(GlobalSize(g_B) == 100);

  GlobalFree(g_B);
  ResetForTest();
  win::ResetForTest();
  FUZZ_CHECK(win::GlobalBlockCount() == blocksBefore);
  SetNoteSink({});
  return 0;
}
