// The scripted user in modal dialogs.
#include <algorithm>
#include <deque>
#include <string_view>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/farptr.h"
#include "platform/win/script.h"
#include "platform/win/state.h"

namespace win {

namespace {

// Plays prepared user input into modal dialogs and keeps a snapshot of each one that finishes.
// Scripts are built by chained calls and queued with ScriptNextDialog; TakeNextScript hands them
// out first in, first out. The modal loop calls RunScriptStep when its message queue is empty, one
// step at a time, and RecordSeen stores what ReadDialog finds at the end. Both lists are static
// and outlive the dialogs, so ResetDialogScripts has to clear them between independent runs.
std::deque<DialogScript>& Waiting() {
  static std::deque<DialogScript> scripts;
  return scripts;
}

// In the order the dialogs finished, so a nested dialog comes before the one that opened it.
std::vector<DialogSeen>& Seen() {
  static std::vector<DialogSeen> seen;
  return seen;
}

void ClickCentre(HWND control) {
  RECT c;
  GetClientRect(control, &c);
  ScriptedUser().Click(control, (c.left + c.right) / 2, (c.top + c.bottom) / 2);
}

// Clicks item `text` of `list`, scrolled into view; false when it has none.
bool ClickItem(HWND list, const std::string& text) {
  PointerLoan loan(text.c_str());
  // Starting from -1 searches the whole list from the top; the match is on the full text, not a
  // prefix.
  LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), loan.Token());
  if (i < 0) return false;
  RECT item, client;
  GetClientRect(list, &client);
  PointerLoan rect(&item);
  SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), rect.Token());
  // An item outside the visible part cannot be clicked, so the list scrolls to it and the
  // rectangle, now out of date, is fetched again.
  if (item.top < 0 || item.bottom > client.bottom) {
    SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(static_cast<WORD>(i), 0));
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), rect.Token());
  }
  ScriptedUser().Click(list, 4, (item.top + item.bottom) / 2);
  return true;
}

// The list a combo box shows now: its own child list, or the dropped one.
HWND ComboList(HWND combo) {
  // A combo box with a permanent list has it as child 1000. Otherwise the list is whatever window
  // lies two pixels inside the dropped rectangle, so it must already be showing.
  if (HWND child = GetDlgItem(combo, 1000)) return child;
  RECT r;
  PointerLoan loan(&r);
  SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, loan.Token());
  return WindowFromPoint(POINT{r.left + 2, r.top + 2});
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

// `on` is the wanted state, not a toggle: a box already in that state is not clicked.
DialogScript& DialogScript::Check(int id, bool on) {
  Step s;
  s.kind = Step::Kind::Check;
  s.id = id;
  s.on = on;
  a_Steps.push_back(std::move(s));
  return *this;
}

DialogScript& DialogScript::Choose(int id, std::string text) {
  Step s;
  s.kind = Step::Kind::Choose;
  s.id = id;
  s.text = std::move(text);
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

// Goes to whatever has the focus, unlike Fill, which clicks a control and clears it first.
DialogScript& DialogScript::Type(std::string text) {
  Step s;
  s.kind = Step::Kind::Type;
  s.text = std::move(text);
  a_Steps.push_back(std::move(s));
  return *this;
}

// The callback runs between steps on the live dialog, for checks in the middle of a script.
DialogScript& DialogScript::Look(std::function<void(HWND dialog)> look) {
  Step s;
  s.kind = Step::Kind::Look;
  s.look = std::move(look);
  a_Steps.push_back(std::move(s));
  return *this;
}

void ScriptNextDialog(DialogScript script) { Waiting().push_back(std::move(script)); }
size_t PendingDialogScripts() { return Waiting().size(); }

// Returns the first match, since merged pages may repeat an id. The pointer refers into `seen` and
// lasts only as long as it does.
const ControlSeen* FindControl(const DialogSeen& seen, int id) {
  for (const ControlSeen& c : seen.controls)
    if (c.id == id) return &c;
  return nullptr;
}

// Pages are read recursively whether shown or not, and their captions are dropped. A window that
// no longer exists gives an empty snapshot.
DialogSeen ReadDialog(HWND dialog) {
  DialogSeen seen;
  if (!IsWindow(dialog)) return seen;
  seen.caption = ctl::TextOf(dialog);
  for (HWND c : dlg::ControlsOf(dialog)) {
    if (IsDialog(c)) {  // a page of a tabbed dialog: its controls in its place
      DialogSeen page = ReadDialog(c);
      for (ControlSeen& pc : page.controls) seen.controls.push_back(std::move(pc));
      continue;
    }
    ControlSeen control;
    control.id = GetDlgCtrlID(c);
    char cls[64] = {};
    GetClassName(c, cls, sizeof cls);
    control.className = cls;
    control.text = ctl::TextOf(c);
    if (control.className == "Edit" && SendMessage(c, EM_GETPASSWORDCHAR, 0, 0) != 0)
      control.text.assign(control.text.size(), static_cast<char>(SendMessage(c, EM_GETPASSWORDCHAR, 0, 0)));
    int type = ctl::ButtonType(c);
    // Only buttons that hold a check state are asked for it; the others keep the field's default.
    if (type >= 0 && type != static_cast<int>(BS_GROUPBOX) && type != static_cast<int>(BS_PUSHBUTTON) &&
        type != static_cast<int>(BS_DEFPUSHBUTTON) && type != static_cast<int>(BS_OWNERDRAW) &&
        type != static_cast<int>(BS_USERBUTTON))
      control.check = static_cast<int>(SendMessage(c, BM_GETCHECK, 0, 0));
    if (control.className == "ListBox" || control.className == "ComboBox") {
      const bool combo = control.className == "ComboBox";
      LRESULT n = SendMessage(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        LRESULT len = SendMessage(c, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // One extra byte holds the terminating zero and is cut off afterwards; a negative length,
        // the error answer, counts as empty.
        std::string item(static_cast<size_t>(std::max<LRESULT>(len, 0)) + 1, '\0');
        PointerLoan loan(item.data());
        SendMessage(c, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), loan.Token());
        item.resize(static_cast<size_t>(std::max<LRESULT>(len, 0)));
        control.items.push_back(std::move(item));
      }
      control.selected = static_cast<int>(SendMessage(c, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
    }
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

// Leaves `out` untouched when nothing is waiting.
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

// A control of the dialog, else of a page it shows (a visible child
// dialog), so that a tabbed dialog is scripted like any other.
HWND ScriptedControl(HWND dialog, int id) {
  // A control of the dialog itself wins over one in a page with the same id. Only pages directly
  // under the dialog are searched, and hidden ones are passed over.
  if (HWND c = GetDlgItem(dialog, id)) return c;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (IsDialog(child) && IsWindowVisible(child))
      if (HWND c = GetDlgItem(child, id)) return c;
  return 0;
}

// Performs at most one step. False means no script, no steps left or a stall, and the modal loop
// then goes on to wait.
bool RunScriptStep(Dialog& d) {
  if (!d.scripted || d.script.next >= d.script.Steps().size()) return false;
  // Copied, and the position advanced, before anything runs: the step may destroy the dialog and
  // the script with it, or reenter this function.
  const DialogScript::Step step = d.script.Steps()[d.script.next++];
  using Kind = DialogScript::Step::Kind;
  ScriptedUser user;
  HWND control = 0;
  if (step.kind == Kind::Fill || step.kind == Kind::Click || step.kind == Kind::Check || step.kind == Kind::Choose) {
    control = ScriptedControl(d.hwnd, step.id);
    if (control == 0) {
      std::string what = "a dialog script names control " + std::to_string(step.id) + ", which the dialog lacks";
      detail::Stall(what.c_str());
      return false;
    }
  }
  switch (step.kind) {
    case Kind::Fill: {
      ClickCentre(control);
      // In a multi-line edit Home and End stay on the current line, so Ctrl is added to reach both
      // ends of the text. Shift+End then selects everything for Delete.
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
      // Any nonzero state counts as checked.
      if ((SendMessage(control, BM_GETCHECK, 0, 0) != 0) != step.on) ClickCentre(control);
      break;
    case Kind::Choose: {
      char cls[16] = {};
      GetClassName(control, cls, sizeof cls);
      HWND list = control;
      if (std::string_view(cls) == "ComboBox") {
        bool simple = GetDlgItem(control, 1000) != 0;
        if (!simple && !SendMessage(control, CB_GETDROPPEDSTATE, 0, 0)) {
          // The button was already clicked in the previous round and the list is still closed, so
          // it stalls here instead of clicking for ever.
          if (d.script.dropping) {
            detail::Stall("a dialog script's combo box does not drop its list");
            return false;
          }
          // First the button that drops the list; the item on the next step.
          RECT c;
          GetClientRect(control, &c);
          user.Click(control, c.right - 3, c.bottom / 2);
          d.script.dropping = true;
          // Steps back so the same choice runs again once the loop has handled the click and the
          // list is open.
          --d.script.next;
          return true;
        }
        list = ComboList(control);
      }
      // Reset so that the next combo box in the script may be dropped in its turn.
      d.script.dropping = false;
      if (!ClickItem(list, step.text)) {
        std::string what = "a dialog script chooses \"" + step.text + "\", which the list lacks";
        detail::Stall(what.c_str());
        return false;
      }
      break;
    }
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
