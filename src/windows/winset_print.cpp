// Segment-pair printing: each segment of a range as the source window's
// segment followed by this window's, every pair followed by a gap, the
// words of both wrapped at the page width in their own fonts and scripts.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/documents.h"
#include "app/messages.h"
#include "app/startup.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/printer.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/module.h"
#include "platform/win/kernel_profile.h"
#include "windows/displaychar.h"
#include "windows/print_support.h"
#include "windows/winset.h"

namespace {

// The gap after a pair in lines, from the profile; 0 asks for a gap as high
// as the target segment. A profile code that is not a plain word names no
// file and gives the default.
int PairDistance() {
  const ct_Settings& settings = GetSettings();
  const std::string code = settings.ac_ProfileCode;
  // The code becomes the file's extension, so allowing just letters and digits keeps separators
  // and dots out of the path: "abc" gives "profile.abc" after the program path.
  const bool plain = !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
    return std::isalnum(c) != 0;
  });
  if (!plain) return 1;
  const std::string file = std::string(GetPaths().GetProgramPath()) + "profile." + code;
  return static_cast<int>(GetPrivateProfileInt("SegPairPrint", "Distance", 1, file.c_str()));
}

bool IsTrimmed(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The heights of a pair run from the two printer fonts of a text.
struct PairHeights {
  uint16_t afterSource = 0;
  uint16_t afterTarget = 0;
  uint16_t pairLine = 0;  // C
};

// m is the main font, used for the target, and a the alternative font, used for the source. A step
// adds the descent above to the ascent below; afterTarget takes the larger descent because a
// target line may mix both fonts. With ascent and descent 20 and 5 for m, 16 and 4 for a, and a
// lead of 2, the results are 26, 23 and 22.
PairHeights HeightsOf(const printing::FontMetrics& m, const printing::FontMetrics& a) {
  const uint16_t lead = std::max(m.u_ExternalLeading, a.u_ExternalLeading);
  PairHeights h;
  h.afterSource = static_cast<uint16_t>(a.u_Descent + m.u_Ascent + lead);
  h.afterTarget = static_cast<uint16_t>(std::max(m.u_Descent, a.u_Descent) + a.u_Ascent + lead);
  h.pairLine = static_cast<uint16_t>(std::min(m.u_Ascent + m.u_Descent, a.u_Ascent + a.u_Descent) + lead);
  return h;
}

}  // namespace

int16_t ct_WinSet::Print(const ct_ViewTP& from, const ct_ViewTP& to) {
  const int distance = PairDistance();
  const ct_PrintSettings& settings = *GetPrintSettings();
  return printing::RunPrintJob(GetModule() != nullptr ? GetModule()->hInstance : 0, Parent != nullptr ? Parent->HWindow : 0, HWindow,
                               CursorText()->o_Name.GetFullName().GetStr(), [&](HDC dcGiven) {
    HDC dc = dcGiven;
    const auto pageW = static_cast<uint16_t>(GetDeviceCaps(dc, HORZRES));
    const auto pageH = static_cast<uint16_t>(GetDeviceCaps(dc, VERTRES));
    uint16_t page = 0;
    uint16_t y = 0;
    // Parts of a view are not numbered 0, so the first pass enters the branch that sets up header,
    // fonts and heights.
    uint16_t lastPart = 0;
    std::string header;
    HFONT mainFont = 0, altFont = 0;
    PairHeights heights;
    ct_ViewSeg seg(o_View);
    seg.u_Part = from.u_Part;
    seg.u_Segment = from.GetTextPos().u_Seg;
    // The end is exclusive as in the printing of a text: an end at the
    // start of a segment leaves that segment out.
    ct_ViewSeg last(o_View);
    last.u_Part = to.u_Part;
    last.u_Segment = to.GetTextPos().u_Seg;
    // An end at segment 7, column 0 makes 6 the last segment. The test against seg keeps an empty
    // range from stepping back before its start, so equal ends still print one segment.
    if (to.GetTextPos().i_Col == 0 && last > seg) last.Prev(0);
    for (bool more = true; more && seg <= last;) {
      ct_TxtRows& text = *o_View.GetText(seg.u_Part);
      if (seg.u_Part != lastPart) {
        if (settings.u_PageNumberingPerFile != 0 && page > 0) page = 1;
        header = text.o_Name.GetStr();
        PrintLine(&y, &page, &dc, header);
        mainFont = printing::PrinterFont(text.i_MainFont, dc);
        altFont = printing::PrinterFont(text.i_AltFont, dc);
        heights = HeightsOf(printing::MetricsOf(dc, mainFont), printing::MetricsOf(dc, altFont));
        lastPart = seg.u_Part;
      }
      // The source segment, from the set's source window.
      ExchangeText().clear();
      // The receiver answers through ExchangeText. The clear above matters when there is no
      // document or no window answers: source then stays empty, and the pair is printed as its
      // target alone.
      if (po_Document != nullptr)
        po_Document->Send(wintext::SetMaskOf(wintext::kSrc), UM_GETTEXTRANGE, 0, MAKELONG(seg.u_Segment, seg.u_Part));
      const std::string source = ExchangeText();
      const bool sourcePrinted =
          PrintSegmentText(&y, &page, 0, pageW, pageH, &dc, &text, source, altFont, 0, text.i_AltScript,
                           text.i_MainScript, header) != 0;
      if (sourcePrinted) PrintLineFeed(&y, &page, heights.afterSource, pageH, &dc, header);

      // The target segment: this window's own visible characters.
      ct_TxtStrm::Text target;
      const ct_TextPos segStart{seg.u_Segment, 0};
      const ct_TextPos segEnd = seg.u_Segment < text.GetSegCount()
                                    ? ct_TextPos{static_cast<uint16_t>(seg.u_Segment + 1), 0}
                                    : printing::LastCharOf(text);
      text.SetPos(segStart, 0);
      text.GetText(segEnd, target, 1, 1);
      // Taken after the source's line feed, so y - yBefore later measures the target with its own
      // line feed.
      const uint16_t yBefore = y;
      const uint16_t pageBefore = page;
      const bool targetPrinted =
          PrintSegmentText(&y, &page, 0, pageW, pageH, &dc, &text, std::string(target.GetStr(), target.GetLen()),
                           mainFont, altFont, text.i_MainScript, text.i_AltScript, header) != 0;
      if (targetPrinted) PrintLineFeed(&y, &page, heights.afterTarget, pageH, &dc, header);

      if (sourcePrinted || targetPrinted) {
        const uint16_t c = heights.pairLine;
        int32_t gap = 0;
        // With a distance of 1 or more the gap is that many pairLine heights; with 0 it follows
        // the target's height. On one page that is y - yBefore, so 300 to 360 gives 60. Across a
        // page turn the rest of the old page and the used part of the new one are added, less one
        // or two line heights: pageH 3000, yBefore 2900, y 200 and c 50 give 100 + 200 - 100 =
        // 200.
        if (distance >= 1 || y == yBefore)
          gap = static_cast<int32_t>(c) * distance;
        else if (page == pageBefore)
          gap = y - yBefore;
        else
          gap = (pageH - yBefore) + y - (y < 2 * c ? c : 2 * c);
        PrintLineFeed(&y, &page, static_cast<uint16_t>(std::clamp<int32_t>(gap, 0, pageH)), pageH, &dc, header);
      }
      // Next comes first, so the printer is not asked once the view has no further segment; its
      // nonzero answer ends the run between pairs, not inside one.
      more = seg.Next(0) != 0 && GetPrinter().Continue() == 0;
    }
  });
}

// Prints one segment word by word and returns 1, or returns 0 for one that is blank or ruled out
// by the marker expression. On return y is still the position of the last line, so the caller has
// to add the line feed.
int16_t ct_WinSet::PrintSegmentText(uint16_t* y, uint16_t* page, uint16_t lineStep, uint16_t pageW, uint16_t pageH,
                                    HDC* dc, ct_TxtRows* text, const std::string& segment, HFONT first,
                                    HFONT second, int16_t firstScript, int16_t secondScript,
                                    const std::string& header) {
  const std::string s = Trim(segment);
  if (s.empty()) return 0;
  if (text != nullptr && text->po_MarkerExpr != nullptr) {
    int pos = 0;
    unsigned len = 0;
    text->po_MarkerExpr->Search(s.c_str(), pos, len, 1);
    if (pos == 0) return 0;
  }
  printing::FontMetrics m1 = printing::MetricsOf(*dc, first);
  uint16_t step = static_cast<uint16_t>(m1.u_Ascent + m1.u_ExternalLeading);
  uint16_t descent = m1.u_Descent;
  if (second != 0) {
    const printing::FontMetrics m2 = printing::MetricsOf(*dc, second);
    step = std::max<uint16_t>(step, static_cast<uint16_t>(m2.u_Ascent + m2.u_ExternalLeading));
    descent = std::max(descent, m2.u_Descent);
  }
  if (lineStep > step) step = lineStep;
  SelectObject(*dc, first);

  int32_t lineW = 0;
  bool inSecond = false;
  std::size_t i = 0;
  while (i < s.size()) {
    // One word: up to a blank or tab, a line feed, a double-byte character
    // or a change of script; never more than the run buffer holds.
    std::size_t n = 0;
    bool wordSecond = inSecond;
    // One pass adds at most two bytes, so this test leaves room for them in ac_RunBuffer.
    while (i < s.size() && n + 4 <= wintext::kRunBufferSize) {
      bool alt = false;
      std::size_t at = i;
      // 0x1C marks the next character as one of the second script and is not printed itself; as
      // the last byte it has nothing to mark and is handled like any other character.
      if (static_cast<uint8_t>(s[at]) == 0x1C && at + 1 < s.size()) {
        alt = true;
        ++at;
      }
      // i has not moved past this character yet, so it opens the next word together with its 0x1C.
      if (n > 0 && alt != wordSecond) break;  // a change of script ends the word
      wordSecond = alt;
      const int16_t script = alt ? secondScript : firstScript;
      const auto c = static_cast<uint8_t>(s[at]);
      bool ends = false;
      if (script > 0 && IsDBCSLeadByte(static_cast<char>(c), script) && at + 1 < s.size()) {
        ac_RunBuffer[n++] = s[at];
        ac_RunBuffer[n++] = s[at + 1];
        ++at;
        ends = true;
      } else if (script > 0 && (c == 0x1E || c == 0x1F || c == 0x10 || c == 0x11)) {
        const uint8_t* g = DbcsDelimiterGlyph(script, c);
        ac_RunBuffer[n++] = static_cast<char>(g[0]);
        ac_RunBuffer[n++] = static_cast<char>(g[1]);
      } else if ((script == -1 || script == -10) && (c == 0x10 || c == 0x11)) {
        ac_RunBuffer[n++] = static_cast<char>(DisplayCharMap[c == 0x10 ? '>' : '<']);
      } else if ((script == -1 || script == -10) && (c == 0x1E || c == 0x1F)) {
        // One byte becomes two characters here: 0x1E a double '<', 0x1F a double '>'.
        ac_RunBuffer[n++] = static_cast<char>(DisplayCharMap[c == 0x1E ? '<' : '>']);
        ac_RunBuffer[n++] = static_cast<char>(DisplayCharMap[c == 0x1E ? '<' : '>']);
      } else {
        ac_RunBuffer[n++] = static_cast<char>(DisplayCharMap[c == '\n' ? ' ' : c]);
      }
      i = at + 1;
      if (ends || c == ' ' || c == '\t' || c == '\n') break;
    }
    // An empty word would leave i unmoved and the outer loop without an end.
    if (n == 0) break;
    // The font is changed before measuring, since GetTextExtent uses the selected font.
    if (wordSecond != inSecond && second != 0) {
      SelectObject(*dc, wordSecond ? second : first);
      inSecond = wordSecond;
    }
    const int32_t w = LOWORD(GetTextExtent(*dc, ac_RunBuffer, static_cast<int>(n)));
    // The test of lineW lets a word wider than the page start on the empty line it is on instead
    // of leaving that line blank.
    if (lineW + w > pageW && lineW > 0) {
      lineW = 0;
      *y = static_cast<uint16_t>(*y + step + descent);
      if (*y >= pageH - descent) {
        PrintLine(y, page, dc, header);
        // The word still to be drawn needs its own font on the new page, whichever one PrintLine
        // left selected.
        SelectObject(*dc, inSecond && second != 0 ? second : first);
      }
      MoveTo(*dc, 0, *y);
    }
    // The place is meant to come from the current position, not from 0, 0: this works only in a
    // context whose text alignment updates that position.
    TextOut(*dc, 0, 0, ac_RunBuffer, static_cast<int>(n));
    lineW += w;
  }
  return 1;
}

void ct_WinSet::PrintLineFeed(uint16_t* y, uint16_t* page, uint16_t step, uint16_t pageH, HDC* dc,
                              const std::string& header) {
  // Added in 32 bits, as a 16-bit sum could wrap and miss the page end. When the page turns, the
  // step is dropped and printing goes on at the y that PrintLine leaves.
  if (static_cast<uint32_t>(*y) + step >= pageH) {
    PrintLine(y, page, dc, header);
    return;
  }
  *y = static_cast<uint16_t>(*y + step);
  MoveTo(*dc, 0, *y);
}

void ct_WinSet::AddPrintResponses(std::vector<TResponseEntry>&) {}
