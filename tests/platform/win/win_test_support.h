// Helpers for the window-layer tests: windows that log what they receive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/win/script.h"
#include "platform/win/user.h"

namespace wintest {

// Gives the window tests a fixture whose windows write down what they receive. Make registers a
// class with a logging procedure and creates a window; the procedure ties the handle to the
// pending name at the first message, logs it under the short name from MessageName, then hands it
// to the handler set by On or to DefWindowProc. Tests read the sequence with TakeLog. Log, names
// and handlers belong to the fixture, so they start empty in every test.
inline std::string MessageName(UINT m) {
  static const std::map<UINT, std::string> names = {
      {WM_CREATE, "CREATE"}, {WM_DESTROY, "DESTROY"}, {WM_MOVE, "MOVE"}, {WM_SIZE, "SIZE"},
      {WM_ACTIVATE, "ACTIVATE"}, {WM_SETFOCUS, "SETFOCUS"}, {WM_KILLFOCUS, "KILLFOCUS"},
      {WM_ENABLE, "ENABLE"}, {WM_SETTEXT, "SETTEXT"}, {WM_GETTEXT, "GETTEXT"}, {WM_PAINT, "PAINT"},
      {WM_CLOSE, "CLOSE"}, {WM_ERASEBKGND, "ERASEBKGND"}, {WM_SHOWWINDOW, "SHOWWINDOW"},
      {WM_SETCURSOR, "SETCURSOR"}, {WM_MOUSEACTIVATE, "MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "POSCHANGING"}, {WM_WINDOWPOSCHANGED, "POSCHANGED"}, {WM_NCCREATE, "NCCREATE"},
      {WM_NCDESTROY, "NCDESTROY"}, {WM_NCHITTEST, "NCHITTEST"}, {WM_NCACTIVATE, "NCACTIVATE"},
      {WM_KEYDOWN, "KEYDOWN"}, {WM_KEYUP, "KEYUP"}, {WM_CHAR, "CHAR"}, {WM_DEADCHAR, "DEADCHAR"},
      {WM_SYSKEYDOWN, "SYSKEYDOWN"}, {WM_SYSKEYUP, "SYSKEYUP"}, {WM_SYSCHAR, "SYSCHAR"},
      {WM_SYSDEADCHAR, "SYSDEADCHAR"}, {WM_COMMAND, "COMMAND"}, {WM_SYSCOMMAND, "SYSCOMMAND"},
      {WM_TIMER, "TIMER"}, {WM_HSCROLL, "HSCROLL"}, {WM_VSCROLL, "VSCROLL"}, {WM_MOUSEMOVE, "MOUSEMOVE"},
      {WM_LBUTTONDOWN, "LBUTTONDOWN"}, {WM_LBUTTONUP, "LBUTTONUP"}, {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "RBUTTONDOWN"}, {WM_RBUTTONUP, "RBUTTONUP"}, {WM_PARENTNOTIFY, "PARENTNOTIFY"},
      {WM_NCMOUSEMOVE, "NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "NCLBUTTONUP"},
      {WM_IME_REPORT, "IME_REPORT"}, {WM_QUIT, "QUIT"},
  };
  auto it = names.find(m);
  if (it != names.end()) return it->second;
  if (m >= WM_USER) return "USER+" + std::to_string(m - WM_USER);
  return "0x" + std::to_string(m);
}

// Every test starts from a fresh layer; waiting for input nobody gives is a
// test failure, never a hang.
class WinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetForTest();
    // Each stall is counted; it fails the test unless expectStall was set beforehand, and such a
    // test can read stalls.
    win::SetStallHandler([this](const char* what) {
      ++stalls;
      if (!expectStall) ADD_FAILURE() << "stalled: " << what;
    });
  }
  void TearDown() override { win::ResetForTest(); }

  // Registers the class "Log" once: every window of it logs "name:MESSAGE"
  // (messages in `quiet` are not logged), then runs its handler or DefWindowProc.
  HWND Make(const std::string& name, DWORD style, HWND parent = 0, RECT r = RECT{10, 10, 210, 160},
            UINT classStyle = 0) {
    // One class for each class style, since a class has one style for all its windows: style 0
    // gives Log0.
    std::string cls = "Log" + std::to_string(classStyle);
    WNDCLASS wc;
    wc.style = classStyle;
    wc.lpszClassName = cls.c_str();
    wc.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      // The log needs a name while CreateWindow is still running and the caller has no handle yet.
      // A window that has its name already, such as a parent being notified, leaves the pending
      // one alone.
      if (!names.count(h) && !pendingName.empty()) {
        names[h] = pendingName;
        pendingName.clear();
      }
      std::string who = names.count(h) ? names[h] : "?";
      if (!quiet.count(m)) log.push_back(who + ":" + MessageName(m));
      auto it = handlers.find({h, m});
      // The handler runs in place inside the map, so it must not set a new one for the same window
      // and message while it runs. It is called after the log entry, so a handled message is
      // logged too.
      if (it != handlers.end()) return it->second(h, m, w, l);
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(&wc);  // fails harmlessly when it exists
    pendingName = name;
    HWND h = CreateWindow(cls.c_str(), name.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          parent, 0, 0, nullptr);
    return h;
  }

  // The window being created takes its name at its first message.
  void On(HWND h, UINT m, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> f) { handlers[{h, m}] = std::move(f); }
  std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  // Entries stay when a window is destroyed, so its last messages still carry the name.
  std::map<HWND, std::string> names{};
  std::string pendingName{};
  std::vector<std::string> log{};
  std::set<UINT> quiet = {WM_GETMINMAXINFO, WM_NCHITTEST, WM_SETCURSOR, WM_GETTEXT, WM_ERASEBKGND};
  std::map<std::pair<HWND, UINT>, std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>> handlers{};
  int stalls = 0;
  bool expectStall = false;
  win::ScriptedUser user{};
};

}  // namespace wintest
