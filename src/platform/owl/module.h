// A module: the instance the program's resources and window classes belong
// to, and the creation of windows and modal dialogs on its behalf.
#pragma once

#include <string>

#include "platform/owl/object.h"

class TDialog;

class TModule {
 public:
  TModule(LPCSTR name, HINSTANCE instance, LPCSTR cmdLine = nullptr);
  virtual ~TModule() = default;
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  std::string Name{};
  HINSTANCE hInstance = 0;
  std::string lpCmdLine{};
  int Status = 0;

  // Creates the object's window; the object on success. On failure the
  // object is deleted and the answer is null.
  virtual TWindowsObject* MakeWindow(TWindowsObject* object);
  // Runs the dialog modally and answers the id it ended with (-1 when it
  // could not be made); the dialog object is deleted afterwards.
  virtual int ExecDialog(TDialog* dialog);
  // A string of this module's resources; the bytes copied.
  int LoadString(UINT id, LPSTR buffer, int max) const;
};
using PTModule = TModule*;
