// Scrolling, the caret, the status line and the command state: how the
// window keeps view, caret and scroll bars in step with its texts and its
// size, how it reports itself to the frame, and how it behaves while the
// program is busy.
#include <string>

#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/fonttable.h"
#include "engine/rowitems.h"
#include "engine/tagclass.h"
#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/ime.h"
#include "platform/dusmora/settings.h"
#include "platform/win/farptr.h"
#include "windows/srchrepl.h"
#include "windows/wintext.h"

namespace {


// The four command-state bytes as the 32-bit lParam (byte 0 lowest).
LPARAM PackState(const uint8_t* bytes) {
  // Each byte is widened to unsigned 32 bits before its shift, so that a fourth byte of 0x80 or
  // more cannot reach the sign bit of an int. The bytes {0x25, 0, 2, 0} give 0x00020025.
  return static_cast<LPARAM>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Clamps instead of cutting off high bits: -1 becomes 0 rather than 65535, and 70000 becomes 65535
// rather than 4464.
uint16_t Saturated16(int32_t v) { return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); }

}  // namespace

// A jump of many lines moves every shown row off the screen; beyond the
// rows of the window the count makes no difference, and kept small it
// stays inside the 15 bits of a line's pending shift.
int16_t ct_WinText::ShiftOfRows(int32_t lines) const {
  // With 30 rows a jump of 500 lines gives 32 and one of -500 gives -32, while 7 stays 7.
  const int32_t most = static_cast<int32_t>(u_Rows) + 2;
  return static_cast<int16_t>(lines > most ? most : lines < -most ? -most : lines);
}

namespace {

}  // namespace

// ---- placement and size --------------------------------------------------------------------

void ct_WinText::WMSize(TMessage& msg) {
  TWindow::WMSize(msg);
  const WPARAM sizeType = msg.WParam;
  if (u_PlacementTracking) {
    ct_Settings& settings = GetSettings();
    ct_WinPlacement place;
    // The stored placement is read first because only part of it is replaced. The position stays
    // as it was, and for a minimized or maximized window the whole record goes back unchanged, so
    // the size of the normal window is not lost.
    settings.GetWinPlacement(place, i_Kind);
    if (sizeType != SIZE_MINIMIZED && sizeType != SIZE_MAXIMIZED) {
      RECT r{};
      GetWindowRect(HWindow, &r);
      place.i_W = static_cast<int16_t>(r.right - r.left);
      place.i_H = static_cast<int16_t>(r.bottom - r.top);
      place.u_Style = 0;
    }
    settings.SetWinPlacement(i_Kind, place);
  }
  if (sizeType != SIZE_MINIMIZED && u_UpdateState != wintext::kUpdateBeforePaint) RecalcClientSize(0);
}

// Stores only the position and leaves the stored size alone. An icon or a maximized window is
// passed over, since its position is not the one to restore.
void ct_WinText::WMMove(TMessage& msg) {
  TWindow::WMMove(msg);
  if (IsIconic(HWindow) || IsZoomed(HWindow) || !u_PlacementTracking) return;
  ct_Settings& settings = GetSettings();
  ct_WinPlacement place;
  settings.GetWinPlacement(place, i_Kind);
  place.i_X = static_cast<int16_t>(Attr.X);
  // The frame's client starts below the tool bar, so the window's own y is
  // the placement; taking the bar's height off as well would move every
  // window up by it at each open.
  place.i_Y = static_cast<int16_t>(Attr.Y);
  settings.SetWinPlacement(i_Kind, place);
}

// Derives the row count from the height at every call, but counts columns and wraps again only
// when the width changed, because line breaks depend on the width alone. A height of 410 with
// lines of 16 gives 25 rows; the partial row is not counted. The fallbacks 15 and 10 keep the
// divisions from a zero divisor while no font metrics are set.
void ct_WinText::RecalcClientSize(int16_t redraw) {
  RECT client{};
  GetClientRect(HWindow, &client);
  u_ClientH = Saturated16(client.bottom);
  u_Rows = static_cast<uint16_t>(u_ClientH / (u_LineHeight != 0 ? u_LineHeight : 15));
  const uint16_t width = Saturated16(client.right);
  if (width != u_ClientW) {
    u_ClientW = width;
    // A window narrower than its left margin would make this negative, so it is kept signed and
    // then counted as 0 columns.
    const int usable = static_cast<int>(u_ClientW) - u_LeftMargin;
    u_Columns = static_cast<uint16_t>(usable > 0 ? usable / (u_CharWidth != 0 ? u_CharWidth : 10) : 0);
    if (!IsIconic(HWindow)) {
      // While the user drags the border, the texts are wrapped once at the end.
      if (!IsZoomed(HWindow) && (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0)
        u_UpdateState = wintext::kUpdateRewrapWaits;
      else
        Rewrap(u_LineBreak, 0, 0, 0);
    }
  }
  ResetViewToCursor(0);
  if (redraw) Redraw();
}

// Makes the cursor's line the top row of the view. Top and bottom are both shown rows, so with 25
// rows the bottom stands 24 lines below the top.
void ct_WinText::ResetViewToCursor(int16_t force) {
  o_Top.AssignViewTP(o_Cursor);
  o_Bottom = o_Top;
  if (u_Rows > 1) o_Bottom.Down(static_cast<uint16_t>(u_Rows - 1));
  ScrollRows(force);
}

// Lays out every text of the view for the current width, or without wrapping, and gathers the
// widest line over all of them. The horizontal scroll goes back to the left edge. With
// displayBytes set, the window's display filters are first handed to the texts, and the busy state
// is left out. The result is 1 in all cases.
int16_t ct_WinText::Rewrap(int16_t lineBreak, int16_t redraw, int16_t force, int16_t displayBytes) {
  const bool busy = i_Kind != wintext::kDic && !displayBytes;
  if (busy) BeginBusy();
  // Any nonzero argument turns wrapping on. Callers can therefore pass u_LineBreak itself, whose
  // 0xFFFF arrives as -1 in the signed parameter.
  u_LineBreak = lineBreak ? 0xFFFF : 0;
  // The widest values are maxima gathered in the loop below, so they must start low; otherwise a
  // line that has since become shorter would still set the scroll range.
  i_WidestChars = 1;
  u_WidestPixels = 0;
  i_HorzOffset = 0;
  ct_Settings& settings = GetSettings();
  // Bit 0 of this byte keeps the wrap choice for the current arrangement and window kind. The
  // settings are marked modified only when the bit really changes.
  uint8_t& flags = settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][i_Kind][2];
  const uint8_t wanted = static_cast<uint8_t>(lineBreak ? flags | 1 : flags & ~1);
  if (wanted != flags) {
    flags = wanted;
    settings.u_Modified = 1;
  }
  const int16_t width = lineBreak ? static_cast<int16_t>(u_ClientW - u_LeftMargin) : engine::kNoWrap;
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
    ct_TxtRows* text = o_View.GetText(part);
    uint16_t forced = force;
    if (displayBytes) {
      // A changed filter changes what a row shows even at the same width, so the text must be laid
      // out again by force. A forced text also makes the final redraw necessary, whatever the
      // caller asked for.
      if (text->u_MarkerFilter != b_SegLimitDisplay || text->u_TagFilter != b_TagDisplay) {
        text->u_MarkerFilter = b_SegLimitDisplay;
        text->u_TagFilter = b_TagDisplay;
        forced = 1;
      }
      if ((text->u_SegPerLine != 0) != (u_SegPerLine != 0)) {
        text->u_SegPerLine = u_SegPerLine;
        forced = 1;
      }
      if (forced) redraw = 1;
    }
    text->SetWidth(width, forced);
    // The text's count is unsigned and i_WidestChars is signed, so anything above 0x7FFF is capped
    // there instead of turning negative.
    if (text->u_WidestCells > static_cast<uint16_t>(i_WidestChars))
      i_WidestChars = static_cast<int16_t>(text->u_WidestCells > 0x7FFF ? 0x7FFF : text->u_WidestCells);
    if (text->u_WidestPixels > u_WidestPixels) u_WidestPixels = text->u_WidestPixels;
  }
  if (i_Kind != wintext::kDic) {
    if (ct_MainFrame* frame = GetMainFrame()) frame->StopProgress();
  }
  if (busy) EndBusy();
  EnsureCursorVisible();
  if (redraw) Redraw();
  SendCommandState(1);
  return 1;
}

void ct_WinText::UMRecalcClient(TMessage&) { RecalcClientSize(1); }

// The re-wrap that waited for the end of a border drag.
void ct_WinText::WMNCMouseMove(TMessage& msg) {
  // While the state is kUpdateRewrapWaits, UpdateAfterCommand returns at once. It is set back to
  // normal here so that commands update the window again, and so that the wrap runs once per drag.
  if (u_UpdateState == wintext::kUpdateRewrapWaits) {
    u_UpdateState = wintext::kUpdateNormal;
    Rewrap(u_LineBreak, 1, 0, 0);
  }
  DefWndProc(msg);
}

// The metrics come first because the row count is computed from the line height.
void ct_WinText::UMFontsChanged(TMessage&) {
  InitFontMetrics();
  RecalcClientSize(0);
  // Wrapping is forced because new fonts change the line breaks even when the window's width is
  // the same, and RecalcClientSize wraps only on a changed width.
  if (!IsIconic(HWindow)) Rewrap(u_LineBreak, 0, 1, 0);
  ResetViewToCursor(1);
  if (!IsIconic(HWindow)) Redraw();
}

void ct_WinText::UMSettingsChanged(TMessage&) {
  if (!IsIconic(HWindow)) Redraw();
}

// ---- focus and caret -----------------------------------------------------------------------

void ct_WinText::WMSetFocus(TMessage& msg) {
  DefWndProc(msg);
  u_Focused = 1;
  CreateCaret(HWindow, 0, 2, u_LineHeight != 0 ? u_LineHeight : 15);
  // Without a character width, or before painting has begun, there is no layout to place a caret
  // in, so the cursor and input method steps of TakeFocus are left out.
  if (u_CharWidth == 0 || u_UpdateState == wintext::kUpdateBeforePaint) {
    if (!u_WindowTitle) ShowTitle(0, 1);
    return;
  }
  TakeFocus();
}

// Brings the window into step with settings that may have changed while another window had the
// focus. The view is moved before the caret is placed, because PlaceCaret measures from the top
// row.
void ct_WinText::TakeFocus() {
  o_Cursor.Normalize();
  b_Arrangement = static_cast<uint8_t>(GetSettings().b_Arrangement % dusmora::kArrangements);
  SetDisplayBytes(b_SegLimitDisplay, b_TagDisplay);
  EnsureCursorVisible();
  PlaceCaret();
  ct_TxtRows* first = o_View.GetText(o_View.First());
  // The first text of the view decides whether the input method is opened, and WMKillFocus asks
  // the same text when closing it; the font comes from the text at the cursor.
  if (first->i_MainScript > 0) {
    GetIme().Open(HWindow, 1);
    const ct_FontData* font = GetFontTable().GetEntry(static_cast<uint16_t>(CursorText()->i_MainFont));
    GetIme().SetFont(font != nullptr ? font->h_Screen : 0);
  }
  // Posted rather than sent, so the command state is gathered only after the focus message has
  // been handled.
  PostMessage(HWindow, UM_QUERYCOMMANDSTATE, 0, 0);
}

void ct_WinText::WMKillFocus(TMessage& msg) {
  DefWndProc(msg);
  // Only a window that took the focus through WMSetFocus has a caret to destroy and an input
  // method to close.
  if (!u_Focused) return;
  u_Focused = 0;
  DestroyCaret();
  if (o_View.GetText(o_View.First())->i_MainScript > 0) {
    GetIme().Open(HWindow, 0);
    GetIme().SetFont(0);
    GetIme().SetPos(HWindow, -1, -1);
  }
}

void ct_WinText::PlaceCaret() {
  if (GetFocus() != HWindow || !u_Focused) return;
  ct_TxtRows* text = CursorText();
  const int32_t x = text->XOfCol(o_Cursor.GetLineInPart(), static_cast<int16_t>(o_Cursor.GetColInLine()),
                                 i_HorzOffset) +
                    u_LeftMargin;
  const int32_t y = (static_cast<int32_t>(o_Cursor.GetAbsLine()) - static_cast<int32_t>(o_Top.GetAbsLine())) *
                    u_LineHeight;
  SetCaretPos(static_cast<int>(x), static_cast<int>(y));
  // Windows creates a caret hidden and counts the hides, so one ShowCaret undoes one HideCaret.
  ShowCaret(HWindow);
  if (o_View.GetText(o_View.First())->i_MainScript > 0) GetIme().SetPos(HWindow, static_cast<int>(x), static_cast<int>(y));
}

void ct_WinText::HideCaretIfFocused() {
  if (GetFocus() == HWindow && u_Focused && !GetBusyFlag()) HideCaret(HWindow);
}

void ct_WinText::WMMouseActivate(TMessage& msg) {
  if (GetBusyFlag()) {
    msg.Result = MA_NOACTIVATE;
    return;
  }
  // A click into the text area of a window without the focus only activates it and is then
  // swallowed, so it does not also move the cursor. The low word of LParam is the hit-test code;
  // clicks on the border or the scroll bars go through.
  msg.Result = u_Focused || LOWORD(static_cast<DWORD>(msg.LParam)) != HTCLIENT ? MA_ACTIVATE : MA_ACTIVATEANDEAT;
}

void ct_WinText::WMWindowPosChanging(TMessage& msg) {
  if (!GetBusyFlag()) {
    DefWndProc(msg);
    return;
  }
  // While the program is busy, moves and size changes still go through, but the window keeps its
  // place in the stacking order and is not activated.
  if (auto* pos = win::FarPointer<WINDOWPOS>(msg.LParam); pos != nullptr)
    pos->flags |= SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  msg.Result = 0;
}

// Text windows own no timers: a tick goes to the frame.
void ct_WinText::WMTimer(TMessage&) {
  if (Parent != nullptr) PostMessage(Parent->HWindow, WM_TIMER, 0, 0);
}

// ---- scrolling -----------------------------------------------------------------------------

void ct_WinText::WMVScroll(TMessage& msg) {
  const WPARAM code = msg.WParam;
  // Codes above SB_BOTTOM, such as SB_ENDSCROLL, carry no movement.
  if (code > SB_BOTTOM) return;
  int16_t moved = 0;
  int16_t force = 0;
  // The distance from the top row to the bottom row, which is also the page step, so that one line
  // of the old page stays in view: 24 for 25 rows. With 0 rows it stays 0 and does not wrap round
  // to 65535.
  const uint16_t span = u_Rows > 1 ? static_cast<uint16_t>(u_Rows - 1) : 0;
  auto lines = [](const ct_ViewPos& a, const ct_ViewPos& b) {
    return static_cast<int32_t>(b.GetAbsLine()) - static_cast<int32_t>(a.GetAbsLine());
  };
  switch (code) {
    case SB_LINEUP:
      if (o_Top.Up(1) != 0) {
        // Near the end of the texts the bottom may be closer to the top than a full window. With
        // 25 rows, a top of 90 and a bottom of 100, going up one line gives a distance of 11, so
        // the bottom stays and one more row is filled.
        if (lines(o_Top, o_Bottom) >= u_Rows) o_Bottom.Up(1);
        // A positive count moves the shown rows down the screen and a negative one moves them up.
        moved = 1;
      }
      break;
    case SB_LINEDOWN:
      if (o_Top.Down(1) != 0) {
        o_Bottom.Down(1);
        moved = -1;
      }
      break;
    case SB_PAGEUP: {
      const uint16_t n = o_Top.Up(span);
      if (n != 0 && lines(o_Top, o_Bottom) >= u_Rows) o_Bottom.Up(n);
      moved = static_cast<int16_t>(n);
      break;
    }
    case SB_PAGEDOWN: {
      const uint16_t n = o_Top.Down(span);
      o_Bottom.Down(span);
      moved = static_cast<int16_t>(-n);
      break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      o_Top.GoTo(static_cast<uint32_t>(LOWORD(static_cast<DWORD>(msg.LParam))) * static_cast<uint32_t>(i_VertStep));
      o_Bottom = o_Top;
      o_Bottom.Down(span);
      force = 1;
      break;
    case SB_TOP:
      o_Top.First();
      o_Bottom = o_Top;
      o_Bottom.Down(span);
      force = 1;
      break;
    case SB_BOTTOM:
      // The last line becomes the top row, and nothing follows it, so the bottom is the same line.
      o_Top.Last();
      o_Bottom = o_Top;
      force = 1;
      break;
  }
  if (moved != 0) ShiftRows(moved, u_FirstVisiblePart, u_LastVisiblePart);
  ScrollRows(force);
  UpdateAfterCommand(1);
}

void ct_WinText::WMHScroll(TMessage& msg) {
  const WPARAM code = msg.WParam;
  if (code > SB_BOTTOM) return;
  // Held in 32 bits so that adding a page near 32767 cannot overflow before the limits below are
  // applied.
  int32_t offset = i_HorzOffset;
  switch (code) {
    case SB_LINELEFT: offset -= 1; break;
    case SB_LINERIGHT: offset += 1; break;
    case SB_PAGELEFT: offset -= 10; break;
    case SB_PAGERIGHT: offset += 10; break;
    case SB_LEFT: offset = 0; break;
    case SB_RIGHT: offset = i_WidestChars; break;
    // The bar's positions start at 1 and offsets at 0; UpdateScrollBars adds the 1 that is taken
    // off here.
    default: offset = static_cast<int32_t>(LOWORD(static_cast<DWORD>(msg.LParam))) - 1; break;
  }
  if (offset > i_WidestChars) offset = i_WidestChars;
  if (offset < 0) offset = 0;
  i_HorzOffset = static_cast<int16_t>(offset);
  ScrollRows(1);
  UpdateAfterCommand(1);
}

void ct_WinText::UpdateScrollBars() {
  const uint32_t total = o_View.GetEstimatedLineCount();
  if (static_cast<int32_t>(total) != l_LastLineCount) {
    l_LastLineCount = static_cast<int32_t>(total);
    // Keeps the bar's maximum within 0x7FFF. For 100000 lines, 100000 / 32767 + 1 gives a step of
    // 4 and a maximum of 25000.
    i_VertStep = static_cast<int16_t>(total / 0x7FFF + 1);
    // Windows hides a scroll bar whose minimum and maximum are equal, so a view of one line or
    // none gets the range 1 to 2.
    const int maximum = total <= 1 ? 2 : static_cast<int>(total / static_cast<uint32_t>(i_VertStep));
    SetScrollRange(HWindow, SB_VERT, 1, maximum, FALSE);
    // No real position is -1, so the thumb is set again under the new range even if the top line
    // did not move.
    l_LastVertPos = -1;
  }
  const int32_t position = static_cast<int32_t>(o_Top.GetEstimatedAbsLine());
  if (position != l_LastVertPos) {
    l_LastVertPos = position;
    SetScrollPos(HWindow, SB_VERT, position / i_VertStep, TRUE);
  }
  // When the widest line fits, the range becomes 1 to 1 and the horizontal bar disappears.
  const int16_t range = static_cast<int32_t>(u_ClientW) - u_LeftMargin >= u_WidestPixels ? 0 : i_WidestChars;
  if (range != i_LastHorzRange) {
    i_LastHorzRange = range;
    SetScrollRange(HWindow, SB_HORZ, 1, range + 1, FALSE);
    i_LastHorzPos = -1;
  }
  if (i_HorzOffset != i_LastHorzPos) {
    i_LastHorzPos = i_HorzOffset;
    SetScrollPos(HWindow, SB_HORZ, i_HorzOffset + 1, TRUE);
  }
}

void ct_WinText::EnsureCursorVisible() {
  const ct_ViewPos line(o_Cursor);
  // An edit or a new wrapping may have left fewer lines, so both ends are brought back into the
  // texts before they are compared with the cursor.
  o_Top.Clamp();
  o_Bottom.Clamp();
  const uint16_t span = u_Rows > 1 ? static_cast<uint16_t>(u_Rows - 1) : 0;
  if (o_Top > line) {
    int32_t count = 0;
    while (o_Top > line && o_Top.Up(1) != 0) {
      o_Bottom.Up(1);
      ++count;
    }
    o_Bottom = o_Top;
    o_Bottom.Down(span);
    ShiftRows(ShiftOfRows(count), u_FirstVisiblePart, u_LastVisiblePart);
  } else {
    o_Bottom = o_Top;
    o_Bottom.Down(span);
    int32_t count = 0;
    while (line > o_Bottom && o_Bottom.Down(1) != 0) {
      o_Top.Down(1);
      --count;
    }
    ShiftRows(ShiftOfRows(count), u_FirstVisiblePart, u_LastVisiblePart);
  }
  ScrollRows(0);

  if (static_cast<int32_t>(u_ClientW) - u_LeftMargin >= u_WidestPixels) return;
  const int16_t c = static_cast<int16_t>(o_Cursor.GetColInLine());
  const int16_t half = static_cast<int16_t>(u_Columns / 2);
  int16_t offset = i_HorzOffset;
  if (c < i_HorzOffset) {
    // The cursor is put about half a window in, so further moves to the left do not scroll each
    // time: column 60 with a half of 40 gives offset 20, and column 30 gives 0.
    offset = c > half ? static_cast<int16_t>(c - half) : 0;
  } else {
    // One character width is added because the whole character at the cursor must fit, not just
    // its left edge.
    const int32_t x = CursorText()->XOfCol(o_Cursor.GetLineInPart(), c, i_HorzOffset) + u_LeftMargin + u_CharWidth;
    if (x >= u_ClientW) offset = static_cast<int16_t>(c - half);
  }
  if (offset < 0) offset = 0;
  if (offset != i_HorzOffset) {
    i_HorzOffset = offset;
    ScrollRows(1);
  }
}

// ---- the step that ends every command ------------------------------------------------------

void ct_WinText::UpdateAfterCommand(int16_t mode) {
  // Mode 0 ends the edit steps, follows the cursor and paints. Mode 1 only paints, so that
  // scrolling is not pulled back to the cursor. Mode 3 does all but paint, and other values do all
  // but follow the cursor.
  if (u_UpdateState != wintext::kUpdateNormal) return;
  if (mode != 1) {
    const ct_TxtRows* cursorText = CursorText();
    const ct_TextPos at = o_Cursor.GetTextPos();
    if (u_MarkActiveSeg && (o_Cursor.u_Part != u_ActivePart || at.u_Seg != u_ActiveSeg)) {
      ct_TxtRows* old = o_View.GetText(u_ActivePart);
      // The edit may have removed the old part or shortened it past the remembered segment, so
      // both are checked before the old mark is taken off.
      if (old != nullptr && u_ActiveSeg <= old->GetSegCount()) old->NotifySegChanged(u_ActiveSeg);
      const_cast<ct_TxtRows*>(cursorText)->NotifySegChanged(at.u_Seg);
      u_ActivePart = o_Cursor.u_Part;
      u_ActiveSeg = at.u_Seg;
    }
    bool grew = false;
    // A pass of its own, because the second loop needs the place of the last shown part before it
    // gets there. Places in the chain are compared, as part numbers need not follow its order.
    int index = 0, firstIndex = 0, lastIndex = 0;
    for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
      ++index;
      if (part == u_FirstVisiblePart) firstIndex = index;
      if (part == u_LastVisiblePart) lastIndex = index;
    }
    index = 0;
    for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
      ++index;
      ct_TxtRows* text = o_View.GetText(part);
      // The line count is taken on both sides of EndEditStep, and the difference is how far the
      // parts below must shift. The last shown part has none below it, so it causes no shift.
      const uint16_t before = o_View.GetLaidOutLines(part);
      text->EndEditStep();
      const int32_t delta = static_cast<int32_t>(o_View.GetLaidOutLines(part)) - before;
      // The rows of the shown parts below a text that grew or shrank move with it.
      if (mode == 0 && delta != 0 && index >= firstIndex && index < lastIndex)
        ShiftRows(ShiftOfRows(delta), o_View.Next(part), u_LastVisiblePart);
      // The widest values can only grow here; a shorter widest line takes effect at the next
      // Rewrap.
      if (text->u_WidestCells > static_cast<uint16_t>(i_WidestChars)) {
        i_WidestChars = static_cast<int16_t>(text->u_WidestCells > 0x7FFF ? 0x7FFF : text->u_WidestCells);
        grew = true;
      }
      if (text->u_WidestPixels > u_WidestPixels) {
        u_WidestPixels = text->u_WidestPixels;
        grew = true;
      }
    }
    if (grew) UpdateScrollBars();
  }
  if (mode == 0 || mode == 3) EnsureCursorVisible();
  if (mode != 3) UpdateScreen();
}

// ---- busy ----------------------------------------------------------------------------------

void ct_WinText::BeginBusy() {
  if (ct_MainFrame* frame = GetMainFrame()) frame->BeginBusy();
  SetBusyFlag(1);
  const HCURSOR shown = SetCursor(LoadCursor(0, IDC_WAIT));
  if (h_SavedCursor != 0) h_SavedCursor = shown;
  // The window is disabled once, and u_BusyDisabled records that it was done here, so EndBusy does
  // not enable a window that something else had disabled.
  if (u_Focused && !u_BusyDisabled && IsWindowEnabled(HWindow)) {
    EnableWindow(HWindow, FALSE);
    u_BusyDisabled = 1;
  }
}

void ct_WinText::EndBusy() {
  SetBusyFlag(0);
  if (ct_MainFrame* frame = GetMainFrame()) frame->EndBusy();
  if (u_BusyDisabled) {
    // Enabling must come before SetFocus, since a disabled window cannot take the focus.
    EnableWindow(HWindow, TRUE);
    u_BusyDisabled = 0;
    if (GetFocus() != HWindow) SetFocus(HWindow);
  }
  if (h_SavedCursor != 0) {
    SetCursor(h_SavedCursor);
    h_SavedCursor = 0;
  }
  PlaceCaret();
}

// ---- command state and status line ---------------------------------------------------------

void ct_WinText::GetCommandState(uint8_t* flags) {
  ct_TxtRows* text = CursorText();
  const ct_Settings& settings = GetSettings();
  const uint8_t dictionaryFlags = settings.ab_Arrange[settings.b_Arrangement % dusmora::kArrangements][wintext::kDic][2];
  uint8_t b0 = static_cast<uint8_t>(flags[0] & ~(0x02 | 0x10));
  auto bit = [](bool on, int n) { return static_cast<uint8_t>(on ? 1 << n : 0); };
  // Bits 0x02 and 0x10 were cleared above and are not set again; the other six are rebuilt. A
  // selected range with wrapping on and an undo step available gives 1 + 4 + 32 = 37.
  b0 = static_cast<uint8_t>((b0 & ~(1 | 4 | 8 | 0x20 | 0x40 | 0x80)) | bit(o_Block.u_State == engine::kSelRange, 0) |
                            bit(u_LineBreak != 0, 2) | bit(u_TagProtection != 0, 3) |
                            bit(text->o_Undo.CanUndo() != 0, 5) | bit(text->o_Undo.CanRedo() != 0, 6) |
                            bit(co_SearchParams.IsSet() != 0, 7));
  const uint8_t b1 = static_cast<uint8_t>(bit(text->u_SomeHidden != 0, 0) | bit(text->u_ReadOnly != 0, 1) |
                                          bit(u_MarkActiveSeg != 0, 3) | bit(u_SegTypeColors != 0, 4) |
                                          bit((dictionaryFlags & 8) != 0, 5) | bit(u_SegPerLine != 0, 6) |
                                          bit(u_WindowTitle != 0, 7));
  flags[0] = b0;
  flags[1] = b1;
  // Only bit 1 of the caller's third byte survives; SendCommandState sets it for kind -1.
  flags[2] = static_cast<uint8_t>(flags[2] & 0x02);
}

void ct_WinText::SendCommandState(int16_t kind) {
  // Only the window with the focus reports, so the frame is not given the state of a window in the
  // background.
  if (!u_Focused || Parent == nullptr) return;
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (kind == -1) bytes[2] = 2;
  GetCommandState(bytes);
  SendMessage(Parent->HWindow, UM_COMMANDSTATE, kind == 1 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(i_Kind),
              PackState(bytes));
}

void ct_WinText::UMQueryCommandState(TMessage&) { SendCommandState(-1); }

void ct_WinText::UMCursorMoved(TMessage&) { CursorMoved(); }

void ct_WinText::CursorMoved() {
  if (!u_Focused || Parent == nullptr) return;
  uint8_t bytes[4] = {0, 0, 0, 0};
  GetCommandState(bytes);
  SendMessage(Parent->HWindow, UM_COMMANDSTATE, static_cast<WPARAM>(-1), PackState(bytes));

  ct_TxtRows* text = CursorText();
  const ct_TextPos at = o_Cursor.GetTextPos();
  const uint8_t attr = o_Cursor.GetAttr();
  ct_TagClassTable::Text status;
  const bool onTag = (attr & engine::kAttrTag) != 0;
  if (onTag) {
    // Reading the tag moves the text's own stream, so the earlier position is kept and put back
    // once the tag has been copied.
    const ct_TextPos saved = text->SetPos(at, 0);
    const uint16_t savedEnd = text->u_EndFlag;
    text->PushFilters();
    text->SetPos(at, 0);
    text->ToTagStart(engine::kAttrTag);
    const ct_TextPos start = text->GetPos();
    text->SkipTag(engine::kAttrTag, 1);
    const ct_TextPos end = text->GetPos();
    text->SetPos(start, 0);
    ct_TxtStrm::Text tag;
    text->GetText(end, tag, 1, 0);
    text->PopFilters();
    text->SetPos(saved, 0);
    text->u_EndFlag = savedEnd;
    status.Assign(tag);
    if (ct_TagClassTable* classes = GetTagClassTable()) classes->Classify(status);
  } else {
    const ct_Row& row = text->GetRow(at.u_Seg);
    const char c = row.GetText()[at.i_Col];
    const bool alternate = at.i_Col > 0 && row.GetText()[at.i_Col - 1] == 0x1C;
    const int16_t script = alternate ? text->i_AltScript : text->i_MainScript;
    // The pane shows the character and its code, so an 'A' gives "A : Alt+065".
    int code = static_cast<uint8_t>(c);
    status.Append(c);
    // A lead byte at the end of the row has no trail byte to read and is shown as a single byte.
    if (script > 0 && IsDBCSLeadByte(c, script) && at.i_Col + 1 < static_cast<int16_t>(row.GetLen())) {
      const char trail = row.GetText()[at.i_Col + 1];
      status.Append(trail);
      // The lead byte is the low one: 0x82 followed by 0xA0 gives 0xA082, shown as 41090.
      code = static_cast<uint8_t>(c) | static_cast<uint8_t>(trail) << 8;
    }
    status.Append((" : Alt+0" + std::to_string(code)).c_str());
  }
  uint16_t state = 0;
  if (i_Kind == wintext::kVesk)
    state = static_cast<uint16_t>((attr & 0x70) << 1);
  else if (i_Kind != wintext::kTxt)
    state = o_Cursor.GetSegState();
  const bool alternateChar = at.i_Col > 0 && text->GetRow(at.u_Seg).GetText()[at.i_Col - 1] == 0x1C;
  const uint16_t script = onTag ? 0 : static_cast<uint16_t>(alternateChar ? text->i_AltScript : text->i_MainScript);
  if (ct_MainFrame* frame = GetMainFrame())
    frame->UpdateStatusPanes(static_cast<uint16_t>(o_Cursor.GetAbsLine()),
                             static_cast<int16_t>(o_Cursor.GetColInLine() + 1),
                             static_cast<uint16_t>(o_Cursor.GetAbsSeg()), static_cast<int16_t>(at.i_Col + 1),
                             u_Overwrite ? 1 : 0, state, status.GetStr(), script);
  // A drag beyond the window's edge keeps scrolling at every idle moment.
  if ((u_LeftDrag || u_RightDrag) && u_Marking && i_MouseX != -1) {
    // Replays the last mouse position as a move, because a mouse held still beyond the edge sends
    // no messages of its own.
    TMessage point(HWindow, WM_MOUSEMOVE, 0, MAKELONG(static_cast<WORD>(i_MouseX), static_cast<WORD>(i_MouseY)));
    PointToPosition(point);
  }
}

void ct_WinText::AddScrollResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(WM_FIRST + WM_SETFOCUS, &ct_WinText::WMSetFocus),
      Response(WM_FIRST + WM_KILLFOCUS, &ct_WinText::WMKillFocus),
      Response(WM_FIRST + WM_MOUSEACTIVATE, &ct_WinText::WMMouseActivate),
      Response(WM_FIRST + WM_WINDOWPOSCHANGING, &ct_WinText::WMWindowPosChanging),
      Response(WM_FIRST + WM_TIMER, &ct_WinText::WMTimer),
      Response(WM_FIRST + WM_VSCROLL, &ct_WinText::WMVScroll),
      Response(WM_FIRST + WM_HSCROLL, &ct_WinText::WMHScroll),
      Response(WM_FIRST + UM_RECALCCLIENT, &ct_WinText::UMRecalcClient),
      Response(WM_FIRST + WM_NCMOUSEMOVE, &ct_WinText::WMNCMouseMove),
      Response(WM_FIRST + UM_FONTSCHANGED, &ct_WinText::UMFontsChanged),
      Response(WM_FIRST + UM_SETTINGSCHANGED, &ct_WinText::UMSettingsChanged),
      Response(WM_FIRST + UM_CURSORMOVED, &ct_WinText::UMCursorMoved),
      Response(WM_FIRST + UM_QUERYCOMMANDSTATE, &ct_WinText::UMQueryCommandState),
  });
}
