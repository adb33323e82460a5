// The dialog manager's keyboard interface: Tab and Shift+Tab over the tab
// stops, arrow keys within a group, Enter and Esc, and mnemonics.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/farptr.h"
#include "platform/win/res_types.h"
#include "platform/win/tabstrip.h"

using namespace win::dlg;

namespace {

// The control the keyboard knows that is or holds `hwnd`: one of the
// dialog's own, or of a page it shows.
HWND DirectChild(HWND dialog, HWND hwnd) { return KeyboardControl(dialog, hwnd); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
// Visible and enabled by its own style.
bool Usable(HWND hwnd) { return (StyleOf(hwnd) & WS_VISIBLE) && !(StyleOf(hwnd) & WS_DISABLED); }

LRESULT DialogCode(HWND control, MSG* msg) {
  win::PointerLoan loan(msg);
  return SendMessage(control, WM_GETDLGCODE, 0, loan.Token());
}

// Sends WM_COMMAND for the button `id` as if it were clicked; a disabled
// button does nothing but beep.
void PressId(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button != 0 && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

void Enter(HWND dialog, HWND focus) {
  LRESULT code = focus != 0 ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    if (IsWindowEnabled(focus)) win::ctl::ClickButton(focus);
    return;
  }
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  PressId(dialog, HIWORD(static_cast<DWORD>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(def)) : IDOK);
}

void Arrow(HWND dialog, HWND focus, bool previous) {
  HWND next = GetNextDlgGroupItem(dialog, focus, previous);
  if (next == 0 || next == DirectChild(dialog, focus)) return;
  FocusControl(dialog, next);
  // Moving onto an auto radio button checks it, as a click would.
  if (GetFocus() == next && win::ctl::ButtonType(next) == static_cast<int>(BS_AUTORADIOBUTTON))
    win::ctl::ClickButton(next);
}

// The control whose mnemonic is `ch`, searched after the focus and around;
// 0 when none.
HWND MnemonicControl(HWND dialog, HWND focus, BYTE ch) {
  focus = DirectChild(dialog, focus);
  std::vector<HWND> all = KeyboardControlsOf(dialog);
  if (all.empty()) return 0;
  auto start = std::find(all.begin(), all.end(), focus);
  size_t from = start == all.end() ? 0 : static_cast<size_t>(start - all.begin()) + 1;
  const int wanted = std::toupper(ch);
  for (size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(from + k) % all.size()];
    if (!Usable(c)) continue;
    bool isStatic = (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
    if (isStatic && (StyleOf(c) & SS_NOPREFIX) && win::ctl::ButtonType(c) < 0) continue;
    int n = GetWindowTextLength(c);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(c, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    BYTE m = win::MnemonicOf(text);
    if (m != 0 && std::toupper(m) == wanted) return c;
  }
  return 0;
}

// The tabs of the tab strips the keyboard reaches, after every control.
bool TabMnemonic(HWND dialog, BYTE ch) {
  for (HWND c : KeyboardControlsOf(dialog)) {
    char cls[32] = {};
    GetClassName(c, cls, sizeof cls);
    if (std::string_view(cls) == win::kTabStripClass && Usable(c) && SendMessage(c, TSM_MNEMONIC, ch, 0)) return true;
  }
  return false;
}

bool Mnemonic(HWND dialog, HWND focus, BYTE ch) {
  HWND c = MnemonicControl(dialog, focus, ch);
  if (c == 0) return TabMnemonic(dialog, ch);
  LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
  if (code & DLGC_STATIC) {
    // A label or group box leads to the next control that takes the focus.
    std::vector<HWND> all = KeyboardControlsOf(dialog);
    auto it = std::find(all.begin(), all.end(), c);
    for (++it; it != all.end(); ++it) {
      if (!Usable(*it)) continue;
      if (SendMessage(*it, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) continue;
      FocusControl(dialog, *it);
      return true;
    }
    return true;
  }
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    win::ctl::ClickButton(c);
    return true;
  }
  FocusControl(dialog, c);
  if ((code & DLGC_BUTTON) && GetFocus() == c) win::ctl::ClickButton(c);
  return true;
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  control = DirectChild(dialog, control);
  std::vector<HWND> all = KeyboardControlsOf(dialog);
  if (all.empty()) return 0;
  if (previous) std::reverse(all.begin(), all.end());
  auto at = std::find(all.begin(), all.end(), control);
  size_t from = at == all.end() ? 0 : static_cast<size_t>(at - all.begin()) + 1;
  for (size_t k = 0; k < all.size(); ++k) {
    HWND c = all[(from + k) % all.size()];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return at == all.end() ? 0 : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  control = DirectChild(dialog, control);
  // A page's controls group within the page.
  std::vector<HWND> group = GroupOf(control != 0 && IsChild(dialog, control) ? GetParent(control) : dialog, control);
  if (group.empty()) return 0;
  if (previous) std::reverse(group.begin(), group.end());
  auto at = std::find(group.begin(), group.end(), control);
  size_t from = static_cast<size_t>(at - group.begin()) + 1;
  for (size_t k = 0; k < group.size(); ++k) {
    HWND c = group[(from + k) % group.size()];
    if (Usable(c)) return c;
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND focus = GetFocus();
  if (focus != 0 && focus != dialog && !IsChild(dialog, focus)) focus = 0;
  HWND target = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      LRESULT code = DialogCode(target, msg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          if (focus != 0) Arrow(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          return TRUE;
        case VK_RETURN:
          Enter(dialog, focus);
          return TRUE;
        case VK_ESCAPE:
          PressId(dialog, IDCANCEL);
          return TRUE;
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = DialogCode(target, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (msg->wParam > ' ' && Mnemonic(dialog, focus, static_cast<BYTE>(msg->wParam))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (Mnemonic(dialog, focus, static_cast<BYTE>(msg->wParam))) return TRUE;
      break;
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}
