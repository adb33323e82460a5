// Helpers for the carriage tests: windows that keep what they receive and
// answer through a handler, shared blocks with text in them, and a fresh
// window layer and carriage for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "carriage_windows.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/carriage/messages.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace carriagetest {

struct Received {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// A window of one side; handler answers the link's messages.
using Side = RecordingWindow<Received>;

// parent 0: a top-level window; else a child of parent.
inline std::unique_ptr<Side> MakeSide(HWND parent = 0) {
  auto side = std::make_unique<Side>();
  side->hwnd = CreatePlainWindow("CarriageTestWindow", parent == 0 ? WS_POPUP : WS_CHILD, parent, 10);
  Side* s = side.get();
  SetWindowProc(side->hwnd, [s](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (carriage::ShapeOf(m) == nullptr && m != WM_USER + 99) return DefWindowProc(h, m, w, l);
    s->got.push_back(Received{m, w, l});
    return s->handler ? s->handler(m, w, l) : 0;
  });
  return side;
}

inline HGLOBAL SharedBlock(DWORD size, const std::string& bytes = {}) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (h != 0 && !bytes.empty()) {
    auto* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), size));
    GlobalUnlock(h);
  }
  return h;
}

inline std::string BlockBytes(HGLOBAL h, size_t n) {
  const auto* p = static_cast<const char*>(GlobalLock(h));
  if (p == nullptr) return "<no block>";
  std::string out(p, std::min<size_t>(n, GlobalSize(h)));
  GlobalUnlock(h);
  return out;
}

inline void WriteBytes(HGLOBAL h, const std::string& bytes) {
  auto* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
}

inline bool NotesMention(const std::string& text) {
  for (const std::string& n : carriage::RecentNotes())
    if (n.find(text) != std::string::npos) return true;
  return false;
}

// A fresh window layer and carriage; notes are kept, not printed.
class CarriageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t_Blocks = FreshCarriage();
  }
  void TearDown() override {
    for (HGLOBAL h : t_Own) GlobalFree(h);
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink({});
    EXPECT_EQ(win::GlobalBlockCount(), t_Blocks) << "blocks left behind";
  }
  HGLOBAL Block(DWORD size, const std::string& bytes = {}) {
    HGLOBAL h = SharedBlock(size, bytes);
    t_Own.push_back(h);
    return h;
  }

  std::vector<HGLOBAL> t_Own{};
  size_t t_Blocks = 0;
};

}  // namespace carriagetest
