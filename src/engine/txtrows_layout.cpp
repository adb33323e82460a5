// The layout loop: lines scanned one after another from the stream, their
// records inserted, replaced or dropped until the new starts meet the old
// ones, with the repaint marks and row displacements of the text windows.
#include <algorithm>

#include "engine/reflowprogress.h"
#include "engine/txtrows.h"
#include "engine/txtrows_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/scripts.h"

namespace {

constexpr uint8_t kClassMask = 3;
// Layouts over more segments and lines than this show their progress, at
// lines that begin in every 32nd segment.
constexpr uint16_t kProgressSpan = 50;
constexpr uint16_t kProgressSegStep = 32;
// Past this count only a layout inside the text adds lines.
constexpr uint16_t kForwardLimit = 0xFFF5;
constexpr uint16_t kInsideLimit = 0xFFFD;

}  // namespace

void ct_TxtRows::Layout(ct_TextPos* from, ct_TextPos* to, uint16_t markRepaint, uint16_t limit) {
  KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 384);
  KB_REQUIRE(u_FirstVisible <= LineCount(), kb::mod::TxtRows, 385);
  const bool progress = static_cast<uint16_t>(to->u_Seg - from->u_Seg) > kProgressSpan &&
                        static_cast<uint16_t>(limit - LineCount()) > kProgressSpan;
  uint16_t i = LineOfPos(*from, 0);
  StreamKeeper keep(*this);
  SetPos(LineStart(i), 0);
  uint32_t lastSent = 0;
  while (GetPos() <= *to && LineCount() <= limit) {
    const uint16_t seg = GetPos().u_Seg;
    if (progress && seg % kProgressSegStep == 0) {
      const uint32_t bySeg = uint32_t{seg} * 100 / to->u_Seg;
      const uint32_t byLines = uint32_t{LineCount()} * 100 / limit;
      const uint32_t percent = std::max(bySeg, byLines);
      if (percent > lastSent) {
        engine::ReportReflowProgress(static_cast<int>(percent));
        lastSent = percent;
      }
    }
    LineScan scan;
    ScanLine(scan);
    RaiseWidest(scan.i_Width, scan.u_Cells);
    if (scan.b_AtEnd) {
      u_LayoutComplete = 1;
      if (markRepaint != 0) MarkLine(i);
      DropLinesAfter(i);
      keep.Restore();
      KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 669);
      KB_REQUIRE(u_FirstVisible <= LineCount(), kb::mod::TxtRows, 670);
      return;
    }
    if (!StoreLineEnd(i, scan.tp_Next, markRepaint, to)) return;
    ++i;
  }
  if (GetPos() == LastCharPos()) u_LayoutComplete = 1;
  keep.Restore();
  KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 785);
  KB_REQUIRE(u_FirstVisible <= LineCount(), kb::mod::TxtRows, 786);
}

// A line never breaks in front of its own first character, so a line that
// starts at a break opportunity holds at least that character and the next
// line starts behind it.
void ct_TxtRows::ScanLine(LineScan& scan) {
  const auto wrap = static_cast<int32_t>(static_cast<uint16_t>(i_WrapWidth));
  const bool words = i_MainScript == -1 || i_AltScript == -1;
  int32_t width = 0;
  uint32_t cells = 0;
  Opportunity opp;
  bool found = false;
  ct_TextPos at = GetPos();
  uint16_t current = at.u_Seg;
  uint32_t wordEnd = 0;
  auto startWords = [&](ct_TextPos p) {
    ct_BreakScript& breaker = GetBreakScript();
    breaker.BreakWords(GetSegText(p.u_Seg) + p.i_Col);
    const int8_t first = breaker.NextLength();
    wordEnd = first > 0 ? cells + static_cast<uint32_t>(first) : 0;
  };
  if (words) startWords(at);
  uint8_t previous = GetAttr(at) & kClassMask;
  for (bool first = true;; first = false) {
    at = GetPos();
    const ct_Row& row = GetRow(at.u_Seg);
    const char* text = row.GetText();
    const uint8_t cls = row.GetAttr(static_cast<uint16_t>(at.i_Col)) & kClassMask;
    const bool prefixed = text[at.i_Col] == 0x1C;
    const char shown = prefixed ? text[at.i_Col + 1] : text[at.i_Col];
    if (cls != previous) {
      opp = {at, width, cells};
      found = true;
    }
    if (at.u_Seg != current) {
      if (u_SegPerLine != 0 && shown != '\n') {
        scan = {at, width, cells, false};
        return;
      }
      current = at.u_Seg;
      if (words) startWords(at);
    }
    if (words) {
      ct_BreakScript& breaker = GetBreakScript();
      while (wordEnd != 0 && cells > wordEnd) {
        const int8_t next = breaker.NextLength();
        wordEnd = next > 0 ? wordEnd + static_cast<uint32_t>(next) : 0;
      }
      if (wordEnd != 0 && cells == wordEnd) {
        if (!first) {
          opp = {at, width, cells};
          found = true;
        }
        const int8_t next = breaker.NextLength();
        wordEnd = next > 0 ? wordEnd + static_cast<uint32_t>(next) : 0;
      }
    }
    const Measure m = MeasureChar(false);
    if (m.b_Lead && !first) {
      opp = {at, width, cells};
      found = true;
    }
    width += m.i_Width;
    cells += m.u_Cells;
    if (width > wrap && found) {
      SetPos(opp.tp_At, 0);
      scan = {opp.tp_At, opp.i_Width, opp.u_Cells, false};
      return;
    }
    Next(0);
    if (shown == '\n' || shown == '\r' || u_EndFlag != 0) {
      scan = {GetPos(), width, cells, u_EndFlag != 0};
      return;
    }
    if (shown == ' ' || shown == '\t') {
      opp = {GetPos(), width, cells};
      found = true;
    }
    previous = cls;
  }
}

bool ct_TxtRows::StoreLineEnd(uint16_t i, const ct_TextPos& next, uint16_t markRepaint, ct_TextPos* to) {
  const uint16_t count = LineCount();
  const auto i1 = static_cast<uint16_t>(i + 1);
  if (i == count || next < LineStart(i1)) {
    MarkLine(i);
    if (count > kForwardLimit && (i > kForwardLimit || count > kInsideLimit)) return false;
    InsertTextMark(o_LineStarts, i, next);
    if (u_FirstVisible > i) ++u_FirstVisible;
    if (u_LastVisible > i) ++u_LastVisible;
    const uint32_t i2 = uint32_t{i} + 2;
    if (i2 <= LineCount() && *to < LineStart(static_cast<uint16_t>(i2))) *to = LineStart(static_cast<uint16_t>(i2));
    const auto shown = static_cast<uint16_t>(std::max<uint32_t>(i2, u_FirstVisible));
    if (shown <= u_LastVisible) KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 712);
    AddDisplacement(shown, u_LastVisible, 1);
  } else if (LineStart(i1) != next) {
    MarkLine(i);
    o_LineStarts[i1] = {next, engine::kLineRepaint};
    if (*to < next) *to = next;
  } else if (markRepaint != 0) {
    MarkLine(i);
  }
  if (i1 < engine::kAnyLines) DropPassedLines(static_cast<uint16_t>(i1 + 1), next);
  return true;
}

// Lines that the new line has overtaken go; the shown lines behind them
// move up by as many rows.
void ct_TxtRows::DropPassedLines(uint16_t i2, const ct_TextPos& next) {
  int32_t counter = 0;
  while (i2 <= LineCount() && LineStart(i2) <= next) {
    const bool lineAfter = i2 < LineCount();
    o_LineStarts.Delete(i2);
    if (lineAfter) {
      --counter;
      if (u_FirstVisible > i2) --u_FirstVisible;
      if (u_LastVisible >= i2) --u_LastVisible;
      if (u_LastVisible == 0) {
        u_LastVisible = 1;
        counter = 0;
      }
    } else {
      counter = 0;
      if (u_FirstVisible >= i2) --u_FirstVisible;
      if (u_LastVisible >= i2) --u_LastVisible;
    }
  }
  if (counter == 0 || u_FirstVisible > i2) return;
  if (i2 <= u_LastVisible) KB_REQUIRE(u_LastVisible <= LineCount(), kb::mod::TxtRows, 771);
  AddDisplacement(i2, u_LastVisible, static_cast<int16_t>(counter));
}

void ct_TxtRows::DropLinesAfter(uint16_t i) {
  const auto i1 = static_cast<uint16_t>(i + 1);
  while (LineCount() > i) {
    if (u_FirstVisible >= i1) --u_FirstVisible;
    if (u_LastVisible >= i1) --u_LastVisible;
    o_LineStarts.Delete(i1);
  }
}

void ct_TxtRows::AddDisplacement(uint16_t first, uint16_t last, int16_t delta) {
  for (uint32_t l = first; l <= last; ++l) {
    uint16_t& word = o_LineStarts[static_cast<uint16_t>(l)].u_Word;
    word = static_cast<uint16_t>((word & engine::kLineRepaint) | ((word + delta) & 0x7FFF));
  }
}

void ct_TxtRows::RaiseWidest(int32_t width, uint32_t cells) {
  const uint32_t pixels = width > 0 ? std::min<uint32_t>(static_cast<uint32_t>(width), 0xFFFF) : 0;
  u_WidestPixels = std::max<uint16_t>(u_WidestPixels, static_cast<uint16_t>(pixels));
  u_WidestCells = std::max<uint16_t>(u_WidestCells, static_cast<uint16_t>(std::min<uint32_t>(cells, 0xFFFF)));
}
