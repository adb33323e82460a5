// Painting: the repaint words of the visible display lines, rows moved with
// ScrollDC, and rows drawn as runs of equal attribute, colour and font.
//
// Editing and scrolling never draw: they mark lines for repaint or add to
// the rows a line has moved (the engine keeps both in each line's word).
// UpdateScreen consumes them: rows that only moved are moved on the screen
// (downward moves bottom-up, upward moves top-down, so that no row is
// overwritten before it moved), every other changed row is drawn again.
#include <algorithm>
#include <vector>

#include "app/messages.h"
#include "engine/fonttable.h"
#include "engine/linerec.h"
#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/scripts.h"
#include "platform/dusmora/settings.h"
#include "windows/displaychar.h"
#include "windows/wintext.h"

namespace {

// The place of a part in the view's order, from 1; 0 for none.
int PartIndex(const ct_Views& view, uint16_t part) {
  int i = 1;
  for (uint16_t p = view.First(); p != 0; p = view.Next(p), ++i)
    if (p == part) return i;
  return 0;
}

// The pending shift of a line word: a signed 15-bit number.
int ShiftOf(uint16_t word) {
  const int v = word & 0x7FFF;
  return (v & 0x4000) != 0 ? v - 0x8000 : v;
}
bool RepaintOf(uint16_t word) { return (word & engine::kLineRepaint) != 0; }

// One row of the screen and the display line it shows.
struct RowLine {
  ct_TxtRows* text = nullptr;  // null: no line in this row
  uint16_t part = 0;
  uint16_t line = 0;
  uint16_t& Word() const { return text->o_LineStarts[line].u_Word; }
};

bool IsDelimiter(uint8_t b) { return b == 0x10 || b == 0x11 || b == 0x1E || b == 0x1F; }
bool IsMarkScript(int16_t script) { return script == -1 || script == -10; }
bool IsMark(int16_t script, uint8_t b) {
  return script == -1 ? GetBreakScript().IsMark(b) != 0 : GetMarkScript().IsMark(b) != 0;
}

}  // namespace

void ct_WinText::Paint(HDC, PAINTSTRUCT& ps) {
  if (u_UpdateState == wintext::kUpdateBeforePaint) {
    u_UpdateState = wintext::kUpdateNormal;
    PostMessage(HWindow, UM_RECALCCLIENT, 0, 0);
    return;
  }
  if (u_LineHeight == 0) return;
  // Edits do not move the view positions: they may name lines that went.
  o_Top.Clamp();
  o_Bottom.Clamp();
  const int first = ps.rcPaint.top / u_LineHeight;
  const int last = ps.rcPaint.bottom / u_LineHeight;
  ct_ViewPos at = o_Top;
  for (int row = 0; row <= last && at.u_Line != 0; ++row) {
    if (row >= first) o_View.GetText(at.u_Part)->o_LineStarts[at.u_Line].u_Word |= engine::kLineRepaint;
    if (at.Down(1) == 0) break;
  }
  UpdateScreen();
}

void ct_WinText::UpdateScreen() {
  if (u_LineHeight == 0 || HWindow == 0) return;
  o_Top.Clamp();
  o_Bottom.Clamp();
  HDC dc = GetDC(HWindow);
  h_PaintDC = dc;
  // The opaque runs fill their rectangles; the text cells need no fill of
  // their own.
  SetBkMode(dc, TRANSPARENT);
  HideCaretIfFocused();

  // The lines of the full rows and of the partly visible row below them.
  std::vector<RowLine> rows(static_cast<std::size_t>(u_Rows) + 1);
  int lines = 0;
  if (o_Top.u_Line != 0) {
    ct_ViewPos at = o_Top;
    for (int r = 0; r <= u_Rows; ++r) {
      rows[static_cast<std::size_t>(r)] = RowLine{o_View.GetText(at.u_Part), at.u_Part, at.u_Line};
      lines = r + 1;
      if (at.Down(1) == 0) break;
    }
  }
  const int lh = u_LineHeight;
  const int fullRows = u_Rows;
  bool changed = false;

  // Moves `count` rows standing from `top` on by v rows (source = top - v).
  auto moveRows = [&](int destTop, int count, int v) {
    const int srcTop = destTop - v;
    RECT src{0, srcTop * lh, u_ClientW, (srcTop + count) * lh};
    RECT clip = src;
    if (v > 0) clip.bottom += v * lh;
    else clip.top += v * lh;
    rc_Work = src;
    rc_Clip = clip;
    RECT update{};
    ScrollDC(dc, 0, v * lh, &src, &clip, 0, &update);
    rc_Update = update;
    if (update.bottom > update.top && update.right > update.left) InvalidateRect(HWindow, &update, FALSE);
    changed = true;
  };

  // Downward moves, bottom-up.
  {
    const int start = std::min(lines - 1, fullRows);
    int runV = 0, runCount = 0, runLow = 0;
    auto close = [&] {
      if (runCount > 0) moveRows(runLow - runCount + 1, runCount, runV);
      runCount = 0;
    };
    for (int r = start; r >= 0; --r) {
      const RowLine& rl = rows[static_cast<std::size_t>(r)];
      const uint16_t word = rl.Word();
      const int v = ShiftOf(word);
      if (!RepaintOf(word) && v > 0 && r - v >= 0) {
        if (runCount > 0 && v == runV && r == runLow - runCount) {
          ++runCount;
        } else {
          close();
          runV = v;
          runCount = 1;
          runLow = r;
        }
        rl.Word() = 0;
      } else {
        close();
      }
    }
    close();
  }

  // Upward moves top-down, and every other changed row drawn.
  int next = 0;
  {
    int runV = 0, runCount = 0, runTop = 0;
    auto close = [&] {
      if (runCount > 0) moveRows(runTop, runCount, runV);
      runCount = 0;
    };
    for (int r = 0; r < fullRows && r < lines; ++r) {
      next = r + 1;
      const RowLine& rl = rows[static_cast<std::size_t>(r)];
      const uint16_t word = rl.Word();
      const int v = ShiftOf(word);
      if (!RepaintOf(word) && v == 0) {
        close();
        continue;
      }
      // A positive shift was taken by the downward moves; one whose source
      // lies above the screen has no pixels to move and is drawn.
      if (!RepaintOf(word) && v > 0 && r - v >= 0) {
        close();
        continue;
      }
      if (!RepaintOf(word) && v < 0 && r - v < fullRows) {
        if (runCount > 0 && v == runV && r == runTop + runCount) {
          ++runCount;
        } else {
          close();
          runV = v;
          runCount = 1;
          runTop = r;
        }
        rl.Word() = 0;
        continue;
      }
      close();
      PaintRow(rl.part, rl.line, i_HorzOffset, static_cast<uint16_t>(r));
      RECT rowRect{0, r * lh, u_ClientW, (r + 1) * lh};
      ValidateRect(HWindow, &rowRect);
      rl.Word() = 0;
      changed = true;
    }
    close();
  }

  // The partly visible row.
  if (lines > fullRows) {
    next = fullRows + 1;
    const RowLine& rl = rows[static_cast<std::size_t>(fullRows)];
    const uint16_t word = rl.Word();
    if (RepaintOf(word) || ShiftOf(word) != 0) {
      PaintRow(rl.part, rl.line, i_HorzOffset, static_cast<uint16_t>(fullRows));
      rl.Word() = 0;
      changed = true;
    }
  }

  // Below the end of the view.
  if (changed && next <= fullRows) {
    RECT rest{0, next * lh, u_ClientW, (fullRows + 1) * lh};
    FillRect(dc, &rest, GetFontTable().GetBrush());
  }

  PlaceCaret();
  h_PaintDC = 0;
  ReleaseDC(HWindow, dc);
  UpdateWindow(HWindow);
}

void ct_WinText::PaintRow(uint16_t part, uint16_t line, int16_t offset, uint16_t row) {
  HDC dc = h_PaintDC;
  ct_TxtRows* text = o_View.GetText(part);
  const ct_Settings& settings = GetSettings();
  const HBRUSH background = GetFontTable().GetBrush();
  const int top = row * u_LineHeight;
  const int bottom = top + u_LineHeight;
  RECT margin{0, top, u_LeftMargin, bottom};
  FillRect(dc, &margin, background);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT);

  const uint8_t mask = static_cast<uint8_t>((text->u_ProtectedMask | 0xFC) & 0x7F);
  const uint16_t count = text->o_LineStarts.GetLen();
  const ct_TextPos start = text->o_LineStarts[line].tp_Start;
  const uint16_t lastSeg = text->GetSegCount();
  const ct_TextPos end = line < count ? text->o_LineStarts[static_cast<uint16_t>(line + 1)].tp_Start
                                      : ct_TextPos{lastSeg, static_cast<int16_t>(text->GetRow(lastSeg).GetLen() - 1)};

  const ct_TextPos savedPos = text->GetPos();
  const uint16_t savedEnd = text->u_EndFlag;
  text->SetPos(start, 1);
  bool atEnd = false;
  for (int16_t i = 0; i < offset && !atEnd; ++i) {
    if (text->GetPos() >= end) break;
    text->Next(1);
    atEnd = text->u_EndFlag != 0;
  }
  if (text->GetPos() >= end || atEnd) {
    RECT rest{u_LeftMargin, top, u_ClientW, bottom};
    FillRect(dc, &rest, background);
    text->SetPos(savedPos, 0);
    text->u_EndFlag = savedEnd;
    return;
  }

  const ct_TextPos cursorAt = o_Cursor.GetTextPos();
  const bool blockIsRange = o_Block.u_State == engine::kSelRange;
  auto classOf = [&](const ct_TextPos& p) -> int {
    if (u_MarkActiveSeg && part == o_Cursor.u_Part && p.u_Seg == cursorAt.u_Seg) return 5;
    if (u_SegTypeColors) return text->GetRow(p.u_Seg).GetFlags() & 0x1FFF;
    return 0;
  };
  auto attrOf = [&](const ct_TextPos& p) -> int {
    if (blockIsRange && o_Block.Contains(part, p)) return 0x80;
    return text->GetRow(p.u_Seg).GetAttr(static_cast<uint16_t>(p.i_Col)) & mask;
  };
  auto altFontAt = [&](const ct_TextPos& p) {
    return p.i_Col > 0 && text->GetRow(p.u_Seg).GetText()[p.i_Col - 1] == 0x1C;
  };

  int runStart = u_LeftMargin;
  int runWidth = 0;
  std::size_t runLen = 0;
  int runAttr = -1, runClass = -1;
  bool runAlt = false;
  auto selectFont = [&](bool alternate) {
    const ct_FontData* entry = GetFontTable().GetEntry(static_cast<uint16_t>(alternate ? text->i_AltFont : text->i_MainFont));
    if (entry != nullptr && entry->h_Screen != 0) SelectObject(dc, entry->h_Screen);
  };
  auto drawRun = [&] {
    RECT r{runStart, top, runStart + runWidth, bottom};
    rc_Work = r;
    SetTextColor(dc, settings.GetTextColor(runAttr));
    SetBkColor(dc, settings.GetBackColor(runAttr, runClass));
    ExtTextOut(dc, runStart, top + u_Ascent, ETO_OPAQUE | ETO_CLIPPED, &r, ac_RunBuffer, static_cast<UINT>(runLen),
               nullptr);
    runStart += runWidth;
    runWidth = 0;
    runLen = 0;
  };

  ct_TextPos p = text->GetPos();
  runAttr = attrOf(p);
  runClass = classOf(p);
  runAlt = altFontAt(p);
  selectFont(runAlt);
  while (p < end && runStart + runWidth <= static_cast<int>(u_ClientW)) {
    const int attr = attrOf(p);
    const int cls = classOf(p);
    const bool alt = altFontAt(p);
    if (attr != runAttr || cls != runClass || alt != runAlt) {
      drawRun();
      if (alt != runAlt) selectFont(alt);
      runAttr = attr;
      runClass = cls;
      runAlt = alt;
    }
    // The glyphs and widths of one character, by the script of its font.
    const ct_Row& segRow = text->GetRow(p.u_Seg);
    const auto c = static_cast<uint8_t>(segRow.GetText()[p.i_Col]);
    const int16_t script = alt ? text->i_AltScript : text->i_MainScript;
    const ct_FontData* entry = GetFontTable().GetEntry(static_cast<uint16_t>(alt ? text->i_AltFont : text->i_MainFont));
    const int16_t* widths = entry->ai_Widths;
    // A run never outgrows its buffer: a full one is drawn and the next
    // begins where it ended.
    auto put = [&](uint8_t glyph, int width) {
      if (runLen == wintext::kRunBufferSize) drawRun();
      ac_RunBuffer[runLen++] = static_cast<char>(glyph);
      runWidth += width;
    };
    if (script > 0) {
      if (IsDBCSLeadByte(static_cast<char>(c), script) && p.i_Col + 1 < static_cast<int16_t>(segRow.GetLen())) {
        if (runLen + 2 > wintext::kRunBufferSize) drawRun();
        put(c, widths[0]);
        put(static_cast<uint8_t>(segRow.GetText()[p.i_Col + 1]), 0);
      } else if (IsDelimiter(c)) {
        const uint8_t* g = DbcsDelimiterGlyph(script, c);
        if (runLen + 2 > wintext::kRunBufferSize) drawRun();
        put(g[0], widths[0]);
        put(g[1], 0);
      } else {
        put(DisplayCharMap[c], widths[DisplayCharMap[c]]);
      }
    } else if (IsMarkScript(script)) {
      const uint8_t open = DisplayCharMap['<'], close = DisplayCharMap['>'];
      // The layout gives every angle the width of '<'.
      const int angle = widths[open];
      if (c == 0x10 || c == 0x11) {
        put(c == 0x10 ? close : open, angle);
      } else if (c == 0x1E || c == 0x1F) {
        put(c == 0x1E ? open : close, angle);
        put(c == 0x1E ? open : close, angle);
      } else {
        put(DisplayCharMap[c], widths[DisplayCharMap[c]]);
        if (c != '\n')
          for (uint16_t k = static_cast<uint16_t>(p.i_Col + 1); k < segRow.GetLen(); ++k) {
            const auto m = static_cast<uint8_t>(segRow.GetText()[k]);
            if (!IsMark(script, m)) break;
            put(DisplayCharMap[m], widths[DisplayCharMap[m]]);
          }
      }
    } else {
      put(DisplayCharMap[c], widths[DisplayCharMap[c]]);
    }

    text->Next(1);
    if (text->u_EndFlag) break;
    p = text->GetPos();
  }
  drawRun();
  if (runStart < static_cast<int>(u_ClientW)) {
    RECT rest{runStart, top, u_ClientW, bottom};
    FillRect(dc, &rest, background);
  }
  text->SetPos(savedPos, 0);
  text->u_EndFlag = savedEnd;
}

void ct_WinText::ShiftRows(int16_t delta, uint16_t firstPart, uint16_t lastPart) {
  if (delta == 0 || firstPart == 0 || lastPart == 0) return;
  if (PartIndex(o_View, firstPart) > PartIndex(o_View, lastPart)) return;
  for (uint16_t part = firstPart; part != 0; part = o_View.Next(part)) {
    o_View.GetText(part)->ShiftLineValues(delta);
    if (part == lastPart) break;
  }
}

void ct_WinText::ScrollRows(int16_t force) {
  if (o_Top.u_Line == 0) return;
  ct_ViewPos below = o_Bottom;
  if (below.Down(1) == 0) below = o_Bottom;
  const int firstIndex = PartIndex(o_View, u_FirstVisiblePart);
  const int lastIndex = PartIndex(o_View, u_LastVisiblePart);
  auto forced = [&](uint16_t part) -> uint16_t {
    const int i = PartIndex(o_View, part);
    return force || i > lastIndex || i < firstIndex ? 1 : 0;
  };
  // An edit may have taken lines away under the bottom row (a join): the
  // range ends at the text's last line.
  auto setRange = [&](uint16_t part, uint16_t from, uint16_t to) {
    const uint16_t lines = o_View.GetLaidOutLines(part);
    if (from == 0 || to == 0 || lines == 0) return;
    o_View.GetText(part)->SetVisibleRange(std::min(from, lines), std::min(to, lines), forced(part));
  };
  if (o_Top.u_Part == below.u_Part) {
    setRange(o_Top.u_Part, o_Top.u_Line, below.u_Line);
  } else {
    for (uint16_t part = o_Top.u_Part; part != 0; part = o_View.Next(part)) {
      const uint16_t lines = o_View.GetLaidOutLines(part);
      if (part == o_Top.u_Part) {
        setRange(part, o_Top.u_Line, lines);
      } else if (part == below.u_Part) {
        setRange(part, lines != 0 ? 1 : 0, below.u_Line);
        break;
      } else {
        setRange(part, lines != 0 ? 1 : 0, lines);
      }
    }
  }
  UpdateScrollBars();
  u_FirstVisiblePart = o_Top.u_Part;
  u_LastVisiblePart = below.u_Part;
}

void ct_WinText::InvalidateRange(const ct_ViewTP& from, const ct_ViewTP& to) {
  auto lastPos = [](const ct_TxtRows* text) {
    const uint16_t s = text->GetSegCount();
    return ct_TextPos{s, static_cast<int16_t>(text->GetRow(s).GetLen() - 1)};
  };
  if (from.u_Part == to.u_Part) {
    from.GetText()->o_UpdList.Add(engine::kUpdRepaint, from.GetTextPos(), to.GetTextPos());
    return;
  }
  ct_TxtRows* first = from.GetText();
  first->o_UpdList.Add(engine::kUpdRepaint, from.GetTextPos(), lastPos(first));
  for (uint16_t part = o_View.Next(from.u_Part); part != 0 && part != to.u_Part; part = o_View.Next(part)) {
    ct_TxtRows* text = o_View.GetText(part);
    text->o_UpdList.Add(engine::kUpdRepaint, ct_TextPos{1, 0}, lastPos(text));
  }
  to.GetText()->o_UpdList.Add(engine::kUpdRepaint, ct_TextPos{1, 0}, to.GetTextPos());
}

void ct_WinText::Redraw() {
  InvalidateRect(HWindow, nullptr, FALSE);
  UpdateWindow(HWindow);
}

void ct_WinText::AddPaintResponses(std::vector<TResponseEntry>&) {}
