// The segment-marker grammar of the texts: delimiter and control bytes, the
// marker expressions of each kind of text, and the segment states that the
// character in front of a marker's last character gives.
#pragma once

#include <cstdint>

#include "kelbrin/regexpr.h"

namespace engine {

// Control and delimiter bytes.
inline constexpr char kMarkerOpen = '\xAB';   // «
inline constexpr char kMarkerClose = '\xBB';  // »
inline constexpr char kCtrlMarkerOpen = '\x1E';
inline constexpr char kCtrlMarkerClose = '\x1F';
inline constexpr char kRunOpen = '\x9B';  // delimited runs nest
inline constexpr char kRunClose = '\x8B';
inline constexpr char kCtrlRunOpen = '\x10';
inline constexpr char kCtrlRunClose = '\x11';
inline constexpr char kAltLanguage = '\x1C';  // the next character is in the alternate language
inline constexpr char kCtrlModeFlag = '\x1D';  // first byte of a text file in control mode
inline constexpr char kTextEnd = '\n';         // ends every text, never written

// Marker expressions: the first character, the segment number, any state
// characters, the last character.
inline constexpr char kPairMarkerPattern[] = "\xAB[0-9]+[!\xAB\xBB]*\xBB";
inline constexpr char kCtrlMarkerPattern[] = "(\x1E[0-9]+[!\x1E\x1F]*\x1F)";
inline constexpr char kNotebookMarkerPattern[] = "\\[[0-9]+\\]";
inline constexpr char kDictionaryMarkerPattern[] = "\\[[A-Z0-9]\\]";
inline constexpr char kLineMarkerPattern[] = "\n";

// The one tag pattern of the dictionary texts: it marks their control bytes.
inline constexpr char kDictionaryTagPattern[] = "\x11&\x10|\x1D|\x1C";

enum class MarkerKind : uint8_t { kPair, kCtrl, kNotebook, kDictionary, kLine };

// The expression of a kind, built on first use with case 0 and language
// type 0 and shared by every text of that kind.
ct_RegExpr& SharedMarkerExpr(MarkerKind kind);

// Segment states (the low 13 bits of the row flags).
inline constexpr uint16_t kStateNotTranslated = 1;
inline constexpr uint16_t kStateToCheck = 2;
inline constexpr uint16_t kStatePartly = 4;
inline constexpr uint16_t kStateTranslated = 8;
inline constexpr uint16_t kStateChecked = 16;
inline constexpr uint16_t kStateNone = 31;  // no marker, or a one-character marker

// The state a marker gives whose character before the last is c.
constexpr uint16_t StateOfMarkChar(char c) {
  switch (c) {
    case '!':
    case '#':
    case '?':
      return kStateToCheck;
    case '~':
      return kStatePartly;
    case '+':
      return kStateTranslated;
    case '*':
      return kStateChecked;
    default:
      return kStateNotTranslated;
  }
}

// The status-bar name of a state, null for 31 and anything else.
const char* StateName(uint16_t state);

}  // namespace engine
