// Dialogs made from templates by the window layer's dialog manager, modal
// (Execute, or the module's ExecDialog) or modeless (Create). The dialog's
// controls that have objects (TControl made with the dialog as parent and a
// control id) are bound to their windows in SetupWindow and, when transfer
// is on, filled from and read into the transfer buffer in the order the
// objects were made.
#pragma once

#include <memory>
#include <string>

#include "platform/owl/window.h"

struct TDialogAttr {
  std::string Name{};  // the template's name; empty: by number
  WORD Id = 0;         // the template's number
  LPARAM Param = 0;    // the WM_INITDIALOG lParam
};

class TDialog : public TWindowsObject {
  OWL_RESPONSE_TABLE
 public:
  TDialog(TWindowsObject* parent, ResourceId resource, TModule* module = nullptr);
  ~TDialog() override;

  TDialogAttr Attr{};
  BOOL IsModal = FALSE;

  const char* nameOf() const override { return "TDialog"; }
  // Modeless: makes the dialog, which then takes the keyboard interface
  // while it is active. FALSE when the template is missing.
  BOOL Create() override;
  // Modal: runs until the dialog ends and answers the id it ended with; -1
  // when it could not be made. The object outlives the run.
  virtual int Execute();

  // The class of the dialog window; a name of the program's own is
  // registered with the dialog manager's default processing.
  virtual LPCSTR GetClassName();
  virtual void GetWindowClass(WNDCLASS& wc);

  // Ending: CloseWindow(id) asks CanClose, reads the controls into the
  // transfer buffer and ends with id; Cancel ends with IDCANCEL asking
  // nothing; ShutDownWindow(id) ends without asking.
  void CloseWindow() override { CloseWindow(IDCANCEL); }
  virtual void CloseWindow(int result);
  void ShutDownWindow() override { ShutDownWindow(IDCANCEL); }
  virtual void ShutDownWindow(int result);
  void Destroy() override;

  // Control helpers.
  LRESULT SendDlgItemMsg(int id, UINT message, WPARAM wParam, LPARAM lParam);
  HWND GetItemHandle(int id);

  // Enter and Esc in a dialog without an OK or Cancel button send IDOK or
  // IDCANCEL with no control: they still reach Ok and Cancel.
  void WMCommand(TMessage& msg) override;
  virtual void WMInitDialog(TMessage& msg);
  virtual void WMClose(TMessage& msg) override;
  virtual void Ok(TMessage& msg);
  virtual void Cancel(TMessage& msg);
  // What the dialog manager gets: the dialog procedure answers FALSE for a
  // message that fell to here, so that the manager's processing runs.
  void DefWndProc(TMessage& msg) override;

 private:
  ResourceId TemplateId() const;
  bool PrepareClass();
  BOOL DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static BOOL StdDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  bool* defaulted_ = nullptr;                            // set when a message fell to DefWndProc
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once deleted
};
using PTDialog = TDialog*;
