// Helpers for tests of the display lines: the program's font table measured
// on the fixed-metric device, a text of a language pair filled from bytes,
// and the lines shown as the bytes they hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/settings.h"
#include "platform/win/gdi_fonts.h"
#include "txt_helpers.h"

namespace rowstest {

// A name no file carries, so the text starts empty.
inline constexpr char kNoFile[] = "/nonexistent-corvane-dir/ROWS.TXT";

// On the fixed-metric device every byte of the profile font is kW pixels
// wide; a double-byte character of the Japanese entry is 2 kW.
inline constexpr int16_t kW = 10;

// The profile font (height -2 kW) and the program's font table measured on a
// fixed-metric DC: entry 1 the profile font, one more entry for Japanese.
// The face "FixedVaried" gives byte b the width kW - 2 + b % 5. Everything
// is given back at the end.
class FontSetup {
 public:
  explicit FontSetup(const char* face = "Fixed", gdi::FontDevice device = gdi::FontDevice::FixedMetric) {
    ct_Settings& s = GetSettings();
    o_SavedFont = s.lf_Font;
    s.lf_Font = dusmora::DefaultProfileFont();
    s.lf_Font.lfHeight = -2 * kW;
    std::strncpy(s.lf_Font.lfFaceName, face, LF_FACESIZE - 1);
    h_Dc = gdi::CreateMeasuringDC(device, 96);
    GetFontTable().ClearFonts();
    GetFontTable().RebuildFonts(h_Dc);
    u_Japanese = GetFontTable().AddFont("JPN", h_Dc);
  }
  ~FontSetup() {
    SelectObject(h_Dc, GetStockObject(SYSTEM_FONT));
    GetFontTable().ClearFonts();
    DeleteDC(h_Dc);
    GetSettings().lf_Font = o_SavedFont;
    GetSettings().MakeFont();
  }
  FontSetup(const FontSetup&) = delete;
  FontSetup& operator=(const FontSetup&) = delete;

  int16_t Japanese() const { return static_cast<int16_t>(u_Japanese); }
  static const int16_t* Widths(int16_t font) { return GetFontTable().GetEntry(static_cast<uint16_t>(font))->ai_Widths; }

 private:
  LOGFONT o_SavedFont{};
  HDC h_Dc = 0;
  uint16_t u_Japanese = 0;
};

// A text with the given scripts and fonts (1: the profile font), filled
// with bytes in front of its final line feed; no lines laid out yet.
struct RowsText : ct_TxtRows {
  explicit RowsText(const std::string& bytes, int16_t mainScript = 0, int16_t altScript = 0, int16_t mainFont = 1,
                    int16_t altFont = 1, engine::MarkerKind kind = engine::MarkerKind::kPair)
      : ct_TxtRows(kNoFile, 1, mainFont, altFont, mainScript, altScript) {
    txttest::Prepare(*this, kind, 0);
    if (!bytes.empty()) txttest::Fill(*this, bytes);
  }
};

// Puts each piece (at most one row long) in front of the final segment.
inline void FillPieces(ct_TxtBase& text, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    text.InsertRow(static_cast<uint16_t>(text.GetSegCount() - 1), piece.c_str(), static_cast<uint16_t>(piece.size()));
  }
}

inline ct_TextPos Pos(uint16_t seg, int col) { return ct_TextPos{seg, static_cast<int16_t>(col)}; }

inline std::string ShowPos(ct_TextPos p) {
  return "(" + std::to_string(p.u_Seg) + "," + std::to_string(p.i_Col) + ")";
}

// The bytes from pos a up to pos b, across segments.
inline std::string Between(const ct_TxtBase& text, ct_TextPos a, ct_TextPos b) {
  std::string out;
  for (uint16_t s = a.u_Seg; s <= b.u_Seg && s <= text.GetSegCount(); ++s) {
    const std::string seg = txttest::SegText(text, s);
    const std::size_t from = s == a.u_Seg ? static_cast<std::size_t>(a.i_Col) : 0;
    const std::size_t to = s == b.u_Seg ? static_cast<std::size_t>(b.i_Col) : seg.size();
    if (from < to) out += seg.substr(from, to - from);
  }
  return out;
}

// Every line as the bytes it holds; the last one runs to the text's end.
inline std::vector<std::string> Lines(const ct_TxtRows& text) {
  std::vector<std::string> out;
  const uint16_t n = text.o_LineStarts.GetLen();
  const uint16_t last = text.GetSegCount();
  const ct_TextPos end{last, static_cast<int16_t>(text.o_Rows[last].GetLen())};
  for (uint16_t l = 1; l <= n; ++l) {
    const ct_TextPos a = text.o_LineStarts[l].tp_Start;
    const ct_TextPos b = l < n ? text.o_LineStarts[static_cast<uint16_t>(l + 1)].tp_Start : end;
    out.push_back(Between(text, a, b));
  }
  return out;
}

inline std::vector<ct_TextPos> Starts(const ct_TxtRows& text) {
  std::vector<ct_TextPos> out;
  for (uint16_t l = 1; l <= text.o_LineStarts.GetLen(); ++l) out.push_back(text.o_LineStarts[l].tp_Start);
  return out;
}

}  // namespace rowstest
