// Our three keyboard layouts (German, US English, French) in Windows-1252.
#include <cstring>

#include "platform/win/keyboard_layout.h"
#include "platform/win/state.h"

namespace win {
namespace {

// Shorthands for the 1252 bytes used below.
constexpr BYTE kSect = 0xA7, kDeg = 0xB0, kSup2 = 0xB2, kSup3 = 0xB3, kAcute = 0xB4, kMicro = 0xB5;
// The German letters come in pairs because both cases sit on one key; the sharp s has no capital
// here, and its key gives '?' with Shift.
constexpr BYTE kSzlig = 0xDF, kUuml = 0xFC, kUUml = 0xDC, kOuml = 0xF6, kOUml = 0xD6, kAuml = 0xE4,
               kAUml = 0xC4, kEuro = 0x80, kPound = 0xA3, kCurrency = 0xA4, kDiaer = 0xA8;
constexpr BYTE kEacute = 0xE9, kEgrave = 0xE8, kCcedil = 0xE7, kAgrave = 0xE0, kUgrave = 0xF9;

// Works only for 'a' to 'z', as the capital is found by distance: LETTER(0x10, 'q') gives virtual
// key 'Q', plain 'q' and shifted 'Q'. It sets no AltGr character, so letter keys that have one,
// such as the German Q with '@', are written out in full.
#define LETTER(sc, ch) {sc, static_cast<BYTE>(ch - 'a' + 'A'), ch, static_cast<BYTE>(ch - 'a' + 'A'), 0, false, false, false}

// Letters at their US positions; de and fr move a few.
const KeyDef kUs[] = {
    {0x29, VK_OEM_3, '`', '~', 0, false, false, false},
    {0x02, '1', '1', '!', 0, false, false, false},
    {0x03, '2', '2', '@', 0, false, false, false},
    {0x04, '3', '3', '#', 0, false, false, false},
    {0x05, '4', '4', '$', 0, false, false, false},
    {0x06, '5', '5', '%', 0, false, false, false},
    {0x07, '6', '6', '^', 0, false, false, false},
    {0x08, '7', '7', '&', 0, false, false, false},
    {0x09, '8', '8', '*', 0, false, false, false},
    {0x0A, '9', '9', '(', 0, false, false, false},
    {0x0B, '0', '0', ')', 0, false, false, false},
    {0x0C, VK_OEM_MINUS, '-', '_', 0, false, false, false},
    {0x0D, VK_OEM_PLUS, '=', '+', 0, false, false, false},
    LETTER(0x10, 'q'), LETTER(0x11, 'w'), LETTER(0x12, 'e'), LETTER(0x13, 'r'), LETTER(0x14, 't'),
    LETTER(0x15, 'y'), LETTER(0x16, 'u'), LETTER(0x17, 'i'), LETTER(0x18, 'o'), LETTER(0x19, 'p'),
    {0x1A, VK_OEM_4, '[', '{', 0, false, false, false},
    {0x1B, VK_OEM_6, ']', '}', 0, false, false, false},
    {0x2B, VK_OEM_5, '\\', '|', 0, false, false, false},
    LETTER(0x1E, 'a'), LETTER(0x1F, 's'), LETTER(0x20, 'd'), LETTER(0x21, 'f'), LETTER(0x22, 'g'),
    LETTER(0x23, 'h'), LETTER(0x24, 'j'), LETTER(0x25, 'k'), LETTER(0x26, 'l'),
    {0x27, VK_OEM_1, ';', ':', 0, false, false, false},
    {0x28, VK_OEM_7, '\'', '"', 0, false, false, false},
    LETTER(0x2C, 'z'), LETTER(0x2D, 'x'), LETTER(0x2E, 'c'), LETTER(0x2F, 'v'), LETTER(0x30, 'b'),
    LETTER(0x31, 'n'), LETTER(0x32, 'm'),
    {0x33, VK_OEM_COMMA, ',', '<', 0, false, false, false},
    {0x34, VK_OEM_PERIOD, '.', '>', 0, false, false, false},
    {0x35, VK_OEM_2, '/', '?', 0, false, false, false},
    {0x56, VK_OEM_102, '\\', '|', 0, false, false, false},
    {0x39, VK_SPACE, ' ', ' ', 0, false, false, false},
};

// Z and Y trade places compared with the US table. The VK_OEM codes do not stand for fixed
// characters: VK_OEM_5 is the dead '^' here but the backslash key on the US layout. A dead flag
// holds for one level only, so '^' waits for the next key while the degree sign on the same key is
// typed at once.
const KeyDef kDe[] = {
    {0x29, VK_OEM_5, '^', kDeg, 0, true, false, false},
    {0x02, '1', '1', '!', 0, false, false, false},
    {0x03, '2', '2', '"', kSup2, false, false, false},
    {0x04, '3', '3', kSect, kSup3, false, false, false},
    {0x05, '4', '4', '$', 0, false, false, false},
    {0x06, '5', '5', '%', 0, false, false, false},
    {0x07, '6', '6', '&', 0, false, false, false},
    {0x08, '7', '7', '/', '{', false, false, false},
    {0x09, '8', '8', '(', '[', false, false, false},
    {0x0A, '9', '9', ')', ']', false, false, false},
    {0x0B, '0', '0', '=', '}', false, false, false},
    {0x0C, VK_OEM_4, kSzlig, '?', '\\', false, false, false},
    {0x0D, VK_OEM_6, kAcute, '`', 0, true, true, false},
    {0x10, 'Q', 'q', 'Q', '@', false, false, false},
    LETTER(0x11, 'w'),
    {0x12, 'E', 'e', 'E', kEuro, false, false, false},
    LETTER(0x13, 'r'), LETTER(0x14, 't'), LETTER(0x15, 'z'), LETTER(0x16, 'u'), LETTER(0x17, 'i'),
    LETTER(0x18, 'o'), LETTER(0x19, 'p'),
    {0x1A, VK_OEM_1, kUuml, kUUml, 0, false, false, false},
    {0x1B, VK_OEM_PLUS, '+', '*', '~', false, false, false},
    {0x2B, VK_OEM_2, '#', '\'', 0, false, false, false},
    LETTER(0x1E, 'a'), LETTER(0x1F, 's'), LETTER(0x20, 'd'), LETTER(0x21, 'f'), LETTER(0x22, 'g'),
    LETTER(0x23, 'h'), LETTER(0x24, 'j'), LETTER(0x25, 'k'), LETTER(0x26, 'l'),
    {0x27, VK_OEM_3, kOuml, kOUml, 0, false, false, false},
    {0x28, VK_OEM_7, kAuml, kAUml, 0, false, false, false},
    LETTER(0x2C, 'y'), LETTER(0x2D, 'x'), LETTER(0x2E, 'c'), LETTER(0x2F, 'v'), LETTER(0x30, 'b'),
    LETTER(0x31, 'n'),
    {0x32, 'M', 'm', 'M', kMicro, false, false, false},
    {0x33, VK_OEM_COMMA, ',', ';', 0, false, false, false},
    {0x34, VK_OEM_PERIOD, '.', ':', 0, false, false, false},
    {0x35, VK_OEM_MINUS, '-', '_', 0, false, false, false},
    {0x56, VK_OEM_102, '<', '>', '|', false, false, false},
    {0x39, VK_SPACE, ' ', ' ', 0, false, false, false},
};

// The digits need Shift on this layout, yet the virtual keys stay '1' to '0', so code that tests
// for a digit key still works. A 0 in a character column means that the level gives nothing, as
// with Shift on the first key. '~' and '`' are dead on the AltGr level, while '^' on AltGr+9 is
// typed at once.
const KeyDef kFr[] = {
    {0x29, VK_OEM_7, kSup2, 0, 0, false, false, false},
    {0x02, '1', '&', '1', 0, false, false, false},
    {0x03, '2', kEacute, '2', '~', false, false, true},
    {0x04, '3', '"', '3', '#', false, false, false},
    {0x05, '4', '\'', '4', '{', false, false, false},
    {0x06, '5', '(', '5', '[', false, false, false},
    {0x07, '6', '-', '6', '|', false, false, false},
    {0x08, '7', kEgrave, '7', '`', false, false, true},
    {0x09, '8', '_', '8', '\\', false, false, false},
    {0x0A, '9', kCcedil, '9', '^', false, false, false},
    {0x0B, '0', kAgrave, '0', '@', false, false, false},
    {0x0C, VK_OEM_4, ')', kDeg, ']', false, false, false},
    {0x0D, VK_OEM_PLUS, '=', '+', '}', false, false, false},
    LETTER(0x10, 'a'), LETTER(0x11, 'z'),
    {0x12, 'E', 'e', 'E', kEuro, false, false, false},
    LETTER(0x13, 'r'), LETTER(0x14, 't'), LETTER(0x15, 'y'), LETTER(0x16, 'u'), LETTER(0x17, 'i'),
    LETTER(0x18, 'o'), LETTER(0x19, 'p'),
    {0x1A, VK_OEM_6, '^', kDiaer, 0, true, true, false},
    {0x1B, VK_OEM_1, '$', kPound, kCurrency, false, false, false},
    LETTER(0x1E, 'q'), LETTER(0x1F, 's'), LETTER(0x20, 'd'), LETTER(0x21, 'f'), LETTER(0x22, 'g'),
    LETTER(0x23, 'h'), LETTER(0x24, 'j'), LETTER(0x25, 'k'), LETTER(0x26, 'l'), LETTER(0x27, 'm'),
    {0x28, VK_OEM_3, kUgrave, '%', 0, false, false, false},
    {0x2B, VK_OEM_5, '*', kMicro, 0, false, false, false},
    LETTER(0x2C, 'w'), LETTER(0x2D, 'x'), LETTER(0x2E, 'c'), LETTER(0x2F, 'v'), LETTER(0x30, 'b'),
    LETTER(0x31, 'n'),
    {0x32, VK_OEM_COMMA, ',', '?', 0, false, false, false},
    {0x33, VK_OEM_PERIOD, ';', '.', 0, false, false, false},
    {0x34, VK_OEM_2, ':', '/', 0, false, false, false},
    {0x35, VK_OEM_8, '!', kSect, 0, false, false, false},
    {0x56, VK_OEM_102, '<', '>', 0, false, false, false},
    {0x39, VK_SPACE, ' ', ' ', 0, false, false, false},
};
#undef LETTER

// The order must follow LayoutId, because GetLayout uses the enumerator as the index. The counts
// come from the array sizes, so a key added to a table is found without further changes. The last
// value is the character of the keypad's decimal key, a comma only on the German layout.
const Layout kLayouts[] = {
    {kDe, static_cast<int>(sizeof kDe / sizeof kDe[0]), ','},
    {kUs, static_cast<int>(sizeof kUs / sizeof kUs[0]), '.'},
    {kFr, static_cast<int>(sizeof kFr / sizeof kFr[0]), '.'},
};

// Keys without characters: the same scan codes on every layout.
struct FixedKey {
  // Unique within the table; FixedScanCode stops at the first match.
  BYTE vk = 0;
  // Not unique by itself: 0x47 belongs to both VK_NUMPAD7 and VK_HOME.
  BYTE scan = 0;
  // Tells apart two keys with the same scan code; the navigation keys carry it, the keypad digits
  // do not.
  bool extended = false;
};
// Some of these keys do give characters, such as Return or the keypad digits, but CharOfKey
// derives those from the virtual key, so no table entry is needed for them. Among the entries that
// are not extended each scan code occurs once, which keeps the reverse lookup unambiguous.
const FixedKey kFixed[] = {
    {VK_ESCAPE, 0x01, false}, {VK_BACK, 0x0E, false},     {VK_TAB, 0x0F, false},     {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false}, {VK_SHIFT, 0x2A, false},   {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false},
    {VK_CAPITAL, 0x3A, false}, {VK_F1, 0x3B, false},      {VK_F2, 0x3C, false},      {VK_F3, 0x3D, false},
    {VK_F4, 0x3E, false},      {VK_F5, 0x3F, false},      {VK_F6, 0x40, false},      {VK_F7, 0x41, false},
    {VK_F8, 0x42, false},      {VK_F9, 0x43, false},      {VK_F10, 0x44, false},     {VK_NUMLOCK, 0x45, false},
    {VK_SCROLL, 0x46, false},  {VK_NUMPAD7, 0x47, false}, {VK_NUMPAD8, 0x48, false}, {VK_NUMPAD9, 0x49, false},
    {VK_SUBTRACT, 0x4A, false}, {VK_NUMPAD4, 0x4B, false}, {VK_NUMPAD5, 0x4C, false}, {VK_NUMPAD6, 0x4D, false},
    {VK_ADD, 0x4E, false},     {VK_NUMPAD1, 0x4F, false}, {VK_NUMPAD2, 0x50, false}, {VK_NUMPAD3, 0x51, false},
    {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false}, {VK_F11, 0x57, false},     {VK_F12, 0x58, false},
    {VK_HOME, 0x47, true},     {VK_UP, 0x48, true},       {VK_PRIOR, 0x49, true},    {VK_LEFT, 0x4B, true},
    {VK_CLEAR, 0x4C, true},    {VK_RIGHT, 0x4D, true},    {VK_END, 0x4F, true},      {VK_DOWN, 0x50, true},
    {VK_NEXT, 0x51, true},     {VK_INSERT, 0x52, true},   {VK_DELETE, 0x53, true},   {VK_DIVIDE, 0x35, true},
    {VK_PAUSE, 0x45, true},    {VK_SNAPSHOT, 0x37, true}, {VK_CANCEL, 0x46, true},
};

// Dead key compositions: accent, then pairs of (base, result).
struct Composition {
  // The accent as the layout tables give it, in Windows-1252.
  BYTE dead = 0;
  // Read two bytes at a time up to the NUL, so the length must be even and no byte may be 0.
  const char* pairs = "";
};
// Each pair is a string literal of its own because a hex escape takes every hex digit that
// follows: in "\xE2e" the 'e' would become part of the number. The compiler joins the pieces into
// one string.
const Composition kCompositions[] = {
    {'^', "a\xE2" "e\xEA" "i\xEE" "o\xF4" "u\xFB" "A\xC2" "E\xCA" "I\xCE" "O\xD4" "U\xDB"},
    {kAcute, "a\xE1" "e\xE9" "i\xED" "o\xF3" "u\xFA" "y\xFD" "A\xC1" "E\xC9" "I\xCD" "O\xD3" "U\xDA" "Y\xDD"},
    {'`', "a\xE0" "e\xE8" "i\xEC" "o\xF2" "u\xF9" "A\xC0" "E\xC8" "I\xCC" "O\xD2" "U\xD9"},
    {kDiaer, "a\xE4" "e\xEB" "i\xEF" "o\xF6" "u\xFC" "y\xFF" "A\xC4" "E\xCB" "I\xCF" "O\xD6" "U\xDC"},
    {'~', "a\xE3" "o\xF5" "n\xF1" "A\xC3" "O\xD5" "N\xD1"},
};

// Code page 850 (upper half) to Windows-1252; '?' where 1252 has no such character.
const BYTE kOem850[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    '?',  '?',  '?',  '?',  '?',  0xC1, 0xC2, 0xC0, 0xA9, '?',  '?',  '?',  '?',  0xA2, 0xA5, '?',
    '?',  '?',  '?',  '?',  '?',  '?',  0xE3, 0xC3, '?',  '?',  '?',  '?',  '?',  '?',  '?',  0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 'i',  0xCD, 0xCE, 0xCF, '?',  '?',  '?',  '?',  0xA6, 0xCC, '?',
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, '=',  0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, '?',  0xA0,
};

}  // namespace

// The id is not checked, so it must be one of the enumerators. The reference is to a constant
// table and stays valid when the layout changes.
const Layout& GetLayout(LayoutId id) { return kLayouts[static_cast<int>(id)]; }
// Takes effect with the next lookup, as the keyboard functions fetch the layout anew on each call.
// A waiting accent or a started Alt digit entry is kept.
void SetKeyboardLayout(LayoutId id) { detail::S().layout = id; }
LayoutId GetKeyboardLayout() { return detail::S().layout; }

// Linear search by virtual key, not by scan code. nullptr is an ordinary result: function keys,
// keypad keys and Return are not in the layouts, and callers then turn to the fixed rules.
const KeyDef* FindKey(const Layout& layout, BYTE vk) {
  for (int i = 0; i < layout.count; ++i)
    if (layout.keys[i].vk == vk) return &layout.keys[i];
  return nullptr;
}

// Writes *extended on every path when the pointer is given, so the caller need not preset it:
// VK_HOME gives 0x47 and true, an unknown key 0 and false.
BYTE FixedScanCode(BYTE vk, bool* extended) {
  for (const FixedKey& k : kFixed)
    if (k.vk == vk) {
      if (extended != nullptr) *extended = k.extended;
      return k.scan;
    }
  if (extended != nullptr) *extended = false;
  return 0;
}

// Extended entries are passed over because a bare scan code cannot tell the two keys apart: 0x53
// gives VK_DECIMAL, not VK_DELETE. 0 means that no key has the code.
BYTE FixedVirtualKey(BYTE scan) {
  for (const FixedKey& k : kFixed)
    if (k.scan == scan && !k.extended) return k.vk;
  return 0;
}

BYTE ComposeDead(BYTE dead, BYTE ch) {
  for (const Composition& c : kCompositions) {
    if (c.dead != dead) continue;
    // For '^' and 'e' the first pair (a, 0xE2) does not match and the second gives 0xEA. Testing
    // both bytes keeps a half pair at the end from being read as a match.
    for (const char* p = c.pairs; p[0] != '\0' && p[1] != '\0'; p += 2)
      if (static_cast<BYTE>(p[0]) == ch) return static_cast<BYTE>(p[1]);
  }
  // Reached for an unknown accent as well as for a base it does not combine with; TranslateMessage
  // then posts the accent and the character one after the other.
  return 0;
}

// The lower half is the same in both code pages, so the table holds only the upper one: 0x84 reads
// entry 4, which is 0xE4.
BYTE OemToAnsiChar(BYTE oem) { return oem < 0x80 ? oem : kOem850[oem - 0x80]; }

// CharOfKey relies on this to decide whether Caps Lock applies to a key.
bool IsLetter1252(BYTE ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  // The letters that Windows-1252 places between 0x80 and 0x9F: S and Z with caron and the OE
  // ligature in both cases, and the capital Y with diaeresis.
  if (ch == 0x8A || ch == 0x8C || ch == 0x8E || ch == 0x9A || ch == 0x9C || ch == 0x9E || ch == 0x9F) return true;
  // From 0xC0 up all are letters but the multiplication sign (0xD7) and the division sign (0xF7).
  return ch >= 0xC0 && ch != 0xD7 && ch != 0xF7;
}

}  // namespace win
