// The application: its main window, the accelerator table, the modeless
// dialog that has the keyboard, and the message loop with its idle step.
#pragma once

#include "platform/owl/module.h"

class TApplication : public TModule {
 public:
  TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPCSTR cmdLine, int cmdShow);
  ~TApplication() override;  // deletes the main window object

  HINSTANCE hPrevInstance = 0;
  int nCmdShow = 0;
  TWindowsObject* MainWindow = nullptr;
  HACCEL HAccTable = 0;
  TWindowsObject* KBHandlerWnd = nullptr;

  // InitApplication (first instance only), InitInstance, then the message
  // loop until the quit message; answers Status (the quit message's wParam,
  // or the error that stopped the start).
  virtual int Run();
  virtual void InitApplication() {}
  // InitMainWindow, makes the main window and shows it with nCmdShow.
  virtual void InitInstance();
  virtual void InitMainWindow();
  // Takes messages until the quit message, offering each to ProcessAppMsg
  // before translating and dispatching it; IdleAction runs once whenever the
  // queue has run empty.
  virtual void MessageLoop();
  virtual void IdleAction() {}
  // The MDI system keys, the modeless dialog that has the keyboard, then the
  // accelerator table on the main window; TRUE when one of them took it.
  virtual BOOL ProcessAppMsg(MSG& msg);
  virtual BOOL ProcessMDIAccels(MSG& msg);
  virtual BOOL ProcessDlgMsg(MSG& msg);
  virtual BOOL ProcessAccels(MSG& msg);
  virtual BOOL CanClose();  // the main window's answer
  void SetKBHandler(TWindowsObject* object) { KBHandlerWnd = object; }
};
using PTApplication = TApplication*;

// The application object of the process (the last one constructed and not
// yet destroyed); null when there is none.
TApplication* GetApplicationObject();
