/*
 * Runs a scroll bar control from its own scroll codes. Each response works out a new thumb
 * position and hands it to MoveThumb, which sets it before passing the message on, so the parent
 * already finds the thumb in its new place. Range and position live in the control alone: while
 * there is no window, reads give 0 and writes are dropped, so values set before creation are not
 * remembered.
 */
#include "platform/owl/scrollbar.h"

#include <cstring>

#include "platform/win/dlg_constants.h"

TScrollBar::TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL isHScrollBar,
                       TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isHScrollBar ? SBS_HORZ : SBS_VERT);
  // Only the measure across the bar is filled in, height for a horizontal bar and width for a
  // vertical one; a zero length stays zero.
  if (isHScrollBar && h == 0) Attr.H = GetSystemMetrics(SM_CYHSCROLL);
  if (!isHScrollBar && w == 0) Attr.W = GetSystemMetrics(SM_CXVSCROLL);
  EnableTransfer();
}

TScrollBar::TScrollBar(TWindowsObject* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {
  EnableTransfer();
}

void TScrollBar::SetupWindow() {
  TControl::SetupWindow();
  SetRange(0, 100);  // the parent's transfer in, which may set another, comes later
}

void TScrollBar::GetRange(int& low, int& high) {
  low = high = 0;
  if (HWindow) GetScrollRange(HWindow, SB_CTL, &low, &high);
}

int TScrollBar::GetPosition() { return HWindow ? GetScrollPos(HWindow, SB_CTL) : 0; }

void TScrollBar::SetRange(int low, int high) {
  // FALSE leaves the bar undrawn, so a new range by itself does not repaint it; SetPosition does
  // ask for a redraw.
  if (HWindow) SetScrollRange(HWindow, SB_CTL, low, high, FALSE);
}

void TScrollBar::SetPosition(int position) {
  if (HWindow) SetScrollPos(HWindow, SB_CTL, position, TRUE);
}

int TScrollBar::DeltaPos(int delta) {
  if (delta != 0) SetPosition(GetPosition() + delta);
  // Read back from the control instead of computed, because the system holds the thumb to the
  // range: from 95 in a range of 0 to 100, a delta of 10 answers 100.
  return GetPosition();
}

// For a direction other than get or set, such as TF_SIZEDATA, the buffer is not touched and only
// the slot's size is returned.
WORD TScrollBar::Transfer(void* buffer, WORD direction) {
  TScrollBarData data;
  if (direction == TF_GETDATA) {
    GetRange(data.LowValue, data.HighValue);
    data.Position = GetPosition();
    std::memcpy(buffer, &data, sizeof data);
  } else if (direction == TF_SETDATA) {
    std::memcpy(&data, buffer, sizeof data);
    // The range goes first, since the position is limited by the range in force: position 500 sent
    // to a new bar of 0 to 100 would end at 100.
    SetRange(data.LowValue, data.HighValue);
    SetPosition(data.Position);
  }
  return sizeof(TScrollBarData);
}

const TResponseTable& TScrollBar::ResponseTable() {
  static const TResponseTable table(&TControl::ResponseTable(), {
      Response(NF_FIRST + SB_LINEUP, &TScrollBar::SBLineUp),
      Response(NF_FIRST + SB_LINEDOWN, &TScrollBar::SBLineDown),
      Response(NF_FIRST + SB_PAGEUP, &TScrollBar::SBPageUp),
      Response(NF_FIRST + SB_PAGEDOWN, &TScrollBar::SBPageDown),
      Response(NF_FIRST + SB_THUMBPOSITION, &TScrollBar::SBThumbPosition),
      Response(NF_FIRST + SB_THUMBTRACK, &TScrollBar::SBThumbTrack),
      Response(NF_FIRST + SB_TOP, &TScrollBar::SBTop),
      Response(NF_FIRST + SB_BOTTOM, &TScrollBar::SBBottom),
  });
  return table;
}

void TScrollBar::MoveThumb(TMessage& msg, int position) {
  SetPosition(position);
  DefNotificationProc(msg);  // the parent hears of it by the control's id
}

void TScrollBar::SBLineUp(TMessage& msg) { MoveThumb(msg, GetPosition() - LineMagnitude); }
void TScrollBar::SBLineDown(TMessage& msg) { MoveThumb(msg, GetPosition() + LineMagnitude); }
void TScrollBar::SBPageUp(TMessage& msg) { MoveThumb(msg, GetPosition() - PageMagnitude); }
void TScrollBar::SBPageDown(TMessage& msg) { MoveThumb(msg, GetPosition() + PageMagnitude); }
// The dragged position travels in the low word, a signed 16-bit value.
void TScrollBar::SBThumbPosition(TMessage& msg) { MoveThumb(msg, static_cast<int16_t>(msg.LP.Lo)); }
// The cast keeps negative positions: a low word of 0xFFF6 means -10, not 65526. Positions outside
// -32768 to 32767 cannot arrive this way.
void TScrollBar::SBThumbTrack(TMessage& msg) { MoveThumb(msg, static_cast<int16_t>(msg.LP.Lo)); }
void TScrollBar::SBTop(TMessage& msg) {
  int low = 0, high = 0;
  GetRange(low, high);
  MoveThumb(msg, low);
}
void TScrollBar::SBBottom(TMessage& msg) {
  int low = 0, high = 0;
  GetRange(low, high);
  MoveThumb(msg, high);
}
