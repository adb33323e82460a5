/*
 * Connects one source text to the background term search, the dictionary and target windows, and
 * the terminology runs. Caret moves lead to ShowCurrentSegment, which shows the segment's known
 * terms and may ask for the search to restart there; edits reach the search through
 * UpdateAfterCommand. Replies from the terminology link come in as window messages and are passed
 * to o_Search once their sender is checked. Terms travel between windows in the shared exchange
 * text, so it must be filled right before each send. The link has one client at a time, and the
 * window gives up its hold before it closes.
 */
#include "translation/winsrc.h"

#include "app/commands.h"
#include "app/documents.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "platform/owl/module.h"
#include "platform/win/farptr.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"
#include "translation/wintexts.h"

using namespace engine;

// o_Runs is built from o_Search and u_DisplayOn, so both must stay declared ahead of it in the
// class: members are initialised in declaration order.
ct_WinSrc::ct_WinSrc(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSync(parent, text, wintext::kSrc, document, kSetMaskSrc),
      o_Search(o_View, *this, ct_TermLink::Get()),
      o_Runs(o_View, o_Search, ct_TermLink::Get(), *this, u_DisplayOn) {}

// After a normal shutdown h_Own is already 0 and the release does nothing; it matters for a window
// destroyed without ShutDownWindow.
ct_WinSrc::~ct_WinSrc() {
  ReleaseLink();
  o_Runs.o_RunCursor.ReleaseMark();
}

// Only this window's hold on the link goes: another pair's search runs on,
// and no notice of the link reaches this window once it is gone.
void ct_WinSrc::ReleaseLink() {
  ct_TermLink& link = ct_TermLink::Get();
  if (h_Own != 0 && link.GetClient() == h_Own) link.ClearActiveClient(h_Own);
  h_Own = 0;
}

// The link is released while the window still exists, before the base class takes it down.
void ct_WinSrc::ShutDownWindow() {
  ReleaseLink();
  ct_WinSync::ShutDownWindow();
}

void ct_WinSrc::GetWindowClass(WNDCLASS& wc) {
  ct_WinSync::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "SRC");
}

LPCSTR ct_WinSrc::GetClassName() { return "Src"; }

void ct_WinSrc::SetupWindow() {
  ct_WinSync::SetupWindow();
  // HWindow is valid only after the base class has set up the window.
  h_Own = HWindow;
}

// ---- the search's window -------------------------------------------------------------------

bool ct_WinSrc::IsTranslatedInTarget(uint16_t segment, uint16_t part) {
  // Messages carry a part's index in the view, not its handle: segment 12 in the part with index 2
  // travels as 0x0002000C. UMSyncSource unpacks the same form with HandleOf.
  return SendTarget(UM_ISSEGMENTTRANSLATED, 0, MAKELONG(segment, viewparts::IndexOf(o_View, part))) != 0;
}

bool ct_WinSrc::IsCursorSegment(uint16_t segment, uint16_t part) {
  return o_Cursor.u_Part == part && o_Cursor.GetTextPos().u_Seg == segment;
}

// The qualified call goes straight to ct_WinText, past the override here that reports edits to the
// search.
void ct_WinSrc::SegmentMarked(uint16_t segment, uint16_t part) {
  o_View.GetText(part)->NotifySegChanged(segment);
  ct_WinText::UpdateAfterCommand(2);
}

// Sends the segment's known terms to the dictionary window one by one, and to the target window
// too when toTarget is set. The filters raised here are popped on every path, so an early return
// must not be added between the two.
void ct_WinSrc::ShowSegmentTerms(const ct_ViewSeg& pos, int toTarget) {
  ct_TxtRows& text = *o_View.GetText(pos.u_Part);
  const uint16_t s = pos.u_Segment;
  const uint16_t part = viewparts::IndexOf(o_View, pos.u_Part);
  text.RaiseFilters(termedit::kMarkersShown, termedit::kTagsHidden);
  // The text's address crosses in the message as a token, on loan until this function returns.
  const win::PointerLoan loan(&text);
  SendToSet(kSetMaskDic, UM_RESETVIEW, 0, loan.Token());
  if (s <= text.GetSegCount() && (text.GetRow(s).GetFlags() & kRowHasHits) != 0) {
    for (const termedit::ct_HitRun& run : termedit::HitRuns(text, s, false)) {
      // Both windows are sent the same term, so it is set anew for each run; they redraw once,
      // after the last term.
      ExchangeText() = run.s_Term;
      SendToSet(kSetMaskDic, UM_MARKTERM, 0, 0);
      if (toTarget) SendToSet(kSetMaskDst, UM_MARKTERM, 0, MAKELONG(s, part));
    }
    if (toTarget) SendToSet(kSetMaskDst, UM_REDRAW, 0, 0);
  }
  text.PopFilters();
  SendToSet(kSetMaskDic, UM_REDRAW, 0, 0);
}

// Runs after each caret move, so it returns at once when the part and segment are the same as last
// time, or while a run has set u_DisplayOn to 0.
void ct_WinSrc::ShowCurrentSegment() {
  if (u_DisplayOn == 0) return;
  const uint16_t s = o_Cursor.GetTextPos().u_Seg;
  if (o_Cursor.u_Part == u_LastPart && s == u_LastSegment) return;
  o_Search.o_RestartPos.u_Part = o_Cursor.u_Part;
  o_Search.o_RestartPos.u_Segment = s;
  const bool translated = IsTranslatedInTarget(s, o_Cursor.u_Part);
  ShowSegmentTerms(o_Search.o_RestartPos, translated ? 0 : 1);
  u_LastPart = o_Cursor.u_Part;
  u_LastSegment = s;
  // An unsearched segment asks the search to go on from the restart position set above, unless the
  // search is already complete.
  if (o_Search.u_Complete == 0 && (o_Cursor.GetRow()->GetFlags() & kRowSearched) == 0)
    o_Search.u_RestartPending = 1;
}

void ct_WinSrc::StartSearchAtCursor() {
  o_Search.StartSearchAt(o_Cursor.GetTextPos().u_Seg, o_Cursor.u_Part);
}

void ct_WinSrc::RestartSearch(bool repaint) {
  if (repaint) Redraw();
  SendTarget(UM_SYNCSOURCE, 0, 0);
  // The flag is remembered because it is cleared before the new start. The continue message is
  // posted, not sent, so it is handled after the current message is done.
  const bool wasActive = o_Search.u_Active == 1;
  o_Search.u_Active = 0;
  StartSearchAtCursor();
  if (wasActive) PostMessage(HWindow, UM_SEARCHCONTINUE, 0, 0);
}

void ct_WinSrc::CMDictionaryView() {
  o_Search.u_SearchOn = o_Search.u_SearchOn ? 0 : 1;
  if (o_Search.u_SearchOn) StartSearchAtCursor();
}

// In mode 0 the edits are handed to the search before the base class runs. Read-only texts and
// those with an empty update list are skipped.
void ct_WinSrc::UpdateAfterCommand(int16_t mode) {
  if (mode == 0) {
    for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
      ct_TxtRows* text = o_View.GetText(part);
      if (text->u_ReadOnly != 0 || text->o_UpdList.GetLen() == 0) continue;
      // Gathered first: clearing the marks adds entries of its own.
      std::vector<std::pair<uint16_t, uint16_t>> edited;
      text->o_UpdList.First();
      do {
        const uint16_t kind = text->o_UpdList.GetKind();
        if (kind == kUpdLayout || kind == kUpdDeleted)
          edited.emplace_back(text->o_UpdList.GetFrom().u_Seg, text->o_UpdList.GetTo().u_Seg);
      } while (text->o_UpdList.Next() != 0);
      // Edited gets the segment after the last one: a change over 5 to 7 is passed as 5 and 8.
      // 0xFFFF stays as it is, since adding one would wrap to 0.
      for (const auto& [first, last] : edited)
        o_Search.Edited(part, first, static_cast<uint16_t>(last < 0xFFFF ? last + 1 : last));
    }
  }
  ct_WinSync::UpdateAfterCommand(mode);
}

void ct_WinSrc::GetCommandState(uint8_t* flags) {
  ct_WinSync::GetCommandState(flags);
  // A negative answer counts as no alignment: bit 0 of flags[2] is then cleared, and bit 2 of
  // flags[1] depends just on how the text was opened.
  const int32_t aligning = SendTarget(UM_ALIGNRUNNING, 0, 0);
  flags[2] = static_cast<uint8_t>((flags[2] & ~1) | ((aligning > 0 ? aligning : 0) & 1));
  const bool writable = CursorText()->u_OpenedReadOnly == 0 && aligning <= 0;
  flags[1] = static_cast<uint8_t>((flags[1] & ~4) | (writable ? 4 : 0));
}

// ---- the runs' window ----------------------------------------------------------------------

int32_t ct_WinSrc::SendTarget(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendToSet(kSetMaskDst, message, wParam, lParam);
}

void ct_WinSrc::Pump(bool busy) {
  if (busy)
    PumpBusyMessages(HWindow);
  else
    PumpMessages();
}

void ct_WinSrc::StartProgress(uint16_t* counter, uint32_t total, bool transfer) {
  // The frame is handed a bare pointer to the format, so the string is static and outlives this
  // call. The next call overwrites it.
  static std::string format;
  format = transwin::LoadText(transfer ? 31 : 29);
  if (ct_MainFrame* frame = GetMainFrame()) frame->StartProgress(counter, 0, static_cast<int32_t>(total), format.c_str());
}

void ct_WinSrc::StopProgress() {
  if (ct_MainFrame* frame = GetMainFrame()) frame->StopProgress();
}

void ct_WinSrc::BeginRunBusy() {
  if (ct_MainFrame* frame = GetMainFrame()) frame->BeginBusy();
  SetBusyFlag(1);
}

// Undoes BeginRunBusy in reverse order, the window's flag first and then the frame.
void ct_WinSrc::EndRunBusy() {
  SetBusyFlag(0);
  if (ct_MainFrame* frame = GetMainFrame()) frame->EndBusy();
}

void ct_WinSrc::ShowEnd(bool transfer, bool linkLost) {
  // A lost link outranks the kind of run: text 6 is shown for it, otherwise 32 for a transfer and
  // 30 for a check.
  const std::string text = transwin::LoadText(linkLost ? 6 : transfer ? 32 : 30);
  if (ct_MainFrame* frame = GetMainFrame()) frame->SetStatusText(text.c_str(), 0, 0);
}

// Earlier marking is stopped before the anchor is set at the term's start; moving the caret to the
// end and extending then selects exactly the term. The caret stays at its end.
void ct_WinSrc::SelectTerm(uint16_t part, ct_TextPos start, ct_TextPos end) {
  o_Cursor.SetPartPos(part, start.u_Seg, start.i_Col);
  StopMarking();
  AnchorBlock();
  o_Cursor.SetPartPos(part, end.u_Seg, end.i_Col);
  ExtendBlock();
  u_KeyStateFlag = o_KeyState.Start() ? 1 : 0;
  if (u_KeyStateFlag != 0) u_Marking = 1;
}

// ---- responses -----------------------------------------------------------------------------

void ct_WinSrc::OnSearchReady(TMessage& msg) {
  // WParam names the sender; a message from a window that is not the link's server is ignored.
  if (!ct_TermLink::Get().IsServer(static_cast<HWND>(msg.WParam))) return;
  o_Search.OnSearchReady();
}

void ct_WinSrc::OnSearchResult(TMessage& msg) {
  if (!ct_TermLink::Get().IsServer(static_cast<HWND>(msg.WParam))) return;
  o_Search.OnSearchResult(msg.LParam);
}

void ct_WinSrc::UMClientReleased(TMessage&) { o_Search.OnClientLost(); }

// The far end of the message RestartSearch posts: the window takes the link again and its search
// can go on.
void ct_WinSrc::UMSearchContinue(TMessage& msg) {
  o_Search.BecomeActiveClient();
  msg.Result = 0;
}

void ct_WinSrc::UMChosenTerm(TMessage& msg) {
  if (!ct_TermLink::Get().IsServer(static_cast<HWND>(msg.WParam))) return;
  SendTarget(TLM_TERMCHOSEN, 0, 0);
}

void ct_WinSrc::UMSearchRestart(TMessage&) { RestartSearch(true); }

void ct_WinSrc::UMSearchRestartAtCursor(TMessage&) { RestartSearch(false); }

void ct_WinSrc::UMTransferTerm(TMessage& msg) { msg.Result = o_Runs.RunTerminology(1, 0, 0); }

void ct_WinSrc::UMCheckTerm(TMessage& msg) {
  msg.Result = o_Runs.RunTerminology(0, msg.WParam, LOWORD(static_cast<DWORD>(msg.LParam)));
}

void ct_WinSrc::CMDictionaryViewCommand(TMessage&) { CMDictionaryView(); }

// Keeps the search on exactly while the text is read-only. CMDictionaryView toggles, so it is
// called only when the two states differ.
void ct_WinSrc::CMWriteProtect(TMessage& msg) {
  ct_WinText::CMWriteProtect(msg);
  const bool readOnly = CursorText()->u_ReadOnly != 0;
  if (readOnly != (o_Search.u_SearchOn != 0)) CMDictionaryView();
}

// The handler is called directly so that the caret's segment is up to date before the pair is
// taken. WParam is 0, not 13, so the terms are shown too.
void ct_WinSrc::CMMarksToDictionary(TMessage&) {
  TMessage moved(HWindow, UM_CURSORMOVED, 0, 0);
  UMCursorMovedSrc(moved);
  SendTarget(UM_ADDTERMPAIR, 0, 0);
}

void ct_WinSrc::UMAlignStart(TMessage&) { SendTarget(UM_ALIGNSTART, 0, 0); }

void ct_WinSrc::UMAlignNext(TMessage&) { SendTarget(UM_ALIGNNEXT, 0, 0); }

// Alignment needs the source writable. The sync mode changes only from kOn to kAligning and back,
// so a mode other than these two survives the alignment.
void ct_WinSrc::UMAlignStarted(TMessage&) {
  CursorText()->u_ReadOnly = 0;
  if (u_SyncMode == winsync::kOn) u_SyncMode = winsync::kAligning;
}

void ct_WinSrc::UMAlignStopped(TMessage&) {
  CursorText()->u_ReadOnly = 1;
  if (u_SyncMode == winsync::kAligning) u_SyncMode = winsync::kOn;
}

void ct_WinSrc::UMSyncPartnerSrc(TMessage& msg) {
  // The base class handles the message first, so the terms shown are those of the caret's segment
  // afterwards.
  UMSyncPartner(msg);
  ShowCurrentSegment();
}

void ct_WinSrc::UMSyncSource(TMessage& msg) {
  const uint16_t s = LOWORD(static_cast<DWORD>(msg.LParam));
  const uint16_t part = viewparts::HandleOf(o_View, HIWORD(static_cast<DWORD>(msg.LParam)));
  // A part the view does not know gives handle 0 and must be caught before GetText. Segments count
  // from 1, so 0 is refused as well.
  if (part == 0 || s == 0 || s > o_View.GetText(part)->GetSegCount()) return;
  ct_ViewSeg pos(o_View);
  pos.u_Part = part;
  pos.u_Segment = s;
  ShowSegmentTerms(pos, msg.WParam != 0 ? 1 : 0);
}

void ct_WinSrc::UMCursorMovedSrc(TMessage& msg) {
  // A WParam of 13 leaves out the term display; the base class gets the message in either case.
  if (msg.WParam != 13) ShowCurrentSegment();
  UMCursorMoved(msg);
}

// Built on the first call and chained to ct_WinSync's table. The alignment steps are listed twice,
// as menu command and as window message, with one handler for both.
const TResponseTable& ct_WinSrc::ResponseTable() {
  static const TResponseTable table(
      &ct_WinSync::ResponseTable(),
      {
          Response(WM_FIRST + TLM_SEARCHNEXT, &ct_WinSrc::OnSearchReady),
          Response(WM_FIRST + TLM_SEGRESULT, &ct_WinSrc::OnSearchResult),
          Response(WM_FIRST + TLM_CLIENTLOST, &ct_WinSrc::UMClientReleased),
          Response(WM_FIRST + UM_SEARCHCONTINUE, &ct_WinSrc::UMSearchContinue),
          Response(WM_FIRST + TLM_TERMCHOSEN, &ct_WinSrc::UMChosenTerm),
          Response(WM_FIRST + UM_SEARCHRESTART, &ct_WinSrc::UMSearchRestart),
          Response(WM_FIRST + UM_SEARCHRESTARTATCURSOR, &ct_WinSrc::UMSearchRestartAtCursor),
          Response(WM_FIRST + UM_TRANSFERTERM, &ct_WinSrc::UMTransferTerm),
          Response(WM_FIRST + UM_CHECKTERM, &ct_WinSrc::UMCheckTerm),
          Response(WM_FIRST + UM_CREATETERMINOLOGY, &ct_WinSrc::UMCreateTerminology),
          Response(CM_FIRST + CM_SEARCHDICT, &ct_WinSrc::CMDictionaryViewCommand),
          Response(CM_FIRST + CM_READONLY, &ct_WinSrc::CMWriteProtect),
          Response(CM_FIRST + CM_MARKEDTERMSTODICT, &ct_WinSrc::CMMarksToDictionary),
          Response(CM_FIRST + CM_ALIGNSTART, &ct_WinSrc::UMAlignStart),
          Response(WM_FIRST + UM_ALIGNSTART, &ct_WinSrc::UMAlignStart),
          Response(CM_FIRST + CM_ALIGNNEXT, &ct_WinSrc::UMAlignNext),
          Response(WM_FIRST + UM_ALIGNNEXT, &ct_WinSrc::UMAlignNext),
          Response(WM_FIRST + UM_ALIGNSTARTED, &ct_WinSrc::UMAlignStarted),
          Response(WM_FIRST + UM_ALIGNSTOPPED, &ct_WinSrc::UMAlignStopped),
          Response(WM_FIRST + UM_SYNCPARTNER, &ct_WinSrc::UMSyncPartnerSrc),
          Response(WM_FIRST + UM_SYNCSOURCE, &ct_WinSrc::UMSyncSource),
          Response(WM_FIRST + UM_CURSORMOVED, &ct_WinSrc::UMCursorMovedSrc),
      });
  return table;
}
