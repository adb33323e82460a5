/*
 * Turns macro text into a list of virtual-key codes, and hot-key text into a code with modifier
 * bits and back. ParseKeyString walks the text once, handing plain characters to AddCharacter and
 * bracketed tokens to AddToken. Both write through one EventList, which holds the size limit, so
 * its false comes back as kKeysTooMany. Characters, and one-character token names the table lacks,
 * go through VkKeyScan, so their codes depend on the keyboard layout.
 */
#include "app/keystring.h"

#include <cctype>

#include "platform/win/user.h"

namespace app {

namespace {



constexpr uint16_t kVkShift = 16;
constexpr uint16_t kVkCtrl = 17;
constexpr uint16_t kVkAlt = 18;
constexpr uint16_t kVkNumpad0 = 96;

// The lengths must agree first, or the loop would read past the end of b. The casts keep bytes
// above 127 from reaching toupper as negative values, for which it is undefined.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Holds a reference to the caller's vector, which must outlive it. A refused Add leaves the codes
// already written in place.
class EventList {
 public:
  explicit EventList(std::vector<uint16_t>& events) : r_Events(events) {}
  bool Add(uint16_t code) {
    if (r_Events.size() >= kMaxKeyEvents) return false;
    r_Events.push_back(code);
    return true;
  }
  bool AddModifiers(uint16_t mods, bool reverse) {
    const uint16_t order[3] = {kVkShift, kVkCtrl, kVkAlt};
    const uint16_t bits[3] = {kModShift, kModCtrl, kModAlt};
    for (int k = 0; k < 3; ++k) {
      // Reversed, the codes run 18, 17, 16, so a token releases its modifiers in the opposite
      // order of pressing them.
      int i = reverse ? 2 - k : k;
      if ((mods & bits[i]) && !Add(order[i])) return false;
    }
    return true;
  }

 private:
  std::vector<uint16_t>& r_Events;
};

// One ordinary character: its key with the shift state the layout gives,
// or Alt + keypad 0 + its decimal code when no key gives it.
bool AddCharacter(EventList& out, unsigned char ch) {
  int16_t scan = VkKeyScan(ch);
  if (scan == -1) {
    if (!out.Add(kVkAlt) || !out.Add(kVkNumpad0)) return false;
    // Three digits are enough for 255. They come out lowest first and are added from the back:
    // character 233 gives 18, 96, 98, 99, 99, 18.
    char digits[4] = {};
    int n = 0;
    unsigned v = ch;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    while (n > 0)
      if (!out.Add(static_cast<uint16_t>(kVkNumpad0 + (digits[--n] - '0')))) return false;
    return out.Add(kVkAlt);
  }
  // The high byte is the shift state, whose low three bits match kModShift, kModCtrl and kModAlt;
  // the low byte is the key.
  uint16_t mods = static_cast<uint16_t>((static_cast<uint16_t>(scan) >> 8) & 7);
  uint16_t key = static_cast<uint16_t>(scan & 0xFF);
  // The same order on both sides: each modifier code toggles its key.
  return out.AddModifiers(mods, false) && out.Add(key) && out.AddModifiers(mods, false);
}

// A token's text without its brackets.
int AddToken(EventList& out, std::string_view token) {
  if (token.size() >= kKeyTokenRoom) return kKeysUnknownName;
  uint16_t mods = 0;
  // The prefixes count in capitals only, while FindKeyName ignores case. "SHIFT_CTRL_F5" gives
  // modifiers 3 and the name F5, code 116, so the events are 16, 17, 116, 17, 16.
  if (token.find("SHIFT_") != std::string_view::npos) mods |= kModShift;
  if (token.find("CTRL_") != std::string_view::npos) mods |= kModCtrl;
  if (token.find("ALT_") != std::string_view::npos) mods |= kModAlt;
  std::size_t cut = token.rfind('_');
  std::string_view name = cut == std::string_view::npos ? token : token.substr(cut + 1);
  int code = FindKeyName(name);
  // Only the key is taken from the layout here; the modifiers come from the prefixes alone.
  if (code < 0 && name.size() == 1) {
    int16_t scan = VkKeyScan(static_cast<unsigned char>(name[0]));
    if (scan != -1) code = scan & 0xFF;
  }
  if (code < 0) return kKeysUnknownName;
  if (!out.AddModifiers(mods, false)) return kKeysTooMany;
  // Code 0 belongs to the name KEY and presses nothing, so just the modifiers are toggled.
  if (code != 0 && !out.Add(static_cast<uint16_t>(code))) return kKeysTooMany;
  if (!out.AddModifiers(mods, true)) return kKeysTooMany;
  return kKeysPlayed;
}

}  // namespace

// Indexed by virtual-key code.
const char* const KeyNameTable[128] = {
    "KEY",      "",        "",         "",        "",       "",        "",       "",        "BACKSPACE", "TAB",
    "",         "",        "",         "RETURN",  "",       "",        "",       "",        "",          "",
    "",         "",        "",         "",        "",       "",        "",       "ESCAPE",  "",          "",
    "",         "",        "SPACE",    "PGUP",    "PGDN",   "END",     "HOME",   "LEFT",    "UP",        "RIGHT",
    "DOWN",     "SELECT",  "PRINT",    "EXECUTE", "SNAPSHOT", "INSERT", "DELETE", "HELP",   "0",         "1",
    "2",        "3",       "4",        "5",       "6",      "7",       "8",      "9",       "",          "",
    "",         "",        "",         "",        "",       "A",       "B",      "C",       "D",         "E",
    "F",        "G",       "H",        "I",       "J",      "K",       "L",      "M",       "N",         "O",
    "P",        "Q",       "R",        "S",       "T",      "U",       "V",      "W",       "X",         "Y",
    "Z",        "",        "",         "",        "",       "",        "NUMPAD0", "NUMPAD1", "NUMPAD2", "NUMPAD3",
    "NUMPAD4",  "NUMPAD5", "NUMPAD6",  "NUMPAD7", "NUMPAD8", "NUMPAD9", "MULTIPLY", "ADD",   "SEPARATOR", "SUBTRACT",
    "DECIMAL",  "DIVIDE",  "F1",       "F2",      "F3",     "F4",      "F5",     "F6",      "F7",        "F8",
    "F9",       "F10",     "F11",      "F12",     "F13",    "F14",     "F15",    "F16",
};

const char* KeyNameOf(unsigned code) { return code < 128 ? KeyNameTable[code] : ""; }

int FindKeyName(std::string_view name) {
  // Codes without a name hold "", which must not match an empty name.
  if (name.empty()) return -1;
  for (int i = 0; i < 128; ++i)
    if (SameNoCase(name, KeyNameTable[i])) return i;
  return -1;
}

int ParseKeyString(std::string_view keys, std::vector<uint16_t>& events) {
  events.clear();
  EventList out(events);
  std::size_t i = 0;
  while (i < keys.size()) {
    char ch = keys[i];
    if (ch != '<') {
      if (!AddCharacter(out, static_cast<unsigned char>(ch))) return kKeysTooMany;
      ++i;
      continue;
    }
    // This test has to come before the search for ">", or the doubled bracket would be read as the
    // start of a token.
    if (i + 1 < keys.size() && keys[i + 1] == '<') {
      if (!AddCharacter(out, '<')) return kKeysTooMany;
      i += 2;
      continue;
    }
    std::size_t close = keys.find('>', i + 1);
    if (close == std::string_view::npos) return kKeysUnclosed;
    int r = AddToken(out, keys.substr(i + 1, close - i - 1));
    if (r != kKeysPlayed) return r;
    i = close + 1;
  }
  return kKeysPlayed;
}

void ParseHotKeyText(std::string_view text, uint8_t& code, uint16_t& modifiers) {
  modifiers = 0;
  std::string rest(text);
  auto cut = [&rest](std::string_view word) {
    bool found = false;
    // After a cut the position stays, since the text behind the word has moved up to it.
    for (std::size_t at = 0; at + word.size() <= rest.size();) {
      if (SameNoCase(std::string_view(rest).substr(at, word.size()), word)) {
        rest.erase(at, word.size());
        found = true;
      } else {
        ++at;
      }
    }
    return found;
  };
  // The prefixes go before the brackets: "<CTRL_F5>" becomes "<F5>", then "F5", giving code 116
  // and modifiers 2.
  if (cut("SHIFT_")) modifiers |= kModShift;
  if (cut("CTRL_")) modifiers |= kModCtrl;
  if (cut("ALT_")) modifiers |= kModAlt;
  if (rest.size() > 1) {
    if (rest.front() == '<') rest.erase(0, 1);
    if (!rest.empty() && rest.back() == '>') rest.pop_back();
  }
  int found = FindKeyName(rest);
  code = static_cast<uint8_t>(found > 0 ? found : 0);
}

std::string HotKeyToken(uint8_t code, uint16_t modifiers) {
  std::string out = "<";
  if (modifiers & kModShift) out += "SHIFT_";
  if (modifiers & kModCtrl) out += "CTRL_";
  if (modifiers & kModAlt) out += "ALT_";
  out += KeyNameOf(code);
  out += '>';
  return out;
}

}  // namespace app
