/*
 * Shows help texts in a single modeless window that is reused while it is open. ShowHelp finds the
 * text, creates the window if there is none, then fills and raises it. The handle g_Viewer is
 * shared: ShowHelp sets it, and the window's procedure clears it on destruction. Keyboard handling
 * depends on the message loop calling IsHelpViewerMessage.
 */
#include "platform/dusmora/help.h"

#include "platform/dusmora/outside_text.h"
#include "platform/win/dlg.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

HWND g_Viewer = 0;

constexpr int kTextControl = 101;
constexpr UINT kNoHelpText = 30621;
constexpr UINT kHelpCaption = 30620;

// Climbs out of child windows, so the viewer is not owned by a mere control.
HWND TopLevel(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

BOOL ViewerProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (wParam == IDCANCEL || wParam == IDOK) {
        DestroyWindow(dlg);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (dlg == g_Viewer) g_Viewer = 0;
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

namespace dusmora {

std::string HelpText(int32_t context) {
  if (context == 0) return UiText(kHelpTextBase);
  if (context < 101 || context > 199) return {};
  // Context 105 maps to the base plus 5.
  return UiText(kHelpTextBase + static_cast<UINT>(context - 100));
}

HWND HelpViewer() { return g_Viewer && IsWindow(g_Viewer) ? g_Viewer : 0; }

bool IsHelpViewerMessage(MSG* msg) {
  HWND viewer = HelpViewer();
  return viewer && msg && IsDialogMessage(viewer, msg);
}

}  // namespace dusmora

void ShowHelp(HWND window, int32_t context) {
  std::string text = dusmora::HelpText(context);
  // The message names the context number that has no text.
  if (text.empty()) text = dusmora::FormatText(dusmora::UiText(kNoHelpText), {std::to_string(context)});
  if (!dusmora::HelpViewer()) {
    g_Viewer = CreateDialog(0, win::WithLanguageBase(dusmora::kHelpViewerDialog), TopLevel(window), ViewerProc);
    if (!g_Viewer) return;
  }
  const std::string caption = dusmora::UiText(kHelpCaption);
  SetWindowText(g_Viewer, caption.c_str());
  SetDlgItemText(g_Viewer, kTextControl, text.c_str());
  ShowWindow(g_Viewer, SW_SHOW);
  BringWindowToTop(g_Viewer);
}
