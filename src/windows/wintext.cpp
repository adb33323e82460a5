// The text window: construction, set-up, shut-down and destruction, the
// response table assembled from the lists of every area, and the small
// responses that only pass a message on.
#include "windows/wintext.h"

#include <filesystem>
#include <string>

#include "app/commands.h"
#include "app/messages.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/wingroup.h"

namespace {

// A null text gives an empty caption; otherwise only the last path component is shown, so a name
// like dir/sub/a.txt becomes a.txt.
std::string TitleOf(ct_TxtRows* text) {
  return text != nullptr ? std::filesystem::path(text->o_Name.GetStr()).filename().string() : std::string();
}

}  // namespace

// The members are initialised in the order the header declares them, whatever the order written
// here. o_View has to stay declared ahead of the cursors, positions and block, because each of
// them is built on it. The top line starts at 1, or at 0 when the first part has no laid-out
// lines, and the bottom starts as a copy of the top.
ct_WinText::ct_WinText(TWindowsObject* parent, ct_TxtRows* text, int16_t kind)
    : TWindow(parent, TitleOf(text).c_str()),
      o_View(text),
      o_Cursor(o_View),
      o_Top(&o_View, o_View.First(), o_View.GetLaidOutLines(o_View.First()) != 0 ? 1 : 0),
      o_Bottom(o_Top),
      o_Block(o_View),
      o_Anchor(o_View) {
  i_Kind = kind;
  ct_Settings& settings = GetSettings();
  // An out-of-range kind borrows the settings of kTxt but stays in i_Kind unchanged: with kind -1,
  // k is 5 and i_Kind is -1.
  const int k = kind >= 0 && kind < dusmora::kWindowKinds ? int{kind} : int{wintext::kTxt};

  ct_WinPlacement place;
  settings.GetWinPlacement(place, k);
  Attr.X = place.i_X;
  Attr.Y = place.i_Y;
  Attr.W = place.i_W;
  Attr.H = place.i_H;
  Attr.Style |= place.u_Style | WS_VSCROLL | WS_HSCROLL;

  // The remainder keeps the index inside ab_Arrange whatever number the settings hold.
  const uint8_t arrangement = static_cast<uint8_t>(settings.b_Arrangement % dusmora::kArrangements);
  const uint8_t* entry = settings.ab_Arrange[arrangement][k];
  b_SegLimitDisplay = entry[1];
  b_TagDisplay = entry[0];
  // Turns one bit of the third settings byte into 0xFFFF or 0. A byte of 0x12 has bits 1 and 4
  // set, so u_MarkActiveSeg and u_SegPerLine become 0xFFFF and the other three flags 0.
  auto viewFlag = [&](int bit) -> uint16_t { return (entry[2] >> bit) & 1 ? 0xFFFF : 0; };
  u_LineBreak = viewFlag(0);
  u_MarkActiveSeg = viewFlag(1);
  u_SegTypeColors = viewFlag(2);
  u_SegPerLine = viewFlag(4);
  u_WindowTitle = viewFlag(5);
  b_Arrangement = arrangement;

  u_FirstVisiblePart = u_LastVisiblePart = u_ActivePart = o_View.First();

  // The filters are fields of the texts, so each text of the view needs its own copy of the
  // window's values. Part number 0 ends the walk.
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
    ct_TxtRows* t = o_View.GetText(part);
    t->u_MarkerFilter = b_SegLimitDisplay;
    t->u_TagFilter = b_TagDisplay;
    t->u_SegPerLine = u_SegPerLine;
  }
}

// This body runs before the members are destroyed, so the view still exists while the marks are
// released.
ct_WinText::~ct_WinText() {
  o_Anchor.ReleaseMark();
  o_Block.o_End.ReleaseMark();
  o_Block.o_Anchor.ReleaseMark();
  o_Cursor.ReleaseMark();
}

// Asks only the text at the cursor; a nonzero answer, or no text there, lets the window close.
BOOL ct_WinText::CanClose() {
  ct_TxtRows* text = CursorText();
  return text == nullptr || text->QuerySave(HWindow, 0) != 0;
}

void ct_WinText::ShutDownWindow() {
  // Done before the base class acts, while HWindow still names the window. WMDestroy removes it
  // too, so the removal can run twice for one window.
  GetWinRegistry().Remove(HWindow);
  TWindow::ShutDownWindow();
}

void ct_WinText::WMDestroy(TMessage& msg) {
  GetWinRegistry().Remove(HWindow);
  TWindow::WMDestroy(msg);
}

void ct_WinText::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  // Without this class style Windows sends no double-click messages.
  wc.style |= CS_DBLCLKS;
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
}

LPCSTR ct_WinText::GetClassName() { return "WinText"; }

void ct_WinText::SetupWindow() {
  // Has to come first: the font metrics, the registry entry and the scroll ranges all need the
  // window handle.
  TWindow::SetupWindow();
  InitFontMetrics();
  GetWinRegistry().Add(HWindow, wintext::kRegistryMask);
  // The unequal limits are provisional and keep the vertical bar visible; equal limits, as on the
  // next line, hide the horizontal one.
  SetScrollRange(HWindow, SB_VERT, 1, 10, TRUE);
  SetScrollRange(HWindow, SB_HORZ, 0, 0, TRUE);
}

// A font that reads as zero wide or high would end the program on a check;
// the defaults serve instead, as for metrics that cannot be read at all.
void ct_WinText::InitFontMetrics() {
  HDC dc = GetDC(HWindow);
  ct_TxtRows* text = o_View.GetText(o_View.First());
  u_CharWidth = 0;
  u_LineHeight = 0;
  u_Ascent = 0;
  for (int16_t font : {text->i_MainFont, text->i_AltFont}) {
    const ct_FontData* entry = GetFontTable().GetEntry(static_cast<uint16_t>(font));
    TEXTMETRIC tm{};
    // Without a screen font nothing is selected, and the font already in the device context is
    // measured instead.
    const HGDIOBJ old = entry != nullptr && entry->h_Screen != 0 ? SelectObject(dc, entry->h_Screen) : 0;
    const bool read = GetTextMetrics(dc, &tm) != 0 && tm.tmAveCharWidth > 0 && tm.tmHeight + tm.tmExternalLeading > 0;
    if (old != 0) SelectObject(dc, old);
    const uint16_t width = read ? static_cast<uint16_t>(tm.tmAveCharWidth) : 10;
    const uint16_t height = read ? static_cast<uint16_t>(tm.tmHeight + tm.tmExternalLeading) : 15;
    const uint16_t ascent = read ? static_cast<uint16_t>(tm.tmAscent) : 15;
    // Each maximum is taken separately, and defaults compete like real values: a main font of
    // width 8, height 16 and ascent 13 with an unreadable second font gives 10, 16 and 15.
    if (width > u_CharWidth) u_CharWidth = width;
    if (height > u_LineHeight) u_LineHeight = height;
    if (ascent > u_Ascent) u_Ascent = ascent;
  }
  ReleaseDC(HWindow, dc);
}

// ---- small responses ----------------------------------------------------------------------

void ct_WinText::DispatchToSelf(TMessage& msg, UINT message) {
  // Going through SendMessage rather than a direct call lets a derived window's own response
  // answer.
  msg.Result = SendMessage(HWindow, message, msg.WParam, msg.LParam);
}

void ct_WinText::UMShutdown(TMessage&) { ShutDownWindow(); }

void ct_WinText::UMGotoDialog(TMessage& msg) {
  msg.Result = SendMessage(HWindow, WM_COMMAND, CM_GOTO, 0);
}

void ct_WinText::CMRapidEntry(TMessage& msg) { DispatchToSelf(msg, UM_RAPIDENTRY); }

void ct_WinText::CMAutoText(TMessage& msg) {
  // The send returns only when the message has been handled, so the update below sees the result;
  // it runs whatever the answer was.
  DispatchToSelf(msg, UM_AUTOTEXTDIALOG);
  UpdateAfterCommand(0);
}

void ct_WinText::CMDeleteToSegStart(TMessage& msg) {
  DispatchToSelf(msg, UM_DELETETOSEGMENTSTART);
  UpdateAfterCommand(0);
}

void ct_WinText::CMDeleteToSegEnd(TMessage& msg) {
  DispatchToSelf(msg, UM_DELETETOSEGMENTEND);
  UpdateAfterCommand(0);
}

void ct_WinText::CMDeleteToNextTag(TMessage& msg) {
  DispatchToSelf(msg, UM_DELETETONEXTTAG);
  UpdateAfterCommand(0);
}

void ct_WinText::UMToFrame(TMessage& msg) {
  // Serves several messages by reusing the incoming number; both parameters are dropped and sent
  // as zero.
  msg.Result = Parent != nullptr ? SendMessage(Parent->HWindow, msg.Message, 0, 0) : 0;
}

void ct_WinText::UMCloseKey(TMessage&) {
  // Posted, not sent, so this handler has returned before the frame starts closing and takes its
  // child window along.
  if (Parent != nullptr) PostMessage(Parent->HWindow, UM_CLOSEDOC, 0, 0);
}

void ct_WinText::UMExitKey(TMessage&) {
  if (Parent != nullptr) PostMessage(Parent->HWindow, WM_CLOSE, 0, 0);
}

void ct_WinText::AddSetupResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(WM_FIRST + UM_SHUTDOWN, &ct_WinText::UMShutdown),
      Response(WM_FIRST + UM_GOTODIALOG, &ct_WinText::UMGotoDialog),
      Response(CM_FIRST + CM_RAPIDENTRY, &ct_WinText::CMRapidEntry),
      Response(CM_FIRST + CM_AUTOTEXT, &ct_WinText::CMAutoText),
      Response(CM_FIRST + CM_DELETETOSEGSTART, &ct_WinText::CMDeleteToSegStart),
      Response(CM_FIRST + CM_DELETETOSEGEND, &ct_WinText::CMDeleteToSegEnd),
      Response(CM_FIRST + CM_DELETETONEXTTAG, &ct_WinText::CMDeleteToNextTag),
      Response(WM_FIRST + UM_SAVEAS, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_OPENPAIR, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_RECORDMACRO, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_RECORDINGSTOPPED, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_PLAYMACRO, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_NEXTPAIR, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_PREVPAIR, &ct_WinText::UMToFrame),
      Response(WM_FIRST + UM_CLOSEKEY, &ct_WinText::UMCloseKey),
      Response(WM_FIRST + UM_EXITKEY, &ct_WinText::UMExitKey),
  });
}

// A new area's list must be called here, or its messages never reach their handlers.
std::vector<TResponseEntry> WinTextResponses() {
  std::vector<TResponseEntry> list;
  ct_WinText::AddSetupResponses(list);
  ct_WinText::AddPaintResponses(list);
  ct_WinText::AddScrollResponses(list);
  ct_WinText::AddServicesResponses(list);
  ct_WinText::AddSaveResponses(list);
  ct_WinText::AddCursorResponses(list);
  ct_WinText::AddInputResponses(list);
  ct_WinText::AddBlockResponses(list);
  ct_WinText::AddKeyResponses(list);
  ct_WinText::AddSearchResponses(list);
  ct_WinText::AddFoldResponses(list);
  ct_WinText::AddMouseResponses(list);
  ct_WinText::AddPrintResponses(list);
  ct_WinText::AddSpellResponses(list);
  ct_WinText::AddAlignResponses(list);
  ct_WinText::AddTranslationResponses(list);
  return list;
}

const TResponseTable& ct_WinText::ResponseTable() {
  // Built on the first call and kept for the whole process, so later changes to the lists have no
  // effect. The link to TWindow's table brings in the base class's responses.
  static const TResponseTable table(&TWindow::ResponseTable(), WinTextResponses());
  return table;
}
