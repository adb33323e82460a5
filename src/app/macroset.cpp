/*
 * Holds the macros and autotexts of one profile, plays macros through SENDKEYS, records new ones
 * from window messages and keeps both in the macro file. Macro numbers start at 1, and 0 means
 * none. StartRecording adds a macro with empty keys, RecordMessage turns messages into text and
 * tokens, and AppendRecorded adds these to that macro until StopRecording. Load takes over the
 * profile code from which FilePath builds the name, so it has to come before Save.
 */
#include "app/macroset.h"

#include <cstdio>

#include "app/keystring.h"
#include "app/macroplayer.h"
#include "app/messages.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/record_file.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace {

ct_MacroSet*& Current() {
  static ct_MacroSet* set = nullptr;
  return set;
}

// GetKeyState tells the state as of the message last taken from the queue, not of this instant, so
// it fits the message being recorded.
bool Down(int vk) { return GetKeyState(vk) < 0; }

// Keys that never go into a recording: mouse buttons, modifiers, locks
// and keys of no key string.
bool IgnoredKey(uint8_t code) {
  switch (code) {
    case 1: case 2: case 4: case 12: case 16: case 17: case 18: case 20:
    case 41: case 42: case 43: case 44: case 144: case 145:
      return true;
    default:
      return false;
  }
}

// Looks without removing. A waiting character message means that the key will be recorded as that
// character, so the key-down must not add a token as well.
bool Waits(UINT first, UINT last) {
  MSG peek;
  return PeekMessage(&peek, 0, first, last, PM_NOREMOVE) != FALSE;
}

}  // namespace

std::string MacroText(UINT germanId) { return dusmora::LibraryText(germanId); }

ct_MacroSet* GetMacroSet() { return Current(); }

bool IsModifierDown() { return Down(VK_SHIFT) || Down(VK_CONTROL) || Down(VK_MENU); }

ct_MacroSet::ct_MacroSet() {
  p_Previous = Current();
  Current() = this;
  app::SetMacroHotKeys(this);
}

ct_MacroSet::~ct_MacroSet() {
  // The record hook holds a pointer to this set, so it must be gone before the set is.
  StopRecording();
  if (Current() == this) {
    Current() = p_Previous;
    app::SetMacroHotKeys(p_Previous);
  }
}

const char* ct_MacroSet::KeyName(unsigned code) { return app::KeyNameOf(code); }

void ct_MacroSet::ParseHotKey(std::string_view text, uint8_t& code, uint16_t& modifiers) {
  app::ParseHotKeyText(text, code, modifiers);
}

const ct_MacroRecord& ct_MacroSet::GetMacro(int n) const {
  KB_REQUIRE(n >= 1 && n <= Count(), kb::mod::ArrayH, 94);
  return a_Macros[static_cast<std::size_t>(n - 1)];
}

ct_MacroRecord& ct_MacroSet::GetMacro(int n) {
  KB_REQUIRE(n >= 1 && n <= Count(), kb::mod::ArrayH, 94);
  return a_Macros[static_cast<std::size_t>(n - 1)];
}

void ct_MacroSet::Append(const ct_MacroRecord& record) {
  a_Macros.push_back(record);
  b_Modified = true;
}

void ct_MacroSet::Remove(int n) {
  // Called for its range check alone; erase would not check the number.
  GetMacro(n);
  a_Macros.erase(a_Macros.begin() + (n - 1));
  if (i_RecordingIndex == n) StopRecording();
  // Keeps the index on the same macro: removing number 2 while number 4 is recorded makes it 3.
  if (i_RecordingIndex > n) --i_RecordingIndex;
  b_Modified = true;
}

int ct_MacroSet::FindByName(std::string_view name) const {
  for (int i = 1; i <= Count(); ++i)
    if (a_Macros[static_cast<std::size_t>(i - 1)].name == name) return i;
  return 0;
}

int ct_MacroSet::FindByHotKey(uint8_t code, uint16_t modifiers) const {
  for (int i = 1; i <= Count(); ++i) {
    const ct_MacroRecord& m = a_Macros[static_cast<std::size_t>(i - 1)];
    // The modifiers must match exactly, and a stored key of 0 means that the macro has no hot key.
    if (m.modifiers != modifiers || m.hotKey == 0) continue;
    if (m.hotKey == code) return i;
    if (code >= 32) continue;
    // Ctrl with these letters arrives as the control character.
    if ((m.hotKey == 'H' && code == 8) || (m.hotKey == 'I' && code == 9) || (m.hotKey == 'C' && code == 3) ||
        (m.hotKey == 'M' && code == 13 && Down('M')) || (m.hotKey == 'J' && code == 13 && Down('J')))
      return i;
  }
  return 0;
}

bool ct_MacroSet::RunByHotKey(uint8_t code, uint8_t modifiers) { return Run(FindByHotKey(code, modifiers)); }

bool ct_MacroSet::Run(int n) {
  // The hook test covers a recording and a running playback. The state test is needed for the wait
  // below, during which no hook is set yet but a second start must be refused.
  if (n == 0 || app::MacroHook() != 0 || i_State == kPlaying) return false;
  // A copy, since the messages dispatched during the wait and the playback may change the macro
  // list and move its records.
  const std::string keys = GetMacro(n).keys;
  int before = i_State;
  i_State = kPlaying;
  // A macro started by its hot key begins once the modifiers are up.
  while (IsModifierDown()) {
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop ends on it
      i_State = before;
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  int r = SENDKEYS(keys.c_str());
  i_State = before;
  if (r != 0) {
    MessageBox(0, MacroText(kStrMacroFailed).c_str(), MacroText(kStrProgramCaption).c_str(), MB_OK);
    return false;
  }
  return true;
}

int ct_MacroSet::StartRecording(const ct_MacroRecord& record) {
  // The hook comes first, so that a failure leaves the list and the modified flag as they were.
  if (i_State == kRecording || !app::InstallRecordHook(this)) return 0;
  b_Modified = true;
  ct_MacroRecord copy = record;
  copy.keys.clear();
  a_Macros.push_back(std::move(copy));
  i_RecordingIndex = Count();
  i_State = kRecording;
  i_RecordedUnits = 0;
  b_AltAlone = b_CtrlAlone = false;
  return i_RecordingIndex;
}

void ct_MacroSet::StopRecording() {
  if (i_State != kRecording) return;
  // The state changes first, so a second call does nothing. The recording index is left as it is
  // and still names the finished macro.
  i_State = kIdle;
  app::RemoveRecordHook();
  HWND main = GetMacroMainWindow();
  // Posted rather than sent, so the window gets the notice after the message now being handled.
  if (main != 0) PostMessage(main, UM_RECORDINGSTOPPED, 0, 0);
}

void ct_MacroSet::AppendRecorded(std::string_view text, int units) {
  // Checks state and index again because an earlier part of the same token may have ended the
  // recording.
  if (i_State != kRecording || i_RecordingIndex < 1 || i_RecordingIndex > Count()) return;
  GetMacro(i_RecordingIndex).keys += text;
  if (units == 0) return;
  i_RecordedUnits += units;
  // A total of 508 goes on, 509 stops. The recording ends before the box opens, so the keys that
  // answer the box are not recorded.
  if (i_RecordedUnits > kMaxRecordedUnits) {
    StopRecording();
    MessageBox(0, MacroText(kStrRecordingFull).c_str(), MacroText(kStrProgramCaption).c_str(), MB_OK);
  }
}

void ct_MacroSet::AppendKeyToken(uint8_t code) {
  if (IgnoredKey(code)) return;
  // The Pause key ends a recording and leaves no token.
  if (code == VK_PAUSE) {
    StopRecording();
    return;
  }
  if (code >= 128) return;
  if (code >= VK_NUMPAD0 && code <= VK_NUMPAD9 && Down(VK_MENU)) return;  // code-page input
  // A key without a name would make a token no key string can play.
  if (*app::KeyNameOf(code) == '\0') return;
  // The opening mark and the key name count nothing; each modifier and the closing mark count one.
  // A key with Shift and Ctrl thus costs 3 units.
  AppendRecorded("<", 0);
  if (Down(VK_SHIFT)) AppendRecorded("SHIFT_", 1);
  if (Down(VK_CONTROL)) AppendRecorded("CTRL_", 1);
  if (Down(VK_MENU)) AppendRecorded("ALT_", 1);
  AppendRecorded(app::KeyNameOf(code), 0);
  AppendRecorded(">", 1);
}

void ct_MacroSet::RecordMessage(const MSG* msg, int flag) {
  if (i_State != kRecording || msg == nullptr) return;
  const uint8_t code = static_cast<uint8_t>(msg->wParam);
  switch (msg->message) {
    case WM_KEYDOWN:
      b_AltAlone = false;
      // Holds until another key-down or a recorded character comes. A release of Ctrl with the
      // flag still set is recorded as a key of its own.
      b_CtrlAlone = code == VK_CONTROL;
      if (!Waits(WM_CHAR, WM_DEADCHAR)) AppendKeyToken(code);
      return;
    case WM_KEYUP:
      if (code == VK_CONTROL && b_CtrlAlone) {
        b_CtrlAlone = false;
        AppendRecorded("<CTRL_KEY>", 1);
      }
      return;
    case WM_CHAR: {
      // Characters are taken from the main loop alone; the dialog and menu filter passes flag 0.
      if (flag == 0 || code == 0) return;
      b_CtrlAlone = false;
      const bool ctrl = Down(VK_CONTROL);
      const bool shift = Down(VK_SHIFT);
      auto ctrlLetter = [&](const char* letter) {
        AppendRecorded("<CTRL_", 1);
        if (shift) AppendRecorded("SHIFT_", 1);
        AppendRecorded(letter, 1);
      };
      if (code == 8) {
        // Ctrl+H and Backspace both arrive as character 8; the state of Ctrl tells them apart. The
        // same holds for 9 and 13 below.
        if (ctrl) ctrlLetter("H>"); else AppendRecorded("<BACKSPACE>", 1);
      } else if (code == 9) {
        if (ctrl) ctrlLetter("I>"); else AppendRecorded("<TAB>", 1);
      } else if (code == 13) {
        if (ctrl) ctrlLetter(Down('M') ? "M>" : "J>"); else AppendRecorded("<RETURN>", 1);
      } else if (code == '<') {
        // A single mark would open a token, so the character itself is written twice.
        AppendRecorded("<<", 1);
      } else if (code < 32) {
        AppendRecorded("<CTRL_", 0);
        if (shift) AppendRecorded("SHIFT_", 1);
        // Control characters lie 64 below their letters: 1 + 64 = 65 gives "<CTRL_A>".
        AppendRecorded(std::string(1, static_cast<char>(code + 64)), 0);
        AppendRecorded(">", 2);
      } else {
        AppendRecorded(std::string(1, static_cast<char>(code)), 1);
      }
      return;
    }
    case WM_SYSKEYDOWN:
      b_AltAlone = code == VK_MENU;
      b_CtrlAlone = false;
      if (flag != 0 && !Waits(WM_SYSCHAR, WM_SYSDEADCHAR)) AppendKeyToken(code);
      return;
    case WM_SYSKEYUP:
      if (code == VK_MENU && b_AltAlone) {
        b_AltAlone = false;
        AppendRecorded("<ALT_KEY>", 1);
      }
      return;
    case WM_SYSCHAR:
      if (code == 8 || code == 9 || code == 13) {
        b_AltAlone = false;
        AppendRecorded(code == 8 ? "<ALT_BACKSPACE>" : code == 9 ? "<ALT_TAB>" : "<ALT_RETURN>", 2);
      } else if (code != 0) {
        // The character is written as it comes, so Alt with an unshifted F gives "<ALT_f>",
        // counted as 2 units.
        AppendRecorded("<ALT_", 0);
        AppendRecorded(std::string(1, static_cast<char>(code)), 0);
        AppendRecorded(">", 2);
      }
      return;
    default:
      return;
  }
}

std::string ct_MacroSet::FilePath() const {
  return dusmora::FindFileNoCase(GetPaths().GetProgramPath(), std::string("macros.") + ac_ProfileCode);
}

void ct_MacroSet::Load() {
  // Must come before the list is cleared, since a running recording writes into one of its
  // entries.
  StopRecording();
  a_Macros.clear();
  i_RecordingIndex = 0;
  const char* code = GetSettings().ac_ProfileCode;
  // Compared before the next line overwrites the old code.
  const bool otherProfile = std::string_view(code) != ac_ProfileCode;
  std::snprintf(ac_ProfileCode, sizeof ac_ProfileCode, "%s", code);
  std::string bytes;
  if (dusmora::ReadWholeFile(FilePath(), bytes, app::kMaxMacroFileBytes) != dusmora::ReadStatus::kRead) {
    // The old profile's entries must not end up in the new profile's file.
    if (otherProfile) {
      o_AutoText.Clear();
      o_AutoText.SetModified(false);
      b_Modified = false;
    }
    return;
  }
  app::ReadMacroFile(bytes, a_Macros, o_AutoText);
}

bool ct_MacroSet::Save() {
  // WriteMacroFile clears this flag while it builds the text, before anything is on disk; a failed
  // write puts it back.
  const bool autoTextModified = o_AutoText.IsModified();
  std::string text = app::WriteMacroFile(a_Macros, o_AutoText);
  if (!dusmora::WriteFileSafely(FilePath(), text)) {
    o_AutoText.SetModified(autoTextModified);
    return false;
  }
  b_Modified = false;
  return true;
}

bool ct_MacroSet::AskSave(HWND window, const char* caption) {
  if (!b_Modified && !o_AutoText.IsModified()) return true;
  int answer = MessageBox(window, MacroText(kStrMacrosChanged).c_str(), caption, MB_ICONQUESTION | MB_YESNOCANCEL);
  if (answer == IDCANCEL) return false;
  // No goes on without saving and leaves the flags set, so a later call asks again.
  if (answer != IDYES) return true;
  if (Save()) return true;
  // Closing now would lose the changes the user asked to keep.
  char text[512];
  std::snprintf(text, sizeof text, MacroText(kStrMacroFileUnwritable).c_str(), FilePath().c_str());
  MessageBox(window, text, caption, MB_ICONSTOP | MB_OK);
  return false;
}
