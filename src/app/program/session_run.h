// The program's input while it runs: the steps of a session script first,
// then the desktop's events (or, without a desktop, the end of the
// session). SIGTERM and SIGHUP end the session as the desktop would:
// WM_QUERYENDSESSION, then WM_ENDSESSION, with nobody to answer questions.
#pragma once

#include <string>

#include "app/program/session_script.h"
#include "platform/win/script.h"

namespace session {

class SessionInput : public win::InputSource {
 public:
  SessionInput(Script script, bool desktop, int codePage);
  bool Wait(int timeoutMs) override;
  int Failures() const { return i_Failures; }
  // Steps the program ended before; the line of the first, 0 when none.
  size_t Remaining() const { return o_Script.steps.size() - u_Next; }
  int NextLine() const { return u_Next < o_Script.steps.size() ? o_Script.steps[u_Next].line : 0; }

 private:
  // True when the step gave the program something to do.
  bool Run(const Step& step);
  bool DesktopEvents(int timeoutMs);
  void Fail(const Step& step, const std::string& what);

  Script o_Script{};
  size_t u_Next = 0;
  bool b_Desktop = false;
  int i_CodePage = 1252;
  bool b_Ended = false;
  int i_Failures = 0;
  win::ScriptedUser o_User{};
};

// Catches SIGTERM and SIGHUP; the next wait for input ends the session.
void CatchEndSignals();
bool EndSignalPending();
// Asks the frame to end the session with nobody to answer; false when
// there is no frame (the loop is told to quit instead).
bool EndSessionNoUser();

}  // namespace session
