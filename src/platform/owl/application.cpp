/*
 * Starts the application, runs its message loop and ends it. The constructor registers the object
 * for GetApplicationObject, and Run then goes through initialisation, main window and loop, with
 * each stage depending on Status still being 0. Status also carries the quit code out as the
 * result of Run. Every message except WM_QUIT is offered to the accelerator and dialog filters
 * before normal dispatch.
 */
#include "platform/owl/application.h"

#include "platform/owl/window.h"
#include "platform/win/accel_table.h"
#include "platform/win/dlg.h"
#include "platform/win/res_load.h"

namespace {
TApplication*& CurrentApplication() {
  static TApplication* application = nullptr;
  return application;
}
}  // namespace

TApplication* GetApplicationObject() { return CurrentApplication(); }

// ---- module ---------------------------------------------------------------------

TModule::TModule(LPCSTR name, HINSTANCE instance, LPCSTR cmdLine)
    : Name(name ? name : ""), hInstance(instance), lpCmdLine(cmdLine ? cmdLine : "") {}

// Takes ownership: an object that already has an error status, or whose window cannot be created,
// is deleted. Callers must go on with the returned pointer only.
TWindowsObject* TModule::MakeWindow(TWindowsObject* object) {
  if (!object) return nullptr;
  if (object->Status == 0 && object->Create()) return object;
  delete object;
  return nullptr;
}

int TModule::LoadString(UINT id, LPSTR buffer, int max) const { return ::LoadString(hInstance, id, buffer, max); }

// ---- application ------------------------------------------------------------------

TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPCSTR cmdLine, int cmdShow)
    : TModule(name, instance, cmdLine), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
  CurrentApplication() = this;
}

// MainWindow is cleared before the delete, so code running during the window's destruction does
// not reach a half-destroyed object. The application itself stays registered until that is over.
TApplication::~TApplication() {
  TWindowsObject* main = MainWindow;
  MainWindow = nullptr;
  delete main;
  if (CurrentApplication() == this) CurrentApplication() = nullptr;
}

int TApplication::Run() {
  if (!hPrevInstance) InitApplication();
  if (Status == 0) InitInstance();
  if (Status == 0) MessageLoop();
  return Status;
}

void TApplication::InitInstance() {
  InitMainWindow();
  MainWindow = MakeWindow(MainWindow);
  if (MainWindow) {
    MainWindow->Show(nCmdShow);
  } else {
    Status = EM_INVALIDMAINWINDOW;
  }
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name.c_str(), this); }

void TApplication::MessageLoop() {
  MSG msg;
  bool idlePending = true;
  for (;;) {
    // After each message the queue is polled, and once it is empty IdleAction runs a single time.
    // The loop then blocks in GetMessage, so an idle program uses no processor time.
    if (idlePending) {
      if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        IdleAction();
        idlePending = false;
        continue;
      }
    } else {
      GetMessage(&msg, 0, 0, 0);  // a stalled wait arrives as WM_QUIT too
    }
    if (msg.message == WM_QUIT) {
      Status = msg.wParam;
      return;
    }
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    idlePending = true;
  }
}

// The order matters, as the first filter that takes the message ends the chain: keys used by the
// dialog in KBHandlerWnd never reach the accelerator table.
BOOL TApplication::ProcessAppMsg(MSG& msg) {
  return ProcessMDIAccels(msg) || ProcessDlgMsg(msg) || ProcessAccels(msg) ? TRUE : FALSE;
}

BOOL TApplication::ProcessMDIAccels(MSG& msg) {
  if (!MainWindow) return FALSE;
  return MainWindow->TranslateSystemKeys(msg);
}

BOOL TApplication::ProcessDlgMsg(MSG& msg) {
  if (!KBHandlerWnd || !KBHandlerWnd->HWindow) return FALSE;
  return IsDialogMessage(KBHandlerWnd->HWindow, &msg);
}

BOOL TApplication::ProcessAccels(MSG& msg) {
  if (!HAccTable || !MainWindow || !MainWindow->HWindow) return FALSE;
  return TranslateAccelerator(MainWindow->HWindow, HAccTable, &msg);
}

BOOL TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : TRUE; }
