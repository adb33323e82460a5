// The target window's term work: the marked term under the caret, taking a
// translation from the dictionary window or the terminology program, the
// per-term answers of the source window's runs and the term pairs sent.
#include "translation/windst.h"

#include "app/documents.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "kelbrin/charstr.h"
#include "platform/dusmora/langservices.h"
#include "platform/win/user.h"
#include "translation/termedit.h"
#include "translation/termlink.h"
#include "translation/viewparts.h"
#include "translation/wintexts.h"

using namespace engine;
using termedit::ct_FilterScope;

namespace {

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x80) != 0; }

std::string Converted(const std::string& text, int16_t script) {
  dusmora::Text t;
  t.Assign(text.c_str());
  ConvertForScript(&t, script);
  return t.GetStr();
}

}  // namespace

// The exchange text is overwritten only when a word is found and wantText is set; otherwise it
// keeps what the caller put there.
bool ct_WinDst::WordAtCursor(ct_TextPos& start, ct_TextPos& end, bool wantText) {
  std::string word;
  if (!termedit::WordAt(*CursorText(), o_Cursor.GetTextPos(), start, end, wantText ? &word : nullptr)) return false;
  if (wantText) ExchangeText() = word;
  return true;
}

// The term arrives in the exchange text and is copied out before anything else runs. With mark
// set, termedit::ApplyTerm gets a null translation; otherwise it gets the first lookup answer,
// cleaned, and an empty string when there are no answers. Later answers are ignored.
void ct_WinDst::ApplyTerm(LPARAM segPos, bool mark) {
  uint16_t s = 0;
  ct_TxtRows* text = TextOf(segPos, &s);
  if (text == nullptr) return;
  const std::string term = ExchangeText();
  if (mark) {
    termedit::ApplyTerm(*text, s, term, nullptr);
    return;
  }
  const std::vector<std::string> answers = ct_TermLink::Get().LookupAnswers();
  ct_TermLink::Text first;
  first.Assign(answers.empty() ? "" : answers.front().c_str());
  ct_TermLink::CleanHit(first);
  const std::string translation = first.GetStr();
  termedit::ApplyTerm(*text, s, term, &translation);
}

// Replaces the word under the caret by the dictionary's translation. With letter 0 the word itself
// is the request, otherwise the hit letter is. Returns 0 with the text untouched when there is no
// word or the dictionary does not answer 1.
int ct_WinDst::TakeDictionaryWord(char letter) {
  ct_TextPos start{}, end{};
  if (!WordAtCursor(start, end, letter == 0)) return 0;
  if (letter != 0) {
    ExchangeText() = std::string(1, letter);
  } else if (ExchangeText().size() == 1) {
    // A single character would be taken for a hit letter, so the word "a" is sent as "a " with a
    // blank.
    ExchangeText() += ' ';  // not a hit letter
  }
  // The exchange text carries the request out and the answer back, so the answer is copied before
  // another call can reuse it.
  if (SendToSet(kSetMaskDic, UM_DICTTRANSLATION, 0, 0) != 1) return 0;
  std::string translation = ExchangeText();
  ct_TxtRows& text = *CursorText();
  std::string deleted;
  {
    // GetText and DeleteRange are given just the end of the range and begin at the current
    // position, which is why SetPos stands before each. The old word is read before it goes
    // because its capitals decide the case of the new one.
    ct_FilterScope filters(text, termedit::kMarkersShown, termedit::kTagsHidden);
    text.SetPos(start, 1);
    ct_TxtRows::Text got;
    text.GetText(end, got, 0, 0);
    deleted = got.GetStr();
    text.SetPos(start, 1);
    text.DeleteRange(end);
  }
  // Shift takes precedence over the capitals rule. That rule applies only if neither script is -1
  // or positive: with both at 0, replacing "HAUS" by "house" gives "HOUSE".
  if (ShiftDown()) {
    termedit::ToggleFirstCase(translation, text.i_MainScript);
  } else if (!(text.i_MainScript == -1 || text.i_MainScript > 0 || text.i_AltScript == -1 || text.i_AltScript > 0) &&
             termedit::AllCapitals(deleted)) {
    termedit::ToCapitals(translation, text.i_MainScript);
  }
  // Where the word stood: the characters before it did not move.
  const ct_TextPos behind = InsertAt(text, start, translation);
  o_Cursor.SetPos(behind);
  return 1;
}

// Unlike TakeDictionaryWord, this needs a hit letter and no word under the caret, and it deletes
// nothing: the entry goes in at the caret.
int ct_WinDst::InsertDictionaryWord(char letter) {
  if (letter == 0) return 0;
  ExchangeText() = std::string(1, letter);
  if (SendToSet(kSetMaskDic, UM_DICTTRANSLATION, 0, 0) != 1) return 0;
  std::string entry = ExchangeText();
  // Shift flips the first character alone: "Haus" becomes "haus" and "haus" becomes "Haus".
  if (ShiftDown() && !entry.empty()) {
    const char upper = ToUpper(entry[0]);
    entry[0] = upper == entry[0] ? ToLower(entry[0]) : upper;
  }
  ct_TxtRows& text = *CursorText();
  const ct_TextPos at = o_Cursor.GetTextPos();
  if (entry.empty()) return 0;
  if (text.Insert(at, entry.c_str(), static_cast<uint16_t>(entry.size()), 1, 0) == 0) return 0;
  o_Cursor.SetPos(text.Advance(at, static_cast<uint32_t>(entry.size())));
  return 1;
}

// Makes room for the term chosen in the link, then inserts it. A word under the caret is replaced
// first of all, then a selected range; failing both, the window is sent UM_DELETEWORD.
void ct_WinDst::InsertChosenTerm() {
  ct_TxtRows& text = *CursorText();
  ct_TextPos start{}, end{};
  ct_TextPos at = o_Cursor.GetTextPos();
  if (WordAtCursor(start, end, false)) {
    ct_FilterScope filters(text, termedit::kMarkersShown, termedit::kTagsHidden);
    text.SetPos(start, 1);
    text.DeleteRange(end);
    at = start;
  } else if (o_Block.u_State == kSelRange) {
    DeleteBlock(0);
    // Deleting can move the caret, so the position is read again afterwards rather than kept from
    // before.
    at = o_Cursor.GetTextPos();
  } else {
    SendMessage(HWindow, UM_DELETEWORD, 0, 0);
    at = o_Cursor.GetTextPos();
  }
  const std::string chosen = ct_TermLink::Get().ChosenTerm();
  o_Cursor.SetPos(InsertAt(text, at, chosen));
  UpdateAfterCommand(0);
}

// Returns 2 when the segment holds one of the answers, 1 when the term passes without a question
// or the user says yes, 3 for a no to the question about a term without answers, and 0 for a no to
// the question about a missing translation. A segment outside 1 to GetSegCount also gives 0.
int ct_WinDst::CheckTerm(LPARAM segPos) {
  uint16_t s = 0;
  ct_TxtRows* text = TextOf(segPos, &s);
  if (text == nullptr || s == 0 || s > text->GetSegCount()) return 0;
  const std::string term = ExchangeText();
  const std::vector<std::string> answers = ct_TermLink::Get().LookupAnswers();
  const uint16_t part = viewparts::HandleOf(o_View, HIWORD(static_cast<DWORD>(segPos)));
  // i_CheckCtrl sends a term down this path even when it has answers. Without i_CheckShift the
  // term passes unasked.
  if (answers.empty() || i_CheckCtrl) {
    if (!i_CheckShift) return 1;
    o_Cursor.SetPartPos(part, s, 0);
    SendMessage(HWindow, UM_SHOWPOSITION, 0, 0);
    return transwin::AskAboutTerm(HWindow, 82, term, 27) == IDYES ? 1 : 3;
  }
  for (const std::string& answer : answers) {
    ct_TermLink::Text clean;
    clean.Assign(answer.c_str());
    ct_TermLink::CleanHit(clean);
    // One match is enough. An answer that is empty after cleaning also counts as found, so no
    // question is asked for it.
    if (clean.GetLen() == 0 || termedit::SegmentHolds(*text, s, clean.GetStr())) return 2;
  }
  // Not found: the run's busy state ends for the question.
  SetBusyFlag(0);
  if (ct_MainFrame* frame = GetMainFrame()) {
    frame->EndBusy();
    frame->StopProgress();
  }
  // Marking starts at the segment's first column and runs to its end, so the user sees the whole
  // segment selected while the question stands.
  o_Cursor.SetPartPos(part, s, 0);
  StartMarking(0);
  SegmentEnd(0);
  if (!o_KeyState.Start()) StopMarking();
  PlaceViewAroundCursor();
  UpdateAfterCommand(0);
  SendToSet(kSetMaskSrc, UM_SYNCPARTNER, winsync::kCodeTopSkip, CursorSegPos());
  // The messages before this may have reused the exchange text, so the term is put back for the
  // dictionary's lookup.
  ExchangeText() = term;
  SendToSet(kSetMaskDic, UM_DICTLOOKUP, 0, 0);
  const int answer = transwin::AskAboutTerm(HWindow, 28, term, 27) == IDYES ? 1 : 0;
  HideCaretIfFocused();
  return answer;
}

// The exchange text is cleared before each request: if a window leaves it alone, the result is
// empty and not the word of an earlier request. If either side is empty, nothing is sent.
void ct_WinDst::AddTermPair() {
  ExchangeText().clear();
  SendToSet(kSetMaskSrc, UM_GETWORDATCURSOR, 0, 0);
  std::string source = ExchangeText();
  ExchangeText().clear();
  SendMessage(HWindow, UM_GETWORDATCURSOR, 0, 0);
  std::string target = ExchangeText();
  source = termedit::OneLine(source);
  target = termedit::OneLine(target);
  if (source.empty() || target.empty()) return;
  const std::string reference = termedit::Reference(CursorText()->o_Name.GetStr(), o_Cursor.GetTextPos().u_Seg);
  ct_TermLink::Get().SendTermPair(source.c_str(), target.c_str(), reference.c_str());
  const ct_TxtRows& text = *CursorText();
  // The conversion serves the status line alone; the pair has already gone out with the target
  // word as it was read.
  const std::string shown =
      text.i_MainScript != text.i_AltScript ? Converted(target, text.i_MainScript) : target;
  const std::string status = transwin::LoadText(47) + source + " - " + shown;
  if (ct_MainFrame* frame = GetMainFrame()) frame->SetStatusText(status.c_str(), 0, text.i_MainScript);
}
