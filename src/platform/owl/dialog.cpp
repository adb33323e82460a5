/*
 * Runs dialogs from templates, modal through Execute and modeless through Create. Both name the
 * object in Creating() before the window exists, and StdDlgProc then finds the object for each
 * message and passes it to DialogProc. That method lets the response tables handle the message and
 * translates the outcome into a dialog procedure's answer. Closing goes through ShutDownWindow,
 * which ends a modal loop or hands a modeless dialog to the base class.
 */
#include "platform/owl/dialog.h"

#include "platform/owl/module.h"
#include "platform/win/dlg.h"

TDialog::TDialog(TWindowsObject* parent, ResourceId resource, TModule* module)
    : TWindowsObject(parent, nullptr, module) {
  if (resource.text) {
    Attr.Name = resource.text;
  } else {
    Attr.Id = resource.id;
  }
  // A dialog is made when its owner asks, never by the owner's set-up.
  DisableAutoCreate();
}

// Tells a DialogProc call still on the stack that the object is gone; it holds its own share of
// the flag.
TDialog::~TDialog() { *alive_ = false; }

ResourceId TDialog::TemplateId() const {
  if (!Attr.Name.empty()) return ResourceId(Attr.Name.c_str());
  return ResourceId(Attr.Id);
}

LPCSTR TDialog::GetClassName() { return win::kDialogClass; }

void TDialog::GetWindowClass(WNDCLASS& wc) {
  wc.style = 0;
  wc.lpfnWndProc = DefDlgProc;
  // DefDlgProc keeps its state in these extra bytes, DWL_MSGRESULT among them, so a derived class
  // must not ask for fewer.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = GetModule() ? GetModule()->hInstance : 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = GetClassName();
}

bool TDialog::PrepareClass() {
  LPCSTR name = GetClassName();
  HINSTANCE instance = GetModule() ? GetModule()->hInstance : 0;
  WNDCLASS existing;
  // A class already registered under this name is used as it is; GetWindowClass counts only for
  // the first registration.
  if (GetClassInfo(instance, name, &existing)) return true;
  WNDCLASS wc;
  GetWindowClass(wc);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

BOOL TDialog::Create() {
  if (HWindow) return TRUE;
  if (!PrepareClass()) {
    Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  IsModal = FALSE;
  EnableKBHandler();
  TWindowsObject* outer = Creating();
  // The dialog procedure is called before CreateDialogParam returns, so the object must be known
  // by then. The earlier value is kept because one dialog can be made while another is still being
  // created.
  Creating() = this;
  HWND hwnd = CreateDialogParam(GetModule() ? GetModule()->hInstance : 0, TemplateId(), Parent ? Parent->HWindow : 0,
                                &TDialog::StdDlgProc, Attr.Param);
  if (Creating() == this) Creating() = outer;
  if (!hwnd) {
    // Creation can fail after the handle was attached; the object must not keep a handle to a dead
    // window.
    if (HWindow) Detach();
    Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  return TRUE;
}

int TDialog::Execute() {
  // Answers -1 when the object already has a window or the class can't be registered.
  if (HWindow || !PrepareClass()) return -1;
  IsModal = TRUE;
  TWindowsObject* outer = Creating();
  Creating() = this;
  int result = DialogBoxParam(GetModule() ? GetModule()->hInstance : 0, TemplateId(), Parent ? Parent->HWindow : 0,
                              &TDialog::StdDlgProc, Attr.Param);
  if (Creating() == this) Creating() = outer;
  if (HWindow) Detach();  // the dialog manager destroyed the window as its loop ended
  IsModal = FALSE;
  return result;
}

void TDialog::CloseWindow(int result) {
  if (!CanClose()) return;
  // Must come before the shutdown, while the controls still have windows to read from.
  TransferData(TF_GETDATA);
  ShutDownWindow(result);
}

void TDialog::ShutDownWindow(int result) {
  if (IsModal) {
    // EndDialog only marks the loop as finished. The window goes when DialogBoxParam returns, and
    // Execute then detaches it.
    if (HWindow) EndDialog(HWindow, result);
    return;
  }
  TWindowsObject::ShutDownWindow();
}

void TDialog::Destroy() {
  if (IsModal) {
    // A modal dialog destroyed from outside ends like a cancelled one, so Execute still returns to
    // its caller.
    if (HWindow) EndDialog(HWindow, IDCANCEL);
    return;
  }
  TWindowsObject::Destroy();
}

LRESULT TDialog::SendDlgItemMsg(int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return HWindow ? SendDlgItemMessage(HWindow, id, message, wParam, lParam) : 0;
}

HWND TDialog::GetItemHandle(int id) { return HWindow ? GetDlgItem(HWindow, id) : 0; }

// ---- the dialog procedure ---------------------------------------------------------

BOOL TDialog::StdDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = dynamic_cast<TDialog*>(FindOrAttach(hwnd));
  if (!dialog) return FALSE;
  return dialog->DialogProc(hwnd, message, wParam, lParam);
}

BOOL TDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool fellThrough = false;
  bool* outer = defaulted_;
  // The flag lives on this call's stack. A response may send further messages to the dialog, so
  // each nested call sets its own flag and restores the outer one.
  defaulted_ = &fellThrough;
  std::shared_ptr<bool> alive = alive_;
  LRESULT result = HandleMessage(message, wParam, lParam);  // may delete this (a modeless dialog closing)
  if (*alive) defaulted_ = outer;
  // FALSE asks the dialog manager for its default handling. A response that calls DefWndProc
  // therefore loses any msg.Result it sets.
  if (fellThrough) return FALSE;
  switch (message) {
    // These answer in the procedure's own result.
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return static_cast<BOOL>(result);
    default:
      // Other results travel through the window's extra bytes, as TRUE only says that the message
      // was handled. Uses the hwnd parameter because the object may be deleted by now.
      SetWindowLong(hwnd, DWL_MSGRESULT, result);
      return TRUE;
  }
}

// Calls no default procedure: it only records that the message fell through, and DialogProc's
// FALSE does the rest.
void TDialog::DefWndProc(TMessage& msg) {
  msg.Result = 0;
  if (defaulted_) *defaulted_ = true;
}

// ---- responses -------------------------------------------------------------------------

const TResponseTable& TDialog::ResponseTable() {
  static const TResponseTable table(&TWindowsObject::ResponseTable(), {
      Response(WM_FIRST + WM_INITDIALOG, &TDialog::WMInitDialog),
      Response(WM_FIRST + WM_CLOSE, &TDialog::WMClose),
      Response(ID_FIRST + IDOK, &TDialog::Ok),
      Response(ID_FIRST + IDCANCEL, &TDialog::Cancel),
  });
  return table;
}

void TDialog::WMCommand(TMessage& msg) {
  // A zero low word means that no control sent the command, as with Escape in a dialog without a
  // Cancel button. It is sent on as if the button had been pressed, so Ok and Cancel still run.
  if (msg.LP.Lo == 0 && (msg.WParam == IDOK || msg.WParam == IDCANCEL)) {
    DispatchAMessage(ID_FIRST + msg.WParam, msg, &TWindowsObject::DefChildProc);
    return;
  }
  TWindowsObject::WMCommand(msg);
}

void TDialog::WMInitDialog(TMessage& msg) {
  // The template's controls exist by now, so the child objects can bind to them.
  SetupWindow();
  msg.Result = TRUE;  // the dialog manager puts the focus on the first control
}

void TDialog::WMClose(TMessage& msg) { Cancel(msg); }

void TDialog::Ok(TMessage&) { CloseWindow(IDOK); }

// Skips CanClose and the transfer, so the buffer keeps its old values; the close box comes here as
// well.
void TDialog::Cancel(TMessage&) { ShutDownWindow(IDCANCEL); }

// Takes ownership: the dialog must come from new and is deleted whatever the result. A null dialog
// answers -1, the same as one that could not start.
int TModule::ExecDialog(TDialog* dialog) {
  if (!dialog) return -1;
  int result = dialog->Execute();
  delete dialog;
  return result;
}
