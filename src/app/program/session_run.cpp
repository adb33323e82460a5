/*
 * Feeds the program its input: a wait that may block takes script steps until one gives the
 * program something to act on, and after the last step turns to the desktop or, with none, to
 * ending the session. Steps that prepare an answer or check a result let the same wait go on, so
 * their place in the script matters: an answer stands before the step that opens the box, a check
 * after the step it tests. The signal handler sets a flag, which a wait of the main loop turns
 * into the end-session messages.
 */
#include "app/program/session_run.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/mainapp.h"
#include "app/pumps.h"
#include "platform/dusmora/filedlg.h"
#include "platform/present/presenter.h"
#include "platform/win/desktop.h"
#include "platform/win/dlg_script.h"
#include "platform/win/mdi.h"
#include "platform/win/user.h"

namespace session {

namespace {

// Written inside a signal handler, where little else is allowed: a volatile sig_atomic_t can be
// set there and read by normal code without tearing. Sending window messages is left to Wait.
volatile std::sig_atomic_t g_Signal = 0;

void OnEndSignal(int) { g_Signal = 1; }

win::DialogScript DialogOf(const std::vector<DialogStep>& steps) {
  win::DialogScript script;
  for (const DialogStep& s : steps) {
    switch (s.kind) {
      case DialogStep::Kind::Click: script.Click(s.id); break;
      case DialogStep::Kind::Fill: script.Fill(s.id, s.text); break;
      case DialogStep::Kind::Check: script.Check(s.id, s.on); break;
      case DialogStep::Kind::Choose: script.Choose(s.id, s.text); break;
      case DialogStep::Kind::Key: script.Key(s.key.vk, s.key.shift, s.key.ctrl, s.key.alt); break;
      case DialogStep::Kind::Type: script.Type(s.text); break;
    }
  }
  return script;
}

// Resolves against the current directory and folds "." and ".." by text alone, so the file need
// not exist: "../A.ENG" in /tmp/x gives /tmp/A.ENG. If the directory cannot be read, the name is
// passed on as written.
std::string Absolute(const std::string& name) {
  std::error_code ec;
  const auto p = std::filesystem::absolute(name, ec);
  return ec ? name : p.lexically_normal().string();
}

}  // namespace

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool EndSignalPending() { return g_Signal != 0; }

// Both messages are sent, not posted, so the frame has handled them on return. A refusal (0) is
// passed on as wParam 0 of WM_ENDSESSION, meaning the session goes on; the function still answers
// true, which says only that there was a frame to ask.
bool EndSessionNoUser() {
  const HWND frame = app::MainWindowHandle();
  if (frame == 0 || !IsWindow(frame)) {
    PostQuitMessage(0);
    return false;
  }
  const LRESULT agreed = SendMessage(frame, WM_QUERYENDSESSION, 0, 1);
  SendMessage(frame, WM_ENDSESSION, agreed != 0 ? 1 : 0, 1);
  return true;
}

SessionInput::SessionInput(Script script, bool desktop, int codePage)
    : o_Script(std::move(script)), b_Desktop(desktop), i_CodePage(codePage) {}

// A failed step is reported and counted but does not stop the script; the steps after it still
// run.
void SessionInput::Fail(const Step& step, const std::string& what) {
  std::fprintf(stderr, "corvane: session script line %d: %s\n", step.line, what.c_str());
  ++i_Failures;
}

bool SessionInput::Wait(int timeoutMs) {
  present::Active().Present();
  // A look without waiting (PeekMessage) takes only what the desktop has:
  // the user acts when the program waits.
  if (timeoutMs == 0) return b_Desktop ? DesktopEvents(0) : true;
  // Outside the main loop's own wait the flag stays set, so a signal that comes during a dialog is
  // kept until the main loop waits again. It is cleared before the messages are sent, so that one
  // signal ends the session once.
  if (g_Signal && app::InMainLoopWait()) {
    g_Signal = 0;
    EndSessionNoUser();
    return true;
  }
  while (u_Next < o_Script.steps.size()) {
    // The index moves on before the step runs, so a step that fails is not tried again and
    // Remaining() does not count the step in progress.
    const Step& step = o_Script.steps[u_Next++];
    if (Run(step)) return true;
  }
  if (b_Desktop) return DesktopEvents(timeoutMs);
  // Without a desktop the session ends once nothing more will come; a wait
  // inside a dialog or box has nobody to answer it.
  if (b_Ended || !app::InMainLoopWait()) return false;
  // Set before the end-session messages go out, so a further wait that finds no steps answers
  // false instead of asking the frame again.
  b_Ended = true;
  EndSessionNoUser();
  return true;
}

// A negative timeout or one above 200 waits a single slice: -1 and 500 both become 200 ms, while
// 50 stays 50. After the first event the rest are drained without waiting. The answer is true even
// when nothing came.
bool SessionInput::DesktopEvents(int timeoutMs) {
  // In slices, so that a signal is seen while the desktop is quiet.
  const int slice = timeoutMs < 0 || timeoutMs > 200 ? 200 : timeoutMs;
  present::Presenter& p = present::Active();
  std::optional<present::Event> e = p.NextEvent(slice);
  while (e) {
    if (e->kind == present::Event::Kind::Quit) {
      // Closing the desktop's window goes through the frame's system menu command, so the program
      // can run its usual close handling; the loop is told to quit directly only when there is no
      // frame.
      if (HWND frame = app::MainWindowHandle()) PostMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
      else PostQuitMessage(0);
    } else {
      win::InjectPresenterEvent(*e, i_CodePage);
    }
    e = p.NextEvent(0);
  }
  return true;
}

bool SessionInput::Run(const Step& step) {
  using K = Step::Kind;
  switch (step.kind) {
    case K::Key:
      o_User.PressWith(step.key.vk, step.key.shift, step.key.ctrl, step.key.alt);
      return true;
    case K::Type:
      o_User.Type(step.text);
      return true;
    case K::Click:
    case K::RightClick:
    case K::DoubleClick:
    case K::Move: {
      POINT p{step.x, step.y};
      const HWND hwnd = WindowFromPoint(p);
      if (hwnd == 0) {
        Fail(step, "no window at that point");
        return false;
      }
      // Script points are screen coordinates, used to find the window; the scripted user takes
      // them relative to that window's client area.
      ScreenToClient(hwnd, &p);
      if (step.kind == K::Move) o_User.MoveTo(hwnd, p.x, p.y);
      else if (step.kind == K::DoubleClick) o_User.DoubleClick(hwnd, p.x, p.y);
      else o_User.Click(hwnd, p.x, p.y, step.kind == K::RightClick);
      return true;
    }
    case K::Answer:
      // Prepares the answer for a box that is not open yet and returns false, so the wait goes
      // straight on to the step that will open it. File and Dialog work the same way.
      o_User.AnswerNextBox(step.answer);
      return false;
    case K::File: {
      dusmora::FileDialogAnswer answer;
      answer.ok = !step.cancel;
      for (const std::string& n : step.names) answer.names.push_back(Absolute(n));
      dusmora::ScriptNextFileDialog(answer);
      return false;
    }
    case K::Dialog:
      win::ScriptNextDialog(DialogOf(step.dialog));
      return false;
    case K::Command: {
      const HWND frame = app::MainWindowHandle();
      if (frame == 0) {
        Fail(step, "there is no main window for the command");
        return false;
      }
      // Posted rather than sent, so the command runs from the message loop once this wait has
      // returned, not inside it.
      PostMessage(frame, WM_COMMAND, static_cast<WPARAM>(step.command), 0);
      return true;
    }
    case K::Shot:
      if (!present::Active().Screen().WritePng(step.text)) Fail(step, "cannot write " + step.text);
      return false;
    case K::ExpectTitle: {
      // Stays empty when there is no frame, so an empty expected text then passes. The buffer
      // holds 511 characters and the end mark; a longer title is compared cut short.
      char title[512] = "";
      if (const HWND frame = app::MainWindowHandle()) GetWindowText(frame, title, sizeof title);
      if (step.text != title) Fail(step, "the title reads \"" + std::string(title) + "\", not \"" + step.text + "\"");
      return false;
    }
    case K::ExpectBox: {
      // Looks through the boxes recorded so far, not just the latest, and accepts the text
      // anywhere inside one. An empty text matches any box but still needs at least one.
      bool seen = false;
      for (const win::BoxShown& box : o_User.Boxes()) seen = seen || box.text.find(step.text) != std::string::npos;
      if (!seen) {
        std::string shown;
        for (const win::BoxShown& box : o_User.Boxes()) shown += "\n  \"" + box.text + "\"";
        Fail(step, "no message box held \"" + step.text + "\"; the boxes were:" + (shown.empty() ? " none" : shown));
      }
      return false;
    }
    case K::ExpectWindows: {
      // Documents are not direct children of the frame: the outer loop finds the MDI client by its
      // class name, and the inner one counts that client's direct children.
      int count = 0;
      if (const HWND frame = app::MainWindowHandle())
        for (HWND c = GetWindow(frame, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
          char name[32] = "";
          GetClassName(c, name, sizeof name);
          if (std::string(name) != win::kMdiClientClass) continue;
          for (HWND d = GetWindow(c, GW_CHILD); d != 0; d = GetWindow(d, GW_HWNDNEXT)) ++count;
        }
      if (count != step.command)
        Fail(step, "the main window holds " + std::to_string(count) + " document windows, not " +
                       std::to_string(step.command));
      return false;
    }
    case K::ExpectActive: {
      char title[512] = "";
      if (const HWND frame = app::MainWindowHandle())
        for (HWND c = GetWindow(frame, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
          char name[32] = "";
          GetClassName(c, name, sizeof name);
          if (std::string(name) != win::kMdiClientClass) continue;
          // With no active document the answer is 0 and the title stays empty, so an expect-active
          // without text checks that none is active.
          if (const HWND active = static_cast<HWND>(SendMessage(c, WM_MDIGETACTIVE, 0, 0)))
            GetWindowText(active, title, sizeof title);
        }
      if (step.text != title)
        Fail(step, "the active window is \"" + std::string(title) + "\", not \"" + step.text + "\"");
      return false;
    }
    case K::Signal:
      // The handler has run by the time raise returns, so the flag is already set; returning true
      // ends this wait, and a later one in the main loop acts on it. This relies on
      // CatchEndSignals having been called, as the default action would end the process.
      std::raise(step.text == "hup" ? SIGHUP : SIGTERM);
      return true;
  }
  return false;
}

}  // namespace session
