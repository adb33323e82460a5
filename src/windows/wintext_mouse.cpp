// Mouse selection and drag and drop: the cursor placed by a click, blocks
// marked by dragging, the block or a tag dragged to another place, a
// segment moved with the right button, and segments split, joined or
// deleted with a right double click. Every change goes through the block
// members and the engine, so each drop or split is one undoable edit.
#include "app/commands.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "platform/owl/module.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "windows/wintext.h"

namespace {

// Values of i_DragMode while the left button is down. 0 means nothing is being carried, so moving
// the mouse marks text instead.
constexpr int16_t kDragText = 1;
constexpr int16_t kDragTag = 2;

bool KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The same (line, column) of a display line as the cursor has.
bool CursorAt(const ct_Cursor& c, uint32_t line, int16_t column) {
  return c.GetAbsLine() == line && c.GetColInLine() == column;
}

bool IsSourceOrTarget(int16_t kind) { return kind == wintext::kSrc || kind == wintext::kDst; }

}  // namespace

// ---- the hit test ----

void ct_WinText::PointToPosition(TMessage& msg) {
  // The casts to signed matter: while the mouse is captured, the pointer can be left of or above
  // the window, which gives negative coordinates.
  const auto x = static_cast<int16_t>(LOWORD(static_cast<DWORD>(msg.LParam)));
  const auto y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(msg.LParam)));
  const int height = u_LineHeight != 0 ? u_LineHeight : 1;
  const int row = y / height;  // truncated toward zero
  i_MouseX = x;
  i_MouseY = y;
  const uint32_t top = o_Top.GetAbsLine();
  uint32_t line = top + static_cast<uint32_t>(row < 0 ? 0 : row);
  if (row < 0) line = static_cast<uint32_t>(-row) >= top ? 1 : top - static_cast<uint32_t>(-row);
  if (line < 1) line = 1;

  int16_t column = 0;
  if (x < static_cast<int16_t>(u_LeftMargin)) {
    // Left of the margin the column is the one just scrolled out of sight: an offset of 12 gives
    // 11.
    column = i_HorzOffset > 0 ? static_cast<int16_t>(i_HorzOffset - 1) : 0;
  } else {
    const uint32_t estimated = o_View.GetEstimatedLineCount();
    // Only the column lookup is limited to the estimated line count; the cursor is still sent to
    // the unlimited line.
    const uint32_t target = estimated != 0 && line > estimated ? estimated : line;
    const uint16_t part = o_View.FindLine(target);
    const uint16_t inText = o_View.LineInText(target);
    ct_TxtRows* text = o_View.GetText(part);
    column = text->ColAtX(inText, i_HorzOffset, x - static_cast<int16_t>(u_LeftMargin));
  }
  if (CursorAt(o_Cursor, line, column)) return;
  // A negative column means "go to its absolute value, then one character right". That step can
  // end at the start of the next line, so a cursor already there has not moved either. Both early
  // returns skip the block and the update, which is why the button handlers call
  // UpdateAfterCommand themselves.
  if (column < 0 && CursorAt(o_Cursor, line + 1, 0)) return;
  o_Cursor.GoLine(line, static_cast<int16_t>(column < 0 ? -column : column));
  if (column < 0) o_Cursor.CharsRight(1);
  o_Cursor.i_PrefCol = engine::kPrefColNone;
  if (u_Marking) ExtendBlock();
  UpdateAfterCommand(0);
}

// ---- drag cursors ----

void ct_WinText::ShowDragCursor(const char* name) {
  const HCURSOR previous = SetCursor(LoadCursor(GetModule() != nullptr ? GetModule()->hInstance : 0, name));
  // Only the first cursor replaced is kept, so a second drag shape cannot overwrite it.
  // WMLButtonUp also reads a nonzero value as a sign that a drag is shown.
  if (h_SavedCursor == 0) h_SavedCursor = previous;
}

void ct_WinText::RestoreDragCursor() {
  if (h_SavedCursor != 0) SetCursor(h_SavedCursor);
  h_SavedCursor = 0;
}

// Marks the whole tag around the cursor, or returns false and leaves the block alone when there is
// none. For a tag in columns 4 to 9 and the cursor at 7, it walks back to 4, anchors there and
// extends to 10. The walk also stops at the first character of an adjoining tag.
bool ct_WinText::MarkTagAtCursor() {
  if ((o_Cursor.GetAttr() & engine::kAttrTag) == 0) return false;
  auto inTag = [this] {
    const uint8_t a = o_Cursor.GetAttr();
    return (a & engine::kAttrTag) != 0 && (a & engine::kAttrFirst) == 0;
  };
  while (inTag() && o_Cursor.CharsLeft(1) != 0) {
  }
  StopMarking();
  AnchorBlock();
  // inTag is false on a tag's first character, so without this step the loop below would stop at
  // once and the block would be empty.
  o_Cursor.CharsRight(1);
  while (inTag() && o_Cursor.CharsRight(1) != 0) {
  }
  ExtendBlock();
  return true;
}

// ---- the left button ----

void ct_WinText::WMLButtonDown(TMessage& msg) {
  if (!u_Focused || u_LeftDrag || u_RightDrag) return;
  u_LeftDrag = 1;
  SetCapture(HWindow);
  i_MouseX = i_MouseY = -1;
  i_DragMode = 0;
  const auto keys = static_cast<WORD>(msg.WParam);
  if (KeyDown(VK_MENU)) {
    // Marking ends before the cursor moves, or PointToPosition would extend the old block to the
    // click.
    if (u_Marking) StopMarking();
    ClearBlock(1);
    PointToPosition(msg);
    // With no tag under the pointer the drag mode stays 0, and the press goes on as an ordinary
    // marking drag.
    if (!MarkTagAtCursor()) return;
    UpdateAfterCommand(0);
    ShowDragCursor((keys & MK_CONTROL) != 0 ? "TagPlus" : "Tag");
    i_DragMode = kDragTag;
    return;
  }
  if ((keys & MK_SHIFT) != 0) {
    // Marking has to be on before PointToPosition runs, since that is what makes it extend the
    // block to the click.
    if (!u_Marking) {
      StartMarking((keys & MK_CONTROL) != 0 ? 2 : 0);
      u_KeyStateFlag = static_cast<uint16_t>(o_KeyState.Start());
    }
    PointToPosition(msg);
    UpdateAfterCommand(0);
    return;
  }
  u_KeyStateFlag = 0;
  if (u_Marking) {
    StopMarking();
    o_KeyState.Reset();
  }
  PointToPosition(msg);
  const bool range = o_Block.u_State == engine::kSelRange && o_Block.o_Anchor != o_Block.o_End;
  // A press inside the existing block picks it up; a press elsewhere drops the marking.
  if (range && o_Block.Contains(o_Cursor.u_Part, o_Cursor.GetTextPos())) {
    ShowDragCursor((keys & MK_CONTROL) != 0 ? "MovePlus" : "Move");
    i_DragMode = kDragText;
  } else {
    ClearBlock(1);
  }
  UpdateAfterCommand(0);
}

void ct_WinText::WMMouseMove(TMessage& msg) {
  const auto keys = static_cast<WORD>(msg.WParam);
  if (u_LeftDrag && (keys & MK_LBUTTON) != 0) {
    // Marking begins with the first move, while the cursor is still at the press point. When text
    // or a tag is carried, moves only shift the cursor, which is the drop point.
    if (i_DragMode == 0 && !u_Marking) {
      StartMarking((keys & MK_CONTROL) != 0 ? 2 : 0);
      u_KeyStateFlag = static_cast<uint16_t>(o_KeyState.Start());
    }
    PointToPosition(msg);
    return;
  }
  if (u_RightDrag && (keys & MK_RBUTTON) != 0) {
    // True only for the first move of a right drag, as the press cleared the block. A right click
    // without movement therefore moves nothing.
    if (o_Block.u_State != engine::kSelRange) {
      // The segment under the press point becomes the block, its marker
      // and tags counted as shown.
      o_Anchor = o_Cursor;
      ct_TxtRows* text = o_Anchor.GetText();
      text->RaiseFilters(engine::kAttrMarker, engine::kAttrTag);
      const ct_TextPos at = o_Anchor.GetTextPos();
      o_Anchor.SetPos({at.u_Seg, 0});
      o_Block.Start(o_Anchor);
      // In the last segment the anchor stays where it is, so the block is empty and WMRButtonUp
      // moves nothing.
      if (at.u_Seg < text->GetSegCount()) o_Anchor.SetPos({static_cast<uint16_t>(at.u_Seg + 1), 0});
      o_Block.Extend(o_Anchor);
      text->PopFilters();
      InvalidateRange(o_Block.o_Anchor, o_Block.o_End);
    }
    PointToPosition(msg);
  }
}

// Works through the clipboard, whose contents it replaces. The copy must come before the delete,
// which takes the text away.
void ct_WinText::DropBlock(bool copy, bool tagDrag) {
  Copy();
  if (!copy) {
    ct_TxtRows* text = CursorText();
    if (tagDrag) {
      // Tags are normally protected against deletion, so the mask is lifted for this one delete
      // and then rebuilt from u_TagProtection.
      text->u_ProtectedMask = 0;
      DeleteBlock(1);
      text->u_ProtectedMask = u_TagProtection ? static_cast<uint8_t>(engine::kAttrMarker | engine::kAttrTag) : 0;
    } else {
      DeleteBlock(1);  // a protected block is refused and copied instead
    }
  }
  InsertClipboard();
  ClearBlock(1);
}

void ct_WinText::WMLButtonUp(TMessage& msg) {
  if (!u_LeftDrag) return;
  u_LeftDrag = 0;
  ReleaseCapture();
  const bool alt = KeyDown(VK_MENU);
  // A tag is dropped only if Alt is still held at release. The saved cursor is part of the test,
  // so RestoreDragCursor has to come after it.
  const bool dropping = (i_DragMode == kDragText || (i_DragMode == kDragTag && alt)) && h_SavedCursor != 0;
  if (dropping) {
    const bool inside = o_Block.Contains(o_Cursor.u_Part, o_Cursor.GetTextPos()) != 0;
    const ct_ViewTP& later = o_Block.o_Anchor > o_Block.o_End ? o_Block.o_Anchor : o_Block.o_End;
    const bool atLaterEnd = o_Cursor == later;
    // A drop inside the block or right at its later end counts as no move, and the block is just
    // cleared.
    if (!inside && !atLaterEnd && o_Cursor.IsNotProtected()) {
      // Ctrl at the release decides between copy and move; Ctrl at the press only chose the cursor
      // shape.
      DropBlock((static_cast<WORD>(msg.WParam) & MK_CONTROL) != 0, i_DragMode == kDragTag);
      const bool empty = o_Block.u_State != engine::kSelRange || o_Block.o_Anchor == o_Block.o_End;
      if (u_Marking && (u_KeyStateFlag == 0 || empty)) StopMarking();
    } else {
      ClearBlock(1);
    }
    UpdateAfterCommand(0);
  } else if (u_Marking) {
    const bool empty = o_Block.u_State != engine::kSelRange || o_Block.o_Anchor == o_Block.o_End;
    // An empty block, as left by a click with a slight movement, ends marking even when
    // u_KeyStateFlag would keep it going.
    if (u_KeyStateFlag == 0 || empty) {
      StopMarking();
      if (empty) ClearBlock(1);
    }
  }
  RestoreDragCursor();
  i_DragMode = 0;
}

void ct_WinText::WMLButtonDblClk(TMessage& msg) {
  if (u_Marking) {
    // The cursor moves away from the anchor, so the block grows to take in the rest of the word.
    const bool anchorBefore = o_Block.o_Anchor < o_Cursor;
    if (!o_Cursor.IsWordEnd()) {
      if (anchorBefore)
        WordRight();
      else
        WordLeft();
    }
    u_MarkingMode = 1;
  } else {
    StartMarking((static_cast<WORD>(msg.WParam) & MK_CONTROL) != 0 ? 2 : 1);
    u_KeyStateFlag = static_cast<uint16_t>(o_KeyState.Start());
  }
  // Windows sends the double click in place of the second button-down message, so the drag state
  // and capture are set up here for the release that follows.
  if (u_Focused && !u_LeftDrag && !u_RightDrag) {
    u_LeftDrag = 1;
    SetCapture(HWindow);
    i_MouseX = i_MouseY = -1;
  }
  UpdateAfterCommand(0);
}

// ---- the right button ----

void ct_WinText::WMRButtonDown(TMessage& msg) {
  if (u_LeftDrag || u_RightDrag) return;
  // Clearing the block here lets WMMouseMove build a new one from the segment under the press
  // point.
  ClearBlock(1);
  u_RightDrag = 1;
  i_MouseX = i_MouseY = -1;
  SetCapture(HWindow);
  PointToPosition(msg);
  UpdateAfterCommand(0);
  ShowDragCursor("Seg");
}

void ct_WinText::MoveSegmentBlock() {
  ct_TxtRows* text = CursorText();
  const uint8_t mask = text->u_ProtectedMask;
  // Markers move along with their segment, so protection is off during the move and the saved mask
  // is put back afterwards.
  text->u_ProtectedMask = 0;
  text->RaiseFilters(engine::kAttrMarker, engine::kAttrTag);
  const ct_ViewTP& start = o_Block.o_Anchor < o_Block.o_End ? o_Block.o_Anchor : o_Block.o_End;
  // A segment dragged down lands behind the one it is dropped on, one dragged up lands before it.
  // Segment 3 dropped on 6 goes to the start of 7; dropped on 2, it goes to the start of 2.
  if (o_Cursor > start) o_Cursor.NextSeg();
  o_Cursor.GoSegStart();
  MoveBlockToCursor();
  text->PopFilters();
  text->u_ProtectedMask = mask;
  o_Cursor.CharsLeft(1);
  text->Renumber(1);
}

void ct_WinText::WMRButtonUp(TMessage&) {
  if (!u_RightDrag) return;
  RestoreDragCursor();
  u_RightDrag = 0;
  ReleaseCapture();
  if (IsSourceOrTarget(GetWinType()) && o_Block.u_State == engine::kSelRange && o_Block.o_Anchor != o_Block.o_End &&
      o_Block.Contains(o_Cursor.u_Part, o_Cursor.GetTextPos()) == 0)
    MoveSegmentBlock();
  ClearBlock(1);
  UpdateAfterCommand(0);
}

void ct_WinText::WMRButtonDblClk(TMessage& msg) {
  if (KeyDown(VK_MENU)) {
    // The cursor is already at the tag, placed by the first press of the double click.
    msg.Result = SendMessage(HWindow, WM_COMMAND, CM_DELETETAG, 0);
    return;
  }
  i_MouseX = i_MouseY = -1;
  PointToPosition(msg);
  if (IsSourceOrTarget(GetWinType())) {
    ClearBlock(1);
    ct_TxtRows* text = CursorText();
    text->SetPos(o_Cursor.GetTextPos(), 1);
    const uint8_t mask = text->u_ProtectedMask;
    // Lifted for all three edits below and restored after them; a new early return in between
    // would leave the text unprotected.
    text->u_ProtectedMask = 0;
    const ct_TextPos at = text->GetPos();
    const ct_TextPos last{text->GetSegCount(), 0};
    if ((static_cast<WORD>(msg.WParam) & MK_CONTROL) != 0) {
      // The whole segment under the point goes.
      // The last segment has no next one: it goes up to the text's final
      // character.
      const ct_TextPos next = at.u_Seg < text->GetSegCount() ? ct_TextPos{static_cast<uint16_t>(at.u_Seg + 1), 0}
                                                             : text->Advance({at.u_Seg, 0}, 0xFFFFu);
      text->SetPos({at.u_Seg, 0}, 0);
      if (text->DeleteRange(next) != 0) {
        // The following segment has moved up into this number: after deleting segment 4, the
        // former 5 is now 4.
        text->NotifySegChanged(at.u_Seg);
        text->Renumber(1);
      }
    } else if ((text->GetRow(at.u_Seg).GetAttr(static_cast<uint16_t>(at.i_Col)) & engine::kAttrMarker) != 0) {
      // A double click on a marker removes it and joins two segments; elsewhere the next branch
      // inserts one and splits the segment.
      if (!text->u_ReadOnly && text->RemoveSegMark(at.u_Seg, 0) != 0) text->o_UpdList.Add(2, o_Cursor.GetTextPos(), last);
    } else if (text->IsProtected(at) == 0) {
      if (text->InsertSegMark(at, 0, nullptr) != 0) text->o_UpdList.Add(2, o_Cursor.GetTextPos(), last);
    }
    text->u_ProtectedMask = mask;
  }
  UpdateAfterCommand(0);
  Redraw();
}

void ct_WinText::AddMouseResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(WM_FIRST + WM_LBUTTONDOWN, &ct_WinText::WMLButtonDown),
      Response(WM_FIRST + WM_LBUTTONUP, &ct_WinText::WMLButtonUp),
      Response(WM_FIRST + WM_LBUTTONDBLCLK, &ct_WinText::WMLButtonDblClk),
      Response(WM_FIRST + WM_MOUSEMOVE, &ct_WinText::WMMouseMove),
      Response(WM_FIRST + WM_RBUTTONDOWN, &ct_WinText::WMRButtonDown),
      Response(WM_FIRST + WM_RBUTTONUP, &ct_WinText::WMRButtonUp),
      Response(WM_FIRST + WM_RBUTTONDBLCLK, &ct_WinText::WMRButtonDblClk),
  });
}
