// Windows and frames for driving the carriage from a test or a fuzz
// target: a window of a plain class, a window that records what reaches it,
// an atom's text, and the initiate frame a peer broadcasts. Free of the test
// framework so the fuzz targets can use it too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/carriage/carriage.h"
#include "platform/carriage/frame.h"
#include "platform/carriage/log.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_atoms.h"
#include "platform/win/kernel_global.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace carriagetest {

// A fresh window layer and carriage whose notes are kept, not printed;
// returns the shared blocks in use, for the check that none is left behind.
inline size_t FreshCarriage() {
  carriage::ResetForTest();
  win::ResetForTest();
  carriage::ClearNotes();
  carriage::SetNoteSink([](const std::string&) {});
  return win::GlobalBlockCount();
}

// A window of className (registered on first use, its procedure the
// default one); parent 0 with WS_POPUP makes a top-level window.
inline HWND CreatePlainWindow(const char* className, DWORD style, HWND parent, int size) {
  WNDCLASS probe;
  if (!GetClassInfo(0, className, &probe)) {
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    wc.lpszClassName = className;
    RegisterClass(&wc);
  }
  return CreateWindow(className, "", style, 0, 0, size, size, parent, 0, 0, nullptr);
}

// A window that keeps what reaches it as Records; handler answers.
template <class Record>
struct RecordingWindow {
  HWND hwnd = 0;
  std::vector<Record> got{};
  std::function<LRESULT(UINT, WPARAM, LPARAM)> handler{};

  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Record& r : got) out.push_back(r.message);
    return out;
  }
  bool Got(UINT message) const {
    for (const Record& r : got)
      if (r.message == message) return true;
    return false;
  }
};

inline std::string AtomText(ATOM a) {
  char name[256];
  const UINT n = GlobalGetAtomName(a, name, sizeof name);
  return std::string(name, n);
}

// The initiate a peer broadcasts from its window senderWindow.
inline carriage::Frame InitiateFrame(uint32_t sequence, HWND senderWindow, const std::string& app,
                                     const std::string& topic) {
  carriage::Frame f;
  f.kind = carriage::FrameKind::Send;
  f.message = WM_DDE_INITIATE;
  f.sequence = sequence;
  f.target = carriage::Ref{carriage::RefKind::Broadcast, HWND_BROADCAST};
  f.wParam = carriage::Ref{carriage::RefKind::SenderWindow, senderWindow};
  f.app = app;
  f.topic = topic;
  return f;
}

}  // namespace carriagetest
