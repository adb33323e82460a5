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
  virtual int16_t Print();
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
  // Shows or hides the caption (view flag bit 5).
  void ShowTitle(int16_t show, int16_t redraw);
  static void AddServicesResponses(std::vector<TResponseEntry>& list);
  // ---- end area: window sets & text services ----

  // ---- area: saving-undo (wintext_save.cpp) ----
  static void AddSaveResponses(std::vector<TResponseEntry>& list);
  // ---- end area: saving-undo ----

  // ---- area: cursor movement (wintext_cursor.cpp) ----
  static void AddCursorResponses(std::vector<TResponseEntry>& list);
  // ---- end area: cursor movement ----

  // ---- area: input-deletion-bookmarks (wintext_input.cpp) ----
  // Stores the two display bytes and re-wraps every text of the window.
  int16_t SetDisplayBytes(uint8_t segLimitByte, uint8_t tagByte);
  static void AddInputResponses(std::vector<TResponseEntry>& list);
  // ---- end area: input-deletion-bookmarks ----

  // ---- area: block-clipboard (wintext_block.cpp) ----
  static void AddBlockResponses(std::vector<TResponseEntry>& list);
  // ---- end area: block-clipboard ----

  // ---- area: keyboard layer (wintext_keys.cpp) ----
  static void AddKeyResponses(std::vector<TResponseEntry>& list);
  // ---- end area: keyboard layer ----

  // ---- area: search-replace (wintext_search.cpp) ----
  static void AddSearchResponses(std::vector<TResponseEntry>& list);
  // ---- end area: search-replace ----

  // ---- area: folding (wintext_fold.cpp) ----
  static void AddFoldResponses(std::vector<TResponseEntry>& list);
  // ---- end area: folding ----

  // ---- area: mouse (wintext_mouse.cpp) ----
  // The last mouse point of a drag (client coordinates), -1 when none; one
  // for every text window of the process.
  static inline int16_t i_MouseX = -1;
  static inline int16_t i_MouseY = -1;
  // The cursor to the point in lParam (the idle step's drag follow-up).
  void PointToPosition(TMessage& msg);
  static void AddMouseResponses(std::vector<TResponseEntry>& list);
  // ---- end area: mouse ----

  // ---- area: printing (wintext_print.cpp) ----
  static void AddPrintResponses(std::vector<TResponseEntry>& list);
  // ---- end area: printing ----

  // ---- area: spell check (wintext_spell.cpp) ----
  static void AddSpellResponses(std::vector<TResponseEntry>& list);
  // ---- end area: spell check ----

  // ---- area: alignment access (wintext_align.cpp) ----
  static void AddAlignResponses(std::vector<TResponseEntry>& list);
  // ---- end area: alignment access ----

  // ---- area: translation hooks (wintext_translation.cpp) ----
  static void AddTranslationResponses(std::vector<TResponseEntry>& list);
  // ---- end area: translation hooks ----
};

// The response entries of every area of ct_WinText, in area order.
std::vector<TResponseEntry> WinTextResponses();
