/*
 * Walks a source window's segments, waits for the background search to reach each one, and passes
 * the terms found there on. RunTerminology sends them one by one to the target window, whose
 * answer decides whether the run goes on; GetTermTranslations collects their translations into a
 * list instead. Both steer the search through the shared fields of ct_BackgroundSearch, wait in
 * WaitSearched, and ask for translations through LookUp, which leaves them in the link's block 1.
 * Messages are handled during the waits, so other window code runs in the middle of a run.
 */
#include "translation/termruns.h"

#include "app/documents.h"
#include "app/messages.h"
#include "platform/win/kernel_global.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/win/user.h"
#include "translation/bgsearch.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"

using namespace engine;

ct_TermRuns::ct_TermRuns(ct_Views& view, ct_BackgroundSearch& search, ct_TermLink& link, ct_TermRunHost& host,
                         uint16_t& displayOn)
    : o_RunCursor(view), r_View(view), r_Search(search), r_Link(link), r_Host(host), r_DisplayOn(displayOn) {
  o_RunCursor.GoViewStart();
}

// A search already under way is only told to restart at the run cursor, so the cursor must be
// placed before this call.
int ct_TermRuns::BeginTermRun() {
  if (r_Search.u_Complete == 1) return 0;
  if (r_Search.u_SearchOn == 0) {
    r_Host.ToggleSearch();
    return 1;
  }
  r_Search.o_RestartPos.u_Part = o_RunCursor.u_Part;
  r_Search.o_RestartPos.u_Segment = o_RunCursor.GetTextPos().u_Seg;
  r_Search.u_RestartPending = 1;
  return 0;
}

bool ct_TermRuns::WaitSearched(ct_TxtRows& text, uint16_t s, bool busy, bool keepWritable) {
  // The limit counts from the last sign of progress, not from the start: each change of u_Handed
  // below sets it anew, so a slow but working search is not given up.
  DWORD since = GetTickCount();
  uint32_t handed = r_Search.u_Handed;
  while ((text.GetRow(s).GetFlags() & kRowSearched) == 0) {
    ct_TxtRows* first = r_View.GetText(r_View.First());
    if (!keepWritable && first->u_ReadOnly == 0) first->u_ReadOnly = 1;
    r_Host.Pump(busy);
    // Looked at again because the pumped messages may have brought the result; otherwise
    // WaitMessage could sleep with the row already searched.
    if ((text.GetRow(s).GetFlags() & kRowSearched) != 0) break;
    if (!r_Link.HasServer()) return false;
    if (r_Search.u_Handed != handed) {
      handed = r_Search.u_Handed;
      since = GetTickCount();
    }
    if (GetTickCount() - since > kWaitLimitMs) return false;
    if (!WaitMessage()) return false;
  }
  return true;
}

void ct_TermRuns::LookUp(const std::string& term) {
  // Without a client the program cannot be asked; the answer is then an
  // empty one, never the previous term's.
  if (r_Link.HasServer() && r_Link.GetClient() == 0) {
    if (void* block = GlobalLock(r_Link.GetBlock(1))) {
      // One NUL is enough, since LookupAnswers stops at the first empty string.
      static_cast<char*>(block)[0] = '\0';
      GlobalUnlock(r_Link.GetBlock(1));
    }
    return;
  }
  r_Link.BackgroundSearch(term.c_str());
}

int ct_TermRuns::RunTerminology(int transfer, int fromCursor, int single) {
  b_LinkLost = false;
  if (fromCursor != 0) o_RunCursor.Assign(r_Host.Cursor());
  const uint32_t total = r_View.GetSegmentCount();
  if (single == 0) {
    u_Progress = o_RunCursor.GetAbsSeg16();
    r_Host.StartProgress(&u_Progress, total, transfer != 0);
  }
  const int searchStarted = BeginTermRun();
  r_DisplayOn = 0;
  if (single == 0) r_Host.BeginRunBusy();
  uint32_t counted = 0;
  bool stopped = false;
  for (;;) {
    ct_TxtRows& text = *o_RunCursor.GetText();
    const uint16_t s = o_RunCursor.GetTextPos().u_Seg;
    const uint16_t part = viewparts::IndexOf(r_View, o_RunCursor.u_Part);
    // WaitSearched does not pump when a row is already searched, so a long searched stretch lets
    // messages through here, at segments 1, 65, 129 and so on.
    if (counted++ % 64 == 0) r_Host.Pump(true);
    // Stops at the top of 16 bits instead of wrapping to 0.
    if (u_Progress != 0xFFFF) ++u_Progress;
    if (!WaitSearched(text, s, single == 0)) {
      b_LinkLost = true;
      stopped = true;
      break;
    }
    const uint16_t flags = text.GetRow(s).GetFlags();
    if ((flags & kRowHasHits) != 0 && (flags & kRowHidden) == 0) {
      for (const termedit::ct_HitRun& term : termedit::HitRuns(text, s, false)) {
        // The message carries only a position, so the term and its translations are put in place
        // before it goes.
        ExchangeText() = term.s_Term;
        LookUp(term.s_Term);
        // Segment in the low word, 1-based place of the part in the high word: segment 5 of part 2
        // gives 0x00020005.
        const LPARAM pos = MAKELONG(s, part);
        if (transfer != 0) {
          r_Host.SendTarget(UM_TRANSFERTERM, 0, pos);
          continue;
        }
        r_DisplayOn = 1;
        const int32_t answer = r_Host.SendTarget(UM_CHECKTERM, 0, pos);
        // Answer 0 stops the run, 3 stops it and selects the term, 1 shows progress and busy state
        // again, and others simply go on.
        if (answer == 0) {
          stopped = true;
          break;
        }
        if (answer == 3) {
          r_Host.SelectTerm(o_RunCursor.u_Part, term.o_Start, term.o_End);
          stopped = true;
          break;
        }
        if (answer == 1 && single == 0) {
          r_Host.StartProgress(&u_Progress, total, false);
          r_Host.BeginRunBusy();
        }
        r_DisplayOn = 0;
      }
      if (stopped) break;
    }
    if (single != 0 || o_RunCursor.NextSeg() == 0) break;
  }
  // The run cursor stays on the segment where the run stopped, so a later run with fromCursor 0
  // resumes there; a full run that went through returns it to the start.
  if (stopped) {
    if (single == 0) {
      r_Host.EndRunBusy();
      r_Host.StopProgress();
      r_Host.SendTarget(UM_CURSORMOVED, 0, 0);
    }
    r_DisplayOn = 1;
    if (b_LinkLost) r_Host.ShowEnd(transfer != 0, true);
    return 0;
  }
  if (single == 0) r_Host.EndRunBusy();
  r_DisplayOn = 1;
  if (searchStarted != 0) r_Host.ToggleSearch();
  if (single == 0) {
    r_Host.StopProgress();
    r_Host.SendTarget(UM_REDRAW, 0, 0);
    r_Host.SendTarget(UM_CURSORMOVED, 0, 0);
    r_Host.ShowEnd(transfer != 0, false);
    o_RunCursor.GoViewStart();
  }
  return 1;
}

// The returned array and its strings belong to this object and hold until the next call, which
// clears them.
const char* const* ct_TermRuns::GetTermTranslations(uint16_t first, uint16_t end) {
  a_Strings.clear();
  a_Pointers.clear();
  const uint16_t part = r_View.First();
  ct_TxtRows& text = *r_View.GetText(part);
  if (end > text.GetSegCount()) end = text.GetSegCount();
  bool switchedOn = false;
  // Points the search at the first unsearched row of the range. The test for s >= 1 rejects a
  // first of 0 and also ends the loop when s wraps from 65535 to 0.
  for (uint16_t s = first; s >= 1 && s <= end; ++s) {
    if ((text.GetRow(s).GetFlags() & kRowSearched) != 0) continue;
    r_Search.o_RestartPos.u_Part = part;
    r_Search.o_RestartPos.u_Segment = s;
    r_Search.u_RestartPending = 1;
    if (r_Search.u_SearchOn == 0 || r_Search.u_Complete == 1) {
      r_Search.u_Complete = 0;
      if (r_Search.u_SearchOn == 0) {
        r_Search.u_SearchOn = 1;
        switchedOn = true;
      }
    }
    r_Search.ContinueSearch();
    break;
  }
  for (uint16_t s = first; s >= 1 && s <= end; ++s) {
    // If the link goes, the translations gathered so far are still returned.
    if (!WaitSearched(text, s, false)) break;
    if ((text.GetRow(s).GetFlags() & kRowHasHits) == 0) continue;
    for (const termedit::ct_HitRun& term : termedit::HitRuns(text, s, true)) {
      ExchangeText() = term.s_Term;
      LookUp(term.s_Term);
      for (const std::string& answer : r_Link.LookupAnswers()) {
        if (a_Strings.size() == kMaxTranslations) break;
        ct_TermLink::Text clean;
        clean.Assign(answer.c_str());
        ct_TermLink::CleanHit(clean);
        std::string lower = clean.GetStr();
        ToLower(lower.data());
        a_Strings.push_back(lower);
      }
    }
  }
  // Only a search that this call switched on is switched off again.
  if (switchedOn) {
    r_Link.ReleaseClient();
    r_Search.u_SearchOn = 0;
    r_Search.u_Pending = 0;
  }
  // Pointers are taken once the list is complete, because a growing vector moves its strings and
  // would leave earlier pointers dangling.
  for (const std::string& s : a_Strings) a_Pointers.push_back(s.c_str());
  a_Pointers.push_back(nullptr);
  return a_Pointers.data();
}
