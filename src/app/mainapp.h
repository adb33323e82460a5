// The application object, its message loop with the idle step, and the
// program's entry.
#pragma once

#include "platform/owl/application.h"

class ct_MainApp : public TApplication {
 public:
  ct_MainApp(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPCSTR cmdLine, int cmdShow);
  // The platform's start, then the accelerator table "Corvane".
  void InitInstance() override;
  // The frame, titled with the program title of the profile's language.
  void InitMainWindow() override;
  // Until the quit message; a refused program message beeps once.
  void MessageLoop() override;
  // Lays the frame out when due and tells the focused text window (or
  // else the frame) that the queue ran empty.
  void IdleAction() override;
};

// The program's entry: command line, profile, project, the run, the exit
// status. showCommand as the desktop gives it (SW_SHOWNORMAL: the profile's
// placement decides).
int WinMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int showCommand);

namespace app {
// True while the main loop waits for a message (no modal loop runs above it).
bool InMainLoopWait();
}  // namespace app
