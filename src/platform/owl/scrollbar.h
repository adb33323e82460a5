// The scroll bar control object. Unlike a window's own bars, the object
// moves its thumb itself: the control's WM_HSCROLL / WM_VSCROLL reach the
// object by their scroll code, which moves the thumb by a line, a page or
// to the dragged place, then pass on to the parent by the control's id.
#pragma once

#include "platform/owl/control.h"

// A scroll bar's slot of a transfer buffer: its range and thumb position.
struct TScrollBarData {
  int LowValue = 0;
  int HighValue = 0;
  int Position = 0;
};

class TScrollBar : public TControl {
  OWL_RESPONSE_TABLE
 public:
  // A bar of zero thickness gets the system's width of a scroll bar.
  TScrollBar(TWindowsObject* parent, int id, int x, int y, int w, int h, BOOL isHScrollBar,
             TModule* module = nullptr);
  TScrollBar(TWindowsObject* parent, int resourceId, TModule* module = nullptr);
  const char* nameOf() const override { return "TScrollBar"; }
  LPCSTR GetClassName() override { return "ScrollBar"; }
  // The range of a new bar: 0 to 100.
  void SetupWindow() override;

  void GetRange(int& low, int& high);
  int GetPosition();
  void SetRange(int low, int high);
  // Moves the thumb, kept within the range; no change, no repaint.
  void SetPosition(int position);
  // Moves the thumb by `delta` and answers the new position.
  int DeltaPos(int delta);

  // The slot holds a TScrollBarData record (in: range and position set;
  // out: read).
  WORD Transfer(void* buffer, WORD direction) override;
  size_t TransferAlignment() const override { return alignof(TScrollBarData); }

  int LineMagnitude = 1;
  int PageMagnitude = 10;

  virtual void SBLineUp(TMessage& msg);
  virtual void SBLineDown(TMessage& msg);
  virtual void SBPageUp(TMessage& msg);
  virtual void SBPageDown(TMessage& msg);
  virtual void SBThumbPosition(TMessage& msg);
  virtual void SBThumbTrack(TMessage& msg);
  virtual void SBTop(TMessage& msg);
  virtual void SBBottom(TMessage& msg);

 protected:
  // Moves the thumb to `position` (kept in the range), then passes the
  // scroll message on to the parent.
  void MoveThumb(TMessage& msg, int position);
};
