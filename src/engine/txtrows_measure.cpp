// Measuring one character with the widths of its font: what the layout and
// the hit tests add for it, by the script it is written in.
#include "engine/txtrows.h"

#include "engine/txtrows_scan.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"
#include "windows/displaychar.h"

namespace {

constexpr uint8_t kPrefix = 0x1C;

bool IsDelimiter(uint8_t b) { return b == 0x10 || b == 0x11 || b == 0x1E || b == 0x1F; }
// The two scripts whose base characters carry combining marks.
bool IsMarkScript(int16_t script) { return script == -1 || script == -10; }

int32_t ShownWidth(const int16_t* widths, uint8_t b) { return widths[DisplayCharMap[b]]; }

}  // namespace

ct_TxtRows::Measure ct_TxtRows::MeasureChar(bool scriptByFont) {
  Measure m;
  ct_TextPos at = GetPos();
  const char* text = GetRow(at.u_Seg).GetText();
  auto b = static_cast<uint8_t>(text[at.i_Col]);
  int16_t script = i_MainScript;
  i_CurrFont = i_MainFont;
  if (b == kPrefix) {
    // The prefix takes a cell and switches to the alternate font; its
    // character is measured in that font.
    m.u_Cells = 1;
    i_CurrFont = i_AltFont;
    script = scriptByFont && i_AltFont == i_MainFont ? i_MainScript : i_AltScript;
    Next(0);
    at = GetPos();
    b = static_cast<uint8_t>(text[at.i_Col]);
  }
  const int16_t* widths = WidthsOf(i_CurrFont);
  if (script > 0) {
    if (IsDBCSLeadByte(static_cast<char>(b), script)) {
      m.i_Width += widths[0];
      m.u_Cells += 2;
      m.b_Lead = true;
    } else if (IsDelimiter(b)) {
      m.i_Width += widths[0];
      m.u_Cells += 2;
    } else {
      m.i_Width += ShownWidth(widths, b);
      m.u_Cells += 1;
    }
  } else if (IsMarkScript(script)) {
    const int32_t angle = ShownWidth(widths, '<');
    if (b == 0x10 || b == 0x11) {
      m.i_Width += angle;
      m.u_Cells += 1;
    } else if (b == 0x1E || b == 0x1F) {
      m.i_Width += 2 * angle;
      m.u_Cells += 2;
    } else {
      m.i_Width += ShownWidth(widths, b);
      m.u_Cells += 1;
      if (b != '\n') AddMarks(m, script, widths);
    }
  } else {
    m.i_Width += ShownWidth(widths, b);
    m.u_Cells += 1;
  }
  return m;
}

// The marks stay under the stream: the next step passes the whole cluster.
void ct_TxtRows::AddMarks(Measure& m, int16_t script, const int16_t* widths) const {
  const ct_TextPos at = GetPos();
  const ct_Row& row = GetRow(at.u_Seg);
  const char* text = row.GetText();
  for (uint32_t k = static_cast<uint16_t>(at.i_Col) + 1u; k < row.GetLen(); ++k) {
    const auto b = static_cast<uint8_t>(text[k]);
    if (!IsMarkOf(script, b)) break;
    m.i_Width += ShownWidth(widths, b);
    m.u_Cells += 1;
  }
}
