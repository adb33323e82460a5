// The dialog manager's records, shared by its parts and the controls.
#pragma once

#include <string>
#include <vector>

#include "platform/win/dlg.h"
#include "platform/win/dlg_script.h"

namespace win::dlg {

struct Dialog {
  HWND hwnd = 0;
  DLGPROC proc{};
  HFONT font = 0;         // the template's font, 0 for the system font
  bool ownsFont = false;
  int baseX = 8;          // dialog base units of the font
  int baseY = 16;
  bool modal = false;
  bool ended = false;
  int result = 0;
  HWND owner = 0;
  HWND savedFocus = 0;    // the control that gets the focus back on activation
  WORD defId = 0;         // the default push button's id, 0 = none
  bool hasDefId = false;
  std::vector<HWND> order{};  // controls in creation order (the tab order)
  DialogScript script{};      // what the scripted user does in this dialog
  bool scripted = false;
};

// The record of a live dialog, or nullptr.
Dialog* Find(HWND hwnd);

// The children of `parent` in creation order: a dialog's controls as it made
// them, then any made later.
std::vector<HWND> ControlsOf(HWND parent);
// The controls the keyboard moves over: ControlsOf, with each page the
// dialog shows (a visible child dialog) standing for its own controls and
// the hidden pages left out.
std::vector<HWND> KeyboardControlsOf(HWND dialog);
// The control among those that is or holds `hwnd` (a combo box's edit
// stands for its combo box).
HWND KeyboardControl(HWND dialog, HWND hwnd);
// The controls of the WS_GROUP group `control` belongs to, in order.
std::vector<HWND> GroupOf(HWND parent, HWND control);

// A control got the focus: a push button shows itself as the default one
// while it has it, otherwise the dialog's default button does.
void FocusMoved(HWND control);
// Gives `control` the focus as the keyboard does (an edit's text selected).
void FocusControl(HWND dialog, HWND control);

// The scripted user's next step in a modal dialog that waits for input;
// false when there is none.
bool RunScriptStep(Dialog& d);
// Notes what the dialog shows as it ends (for DialogsSeen).
void RecordSeen(const Dialog& d);
// Takes the script for the next modal dialog, if one is waiting.
bool TakeNextScript(DialogScript* out);

}  // namespace win::dlg
