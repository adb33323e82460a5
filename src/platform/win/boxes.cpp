// Beeps, message boxes, the help call and the 3-D control registration.
#include "platform/win/farptr.h"
#include "platform/win/msgbox.h"
#include "platform/win/state.h"

using namespace win::detail;

// Nothing sounds; the type is only kept in the record.
void MessageBeep(UINT type) { S().record.beeps.push_back(type); }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  State& s = S();
  // The mode is a field to compare, not a bit to test: MB_TASKMODAL, 0x2000, masks to itself and
  // does not count.
  bool systemModal = (flags & MB_MODEMASK) == MB_SYSTEMMODAL;
  // Each way out of the function sends the matching HC_SYSMODALOFF; a new return must do so too.
  if (systemModal && HasHook(WH_JOURNALPLAYBACK)) CallHooks(WH_JOURNALPLAYBACK, HC_SYSMODALON, 0, 0);
  win::BoxShown box;
  box.owner = owner;
  box.text = text != nullptr ? text : "";
  box.caption = caption != nullptr ? caption : "Error";
  box.flags = flags;
  int answer = 0;
  // Scripted answers win over a real user, and each is used once, in order.
  if (!s.boxAnswers.empty()) {
    answer = s.boxAnswers.front();
    s.boxAnswers.pop_front();
  } else if (s.inputSource != nullptr) {
    answer = win::RunModalBox(owner, box.text, box.caption, flags);  // a real user answers
  } else {
    // Recorded before Stall is called. The caller then gets 0, which is none of the button ids.
    s.record.boxes.push_back(box);
    Stall("MessageBox without a scripted answer");
    if (systemModal && HasHook(WH_JOURNALPLAYBACK)) CallHooks(WH_JOURNALPLAYBACK, HC_SYSMODALOFF, 0, 0);
    return 0;
  }
  box.answer = answer;
  s.record.boxes.push_back(box);
  if (systemModal && HasHook(WH_JOURNALPLAYBACK)) CallHooks(WH_JOURNALPLAYBACK, HC_SYSMODALOFF, 0, 0);
  return answer;
}

// No help is opened: the call is recorded and reported as successful.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
  win::HelpCall call;
  call.hwnd = hwnd;
  call.file = helpFile != nullptr ? helpFile : "";
  call.command = command;
  call.data = data;
  S().record.help.push_back(call);
  return TRUE;
}

namespace {
// Shared by the five calls below, which record their own name and drop their arguments.
BOOL Ctl3dCall(const char* name) {
  S().record.ctl3d.emplace_back(name);
  return TRUE;
}
}  // namespace

BOOL Ctl3dRegister(HINSTANCE) { return Ctl3dCall("Ctl3dRegister"); }
BOOL Ctl3dUnregister(HINSTANCE) { return Ctl3dCall("Ctl3dUnregister"); }
BOOL Ctl3dAutoSubclass(HINSTANCE) { return Ctl3dCall("Ctl3dAutoSubclass"); }
BOOL Ctl3dSubclassDlg(HWND, WORD) { return Ctl3dCall("Ctl3dSubclassDlg"); }
BOOL Ctl3dColorChange() { return Ctl3dCall("Ctl3dColorChange"); }
