// The frame's services for the other windows: status texts and panes,
// progress, the busy display, command state, menus, the title, the layout
// and the timers.
#include <cstdio>
#include <vector>

#include "app/commands.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/seams.h"
#include "app/textlist.h"
#include "app/uitext.h"
#include "engine/fonttable.h"
#include "kelbrin/except.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/statusblock.h"
#include "platform/dusmora/statusbar.h"
#include "platform/dusmora/toolbar.h"
#include "platform/win/kernel_global.h"
#include "platform/win/menu_user.h"
#include "platform/win/res_load.h"

namespace {
std::string Format(const std::string& format, long value) {
  // Output is cut at 511 characters. The value is narrowed to int because the format texts take an
  // int argument.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(value));
  return buffer;
}

// The label, then the number padded with blanks to 10 characters.
std::string Padded(const char* label, long value) {
  // The ten characters count label and number together: a four-character label with the number 12
  // takes 6 and gets 4 blanks. A longer result is kept whole, so no digits are lost.
  std::string s = std::string(label) + std::to_string(value);
  if (s.size() < 10) s.resize(10, ' ');
  return s;
}
}  // namespace

// ---- status texts ----------------------------------------------------------------------

void ct_MainFrame::SetStatusText(const char* text, int restore, int mode) {
  // Shows a passing text over the panes and notes in u_RefreshLevel how soon UpdateStatusPanes may
  // replace it. Before the bar has a window the text is dropped.
  if (po_StatusBar == nullptr || po_StatusBar->HWindow == 0) return;
  po_StatusBar->SetText(text != nullptr ? text : "", mode != 0);
  if (mode != u_StatusMode) {
    u_StatusMode = static_cast<uint16_t>(mode);
    po_StatusBar->SetMode(mode);
  }
  po_StatusBar->Update();
  // Level 1 lets the text stand until one of the pane values changes; level 2 has the next
  // UpdateStatusPanes redraw everything even if nothing changed. A 2 is never lowered here, so a
  // later text without restore cannot cancel a pending redraw.
  u_RefreshLevel = restore != 0 || u_RefreshLevel == 2 ? 2 : 1;
}

void ct_MainFrame::UpdateStatusPanes(uint16_t row, int16_t col, uint16_t seg, int16_t pos, uint16_t overwrite,
                                     uint16_t state, const std::string& text, uint16_t mode) {
  if (po_StatusBar == nullptr || po_StatusBar->HWindow == 0) return;
  // The usual call changes nothing and ends here. At level 1 a pass with equal values also ends
  // here, which is what keeps a text set without restore on display.
  if (row == u_Row && col == i_Col && seg == u_Seg && pos == i_Pos && overwrite == u_Overwrite && state == u_State &&
      text == s_LastText && u_RefreshLevel < 2)
    return;
  // Must come before the level is read in the next line: StopProgress clears the progress text
  // through SetStatusText with restore, which raises the level to 2 and so makes all panes redraw.
  if (!u_Busy) StopProgress();
  const bool all = u_RefreshLevel != 0;
  // Each pane is redrawn when its own values changed or when a passing text has covered the bar.
  // The members are updated with it, as they are what the next call is compared with.
  if (row != u_Row || col != i_Col || all) {
    u_Row = row;
    i_Col = col;
    const std::string s = Padded(app::UiText(app::kUiRowLabel), row) + app::UiText(app::kUiColLabel) + std::to_string(col);
    po_StatusBar->SetPaneText(0, s.c_str(), all ? 130 : -1, 0);
  }
  if (seg != u_Seg || pos != i_Pos || all) {
    u_Seg = seg;
    i_Pos = pos;
    const std::string s = Padded(app::UiText(app::kUiSegLabel), seg) + app::UiText(app::kUiPosLabel) + std::to_string(pos);
    po_StatusBar->SetPaneText(1, s.c_str(), all ? 130 : -1, 0);
  }
  if (overwrite != u_Overwrite || all) {
    u_Overwrite = overwrite;
    po_StatusBar->SetPaneText(2, app::UiText(overwrite ? app::kUiOverwrite : app::kUiInsert), all ? 30 : -1, 0);
  }
  if (state != u_State || all) {
    u_State = state;
    po_StatusBar->SetPaneText(3, app::UiStateName(state), all ? 130 : -1, 0);
  }
  if (text != s_LastText || all || mode != u_StatusMode) {
    s_LastText = text;
    po_StatusBar->SetPaneText(4, text.c_str(), all ? 0 : -1, 1);
    if (mode != u_StatusMode) {
      u_StatusMode = mode;
      po_StatusBar->SetMode(mode);
    }
  }
  po_StatusBar->Update();
  // The panes are now in step with the members, so the next call with the same values can leave
  // early.
  u_RefreshLevel = 0;
}

void ct_MainFrame::UMSharedStatusText(TMessage&) {
  ct_StatusBlock& block = GetStatusBlock();
  // The text lies in a global memory block shared through its handle; the pointer is valid only
  // between lock and unlock, so the text is shown before the unlock. Restore is 0, so it stays
  // until a pane value changes.
  char* text = static_cast<char*>(GlobalLock(block.h_Text));
  block.pc_Text = text;
  SetStatusText(text != nullptr ? text : "", 0, 0);
  GlobalUnlock(block.h_Text);
}

void ct_MainFrame::UMClearStatusText(TMessage&) { SetStatusText("", 1, 0); }

void ct_MainFrame::UMReflowProgress(TMessage& msg) {
  SetStatusText(Format(app::UiText(app::kUiReflowFormat), static_cast<long>(msg.WParam)).c_str(), 1, 0);
}

void ct_MainFrame::WMMenuSelect(TMessage& msg) {
  // The message carries the item id, or for a popup its menu handle, then the flags and the menu
  // in the two halves of the long parameter.
  const UINT item = msg.WParam;
  const UINT flags = msg.LP.Lo;
  const HMENU menu = msg.LP.Hi;
  std::string text;
  // Menu 0 arrives when the menu is closed, and the system menu has no texts here. Both clear the
  // line, and the restore argument below lets the panes come back.
  if (menu == 0 || (flags & MF_SYSMENU)) {
    text = "";
  } else if (flags & MF_POPUP) {
    const HMENU popup = static_cast<HMENU>(item);
    // A popup has no id of its own, so its text is stored one below that of its first item: if
    // that is 253, string 252 is shown. An id of 0 (a separator) or 0xFFFF (a nested popup or no
    // item) gives no text.
    const UINT first = GetMenuItemID(popup, 0);
    if (first != 0 && first != 0xFFFF) text = LoadUiString(first - 1);
  } else if (flags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK)) {
    text = "";
  } else {
    text = LoadUiString(item);
  }
  if (text.size() > 200) text.resize(200);
  SetStatusText(text.c_str(), 1, 0);
}

// ---- progress ---------------------------------------------------------------------------

int ct_MainFrame::ProgressPercent(uint16_t counter, int32_t base, int32_t total) {
  // Guards the division below; a total not yet known shows as 0 percent.
  if (total <= 0) return 0;
  // Done is counter plus base: counter 30, base 50 and total 200 give 80 * 100 / 200 = 40. The
  // 64-bit type is needed because in 32 bits the product would overflow once done exceeds
  // 21,474,836.
  const int64_t done = static_cast<int64_t>(counter) + base;
  int64_t percent = done * 100 / total;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  return static_cast<int>(percent);
}

void ct_MainFrame::StartProgress(uint16_t* counter, int32_t base, int32_t total, const char* format) {
  // Keeps the caller's pointer and reads the counter anew at each tick, so the counter must stay
  // alive until StopProgress has cleared the pointer.
  pu_Counter = counter;
  l_Base = base;
  l_Total = total;
  s_ProgressFormat = format != nullptr ? format : "";
  // With a timer already running the new counter, total and format simply take effect at its next
  // tick; a second start creates no second timer.
  if (u_ProgressTimer) return;
  u_ProgressTimer = SetTimer(HWindow, kProgressTimer, 500, nullptr) != 0 ? kProgressTimer : 0;
  TMessage tick(HWindow, UM_PROGRESSTICK, 0, 0);
  // Called directly so that the first figure appears at once and not after half a second.
  UMProgressTick(tick);
}

void ct_MainFrame::UMProgressTick(TMessage&) {
  if (pu_Counter == nullptr) return;
  const int percent = ProgressPercent(*pu_Counter, l_Base, l_Total);
  SetStatusText(Format(s_ProgressFormat, percent).c_str(), 1, 0);
}

void ct_MainFrame::StopProgress() {
  if (!u_ProgressTimer) return;
  KillTimer(HWindow, u_ProgressTimer);
  u_ProgressTimer = 0;
  // A tick message that was already queued when the timer was killed finds no counter and does
  // nothing.
  pu_Counter = nullptr;
  SetStatusText("", 1, 0);
}

// ---- busy display -----------------------------------------------------------------------

void ct_MainFrame::BeginBusy() {
  // Calls do not nest: a second begin is ignored, and the first EndBusy ends the display. Without
  // this test the wait cursor itself would be saved as the one to restore.
  if (u_Busy) return;
  h_SavedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  u_Busy = 1;
}

void ct_MainFrame::EndBusy() {
  if (!u_Busy) return;
  u_Busy = 0;
  SetCursor(h_SavedCursor);
}

void ct_MainFrame::WMSetCursor(TMessage& msg) {
  if (u_Busy) {
    // Windows asks for the cursor again whenever the mouse moves, and the default handling would
    // bring back the normal one during the work. The result 1 tells it that the cursor is set.
    SetCursor(LoadCursor(0, IDC_WAIT));
    msg.Result = 1;
    return;
  }
  DefWndProc(msg);
}

// ---- command state ----------------------------------------------------------------------

void ct_MainFrame::EnableCommand(UINT id, int enable) {
  // Menu and tool bar are kept in step here, so a command's state should be changed through this
  // method. Either of them may not exist yet, and the other is then still served.
  if (HWindow != 0) EnableMenuItem(GetMenu(HWindow), id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  if (po_ToolBar != nullptr) po_ToolBar->EnableButton(static_cast<int>(id), enable);
}

void ct_MainFrame::CheckCommand(UINT id, int check) {
  if (HWindow != 0) CheckMenuItem(GetMenu(HWindow), id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
  if (po_ToolBar != nullptr) po_ToolBar->CheckButton(static_cast<int>(id), check);
}

void ct_MainFrame::UMSelectionState(TMessage& msg) {
  // Only the lowest bit counts, which lets UMCommandState pass its own message on unchanged.
  const int on = (msg.LParam & 1) != 0;
  EnableCommand(303, on);
  EnableCommand(304, on);
}

namespace {
// The per-kind command sets: 1 on, 0 off, 2 by the link, -1 unchanged.
struct KindRow {
  std::vector<UINT> ids{};
  int kinds[6]{};
};
// The table is built once, at the first call. Each id stands in one row only; the lookup takes the
// first match, so a second row with the same id would have no effect there.
const std::vector<KindRow>& KindTable() {
  static const std::vector<KindRow> rows = {
      {{256, 257, 306, 308, 309, 320, 451}, {1, 1, 0, 1, 0, 1}},
      {{303}, {-1, -1, 0, -1, 0, -1}},
      {{307}, {1, 1, 0, 1, 0, -1}},
      {{310, 313, 314, 460, 511}, {0, 1, 0, 0, 0, 0}},
      {{311, 312, 317, 509, 510}, {0, 2, 0, 0, 0, 0}},
      {{318}, {2, 2, 0, 0, 0, 0}},
      {{319}, {0, 1, 0, 0, 0, 1}},
      {{351, 352, 355, 401, 402, 403, 404, 453, 457, 462}, {1, 1, 0, 0, 1, 0}},
      {{405, 406, 407, 408, 409, 410, 459, 504, 513}, {1, 1, 0, 0, 0, 0}},
      {{456}, {1, 1, 1, 1, 1, 1}},
      {{461}, {1, 1, 1, 1, 0, 0}},
      {{515}, {1, 1, 0, 0, 0, 1}},
      {{517}, {0, 1, -1, 0, -1, 0}},
      {{551, 552, 553, 554, 557}, {1, 1, 1, 1, 1, 0}},
      {{24336, 24337}, {0, 0, 0, 0, 0, 1}},
  };
  return rows;
}
}  // namespace

namespace app {
// Resolves one cell of the table. For kind 1 and id 311 the cell is 2, so the result is 1 with a
// server and 0 without; for kind 0 and id 303 it is -1. A kind outside 0 to 5 or an unlisted id
// also gives -1, which the caller takes as leave it alone.
int KindCommandState(int kind, UINT id, bool linkHasServer) {
  if (kind < 0 || kind > 5) return -1;
  for (const KindRow& row : KindTable())
    for (UINT r : row.ids)
      if (r == id) {
        const int v = row.kinds[kind];
        return v == 2 ? (linkHasServer ? 1 : 0) : v;
      }
  return -1;
}
}  // namespace app

void ct_MainFrame::UMCommandState(TMessage& msg) {
  // The empty menu has a fixed state set by SetEmptyMenu, so a late report from a window must not
  // enable anything in it.
  if (!u_FullMenu) return;
  // The cast to a signed 16-bit value turns 0xFFFF into -1, the kind for which only the first four
  // commands are set.
  const int16_t kind = static_cast<int16_t>(msg.WParam);
  const uint32_t bits = static_cast<uint32_t>(msg.LParam);
  auto bit = [bits](int n) { return static_cast<int>((bits >> n) & 1u); };
  EnableCommand(301, bit(5));
  EnableCommand(302, bit(6));
  EnableCommand(307, bit(7));
  EnableCommand(452, bit(8));
  if (kind != -1) {
    // Disabled in one case only: bit 9 is set and the kind is not 4.
    EnableCommand(255, !(bit(9) && kind != 4));
    CheckMenuItem(GetMenu(HWindow), 458, MF_BYCOMMAND | (bit(9) ? MF_CHECKED : MF_UNCHECKED));
    EnableCommand(458, bit(10));
    UMSelectionState(msg);
    if (kind >= 0 && kind <= 5) {
      EnableCommand(305, kind != 2 && GetClipboard().HasText());
      const int sync = (kind == 0 || kind == 1) && !bit(16);
      EnableCommand(454, sync);
      EnableCommand(455, sync);
    }
    ct_DocBase* doc = ActiveDoc();
    if ((kind == 0 || kind == 1) && doc != nullptr && doc != pco_AllSet) {
      EnableCommand(520, 1);
      CheckMenuItem(GetMenu(HWindow), 520, MF_BYCOMMAND | (bit(16) ? MF_CHECKED : MF_UNCHECKED));
      EnableCommand(521, bit(16));
    } else {
      EnableCommand(520, 0);
      EnableCommand(521, 0);
    }
    // The five ids form a choice of one: an arrangement of 2 checks 603 and clears the other four.
    for (UINT id = 601; id <= 605; ++id) CheckCommand(id, id - 601 == GetSettings().b_Arrangement);
    const UINT checks[][2] = {{454, 1}, {455, 4}, {456, 2}, {457, 3}, {459, 11}, {460, 12}, {461, 13}, {462, 14}, {463, 15}};
    for (const auto& c : checks)
      CheckMenuItem(GetMenu(HWindow), c[0], MF_BYCOMMAND | (bit(static_cast<int>(c[1])) ? MF_CHECKED : MF_UNCHECKED));
    // Posted, so the title is changed after this message is done. UMUpdateTitle takes a 1, here
    // bit 15, as the wish for the plain title.
    PostMessage(HWindow, UM_UPDATETITLE, static_cast<WPARAM>(bit(15)), 0);
  }
  // Bit 17 asks for the whole table. It is applied last and so overrides the bits above: id 307 is
  // on for kind 0 whatever bit 7 says, while for kind 5 its cell is -1 and the state from bit 7
  // stays.
  if (bit(17) && kind >= 0 && kind <= 5) {
    const bool link = app::GetTermLink().HasServer();
    for (const KindRow& row : KindTable())
      for (UINT id : row.ids) {
        const int v = app::KindCommandState(kind, id, link);
        if (v >= 0) EnableCommand(id, v);
      }
  }
}

void ct_MainFrame::UpdateNavigation() {
  if (!u_FullMenu) return;
  EnableCommand(555, co_TxtList.GetCount() > 0);
  const int texts = co_TextDocs.GetLen() > 0;
  for (UINT id : {24348u, 24347u, 24352u}) EnableCommand(id, texts);
  EnableCommand(556, co_SrcList.GetCount() > 0);
  const int pairs = co_PairDocs.GetLen() > 0;
  for (UINT id : {24346u, 24345u, 24351u}) EnableCommand(id, pairs);
  // The lists say nothing about the state inside the active window, so that window is asked for it
  // by a posted message, which it handles later.
  if (ClientWnd != nullptr)
    if (TWindowsObject* child = ClientWnd->GetActiveChild()) PostMessage(child->HWindow, UM_QUERYCOMMANDSTATE, 0, 0);
}

// ---- menus and title --------------------------------------------------------------------

namespace {
void ApplyMacroMenu(ct_MainFrame* frame, HMENU menu, const std::string& stopText) {
  app::MacroCalls& macros = app::GetMacroSet();
  // A newly assigned menu still offers to start a recording. If one is running, the entry has to
  // be turned into the stop entry again, and the macro list stays disabled.
  if (macros.IsRecording()) ModifyMenu(menu, 505, MF_BYCOMMAND | MF_STRING, 508, stopText.c_str());
  if (macros.IsRecording() || macros.Count() == 0) frame->EnableCommand(506, 0);
}
}  // namespace

void ct_MainFrame::SetFullMenu() {
  // The menu is built only on the change from the empty one, but the navigation commands are
  // refreshed on each call, as the document lists may have changed in between.
  if (!u_FullMenu) {
    u_FullMenu = 1;
    // The menus of the languages have consecutive ids, so base 2 gives 1202. The new menu comes
    // with the states of its resource, which is why the enabling follows and cannot precede it.
    AssignMenu(static_cast<UINT>(1200 + GetSettings().i_UiBase));
    EnableCommand(253, 1);
    EnableCommand(254, 1);
    EnableCommand(305, GetClipboard().HasText());
    for (UINT id = 601; id <= 605; ++id) EnableCommand(id, 1);
    const int link = app::GetTermLink().HasServer();
    EnableCommand(501, link);
    EnableCommand(315, link);
    ApplyMacroMenu(this, GetMenu(HWindow), LoadUiString(22));
    AddRecentFiles();
    DrawMenuBar(HWindow);
  }
  UpdateNavigation();
}

void ct_MainFrame::SetEmptyMenu(int force) {
  if (u_FullMenu) {
    u_FullMenu = 0;
    AssignMenu(static_cast<UINT>(1210 + GetSettings().i_UiBase));
    GetFontTable().ClearFonts();
    SetStatusText("", 1, 0);
    // A menu just replaced has lost its states, so the rest must run whatever the caller asked.
    // With the empty menu already in place and force 0, the method does nothing.
    force = 1;
  }
  if (!force) return;
  for (UINT id : {253u, 254u, 303u, 304u, 305u, 306u, 307u, 308u, 310u, 313u, 451u, 452u, 453u, 601u, 602u, 603u,
                  604u, 605u, 312u})
    EnableCommand(id, 0);
  EnableCommand(501, app::GetTermLink().HasServer());
  EnableCommand(315, 0);
  EnableCommand(318, 0);
  ApplyMacroMenu(this, GetMenu(HWindow), LoadUiString(22));
  AddRecentFiles();
  // ShowPlainTitle returns early while this flag is set; clearing it makes sure the caption is
  // written again, for example after a change of language.
  u_PlainTitle = 0;
  ShowPlainTitle();
  if (HWindow != 0) DrawMenuBar(HWindow);
}

void ct_MainFrame::ShowPlainTitle() {
  if (u_PlainTitle) return;
  u_PlainTitle = 1;
  if (ClientWnd != nullptr)
    if (TWindowsObject* child = ClientWnd->GetActiveChild())
      if (IsZoomed(child->HWindow)) return;
  SetWindowText(HWindow, ProgramTitle().c_str());
}

void ct_MainFrame::ShowDocTitle() {
  TWindowsObject* child = ClientWnd != nullptr ? ClientWnd->GetActiveChild() : nullptr;
  if (child == nullptr || IsZoomed(child->HWindow)) return;
  // Marks that the caption now names a document, so that the next ShowPlainTitle writes again.
  u_PlainTitle = 0;
  char title[512];
  GetWindowText(child->HWindow, title, sizeof title);
  SetWindowText(HWindow, (ProgramTitle() + " - [" + title + "]").c_str());
}

void ct_MainFrame::UMUpdateTitle(TMessage& msg) {
  if (msg.WParam != 1 && ClientWnd != nullptr && ClientWnd->GetActiveChild() != nullptr) ShowDocTitle();
  else ShowPlainTitle();
}

// ---- layout -----------------------------------------------------------------------------

void ct_MainFrame::LayoutChildren() {
  // The mark is taken and cleared first; its old value decides at the end whether the tool bar is
  // shown or hidden.
  const uint16_t wasDirty = u_LayoutDirty;
  u_LayoutDirty = 0;
  if (HWindow == 0) return;
  RECT r;
  GetClientRect(HWindow, &r);
  const int top = u_ToolBarVisible ? ct_ToolBar::kHeight : 0;
  int bottom = r.bottom;
  if (po_StatusBar != nullptr && po_StatusBar->HWindow != 0) {
    const int h = po_StatusBar->i_Height;
    MoveWindow(po_StatusBar->HWindow, 0, r.bottom - h, r.right, h, TRUE);
    // The bar is moved even when hidden, but takes room only when visible: with a client height of
    // 400 and a bar of 20 the client window ends at 380, or at 400 with the bar hidden.
    if (u_StatusBarVisible) bottom = r.bottom - h;
  }
  if (po_ToolBar != nullptr && po_ToolBar->HWindow != 0)
    MoveWindow(po_ToolBar->HWindow, 0, 0, r.right, ct_ToolBar::kHeight, TRUE);
  if (ClientWnd != nullptr && ClientWnd->HWindow != 0) {
    SetWindowPos(ClientWnd->HWindow, 0, 0, top, r.right, bottom - top, SWP_NOACTIVATE | SWP_NOZORDER);
    // The size is kept in the settings as the area left for documents, without the bars.
    GetSettings().u_ClientW = static_cast<uint16_t>(r.right);
    GetSettings().u_ClientH = static_cast<uint16_t>(bottom - top);
  }
  if (wasDirty && po_ToolBar != nullptr && po_ToolBar->HWindow != 0)
    ShowWindow(po_ToolBar->HWindow, u_ToolBarVisible ? SW_SHOW : SW_HIDE);
}

void ct_MainFrame::UMLayout(TMessage&) { LayoutChildren(); }

// ---- timers -----------------------------------------------------------------------------

void ct_MainFrame::SetAutoSave(int enabled, uint16_t minutes) {
  if (enabled) {
    if (u_AutoSaveTimer) KillTimer(HWindow, kAutoSaveTimer);
    // The timer ticks once a minute whatever the interval is; WMTimer counts the ticks. With 10
    // minutes the tenth tick saves.
    u_AutoSaveTimer = SetTimer(HWindow, kAutoSaveTimer, 60000, nullptr) != 0 ? 1 : 0;
    if (!u_AutoSaveTimer)
      MessageBox(HWindow, LoadUiString(98).c_str(), ProgramTitle().c_str(), MB_ICONEXCLAMATION);
    u_AutoSaveMinutes = minutes;
    // The full interval starts anew, so a count from the old interval cannot already lie beyond
    // the new, shorter one and miss the equality test in WMTimer.
    u_MinuteCount = 0;
  } else if (u_AutoSaveTimer) {
    KillTimer(HWindow, kAutoSaveTimer);
    u_AutoSaveTimer = 0;
  }
}

// A tick of a timer the frame no longer runs (a late one, or an id of
// nobody's) is ignored: it asks for nothing.
void ct_MainFrame::WMTimer(TMessage& msg) {
  if (msg.WParam == kAutoSaveTimer && u_AutoSaveTimer) {
    ++u_MinuteCount;
    if (u_MinuteCount == u_AutoSaveMinutes) {
      TMessage save(HWindow, WM_COMMAND, CM_SAVEALL, 0);
      save.WParam = 13;
      CMSaveAll(save);
      u_MinuteCount = 0;
    }
  } else if (msg.WParam == kProgressTimer && u_ProgressTimer) {
    TMessage tick(HWindow, UM_PROGRESSTICK, 0, 0);
    UMProgressTick(tick);
  }
}

// The leading :: is needed to reach the global function; the plain name would find this member,
// which takes a pointer.
void ct_MainFrame::RaiseError(int* code) { ::RaiseError(*code); }
