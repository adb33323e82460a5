// Internal state of the window layer: the window records, the queue, the
// timers, input and everything the scripted user reads. One instance; the
// layer runs in one thread.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/handle_table.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/script.h"
#include "platform/win/user.h"

namespace win::detail {

struct WindowClass {
  std::string name{};
  UINT style = 0;
  WNDPROC proc{};
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menuName{};
  int wndExtra = 0;
  ATOM atom = 0;
  int windows = 0;  // windows alive of this class
};

struct ScrollBar {
  int min = 0;
  int max = 100;
  int pos = 0;
  bool shown = false;
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> cls{};
  std::shared_ptr<WNDPROC> proc{};
  // Procedures replaced while a message of the window runs live until it returns.
  std::vector<std::shared_ptr<WNDPROC>> retiredProcs{};
  DWORD style = 0;
  // The style the non-client area was laid out for: a style change shows in
  // the frame with SWP_FRAMECHANGED, a size change or showing the window.
  DWORD frameStyle = 0;
  DWORD exStyle = 0;
  HWND parent = 0;  // the desktop for top-level windows
  HWND owner = 0;
  std::vector<HWND> children{};  // z-order, topmost first
  RECT rect{};                   // window rectangle in the parent's client coordinates
  RECT normalRect{};             // placement to restore after minimise or maximise
  std::string text{};
  WORD id = 0;
  HMENU menu = 0;
  HINSTANCE instance = 0;
  void* object = nullptr;
  std::vector<BYTE> extra{};
  HWND lastFocus = 0;  // top-level windows: focus to give back on reactivation
  int onStack = 0;     // messages of this window being processed
  bool destroying = false;
  bool dead = false;  // WM_NCDESTROY sent; freed when onStack reaches 0
  std::vector<RECT> update{};
  bool erasePending = false;
  bool painting = false;
  bool hiddenWithOwner = false;  // an owned popup hidden while its owner is minimised
  bool frameDirty = false;  // the non-client area needs drawing (screen composition)
  uint8_t barsDirty = 0;    // of it, only these bars (1 vertical, 2 horizontal): a thumb moved
  bool frameActive = false;  // the caption shows the active colour (WM_NCACTIVATE)
  ScrollBar vscroll{};
  ScrollBar hscroll{};
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT interval = 0;
  uint64_t due = 0;
  bool pending = false;
  TIMERPROC proc = nullptr;
};

// One event of the raw input stream, before it becomes a message.
struct InputEvent {
  enum class Kind { Key, Char, Mouse, Ime } kind = Kind::Key;
  BYTE vk = 0;
  BYTE scan = 0;
  bool up = false;
  bool extended = false;
  UINT message = 0;  // mouse: WM_MOUSEMOVE or a button message (down/up)
  POINT pt{};        // mouse: screen position
  WPARAM ch = 0;     // Kind::Char
  std::string text{};  // Kind::Ime, bytes in the text's code page
  DWORD time = 0;
};

struct Hook {
  HHOOK id = 0;
  int type = 0;
  HOOKPROC proc{};
};

struct Caret {
  HWND owner = 0;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hideCount = 1;  // a new caret is hidden until shown
  bool blinkOn = true;
};

struct State {
  HandleTable<Window> windows{};
  HWND desktop = 0;
  std::vector<std::shared_ptr<WindowClass>> classes{};
  ATOM nextClassAtom = 0xC000;

  std::deque<MSG> posted{};
  size_t capacity = 4096;
  std::deque<InputEvent> input{};
  bool quitPending = false;
  int foreignSends = 0;  // Sends of another program being delivered
  int quitCode = 0;
  MSG lastMessage{};
  int sendDepth = 0;

  std::vector<Timer> timers{};
  int setTimerFailures = 0;
  bool realClock = false;
  uint64_t virtualNow = 0;
  // Virtual time that waiting has passed with nothing but timer ticks
  // coming; past the limit the wait counts as waiting for input for ever.
  uint64_t idleWaited = 0;
  uint64_t idleLimit = 3600000;
  uint64_t realStart = 0;

  HWND active = 0;
  HWND focus = 0;
  HWND capture = 0;

  std::array<BYTE, 256> keys{};
  LayoutId layout = LayoutId::Us;
  bool keySinceAlt = false;
  int altDigits = -1;  // Alt+keypad: -1 = none; else the value so far
  bool altLeadingZero = false;
  BYTE deadChar = 0;   // pending dead key, 0 = none

  std::vector<Hook> hooks{};
  HHOOK nextHook = 0x10000;
  bool playbackFetched = false;  // HC_GETNEXT answered for the current event
  EVENTMSG playbackEvent{};
  uint64_t playbackDueAt = 0;

  POINT cursorPos{};
  struct LastClick {
    HWND hwnd = 0;
    UINT message = 0;
    uint64_t time = 0;
    POINT pt{};
  } lastClick{};
  int showCursorCount = 0;
  HCURSOR cursor = 0;

  Caret caret{};
  UINT caretBlinkTime = 530;
  int procInstanceFailures = 0;

  Record record{};
  std::deque<int> boxAnswers{};
  StallHandler stallHandler{};
  int screenWidth = 1024;
  int screenHeight = 768;
  InputSource* inputSource = nullptr;
};

extern State g_State;  // one instance; the layer runs in one thread
inline State& S() { return g_State; }
// The window record of a live handle (also one whose destruction is under way
// while its messages are on the stack), or nullptr.
Window* Find(HWND hwnd);
uint64_t Now();
bool IsTopLevel(const Window& w);
HWND TopLevelOf(HWND hwnd);
void FreeIfDone(Window& w);

// Helpers shared by the parts of the layer.
void RemoveMessagesFor(HWND hwnd);
void KillTimersOf(HWND hwnd);
void CaretWindowGone(HWND hwnd);
void DrawCaret();
uint64_t NextCaretBlink();
RECT ClientRectInWindow(const Window& w);  // client area relative to the window's top-left
void AddUpdate(Window& w, const RECT& clientRect, bool erase);
bool HasUpdate(const Window& w);
void Stall(const char* what);
void SendMoveAndSize(HWND hwnd, const WINDOWPOS& wp);
// SetWindowPos with a change of the window's frame (style, menu) made on the
// way, so the messages compare the client area before and after it.
BOOL PlaceWindow(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags,
                 const std::function<void(Window&)>& change);
void ResetWindows();
void RaiseTopLevel(HWND top);

// The parts of the non-client area, in window coordinates.
struct NonClientLayout {
  int frame = 0;
  RECT caption{};
  RECT menu{};
  RECT vscroll{};
  RECT hscroll{};
  RECT growBox{};
};
NonClientLayout LayoutNonClient(const Window& w);

// Screen composition (on while a presenter shows the screen): the layer
// draws the non-client areas and keeps the stacking right on a screen whose
// device contexts know no overlap, by repainting what lies above whatever
// was drawn.
bool Composing();
void FrameChanged(Window& w);
// Only a thumb of the bar (SB_VERT, SB_HORZ) moved: that bar is drawn
// again, not the whole frame.
void BarsChanged(Window& w, int bar);
void DrawPendingFrames();
void DrawFrame(HWND hwnd);  // WM_NCPAINT's default
void RepaintAbove(HWND hwnd, const RECT& screenArea, bool includeChildren);
void Expose(const RECT& screenArea);
void ScrollBarClick(HWND hwnd, int hitCode, POINT screen);
void TrackMoveSize(HWND hwnd, WPARAM command, POINT start);
void RefitMaximized();  // after the screen changed its size
void ResetInput();

// The sources GetMessage takes from, in this order after the posted queue.
bool TakeInput(MSG* out, HWND filter, UINT first, UINT last, bool remove);
bool TakePaint(MSG* out, HWND filter, UINT first, UINT last);
bool TakeTimer(MSG* out, HWND filter, UINT first, UINT last, bool remove);
void FireDueTimers();
uint64_t NextWakeTime();  // earliest time a timer or a played event is due; UINT64_MAX if none
bool RunTimerProc(const MSG& msg);
bool InRange(UINT message, UINT first, UINT last);
bool HasHook(int type);
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam);
constexpr uint64_t kNever = ~uint64_t{0};

}  // namespace win::detail
