// The target window: construction, segment states, lookups, the partner
// windows' scrolling and the response table. The term work is in
// windst_terms.cpp.
#include "translation/windst.h"

#include "app/commands.h"
#include "app/documents.h"
#include "app/messages.h"
#include "platform/dusmora/settings.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "platform/dusmora/langservices.h"
#include "platform/owl/module.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"
#include "translation/wintexts.h"

using namespace engine;

ct_WinDst::ct_WinDst(TWindowsObject* parent, ct_TxtRows* text, ct_DocBase* document)
    : ct_WinSync(parent, text, wintext::kDst, document, kSetMaskDst), o_LookupCursor(o_View) {}

ct_WinDst::~ct_WinDst() { o_LookupCursor.ReleaseMark(); }

// The window may close unless QuerySave returns 0.
BOOL ct_WinDst::CanClose() { return CursorText()->QuerySave(HWindow, 1) != 0; }

void ct_WinDst::GetWindowClass(WNDCLASS& wc) {
  ct_WinSync::GetWindowClass(wc);
  wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "DST");
}

LPCSTR ct_WinDst::GetClassName() { return "Dst"; }

// The bookmarks belong to the cursor's text, so they are loaded once the base class has set up the
// window. The dictionary view starts switched on and no alignment is running.
void ct_WinDst::SetupWindow() {
  ct_WinSync::SetupWindow();
  LoadBookmarks();
  i_DictionaryView = 1;
  po_Alignment = nullptr;
}

void ct_WinDst::LoadBookmarks() { CursorText()->LoadBookmarks(); }

void ct_WinDst::SaveBookmarks() { CursorText()->SaveBookmarks(0); }

void ct_WinDst::GetCommandState(uint8_t* flags) {
  ct_WinSync::GetCommandState(flags);
  // Each bit is cleared before it is set, so a value left by the base class does not survive. The
  // two bits reflect i_DictionaryView and whether po_Alignment is set.
  flags[0] = static_cast<uint8_t>((flags[0] & ~0x10) | (i_DictionaryView ? 0x10 : 0));
  flags[2] = static_cast<uint8_t>((flags[2] & ~0x01) | (po_Alignment != nullptr ? 0x01 : 0));
}

// Sets bookmark n and prepares its note. The order matters: the notebook must first have the
// reference lines before it can be moved to segment n + 1. For n = 4 that is segment 5, which the
// notebook's FollowReference leads back to bookmark 4. The word at the cursor is then marked and
// copied, and the block cleared.
int16_t ct_WinDst::SetBookmark(uint16_t n) {
  if (ct_WinSync::SetBookmark(n) == 0) return 0;
  const WORD part = viewparts::IndexOf(o_View, o_Cursor.u_Part);
  SendToSet(kSetMaskRem, UM_NOTEBOOKREFERENCE, 0, MAKELONG(n, part));
  SendToSet(kSetMaskRem, UM_SYNCPARTNER, winsync::kCodeTop, MAKELONG(static_cast<WORD>(n + 1), part));
  SendMessage(HWindow, UM_MARKWORD, 0, 0);
  SendMessage(HWindow, UM_COPY, 0, 0);
  SendMessage(HWindow, UM_CLEARBLOCK, 1, 0);
  return 1;
}

// Splits a position into segment (low word) and part index (high word): MAKELONG(7, 2) is segment
// 7 of the second part. If no part has that index the result is null and the segment is left
// unset. The segment is not compared with the text's length, which is up to the caller.
ct_TxtRows* ct_WinDst::TextOf(LPARAM segPos, uint16_t* segment) const {
  const uint16_t part = viewparts::HandleOf(o_View, HIWORD(static_cast<DWORD>(segPos)));
  if (part == 0) return nullptr;
  *segment = LOWORD(static_cast<DWORD>(segPos));
  return o_View.GetText(part);
}

// Returns the position behind the inserted text, so that calls can be chained. Text longer than
// kRowMaxLen is cut, and if nothing was inserted the given position comes back unchanged.
ct_TextPos ct_WinDst::InsertAt(ct_TxtRows& text, ct_TextPos pos, const std::string& what) {
  if (what.empty()) return pos;
  const uint16_t n = static_cast<uint16_t>(what.size() > kRowMaxLen ? kRowMaxLen : what.size());
  if (text.Insert(pos, what.c_str(), n, 1, 0) == 0) return pos;
  return text.Advance(pos, n);
}

// ---- segment states ------------------------------------------------------------------------

void ct_WinDst::CMSegmentTranslatedRun() {
  // If the state could not be set, the cursor stays on the segment and no lookup follows.
  if (CursorText()->SetSegStateMark(o_Cursor.GetTextPos().u_Seg) == 0) return;
  // Marking may have changed the row under the cursor, so its position is put in order before it
  // moves on.
  o_Cursor.Normalize();
  NextTranslatable();
  // Read after the move, so this is the state of the next segment, the one a lookup would be for.
  const uint16_t state = o_Cursor.GetSegState();
  if ((state & 1) != 0 && GetSettings().u_LookupAfter313 != 0) ReferenceLookup();
}

void ct_WinDst::FileTranslated() {
  const std::string question = transwin::LoadText(125);
  if (MessageBox(HWindow, question.c_str(), "Corvane", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
  BeginBusy();
  // Walks over the segments of the whole view, not just the cursor's text, hence the part is asked
  // for at each step. The loop marks before it moves on, so the first segment is included.
  ct_ViewSeg seg(o_View);
  seg.First();
  do {
    o_View.GetText(seg.u_Part)->SetSegStateMark(seg.u_Segment);
  } while (seg.Next(0) != 0);
  EndBusy();
  UpdateAfterCommand(0);
  Redraw();
}

// Changes the text but does not update the window. The caller does that when the result is true.
bool ct_WinDst::RemoveUpdateMark() {
  if (!termedit::RemoveUpdateMark(*CursorText(), o_Cursor.GetTextPos())) return false;
  o_Cursor.Normalize();
  return true;
}

void ct_WinDst::ReplaceSegment() {
  // The source window answers through the exchange text. Emptied first, it cannot pass off an
  // older text as the answer.
  ExchangeText().clear();
  SendToSet(kSetMaskSrc, UM_GETTEXTATPOS, 1, CursorSegPos());
  ct_TxtRows& text = *CursorText();
  std::string segment = ExchangeText();
  // A conversion is needed only when the text has two different scripts. The source's text is then
  // brought into the alternative one.
  if (text.i_MainScript != text.i_AltScript) {
    dusmora::Text t;
    t.Assign(segment.c_str());
    ConvertForScript(&t, text.i_AltScript);
    segment = t.GetStr();
  }
  text.ReplaceSegText(o_Cursor.GetTextPos().u_Seg, segment.c_str());
  o_Cursor.GoSegStart();
  UpdateAfterCommand(0);
  // The handler is called directly with a message made up for it. The source window thus gets the
  // state the segment has after the replacement.
  TMessage sync(HWindow, UM_SYNCSOURCE, 0, 0);
  UMSyncSource(sync);
}

// Replaces the text of a segment with the proposal in the exchange text and keeps the blanks
// around it. In "  old  " only "old" is exchanged. A proposal from the network belongs to the
// segment noted by ReferenceLookup, any other to the segment under the cursor.
void ct_WinDst::AcceptProposal(bool fromNetwork) {
  ct_TxtRows* refText = o_View.GetText(viewparts::HandleOf(o_View, o_ReferencePos.u_Part));
  if (fromNetwork) {
    const uint16_t s = o_ReferencePos.u_Segment;
    // The text may have changed since the request. The noted segment must still exist and be
    // visible, or the proposal is turned down with a beep.
    if (refText == nullptr || s == 0 || s > refText->GetSegCount() || refText->IsSegHidden(s)) {
      MessageBeep(MB_ICONEXCLAMATION);
      return;
    }
    o_Cursor.SetPartPos(viewparts::HandleOf(o_View, o_ReferencePos.u_Part), s, 0);
  }
  ct_TxtRows& text = *CursorText();
  std::string proposal = ExchangeText();
  const uint16_t s = o_Cursor.GetTextPos().u_Seg;
  auto fail = [this](bool back) {
    MessageBeep(MB_ICONEXCLAMATION);
    if (back) o_Cursor = o_Anchor;
    UpdateAfterCommand(0);
  };
  {
    // Markers and tags are shown while the block is chosen, so that they are deleted along with
    // the text. The scope ends before the insertion, which then works under the usual filters.
    termedit::ct_FilterScope filters(text, termedit::kMarkersShown, termedit::kTagsShown);
    o_Anchor = o_Cursor;
    StopMarking();
    SegmentStart(0);
    // Steps over the leading blanks. Leaving segment s means that it holds nothing but blanks, so
    // there is nothing to replace.
    while (o_Cursor.IsOnBlank()) {
      if (o_Cursor.CharsRight(1) == 0 || o_Cursor.GetTextPos().u_Seg != s) {
        fail(false);
        return;
      }
    }
    AnchorBlock();
    SegmentEnd(0);
    // From the segment's end the cursor steps back over the trailing blanks to the last other
    // character. The step to the right after the loop puts the block's end behind that character,
    // which would otherwise survive.
    if (o_Cursor.CharsLeft(1) == 0) {
      fail(true);
      return;
    }
    while (o_Cursor.IsOnBlank()) {
      if (o_Cursor.CharsLeft(1) == 0 || o_Cursor.GetTextPos().u_Seg != s) {
        fail(true);
        return;
      }
    }
    o_Cursor.CharsRight(1);
    ExtendBlock();
    // Protected characters would withstand the deletion. The mask is lifted for this one call and
    // put back at once, so that the protection holds again for everything after it.
    const uint8_t mask = text.u_ProtectedMask;
    text.u_ProtectedMask = 0;
    DeleteBlock(0);
    text.u_ProtectedMask = mask;
  }
  if (text.u_CtrlMode == 0)
    for (char& c : proposal) {
      if (c == '\x10') c = '\x9B';
      if (c == '\x11') c = '\x8B';
    }
  // The deletion leaves the cursor where the old text began, between the kept blanks.
  InsertAt(text, o_Cursor.GetTextPos(), proposal);
  UpdateAfterCommand(0);
  SegmentStart(1);
  UpdateAfterCommand(0);
}

// ---- lookups -------------------------------------------------------------------------------

void ct_WinDst::ReferenceLookup() {
  // The state must be exactly 1: any further bit, as in state 3, ends the lookup with a beep.
  if (o_Cursor.GetSegState() != 1) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  const uint16_t s = o_Cursor.GetTextPos().u_Seg;
  // The place is noted because the proposal comes back in a message of its own. The part is kept
  // as an index, which AcceptProposal turns into a handle again.
  o_ReferencePos.u_Segment = s;
  o_ReferencePos.u_Part = viewparts::IndexOf(o_View, o_Cursor.u_Part);
  ExchangeText().clear();
  SendMessage(HWindow, UM_GETTEXTATPOS, 1, MAKELONG(s, o_ReferencePos.u_Part));
  if (ExchangeText().empty()) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  // The token stands for the text only while the loan exists, so the loan has to outlive the call
  // below.
  const win::PointerLoan loan(CursorText());
  SendToSet(kSetMaskVesk, UM_REFERENCEPROPOSAL, s, loan.Token());
}

void ct_WinDst::LiveLookup() {
  // Cursor messages also come when the cursor has not moved. Comparing with the last lookup saves
  // asking the dictionary again for the same place.
  if (o_Cursor == o_LookupCursor) return;
  ct_TextPos start{}, end{};
  if (!WordAtCursor(start, end, true)) return;
  // Noted only after a word was found. The dictionary window reads that word from the exchange
  // text.
  o_LookupCursor = o_Cursor;
  SendToSet(kSetMaskDic, UM_DICTLOOKUP, 0, 0);
}

// ---- responses -----------------------------------------------------------------------------

void ct_WinDst::UMMarkTerm(TMessage& msg) { ApplyTerm(msg.LParam, true); }

void ct_WinDst::UMTransferTerm(TMessage& msg) { ApplyTerm(msg.LParam, false); }

void ct_WinDst::UMTakeDictWord(TMessage& msg) { msg.Result = TakeDictionaryWord(0); }

// The character 0 is refused, because TakeDictionaryWord(0) is the form without a character that
// UMTakeDictWord uses.
void ct_WinDst::UMTakeDictWordChar(TMessage& msg) {
  msg.Result = msg.WParam == 0 ? 0 : TakeDictionaryWord(static_cast<char>(msg.WParam));
}

void ct_WinDst::UMInsertDictWord(TMessage& msg) { msg.Result = InsertDictionaryWord(static_cast<char>(msg.WParam)); }

// The window is updated only if a mark was really removed.
void ct_WinDst::CMDeleteUpdateMark(TMessage&) {
  if (RemoveUpdateMark()) UpdateAfterCommand(0);
}

void ct_WinDst::CMTranslateTerm(TMessage&) {
  if (TakeDictionaryWord(0) != 0) UpdateAfterCommand(0);
}

void ct_WinDst::CMAlternative(TMessage&) {
  // Emptied first, so that an unanswered request does not send an old text to the terminology
  // program.
  ExchangeText().clear();
  SendMessage(HWindow, UM_GETSEGMENTTEXT, 0, 0);
  ct_TermLink::Get().SendLookup(ExchangeText().c_str());
}

// The source window gets the same command, so both switch together. The command state is sent
// afterwards, when GetCommandState can report the new value.
void ct_WinDst::CMDictionaryView(TMessage&) {
  SendToSet(kSetMaskSrc, WM_COMMAND, CM_SEARCHDICT, 0);
  i_DictionaryView = i_DictionaryView ? 0 : 1;
  SendCommandState(0);
}

void ct_WinDst::CMMarkedTermsToDict(TMessage&) {
  // Treats the cursor as just moved, so lookup and partner windows are up to date before the pair
  // is added.
  TMessage moved(HWindow, UM_CURSORMOVED, 0, 0);
  UMCursorMovedDst(moved);
  AddTermPair();
}

void ct_WinDst::UMAddTermPair(TMessage&) { AddTermPair(); }

void ct_WinDst::CMAcceptAllTerms(TMessage&) {
  SendToSet(kSetMaskSrc, UM_TRANSFERTERM, 0, 0);
  PlaceCaret();
}

// Shift and Ctrl are read before the check starts and kept in fields, while Alt travels in WParam
// as 0x80. The caret is hidden for the duration and placed again at the end.
void ct_WinDst::CMTerminologyCheck(TMessage&) {
  i_CheckShift = (GetKeyState(VK_SHIFT) & 0x80) != 0 ? 1 : 0;
  i_CheckCtrl = (GetKeyState(VK_CONTROL) & 0x80) != 0 ? 1 : 0;
  HideCaretIfFocused();
  SendToSet(kSetMaskSrc, UM_CHECKTERM, (GetKeyState(VK_MENU) & 0x80) != 0 ? 0x80 : 0, 0);
  PlaceCaret();
}

void ct_WinDst::CMCreateTerminology(TMessage&) {
  BeginBusy();
  SendToSet(kSetMaskSrc, UM_CREATETERMINOLOGY, 0, 0);
  EndBusy();
}

void ct_WinDst::UMTermChosen(TMessage&) { InsertChosenTerm(); }

void ct_WinDst::UMSaveBookmarks(TMessage& msg) {
  SaveBookmarks();
  msg.Result = 1;
}

void ct_WinDst::UMCheckTerm(TMessage& msg) { msg.Result = CheckTerm(msg.LParam); }

// Scrolling the source by hand would be undone at once by synchronous scrolling, so that is
// suspended until a key is pressed. A mode other than kOn stays as it is.
void ct_WinDst::UMScrollSourceUp(TMessage&) {
  if (u_SyncMode == winsync::kOn) u_SyncMode = winsync::kUntilKey;
  SendToSet(kSetMaskSrc, UM_SCROLLUP, 0, 0);
  SendToSet(kSetMaskSrc, UM_REDRAW, 0, 0);
}

void ct_WinDst::UMScrollSourceDown(TMessage&) {
  if (u_SyncMode == winsync::kOn) u_SyncMode = winsync::kUntilKey;
  SendToSet(kSetMaskSrc, UM_SCROLLDOWN, 0, 0);
  SendToSet(kSetMaskSrc, UM_REDRAW, 0, 0);
}

void ct_WinDst::UMScrollDictUp(TMessage&) {
  SendToSet(kSetMaskDic, UM_SCROLLUP, 0, 0);
  SendMessage(HWindow, UM_REDRAW, 0, 0);
}

void ct_WinDst::UMScrollDictDown(TMessage&) {
  SendToSet(kSetMaskDic, UM_SCROLLDOWN, 0, 0);
  SendMessage(HWindow, UM_REDRAW, 0, 0);
}

// Only repaints. Hit marks must have been cleared beforehand, as the global view does in its own
// handler.
void ct_WinDst::UMSearchRestart(TMessage&) { Redraw(); }

void ct_WinDst::CMSegmentTranslated(TMessage&) { CMSegmentTranslatedRun(); }

void ct_WinDst::CMFileTranslated(TMessage&) { FileTranslated(); }

void ct_WinDst::CMReferenceLookup(TMessage&) { ReferenceLookup(); }

void ct_WinDst::UMAlignRunning(TMessage& msg) { msg.Result = po_Alignment != nullptr ? 1 : 0; }

void ct_WinDst::UMSyncSource(TMessage&) {
  // WParam is 1 if neither of the bits in 0x18 is set: state 1 gives 1, state 9 gives 0.
  const WPARAM untranslated = (o_Cursor.GetSegState() & 0x18) == 0 ? 1 : 0;
  SendToSet(kSetMaskSrc, UM_SYNCSOURCE, untranslated, CursorSegPos());
}

void ct_WinDst::UMReplaceSegment(TMessage& msg) {
  ReplaceSegment();
  msg.Result = 1;
}

// A WParam of 13 means a proposal from the network, which is placed at the noted position instead
// of at the cursor.
void ct_WinDst::UMReferenceProposal(TMessage& msg) { AcceptProposal(msg.WParam == 13); }

// The lookup runs before the base handling, and it runs for messages from partner windows too. The
// comparison in LiveLookup keeps that from repeating a lookup.
void ct_WinDst::UMCursorMovedDst(TMessage& msg) {
  LiveLookup();
  UMCursorMoved(msg);
}

// The table hangs below the alignment's table, so messages not listed here are looked for there
// next. A class derived from this one names this table as its parent and replaces single entries,
// as the global target view does.
const TResponseTable& ct_WinDst::ResponseTable() {
  static const TResponseTable table(
      &ct_WinDst::AlignResponseTable(),
      {
          Response(WM_FIRST + UM_MARKTERM, &ct_WinDst::UMMarkTerm),
          Response(WM_FIRST + UM_TAKEDICTWORD, &ct_WinDst::UMTakeDictWord),
          Response(WM_FIRST + UM_TAKEDICTWORDCHAR, &ct_WinDst::UMTakeDictWordChar),
          Response(WM_FIRST + UM_INSERTDICTWORD, &ct_WinDst::UMInsertDictWord),
          Response(CM_FIRST + CM_DELETEUPDATEMARK, &ct_WinDst::CMDeleteUpdateMark),
          Response(CM_FIRST + CM_TRANSLATETERM, &ct_WinDst::CMTranslateTerm),
          Response(CM_FIRST + CM_TERMFROMDICT, &ct_WinDst::CMAlternative),
          Response(CM_FIRST + CM_SEARCHDICT, &ct_WinDst::CMDictionaryView),
          Response(CM_FIRST + CM_FORMATOPTIONS, &ct_WinDst::CMFormatCheckOptions),
          Response(CM_FIRST + CM_FORMATCHECK, &ct_WinDst::CMFormatCheck),
          Response(CM_FIRST + CM_MARKEDTERMSTODICT, &ct_WinDst::CMMarkedTermsToDict),
          Response(WM_FIRST + UM_ADDTERMPAIR, &ct_WinDst::UMAddTermPair),
          Response(CM_FIRST + CM_ACCEPTALLTERMS, &ct_WinDst::CMAcceptAllTerms),
          Response(CM_FIRST + CM_TERMCHECK, &ct_WinDst::CMTerminologyCheck),
          Response(CM_FIRST + CM_CREATETERMINOLOGY, &ct_WinDst::CMCreateTerminology),
          Response(WM_FIRST + TLM_TERMCHOSEN, &ct_WinDst::UMTermChosen),
          Response(WM_FIRST + UM_SAVEBOOKMARKS, &ct_WinDst::UMSaveBookmarks),
          Response(WM_FIRST + UM_TRANSFERTERM, &ct_WinDst::UMTransferTerm),
          Response(WM_FIRST + UM_CHECKTERM, &ct_WinDst::UMCheckTerm),
          Response(WM_FIRST + UM_SCROLLSOURCEUP, &ct_WinDst::UMScrollSourceUp),
          Response(WM_FIRST + UM_SCROLLSOURCEDOWN, &ct_WinDst::UMScrollSourceDown),
          Response(WM_FIRST + UM_SCROLLDICTUP, &ct_WinDst::UMScrollDictUp),
          Response(WM_FIRST + UM_SCROLLDICTDOWN, &ct_WinDst::UMScrollDictDown),
          Response(WM_FIRST + UM_SEARCHRESTART, &ct_WinDst::UMSearchRestart),
          Response(CM_FIRST + CM_SEGMENTTRANSLATED, &ct_WinDst::CMSegmentTranslated),
          Response(CM_FIRST + CM_ALLTRANSLATED, &ct_WinDst::CMFileTranslated),
          Response(CM_FIRST + CM_REFERENCELOOKUP, &ct_WinDst::CMReferenceLookup),
          Response(WM_FIRST + UM_ALIGNRUNNING, &ct_WinDst::UMAlignRunning),
          Response(WM_FIRST + UM_SYNCSOURCE, &ct_WinDst::UMSyncSource),
          Response(WM_FIRST + UM_CURSORMOVED, &ct_WinDst::UMCursorMovedDst),
          Response(WM_FIRST + UM_REPLACESEGMENT, &ct_WinDst::UMReplaceSegment),
          Response(WM_FIRST + UM_REFERENCEPROPOSAL, &ct_WinDst::UMReferenceProposal),
      });
  return table;
}
