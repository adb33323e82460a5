// The scripted user in dialogs: what it does in the next modal dialogs, and
// what it saw there.
//
// A script belongs to the next modal dialog that opens (scripts go to
// dialogs in the order they open, nested ones included); a modal dialog
// that opened without one takes the first script queued while it waits. Each time the
// dialog waits for input, the user takes the script's next step, as real
// input: clicks at the control's centre, keys and typed characters. A step
// finds its control among the dialog's own, then among those of the pages
// the dialog shows (visible child dialogs). A dialog that waits with its script done stalls, as any wait for input
// nobody gives does.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace win {

class DialogScript {
 public:
  struct Step {
    enum class Kind { Fill, Click, Check, Choose, Key, Type, Look } kind = Kind::Click;
    int id = 0;
    std::string text{};
    bool on = true;
    BYTE vk = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    std::function<void(HWND dialog)> look{};
  };

  // Clicks into the control, selects all its text and types `text`.
  DialogScript& Fill(int id, std::string text);
  // Clicks the control (a button: presses it).
  DialogScript& Click(int id);
  // Clicks a check box or radio button when its state differs from `on`.
  DialogScript& Check(int id, bool on = true);
  // Clicks the item `text` of a list box or combo box (dropping a combo
  // box's list first), scrolled into view as needed.
  DialogScript& Choose(int id, std::string text);
  DialogScript& Key(BYTE vk, bool shift = false, bool ctrl = false, bool alt = false);
  DialogScript& Type(std::string text);
  // Runs `look` with the dialog (to read what it shows); no input.
  DialogScript& Look(std::function<void(HWND dialog)> look);

  const std::vector<Step>& Steps() const { return a_Steps; }
  size_t next = 0;  // index of the step the user takes next
  bool dropping = false;  // a Choose step dropped its combo box's list and comes back for the item

 private:
  std::vector<Step> a_Steps{};
};

// The script for the next modal dialog that opens (after those queued before).
void ScriptNextDialog(DialogScript script);
size_t PendingDialogScripts();

// One control as a user sees it: its id, class, text, check state and
// the items of a list.
struct ControlSeen {
  int id = 0;
  std::string className{};
  std::string text{};
  int check = -1;  // BM_GETCHECK for check boxes and radio buttons, else -1
  std::vector<std::string> items{};  // list boxes and combo boxes
  int selected = -1;                 // their selection (single-selection lists)
  bool enabled = true;
  bool visible = true;
};

struct DialogSeen {
  std::string caption{};
  std::vector<ControlSeen> controls{};
  int result = 0;
};

// What the dialog shows now, controls in creation order; the controls of a
// page (a child dialog, as in a tabbed dialog) stand in the page's place.
DialogSeen ReadDialog(HWND dialog);
// The control of that id as the dialog showed it; null when it had none.
const ControlSeen* FindControl(const DialogSeen& seen, int id);
// The modal dialogs that ended, as they looked when EndDialog ended them.
const std::vector<DialogSeen>& DialogsSeen();
void ClearDialogsSeen();
// Drops every waiting script and the record (tests call it at set-up).
void ResetDialogScripts();

}  // namespace win
