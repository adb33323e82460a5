// The spell-check run of a text window: the view's words, from the word at
// the cursor on, one at a time to the speller, each finding shown as the
// block while the speller asks what to do, and the decision carried out.
// The spelling engine is the terminology program's, borrowed for the run.
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "app/seams.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/speller.h"
#include "platform/win/constants.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "windows/wintext.h"

namespace {

constexpr UINT kStrCaption = 70;    // "Spellchecker"
constexpr UINT kStrComplete = 71;   // "Spellcheck complete"
constexpr UINT kStrProgress = 72;   // "Spellcheck: %d %% done."
constexpr UINT kStrCannotStart = 123;  // "Cannot start spellchecker"

std::string UiString(UINT id) {
  char buffer[256] = {};
  LoadString(0, win::WithLanguageBase(id), buffer, sizeof buffer);
  return buffer;
}

void Inform(HWND owner, UINT text) {
  MessageBox(owner, UiString(text).c_str(), UiString(kStrCaption).c_str(), MB_ICONINFORMATION);
}

}  // namespace

void ct_WinText::AddSpellResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(CM_FIRST + CM_SPELLCHECK, &ct_WinText::CMSpellCheck),
      Response(WM_FIRST + UM_SPELLCHECK, &ct_WinText::UMSpellCheck),
  });
}

// Both leave the preset result 1: the loop never beeps for a run.
void ct_WinText::CMSpellCheck(TMessage&) { SpellCheck(); }
void ct_WinText::UMSpellCheck(TMessage&) { SpellCheck(); }

void ct_WinText::SpellCheck() {
  // Unless a word ends right before the cursor (the cursor's IsWordStart
  // tells that), the run starts at the word the cursor is in or follows.
  if (!o_Cursor.IsWordStart()) o_Cursor.WordsLeft(1);
  ct_ViewTP walker(o_Cursor);
  const ct_Cursor saved(o_Cursor);
  uint16_t counter = walker.GetAbsSeg16();
  const uint32_t total = o_View.GetSegmentCount();
  int16_t context = 0;
  bool stopped = false;
  if (BeginSpelling() == 0) return;

  ct_MainFrame* frame = GetMainFrame();
  const std::string format = UiString(kStrProgress);
  if (frame != nullptr) frame->StartProgress(&counter, 0, static_cast<int32_t>(total), format.c_str());
  BeginBusy();
  for (;;) {
    if (counter++ % 16 == 0) PumpTimerMessages();
    if (SpellSegment(&walker, &context) == 0) {
      stopped = true;
      break;
    }
    if (walker.NextSeg() == 0) break;
  }
  EndBusy();
  if (frame != nullptr) frame->StopProgress();
  EndSpelling();
  // Ended by the user: the cursor stays behind the last finding.
  if (stopped) return;
  o_Cursor = saved;
  UpdateAfterCommand(0);
  SendMessage(HWindow, UM_CURSORMOVED, 0, 0);
  Inform(HWindow, kStrComplete);
}

int16_t ct_WinText::BeginSpelling() {
  ct_Speller& speller = GetSpeller();
  speller.h_Window = HWindow;
  const ct_FileName::Text language = CursorText()->o_Name.GetExt();
  speller.SetLanguage(language.GetLen() != 0 ? language.GetStr() : "");
  // The wait for the engine lets messages through: the window is busy
  // meanwhile, so no input starts other work and no close runs under it
  // (a caller that is busy already keeps its own bracket).
  const bool outerBusy = GetBusyFlag() != 0;
  if (!outerBusy) BeginBusy();
  const int granted = app::GetTermLink().AcquireSpeller(HWindow);
  if (!outerBusy) EndBusy();
  if (granted != 0) {
    if (speller.Open(GetSettings().ac_ProfileCode) != 0) return 1;
    app::GetTermLink().ReleaseSpeller();
  }
  Inform(HWindow, kStrCannotStart);
  return 0;
}

int16_t ct_WinText::EndSpelling() {
  GetSpeller().Close();
  app::GetTermLink().ReleaseSpeller();
  return 1;
}

int16_t ct_WinText::SpellSegment(ct_ViewTP* start, int16_t* context) {
  ct_TxtRows* text = start->GetText();
  ct_Speller& speller = GetSpeller();
  const ct_TextPos begin = start->GetTextPos();
  const uint16_t seg = begin.u_Seg;
  BlockText word;
  ct_TextPos wordStart{};
  ct_TextPos previousStart{};
  bool stopped = false;
  bool delivered = false;
  int16_t dot = 0;
  text->SetPos(begin, 1);
  while (!stopped && text->GetWord(wordStart, word, dot) != 0) {
    delivered = true;
    ct_TextPos end = text->GetPos();
    // A word that ends the text leaves the stream on its last character;
    // the range takes that character too.
    const bool atTextEnd = text->u_EndFlag != 0;
    if (atTextEnd && end.u_Seg == wordStart.u_Seg) end.i_Col = static_cast<int16_t>(text->GetRow(end.u_Seg).GetLen());
    const ct_TextPos wordEnd = end.u_Seg == seg ? end : ct_TextPos{seg, static_cast<int16_t>(text->GetRow(seg).GetLen())};
    // Only a range that ends on a character of the segment can be edited.
    const bool editable = text->IsValidPos(wordEnd);
    const int16_t kind = speller.CheckWord(&word, *context);
    if (kind == 0) *context = 0;
    ct_TextPos goOn = end;
    if (kind != 0) {
      // A repetition takes in the word before; the first word of a call
      // has none in this segment, so its own start serves.
      const bool withPrevious = kind == dusmora::kSpellRepeated && previousStart.u_Seg != 0;
      const ct_TextPos rangeStart = withPrevious ? previousStart : wordStart;
      ct_ViewTP mark(*start);
      mark.SetPos(rangeStart);
      o_Cursor.AssignViewTP(*start);
      if (editable) o_Cursor.SetPos(wordEnd);
      else o_Cursor.SetPos(ct_TextPos{seg, static_cast<int16_t>(text->GetRow(seg).GetLen() - 1)});
      SetBlock(mark, o_Cursor, 1);
      UpdateAfterCommand(0);
      const bool inPlace = withPrevious || wordEnd.i_Col - wordStart.i_Col != static_cast<int>(word.GetLen());
      const int16_t decision = speller.Correct(&word);
      switch (editable ? decision : (decision == dusmora::kSpellEnd ? decision : dusmora::kSpellLeave)) {
        case dusmora::kSpellLeave:
          *context = 0;
          break;
        case dusmora::kSpellChange:
        case dusmora::kSpellChangeAll:
          ReplaceSpellRange(mark, rangeStart, wordStart, wordEnd, dot != 0, inPlace, word);
          *context = 1;
          goOn = mark.GetTextPos();
          break;
        case dusmora::kSpellChangeCheck: {
          const uint16_t before = text->GetRow(seg).GetLen();
          const std::string was(text->GetSegText(seg), before);
          ReplaceSpellRange(mark, rangeStart, wordStart, wordEnd, dot != 0, inPlace, word);
          *context = 1;
          // A text that refused the edit would only be asked the same again.
          const bool changed = text->GetRow(seg).GetLen() != before || was != std::string(text->GetSegText(seg), before);
          goOn = changed ? rangeStart : end;
          break;
        }
        case dusmora::kSpellEnd:
          stopped = true;
          break;
        case dusmora::kSpellIgnoreAll:
          *context = 1;
          break;
        default:
          break;
      }
      ClearBlock(1);
      UpdateAfterCommand(0);
      mark.ReleaseMark();
    }
    if (stopped) break;
    // A position behind the segment's last character goes on from there.
    if (!text->IsValidPos(goOn)) break;
    text->SetPos(goOn, 1);
    previousStart = wordStart;
  }
  if (!stopped && !delivered) *context = 1;
  return stopped ? 0 : 1;
}

void ct_WinText::ReplaceSpellRange(ct_ViewTP& mark, ct_TextPos r, ct_TextPos s, ct_TextPos e, bool f, bool inPlace,
                                   BlockText correction) {
  ct_TxtRows* text = mark.GetText();
  const unsigned length = correction.GetLen();
  if (f && length != 0 && correction.GetStr()[length - 1] != '.') --e.i_Col;  // the text's full stop stays
  // The mark holds the range's end and moves with the edits.
  mark.SetPos(e);
  ServiceFilters forced(*text);
  if (inPlace) {
    // Each shown character of the range in its own place gets the next
    // character of the correction; hidden ones (tags) keep their places.
    ct_ViewTP walk(mark);
    walk.SetPos(r);
    for (;;) {
      text->SetPos(walk.GetTextPos(), 1);
      const ct_TextPos at = text->GetPos();
      if (text->u_EndFlag != 0 || at.u_Seg != e.u_Seg || !(mark.GetTextPos() > at)) break;
      walk.SetPos(at);
      if (correction.GetLen() != 0 && text->Insert(at, correction.GetStr(), 1, 1, 0) != 0) correction.Delete(0, 1);
      text->SetPos(walk.GetTextPos(), 1);
      const ct_TextPos range = text->GetPos();
      const uint16_t before = text->GetRow(e.u_Seg).GetLen();
      // A pair goes from its 0x1C: the next character then stands there.
      const bool pair = range.i_Col > 0 && text->GetSegText(range.u_Seg)[range.i_Col - 1] == '\x1C';
      text->DeleteChar();
      if (text->GetRow(e.u_Seg).GetLen() == before) {
        // A character the text keeps (protected) is stepped over.
        text->SetPos(range, 1);
        if (text->Next(1) != 0 || text->u_EndFlag != 0) break;
        walk.SetPos(text->GetPos());
      } else {
        // The next character moved into the deleted one's place, also at
        // column 0, where the stream cannot stand before it.
        const ct_TextPos next{range.u_Seg, static_cast<int16_t>(pair ? range.i_Col - 1 : range.i_Col)};
        if (!text->IsValidPos(next)) break;
        walk.SetPos(next);
      }
    }
    if (correction.GetLen() != 0)
      text->Insert(mark.GetTextPos(), correction.GetStr(), static_cast<uint16_t>(correction.GetLen()), 1, 0);
  } else if (length == 0) {
    text->Delete(s, e, 0);
  } else {
    // The correction goes in before the word goes, so that a refused
    // insertion keeps the word; the mark stays behind the insertion.
    if (text->Insert(e, correction.GetStr(), static_cast<uint16_t>(length), 1, 0) != 0) text->Delete(s, e, 0);
  }
  text->EndEditStep();
}
