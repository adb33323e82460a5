#include "platform/owl/dialog.h"

#include "platform/owl/module.h"

TDialog::TDialog(TWindowsObject* parent, ResourceId, TModule* module) : TWindowsObject(parent, nullptr, module) {}
BOOL TDialog::Create() { return FALSE; }
int TDialog::Execute() { return -1; }

int TModule::ExecDialog(TDialog* dialog) {
  if (!dialog) return -1;
  int result = dialog->Execute();
  delete dialog;
  return result;
}
