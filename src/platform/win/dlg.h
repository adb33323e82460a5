// Dialogs: creation from templates (modeless and modal), the dialog
// manager's keyboard interface, default dialog processing and the helpers
// that reach a dialog's controls by id.
//
// A dialog procedure answers TRUE for a message it handled and FALSE to
// leave it to the dialog manager; where the answer of a message is not a
// BOOL it sets DWL_MSGRESULT with SetWindowLong. Modal dialogs run a loop of
// their own that offers every message to the message-filter hook with
// MSGF_DIALOGBOX and takes input from journal playback like any loop.
#pragma once

#include <functional>

#include "platform/win/dlg_constants.h"
#include "platform/win/res_types.h"
#include "platform/win/user.h"

using DLGPROC = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;

// ---- creation and ending ----
// Modeless: the dialog window, or 0 when the template is missing or a
// window could not be made. The dialog is shown when its style has
// WS_VISIBLE.
HWND CreateDialog(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParam(HINSTANCE instance, const win::DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM initParam);
// Modal: runs until EndDialog and answers its result; -1 when the dialog
// could not be made. The owner is disabled meanwhile.
int DialogBox(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc, LPARAM initParam);
int DialogBoxIndirectParam(HINSTANCE instance, const win::DialogTemplate* dialog, HWND owner, DLGPROC proc,
                           LPARAM initParam);
// Ends a modal dialog's loop with `result` (the dialog is destroyed when its
// loop returns); hides a modeless one, which its owner then destroys.
BOOL EndDialog(HWND dialog, int result);

// The processing a dialog window gets for what its procedure leaves. A
// window class of the program's own for dialogs ("class" in a template)
// calls this in place of DefWindowProc and reserves DLGWINDOWEXTRA bytes.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// ---- the keyboard interface ----
// Handles a message meant for `dialog` or one of its controls the way the
// dialog manager does (Tab, Shift+Tab, arrows in groups, Enter, Esc,
// mnemonics) and answers TRUE; a message for another window gives FALSE.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---- dialog units ----
// Dialog units to pixels with the dialog's font: x * baseX / 4, y * baseY / 8.
void MapDialogRect(HWND dialog, RECT* rect);
// Base units of the system font: LOWORD width, HIWORD height.
LONG GetDialogBaseUnits();

// ---- controls by id ----
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int max);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The number in the control's text (blanks around it allowed); 0 with
// *translated FALSE when it is no number or does not fit 16 bits.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

namespace win {

// The class the dialog manager gives dialogs whose template names none.
inline constexpr char kDialogClass[] = "CorvaneDialog";

// Registers the dialog class and the standard control classes ("Button",
// "Static", "Edit", "ListBox", "ComboBox", "ScrollBar", "TabStrip") when they are not registered yet; dialog creation does
// it itself, code that makes controls without a dialog calls it first.
void RegisterDialogClasses();

// Centres `dialog` over its owner, or over the screen when it has none.
void CenterDialog(HWND dialog);

// The window is a dialog of the dialog manager's (made by CreateDialog* or
// DialogBox*) and not yet destroyed.
bool IsDialog(HWND hwnd);

}  // namespace win
