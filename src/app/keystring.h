// Key strings: the text form of a keyboard macro. Ordinary characters type
// themselves, "<<" types "<", and a token "<[SHIFT_][CTRL_][ALT_]NAME>"
// presses a named key with modifiers. A string becomes a list of virtual-key
// codes in which the modifier codes 16, 17 and 18 toggle their key and every
// other code is one press (down and up).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t kMaxKeyEvents = 2048;
// The room a token's text had in the old buffer, its terminating zero
// included; a longer token names no key.
inline constexpr std::size_t kKeyTokenRoom = 73;

// Results of parsing and playing.
inline constexpr int kKeysPlayed = 0;
inline constexpr int kKeysUnclosed = 1;     // a "<" without ">"
inline constexpr int kKeysUnknownName = 2;  // a token that names no key
inline constexpr int kKeysTooMany = 5;      // more than kMaxKeyEvents events
inline constexpr int kKeysNoHook = 6;       // the playback hook cannot be set

inline constexpr uint16_t kModShift = 1;
inline constexpr uint16_t kModCtrl = 2;
inline constexpr uint16_t kModAlt = 4;

// The 128 names indexed by virtual-key code; "" for codes without one.
extern const char* const KeyNameTable[128];
// The name of a code, "" from 128 up.
const char* KeyNameOf(unsigned code);
// The code of a name (any case, whole length), -1 when none; "" is none.
int FindKeyName(std::string_view name);

// Parses keys into events (cleared first). kKeysPlayed, or the first error;
// on an error the events are not to be played.
int ParseKeyString(std::string_view keys, std::vector<uint16_t>& events);

// A hot-key text as the macro file and the dialogs write it: SHIFT_, CTRL_
// and ALT_ anywhere (any case) give the modifiers; a text longer than one
// character loses a leading "<" and a trailing ">"; the rest is a key name.
// code 0 when the rest names no key.
void ParseHotKeyText(std::string_view text, uint8_t& code, uint16_t& modifiers);
// "<SHIFT_CTRL_F5>": the written form of a hot key.
std::string HotKeyToken(uint8_t code, uint16_t modifiers);

}  // namespace app
