// The input stream: injected keys, characters, mouse actions and input-method
// strings, or the journal-playback hook while one is installed. Input becomes
// a message when it is taken from the queue; the keyboard state follows the
// key messages taken.
#include <cstdlib>
#include <cstring>

#include "platform/win/farptr.h"
#include "platform/win/kernel_global.h"
#include "platform/win/state.h"

using namespace win::detail;

namespace {

// The input method's result string in a global block, NUL-terminated.
HGLOBAL MakeImeBlock(const std::string& bytes) {
  // The extra byte is for the NUL, which the copy below takes along from c_str().
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size() + 1));
  if (block == 0) return 0;
  if (char* p = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(p, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
  }
  return block;
}

std::function<HGLOBAL(const std::string&)>& ImeBlockMaker() {
  static std::function<HGLOBAL(const std::string&)> maker = MakeImeBlock;
  return maker;
}

bool& OwnImeBlocks() {
  // SetImeBlockMaker turns this off when a maker is supplied; blocks from such a maker are never
  // stored in LastImeBlock and so are not freed here.
  static bool own = true;  // blocks of our own maker are freed here
  return own;
}

// The block belongs to the input method: it goes when the next input is
// taken, by which time the program has handled the message.
HGLOBAL& LastImeBlock() {
  static HGLOBAL block = 0;
  return block;
}

void FreeLastImeBlock() {
  if (LastImeBlock() != 0) {
    GlobalFree(LastImeBlock());
    // Cleared so that a second call, from ResetInput or the next input taken, does not free the
    // same block twice.
    LastImeBlock() = 0;
  }
}

// The high bit of a key's byte means held down; the low bit is the toggle that ApplyKey flips.
bool Down(BYTE vk) { return (S().keys[vk] & 0x80) != 0; }

struct KeyInput {
  BYTE vk = 0;
  BYTE scan = 0;
  bool up = false;
  bool extended = false;
  int repeat = 1;
  int forcedMessage = 0;  // journal events say which message they are
};

// Sets *system only to true and never clears it, so the caller must give it a starting value.
// Returns 0 when neither a focus nor an active window exists.
HWND KeyTarget(bool* system) {
  State& s = S();
  if (s.focus != 0 && IsWindow(s.focus)) return s.focus;
  // Without a focus, an active window (minimised, say) gets the keys as system keys.
  if (s.active != 0 && IsWindow(s.active)) {
    *system = true;
    return s.active;
  }
  return 0;
}

// Builds the message without changing any key state, so a peek can use it too. It must run before
// ApplyKey: the previous-state bit and the Alt and Ctrl tests read the table as it was before this
// event.
bool KeyMessage(const KeyInput& k, MSG* out) {
  State& s = S();
  // For Alt itself the table still holds the old state, so the event decides; the same goes for
  // Ctrl on the next line.
  bool altNow = k.vk == VK_MENU ? !k.up : Down(VK_MENU);
  bool ctrl = k.vk == VK_CONTROL ? !k.up : Down(VK_CONTROL);
  bool system = false;
  if (k.vk == VK_MENU)
    system = !k.up || (!s.keySinceAlt && !ctrl);
  else if (k.vk == VK_F10)
    system = true;
  else
    system = altNow && !ctrl;
  HWND target = KeyTarget(&system);
  UINT message = k.up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  if (k.forcedMessage != 0) message = static_cast<UINT>(k.forcedMessage);
  // Repeat count in the low word, scan code above it, flags on top. A first press with scan code
  // 0x1E gives 0x001E0001 and its release 0xC01E0001, with the previous-state and release bits
  // set.
  DWORD l = static_cast<DWORD>(k.repeat & 0xFFFF) | (static_cast<DWORD>(k.scan) << 16);
  if (k.extended) l |= 1u << 24;
  if (altNow) l |= 1u << 29;
  if (k.up || Down(k.vk)) l |= 1u << 30;
  if (k.up) l |= 1u << 31;
  *out = MSG{};
  out->hwnd = target;
  out->message = message;
  out->wParam = k.vk;
  out->lParam = static_cast<LPARAM>(l);
  out->time = GetTickCount();
  out->pt = s.cursorPos;
  return target != 0;
}

void ApplyKey(const KeyInput& k) {
  State& s = S();
  BYTE& b = s.keys[k.vk];
  if (k.up) {
    b = static_cast<BYTE>(b & ~0x80);
  } else {
    // An auto-repeat finds the key already down and leaves the toggle alone. From 0x00 a press
    // gives 0x81, a repeat keeps 0x81, the release leaves 0x01 and the next press gives 0x80.
    if (!(b & 0x80)) b ^= 1;  // the toggle flips on each press
    b |= 0x80;
    if (k.vk == VK_MENU) s.keySinceAlt = false;
    else if (k.vk != VK_SHIFT && k.vk != VK_CONTROL) s.keySinceAlt = true;
  }
}

void RecordJournal(const MSG& m, const KeyInput* key) {
  if (!HasHook(WH_JOURNALRECORD)) return;
  EVENTMSG e;
  e.message = m.message;
  e.time = m.time;
  if (key != nullptr) {
    // Same packing that TakePlayback undoes: key code in the low byte, scan code in the high byte,
    // and the extended flag in the top bit of the repeat count.
    e.paramL = static_cast<UINT>((key->scan << 8) | key->vk);
    e.paramH = static_cast<UINT>((key->repeat & 0x7FFF) | (key->extended ? 0x8000 : 0));
  } else {
    // Events other than keys carry the screen position, not the client coordinates found in
    // lParam.
    e.paramL = static_cast<UINT>(m.pt.x);
    e.paramH = static_cast<UINT>(m.pt.y);
  }
  win::PointerLoan loan(&e);
  CallHooks(WH_JOURNALRECORD, HC_ACTION, 0, loan.Token());
}

WPARAM MouseKeys() {
  WPARAM w = 0;
  if (Down(VK_LBUTTON)) w |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) w |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) w |= MK_MBUTTON;
  if (Down(VK_SHIFT)) w |= MK_SHIFT;
  if (Down(VK_CONTROL)) w |= MK_CONTROL;
  return w;
}

bool IsButtonDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }

BYTE ButtonKey(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return VK_MBUTTON;
    // 0 means no button changes, as for a mouse move; MouseMessage relies on that to skip its
    // button handling.
    default: return 0;
  }
}

// Builds the message a mouse event gives; with commit, also does what taking
// it does (button state, activation, cursor). False: nobody gets it.
bool MouseMessage(UINT message, POINT pt, bool commit, MSG* out, bool* eaten) {
  State& s = S();
  *eaten = false;
  HWND target = s.capture != 0 && IsWindow(s.capture) ? s.capture : WindowFromPoint(pt);
  if (target == 0) {
    if (commit) s.cursorPos = pt;
    return false;
  }
  HWND top = TopLevelOf(target);
  if (!IsWindowEnabled(target) || (top != 0 && !IsWindowEnabled(top))) {
    if (commit) {
      s.cursorPos = pt;
      // A click on a disabled window (the owner of a modal box, say) is
      // refused with the error hit code: the default answer beeps.
      if (IsButtonDown(message))
        SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(HTERROR), static_cast<WORD>(message)));
    }
    return false;
  }
  // A capturing window is not asked for a hit test and gets client messages even for points
  // outside it. The cast to 16 bits brings back negative hit codes such as HTERROR.
  int ht = s.capture == target ? HTCLIENT
                               : static_cast<int16_t>(SendMessage(target, WM_NCHITTEST, 0, PointToLParam(pt)));
  // Any window procedure called here may destroy the window, so it is checked again after messages
  // are sent.
  if (!IsWindow(target)) return false;
  if (commit) {
    s.cursorPos = pt;
    // Button state changes before the activation and cursor messages go out, so their handlers
    // already see it, and so does MouseKeys below.
    if (BYTE b = ButtonKey(message)) {
      if (IsButtonDown(message)) s.keys[b] |= 0x80;
      else s.keys[b] = static_cast<BYTE>(s.keys[b] & ~0x80);
    }
    if (IsButtonDown(message)) {
      // A click asks about activation only if the window's top level is not active or the focus
      // lies outside the clicked window.
      bool focusInside = s.focus != 0 && (s.focus == target || IsChild(target, s.focus));
      if (top != s.active || !focusInside) {
        LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELONG(static_cast<WORD>(ht), static_cast<WORD>(message)));
        // An answer of 0 counts as MA_ACTIVATE. The two "eat" answers drop the click itself: the
        // caller takes it from the input but delivers no message.
        if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && top != s.active) SetActiveWindow(top);
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) *eaten = true;
      }
    }
    if (s.capture == 0 && IsWindow(target))
      SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<WORD>(ht), static_cast<WORD>(message)));
    if (!IsWindow(target)) return false;
  }
  *out = MSG{};
  out->hwnd = target;
  out->time = GetTickCount();
  out->pt = pt;
  if (ht == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(target, &c);
    out->message = message;
    out->lParam = PointToLParam(c);
    out->wParam = MouseKeys();
    if (!commit && (BYTE)ButtonKey(message)) {  // a peek shows the state as taking would leave it
      WPARAM bit = ButtonKey(message) == VK_LBUTTON ? MK_LBUTTON : ButtonKey(message) == VK_RBUTTON ? MK_RBUTTON : MK_MBUTTON;
      // The key table has not changed in a peek: for WM_LBUTTONUP it still shows the button held,
      // so MK_LBUTTON is taken out here, and for a press it is put in.
      out->wParam = IsButtonDown(message) ? (out->wParam | bit) : (out->wParam & ~bit);
    }
    if (IsButtonDown(message)) {
      Window* w = Find(target);
      // Needs the same window, the same button, the time limit and a small distance: with a metric
      // of 4 the second click may lie 4 / 2 + 1 = 3 pixels off each way.
      bool dbl = w != nullptr && w->cls && (w->cls->style & CS_DBLCLKS) && s.lastClick.hwnd == target &&
                 s.lastClick.message == message && Now() - s.lastClick.time <= GetDoubleClickTime() &&
                 std::abs(s.lastClick.pt.x - pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1 &&
                 std::abs(s.lastClick.pt.y - pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2 + 1;
      if (dbl) out->message = message + 2;  // WM_xBUTTONDBLCLK
      if (commit) {
        // Forgetting the click makes a third quick press a new first click rather than a second
        // double click.
        if (dbl) s.lastClick = {};
        else s.lastClick = State::LastClick{target, message, Now(), pt};
      }
    }
  } else {
    // Non-client mouse messages follow the same order as the client ones, so one offset maps them:
    // WM_LBUTTONDOWN 0x201 becomes 0xA1. They carry the hit code and screen coordinates.
    out->message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    out->wParam = static_cast<WPARAM>(ht);
    out->lParam = PointToLParam(pt);
  }
  return true;
}

// The journal-playback hook's current event: asks for it once (HC_GETNEXT),
// advances with HC_SKIP when it is taken.
bool TakePlayback(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  for (;;) {
    if (!HasHook(WH_JOURNALPLAYBACK)) return false;
    if (!s.playbackFetched) {
      s.playbackEvent = EVENTMSG{};
      win::PointerLoan loan(&s.playbackEvent);
      LRESULT delay = CallHooks(WH_JOURNALPLAYBACK, HC_GETNEXT, 0, loan.Token());
      // The hook may have removed itself while answering; what it left in the event is then not
      // used.
      if (!HasHook(WH_JOURNALPLAYBACK)) return false;
      s.playbackFetched = true;
      s.playbackDueAt = Now() + static_cast<uint64_t>(delay > 0 ? delay : 0);
    }
    // Not due yet: the event stays fetched, so a later call waits for the same due time without
    // asking the hook again.
    if (Now() < s.playbackDueAt) return false;
    const EVENTMSG& e = s.playbackEvent;
    MSG m;
    bool isKey = e.message >= WM_KEYFIRST && e.message <= WM_KEYLAST;
    bool eaten = false;
    bool have = false;
    KeyInput k;
    if (isKey) {
      k.vk = LOBYTE(static_cast<WORD>(e.paramL));
      k.scan = HIBYTE(static_cast<WORD>(e.paramL));
      k.repeat = (e.paramH & 0x7FFF) ? (e.paramH & 0x7FFF) : 1;
      k.extended = (e.paramH & 0x8000) != 0;
      k.up = e.message == WM_KEYUP || e.message == WM_SYSKEYUP;
      k.forcedMessage = static_cast<int>(e.message);
      have = KeyMessage(k, &m);
    } else if (e.message >= WM_MOUSEFIRST && e.message <= WM_MOUSELAST) {
      // The coordinates are sign-extended from 16 bits, so 0xFFF6 means -10, a point left of the
      // screen origin.
      have = MouseMessage(e.message, POINT{static_cast<int16_t>(e.paramL), static_cast<int16_t>(e.paramH)}, remove,
                          &m, &eaten);
    }
    bool matches = have && !eaten && (filter == 0 || m.hwnd == filter) && InRange(m.message, first, last);
    if (!remove && !matches) return false;
    if (remove && have && !eaten && !matches) return false;
    if (remove) {
      if (isKey) ApplyKey(k);
      // Cleared before HC_SKIP so that the next pass fetches a fresh event; the hook is looked up
      // again there, since it may unhook itself during the skip.
      s.playbackFetched = false;
      CallHooks(WH_JOURNALPLAYBACK, HC_SKIP, 0, 0);
      if (!have || eaten) continue;  // nobody to get it: the next event
    }
    *out = m;
    return true;
  }
}

}  // namespace

namespace win::detail {

void ResetInput() {
  FreeLastImeBlock();
  OwnImeBlocks() = true;
  ImeBlockMaker() = MakeImeBlock;
}

bool TakeInput(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  // While a playback hook is installed the injected input is not touched; it waits in the queue
  // until the hook is gone.
  if (HasHook(WH_JOURNALPLAYBACK)) return TakePlayback(out, filter, first, last, remove);
  while (!s.input.empty()) {
    // A copy, since the entry is popped below while its text is still needed, and window
    // procedures called on the way may add input.
    InputEvent e = s.input.front();
    MSG m;
    bool have = false;
    bool eaten = false;
    KeyInput k;
    switch (e.kind) {
      case InputEvent::Kind::Key:
        k.vk = e.vk;
        k.scan = e.scan;
        k.up = e.up;
        k.extended = e.extended;
        have = KeyMessage(k, &m);
        break;
      case InputEvent::Kind::Char: {
        bool system = false;
        m = MSG{};
        m.hwnd = KeyTarget(&system);
        m.message = system ? WM_SYSCHAR : WM_CHAR;
        m.wParam = e.ch;
        m.lParam = 1;
        m.time = GetTickCount();
        m.pt = s.cursorPos;
        have = m.hwnd != 0;
        break;
      }
      case InputEvent::Kind::Ime: {
        bool system = false;
        m = MSG{};
        m.hwnd = KeyTarget(&system);
        // lParam stays 0 in a peek; the string block is made only when the event is taken, so
        // repeated peeks allocate nothing.
        m.message = WM_IME_REPORT;
        m.wParam = IR_STRING;
        m.time = GetTickCount();
        m.pt = s.cursorPos;
        have = m.hwnd != 0;
        break;
      }
      case InputEvent::Kind::Mouse:
        have = MouseMessage(e.message, e.pt, remove, &m, &eaten);
        break;
    }
    bool matches = have && !eaten && (filter == 0 || m.hwnd == filter) && InRange(m.message, first, last);
    if (have && !eaten && !matches) return false;  // input keeps its order
    if (!remove && !have) {  // nobody would get it: it goes, and the keys still follow it
      s.input.pop_front();
      if (e.kind == InputEvent::Kind::Key) ApplyKey(k);
      continue;
    }
    if (!remove) {
      *out = m;
      return true;
    }
    s.input.pop_front();
    FreeLastImeBlock();
    if (e.kind == InputEvent::Kind::Key) ApplyKey(k);
    // The event has been used up and its key state applied, but there is no message to give, so
    // the next event is tried.
    if (!have || eaten) continue;
    if (e.kind == InputEvent::Kind::Ime) {
      auto& maker = ImeBlockMaker();
      HGLOBAL block = maker ? maker(e.text) : 0;
      if (OwnImeBlocks()) LastImeBlock() = block;
      m.lParam = MAKELONG(block, 0);
    }
    RecordJournal(m, e.kind == InputEvent::Kind::Key ? &k : nullptr);
    *out = m;
    return true;
  }
  return false;
}

}  // namespace win::detail

namespace win {

void SetImeBlockMaker(std::function<HGLOBAL(const std::string&)> maker) {
  // Must be read before the next line moves the function away. An empty maker brings back the
  // built-in one along with the freeing of its blocks.
  OwnImeBlocks() = !maker;
  ImeBlockMaker() = maker ? std::move(maker) : MakeImeBlock;
}

void InjectKey(BYTE vk, bool up) { keybd_event(vk, up ? KEYEVENTF_KEYUP_FLAG : 0, 0); }

// No window is chosen at this point: TakeInput picks the target from the focus when the character
// is read, so a focus change in between redirects it.
void InjectChar(WPARAM ch) {
  detail::InputEvent e;
  e.kind = detail::InputEvent::Kind::Char;
  e.ch = ch;
  e.time = GetTickCount();
  detail::S().input.push_back(e);
}

void InjectMouse(UINT message, POINT screenPoint) {
  detail::InputEvent e;
  e.kind = detail::InputEvent::Kind::Mouse;
  e.message = message;
  e.pt = screenPoint;
  e.time = GetTickCount();
  detail::S().input.push_back(e);
}

void InjectImeString(const std::string& bytes) {
  detail::InputEvent e;
  e.kind = detail::InputEvent::Kind::Ime;
  e.text = bytes;
  e.time = GetTickCount();
  detail::S().input.push_back(e);
}

}  // namespace win
