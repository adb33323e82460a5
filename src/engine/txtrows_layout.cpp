// The layout loop: lines scanned one after another from the stream, their
// records inserted, replaced or dropped until the new starts meet the old
// ones, with the repaint marks and row displacements of the text windows.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>

#include "engine/reflowprogress.h"
#include "engine/txtrows.h"
#include "engine/txtrows_scan.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/scripts.h"
#include "windows/displaychar.h"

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
  LineState line;
  int32_t& width = line.i_Width;
  uint32_t& cells = line.u_Cells;
  Opportunity& opp = line.o_Opp;
  bool& found = line.b_Found;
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
  // Single-byte text without word lists: runs of plain characters are
  // measured straight from the row.
  const bool plainRuns = b_FastLayout && !words && i_MainScript <= 0 && i_MainScript != -10;
  const int16_t* mainWidths = WidthsOf(i_MainFont);
  for (bool first = true;; first = false) {
    // A new segment takes the full rules first (segment per line).
    if (plainRuns && GetPos().u_Seg == current && RunOfPlainChars(mainWidths, previous, line)) {
      if (width > wrap && found) {
        SetPos(opp.tp_At, 0);
        scan = {opp.tp_At, opp.i_Width, opp.u_Cells, false};
        return;
      }
      first = false;
    }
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
    const Measure m = plainRuns && !prefixed ? Measure{mainWidths[DisplayCharMap[static_cast<uint8_t>(shown)]], 1, false}
                                             : MeasureChar(false);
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
    if (plainRuns)
      StepPlain();
    else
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

namespace {

// What a byte is to a run of plain characters.
enum : uint8_t { kPlain, kBreakAfter, kNotPlain };

constexpr std::array<uint8_t, 256> MakeRunKinds() {
  std::array<uint8_t, 256> kinds{};
  kinds[' '] = kinds['\t'] = kBreakAfter;
  kinds['\n'] = kinds['\r'] = kinds[0x1C] = kNotPlain;
  return kinds;
}
constexpr std::array<uint8_t, 256> kRunKinds = MakeRunKinds();

// The first column from `col` on whose attribute has a class bit, last + 1
// when none: inside such a stretch every character is shown (class 0 hides
// nothing) and no class changes, so the run needs no attribute but the one
// at its end. Eight attributes at a time while they lie in the row.
int32_t EndOfClassZero(const uint8_t* attrs, int32_t col, int32_t last) {
  constexpr uint64_t kClassBits = 0x0303030303030303ull;
  while (col + 8 <= last + 1) {
    uint64_t word = 0;
    std::memcpy(&word, attrs + col, sizeof word);
    if (const uint64_t bits = word & kClassBits) return col + (std::countr_zero(bits) >> 3);
    col += 8;
  }
  while (col <= last && (attrs[col] & kClassMask) == 0) ++col;
  return col;
}

}  // namespace

// From the stream on, while the characters are plain and shown, their
// widths and cells are added, blanks and tabs and changes of class record
// their opportunities (cls follows the class), and the stream steps on
// within the row. Stops on the first character that needs the full rules
// (the stream stands on it) or behind the first that makes the line too
// wide while an opportunity exists. false when it measured nothing.
bool ct_TxtRows::RunOfPlainChars(const int16_t* widths, uint8_t& cls, LineState& line) {
  const auto wrap = static_cast<int32_t>(static_cast<uint16_t>(i_WrapWidth));
  ct_TextPos& pos = o_Marks[u_StreamMark];
  const ct_Row& row = GetRow(pos.u_Seg);
  const auto* text = reinterpret_cast<const uint8_t*>(row.GetText());
  const uint8_t* attrs = row.GetAttrs();
  const auto last = static_cast<int32_t>(row.GetLen()) - 1;
  const int32_t start = pos.i_Col;
  int32_t col = start;
  if ((attrs[col] & kClassMask) != cls) return false;
  // Without an opportunity no width ends the line.
  int32_t limit = line.b_Found ? wrap : INT32_MAX;
  int32_t width = line.i_Width;
  bool step = false;   // the next shown character lies beyond the row or a hidden one
  bool blank = false;  // the last character measured was a blank or tab
  // Up to here the characters are of class 0: shown, no class change.
  int32_t plainEnd = cls == 0 ? EndOfClassZero(attrs, col, last) : col;
  for (;;) {
    const uint8_t b = text[col];
    const uint8_t kind = b <= ' ' ? kRunKinds[b] : uint8_t{kPlain};
    if (kind == kNotPlain) break;
    width += widths[DisplayCharMap[b]];
    ++col;
    const bool over = width > limit;
    // A blank's opportunity lies on the next shown character.
    blank = !over && kind == kBreakAfter;
    if (col < plainEnd) {
      if (blank) {
        line.o_Opp = {{pos.u_Seg, static_cast<int16_t>(col)}, width, line.u_Cells + static_cast<uint32_t>(col - start)};
        line.b_Found = true;
        limit = wrap;
      }
      if (over) break;
      continue;
    }
    if (col > last) {
      step = true;
      break;
    }
    const uint8_t attr = attrs[col];
    const auto next = static_cast<uint8_t>(attr & kClassMask);
    if (next != 0 && IsVisibleAttr(attr) == 0) {
      step = true;
      break;
    }
    if (blank) {
      line.o_Opp = {{pos.u_Seg, static_cast<int16_t>(col)}, width, line.u_Cells + static_cast<uint32_t>(col - start)};
      line.b_Found = true;
      limit = wrap;
    }
    if (over) break;
    if (next != cls) {
      line.o_Opp = {{pos.u_Seg, static_cast<int16_t>(col)}, width, line.u_Cells + static_cast<uint32_t>(col - start)};
      line.b_Found = true;
      limit = wrap;
      cls = next;
    }
    if (cls == 0) plainEnd = EndOfClassZero(attrs, col, last);
  }
  line.i_Width = width;
  line.u_Cells += static_cast<uint32_t>(col - start);
  if (step) {
    pos.i_Col = static_cast<int16_t>(col - 1);
    StepPlain();
    if (blank) {
      line.o_Opp = {GetPos(), width, line.u_Cells};
      line.b_Found = true;
    }
  } else {
    pos.i_Col = static_cast<int16_t>(col);
  }
  return col != start;
}

// Next(0) for a text whose main script steps byte by byte, with the two
// common steps from a character of that script taken in place: onto the
// next byte of the row, and onto the first byte of the next segment.
void ct_TxtRows::StepPlain() {
  ct_TextPos& pos = o_Marks[u_StreamMark];
  const ct_Row& row = GetRow(pos.u_Seg);
  const char* text = row.GetText();
  const int32_t next = pos.i_Col + 1;
  const bool alternate = pos.i_Col > 0 && text[pos.i_Col - 1] == 0x1C;
  if (text[pos.i_Col] != 0x1C && !alternate) {
    if (next < row.GetLen()) {
      const uint8_t attr = row.GetAttr(static_cast<uint16_t>(next));
      if ((attr & kClassMask) == 0 || IsVisibleAttr(attr) != 0) {
        pos.i_Col = static_cast<int16_t>(next);
        return;
      }
    } else if (pos.u_Seg < GetSegCount()) {
      const auto seg = static_cast<uint16_t>(pos.u_Seg + 1);
      const ct_Row& following = GetRow(seg);
      const uint8_t attr = following.GetLen() > 0 ? following.GetAttr(0) : 0;
      if (following.GetLen() > 0 && IsSegHidden(seg) == 0 && ((attr & kClassMask) == 0 || IsVisibleAttr(attr) != 0)) {
        pos = {seg, 0};
        return;
      }
    }
  }
  Next(0);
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
