// The font table: for every font the open texts need, a screen font, a
// printer font made on demand and the pixel widths of the 256 byte values in
// the screen font. Entry 1 is always the profile's text font; every further
// entry stands for one font key of the language table, so the languages that
// share a key share an entry. Texts keep entry indexes (their main and
// alternate font); the layout measures with the widths, the windows select
// the screen fonts and fill with the brush, printing asks for the printer
// fonts.
#pragma once

#include <cstdint>

#include "coll/array.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/modules.h"
#include "platform/win/gdi.h"

// An entry as the windows and the layout see it, without its key.
struct ct_FontData {
  HFONT h_Screen = 0;   // entry 1: the profile's handle, never deleted here
  HFONT h_Printer = 0;  // 0 until asked for
  // Pixel width of each byte value in the screen font. In entries 2 and on,
  // widths[0] holds the width of one double-byte character instead, which
  // the layout uses for every such character.
  int16_t ai_Widths[256] = {};
};

struct ct_FontEntry {
  int16_t i_Key = 0;  // 0 in entry 1; else the language table's record number
  ct_FontData o_Data{};
};

template <>
struct kb::coll::ArrayBodyModule<ct_FontEntry> {
  static constexpr const char* path = kb::mod::ArrayBsC;
};

class ct_FontTable {
 public:
  // Entry 1 with the profile's font handle, not measured yet.
  ct_FontTable();
  ~ct_FontTable();
  ct_FontTable(const ct_FontTable&) = delete;
  ct_FontTable& operator=(const ct_FontTable&) = delete;

  uint16_t GetCount() const { return a_Entries.GetLen(); }

  // The entry for the language's font key, made and measured with dc first
  // when there is none; 1 for a language without a font of its own. A new
  // font stays selected in dc.
  uint16_t AddFont(const char* langCode, HDC dc);
  // The existing entry: 1 for a language without a font of its own, 0 when
  // its key has no entry yet.
  uint16_t FindFont(const char* langCode) const;
  // Valid until the number of entries changes.
  const ct_FontData* GetEntry(uint16_t index) const;
  // The entry's printer font, made for printerDc at the profile's point size
  // when there is none. Valid until the number of entries changes.
  const HFONT* GetPrinterFont(uint16_t index, HDC printerDc);
  // The language type of the entry's language record; 0 for entry 1.
  int16_t GetCodePageInfo(uint16_t index) const;
  // Makes every screen font again from the profile font and measures them on
  // dc; keys, indexes and printer fonts stay.
  void RebuildFonts(HDC dc);
  // Back to entry 1 alone; the next new entry is 2 again.
  void ClearFonts();
  void ReleasePrinterFonts();
  // The background brush in the profile's colour, made again.
  HBRUSH UpdateBrush();

  int16_t GetProfilePointSize() const { return i_ProfilePoints; }
  HBRUSH GetBrush() const { return h_Brush; }
  int16_t GetKey(uint16_t index) const { return a_Entries[index].i_Key; }

 private:
  gArr<ct_FontEntry, BnsBl> a_Entries{};
  // Height of the profile font in points, set by RebuildFonts.
  int16_t i_ProfilePoints = 0;
  HBRUSH h_Brush = 0;
};

// The one table of the program.
ct_FontTable& GetFontTable();
