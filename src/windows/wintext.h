// The text window: an MDI child that shows a view of one or more texts of
// the engine, with a caret, a block, scroll bars and incremental painting.
// Every editing, search, print and segment-access member of the text
// windows lives here; the window-set and translation windows derive it.
//
// Ownership: the window owns its view, its cursors, its view positions, its
// block and its key state. It does not own the texts (the registry of open
// texts does) nor its document.
//
// Painting never covers the whole client area on a change: editing and
// scrolling only mark display lines for repaint or record how many rows
// they moved (the repaint word of each line, kept by the engine), and
// UpdateScreen then moves unchanged rows with ScrollDC and draws the rest.
// Until its first Paint (update state 1) the window neither lays out nor
// paints on commands; the first Paint posts UM_RECALCCLIENT to itself.
//
// The class is split over one file per area (wintext_<area>.cpp). Each area
// adds its members only inside its own region below and its responses only
// to its own list (Add<Area>Responses), from which the response table is
// assembled once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/keystate.h"
#include "engine/cursor.h"
#include "engine/selection.h"
#include "engine/viewpos.h"
#include "engine/views.h"
#include "platform/owl/window.h"
#include "platform/win/gdi.h"

class ct_TxtRows;

namespace wintext {
// Window kinds (the value GetWinType returns).
enum WinType : int16_t {
  kSrc = 0,
  kDst = 1,
  kDic = 2,
  kRem = 3,
  kVesk = 4,
  kTxt = 5,
};
// The mask a window of the kind joins its document's group with: 0x10000
// shifted by the kind; single texts share the target's.
inline constexpr uint32_t SetMaskOf(int16_t kind) {
  return kind == kTxt ? 0x20000u : (0x10000u << static_cast<unsigned>(kind));
}
inline constexpr uint16_t kLeftMargin = 3;
inline constexpr std::size_t kRunBufferSize = 1024;
// The window registry's mask of the text windows.
inline constexpr uint32_t kRegistryMask = 4;
// The values of the update state.
inline constexpr uint16_t kUpdateNormal = 0;
inline constexpr uint16_t kUpdateBeforePaint = 1;
inline constexpr uint16_t kUpdateRewrapWaits = 2;
}  // namespace wintext

class ct_WinText : public TWindow {
  OWL_RESPONSE_TABLE
 public:
  // parent: the frame; text: the first text of the view; kind: a WinType.
  ct_WinText(TWindowsObject* parent, ct_TxtRows* text, int16_t kind);
  // Releases the marks of the anchor, the block and the cursor, in this
  // order, and destroys the view; the texts stay.
  ~ct_WinText() override;

  // ---- the platform window's slots ----
  const char* nameOf() const override { return "WinText"; }
  BOOL CanClose() override;
  void ShutDownWindow() override;
  void GetWindowClass(WNDCLASS& wc) override;
  LPCSTR GetClassName() override;
  void SetupWindow() override;
  void Paint(HDC dc, PAINTSTRUCT& ps) override;

  // ---- the text window's own slots, in slot order ----
  virtual int16_t SetBookmark(uint16_t number);
  virtual int16_t GotoBookmark(uint16_t number, int16_t flag);
  virtual int16_t SaveTexts(int16_t flag);
  // Segment pairs from..to; only window-set windows print them.
  virtual int16_t Print(const ct_ViewTP& from, const ct_ViewTP& to);
  virtual void UpdateAfterCommand(int16_t mode);
  virtual void PaintRow(uint16_t part, uint16_t line, int16_t offset, uint16_t row);
  virtual void GetCommandState(uint8_t* flags);
  virtual void SendCommandState(int16_t kind);

  int16_t GetWinType() const { return i_Kind; }

  // ---- fields, in the order of the class record ----
  ct_Views o_View;                       // the texts shown, in order
  ct_Cursor o_Cursor;                    // the caret position
  ct_ViewPos o_Top;                      // the display line in the top row
  ct_ViewPos o_Bottom;                   // the display line in the last full row
  ct_Selection o_Block;                  // the block
  uint16_t u_MarkingMode = 0;            // 0 characters, 1 words, 2 lines
  ct_KeyState o_KeyState{};              // the prefix state of the key bindings
  uint16_t u_Columns = 0;                // (client width - left margin) / character width
  uint16_t u_Rows = 0;                   // full rows: client height / line height
  uint16_t u_ClientW = 0;                // pixels
  uint16_t u_ClientH = 0;                // pixels
  uint16_t u_LeftMargin = wintext::kLeftMargin;
  int16_t i_HorzOffset = 0;              // columns scrolled off at the left
  int16_t i_WidestChars = 1;             // longest line in characters over the texts
  uint16_t u_WidestPixels = 0;           // widest line in pixels over the texts
  uint16_t u_FirstVisiblePart = 0;       // part of the top row at the last ScrollRows
  uint16_t u_LastVisiblePart = 0;        // part of the bottom row then
  uint16_t u_ActivePart = 0;             // part of the segment last marked active
  uint16_t u_ActiveSeg = 1;              // its segment
  uint16_t u_CharWidth = 0;              // the larger average width of the two fonts
  uint16_t u_LineHeight = 0;             // pixels per row
  uint16_t u_Ascent = 0;                 // baseline within a row
  char ac_RunBuffer[wintext::kRunBufferSize] = {};  // glyphs of the run being painted
  RECT rc_Work{};                        // row and run rectangles
  RECT rc_Update{};                      // area a scroll uncovered
  RECT rc_Clip{};                        // clip of a scroll
  HDC h_PaintDC = 0;                     // device context while painting
  uint8_t b_SegLimitDisplay = 1;         // markers: 1 shown, 129 first character only, 254 hidden
  uint8_t b_TagDisplay = 2;              // tags: 2 shown, 130 first character only, 253 hidden
  uint16_t u_Overwrite = 0;              // typing overwrites
  uint16_t u_TagProtection = 1;          // markers and tags protected, in their colours
  uint16_t u_LineBreak = 0;              // view flag bit 0
  uint16_t u_MarkActiveSeg = 0;          // view flag bit 1
  uint16_t u_SegTypeColors = 0;          // view flag bit 2
  uint16_t u_SegPerLine = 0;             // view flag bit 4
  uint16_t u_WindowTitle = 0;            // view flag bit 5
  int16_t i_Kind = wintext::kTxt;        // the window kind
  uint16_t u_Marking = 0;                // the block follows the cursor
  uint16_t u_Focused = 0;                // the window has the focus and the caret
  ct_Cursor o_Anchor;                    // the fixed end of mouse and key selections
  uint16_t u_LeftDrag = 0;               // mouse captured by a left-button action
  uint16_t u_RightDrag = 0;              // a segment moved with the right button
  HCURSOR h_SavedCursor = 0;             // restored after a drag or a busy phase
  uint16_t u_BusyDisabled = 0;           // BeginBusy disabled the window
  uint16_t u_KeyStateFlag = 0;           // result of the last ct_KeyState::Start
  uint8_t b_Arrangement = 0;             // number of the arrangement last applied
  int32_t l_LastVertPos = -1;            // scroll position last set, -1 none yet
  int32_t l_LastLineCount = 0;           // line count last used for the range
  int16_t i_VertStep = 1;                // display lines per vertical scroll unit
  int16_t i_LastHorzPos = 0;             // position last set on the horizontal bar
  int16_t i_LastHorzRange = -1;          // range maximum last set
  uint16_t u_UpdateState = wintext::kUpdateBeforePaint;
  uint16_t u_PlacementTracking = 1;      // moves and sizes go into the arrangement

  // ---- area: construction/setup (wintext.cpp) ----
  // The two fonts' metrics; defaults 10, 15, 15 when they cannot be read.
  void InitFontMetrics();
  // The text at the cursor.
  ct_TxtRows* CursorText() const { return o_Cursor.GetText(); }
  // A window that goes another way than through its shut-down leaves the
  // registry all the same.
  void WMDestroy(TMessage& msg) override;
  // Window kind, window and message pass-ons of the response table.
  void UMShutdown(TMessage& msg);
  void UMGotoDialog(TMessage& msg);
  void CMRapidEntry(TMessage& msg);
  void CMAutoText(TMessage& msg);
  void CMDeleteToSegStart(TMessage& msg);
  void CMDeleteToSegEnd(TMessage& msg);
  void CMDeleteToNextTag(TMessage& msg);
  void UMToFrame(TMessage& msg);
  void UMCloseKey(TMessage& msg);
  void UMExitKey(TMessage& msg);
  // Sends msg's message to the window itself with msg's parameters; the
  // answer goes into msg.
  void DispatchToSelf(TMessage& msg, UINT message);
  static void AddSetupResponses(std::vector<TResponseEntry>& list);
  // ---- end area: construction/setup ----

  // ---- area: painting (wintext_paint.cpp) ----
  void UpdateScreen();
  void ShiftRows(int16_t delta, uint16_t firstPart, uint16_t lastPart);
  void ScrollRows(int16_t force);
  void InvalidateRange(const ct_ViewTP& from, const ct_ViewTP& to);
  void Redraw();
  static void AddPaintResponses(std::vector<TResponseEntry>& list);
  // ---- end area: painting ----

  // ---- area: scrolling-caret-status (wintext_scroll.cpp) ----
  void RecalcClientSize(int16_t redraw);
  int16_t Rewrap(int16_t lineBreak, int16_t redraw, int16_t force, int16_t displayBytes);
  void ResetViewToCursor(int16_t force);
  void UpdateScrollBars();
  void EnsureCursorVisible();
  void BeginBusy();
  void EndBusy();
  void PlaceCaret();
  void HideCaretIfFocused();
  void CursorMoved();
  void WMSize(TMessage& msg) override;
  void WMMove(TMessage& msg) override;
  void WMSetFocus(TMessage& msg);
  // The steps of gaining the focus once the window has painted.
  void TakeFocus();
  // A count of lines moved as a row shift, limited to what the rows show.
  int16_t ShiftOfRows(int32_t lines) const;
  void WMKillFocus(TMessage& msg);
  void WMMouseActivate(TMessage& msg);
  void WMWindowPosChanging(TMessage& msg);
  void WMTimer(TMessage& msg);
  void WMVScroll(TMessage& msg);
  void WMHScroll(TMessage& msg);
  void UMRecalcClient(TMessage& msg);
  // Until the mouse layer answers it: ends the wait for a border drag.
  void WMNCMouseMove(TMessage& msg);
  void UMFontsChanged(TMessage& msg);
  void UMSettingsChanged(TMessage& msg);
  void UMCursorMoved(TMessage& msg);
  void UMQueryCommandState(TMessage& msg);
  static void AddScrollResponses(std::vector<TResponseEntry>& list);
  // ---- end area: scrolling-caret-status ----

  // ---- area: window sets & text services (wintext_services.cpp) ----
  // Shows or hides the caption (view flag bit 5); with redraw the frame is
  // drawn again and the menu state follows.
  void ShowTitle(int16_t show, int16_t redraw);
  // Writes one bit of the view flags of the window's kind in the current
  // arrangement; the profile counts as changed only when the bit changed.
  void StoreViewFlag(int bit, bool on);
  // While it lives a text shows markers and hides tags, as the services
  // collect it; nested levels share the outermost level's saved filters.
  class ServiceFilters {
   public:
    explicit ServiceFilters(ct_TxtRows& text);
    ~ServiceFilters();
    ServiceFilters(const ServiceFilters&) = delete;
    ServiceFilters& operator=(const ServiceFilters&) = delete;

   private:
    ct_TxtRows& r_Text;
  };
  // Blanks, line feeds, carriage returns and tabs off both ends.
  static void TrimBlanks(std::string& s);
  // The word at the cursor or the block; with markersShownTagsHidden under
  // those filters.
  std::string WordOrBlock(bool markersShownTagsHidden);
  // The block's text with 0x1C prefixes; empty without a range.
  std::string BlockTextString();
  // Every text of the view emptied, the cursor and the rows at its start.
  void ResetView();
  void UMResetView(TMessage& msg);
  static void AddServicesResponses(std::vector<TResponseEntry>& list);
  // ---- end area: window sets & text services ----

  // ---- area: saving-undo (wintext_save.cpp) ----
  // Writes the text at the cursor to name, which the text does not take;
  // 1 when written.
  int16_t SaveCurrentTextAs(const char* name);
  const char* GetCurrentTextName() const;
  // 1 when a step was replayed, 0 when there was none.
  int16_t Undo();
  int16_t Redo();
  void UMSave(TMessage& msg);
  void UMIsModified(TMessage& msg);
  void CMUndo(TMessage& msg);
  void CMRedo(TMessage& msg);
  static void AddSaveResponses(std::vector<TResponseEntry>& list);

 private:
  // Undo or Redo of the text at the cursor, with the cursor, block and
  // repaint that follow a replayed step.
  int16_t Replay(int16_t (ct_TxtEdit::*step)(ct_TextPos&));

 public:
  // ---- end area: saving-undo ----

  // ---- area: cursor movement (wintext_cursor.cpp) ----
  // Each answers the lines, characters or words moved, or 1 for a move that
  // always succeeds; 0 when the cursor could not move. While marking, the
  // block's end follows.
  int16_t CursorLeft();
  int16_t CursorRight();
  int16_t CursorUp();
  int16_t CursorDown();
  int16_t TextStart();
  int16_t TextEnd();
  int16_t WindowTop();
  int16_t WindowBottom();
  int16_t PageUp();
  int16_t PageDown();
  int16_t WordLeft();
  int16_t WordEnd();
  int16_t WordRight();
  // With flag set also over the marker and tag characters at the line's or
  // segment's edge.
  int16_t LineStart(int16_t flag);
  int16_t LineEnd(int16_t flag);
  int16_t SegmentStart(int16_t flag);
  int16_t SegmentEnd(int16_t flag);
  // The cursor and the text move one line together.
  int16_t ScrollLineUp();
  int16_t ScrollLineDown();
  // To the earlier or later end of a range; 0 without one.
  int16_t BlockStart();
  int16_t BlockEnd();
  // To display line n of the view (counted from 1), at its start.
  int16_t GotoRow(uint16_t n);
  // To segment n of the cursor's text; 0 when there is none.
  int16_t GotoSegment(uint16_t n);
  // The view placed around the cursor; these scroll the painted rows.
  int16_t CursorRowToTop();
  // 0 when the cursor's segment rest (or the block) does not fit the window.
  int16_t PlaceViewAroundCursor();
  int16_t KeepCursorInView();
  // The answer of a command message: the member's result.
  template <int16_t (ct_WinText::*Member)()>
  void AnswerOf(TMessage& msg) {
    msg.Result = (this->*Member)();
  }
  template <int16_t (ct_WinText::*Member)(int16_t), int16_t Arg>
  void AnswerWith(TMessage& msg) {
    msg.Result = (this->*Member)(Arg);
  }
  void UMGotoRow(TMessage& msg);
  void UMGotoSegment(TMessage& msg);
  static void AddCursorResponses(std::vector<TResponseEntry>& list);

 private:
  // The end of a command that moved: the block follows while marking.
  int16_t FollowBlock(uint32_t moved);
  // Moves of any length, in steps the cursor's 16-bit moves can take.
  uint32_t LinesUp(uint32_t n);
  uint32_t LinesDown(uint32_t n);
  bool InSegment(uint16_t part, uint16_t seg) const;
  // Top and bottom moved together, line by line, until the top is on
  // wanted; the count as the painted rows shift (up positive).
  int16_t MoveViewTo(const ct_ViewPos& wanted);
  void ShiftView(int16_t count);

 public:
  // ---- end area: cursor movement ----

  // ---- area: input-deletion-bookmarks (wintext_input.cpp) ----
  // Stores the two display bytes and re-wraps every text of the window.
  int16_t SetDisplayBytes(uint8_t segLimitByte, uint8_t tagByte);
  int16_t GetDisplayBytes(uint8_t& segLimitByte, uint8_t& tagByte) const;
  // Types ch at the cursor (a lead byte of a double-byte text waits for its
  // second byte); 0 refused.
  int16_t InsertChar(uint8_t ch);
  int16_t InsertTab();
  // One character (a pair, a double-byte character or a cluster) before or
  // at the cursor; 0 when nothing could be deleted.
  int16_t Backspace();
  int16_t DeleteChar();
  int16_t SetOverwrite(int16_t on);
  int16_t SetTagProtection(int16_t on);
  // The Fold Attributes dialog over the display bytes; 0 cancelled.
  int16_t EditFoldAttributes();
  // The program-wide first byte of a double-byte character typed, 0 none.
  static uint8_t& PendingLeadByte();
  static void AddInputResponses(std::vector<TResponseEntry>& list);
  // ---- end area: input-deletion-bookmarks ----

  // ---- area: block-clipboard (wintext_block.cpp) ----
  using BlockText = ct_TxtEdit::Text;
  // mode 0 characters, 1 words, 2 display lines; 1 when marking is on.
  int16_t StartMarking(int16_t mode);
  // Marking off; the block stays.
  int16_t StopMarking();
  int16_t AnchorBlock();
  int16_t ExtendBlock();
  // A range goes (an anchored block stays); repaint: its rows are painted
  // again.
  int16_t ClearBlock(int16_t repaint);
  int16_t SetBlock(const ct_ViewTP& from, const ct_ViewTP& to, int16_t repaint);
  // 1 when the block is a range free of protected characters.
  int16_t IsBlockUnprotected();
  // unmark: a protected block is unmarked; 1 deleted.
  int16_t DeleteBlock(int16_t unmark);
  // Appends the block's characters as the window shows them; 0 without a
  // range. keepPrefix keeps the 0x1C of alternate-language characters.
  int16_t GetBlockText(BlockText& out, int16_t keepPrefix);
  // The block's text, or the word at the cursor with the blanks behind it.
  void GetWordOrBlock(BlockText& out, int16_t unused1, int16_t unused2);
  int16_t Copy();
  int16_t Cut();
  int16_t InsertClipboard();
  int16_t Paste();
  int16_t CopyBlockToCursor();
  int16_t MoveBlockToCursor();
  static void AddBlockResponses(std::vector<TResponseEntry>& list);

 private:
  // UM_SELECTIONSTATE to the frame: 1 a range was marked, 0 it went.
  void TellSelectionState(int32_t range);
  void InvalidateBlock();
  // The block's anchor to the start of its word (left) or of the next one.
  void MoveAnchorByWord(bool left);
  // The characters inserted at the cursor through its text's stream.
  int16_t InsertAtCursor(const char* chars, std::size_t count);

 public:
  // ---- end area: block-clipboard ----

  // ---- area: keyboard layer (wintext_keys.cpp) ----
  // The drag under way (0 none, 1 text, 2 tag), process-wide: the mouse
  // sets it, Ctrl and Alt change its mouse cursor.
  static int16_t i_DragMode;
  // Every key goes to the key bindings, which post the commands; a key that
  // gives a character is seen once, as the character.
  void WMKeyDown(TMessage& msg);
  void WMKeyUp(TMessage& msg);
  void WMChar(TMessage& msg);
  void WMSysKeyDown(TMessage& msg);
  void WMSysKeyUp(TMessage& msg);
  void WMSysChar(TMessage& msg);
  void UMRedraw(TMessage& msg);
  // Bookmarks 1..999 (the digit keys 1..9); anything else answers 0.
  void UMSetBookmark(TMessage& msg);
  void UMGotoBookmark(TMessage& msg);
  void UMSetBookmarkKey(TMessage& msg);
  void UMGotoBookmarkKey(TMessage& msg);
  // Proposes the number after the highest one ever set.
  int16_t BookmarkDialog();
  void UMBookmarkDialog(TMessage& msg);
  void UMGetSegment(TMessage& msg);
  void UMGetEndSegment(TMessage& msg);
  // View toggles: each negates one flag and shows the change; all but TAG
  // protection and write protection go into the arrangement.
  void CMLineBreak(TMessage& msg);
  void CMWriteProtect(TMessage& msg);
  void CMMarkActiveSegment(TMessage& msg);
  void CMSegmentColors(TMessage& msg);
  void CMSegmentPerLine(TMessage& msg);
  void CMShowWindowTitle(TMessage& msg);
  // Menu forms of block and search commands: the command, then the update
  // when it did something.
  void RunAndUpdate(TMessage& msg, UINT message);
  void CMCut(TMessage& msg);
  void CMCopy(TMessage& msg);
  void CMPaste(TMessage& msg);
  void CMFind(TMessage& msg);
  void CMFindNext(TMessage& msg);
  void CMReplace(TMessage& msg);
  void CMTermFromDict(TMessage& msg);
  void CMBookmark(TMessage& msg);
  // Word Count (504): the counts of the window's view.
  void CMWordCount(TMessage& msg);
  static void AddKeyResponses(std::vector<TResponseEntry>& list);
  // The editing half (wintext_keys_edit.cpp).
  // The input method's result string, inserted whole at the cursor.
  void WMImeReport(TMessage& msg);
  // One typed character (8 backspace, 9 tab, 13 a line feed, 0 nothing);
  // updated at once, so each is one undo step painted before the next.
  int16_t TypeChar(uint8_t ch);
  void UMTypeChar(TMessage& msg);
  void UMToggleOverwrite(TMessage& msg);
  // The deletion family: a block from the cursor to where `move` takes it,
  // then deleted (a protected one is unmarked instead).
  int16_t DeleteMarkedRange(void (*move)(ct_WinText&));
  // Neither right behind a word nor on a word's first character.
  bool IsInsideWord() const;
  void UMDeleteWord(TMessage& msg);
  void UMDeleteLine(TMessage& msg);
  void UMDeleteWordLeft(TMessage& msg);
  void UMDeleteWordRight(TMessage& msg);
  void UMDeleteToLineStart(TMessage& msg);
  void UMDeleteToLineEnd(TMessage& msg);
  void UMDeleteToSegmentStart(TMessage& msg);
  void UMDeleteToSegmentEnd(TMessage& msg);
  void UMDeleteToPrevTag(TMessage& msg);
  void UMDeleteToNextTag(TMessage& msg);
  // A block whose two ends differ.
  bool HasMarkedRange() const;
  void UMDeleteForward(TMessage& msg);
  void UMDeleteBackward(TMessage& msg);
  void UMExtendBlockRight(TMessage& msg);
  // ct_KeyState::Start; in the modes that mark with Shift the block then
  // follows the cursor.
  void StartKeyMarking();
  void UMMarkWord(TMessage& msg);
  void UMMarkLine(TMessage& msg);
  void CMDeleteTag(TMessage& msg);
  void CMGoto(TMessage& msg);
  void CMTagProtection(TMessage& msg);
  void CMFoldAttributes(TMessage& msg);
  // The word at the cursor or the block to the terminology program's new
  // entry, on one line.
  virtual void RapidEntry();
  std::string RapidEntryText();
  void UMRapidEntry(TMessage& msg);
  void AutoTextDialog();
  void UMAutoTextDialog(TMessage& msg);
  void ExpandAutoText();
  bool ReplacementFits(std::size_t count) const;
  void UMExpandAutoText(TMessage& msg);
  static void AddKeyEditResponses(std::vector<TResponseEntry>& list);
  // ---- end area: keyboard layer ----

  // ---- area: search-replace (wintext_search.cpp) ----
  // The commands: 1 done, 0 cancelled, nothing set or nothing found.
  int16_t FindDialog();
  int16_t FindNext();
  int16_t FindAndMark();
  int16_t FindNextAndMark();
  int16_t FindPrevious();
  int16_t FindPreviousAndMark();
  int16_t Replace();
  // One search with co_SearchParams at the window's cursor: from the
  // dialog's origin or one step on; with mark the match becomes the block.
  int16_t Search(int16_t fromDialog, int16_t mark);
  // The walk of every search, with the window's block as the marked text
  // and its progress shown in the status bar (Escape stops a long one).
  int16_t SearchOrigin(class ct_MatchParams* params, ct_Cursor* cursor);
  int16_t StepSearchStart(class ct_MatchParams* params, ct_Cursor* cursor, int16_t afterMark);
  int32_t MatchAtCursor(class ct_MatchParams* params, ct_Cursor* cursor);
  void FindLastMatch(class ct_MatchParams* params, const char* row, int16_t& pos, uint16_t& len);
  // Replaces the block (the match, the cursor behind it) with the
  // replacement buffer, built afresh with recompute; 1 done.
  int16_t ReplaceOne(int16_t recompute);
  // "n found, m replacements made." in the status bar.
  void ReportReplacements(uint32_t replacements, uint32_t matches);
  // The languages the dialogs offer: b the main script of the cursor's
  // text, c its alternate script in a target window, else b again.
  void SearchLanguages(int16_t& b, int16_t& c) const;
  // A walk told to stop by the user (the last search ended that way).
  uint16_t u_SearchStopped = 0;
  void UMFindDialog(TMessage& msg);
  void UMFindNext(TMessage& msg);
  void UMFindMark(TMessage& msg);
  void UMFindNextMark(TMessage& msg);
  void UMFindPrevious(TMessage& msg);
  void UMFindPreviousMark(TMessage& msg);
  void UMReplaceDialog(TMessage& msg);
  static void AddSearchResponses(std::vector<TResponseEntry>& list);
  // ---- end area: search-replace ----

  // ---- area: folding (wintext_fold.cpp) ----
  // 1 when the fold ran; 0 when the dialog was cancelled or the search had
  // no scope.
  int16_t FoldSegments();
  int16_t RemoveFolding(int16_t repaint);
  int16_t FoldMatches();
  void FoldRange(ct_ViewSeg from, ct_ViewSeg to);
  void CMFoldSegments(TMessage& msg);
  void CMRemoveFolding(TMessage& msg);
  static void AddFoldResponses(std::vector<TResponseEntry>& list);
  // ---- end area: folding ----

  // ---- area: mouse (wintext_mouse.cpp) ----
  // The last mouse point of a drag (client coordinates), -1 when none; one
  // for every text window of the process.
  static inline int16_t i_MouseX = -1;
  static inline int16_t i_MouseY = -1;
  // The cursor to the point in lParam (the idle step's drag follow-up);
  // while marking, the block follows.
  void PointToPosition(TMessage& msg);
  void WMLButtonDown(TMessage& msg);
  void WMLButtonUp(TMessage& msg);
  // Also the double click of the notebook and network windows.
  void WMLButtonDblClk(TMessage& msg);
  void WMMouseMove(TMessage& msg);
  void WMRButtonDown(TMessage& msg);
  void WMRButtonUp(TMessage& msg);
  void WMRButtonDblClk(TMessage& msg);
  static void AddMouseResponses(std::vector<TResponseEntry>& list);

 private:
  // Shows one of the program's drag cursors, keeping the one it replaces.
  void ShowDragCursor(const char* name);
  void RestoreDragCursor();
  // Marks the tag at the cursor as the block; false when the cursor is not
  // on a tag.
  bool MarkTagAtCursor();
  // The drop of a text or tag drag at the cursor.
  void DropBlock(bool copy, bool tagDrag);
  // Moves the segment block before or after the segment at the cursor.
  void MoveSegmentBlock();

 public:
  // ---- end area: mouse ----

  // ---- area: printing (wintext_print.cpp) ----
  // Print (258): the print dialog, then the text or the segment pairs.
  void CMPrint(TMessage& msg);
  // UM_PRINT: the whole view, without a dialog.
  void PrintRequest(TMessage& msg);
  // Prints the view from start (inclusive) to end (exclusive), page by page
  // with a header line; 1 when a printer DC was had (also when the job was
  // cancelled or failed), 0 when there is no printer.
  int16_t PrintText(const ct_ViewTP& start, const ct_ViewTP& end);
  // Starts a page: ends the one before, prints the header and the page
  // number, and puts *y on the first line's baseline.
  void PrintLine(uint16_t* y, uint16_t* page, HDC* dc, const std::string& header);
  static void AddPrintResponses(std::vector<TResponseEntry>& list);
  // ---- end area: printing ----

  // ---- area: spell check (wintext_spell.cpp) ----
  // One run over the view from the word at the cursor to the view's end,
  // with the terminology program's spelling engine borrowed for it.
  void SpellCheck();
  // 1 when the speller is open and the engine borrowed; 0 after the
  // failure message (an engine handed over is given back at once).
  int16_t BeginSpelling();
  // The words from start to the end of its segment; context goes on from
  // call to call. 1 to go on, 0 when the user ended the run.
  int16_t SpellSegment(ct_ViewTP* start, int16_t* context);
  // Closes the speller and hands the engine back; 1.
  int16_t EndSpelling();
  void CMSpellCheck(TMessage& msg);
  void UMSpellCheck(TMessage& msg);
  static void AddSpellResponses(std::vector<TResponseEntry>& list);

 private:
  // The range from r to e (the word starting at s, the full-stop flag f)
  // replaced by the correction; mark ends up behind the inserted text.
  void ReplaceSpellRange(ct_ViewTP& mark, ct_TextPos r, ct_TextPos s, ct_TextPos e, bool f, bool inPlace,
                         BlockText correction);

 public:
  // ---- end area: spell check ----

  // ---- area: alignment access (wintext_align.cpp) ----
  // What the alignment reads and changes of the window's current text, the
  // text of the cursor's part. Segments count from 1; the reading members
  // offer 1 .. SegmentCount() - 1 and give null for the rest. Every change
  // is an ordinary edit of the text, one undo each, and is repainted.
  // With a marked block, the segment at its later end; else the cursor's.
  uint16_t CurrentSegmentNumber() const;
  // With a marked block its segments from the earlier end on, at most max;
  // else the cursor's segment. Returns how many it wrote.
  uint16_t SelectedSegmentNumbers(uint16_t* out, uint16_t max) const;
  uint16_t SegmentCount() const;
  // The stored characters of segment n, marker and codes included. Both
  // texts live in buffers shared by every window: copy before the next call.
  const char* SegmentRecord(uint16_t n);
  // The visible text of segment n, without markers and tags.
  const char* SegmentText(uint16_t n);
  // Marks segments a..b as the block and shows them; b < a removes the block.
  void SelectSegments(uint16_t a, uint16_t b);
  // Segment n and n + 1 become one (n < count).
  void JoinSegmentAt(uint16_t n);
  // An empty segment in front of segment n (n < count).
  void SplitSegmentAt(uint16_t n);
  // Segment n with its marker; nothing when n >= count. A read-only text
  // is editable afterwards.
  void DeleteSegment(uint16_t n);
  // Segment a whole to the place in front of segment b + 1.
  void MoveSegment(uint16_t a, uint16_t b);
  // The extension of the text's file name, which is its language code; ""
  // without one. In a buffer of its own, valid until the next call.
  const char* TextFileExtension() const;
  static void AddAlignResponses(std::vector<TResponseEntry>& list);
  // ---- end area: alignment access ----

  // ---- area: translation hooks (wintext_translation.cpp) ----
  static void AddTranslationResponses(std::vector<TResponseEntry>& list);
  // ---- end area: translation hooks ----
};

// The response entries of every area of ct_WinText, in area order.
std::vector<TResponseEntry> WinTextResponses();
