#include "engine/fonttable.h"

#include <algorithm>
#include <limits>

#include "kelbrin/assert.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/settings.h"

namespace {

// The sample double-byte character whose width stands for all of them.
constexpr char kPairSample[] = "\xE1\xA1";

int16_t Saturate16(int value) {
  return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                              std::numeric_limits<int16_t>::max()));
}

// Selects the screen font into dc and reads its widths; entries of a
// language font keep the width of the sample pair in widths[0].
void Measure(HDC dc, ct_FontData& data, bool withPairWidth) {
  SelectObject(dc, data.h_Screen);
  GetCharWidth(dc, 0, 255, data.ai_Widths);
  if (withPairWidth) data.ai_Widths[0] = static_cast<int16_t>(LOWORD(GetTextExtent(dc, kPairSample, 2)));
}

}  // namespace

ct_FontTable::ct_FontTable() {
  ct_FontEntry first;
  first.o_Data.h_Screen = GetSettings().h_Font;
  a_Entries.AddLast(&first);
}

ct_FontTable::~ct_FontTable() {
  ClearFonts();
  if (h_Brush != 0) DeleteObject(h_Brush);
  h_Brush = 0;
  a_Entries.DelAll();
}

uint16_t ct_FontTable::FindFont(const char* langCode) const {
  const uint16_t key = GetLangTable().GetFontKey(langCode);
  if (key == 0) return 1;
  for (uint16_t i = 2; i <= GetCount(); ++i)
    if (a_Entries[i].i_Key == static_cast<int16_t>(key)) return i;
  return 0;
}

uint16_t ct_FontTable::AddFont(const char* langCode, HDC dc) {
  const uint16_t found = FindFont(langCode);
  if (found != 0) return found;
  const ct_LangTable& table = GetLangTable();
  const uint16_t key = table.GetFontKey(langCode);
  // Each new entry starts from a fresh copy of the profile font.
  LOGFONT font = GetSettings().lf_Font;
  ct_FontEntry entry;
  entry.i_Key = static_cast<int16_t>(key);
  const uint16_t index = a_Entries.AddLast(&entry);
  ct_FontData& data = a_Entries[index].o_Data;
  table.AdjustFont(font, key);
  data.h_Screen = table.CreateFont(font);
  data.h_Printer = 0;
  Measure(dc, data, true);
  return index;
}

const ct_FontData* ct_FontTable::GetEntry(uint16_t index) const { return &a_Entries[index].o_Data; }

const HFONT* ct_FontTable::GetPrinterFont(uint16_t index, HDC printerDc) {
  ct_FontEntry& entry = a_Entries[index];
  if (entry.o_Data.h_Printer != 0) return &entry.o_Data.h_Printer;
  const ct_LangTable& table = GetLangTable();
  const int dpi = GetDeviceCaps(printerDc, LOGPIXELSY);
  LOGFONT font = GetSettings().lf_Font;
  // The profile font itself carries the character set of the system's texts.
  if (index == 1) font.lfCharSet = table.GetCharSet();
  table.AdjustFont(font, static_cast<uint16_t>(entry.i_Key));
  // The profile's point size, whatever height the adjustment gave.
  int height = MulDiv(i_ProfilePoints, dpi, 72);
  if (font.lfHeight < 0) height = -height;
  font.lfHeight = Saturate16(height);
  table.AdjustPrinterFont(font);
  entry.o_Data.h_Printer = table.CreateFont(font);
  return &entry.o_Data.h_Printer;
}

int16_t ct_FontTable::GetCodePageInfo(uint16_t index) const {
  const int16_t key = a_Entries[index].i_Key;
  if (index == 1) return 0;
  const ct_LangTable& table = GetLangTable();
  // The index test of the language table's record array.
  KB_REQUIRE(key != 0, kb::mod::ArrayH, 94);
  KB_REQUIRE(static_cast<uint16_t>(key) <= table.GetCount(), kb::mod::ArrayH, 94);
  return table.GetRecord(static_cast<uint16_t>(key)).i_Script;
}

void ct_FontTable::RebuildFonts(HDC dc) {
  ct_Settings& settings = GetSettings();
  const ct_LangTable& table = GetLangTable();
  settings.MakeFont();
  // One working copy, adjusted entry after entry as the previous one left it.
  LOGFONT font = settings.lf_Font;
  ct_FontData& first = a_Entries[1].o_Data;
  first.h_Screen = settings.h_Font;
  const int points = MulDiv(font.lfHeight, 72, GetDeviceCaps(dc, LOGPIXELSY));
  i_ProfilePoints = Saturate16(points < 0 ? -points : points);
  Measure(dc, first, false);
  for (uint16_t i = 2; i <= GetCount(); ++i) {
    ct_FontEntry& entry = a_Entries[i];
    DeleteObject(entry.o_Data.h_Screen);
    table.AdjustFont(font, static_cast<uint16_t>(entry.i_Key));
    entry.o_Data.h_Screen = table.CreateFont(font);
    Measure(dc, entry.o_Data, true);
  }
}

void ct_FontTable::ClearFonts() {
  for (uint16_t i = 2; i <= GetCount(); ++i) DeleteObject(a_Entries[i].o_Data.h_Screen);
  while (GetCount() > 1) a_Entries.Delete(2);
}

void ct_FontTable::ReleasePrinterFonts() {
  for (uint16_t i = 1; i <= GetCount(); ++i) {
    HFONT& printer = a_Entries[i].o_Data.h_Printer;
    if (printer != 0) DeleteObject(printer);
    printer = 0;
  }
}

HBRUSH ct_FontTable::UpdateBrush() {
  if (h_Brush != 0) DeleteObject(h_Brush);
  h_Brush = CreateSolidBrush(GetSettings().GetBackColor(0, 0));
  return h_Brush;
}

ct_FontTable& GetFontTable() {
  // Touch the GDI handle table first, so it is built before the font table
  // and still there when the font table deletes its fonts at exit.
  GetObject(0, 0, nullptr);
  static ct_FontTable table;
  return table;
}
