/*
 * Starts the program and runs its main message loop. WinMain prepares the command line and the
 * window state, builds the application object and runs it. The loop takes messages while there are
 * some, does one idle step when the queue runs empty and then blocks until the next message.
 */
#include "app/mainapp.h"

#include "app/mainframe.h"
#include "app/messages.h"
#include "app/pumps.h"
#include "app/seams.h"
#include "app/startup.h"
#include "app/textlist.h"
#include "platform/dusmora/settings.h"
#include "platform/win/accel_table.h"
#include "platform/win/res_load.h"


namespace {
// Set only around the blocking GetMessage, so it is false while the loop dispatches a message or
// runs the idle step.
bool g_MainWait = false;
}  // namespace

bool app::InMainLoopWait() { return g_MainWait; }

ct_MainApp::ct_MainApp(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPCSTR cmdLine, int cmdShow)
    : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

void ct_MainApp::InitInstance() {
  TApplication::InitInstance();
  HAccTable = LoadAccelerators(hInstance, "Corvane");
}

void ct_MainApp::InitMainWindow() {
  char title[201];
  ::LoadString(hInstance, static_cast<UINT>(7 + GetSettings().i_UiBase), title, sizeof title);
  auto* frame = new ct_MainFrame(title);
  MainWindow = frame;
  SetMainFrame(frame);
}

void ct_MainApp::MessageLoop() {
  MSG msg;
  bool idlePending = true;
  for (;;) {
    if (idlePending) {
      if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        IdleAction();
        // One idle step for each time the queue runs empty; without this the loop would spin on an
        // empty queue.
        idlePending = false;
        continue;
      }
    } else {
      g_MainWait = true;
      GetMessage(&msg, 0, 0, 0);  // a wait nothing will answer arrives as the quit message
      g_MainWait = false;
    }
    if (msg.message == WM_QUIT) {
      Status = static_cast<int>(msg.wParam);
      return;
    }
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      const LRESULT result = DispatchMessage(&msg);
      if (app::RefusedMessageBeeps(msg.message, result)) MessageBeep(MB_ICONEXCLAMATION);
    }
    // Messages that ProcessAppMsg took are recorded too, so accelerator keys are not lost.
    app::GetMacroSet().RecordMessage(&msg, 1);
    idlePending = true;
  }
}

void ct_MainApp::IdleAction() {
  ct_MainFrame* frame = GetMainFrame();
  if (frame == nullptr || frame->HWindow == 0) return;
  if (frame->u_LayoutDirty) frame->LayoutChildren();
  if (frame->ClientWnd != nullptr)
    if (TWindowsObject* child = frame->ClientWnd->GetActiveChild())
      if (child->HWindow == GetFocus()) {
        // The focused child gets the notice instead of the frame. The frame's first notice starts
        // its pending start-up work in UMFirstIdle.
        SendMessage(child->HWindow, UM_CURSORMOVED, 0, 0);
        return;
      }
  SendMessage(frame->HWindow, UM_CURSORMOVED, 0, 0);
}

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int showCommand) {
  Ctl3dRegister(instance);
  Ctl3dAutoSubclass(instance);
  // Resources of the user's language follow the profile's interface language.
  win::SetLanguageBaseSource([] { return GetSettings().i_UiBase; });
  app::ParseCommandLine();
  if (showCommand == SW_SHOWNORMAL) {
    ct_FramePlacement place;
    GetSettings().GetFramePlacement(place);
    // Stored state 2 is minimized, 3 maximized, and anything else opens normally. A show command
    // other than SW_SHOWNORMAL is kept.
    showCommand = place.u_State == 2 ? SW_SHOWMINIMIZED : place.u_State == 3 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  }
  int status = 0;
  {
    ct_MainApp app("Corvane", instance, prevInstance, cmdLine, showCommand);
    app::StartupSequence();
    app::GetMacroSet().SetInstance(instance);
    status = app.Run();
  }
  // The application object has already been destroyed at the end of the block above, so nothing
  // may reach the frame through this pointer any more.
  SetMainFrame(nullptr);
  Ctl3dUnregister(instance);
  return status;
}
