// Window sets, arrangements and the text services of a window-set window.
#include "windows/winset.h"

#include "app/mainframe.h"
#include "app/messages.h"
#include "platform/owl/mdi.h"

// The close box closes the document through the frame, so every window of
// a pair is asked and goes together.
void ct_WinSet::CloseRequest() {
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr || frame->ClientWnd == nullptr) return;
  SendMessage(frame->ClientWnd->HWindow, WM_MDIACTIVATE, HWindow, 0);
  PostMessage(frame->HWindow, UM_CLOSEDOC, 0, 0);
}

void ct_WinSet::WMClose(TMessage&) { CloseRequest(); }

void ct_WinSet::AddServicesResponses(std::vector<TResponseEntry>& list) {
  list.push_back(Response(WM_FIRST + WM_CLOSE, &ct_WinSet::WMClose));
}
