/*
 * Plays parsed key strings as keyboard events and passes dialog and menu messages to a macro set
 * while it records. SENDKEYS fills the event list, sets the journal-playback hook and pumps
 * messages; the hook procedure takes one event after another and clears the shared handle at the
 * end of the list, which ends the pump. Recording uses the same handle, so a set record hook makes
 * SENDKEYS refuse, and the other way round.
 */
#include "app/macroplayer.h"

#include <vector>

#include "app/keystring.h"
#include "app/macroset.h"
#include "platform/win/accel_table.h"
#include "platform/win/constants.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"

namespace {

constexpr uint16_t kVkShift = 16;
constexpr uint16_t kVkCtrl = 17;
constexpr uint16_t kVkAlt = 18;

// A modifier code in the list toggles that key, any other code stands for a press and a release.
// The list 16, 65, 16 thus gives Shift down, A down, A up, Shift up.
struct Player {
  std::vector<uint16_t> events{};
  std::size_t next = 0;
  uint16_t last = 0;
  bool keyUpPending = false;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool keySinceAlt = false;
  // The event HC_GETNEXT shows.
  uint16_t code = 0;
  bool down = false;
  bool system = false;
  bool firstPending = false;
};

struct Hooks {
  // Non-zero for either kind of hook; a non-null recorder next to it tells that the hook is the
  // recording one.
  HHOOK handle = 0;
  ct_MacroSet* recorder = nullptr;
  HINSTANCE instance = 0;
  HWND mainWindow = 0;
  HACCEL accelerators = 0;
};

Player& P() {
  static Player player;
  return player;
}
Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// Clearing the handle at the end of the list is what lets the loop in SENDKEYS finish.
void FetchEvent() {
  Player& p = P();
  if (!app::NextPlaybackEvent(p.code, p.down, p.system)) {
    UnhookWindowsHookEx(H().handle);
    H().handle = 0;
  }
}

}  // namespace

namespace app {

// Rewinds without touching the event list. The modifiers must start as up, since each modifier
// code only flips the state kept here.
void ResetPlayback() {
  Player& p = P();
  p.next = 0;
  p.last = 0;
  p.keyUpPending = false;
  p.shift = p.ctrl = p.alt = false;
  p.keySinceAlt = false;
}

bool NextPlaybackEvent(uint16_t& code, bool& down, bool& system) {
  Player& p = P();
  // The release of an ordinary key is no list entry; it is made up here before the next entry is
  // read.
  if (p.keyUpPending) {
    p.keyUpPending = false;
    code = p.last;
    down = false;
    system = p.alt && !p.ctrl;
    p.keySinceAlt = true;
    return true;
  }
  if (p.next >= p.events.size()) return false;
  code = p.events[p.next++];
  p.last = code;
  if (code == kVkShift) {
    p.shift = !p.shift;
    down = p.shift;
  } else if (code == kVkCtrl) {
    p.ctrl = !p.ctrl;
    down = p.ctrl;
  } else if (code == kVkAlt) {
    p.alt = !p.alt;
    down = p.alt;
    // Counts from the press of Alt: the list 18, 18 ends with a system key-up, while 18, 70, 18
    // ends with a plain one because F came between.
    if (p.alt) p.keySinceAlt = false;
  } else {
    down = true;
    p.keyUpPending = true;
    p.keySinceAlt = true;
  }
  // A lone Alt press ends with WM_SYSKEYUP, as the keyboard sends it.
  if (code == kVkAlt && !p.alt)
    system = !p.keySinceAlt && !p.ctrl;
  else
    system = p.alt && !p.ctrl;
  return true;
}

HHOOK MacroHook() { return H().handle; }

bool InstallRecordHook(ct_MacroSet* set) {
  Hooks& h = H();
  if (h.handle != 0) return false;
  HOOKPROC proc = MakeProcInstance(HOOKPROC(RECORDHOOKFUNC), h.instance);
  if (!proc) return false;
  h.handle = SetWindowsHookEx(WH_MSGFILTER, proc, h.instance, 0);
  if (h.handle == 0) return false;
  h.recorder = set;
  return true;
}

void RemoveRecordHook() {
  Hooks& h = H();
  // Without a recorder the handle is zero or belongs to a playback, which must go on.
  if (h.recorder == nullptr) return;
  UnhookWindowsHookEx(h.handle);
  h.handle = 0;
  h.recorder = nullptr;
}

}  // namespace app

int16_t SENDKEYS(const char* keys) {
  Hooks& h = H();
  // One shared handle: a second hook would orphan the first.
  if (h.handle != 0) return app::kKeysNoHook;
  Player& p = P();
  int r = app::ParseKeyString(keys != nullptr ? keys : "", p.events);
  if (r != app::kKeysPlayed) {
    p.events.clear();
    return static_cast<int16_t>(r);
  }
  if (p.events.empty()) return 0;  // nothing to type
  // The player is made ready before the hook is set, because events may be asked for from then on.
  app::ResetPlayback();
  p.firstPending = true;
  HOOKPROC proc = MakeProcInstance(HOOKPROC(JRNLPLAYBACKHOOK), h.instance);
  if (!proc) return app::kKeysNoHook;
  h.handle = SetWindowsHookEx(WH_JOURNALPLAYBACK, proc, h.instance, 0);
  if (h.handle == 0) return app::kKeysNoHook;
  while (h.handle != 0) {
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The main loop must still see it; the rest of the macro is dropped.
      UnhookWindowsHookEx(h.handle);
      h.handle = 0;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Played keys must reach the accelerators as typed ones do; without a window or table this
    // step is left out.
    if (h.mainWindow != 0 && h.accelerators != 0 && TranslateAccelerator(h.mainWindow, h.accelerators, &msg))
      continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

LRESULT JRNLPLAYBACKHOOK(int code, WPARAM wParam, LPARAM lParam) {
  Player& p = P();
  Hooks& h = H();
  // The first event is fetched at the first call; later ones only on HC_SKIP, since HC_GETNEXT may
  // ask for the same event several times.
  if (p.firstPending) {
    p.firstPending = false;
    FetchEvent();
    if (h.handle == 0) return 0;
  }
  switch (code) {
    case HC_GETNEXT: {
      EVENTMSG* e = win::FarPointer<EVENTMSG>(lParam);
      if (e == nullptr) return 0;
      if (p.down)
        e->message = p.system ? WM_SYSKEYDOWN : WM_KEYDOWN;
      else
        e->message = p.system ? WM_SYSKEYUP : WM_KEYUP;
      // Scan code in the high byte, virtual key in the low one: A with scan code 30 gives 30 * 256
      // + 65 = 7745.
      e->paramL = MapVirtualKey(p.code, 0) * 256 + p.code;
      e->paramH = 1;
      e->time = GetTickCount();
      return 0;
    }
    case HC_SKIP:
      FetchEvent();
      return 0;
    case HC_SYSMODALON: {
      // Playback ends here for a system-modal box. The handle is kept in a local because the
      // shared one is cleared before the call to the next hook.
      HHOOK old = h.handle;
      UnhookWindowsHookEx(old);
      h.handle = 0;
      return CallNextHookEx(old, code, wParam, lParam);
    }
    default:
      return CallNextHookEx(h.handle, code, wParam, lParam);
  }
}

void POSTVIRTUALKEYEVENT(uint8_t code, int keyUp) {
  keybd_event(code, keyUp != 0 ? KEYEVENTF_KEYUP_FLAG : 0, static_cast<BYTE>(MapVirtualKey(code, 0)));
}

LRESULT RECORDHOOKFUNC(int code, WPARAM wParam, LPARAM lParam) {
  Hooks& h = H();
  if ((code == 0 || code == 2) && h.recorder != nullptr) {
    MSG* msg = win::FarPointer<MSG>(lParam);
    if (msg != nullptr) h.recorder->RecordMessage(msg, 0);
  }
  return CallNextHookEx(h.handle, code, wParam, lParam);
}

void SetMacroInstance(HINSTANCE instance) { H().instance = instance; }

void SetMacroMainWindow(HWND window, HACCEL accelerators) {
  H().mainWindow = window;
  H().accelerators = accelerators;
}

HWND GetMacroMainWindow() { return H().mainWindow; }
