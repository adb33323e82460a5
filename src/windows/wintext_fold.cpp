// Folding segments by search: the fold command with its dialog and the
// command that shows every segment again, on the fold run of
// windows/foldwalk.h.
#include "app/commands.h"
#include "engine/txtrows.h"
#include "platform/dusmora/dialogs.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"
#include "windows/folddlg.h"
#include "windows/foldwalk.h"
#include "windows/searchprogress.h"
#include "windows/srchrepl.h"
#include "windows/wintext.h"

// Folds segments by the dialog's search or shows them all again, both through ct_FoldWalk on
// o_View. FoldSegments ends marking and hides the caret before FoldMatches changes what is shown,
// then moves the cursor off folded segments before it scrolls and repaints. A completed run is
// followed by Rewrap.
int16_t ct_WinText::FoldSegments() {
  int16_t b = 0, c = 0;
  SearchLanguages(b, c);
  const auto ext = CursorText()->o_Name.GetExt();
  ct_FoldDialog dialog(this, dusmora::DialogIdFor(search::kFoldDialog), ext.GetStr(), b, c);
  if (dialog.Execute() != IDOK) return 0;
  StopMarking();
  HideCaretIfFocused();
  const HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
  const int16_t r = FoldMatches();
  o_Cursor.Normalize();  // off a segment just folded
  EnsureCursorVisible();
  Redraw();
  UpdateAfterCommand(0);
  SetCursor(before);
  PlaceCaret();
  return r;
}

int16_t ct_WinText::FoldMatches() {
  // Unless earlier folding is to be kept, the search starts with every segment shown. The 0 leaves
  // repainting to FoldSegments, which does it once at the end.
  if (!co_FoldParams.b_KeepFolding) RemoveFolding(0);
  wintext::ShownSearchProgress progress(o_View);
  ct_FoldWalk walk(o_View, o_Block, &progress);
  // A run that answers 0 skips Rewrap, but the earlier folding may already be gone.
  if (!walk.FoldMatches(co_FoldParams)) return 0;
  progress.Stop();
  Rewrap(u_LineBreak, 0, 1, 0);
  return 1;
}

void ct_WinText::FoldRange(ct_ViewSeg from, ct_ViewSeg to) { ct_FoldWalk::FoldRange(from, to); }

int16_t ct_WinText::RemoveFolding(int16_t repaint) {
  BeginBusy();
  ct_FoldWalk::ShowAll(o_View);
  EndBusy();
  Rewrap(u_LineBreak, 0, 1, 1);
  if (repaint) {
    UpdateAfterCommand(0);
    Redraw();
  }
  return 1;
}

void ct_WinText::CMFoldSegments(TMessage& msg) { msg.Result = FoldSegments(); }

void ct_WinText::CMRemoveFolding(TMessage& msg) { msg.Result = RemoveFolding(1); }

void ct_WinText::AddFoldResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(CM_FIRST + CM_FOLDSEGMENTS, &ct_WinText::CMFoldSegments),
      Response(CM_FIRST + CM_REMOVEFOLDING, &ct_WinText::CMRemoveFolding),
  });
}
