/*
 * Puts the questions of a run to the user and counts nested waits, so that only the outermost
 * BeginWait and EndWait change the cursor.
 */
#include "align/boxuser.h"

#include "platform/win/constants.h"
#include "platform/win/user.h"

int16_t ct_AlignBoxUser::Ask(int16_t question, const std::string& caption) {
  return MessageBox(h_Owner, AlignQuestionText(question), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void ct_AlignBoxUser::ShowPosition() {
  if (h_Owner != 0) SendMessage(h_Owner, kShowPosition, 0, 0);
}

void ct_AlignBoxUser::BeginWait() {
  if (i_Waits++ == 0) h_Previous = SetCursor(LoadCursor(0, IDC_WAIT));
}

// An EndWait without a matching BeginWait is ignored.
void ct_AlignBoxUser::EndWait() {
  if (i_Waits > 0 && --i_Waits == 0) SetCursor(h_Previous);
}
