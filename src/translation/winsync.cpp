// The synchronised segment window: partner positions, the segment-state
// navigation and Rapid Entry.
#include "windows/winsync.h"

#include "app/commands.h"
#include "app/documents.h"
#include "app/messages.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "translation/syncpos.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"
#include "translation/wintexts.h"

using namespace winsync;

namespace {

uint16_t StateOf(const ct_Cursor& c) { return c.GetSegState(); }

}  // namespace

ct_WinSync::ct_WinSync(TWindowsObject* parent, ct_TxtRows* text, int16_t kind, ct_DocBase* document,
                       uint32_t setMask)
    : ct_WinSet(parent, text, kind, document, setMask) {}

// Returns -1 when the window belongs to no document, so a window outside a set can send without
// checking first.
int32_t ct_WinSync::SendToSet(uint32_t mask, UINT message, WPARAM wParam, LPARAM lParam) {
  return po_Document != nullptr ? po_Document->Send(mask, message, wParam, lParam) : -1;
}

// Packs the segment number into the low word and the view part's index into the high word. The
// index travels instead of the handle because the receiving window resolves it with HandleOf
// against its own view.
LPARAM ct_WinSync::CursorSegPos() const {
  return MAKELONG(o_Cursor.GetTextPos().u_Seg, viewparts::IndexOf(o_View, o_Cursor.u_Part));
}

// The bit shows every mode but kOff, so kUntilKey counts as switched on here although
// SendPositionToPartner stays silent in it.
void ct_WinSync::GetCommandState(uint8_t* flags) {
  ct_WinSet::GetCommandState(flags);
  flags[0] = static_cast<uint8_t>((flags[0] & ~0x02) | (u_SyncMode != kOff ? 0x02 : 0));
}

// ---- positions ------------------------------------------------------------------------------

void ct_WinSync::SyncGoto(uint16_t code, LPARAM segPos) {
  // Index 0 breaks the contract of this message. An index for which this view has no part gives
  // handle 0, and the request is dropped without moving the cursor.
  const uint16_t partIndex = HIWORD(static_cast<DWORD>(segPos));
  KB_REQUIRE(partIndex != 0, kb::mod::WinSync, 165);
  const uint16_t part = viewparts::HandleOf(o_View, partIndex);
  if (part == 0) return;
  ct_TxtRows* text = o_View.GetText(part);
  uint16_t s = LOWORD(static_cast<DWORD>(segPos));
  // The partner's text may have fewer segments than the sender's: in a text of 40, a request for
  // 57 goes to 40. Number 0 becomes 1.
  if (s > text->GetSegCount()) s = text->GetSegCount();
  if (s == 0) s = 1;
  const uint16_t len = text->GetRow(s).GetLen();
  int16_t col = 0;
  // Codes in this range stand for a column and are converted for the length of this window's row.
  // For the others col stays 0, and the code is acted on further down.
  if (code >= 1 && code <= 0xFFF7) {
    col = syncpos::ColumnOf(code, len);
    // A column the text refuses falls back to the last character of the row, or to 0 in an empty
    // one.
    if (!text->IsValidPos(ct_TextPos{s, col})) col = static_cast<int16_t>(len > 0 ? len - 1 : 0);
  }
  // With this code a cursor already in the wanted segment keeps its column and the view stays put;
  // from anywhere else it acts as kCodeStart.
  if (code == kCodeIfOther) {
    if (o_Cursor.u_Part == part && o_Cursor.GetTextPos().u_Seg == s) return;
    code = kCodeStart;
  }
  o_Cursor.SetPartPos(part, s, col);
  if (code == kCodeRemembered || code == kCodeTopSkip || code == kCodeAround) o_Cursor.SkipBlanksAndMarkers(1);
  // Skipping blanks can carry the cursor past the end of an empty segment. It is walked back one
  // character at a time until it is in segment s again, or until CharsLeft can go no further.
  while (o_Cursor.u_Part == part && o_Cursor.GetTextPos().u_Seg > s)
    if (o_Cursor.CharsLeft(1) == 0) break;
  if (code == kCodeTop || code == kCodeTopSkip)
    CursorRowToTop();
  else if (code == kCodeAround)
    PlaceViewAroundCursor();
  else
    KeepCursorInView();
}

void ct_WinSync::SendPositionToPartner() {
  // Only kOn sends; kUntilKey holds the partner still until WMKeyDown changes the mode.
  if (u_SyncMode != kOn) return;
  // The column goes out as a code worked out from this row's length, since the partner's row may
  // be longer or shorter; SyncGoto turns it back with the length of its own row.
  const uint16_t len = o_Cursor.GetRow()->GetLen();
  const uint16_t code = syncpos::CodeOf(static_cast<uint16_t>(o_Cursor.GetTextPos().i_Col), len);
  SendToSet(PartnerMask(), UM_SYNCPARTNER, code, CursorSegPos());
}

// ---- navigation -----------------------------------------------------------------------------

bool ct_WinSync::MoveToSegment(uint16_t stateMask, int direction, uint16_t code) {
  // The search may run through many segments before it fails, so the starting cursor is kept and
  // put back; a false result means the cursor is where it was.
  const ct_Cursor saved(o_Cursor);
  for (;;) {
    // The step comes before the state test, so the segment the cursor starts in is not itself
    // taken as the match by a forward search.
    const uint16_t moved = direction > 0 ? o_Cursor.NextSeg() : o_Cursor.PrevVisibleSeg();
    if (moved == 0) {
      o_Cursor = saved;
      return false;
    }
    if ((stateMask & StateOf(o_Cursor)) != 0) break;
  }
  if (code == kCodeRemembered || code == kCodeTopSkip) o_Cursor.SkipBlanksAndMarkers(1);
  if (code == kCodeTop || code == kCodeTopSkip) CursorRowToTop();
  // This send does not look at u_SyncMode, unlike SendPositionToPartner. The partner gets the same
  // code and so places its cursor and view by the same rule.
  SendToSet(PartnerMask(), UM_SYNCPARTNER, code, CursorSegPos());
  return true;
}

namespace {

// A place the translatable search passes on: an empty segment's marker that
// is not partly translated, or a segment already done.
bool PassOver(const ct_Cursor& c) {
  // State 0 on a marker is passed over, state 2 or 4 on a marker is not, and bit 8 or 16 passes
  // the segment over wherever the cursor stands.
  const uint16_t state = c.GetSegState();
  if ((c.GetAttr() & engine::kAttrMarker) != 0 && (state & (2 | 4)) == 0) return true;
  return (state & (8 | 16)) != 0;
}

}  // namespace

void ct_WinSync::NextTranslatable() {
  // The guard allows 65536 rounds, as many as there are 16-bit segment numbers, so the search ends
  // even if the cursor stops making progress.
  for (int guard = 0; guard < 0x10000; ++guard) {
    if (!MoveToSegment(kTranslatable, 1, kCodeTopSkip)) break;
    // PassOver reads the attribute under the cursor, so the cursor has to be brought to its final
    // place first.
    o_Cursor.SkipBlanksAndMarkers(0);
    if (!PassOver(o_Cursor)) break;
  }
  // When MoveToSegment fails after some segments were passed over, it restores only its own
  // starting point. The cursor then stays on the last one passed over, so the display is refreshed
  // on every exit.
  UpdateAfterCommand(0);
}

void ct_WinSync::PrevTranslatable() {
  for (int guard = 0; guard < 0x10000; ++guard) {
    const uint16_t part = o_Cursor.u_Part;
    const uint16_t seg = o_Cursor.GetTextPos().u_Seg;
    if (!MoveToSegment(kTranslatable, -1, kCodeTopSkip)) break;
    const int here = viewparts::IndexOf(o_View, o_Cursor.u_Part);
    const int before = viewparts::IndexOf(o_View, part);
    // The blank skip in MoveToSegment can bring the cursor forward again to where this round
    // began, or beyond. Parts are compared first, then segments: from part 2, segment 5, a landing
    // in part 2, segment 6 is not before, while part 1, segment 90 is.
    const bool notBefore = here > before || (here == before && o_Cursor.GetTextPos().u_Seg >= seg);
    if (notBefore) {
      // One extra step back gets the next round past the place that threw the cursor forward;
      // without it the same segment would be found again.
      if (o_Cursor.PrevVisibleSeg() == 0) break;
      continue;
    }
    if (!PassOver(o_Cursor)) break;
  }
  // Also after a search that found nothing: the cursor may have moved.
  UpdateAfterCommand(0);
}

void ct_WinSync::SetSynchronize() {
  // Both kOn and kUntilKey switch to kOff, so this toggle never sets kUntilKey.
  u_SyncMode = u_SyncMode == kOff ? kOn : kOff;
  SendCommandState(0);
}

void ct_WinSync::RapidEntry() {
  std::string own = termedit::Trimmed(WordOrBlock(true));
  // The partner's answer is read from the shared exchange text right after the send. Clearing it
  // first means that a partner that does not answer yields an empty term and not an older text.
  ExchangeText().clear();
  SendToSet(PartnerMask(), UM_GETBLOCKTEXT, 1, 0);
  std::string other = termedit::OneLine(ExchangeText());
  own = termedit::OneLine(own);
  const std::string reference =
      termedit::Reference(CursorText()->o_Name.GetStr(), o_Cursor.GetTextPos().u_Seg);
  ct_TermLink& link = ct_TermLink::Get();
  // The link takes the source term first. Outside the source window the two are swapped, except
  // when the partner gave nothing: then the window's own text goes first.
  if (i_Kind == wintext::kSrc || other.empty())
    link.SendTermEntry(own.c_str(), other.c_str(), reference.c_str());
  else
    link.SendTermEntry(other.c_str(), own.c_str(), reference.c_str());
}

// ---- responses ------------------------------------------------------------------------------

void ct_WinSync::WMKeyDown(TMessage& msg) {
  // The mode changes before the key is handled, so a cursor move caused by this very key already
  // reaches the partner.
  if (u_SyncMode == kUntilKey) u_SyncMode = kOn;
  ct_WinText::WMKeyDown(msg);
}

void ct_WinSync::UMCursorMoved(TMessage& msg) {
  // A wParam of 13 leaves out the base class's handling, but the partner is still told the
  // position.
  if (msg.WParam != 13) ct_WinText::CursorMoved();
  SendPositionToPartner();
}

void ct_WinSync::UMSyncGoto(TMessage& msg) { SyncGoto(static_cast<uint16_t>(msg.WParam), msg.LParam); }

void ct_WinSync::UMSyncPartner(TMessage& msg) {
  UMSyncGoto(msg);
  UpdateAfterCommand(0);
}

void ct_WinSync::UMShowPosition(TMessage& msg) {
  KeepCursorInView();
  UpdateAfterCommand(0);
  // The window's own response, as the most derived class answers it.
  TMessage moved(HWindow, UM_CURSORMOVED, msg.WParam, msg.LParam);
  // The handler is looked up in the object's own table, so a derived class's response is used;
  // without an entry nothing is called. wParam is passed on, so 13 keeps its effect in
  // UMCursorMoved.
  if (TResponseFn fn = Responses().Find(WM_FIRST + UM_CURSORMOVED)) (this->*fn)(moved);
}

void ct_WinSync::UMIsSegmentTranslated(TMessage& msg) {
  const uint16_t s = LOWORD(static_cast<DWORD>(msg.LParam));
  const uint16_t part = viewparts::HandleOf(o_View, HIWORD(static_cast<DWORD>(msg.LParam)));
  ct_TxtRows* text = part != 0 ? o_View.GetText(part) : CursorText();
  // A number outside the text is answered with 1, so 0 is given only for an existing segment with
  // neither bit 8 nor bit 16 set.
  if (s == 0 || s > text->GetSegCount()) {
    msg.Result = 1;
    return;
  }
  msg.Result = (text->GetRow(s).GetState() & (8 | 16)) != 0 ? 1 : 0;
}

void ct_WinSync::UMRapidEntry(TMessage&) { RapidEntry(); }

void ct_WinSync::CMSegmentStart(TMessage&) {
  SegmentStart(0);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMSegmentEnd(TMessage&) {
  SegmentEnd(0);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMSynchronize(TMessage&) { SetSynchronize(); }

void ct_WinSync::CMNextSegment(TMessage&) {
  // The result can be ignored: a failed search has already put the cursor back, and the refresh is
  // wanted either way.
  MoveToSegment(kAnyState, 1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMPrevSegment(TMessage&) {
  MoveToSegment(kAnyState, -1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMNextPartial(TMessage&) {
  MoveToSegment(kPartial, 1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMPrevPartial(TMessage&) {
  MoveToSegment(kPartial, -1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMNextUntranslated(TMessage&) {
  MoveToSegment(kUntranslated, 1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMPrevUntranslated(TMessage&) {
  MoveToSegment(kUntranslated, -1, kCodeTopSkip);
  UpdateAfterCommand(0);
}

void ct_WinSync::CMNextTranslatable(TMessage&) { NextTranslatable(); }

void ct_WinSync::CMPrevTranslatable(TMessage&) { PrevTranslatable(); }

const TResponseTable& ct_WinSync::ResponseTable() {
  // Built on the first call and chained to ct_WinSet's table, which supplies the responses not
  // listed here. Window messages are entered from WM_FIRST and menu commands from CM_FIRST.
  static const TResponseTable table(
      &ct_WinSet::ResponseTable(),
      {
          Response(WM_FIRST + WM_KEYDOWN, &ct_WinSync::WMKeyDown),
          Response(WM_FIRST + UM_CURSORMOVED, &ct_WinSync::UMCursorMoved),
          Response(WM_FIRST + UM_SYNCGOTO, &ct_WinSync::UMSyncGoto),
          Response(WM_FIRST + UM_SYNCPARTNER, &ct_WinSync::UMSyncPartner),
          Response(WM_FIRST + UM_SHOWPOSITION, &ct_WinSync::UMShowPosition),
          Response(WM_FIRST + UM_ISSEGMENTTRANSLATED, &ct_WinSync::UMIsSegmentTranslated),
          Response(CM_FIRST + CM_SEGMENTSTART, &ct_WinSync::CMSegmentStart),
          Response(CM_FIRST + CM_SEGMENTEND, &ct_WinSync::CMSegmentEnd),
          Response(CM_FIRST + CM_SYNCHRONIZE, &ct_WinSync::CMSynchronize),
          Response(CM_FIRST + CM_NEXTSEGMENT, &ct_WinSync::CMNextSegment),
          Response(CM_FIRST + CM_PREVSEGMENT, &ct_WinSync::CMPrevSegment),
          Response(CM_FIRST + CM_NEXTPARTIAL, &ct_WinSync::CMNextPartial),
          Response(CM_FIRST + CM_PREVPARTIAL, &ct_WinSync::CMPrevPartial),
          Response(CM_FIRST + CM_NEXTUNTRANSLATED, &ct_WinSync::CMNextUntranslated),
          Response(CM_FIRST + CM_PREVUNTRANSLATED, &ct_WinSync::CMPrevUntranslated),
          Response(CM_FIRST + CM_NEXTTRANSLATABLE, &ct_WinSync::CMNextTranslatable),
          Response(CM_FIRST + CM_PREVTRANSLATABLE, &ct_WinSync::CMPrevTranslatable),
          Response(WM_FIRST + UM_RAPIDENTRY, &ct_WinSync::UMRapidEntry),
      });
  return table;
}
