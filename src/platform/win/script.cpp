// The scripted user and the test controls of the layer.
#include "platform/win/script.h"

#include "platform/win/state.h"

using namespace win::detail;

namespace win {

void SetStallHandler(StallHandler handler) { S().stallHandler = std::move(handler); }
void SetInputSource(InputSource* source) { S().inputSource = source; }
void SetQueueCapacity(size_t capacity) { S().capacity = capacity; }

void SetScreenSize(int width, int height) {
  State& s = S();
  s.screenWidth = width;
  s.screenHeight = height;
  // The desktop window holds a rectangle of its own, which must follow the new size; if there is
  // no such window, just the state changes.
  if (Window* d = Find(s.desktop)) d->rect = RECT{0, 0, width, height};
}

void ResetForTest() {
  State& s = S();
  s.stallHandler = [](const char*) {};  // destruction must not stop on a box
  SetScreenComposition(false);
  ResetWindows();
  ResetInput();
  HWND desktop = s.desktop;
  s.windows.Remove(desktop);
  // Rebuilds the state in its own storage, so references to it keep their address while handlers,
  // input source and record start afresh.
  s.~State();
  new (&s) State();
}

// Returns the number of messages dispatched, including those posted by the handlers meanwhile;
// WM_QUIT ends the run uncounted.
int RunPending() {
  int n = 0;
  MSG m;
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the program's own loop
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

void ScriptedUser::Press(BYTE vk) {
  InjectKey(vk, false);
  InjectKey(vk, true);
}

// The modifiers go down before the key and come up after it in reverse order, so the key arrives
// while they are held.
void ScriptedUser::PressWith(BYTE vk, bool shift, bool ctrl, bool alt) {
  if (shift) InjectKey(VK_SHIFT, false);
  if (ctrl) InjectKey(VK_CONTROL, false);
  if (alt) InjectKey(VK_MENU, false);
  Press(vk);
  if (alt) InjectKey(VK_MENU, true);
  if (ctrl) InjectKey(VK_CONTROL, true);
  if (shift) InjectKey(VK_SHIFT, true);
}

// Alt stays down across all digits. On Windows a leading zero selects the ANSI code page: 233 is
// then typed as 0, 2, 3, 3.
void ScriptedUser::AltKeypad(int code, bool leadingZero) {
  InjectKey(VK_MENU, false);
  std::string digits = std::to_string(code);
  if (leadingZero) digits = "0" + digits;
  for (char d : digits) Press(static_cast<BYTE>(VK_NUMPAD0 + (d - '0')));
  InjectKey(VK_MENU, true);
}

void ScriptedUser::Type(const std::string& bytes) {
  for (char c : bytes) {
    int16_t scan = VkKeyScan(static_cast<BYTE>(c));
    // Tested before the split, because -1 would otherwise read as a key with every shift bit set.
    if (scan == -1) {
      AltKeypad(static_cast<BYTE>(c), true);
      continue;
    }
    // The high byte holds 1 for Shift, 2 for Ctrl and 4 for Alt; 0x0141 is key 0x41 with Shift.
    BYTE shifts = HIBYTE(static_cast<WORD>(scan));
    PressWith(LOBYTE(static_cast<WORD>(scan)), shifts & 1, shifts & 2, shifts & 4);
  }
}

namespace {
POINT ToScreen(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}
}  // namespace

void ScriptedUser::MoveTo(HWND hwnd, int x, int y) { InjectMouse(WM_MOUSEMOVE, ToScreen(hwnd, x, y)); }

void ScriptedUser::ButtonDown(HWND hwnd, int x, int y, bool right) {
  InjectMouse(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, ToScreen(hwnd, x, y));
}

void ScriptedUser::ButtonUp(HWND hwnd, int x, int y, bool right) {
  InjectMouse(right ? WM_RBUTTONUP : WM_LBUTTONUP, ToScreen(hwnd, x, y));
}

void ScriptedUser::Click(HWND hwnd, int x, int y, bool right) {
  ButtonDown(hwnd, x, y, right);
  ButtonUp(hwnd, x, y, right);
}

void ScriptedUser::DoubleClick(HWND hwnd, int x, int y) {
  Click(hwnd, x, y);
  Click(hwnd, x, y);
}

void ScriptedUser::AnswerNextBox(int id) { S().boxAnswers.push_back(id); }
// A live reference that ClearRecord empties, whereas Beeps and Boxes return copies.
const Record& ScriptedUser::Seen() const { return S().record; }
std::vector<UINT> ScriptedUser::Beeps() const { return S().record.beeps; }
std::vector<BoxShown> ScriptedUser::Boxes() const { return S().record.boxes; }

// An unknown window gives the same empty string as one without text.
std::string ScriptedUser::WindowText(HWND hwnd) const {
  Window* w = Find(hwnd);
  return w != nullptr ? w->text : std::string();
}

void ScriptedUser::ClearRecord() { S().record = Record{}; }

}  // namespace win
