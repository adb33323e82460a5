// Dialogs made from templates by the dialog manager, modal or modeless.
#pragma once

#include "platform/owl/window.h"

class TDialog : public TWindowsObject {
 public:
  TDialog(TWindowsObject* parent, ResourceId resource, TModule* module = nullptr);
  const char* nameOf() const override { return "TDialog"; }
  BOOL Create() override;
  int Execute();
};
