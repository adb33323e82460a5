// The formatting-code check of the target window: each segment of the view
// against the source window's segment of the same place, stopping at the
// first finding the translator does not ignore; the next run starts at that
// segment again.
#include "translation/windst_check.h"

#include <string>

#include "app/commands.h"
#include "app/documents.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/rowitems.h"
#include "engine/txtrows.h"
#include "engine/viewpos.h"
#include "kelbrin/stred.h"
#include "kelbrin/subst.h"
#include "platform/dusmora/project.h"
#include "platform/owl/application.h"
#include "platform/owl/module.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "translation/tagrules.h"
#include "translation/tagspaces.h"
#include "translation/termedit.h"
#include "translation/viewparts.h"
#include "translation/windst.h"
#include "translation/windst_checkdlg.h"
#include "translation/wintexts.h"
#include "windows/winsync.h"

using namespace fmtcheck;

namespace {

constexpr unsigned kProgressFormat = 50;
constexpr unsigned kCaption = 51;
constexpr unsigned kComplete = 52;

// The window's own steps of its spell-check run.
class ct_WindowSpelling : public ct_CheckSpelling {
 public:
  int16_t Begin(ct_WinText& window) override { return window.BeginSpelling(); }
  int16_t Segment(ct_WinText& window, ct_ViewTP* start, int16_t* context) override {
    return window.SpellSegment(start, context);
  }
  int16_t End(ct_WinText& window) override { return window.EndSpelling(); }
};

// Borrowed, not owned: whoever sets it keeps the object alive until it is replaced. Null means the
// static default in Spelling() is used.
ct_CheckSpelling* g_Spelling = nullptr;

// Only space, tab and newline count; a carriage return or a no-break space ends a white stretch in
// CorrectSpaces.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Every delimiter pair goes, its content stays; nested pairs too, as each
// search starts again at the replacement.
void StripDelimiters(ct_WinDst::CheckCopy& copy, ct_SubstExpr& pair) {
  if (copy.GetLen() == 0) return;
  ct_StrEd editor;
  editor.Assign(&copy);
  editor.SetSearch(&pair, 1);
  editor.ReplaceAllRecursive();
}

}  // namespace

namespace fmtcheck {
ct_CheckSpelling& Spelling() {
  static ct_WindowSpelling own;
  return g_Spelling != nullptr ? *g_Spelling : own;
}
void SetSpelling(ct_CheckSpelling* steps) { g_Spelling = steps; }
}  // namespace fmtcheck

// ---- options -------------------------------------------------------------------------------

void ct_WinDst::CMFormatCheckOptions(TMessage&) {
  TModule* module = GetApplication();
  if (module == nullptr) return;
  const int result =
      module->ExecDialog(new ct_FormatCheckDialog(this, &b_CheckOptions, &i_DecimalChoice, &i_ThousandsChoice));
  if (result != kStart) return;
  // Without this option the run starts from the stored check position, which is the segment of the
  // last stop, or the start of the view after a complete run.
  if ((b_CheckOptions & kFromCursor) != 0) {
    o_CheckPos.u_Segment = o_Cursor.GetTextPos().u_Seg;
    o_CheckPos.u_Part = viewparts::IndexOf(o_View, o_Cursor.u_Part);
  }
  TMessage run(HWindow, WM_COMMAND, CM_FORMATCHECK, 0);
  CMFormatCheck(run);
}

void ct_WinDst::CMFormatCheck(TMessage&) { RunFormatCheck(); }

// ---- the run -------------------------------------------------------------------------------

bool ct_WinDst::RunFormatCheck() {
  // Each pattern keeps what stands between its two delimiters (#0) and drops the delimiters. Which
  // pair applies is chosen for each segment from the text's control mode.
  ct_SubstExpr markupPair("\x9B#0\x8B", "#0", 0, 1, 0, 0);
  ct_SubstExpr controlPair("\x10#0\x11", "#0", 0, 1, 0, 0);
  // The tags are always compared; the dialog cannot switch them off.
  b_CheckOptions |= kTags;
  // The flags are read once here, so a change to b_CheckOptions during the run takes effect only
  // in the next one.
  const uint8_t options = b_CheckOptions;
  ct_TagRuleSet& rules = *ct_TagRuleSet::TheRules();
  rules.Load(GetProjectSettings().GetFormatName());
  const bool spelling = (options & kSpelling) != 0;
  // Nothing has been opened or shown yet, so this return needs no clean-up and leaves the check
  // position as it was.
  if (spelling && Spelling().Begin(*this) == 0) return false;

  ct_ViewSeg pos(o_View);
  const uint16_t part = viewparts::HandleOf(o_View, o_CheckPos.u_Part);
  // A stored part index that names no text of the view leaves pos where its constructor put it. A
  // stored segment 0 is raised to 1, since segments count from 1.
  if (part != 0) {
    pos.u_Part = part;
    pos.u_Segment = o_CheckPos.u_Segment != 0 ? o_CheckPos.u_Segment : 1;
  }
  pos.Normalize();

  uint16_t counter = 0;
  const std::string format = transwin::LoadText(kProgressFormat);
  const int32_t total = static_cast<int32_t>(o_View.GetSegmentCount());
  ct_MainFrame* frame = GetMainFrame();
  // The progress display gets the address of counter, so the variable must live until
  // StopProgress.
  if (frame != nullptr) frame->StartProgress(&counter, 0, total, format.c_str());
  BeginBusy();

  int16_t context = 0;
  bool stopped = false;
  for (;;) {
    // Tests the count before raising it, so messages are pumped at the first segment and then at
    // each 64th after it (0, 64, 128).
    if (counter++ % 64 == 0) PumpTimerMessages();
    const uint16_t s = pos.u_Segment;
    const uint16_t partIndex = viewparts::IndexOf(o_View, pos.u_Part);
    // Segment in the low word, part index in the high word: segment 7 of part 2 gives 2 * 65536 +
    // 7 = 131079. The index is sent instead of the handle, which belongs to this window's view.
    const LPARAM at = MAKELONG(s, partIndex);
    // Both windows answer through the same exchange string. It is emptied before each request so
    // that an unanswered one yields an empty text, not the previous one, and the source is copied
    // out before the target is asked for.
    ExchangeText().clear();
    SendToSet(kSetMaskSrc, UM_GETTEXTATPOS, 1, at);
    CheckCopy source;
    source.Assign(ExchangeText().c_str());
    ExchangeText().clear();
    SendMessage(HWindow, UM_GETTEXTATPOS, 1, at);
    CheckCopy target;
    target.Assign(ExchangeText().c_str());
    ct_TxtRows& text = *o_View.GetText(pos.u_Part);
    // Set anew for each segment because the view's parts can differ in language.
    rules.i_TextLang = text.i_MainScript;
    ct_SubstExpr& pair = text.u_CtrlMode != 0 ? controlPair : markupPair;
    StripDelimiters(source, pair);
    StripDelimiters(target, pair);

    // A segment with no source text is passed over without any check, even when the target holds
    // text.
    if (source.GetLen() != 0) {
      o_Cursor.SetPartPos(pos.u_Part, s, 0);
      const ct_SegRef ref{s, partIndex};
      const int autoCorrect = (options & kAutoCorrect) != 0 ? 1 : 0;
      // The first failing check ends the chain. Spaces come first, because an automatic correction
      // also changes the target copy that the tag and number checks then read.
      bool ok = true;
      if (ok && (options & kSpaceBefore) != 0) ok = CheckSpaces(source, target, 1, autoCorrect, ref);
      if (ok && (options & kSpaceAfter) != 0) ok = CheckSpaces(source, target, 0, autoCorrect, ref);
      if (ok) ok = CheckTags(source, target);
      if (ok && (options & kNumbers) != 0) ok = CheckNumbers(source, target, i_DecimalChoice, i_ThousandsChoice);
      if (ok && spelling) {
        ct_ViewTP start(o_View);
        start.SetPart(pos.u_Part);
        start.SetPos(ct_TextPos{s, 0});
        ok = Spelling().Segment(*this, &start, &context) != 0;
      }
      if (ok && (options & kTerminology) != 0) {
        // The term check starts from this window's cursor, so it is put back to the segment's
        // start before the source window is synchronised to it and then asked to check.
        o_Cursor.SetPartPos(pos.u_Part, s, 0);
        i_CheckShift = 0;
        i_CheckCtrl = 0;
        SendToSet(kSetMaskSrc, UM_SYNCPARTNER, winsync::kCodeIfOther, MAKELONG(o_Cursor.GetTextPos().u_Seg, partIndex));
        HideCaretIfFocused();
        ok = SendToSet(kSetMaskSrc, UM_CHECKTERM, 1, 1) != 0;
        ClearBlock(1);
        PlaceCaret();
        // A term question ends the frame's busy state and progress display
        // for itself; the run that goes on shows them again.
        if (ok && frame != nullptr) {
          frame->StartProgress(&counter, 0, total, format.c_str());
          frame->BeginBusy();
          SetBusyFlag(1);
        }
      }
      if (!ok) {
        stopped = true;
        break;
      }
    }
    // An answer may have let edits through: stay on a segment that exists.
    pos.Normalize();
    if (pos.Next(0) == 0) break;
  }

  EndBusy();
  if (frame != nullptr) frame->StopProgress();
  // Reached only when Begin succeeded, so each opened speller is closed once, whether the run
  // stopped or completed.
  if (spelling) Spelling().End(*this);
  UpdateAfterCommand(0);
  if (stopped) {
    o_Cursor.SetPartPos(pos.u_Part, pos.u_Segment, 0);
    CursorRowToTop();
    UpdateAfterCommand(0);
    o_CheckPos.u_Segment = pos.u_Segment;
    o_CheckPos.u_Part = viewparts::IndexOf(o_View, pos.u_Part);
  } else {
    rules.Clear();
    MessageBox(HWindow, transwin::LoadText(kComplete).c_str(), transwin::LoadText(kCaption).c_str(),
               MB_OK | MB_ICONINFORMATION);
    // Back to the start of the view, so the next run begins anew instead of at the end.
    pos.First();
    o_CheckPos.u_Segment = pos.u_Segment;
    o_CheckPos.u_Part = viewparts::IndexOf(o_View, pos.u_Part);
  }
  SendMessage(HWindow, UM_CURSORMOVED, 0, 0);
  return !stopped;
}

// ---- the checks ----------------------------------------------------------------------------

bool ct_WinDst::CheckSpaces(CheckCopy& source, CheckCopy& target, int before, int autoCorrect, const ct_SegRef& pos) {
  const ct_SpaceRuns runs = ct_SpaceRuns::Of(source, target, before);
  if (runs.Equal()) return true;
  // A text that refuses the correction (write-protected) gets the warning
  // as if there were no auto-correction.
  if (autoCorrect == 0 || !CorrectSpaces(pos, runs.co_Source, before)) {
    MessageBox(HWindow, source.GetStr(), transwin::LoadText(kCaption).c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  // CorrectSpaces has changed the window's text; the copy must follow, or the later checks would
  // compare the old spacing.
  runs.Correct(target, before);
  UpdateAfterCommand(0);
  return true;
}

bool ct_WinDst::CorrectSpaces(const ct_SegRef& pos, const CheckCopy& run, int before) {
  ct_TxtRows* text = o_View.GetText(viewparts::HandleOf(o_View, pos.u_Part));
  const uint16_t s = pos.u_Segment;
  // Refusing here makes CheckSpaces show its warning instead. Segment numbers run from 1 to
  // GetSegCount().
  if (text == nullptr || s == 0 || s > text->GetSegCount() || text->u_ReadOnly != 0) return false;
  const char open = text->u_CtrlMode != 0 ? '\x10' : '\x9B';
  const char close = text->u_CtrlMode != 0 ? '\x11' : '\x8B';
  // Fetched again at each use, so that reads after a Delete see the row as it now is.
  auto row = [&]() -> const ct_Row& { return text->GetRow(s); };
  auto isMarker = [&](uint16_t c) { return (row().GetAttr(c) & engine::kAttrMarker) != 0; };
  auto isDelimiter = [&](char c) { return c == open || c == close; };
  // The segment's characters end in front of its closing marker.
  uint16_t end = row().GetLen();
  while (end > 0 && isMarker(static_cast<uint16_t>(end - 1))) --end;

  // The stretch at the segment's start (or end) made of white characters
  // and delimiters: its white characters go, its delimiters stay, and the
  // source's run goes where the white run now begins.
  uint16_t from = 0;
  // The stretch is the half-open range from..to: column from belongs to it, column to does not.
  uint16_t to = 0;
  if (before) {
    while (to < end && !isMarker(to) && (IsWhite(row().GetText()[to]) || isDelimiter(row().GetText()[to]))) ++to;
  } else {
    from = to = end;
    while (from > 0 && !isMarker(static_cast<uint16_t>(from - 1))) {
      const char c = row().GetText()[from - 1];
      // A white character behind a font prefix belongs to that pair.
      const bool prefixed = from >= 2 && row().GetText()[from - 2] == '\x1C';
      if (!(IsWhite(c) || isDelimiter(c)) || prefixed) break;
      --from;
    }
  }

  // A filter with bit 1 set is narrowed to that bit alone (3 becomes 1), otherwise it stays as it
  // is; the tag filter does the same with bit 2 (3 becomes 2).
  const uint8_t marker = (text->u_MarkerFilter & 1) != 0 ? 1 : text->u_MarkerFilter;
  const uint8_t tag = (text->u_TagFilter & 2) != 0 ? 2 : text->u_TagFilter;
  termedit::ct_FilterScope filters(*text, marker, tag);
  // Protection is lifted for the edits and put back below. Failures therefore go through done and
  // break; a return in between would leave the text unprotected.
  const uint8_t mask = text->u_ProtectedMask;
  text->u_ProtectedMask = 0;
  bool done = true;
  uint16_t kept = to;
  // Runs from the back so that a deletion does not shift the columns still to be visited. c is one
  // past the column, which lets the unsigned count stop at from = 0.
  for (uint16_t c = to; c > from; --c) {
    const uint16_t col = static_cast<uint16_t>(c - 1);
    if (!IsWhite(row().GetText()[col])) continue;
    const ct_TextPos at{s, static_cast<int16_t>(col)};
    if (text->Delete(at, ct_TextPos{s, static_cast<int16_t>(col + 1)}, 0) == 0) {
      done = false;
      break;
    }
    --kept;
  }
  if (done && run.GetLen() != 0) {
    // At the end, "Text", two spaces and a closing delimiter give from 4 and to 7. Both spaces go,
    // kept drops to 5, and the run is inserted at 5, behind the delimiter. At the start it goes to
    // column 0, in front of any delimiter that stayed.
    const uint16_t insertAt = before ? 0 : kept;
    done = text->Insert(ct_TextPos{s, static_cast<int16_t>(insertAt)}, run.GetStr(),
                        static_cast<uint16_t>(run.GetLen()), 1, 0) != 0;
  }
  text->u_ProtectedMask = mask;
  return done;
}

bool ct_WinDst::CheckTags(CheckCopy& source, CheckCopy& target) {
  // The rule set takes the target first, the reverse of this method's order. It uses the rules and
  // language RunFormatCheck put into the shared set, so it belongs inside a run.
  return ct_TagRuleSet::TheRules()->CheckTags(target, source, HWindow);
}

bool ct_WinDst::CheckNumbers(CheckCopy& source, CheckCopy& target, int decimal, int thousands) {
  return ct_TagRuleSet::TheRules()->CheckNumbers(target, source, decimal, thousands, HWindow);
}
