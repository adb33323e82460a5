// Control of the window layer for tests and for the desktop program: the
// clock, the scripted user, and the record of what a user would have seen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win/keyboard_layout.h"
#include "platform/win/user.h"

namespace win {

struct BoxShown {
  HWND owner = 0;
  std::string text{};
  std::string caption{};
  UINT flags = 0;
  int answer = 0;
};

struct HelpCall {
  HWND hwnd = 0;
  std::string file{};
  UINT command = 0;
  DWORD data = 0;
};

// What a user would have seen or heard.
struct Record {
  std::vector<UINT> beeps{};
  std::vector<BoxShown> boxes{};
  std::vector<HelpCall> help{};
  // The 3-D control library's calls in order ("Ctl3dRegister", ...); they
  // change nothing else.
  std::vector<std::string> ctl3d{};
};

// Called when the program would wait for input that nothing will give.
// The default handler reports and ends the process (a test never hangs);
// when a handler returns, the waiting call gives up: GetMessage returns
// FALSE as if WM_QUIT had arrived, MessageBox returns 0.
using StallHandler = std::function<void(const char* what)>;
void SetStallHandler(StallHandler handler);

// The desktop program's source of real input: Wait blocks up to the given
// milliseconds (-1 = no limit) and injects what arrived through the Inject
// functions below; returns false when nothing will ever arrive.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual bool Wait(int timeoutMs) = 0;
};
void SetInputSource(InputSource* source);

// Destroys every window and returns the layer to its start state (virtual
// clock at 0, empty queue, no hooks, no script, layout US).
void ResetForTest();

// ---- clock ----
void UseRealClock(bool real);
void AdvanceClock(DWORD ms);  // virtual clock: moves time; due timers become pending
void FailNextSetTimer(int count = 1);
// How much virtual time GetMessage may wait through timer ticks alone before
// it counts as waiting for input that never comes (default one hour).
void SetIdleTimeLimit(DWORD ms);
void FailNextProcInstance(int count = 1);
void SetQueueCapacity(size_t capacity);
void SetScreenSize(int width, int height);

// ---- what the screen shows besides the windows' own painting ----
// With composition on (AttachPresenter turns it on), the layer draws the
// frames, captions and scroll bars of the windows and keeps their stacking
// right on the screen; off, the screen shows only what the windows paint.
void SetScreenComposition(bool on);
// Draws a window's menu bar into `bar` (screen coordinates of the screen
// DC) when the frame around it is drawn; the menu part installs it.
void SetMenuBarPainter(std::function<void(HWND hwnd, HDC screen, const RECT& bar)> painter);
struct CaretInfo {
  HWND owner = 0;
  RECT rect{};              // client coordinates of the owner
  bool shown = false;       // created, not hidden, owner visible
  bool visibleNow = false;  // shown and in the visible half of its blink
};
CaretInfo GetCaretInfo();
std::string CursorName(HCURSOR cursor);  // "IDC_WAIT", or the program's own name
std::string IconName(HICON icon);

// ---- the window object a handle belongs to ----
void SetWindowObject(HWND hwnd, void* object);
void* GetWindowObject(HWND hwnd);

// The menu loop that DefWindowProc enters for SC_KEYMENU (key = the letter
// typed with Alt, 0 for Alt or F10 alone); the menu part installs it.
void SetMenuLoop(std::function<void(HWND frame, WPARAM key)> loop);

// ---- raw input (what a keyboard, mouse or input method sends) ----
void InjectKey(BYTE vk, bool up);
void InjectChar(WPARAM ch);
void InjectMouse(UINT message, POINT screenPoint);
void InjectImeString(const std::string& bytes);
// WM_IME_REPORT carries the string in a global memory block, which the
// layer frees when the next input is taken. A test may install its own
// maker (then the blocks are its own); an empty one restores ours.
void SetImeBlockMaker(std::function<HGLOBAL(const std::string&)> maker);

// ---- the scripted user ----
class ScriptedUser {
 public:
  // Keys: down and up, with scan codes of the current layout.
  void KeyDown(BYTE vk) { InjectKey(vk, false); }
  void KeyUp(BYTE vk) { InjectKey(vk, true); }
  void Press(BYTE vk);                     // down, up
  void PressWith(BYTE vk, bool shift, bool ctrl, bool alt);
  // Types bytes as the keys of the layout give them; characters no key gives
  // are entered as Alt + keypad 0 + their decimal code.
  void Type(const std::string& bytes);
  void AltKeypad(int code, bool leadingZero);
  void Char(WPARAM ch) { InjectChar(ch); }
  void Ime(const std::string& bytes) { InjectImeString(bytes); }
  // Mouse at client coordinates of a window.
  void MoveTo(HWND hwnd, int x, int y);
  void Click(HWND hwnd, int x, int y, bool right = false);
  void DoubleClick(HWND hwnd, int x, int y);
  void ButtonDown(HWND hwnd, int x, int y, bool right = false);
  void ButtonUp(HWND hwnd, int x, int y, bool right = false);
  // Answers for the next message boxes, in order.
  void AnswerNextBox(int id);
  // What the user saw.
  const Record& Seen() const;
  std::vector<UINT> Beeps() const;
  std::vector<BoxShown> Boxes() const;
  std::string WindowText(HWND hwnd) const;
  void ClearRecord();
};

// Runs every message the queue gives without waiting: posted, input, paint,
// timers (translated and dispatched). Returns the number of messages.
int RunPending();

}  // namespace win
