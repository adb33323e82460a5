// Saving the texts of a window, writing the text at the cursor under another
// name, and undo and redo of the text at the cursor. The texts do the file
// work and keep the undo groups; the window tells the user in the status bar,
// writes the bookmarks of target windows, places the cursor after an undo
// step and repaints what a replayed split or join renumbered.
#include "windows/wintext.h"

#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/mainframe.h"
#include "app/messages.h"
#include "engine/txtrows.h"
#include "platform/win/kernel_text.h"
#include "platform/win/res_load.h"

namespace {

constexpr UINT kSavingString = 34;  // "Saving file "%s"."
constexpr UINT kSavedString = 35;   // "File "%s" saved."

void ShowFileStatus(UINT string, const char* name) {
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  char format[256] = {};
  LoadString(0, win::WithLanguageBase(string), format, sizeof format);
  std::string text(std::strlen(format) + std::strlen(name) + 1, '\0');
  wsprintf(text.data(), text.size(), format, name);
  frame->SetStatusText(text.c_str(), 0, 0);
}

}  // namespace

int16_t ct_WinText::SaveTexts(int16_t flag) {
  for (uint16_t part = o_View.First(); part != 0; part = o_View.Next(part)) {
    ct_TxtRows* text = o_View.GetText(part);
    if (text->u_Modified == 0) continue;
    const std::string name = text->o_Name.GetStr();
    ShowFileStatus(kSavingString, name.c_str());
    const int16_t saved = text->Save(flag);
    if (i_Kind == wintext::kDst) text->SaveBookmarks(0);
    // A failed save has shown its error; it must not also read as saved.
    if (saved != 0) ShowFileStatus(kSavedString, name.c_str());
  }
  return 1;
}

int16_t ct_WinText::SaveCurrentTextAs(const char* name) {
  ShowFileStatus(kSavingString, name);
  const int16_t written = CursorText()->WriteTo(name, 0);
  if (written != 0) ShowFileStatus(kSavedString, name);
  return written;
}

const char* ct_WinText::GetCurrentTextName() const { return CursorText()->o_Name.GetStr(); }

int16_t ct_WinText::Replay(int16_t (ct_TxtEdit::*step)(ct_TextPos&)) {
  ct_TxtRows* text = CursorText();
  ct_TextPos at{0, 0};
  const int16_t result = (text->*step)(at);
  if (result == engine::kReplayNothing) return 0;
  if (text->IsValidPos(at) != 0) o_Cursor.SetPos(at);
  ClearBlock(1);
  if (result == engine::kReplayStructure) {
    // Every row from the cursor on shows a new segment number.
    text->o_UpdList.Add(engine::kUpdRepaint, o_Cursor.GetTextPos(), ct_TextPos{text->GetSegCount(), 0});
    return 1;
  }
  return result;
}

int16_t ct_WinText::Undo() { return Replay(&ct_TxtEdit::Undo); }
int16_t ct_WinText::Redo() { return Replay(&ct_TxtEdit::Redo); }

// ---- responses ----

void ct_WinText::UMSave(TMessage& msg) { msg.Result = SaveTexts(1); }
void ct_WinText::UMIsModified(TMessage& msg) { msg.Result = CursorText()->u_Modified; }

void ct_WinText::CMUndo(TMessage&) {
  Undo();
  UpdateAfterCommand(0);
}

void ct_WinText::CMRedo(TMessage&) {
  Redo();
  UpdateAfterCommand(0);
}

void ct_WinText::AddSaveResponses(std::vector<TResponseEntry>& list) {
  using W = ct_WinText;
  list.insert(list.end(), {
      Response(WM_FIRST + UM_SAVE, &W::UMSave),
      Response(WM_FIRST + UM_ISMODIFIED, &W::UMIsModified),
      Response(WM_FIRST + UM_UNDO, &W::AnswerOf<&W::Undo>),
      Response(WM_FIRST + UM_REDO, &W::AnswerOf<&W::Redo>),
      Response(CM_FIRST + CM_UNDO, &W::CMUndo),
      Response(CM_FIRST + CM_REDO, &W::CMRedo),
  });
}
