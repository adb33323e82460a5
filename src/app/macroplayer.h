// The player of key strings and the hook procedures other modules may call.
// One hook (playback or recording) exists at a time; both share one handle.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

class ct_MacroSet;

// Plays a key string through a journal-playback hook and returns when the
// last event has been taken: 0, or 1, 2, 5 (parse errors, nothing played),
// 6 (a hook already exists or none can be set).
int16_t SENDKEYS(const char* keys);
LRESULT JRNLPLAYBACKHOOK(int code, WPARAM wParam, LPARAM lParam);
void POSTVIRTUALKEYEVENT(uint8_t code, int keyUp);
// The message filter while recording: dialog-box (0) and menu (2) messages
// go to the recording macro set.
LRESULT RECORDHOOKFUNC(int code, WPARAM wParam, LPARAM lParam);

namespace app {

// The next event of the parsed list; false at its end.
bool NextPlaybackEvent(uint16_t& code, bool& down, bool& system);
void ResetPlayback();

// The shared hook handle: 0 when no hook is installed.
HHOOK MacroHook();
// Installs the record filter for the set; false when it cannot be set or
// another hook exists.
bool InstallRecordHook(ct_MacroSet* set);
void RemoveRecordHook();

}  // namespace app

void SetMacroInstance(HINSTANCE instance);
// The window that gets the accelerator keys of played messages and the
// notice that a recording stopped.
void SetMacroMainWindow(HWND window, HACCEL accelerators);
HWND GetMacroMainWindow();
