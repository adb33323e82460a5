// Find and replace from a text window: the six find commands, the replace
// command with its question and its count in the status bar, on the walk
// of windows/searchwalk.h and the run of windows/replacewalk.h.
#include <algorithm>
#include <string>

#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/txtrows.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/langservices.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "windows/replacewalk.h"
#include "windows/searchdlg.h"
#include "windows/searchprogress.h"
#include "windows/srchrepl.h"
#include "windows/wintext.h"

namespace {

// Where the question before a replacement was last closed, for the run.
int16_t g_QueryX = -1;
// A negative row means no place is known yet: Confirm then works one out from the cursor's line.
// The column is never worked out here and goes to the dialog as it stands.
int16_t g_QueryY = -1;
// The shared replacement buffer of ReplaceOne.
char g_Replacement[search::kReplaceBuffer] = {};

// The cursor behind the n characters from where it stands.
void MoveBehind(ct_Cursor& cursor, int32_t n) {
  // This moves the text's own stream position and leaves it behind the characters, so a caller
  // must not count on the old one. The count is narrowed to 16 bits and has to fit.
  ct_TxtRows* text = cursor.GetText();
  text->SetPos(cursor.GetTextPos(), 0);
  text->Advance(static_cast<int16_t>(n));
  cursor.SetPos(text->GetPos());
}

std::string FromScript(const char* s, int16_t script) {
  dusmora::Text t;
  t.Assign(s);
  ConvertFromScript(&t, script);
  return t.GetStr();
}

// The question before each replacement and the window's part in the run.
class WindowReplaceHost : public ct_ReplaceHost {
 public:
  explicit WindowReplaceHost(ct_WinText& w) : r_W(w) {}

  // Called with the match standing as the window's block. The match is repainted and scrolled into
  // view before the dialog opens, so the user sees what the question is about, and the answer goes
  // back to the run unchanged.
  int Confirm(char* buf, std::size_t cap) override {
    ct_WinText& w = r_W;
    w.InvalidateRange(w.o_Anchor, w.o_Cursor);
    w.PlaceViewAroundCursor();
    w.UpdateAfterCommand(0);
    w.PlaceCaret();
    ct_TxtRows* text = w.CursorText();
    ct_WinText::BlockText found;
    w.GetBlockText(found, 0);
    std::string shown = found.GetStr();
    // Only the copy shown in the dialog is converted; the text and the buffer in buf are not
    // touched here.
    if (text->i_MainScript != co_ReplaceParams.i_Lang) shown = FromScript(shown.c_str(), co_ReplaceParams.i_Lang);
    SendMessage(w.HWindow, UM_CURSORMOVED, 0, 0);
    if (g_QueryY < 0) {
      RECT r{};
      GetWindowRect(w.HWindow, &r);
      const int64_t lines = static_cast<int64_t>(w.o_Cursor.GetAbsLine()) - w.o_Top.GetAbsLine();
      g_QueryY = static_cast<int16_t>(std::clamp<int64_t>(r.top + w.u_LineHeight * lines, 0, INT16_MAX));
    }
    // Any search language other than the text's main script selects i_AltScript, whether or not it
    // equals that one.
    const int16_t question =
        text->i_MainScript == co_ReplaceParams.i_Lang ? text->i_MainScript : text->i_AltScript;
    ct_QueryReplaceDialog ask(&w, shown.c_str(), buf, cap, question, text->i_MainScript, &g_QueryX, &g_QueryY);
    const int answer = ask.Execute();
    // With these three answers the caret placed above is hidden again, as Replace had it before
    // the run, and the block is repainted. Any other answer leaves the caret as it is.
    if (answer == search::kYes || answer == search::kNo || answer == search::kAll) {
      w.HideCaretIfFocused();
      if (w.o_Block.u_State == engine::kSelRange) w.InvalidateRange(w.o_Block.o_Anchor, w.o_Block.o_End);
    }
    return answer;
  }
  // The block is the match.
  bool MatchIsFree(const ct_Cursor&, const ct_Cursor&) override { return r_W.IsBlockUnprotected() != 0; }
  // A replacement the user saw is a step of its own; those made without a
  // question end as one step, so one undo takes back a whole replace-all.
  void Replaced(bool asked) override {
    if (asked) r_W.UpdateAfterCommand(3);
  }
  // The reason is not kept, only the number, which Replace hands to ReportRun after the run.
  void Refused(search::Refusal) override { ++u_Refused; }
  void Busy(bool on) override {
    ct_MainFrame* frame = GetMainFrame();
    if (frame == nullptr) return;
    if (on)
      frame->BeginBusy();
    else
      frame->EndBusy();
  }

  uint32_t u_Refused = 0;

 private:
  ct_WinText& r_W;
};

}  // namespace

// ---- languages -------------------------------------------------------------------------

void ct_WinText::SearchLanguages(int16_t& b, int16_t& c) const {
  // Only a kDst window offers two different scripts; any other kind gets its main script in both
  // results.
  const ct_TxtRows* text = CursorText();
  b = text->i_MainScript;
  c = i_Kind == wintext::kDst ? text->i_AltScript : text->i_MainScript;
}

// ---- the walk --------------------------------------------------------------------------

int16_t ct_WinText::SearchOrigin(ct_MatchParams* params, ct_Cursor* cursor) {
  return static_cast<int16_t>(ct_SearchWalk(o_Block).SearchOrigin(*params, *cursor));
}

int16_t ct_WinText::StepSearchStart(ct_MatchParams* params, ct_Cursor* cursor, int16_t afterMark) {
  return static_cast<int16_t>(ct_SearchWalk(o_Block).StepSearchStart(*params, *cursor, afterMark ? 1 : 0));
}

int32_t ct_WinText::MatchAtCursor(ct_MatchParams* params, ct_Cursor* cursor) {
  // The walk reports to a progress display that lasts for this one call. Its stop flag is copied
  // to the window because the walk is gone on return and Search must tell a stopped search from a
  // failed one.
  wintext::ShownSearchProgress progress(o_View);
  ct_SearchWalk walk(o_Block, &progress);
  const int32_t n = walk.MatchAtCursor(*params, *cursor);
  u_SearchStopped = walk.b_Stopped;
  return n;
}

void ct_WinText::FindLastMatch(ct_MatchParams* params, const char* row, int16_t& pos, uint16_t& len) {
  ct_SearchWalk::FindLastMatch(*params, row, pos, len);
}

// ---- find ------------------------------------------------------------------------------

int16_t ct_WinText::Search(int16_t fromDialog, int16_t mark) {
  ct_SearchParams& p = co_SearchParams;
  BeginBusy();
  // The anchor keeps the starting place, since the calls below work on o_Cursor directly; a failed
  // search puts the cursor back from it.
  o_Anchor = o_Cursor;
  // Cleared here because MatchAtCursor, which sets it, is skipped when no start is found; a stop
  // left from an earlier search would otherwise be reported.
  u_SearchStopped = 0;
  const int16_t started = fromDialog ? SearchOrigin(&p, &o_Cursor) : StepSearchStart(&p, &o_Cursor, mark);
  // A missing start shares the path of a missing match through -1. A length of 0 still counts as
  // found.
  const int32_t n = started ? MatchAtCursor(&p, &o_Cursor) : -1;
  if (n >= 0) {
    PlaceCaret();
    // The order matters: the block is anchored while the cursor is at the start of the match, then
    // the cursor goes n characters on and the block is extended to it. For a match of 4 characters
    // the cursor ends up behind the fourth.
    if (mark) {
      StopMarking();
      AnchorBlock();
      MoveBehind(o_Cursor, n);
      ExtendBlock();
      if (o_KeyState.Start()) u_Marking = 1;
    }
    EndBusy();
    return 1;
  }
  o_Cursor = o_Anchor;
  EndBusy();
  // A search the user stopped says nothing about whether the pattern occurs, so it gets a status
  // text instead of the not-found message.
  if (u_SearchStopped) {
    if (ct_MainFrame* frame = GetMainFrame()) frame->SetStatusText(search::UiString(search::kStrSearchStopped).c_str(), 0, 0);
    return 0;
  }
  const std::string pattern = FromScript(p.co_Pattern.GetStr(), p.i_Lang);
  ct_MessageDialog message(this, search::kStrNotFound, pattern.c_str(), p.i_Lang);
  message.Execute();
  return 0;
}

int16_t ct_WinText::FindDialog() {
  int16_t b = 0, c = 0;
  SearchLanguages(b, c);
  // The 0 asks for the find form of the dialog; Replace passes 1 with the same dialog id.
  // Cancelling returns before marking or the cursor is touched.
  ct_SearchDialog dialog(this, dusmora::DialogIdFor(search::kSearchDialog), 0, &co_SearchParams, b, c);
  if (dialog.Execute() != IDOK) return 0;
  StopMarking();
  const int16_t r = Search(1, 0);
  UpdateAfterCommand(0);
  return r;
}

int16_t ct_WinText::FindAndMark() {
  int16_t b = 0, c = 0;
  SearchLanguages(b, c);
  ct_SearchDialog dialog(this, dusmora::DialogIdFor(search::kSearchDialog), 0, &co_SearchParams, b, c);
  if (dialog.Execute() != IDOK) return 0;
  StopMarking();
  const int16_t r = Search(1, 1);
  // Without a match there is nothing to mark, so the old block is cleared as well.
  if (r)
    PlaceViewAroundCursor();
  else
    ClearBlock(1);
  UpdateAfterCommand(0);
  return r;
}

namespace {

// The repeat commands search again with the last dialog's settings; a
// pattern that no longer compiles is refused rather than searched with.
bool CanRepeat() { return co_SearchParams.IsSet() && co_SearchParams.Compile() != 0; }

// Runs one repeated search upwards, the direction put back after it.
template <class F>
int16_t Upwards(F search) {
  // The direction is flipped, not set: 1 becomes 2 and 2 becomes 1, so after a search with 2 the
  // previous commands run with 1. The flip precedes search(), whose CanRepeat compiles the pattern
  // with the new direction, and is undone even when the repeat is refused.
  int16_t& direction = co_SearchParams.i_Direction;
  direction = direction == 2 ? 1 : 2;
  const int16_t r = search();
  direction = direction == 2 ? 1 : 2;
  return r;
}

}  // namespace

int16_t ct_WinText::FindNext() {
  if (!CanRepeat()) return 0;
  StopMarking();
  return Search(0, 0);
}

int16_t ct_WinText::FindNextAndMark() {
  if (!CanRepeat()) return 0;
  StopMarking();
  const int16_t r = Search(0, 1);
  if (r)
    PlaceViewAroundCursor();
  else
    ClearBlock(1);
  return r;
}

int16_t ct_WinText::FindPrevious() {
  return Upwards([this] { return FindNext(); });
}

int16_t ct_WinText::FindPreviousAndMark() {
  return Upwards([this] { return FindNextAndMark(); });
}

// ---- replace ---------------------------------------------------------------------------

int16_t ct_WinText::ReplaceOne(int16_t recompute) {
  // Without recompute the text left in g_Replacement by an earlier call is used again.
  if (recompute && !co_ReplaceParams.CopyReplacement(g_Replacement, sizeof g_Replacement)) return 0;
  if (o_Block.u_State != engine::kSelRange) return 0;
  // A block can be marked backwards, while the replacement needs its range in text order. A block
  // across two parts is refused below.
  const bool reversed = o_Block.o_Anchor > o_Block.o_End;
  const ct_ViewTP& from = reversed ? o_Block.o_End : o_Block.o_Anchor;
  const ct_ViewTP& to = reversed ? o_Block.o_Anchor : o_Block.o_End;
  if (from.u_Part != to.u_Part) return 0;
  // The terminator is forced before the length is taken, so the length is at most one less than
  // the buffer.
  g_Replacement[sizeof g_Replacement - 1] = '\0';
  const auto n = static_cast<uint16_t>(std::char_traits<char>::length(g_Replacement));
  // A refused replacement leaves the block standing. The block is cleared only afterwards because
  // from and to refer to its ends.
  if (!ct_ReplaceRun::ReplaceText(*from.GetText(), from.GetTextPos(), to.GetTextPos(), g_Replacement, n)) return 0;
  o_Block.Clear();
  UpdateAfterCommand(3);
  return 1;
}

namespace {

std::string CountText(uint32_t replacements, uint32_t matches) {
  // The matches come first although they are the second parameter: CountText(3, 5) starts with 5
  // and gives 3 as the replacements.
  return std::to_string(matches) + search::UiString(search::kStrFound) + std::to_string(replacements) +
         search::UiString(search::kStrReplacementsMade);
}

}  // namespace

void ct_WinText::ReportReplacements(uint32_t replacements, uint32_t matches) {
  const std::string text = CountText(replacements, matches);
  UpdateAfterCommand(0);
  // SendMessage returns only after the window has handled the message, so the count is written to
  // the status bar last.
  SendMessage(HWindow, UM_CURSORMOVED, 0, 0);
  if (ct_MainFrame* frame = GetMainFrame()) frame->SetStatusText(text.c_str(), 0, 0);
}

namespace {

// The count, with the replacements refused for their length and a run the
// user stopped.
void ReportRun(const ct_ReplaceRun& run, uint32_t refused) {
  // ReportReplacements has already shown the plain count; only a refusal or a stop needs the
  // longer text, which replaces it.
  if (refused == 0 && !run.Stopped()) return;
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  std::string text = CountText(run.u_Replacements, run.u_Matches);
  if (refused != 0) text += search::UiString(search::kStrRefused) + std::to_string(refused);
  if (run.Stopped()) text += " " + search::UiString(search::kStrSearchStopped);
  frame->SetStatusText(text.c_str(), 0, 0);
}

}  // namespace

int16_t ct_WinText::Replace() {
  ct_ReplaceParams& p = co_ReplaceParams;
  ct_Cursor start(o_Cursor);
  auto backToStart = [&] {
    // The run may have edited the text since this copy was taken, so it is normalized before it
    // becomes the cursor again.
    start.Normalize();
    o_Cursor = start;
    ClearBlock(1);
    UpdateAfterCommand(0);
  };
  int16_t b = 0, c = 0;
  SearchLanguages(b, c);
  ct_SearchDialog dialog(this, dusmora::DialogIdFor(search::kSearchDialog), 1, &p, b, c);
  if (dialog.Execute() != IDOK) {
    backToStart();
    ReportReplacements(0, 0);
    return 0;
  }
  StopMarking();
  WindowReplaceHost host(*this);
  wintext::ShownSearchProgress progress(o_View);
  // The run is handed the window's cursor, anchor and block, which Confirm and MatchIsFree then
  // read through the host.
  ct_ReplaceRun run(p, o_Cursor, o_Anchor, o_Block, host, &progress);
  if (!run.Walk().SearchOrigin(p, o_Cursor)) {
    backToStart();
    ReportReplacements(0, 0);
    return 0;
  }
  HideCaretIfFocused();
  const int done = run.Run();
  progress.Stop();
  // An unfinished run leaves the cursor where it got to instead of returning to the start, and
  // still reports what was done so far.
  if (!done) {
    ReportReplacements(run.u_Replacements, run.u_Matches);
    ReportRun(run, host.u_Refused);
    if (p.i_Scope == 2 && o_KeyState.Start()) u_Marking = 1;
    UpdateAfterCommand(0);
    return 0;
  }
  backToStart();
  PlaceCaret();
  ReportReplacements(run.u_Replacements, run.u_Matches);
  // This must follow ReportReplacements, whose status text would otherwise overwrite the refusals.
  ReportRun(run, host.u_Refused);
  return 1;
}

// ---- responses -------------------------------------------------------------------------

void ct_WinText::UMFindDialog(TMessage& msg) { msg.Result = FindDialog(); }
void ct_WinText::UMFindNext(TMessage& msg) { msg.Result = FindNext(); }
void ct_WinText::UMFindMark(TMessage& msg) { msg.Result = FindAndMark(); }
void ct_WinText::UMFindNextMark(TMessage& msg) { msg.Result = FindNextAndMark(); }
void ct_WinText::UMFindPrevious(TMessage& msg) { msg.Result = FindPrevious(); }
void ct_WinText::UMFindPreviousMark(TMessage& msg) { msg.Result = FindPreviousAndMark(); }
void ct_WinText::UMReplaceDialog(TMessage& msg) { msg.Result = Replace(); }

// Entries are appended, so those already in the list stay. Each handler passes its command's 1 or
// 0 back as the message result.
void ct_WinText::AddSearchResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(WM_FIRST + UM_FINDDIALOG, &ct_WinText::UMFindDialog),
      Response(WM_FIRST + UM_FINDNEXT, &ct_WinText::UMFindNext),
      Response(WM_FIRST + UM_FINDMARK, &ct_WinText::UMFindMark),
      Response(WM_FIRST + UM_FINDNEXTMARK, &ct_WinText::UMFindNextMark),
      Response(WM_FIRST + UM_FINDPREVIOUS, &ct_WinText::UMFindPrevious),
      Response(WM_FIRST + UM_FINDPREVIOUSMARK, &ct_WinText::UMFindPreviousMark),
      Response(WM_FIRST + UM_REPLACEDIALOG, &ct_WinText::UMReplaceDialog),
  });
}
