// Keyboard input and the editor command layer: every key goes to the key
// bindings (ct_KeyState), which post editor commands back to the window.
// Here: the keyboard messages, the update after a key's commands, the
// bookmark and segment-number answers, the view toggles and the menu forms
// of the block and search commands; the editing answers are in
// wintext_keys_edit.cpp.
#include "windows/wintext.h"

#include "app/commands.h"
#include "app/messages.h"
#include "app/shell_dialogs.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/settings.h"
#include "platform/owl/application.h"
#include "platform/win/constants.h"
#include "platform/owl/module.h"
#include "windows/windialogs.h"

// Hands keys to o_KeyState.TranslateKey and passes those it does not take to DefWndProc. A look
// into the message queue tells whether a key also comes as a character, so that one press is not
// translated twice. Bookmark numbers from messages are checked before they reach SetBookmark and
// GotoBookmark, which demand 1 to 999. Most menu commands dispatch a UM_ message to the window
// itself and then update it. During a left drag Ctrl and Alt change the pointer; i_DragMode,
// shared by all windows, and h_SavedCursor carry that state between messages.
int16_t ct_WinText::i_DragMode = 0;

namespace {

constexpr int16_t kDragTag = 2;

// PM_NOREMOVE leaves the message in the queue, so the character still arrives through its own
// handler.
bool WaitingChar(HWND window, UINT first, UINT last) {
  MSG m;
  return PeekMessage(&m, window, first, last, PM_NOREMOVE | PM_NOYIELD) != FALSE;
}

HCURSOR SetProgramCursor(TModule* module, const char* name) {
  return SetCursor(LoadCursor(module != nullptr ? module->hInstance : 0, name));
}

}  // namespace

// ---- keyboard messages ----

void ct_WinText::WMKeyDown(TMessage& msg) {
  // Ctrl during a drag switches to the Plus form of the pointer.
  if (u_LeftDrag && msg.WParam == VK_CONTROL && i_DragMode != 0) {
    HCURSOR previous = SetProgramCursor(GetModule(), i_DragMode == kDragTag ? "TagPlus" : "MovePlus");
    // Only the first pointer is saved. A held key repeats this message, and a second save would
    // put the drag's own pointer in place of the one to restore.
    if (h_SavedCursor == 0) h_SavedCursor = previous;
  }
  // A key that gives a character is handled once, as that character.
  if (WaitingChar(HWindow, WM_CHAR, WM_DEADCHAR)) return;
  // The last argument is the character, 0 here because this key gives none. An answer of 0 means
  // the key was not taken, so Windows gets it.
  if (o_KeyState.TranslateKey(HWindow, static_cast<uint16_t>(msg.WParam), 0) == 0) DefWndProc(msg);
}

void ct_WinText::WMKeyUp(TMessage& msg) {
  if (u_LeftDrag && msg.WParam == VK_CONTROL && i_DragMode != 0) {
    // The high bit of GetKeyState is set while the key is down. With Alt still held, letting go of
    // Ctrl only changes the pointer back to the plain tag form.
    if (GetKeyState(VK_MENU) & 0x8000) {
      HCURSOR previous = SetProgramCursor(GetModule(), "Tag");
      if (h_SavedCursor == 0) h_SavedCursor = previous;
    } else if (i_DragMode == kDragTag) {
      // Without Alt a tag drag gets back the pointer from before it. The zero marks it as
      // restored, so that the next change saves a pointer again.
      SetCursor(h_SavedCursor);
      h_SavedCursor = 0;
    } else {
      SetProgramCursor(GetModule(), "Move");
    }
  }
  DefWndProc(msg);
}

void ct_WinText::WMChar(TMessage& msg) {
  const uint8_t ch = static_cast<uint8_t>(msg.WParam);
  // Bit 31 of a character message is set when the key is being released.
  if ((static_cast<DWORD>(msg.LParam) & 0x80000000u) != 0 && ch < 10) {
    DefWndProc(msg);
    return;
  }
  // The bindings work on keys, so the character is turned back into one: the low byte is the
  // virtual key, the high byte the shift state. On a US layout 'A' gives 0x0141, Shift with key
  // 0x41.
  const auto key = static_cast<uint16_t>(VkKeyScan(ch));
  if (o_KeyState.TranslateKey(HWindow, key, ch) == 0) DefWndProc(msg);
}

void ct_WinText::WMSysKeyDown(TMessage& msg) {
  // Unlike in WMKeyDown, a key whose character is waiting still goes to DefWndProc; the bindings
  // see it later in WMSysChar.
  if (WaitingChar(HWindow, WM_SYSCHAR, WM_SYSDEADCHAR)) {
    DefWndProc(msg);
    return;
  }
  if (o_KeyState.TranslateKey(HWindow, static_cast<uint16_t>(msg.WParam), 0) == 0) DefWndProc(msg);
}

void ct_WinText::WMSysChar(TMessage& msg) {
  const uint8_t ch = static_cast<uint8_t>(msg.WParam);
  if (o_KeyState.TranslateKey(HWindow, static_cast<uint16_t>(VkKeyScan(ch)), ch) == 0) DefWndProc(msg);
}

// Releasing Alt cancels a tag drag.
void ct_WinText::WMSysKeyUp(TMessage& msg) {
  // A saved pointer shows that the drag has changed the pointer and not yet restored it. The block
  // is cleared and the drag mode set to 0 before the update.
  if (u_LeftDrag && msg.WParam == VK_MENU && h_SavedCursor != 0) {
    SetCursor(h_SavedCursor);
    h_SavedCursor = 0;
    ClearBlock(1);
    i_DragMode = 0;
    UpdateAfterCommand(0);
  }
  DefWndProc(msg);
}

// The update after the commands a key posted.
void ct_WinText::UMRedraw(TMessage&) { UpdateAfterCommand(0); }

// ---- bookmarks and segment numbers ----

void ct_WinText::UMSetBookmark(TMessage& msg) {
  const auto n = static_cast<uint32_t>(msg.LParam);
  // The range is tested on all 32 bits, before the number is narrowed: 65537 would otherwise
  // become bookmark 1.
  msg.Result = n >= 1 && n <= 999 ? SetBookmark(static_cast<uint16_t>(n)) : 0;
}

void ct_WinText::UMGotoBookmark(TMessage& msg) {
  const auto n = static_cast<uint32_t>(msg.LParam);
  // wParam names the part to look in; 0 stands for the cursor's own part.
  msg.Result = n >= 1 && n <= 999 ? GotoBookmark(static_cast<uint16_t>(n), static_cast<int16_t>(msg.WParam)) : 0;
}

namespace {
// The digit key of a bookmark: 1 to 9; 0 for the digit 0 and anything else.
uint16_t BookmarkKey(LPARAM key) {
  // The key arrives as a character code: '7' is 55, less 48 gives 7, while 'A' gives 17 and so 0.
  const int32_t n = static_cast<int32_t>(key) - '0';
  return n >= 1 && n <= 9 ? static_cast<uint16_t>(n) : 0;
}
}  // namespace

void ct_WinText::UMSetBookmarkKey(TMessage& msg) {
  const uint16_t n = BookmarkKey(msg.LParam);
  msg.Result = n != 0 ? SetBookmark(n) : 0;
}

void ct_WinText::UMGotoBookmarkKey(TMessage& msg) {
  const uint16_t n = BookmarkKey(msg.LParam);
  msg.Result = n != 0 ? GotoBookmark(n, 0) : 0;
}

int16_t ct_WinText::BookmarkDialog() {
  // The dialog starts with one more than the number of bookmarks: with three set it proposes 4.
  int16_t number = static_cast<int16_t>(CursorText()->o_Bookmarks.GetLen() + 1);
  if (GetApplication()->ExecDialog(new ct_BookmarkDialog(this, &number)) != IDOK) return 0;
  return SetBookmark(static_cast<uint16_t>(number));
}

void ct_WinText::UMBookmarkDialog(TMessage& msg) { msg.Result = BookmarkDialog(); }

void ct_WinText::UMGetSegment(TMessage& msg) { msg.Result = o_Cursor.GetTextPos().u_Seg; }

void ct_WinText::UMGetEndSegment(TMessage& msg) {
  if (o_Block.u_State != engine::kSelRange) {
    msg.Result = o_Cursor.GetTextPos().u_Seg;
    return;
  }
  const ct_ViewTP& first = o_Block.o_Anchor <= o_Block.o_End ? o_Block.o_Anchor : o_Block.o_End;
  msg.Result = first.GetTextPos().u_Seg;
}

// ---- view toggles ----

void ct_WinText::CMLineBreak(TMessage&) {
  // Rewrap gets the opposite of the present setting, -1 for on and 0 for off. The scroll bars
  // follow it, as the number of lines may have changed.
  Rewrap(u_LineBreak ? 0 : -1, 1, 0, 0);
  UpdateScrollBars();
  UpdateAfterCommand(0);
}

void ct_WinText::CMMarkActiveSegment(TMessage&) {
  // The cursor's segment is noted as the active one whether the marking is turned on or off, and
  // that segment is then reported as changed.
  const ct_TextPos at = o_Cursor.GetTextPos();
  u_ActivePart = o_Cursor.u_Part;
  u_ActiveSeg = at.u_Seg;
  u_MarkActiveSeg = u_MarkActiveSeg ? 0 : 0xFFFF;
  StoreViewFlag(1, u_MarkActiveSeg != 0);
  SendCommandState(0);
  CursorText()->NotifySegChanged(at.u_Seg);
  UpdateAfterCommand(0);
}

void ct_WinText::CMSegmentColors(TMessage&) {
  u_SegTypeColors = u_SegTypeColors ? 0 : 0xFFFF;
  // The view flags are stored as separate bits, 1, 2 and 4 for the three toggles, so a new one
  // needs a bit of its own.
  StoreViewFlag(2, u_SegTypeColors != 0);
  SendCommandState(0);
  Redraw();
}

void ct_WinText::CMSegmentPerLine(TMessage&) {
  u_SegPerLine = u_SegPerLine ? 0 : 0xFFFF;
  StoreViewFlag(4, u_SegPerLine != 0);
  SendCommandState(0);
  // The bytes stay as they are; the call is made for its Rewrap, which has to come after
  // u_SegPerLine has changed.
  SetDisplayBytes(b_SegLimitDisplay, b_TagDisplay);
}

void ct_WinText::CMShowWindowTitle(TMessage&) { ShowTitle(u_WindowTitle ? 0 : 1, 1); }

// A text that is read-only on disk stays so; the command is refused.
void ct_WinText::CMWriteProtect(TMessage& msg) {
  ct_TxtRows* text = CursorText();
  if (text->u_OpenedReadOnly) {
    msg.Result = 0;
    return;
  }
  // The flag belongs to the text of the cursor's part, not to the window, so the other parts keep
  // theirs.
  text->u_ReadOnly = text->u_ReadOnly ? 0 : 1;
  SendCommandState(0);
}

// ---- menu commands ----

void ct_WinText::RunAndUpdate(TMessage& msg, UINT message) {
  // The menu form takes the same path as the editor command. The handler's answer stays in
  // msg.Result, and 0 means that nothing is updated.
  DispatchToSelf(msg, message);
  if (msg.Result != 0) UpdateAfterCommand(0);
}

void ct_WinText::CMCut(TMessage& msg) { RunAndUpdate(msg, UM_CUT); }
void ct_WinText::CMCopy(TMessage& msg) { RunAndUpdate(msg, UM_COPY); }
void ct_WinText::CMPaste(TMessage& msg) { RunAndUpdate(msg, UM_PASTE); }
void ct_WinText::CMFind(TMessage& msg) { RunAndUpdate(msg, UM_FINDMARK); }
void ct_WinText::CMFindNext(TMessage& msg) {
  if (msg.LP.Hi == 15) return;
  RunAndUpdate(msg, UM_FINDNEXTMARK);
}
void ct_WinText::CMReplace(TMessage& msg) { RunAndUpdate(msg, UM_REPLACEDIALOG); }
void ct_WinText::CMTermFromDict(TMessage&) {}
void ct_WinText::CMWordCount(TMessage& msg) {
  // The application runs the dialog and deletes it.
  msg.Result = GetApplication() != nullptr
                   ? GetApplication()->ExecDialog(new ct_WordCountDialog(Parent, dusmora::DialogIdFor(1060), &o_View))
                   : 0;
}
void ct_WinText::CMBookmark(TMessage& msg) {
  DispatchToSelf(msg, UM_BOOKMARKDIALOG);
  // Updated whatever the dialog answered, unlike RunAndUpdate.
  UpdateAfterCommand(0);
}

void ct_WinText::AddKeyResponses(std::vector<TResponseEntry>& list) {
  // The editing half adds its answers to the same list, so a new message belongs in only one of
  // the two functions.
  AddKeyEditResponses(list);
  list.push_back(Response(WM_FIRST + WM_KEYDOWN, &ct_WinText::WMKeyDown));
  list.push_back(Response(WM_FIRST + WM_KEYUP, &ct_WinText::WMKeyUp));
  list.push_back(Response(WM_FIRST + WM_CHAR, &ct_WinText::WMChar));
  list.push_back(Response(WM_FIRST + WM_SYSKEYDOWN, &ct_WinText::WMSysKeyDown));
  list.push_back(Response(WM_FIRST + WM_SYSKEYUP, &ct_WinText::WMSysKeyUp));
  list.push_back(Response(WM_FIRST + WM_SYSCHAR, &ct_WinText::WMSysChar));
  list.push_back(Response(WM_FIRST + UM_REDRAW, &ct_WinText::UMRedraw));
  list.push_back(Response(WM_FIRST + UM_SETBOOKMARK, &ct_WinText::UMSetBookmark));
  list.push_back(Response(WM_FIRST + UM_GOTOBOOKMARK, &ct_WinText::UMGotoBookmark));
  list.push_back(Response(WM_FIRST + UM_SETBOOKMARKKEY, &ct_WinText::UMSetBookmarkKey));
  list.push_back(Response(WM_FIRST + UM_GOTOBOOKMARKKEY, &ct_WinText::UMGotoBookmarkKey));
  list.push_back(Response(WM_FIRST + UM_BOOKMARKDIALOG, &ct_WinText::UMBookmarkDialog));
  list.push_back(Response(WM_FIRST + UM_GETSEGMENT, &ct_WinText::UMGetSegment));
  list.push_back(Response(WM_FIRST + UM_GETENDSEGMENT, &ct_WinText::UMGetEndSegment));
  list.push_back(Response(CM_FIRST + CM_CUT, &ct_WinText::CMCut));
  list.push_back(Response(CM_FIRST + CM_COPY, &ct_WinText::CMCopy));
  list.push_back(Response(CM_FIRST + CM_PASTE, &ct_WinText::CMPaste));
  list.push_back(Response(CM_FIRST + CM_FIND, &ct_WinText::CMFind));
  list.push_back(Response(CM_FIRST + CM_FINDNEXT, &ct_WinText::CMFindNext));
  list.push_back(Response(CM_FIRST + CM_REPLACE, &ct_WinText::CMReplace));
  list.push_back(Response(CM_FIRST + CM_TERMFROMDICT, &ct_WinText::CMTermFromDict));
  list.push_back(Response(CM_FIRST + CM_BOOKMARK, &ct_WinText::CMBookmark));
  list.push_back(Response(CM_FIRST + CM_WORDCOUNT, &ct_WinText::CMWordCount));
  list.push_back(Response(CM_FIRST + CM_LINEBREAK, &ct_WinText::CMLineBreak));
  list.push_back(Response(CM_FIRST + CM_READONLY, &ct_WinText::CMWriteProtect));
  list.push_back(Response(CM_FIRST + CM_MARKACTIVESEGMENT, &ct_WinText::CMMarkActiveSegment));
  list.push_back(Response(CM_FIRST + CM_SEGMENTCOLORS, &ct_WinText::CMSegmentColors));
  list.push_back(Response(CM_FIRST + CM_SEGMENTPERLINE, &ct_WinText::CMSegmentPerLine));
  list.push_back(Response(CM_FIRST + CM_SHOWWINDOWTITLE, &ct_WinText::CMShowWindowTitle));
}
