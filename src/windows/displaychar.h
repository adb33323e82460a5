// The display-character map: for every byte value of a text, the byte of the
// glyph the text windows draw for it. Control bytes show as visible signs
// (LF as a pilcrow, the run delimiters as single guillemets, and so on);
// every byte from the blank on shows as itself. The layout and the hit tests
// read it as indexes into a font's widths; only the windows change it, with
// the profile's glyphs for blank, LF and tab.
#pragma once

#include <array>
#include <cstdint>

// One process-wide table of 256 bytes, read-only for its readers.
extern const std::array<uint8_t, 256>& DisplayCharMap;

// Replaces one entry; true when it held another glyph before.
bool SetDisplayChar(uint8_t code, uint8_t glyph);

// The two bytes shown for a marker or tag delimiter (0x1E, 0x1F, 0x10,
// 0x11) in a text of a double-byte script 1 to 4; two zero bytes for any
// other script or byte.
const uint8_t* DbcsDelimiterGlyph(int script, uint8_t code);

// Entries 32, 10 and 9 from the profile's glyphs for blank, line feed and
// tab; the result of the tab's SetDisplayChar.
int UpdateDisplayChars();
