// Window sets, arrangements and the text services of a window-set window.
#include "windows/winset.h"

#include <string>

#include "app/documents.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "engine/txtrows.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/mdi.h"
#include "platform/win/constants.h"

namespace {

constexpr uint32_t kAllMembers = 0xFFFFFFFFu;
constexpr uint32_t kSourceMask = 0x10000;
constexpr uint32_t kTargetMask = 0x20000;
constexpr WPARAM kForAnotherSet = 13;  // UM_APPLYARRANGEMENT from a settings change: no restore, no activation
constexpr uint8_t kAttrMarkerBit = 1;
constexpr uint8_t kAttrTermBit = 4;

ct_WinSet* p_Published = nullptr;
// Kept beside the pointer so that the window can be checked without touching an object that may be
// gone.
HWND h_Published = 0;

// For flags 0x12, bits 1 and 4 give 0xFFFF and bits 0 and 2 give 0.
uint16_t ViewFlag(uint8_t flags, int bit) { return (flags >> bit) & 1 ? 0xFFFF : 0; }

}  // namespace

// The handle must still be a window and still belong to the same object, as the system can give a
// freed handle value to another window. The stored pointer is compared here, not followed.
ct_WinSet* ct_WinSet::PublishedWindow() {
  // A published window that has gone since is not handed out.
  if (p_Published == nullptr || !IsWindow(h_Published) ||
      TWindowsObject::GetObjectPtr(h_Published) != static_cast<TWindowsObject*>(p_Published))
    return nullptr;
  return p_Published;
}

ct_WinSet* ct_WinSet::TakePublishedWindow() {
  // The slot is emptied even when the window has gone and null is returned.
  ct_WinSet* w = PublishedWindow();
  p_Published = nullptr;
  h_Published = 0;
  return w;
}

// ---- the set ----

int32_t ct_WinSet::SendToSet(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam) {
  if (po_Document == nullptr) return (mask & u_SetMask) != 0 ? SendMessage(HWindow, message, wParam, lParam) : -1;
  return po_Document->Send(mask, message, wParam, lParam);
}

void ct_WinSet::WMSetFocus(TMessage& msg) {
  SendToSet(kSourceMask, UM_SEARCHCONTINUE, 0, 0);
  ct_WinText::WMSetFocus(msg);
}

// The close box closes the document through the frame, so every window of
// a pair is asked and goes together; a document that is closing already
// closes its windows one by one.
void ct_WinSet::CloseRequest() {
  // While the document is closing, just this window closes; posting UM_CLOSEDOC again would ask
  // for a close that is already under way.
  if (po_Document != nullptr && po_Document->u_Closing != 0) {
    TWindowsObject::CloseWindow();
    return;
  }
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  // The frame closes the set of the active window: this one's.
  if (frame->ClientWnd != nullptr) SendMessage(frame->ClientWnd->HWindow, WM_MDIACTIVATE, HWindow, 0);
  // Posted, so this window's close handler returns before the document takes the window down; the
  // activation was sent and is done by then.
  PostMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
}

void ct_WinSet::WMClose(TMessage&) { CloseRequest(); }

// ---- arrangements ----

void ct_WinSet::SelectArrangement(TMessage& msg) {
  uint16_t n = msg.LP.Lo;
  // The digit '3' is 51 and gives 3; a plain 6 wraps round to 65494 and is refused below.
  if (n > 5) n = static_cast<uint16_t>(n - '0');
  if (n < 1 || n > 5) {
    msg.Result = 0;
    return;
  }
  ct_MainFrame* frame = GetMainFrame();
  if (frame != nullptr) SetFocus(frame->HWindow);
  msg.Result = 1;
  // Stored before the send, because ApplyArrangement reads the arrangement from the settings and
  // not from the message. It counts from 0 there, 1..5 becoming 0..4.
  GetSettings().b_Arrangement = static_cast<uint8_t>(n - 1);
  SendToSet(kAllMembers, UM_APPLYARRANGEMENT, 0, 0);
  SendToSet(kTargetMask, UM_SYNCSOURCE, 0, 0);
  SetFocus(HWindow);
}

void ct_WinSet::CMArrangement(TMessage& msg, uint16_t n) {
  TMessage record = msg;
  record.SetLParam(MAKELONG(n, msg.LP.Hi));
  record.Message = UM_SELECTARRANGEMENT;
  // Sent through the response table, so a derived class's own response to the message is found.
  DispatchAMessage(UM_SELECTARRANGEMENT, record, &TWindowsObject::DefWndProc);
  msg.Result = record.Result;
}
void ct_WinSet::CMArrangement1(TMessage& msg) { CMArrangement(msg, 1); }
void ct_WinSet::CMArrangement2(TMessage& msg) { CMArrangement(msg, 2); }
void ct_WinSet::CMArrangement3(TMessage& msg) { CMArrangement(msg, 3); }
void ct_WinSet::CMArrangement4(TMessage& msg) { CMArrangement(msg, 4); }
void ct_WinSet::CMArrangement5(TMessage& msg) { CMArrangement(msg, 5); }

void ct_WinSet::ApplyArrangement(TMessage& msg) {
  const bool forAnotherSet = msg.WParam == kForAnotherSet;
  ct_Settings& settings = GetSettings();
  // Bytes 0 and 1 go to SetDisplayBytes, in reverse order. Byte 2 holds view flags; its bit 3 is
  // not read here but is the one ToggleShortDictionaryEntries flips.
  const uint8_t* entry = settings.ab_Arrange[settings.b_Arrangement][i_Kind];
  ct_WinPlacement place;
  settings.GetWinPlacement(place, i_Kind);
  u_LineBreak = ViewFlag(entry[2], 0);
  u_MarkActiveSeg = ViewFlag(entry[2], 1);
  u_SegTypeColors = ViewFlag(entry[2], 2);
  u_SegPerLine = ViewFlag(entry[2], 4);
  SetDisplayBytes(entry[1], entry[0]);
  // UMSettingsChanged compares this with the settings to tell whether the window already follows
  // the current arrangement.
  b_Arrangement = settings.b_Arrangement;
  // Off while the code itself moves the window; an early return added before the end would have to
  // switch it on again.
  u_PlacementTracking = 0;
  if (!forAnotherSet && (IsZoomed(HWindow) || IsIconic(HWindow))) ShowWindow(HWindow, SW_RESTORE);
  const LONG styleBefore = GetWindowLong(HWindow, GWL_STYLE);
  ShowTitle(ViewFlag(entry[2], 5), 0);
  // A caption that came or went is laid out anew even when the window
  // keeps its place (a plain move leaves the old frame standing).
  const UINT frame = GetWindowLong(HWindow, GWL_STYLE) != styleBefore ? SWP_FRAMECHANGED : 0;
  SetWindowPos(HWindow, 0, place.i_X, place.i_Y, place.i_W, place.i_H, SWP_NOZORDER | SWP_NOACTIVATE | frame);
  if (place.u_Style == WS_MAXIMIZE) {
    // SW_SHOWMAXIMIZED activates the window, so a set arranged for another set's choice keeps the
    // size just given instead.
    if (!forAnotherSet) ShowWindow(HWindow, SW_SHOWMAXIMIZED);
  } else if (place.u_Style == WS_MINIMIZE) {
    ShowWindow(HWindow, forAnotherSet ? SW_SHOWMINNOACTIVE : SW_SHOWMINIMIZED);
  }
  u_PlacementTracking = 1;
}

// One window of each set (its target or its single text) brings the set in
// line with an arrangement chosen in another set.
void ct_WinSet::UMSettingsChanged(TMessage& msg) {
  ct_WinText::UMSettingsChanged(msg);
  // Equal numbers mean nothing is left to do, since ApplyArrangement stores the number it has
  // applied.
  if (GetSettings().b_Arrangement == b_Arrangement) return;
  if (i_Kind != wintext::kDst && i_Kind != wintext::kTxt) return;
  SendToSet(kAllMembers, UM_APPLYARRANGEMENT, kForAnotherSet, 0);
}

void ct_WinSet::RecountSegments(TMessage&) {
  BeginBusy();
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) o_View.GetText(part)->Renumber(1);
  EndBusy();
  Redraw();
}

void ct_WinSet::ToggleShortDictionaryEntries(TMessage&) {
  ct_Settings& settings = GetSettings();
  // Exclusive or with 8 flips bit 3, so a second call restores it; the dictionary entries of the
  // other arrangements keep their setting.
  settings.ab_Arrange[settings.b_Arrangement][wintext::kDic][2] ^= 8;
  settings.u_Modified = 1;
  SendCommandState(0);
  SendToSet(kTargetMask, UM_SYNCSOURCE, 0, 0);
}

// ---- text services ----

ct_TxtRows* ct_WinSet::ServicePart(uint16_t part) const {
  // The part number comes from a message, so GetText is called only once the part has been found
  // in the view; 0 gives null because it ends the loop.
  for (uint16_t p = o_View.First(); p != 0; p = o_View.Next(p))
    if (p == part) return o_View.GetText(p);
  return nullptr;
}

// Segment 0, a segment past the end and a part the view does not hold get
// an empty text and 0 alike.
void ct_WinSet::UMGetTextAtPos(TMessage& msg) {
  ExchangeText().clear();
  ct_TxtRows* text = ServicePart(msg.LP.Hi);
  const uint16_t s = msg.LP.Lo;
  if (text == nullptr || s == 0 || s > text->GetSegCount()) {
    msg.Result = 0;
    return;
  }
  const ct_Row& row = text->GetRow(s);
  uint16_t len = row.GetLen();
  // Only trailing marker characters are cut: ten characters with markers at 8 and 9 give eight,
  // while a marker in the middle stays. A segment of markers alone gives an empty text with Result
  // 1.
  if (msg.WParam == 1)
    while (len > 0 && (row.GetAttr(static_cast<uint16_t>(len - 1)) & kAttrMarkerBit) != 0) --len;
  ExchangeText().assign(row.GetText(), len);
  msg.Result = 1;
}

void ct_WinSet::UMGetTextRange(TMessage& msg) {
  ExchangeText().clear();
  ct_TxtRows* text = ServicePart(msg.LP.Hi);
  if (text == nullptr) {
    msg.Result = 0;
    return;
  }
  // Set before the segment is checked, so a segment number out of range still gives the font, with
  // an empty text.
  msg.Result = text->i_MainFont;
  const uint16_t s = msg.LP.Lo;
  if (s == 0 || s > text->GetSegCount()) return;
  // The last segment runs to the text's end.
  const ct_TextPos end = s < text->GetSegCount()
                             ? ct_TextPos{static_cast<uint16_t>(s + 1), 0}
                             : ct_TextPos{s, static_cast<int16_t>(text->GetRow(s).GetLen())};
  text->SetPos(ct_TextPos{s, 0}, 1);
  ct_TxtRows::Text collected;
  text->GetText(end, collected, 0, 1);
  ExchangeText().assign(collected.GetStr(), collected.GetLen());
}

// The run of found-term characters at the cursor (attribute 4), else the
// word at the cursor or the block.
void ct_WinSet::UMGetSegmentText(TMessage&) {
  ExchangeText().clear();
  ct_TxtRows* text = CursorText();
  const ct_TextPos at = o_Cursor.GetTextPos();
  std::string collected;
  if ((text->GetAttr(at) & kAttrTermBit) != 0) {
    const ct_Row& row = text->GetRow(at.u_Seg);
    // first is inclusive and end exclusive: with the attribute on columns 4 to 7 and the cursor at
    // 6 they become 4 and 8.
    int16_t first = at.i_Col;
    while (first > 0 && (row.GetAttr(static_cast<uint16_t>(first - 1)) & kAttrTermBit) != 0) --first;
    int16_t end = at.i_Col;
    while (end < row.GetLen() && (row.GetAttr(static_cast<uint16_t>(end)) & kAttrTermBit) != 0) ++end;
    // Declared ahead of SetPos and alive to the end of the block, so it is in place for the whole
    // read.
    ServiceFilters filters(*text);
    text->SetPos(ct_TextPos{at.u_Seg, first}, 0);
    BlockText run;
    text->GetText(ct_TextPos{at.u_Seg, end}, run, 0, 0);
    collected.assign(run.GetStr(), run.GetLen());
  } else {
    collected = WordOrBlock(false);
  }
  TrimBlanks(collected);
  ExchangeText() = collected;
}

void ct_WinSet::UMGetWordAtCursor(TMessage&) {
  ExchangeText().clear();
  // The found-term attribute is not looked at here, unlike in UMGetSegmentText.
  std::string collected = WordOrBlock(true);
  TrimBlanks(collected);
  ExchangeText() = collected;
}

void ct_WinSet::UMGetBlockText(TMessage& msg) {
  ExchangeText().clear();
  if (!HasMarkedRange()) return;
  BlockText collected;
  if (msg.WParam == 1) {
    // The filters last until the end of this branch, so the read has to stay inside it; the same
    // call in the other branch runs without them.
    ServiceFilters filters(*CursorText());
    GetBlockText(collected, 1);
  } else {
    GetBlockText(collected, 1);
  }
  ExchangeText().assign(collected.GetStr(), collected.GetLen());
}

void ct_WinSet::UMPublishWindow(TMessage&) {
  // Pointer and handle are set together, as PublishedWindow checks one against the other. A later
  // window replaces an earlier one.
  p_Published = this;
  h_Published = HWindow;
}

// A new handler of this area gets no message until it is listed here. Commands 601 to 605 stand
// for arrangements 1 to 5.
void ct_WinSet::AddServicesResponses(std::vector<TResponseEntry>& list) {
  list.push_back(Response(WM_FIRST + WM_CLOSE, &ct_WinSet::WMClose));
  list.push_back(Response(WM_FIRST + WM_SETFOCUS, &ct_WinSet::WMSetFocus));
  list.push_back(Response(WM_FIRST + UM_SELECTARRANGEMENT, &ct_WinSet::SelectArrangement));
  list.push_back(Response(WM_FIRST + UM_APPLYARRANGEMENT, &ct_WinSet::ApplyArrangement));
  list.push_back(Response(WM_FIRST + UM_SETTINGSCHANGED, &ct_WinSet::UMSettingsChanged));
  list.push_back(Response(CM_FIRST + 601, &ct_WinSet::CMArrangement1));
  list.push_back(Response(CM_FIRST + 602, &ct_WinSet::CMArrangement2));
  list.push_back(Response(CM_FIRST + 603, &ct_WinSet::CMArrangement3));
  list.push_back(Response(CM_FIRST + 604, &ct_WinSet::CMArrangement4));
  list.push_back(Response(CM_FIRST + 605, &ct_WinSet::CMArrangement5));
  list.push_back(Response(CM_FIRST + 513, &ct_WinSet::RecountSegments));
  list.push_back(Response(CM_FIRST + 461, &ct_WinSet::ToggleShortDictionaryEntries));
  list.push_back(Response(WM_FIRST + UM_GETTEXTATPOS, &ct_WinSet::UMGetTextAtPos));
  list.push_back(Response(WM_FIRST + UM_GETTEXTRANGE, &ct_WinSet::UMGetTextRange));
  list.push_back(Response(WM_FIRST + UM_GETSEGMENTTEXT, &ct_WinSet::UMGetSegmentText));
  list.push_back(Response(WM_FIRST + UM_GETWORDATCURSOR, &ct_WinSet::UMGetWordAtCursor));
  list.push_back(Response(WM_FIRST + UM_GETBLOCKTEXT, &ct_WinSet::UMGetBlockText));
  list.push_back(Response(WM_FIRST + UM_PUBLISHWINDOW, &ct_WinSet::UMPublishWindow));
}
