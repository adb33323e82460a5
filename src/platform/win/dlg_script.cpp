// The scripted user in modal dialogs.
#include <deque>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/script.h"
#include "platform/win/state.h"

namespace win {

namespace {

std::deque<DialogScript>& Waiting() {
  static std::deque<DialogScript> scripts;
  return scripts;
}

std::vector<DialogSeen>& Seen() {
  static std::vector<DialogSeen> seen;
  return seen;
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

void ClickCentre(HWND control) {
  RECT c;
  GetClientRect(control, &c);
  ScriptedUser().Click(control, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
}

}  // namespace

DialogScript& DialogScript::Fill(int id, std::string text) {
  Step s;
  s.kind = Step::Kind::Fill;
  s.id = id;
  s.text = std::move(text);
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Click(int id) {
  Step s;
  s.kind = Step::Kind::Click;
  s.id = id;
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Check(int id, bool on) {
  Step s;
  s.kind = Step::Kind::Check;
  s.id = id;
  s.on = on;
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Key(BYTE vk, bool shift, bool ctrl, bool alt) {
  Step s;
  s.kind = Step::Kind::Key;
  s.vk = vk;
  s.shift = shift;
  s.ctrl = ctrl;
  s.alt = alt;
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Type(std::string text) {
  Step s;
  s.kind = Step::Kind::Type;
  s.text = std::move(text);
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Look(std::function<void(HWND dialog)> look) {
  Step s;
  s.kind = Step::Kind::Look;
  s.look = std::move(look);
  a_Steps.push_back(std::move(s));
  return *this;
}

void ScriptNextDialog(DialogScript script) { Waiting().push_back(std::move(script)); }
size_t PendingDialogScripts() { return Waiting().size(); }

DialogSeen ReadDialog(HWND dialog) {
  DialogSeen seen;
  if (!IsWindow(dialog)) return seen;
  seen.caption = TextOf(dialog);
  for (HWND c : dlg::ControlsOf(dialog)) {
    ControlSeen control;
    control.id = GetDlgCtrlID(c);
    char cls[64] = {};
    GetClassName(c, cls, sizeof cls);
    control.className = cls;
    control.text = TextOf(c);
    int type = ctl::ButtonType(c);
    if (type >= 0 && type != static_cast<int>(BS_GROUPBOX) && type != static_cast<int>(BS_PUSHBUTTON) &&
        type != static_cast<int>(BS_DEFPUSHBUTTON) && type != static_cast<int>(BS_OWNERDRAW) &&
        type != static_cast<int>(BS_USERBUTTON))
      control.check = static_cast<int>(SendMessage(c, BM_GETCHECK, 0, 0));
    control.enabled = IsWindowEnabled(c) != 0;
    control.visible = IsWindowVisible(c) != 0;
    seen.controls.push_back(std::move(control));
  }
  return seen;
}

const std::vector<DialogSeen>& DialogsSeen() { return Seen(); }
void ClearDialogsSeen() { Seen().clear(); }

void ResetDialogScripts() {
  Waiting().clear();
  Seen().clear();
}

namespace dlg {

bool TakeNextScript(DialogScript* out) {
  if (Waiting().empty()) return false;
  *out = std::move(Waiting().front());
  Waiting().pop_front();
  return true;
}

void RecordSeen(const Dialog& d) {
  DialogSeen seen = ReadDialog(d.hwnd);
  seen.result = d.result;
  Seen().push_back(std::move(seen));
}

bool RunScriptStep(Dialog& d) {
  if (!d.scripted || d.script.next >= d.script.Steps().size()) return false;
  const DialogScript::Step step = d.script.Steps()[d.script.next++];
  using Kind = DialogScript::Step::Kind;
  ScriptedUser user;
  HWND control = 0;
  if (step.kind == Kind::Fill || step.kind == Kind::Click || step.kind == Kind::Check) {
    control = GetDlgItem(d.hwnd, step.id);
    if (control == 0) {
      std::string what = "a dialog script names control " + std::to_string(step.id) + ", which the dialog lacks";
      detail::Stall(what.c_str());
      return false;
    }
  }
  switch (step.kind) {
    case Kind::Fill: {
      ClickCentre(control);
      bool multi = (GetWindowLong(control, GWL_STYLE) & ES_MULTILINE) != 0;
      user.PressWith(VK_HOME, false, multi, false);
      user.PressWith(VK_END, true, multi, false);
      user.Press(VK_DELETE);
      user.Type(step.text);
      break;
    }
    case Kind::Click:
      ClickCentre(control);
      break;
    case Kind::Check:
      if ((SendMessage(control, BM_GETCHECK, 0, 0) != 0) != step.on) ClickCentre(control);
      break;
    case Kind::Key:
      user.PressWith(step.vk, step.shift, step.ctrl, step.alt);
      break;
    case Kind::Type:
      user.Type(step.text);
      break;
    case Kind::Look:
      if (step.look) step.look(d.hwnd);
      break;
  }
  return true;
}

}  // namespace dlg
}  // namespace win
