// Terminology creation in the source window: every word of the view that
// is not part of a known term, collected once each, then sorted and saved
// by the translator in the Create Terminology dialog.
#include <string>

#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "engine/rowitems.h"
#include "platform/dusmora/filedlg.h"
#include "platform/dusmora/project.h"
#include "platform/win/user.h"
#include "translation/termcreate.h"
#include "translation/winsrc.h"
#include "translation/wintexts.h"

namespace {

constexpr unsigned kStrProgress = 37;     // "Creating Terminology: %d %% done."
constexpr unsigned kStrCreated = 38;      // "Terminology created."
constexpr unsigned kStrDictionary = 39;   // "Dictionary (*.vlq)"
constexpr unsigned kStrCommonTitle = 46;  // "Dictionary with Common Terminology"
constexpr WORD kCommandDictionaryView = 455;

// The words of segment s that are not part of a known term.
void CollectWords(ct_TxtRows& text, uint16_t s, transwin::TermWords& words) {
  const ct_WinText::ServiceFilters filters(text);
  text.SetPos(ct_TextPos{s, 0}, 1);
  while (text.u_EndFlag == 0 && text.GetPos().u_Seg == s) {
    const ct_TextPos start = text.GetPos();
    if ((text.GetAttr(start) & engine::kAttrHit) != 0) {
      text.WordRight(0);
      continue;
    }
    const uint16_t endFlag = text.WordRight(0) != 0 ? text.u_EndFlag : 0;
    const ct_TextPos end = text.GetPos();
    ct_TxtRows::Text piece;
    text.SetPos(start, 1);
    text.GetText(end, piece, 0, 0);
    std::string word(piece.GetStr(), piece.GetLen());
    ct_WinText::TrimBlanks(word);
    if (word.size() >= 2 && IsCharAlpha(word[0])) words.insert(word);
    text.SetPos(end, 1);
    if (endFlag != 0 || !(end > start)) break;  // the text's end, or no step
  }
}

}  // namespace

void ct_WinSrc::UMCreateTerminology(TMessage&) { CreateTerminology(); }

void ct_WinSrc::CreateTerminology() {
  transwin::TermWords words;
  // The dictionary of common terms, whose terms then count as known.
  ct_FileDlg common(0, dusmora::kFileDlgReadOnlyBox);
  common.SetReadOnly(true);
  std::string filters = transwin::LoadText(kStrDictionary);
  filters.push_back('\0');
  filters += "*.vlq";
  filters.push_back('\0');
  bool withCommon = false;
  if (common.Open(HWindow, transwin::LoadText(kStrCommonTitle).c_str(), filters.c_str()) != 0) {
    GetProjectSettings().UseCommonDict(common.GetName());
    withCommon = true;
    SendMessage(HWindow, UM_SEARCHRESTARTATCURSOR, 0, 0);
  }

  ct_MainFrame* frame = GetMainFrame();
  uint16_t counter = 0;
  const std::string format = transwin::LoadText(kStrProgress);
  if (frame != nullptr) frame->StartProgress(&counter, 0, static_cast<int32_t>(o_View.GetSegmentCount()), format.c_str());
  o_Runs.o_RunCursor.GoViewStart();
  const int searchStarted = o_Runs.BeginTermRun();
  u_DisplayOn = 0;
  BeginRunBusy();
  // Once the link is gone no segment gets searched any more: the words of
  // the rest are taken as they are.
  bool linkLost = false;
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
    ct_TxtRows& text = *o_View.GetText(part);
    for (uint16_t s = 1; s <= text.GetSegCount(); ++s) {
      if (++counter % 64 == 0) PumpBusyMessages(HWindow);
      if (!linkLost && !o_Runs.WaitSearched(text, s, true, true)) linkLost = true;
      CollectWords(text, s, words);
    }
  }
  EndRunBusy();
  if (frame != nullptr) frame->StopProgress();
  SendTarget(UM_CURSORMOVED, 0, 0);
  if (frame != nullptr) frame->SetStatusText(transwin::LoadText(kStrCreated).c_str(), 0, 0);
  o_Runs.o_RunCursor.GoViewStart();
  u_DisplayOn = 1;
  if (searchStarted != 0) SendMessage(HWindow, WM_COMMAND, kCommandDictionaryView, 0);
  if (withCommon) GetProjectSettings().EndCommonDict();

  ct_TermCreateDialog dialog(this, &words);
  dialog.Execute();
}
