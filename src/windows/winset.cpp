// The window-set window: construction, set-up and its response table.
#include "windows/winset.h"

#include "app/documents.h"
#include "platform/owl/module.h"

ct_WinSet::ct_WinSet(TWindowsObject* parent, ct_TxtRows* text, int16_t kind, ct_DocBase* document,
                     uint32_t setMask)
    : ct_WinText(parent, text, kind), po_Document(document), u_SetMask(setMask) {}

LPCSTR ct_WinSet::GetClassName() { return "Txt"; }

void ct_WinSet::GetWindowClass(WNDCLASS& wc) {
  ct_WinText::GetWindowClass(wc);
  if (i_Kind == wintext::kTxt) wc.hIcon = LoadIcon(GetModule() != nullptr ? GetModule()->hInstance : 0, "TXT");
}

void ct_WinSet::SetupWindow() {
  ct_WinText::SetupWindow();
  if (po_Document != nullptr) po_Document->Add(HWindow, u_SetMask);
}

// The document is told as well, so that no later group send reaches a
// window that is gone.
void ct_WinSet::ShutDownWindow() {
  if (po_Document != nullptr) po_Document->Remove(HWindow);
  ct_WinText::ShutDownWindow();
}

void ct_WinSet::AddSetupResponses(std::vector<TResponseEntry>&) {}

std::vector<TResponseEntry> WinSetResponses() {
  std::vector<TResponseEntry> list;
  ct_WinSet::AddSetupResponses(list);
  ct_WinSet::AddServicesResponses(list);
  ct_WinSet::AddPrintResponses(list);
  ct_WinSet::AddTranslationResponses(list);
  return list;
}

const TResponseTable& ct_WinSet::ResponseTable() {
  static const TResponseTable table(&ct_WinText::ResponseTable(), WinSetResponses());
  return table;
}
