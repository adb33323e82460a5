/*
 * Holds the default language table and derives fonts from it. A language code is searched for in
 * the records, and the record's number serves as the font key that AdjustFont takes. InitMetrics
 * runs the same adjustment for each record and stores the measured sizes in it. The single table
 * is built on the first call of GetLangTable.
 */
#include "platform/dusmora/langtable.h"

#include <strings.h>

#include <cstring>

#include "platform/dusmora/settings.h"

namespace {

// The face stays empty, so AdjustFont keeps the profile's face, and the sizes stay 0 until
// InitMetrics.
ct_LangRecord Record(uint16_t codePage, BYTE charSet, int16_t script, std::vector<const char*> codes) {
  ct_LangRecord r;
  r.u_CodePage = codePage;
  r.b_CharSet = charSet;
  r.i_Script = script;
  r.codes = std::move(codes);
  return r;
}

}  // namespace

// Record 1, the base code page, serves the languages that use the profile
// font unchanged.
ct_LangTable::ct_LangTable() {
  // The order counts: a record's place is its key, and the code treats place 1 as the base code
  // page without a font of its own. A new record belongs after the first.
  records = {
      Record(1252, ANSI_CHARSET, 0,
             {"ENU", "ENG", "ENA", "DEU", "DES", "DEA", "FRA", "FRB", "FRC", "ESP", "ITA", "NLD",
              "NLB", "PTG", "PTB", "SVE", "DAN", "NOR", "FIN", "ISL", "CAT"}),
      Record(1250, EASTEUROPE_CHARSET, -2, {"PLK", "CSY", "SKY", "HUN", "SLV", "HRV", "ROM"}),
      Record(1251, RUSSIAN_CHARSET, -3, {"RUS", "UKR", "BGR", "SRB"}),
      Record(1253, GREEK_CHARSET, -4, {"ELL"}),
      Record(1258, VIETNAMESE_CHARSET, -10, {"VIT"}),
      Record(874, THAI_CHARSET, -1, {"THA"}),
      Record(932, SHIFTJIS_CHARSET, 1, {"JPN"}),
      Record(936, GB2312_CHARSET, 2, {"CHS"}),
      Record(950, CHINESEBIG5_CHARSET, 3, {"CHT"}),
      Record(949, HANGEUL_CHARSET, 4, {"KOR"}),
  };
}

namespace {

// Answers the 1-based number, so 0 is free to mean a null or unknown code; "jpn" and "JPN" both
// give 7.
uint16_t RecordOf(const ct_LangTable& table, const char* code) {
  if (code == nullptr) return 0;
  for (uint16_t n = 1; n <= table.GetCount(); ++n)
    for (const char* c : table.GetRecord(n).codes)
      if (strcasecmp(c, code) == 0) return n;
  return 0;
}

}  // namespace

uint16_t ct_LangTable::GetFontKey(const char* code) const {
  const uint16_t n = RecordOf(*this, code);
  // "DEU" is in record 1 and gives 0 like an unknown code, while "RUS" gives 3.
  return n <= 1 ? 0 : n;
}

int16_t ct_LangTable::GetScript(const char* code) const {
  const uint16_t n = RecordOf(*this, code);
  return n == 0 ? 0 : GetRecord(n).i_Script;
}

// Sets values rather than changing them step by step, so applying it again
// (or to a copy adjusted for another key before) gives the same font.
void ct_LangTable::AdjustFont(LOGFONT& font, uint16_t key) const {
  if (key == 0 || key > GetCount()) return;
  const ct_LangRecord& r = GetRecord(key);
  font.lfCharSet = r.b_CharSet;
  if (r.ac_Face[0] != '\0') std::memcpy(font.lfFaceName, r.ac_Face, sizeof font.lfFaceName);
}

// Printer fonts are scaled by their height alone.
void ct_LangTable::AdjustPrinterFont(LOGFONT& font) const { font.lfWidth = 0; }

HFONT ct_LangTable::CreateFont(const LOGFONT& font) const { return CreateFontIndirect(&font); }

void ct_LangTable::InitMetrics(HDC dc) {
  if (dc == 0) return;
  i_PixelsY = static_cast<int16_t>(GetDeviceCaps(dc, LOGPIXELSY));
  for (uint16_t n = 1; n <= GetCount(); ++n) {
    LOGFONT font = GetSettings().lf_Font;
    // Record 1 is measured with key 0, as its languages use the profile font unchanged; key 1
    // would force its character set on the font.
    AdjustFont(font, n == 1 ? 0 : n);
    const HFONT made = CreateFontIndirect(&font);
    const HGDIOBJ old = SelectObject(dc, made);
    TEXTMETRIC tm{};
    // When measuring fails, the record keeps the sizes it had.
    if (GetTextMetrics(dc, &tm)) {
      records[n - 1].i_Height = static_cast<int16_t>(tm.tmHeight);
      records[n - 1].i_AveWidth = static_cast<int16_t>(tm.tmAveCharWidth);
    }
    // The old font must be back in the DC before the new one is deleted, as a selected font must
    // not be deleted.
    SelectObject(dc, old);
    DeleteObject(made);
  }
}

ct_LangTable& GetLangTable() {
  static ct_LangTable table;
  return table;
}
