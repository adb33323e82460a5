// The language table: one record per font family of code page and script.
// A language code (the three letters of a text's extension, any case) maps
// to the record that serves it; languages of the base code page 1252 have no
// font of their own and use the profile font.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/types.h"

struct ct_LangRecord {
  uint16_t u_CodePage = 1252;
  BYTE b_CharSet = ANSI_CHARSET;
  int16_t i_Script = 0;                // the language type of the text engine
  char ac_Face[LF_FACESIZE] = {};      // face to use, empty: keep the profile's
  std::vector<const char*> codes{};    // the language codes it serves
  int16_t i_Height = 0;                // on the screen, set by InitMetrics
  int16_t i_AveWidth = 0;
};

class ct_LangTable {
 public:
  ct_LangTable();  // the default table

  uint16_t GetCount() const { return static_cast<uint16_t>(records.size()); }
  // Record n, from 1.
  const ct_LangRecord& GetRecord(uint16_t n) const { return records.at(n - 1u); }
  BYTE GetCharSet() const { return b_CharSet; }

  // 0 when the language has no font of its own (the base code page or an
  // unknown code), else the 1-based number of its record.
  uint16_t GetFontKey(const char* code) const;
  // The script of the language: that of its record, 0 for an unknown code.
  int16_t GetScript(const char* code) const;

  // Adjusts a font for the record of the key in place: its character set
  // and, where the record names one, its face. Key 0 leaves it alone.
  // Idempotent, so a fresh and a chained copy end alike.
  void AdjustFont(LOGFONT& font, uint16_t key) const;
  // Prepares a font for the printer in place; idempotent.
  void AdjustPrinterFont(LOGFONT& font) const;
  // A font made from the logical font; the caller owns and deletes it.
  HFONT CreateFont(const LOGFONT& font) const;
  // Measures the profile font adjusted for every record on the device
  // (the screen at start-up): height and average width per record.
  void InitMetrics(HDC dc);
  int16_t GetPixelsY() const { return i_PixelsY; }

  std::vector<ct_LangRecord> records{};
  BYTE b_CharSet = ANSI_CHARSET;  // the character set of the system's own texts
  int16_t i_PixelsY = 96;          // logical pixels per inch of the screen
};

ct_LangTable& GetLangTable();
