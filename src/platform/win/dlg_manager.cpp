// The dialog manager: dialogs made from templates, their default
// processing, the modal loop and EndDialog.
#include <algorithm>
#include <map>
#include <memory>
#include <string_view>

#include "platform/win/ctl_common.h"
#include "platform/win/dlg_internal.h"
#include "platform/win/gdi.h"
#include "platform/win/res_load.h"
#include "platform/win/state.h"
#include "platform/win/tabstrip.h"

namespace win::dlg {

namespace {

// Creates dialogs from templates and keeps one record per dialog window in a table keyed by its
// handle. A message goes through DefDlgProc, which offers it to the dialog's own procedure first
// and falls back on DefaultProcessing. A modal call disables the owner, builds the window with
// Create, pumps messages in RunModal until the record is marked ended, then enables the owner and
// destroys the window. EndDialog only sets that mark. Sent messages run program code that can
// destroy the dialog, so the creation and modal paths fetch the record again with Find after them.
struct Brushes {
  HBRUSH face = 0;
  HBRUSH window = 0;
};

// Owns the records. Create adds an entry only after CreateWindowEx has returned, so messages sent
// during window creation find no record and get plain default processing.
std::map<HWND, std::unique_ptr<Dialog>>& Dialogs() {
  static std::map<HWND, std::unique_ptr<Dialog>> table;
  return table;
}

// Brushes answered to WM_CTLCOLOR live as long as the dialog.
std::map<HWND, Brushes>& DialogBrushes() {
  static std::map<HWND, Brushes> table;
  return table;
}

// Called by DefDlgProc on WM_NCDESTROY. The font is deleted only if Create made it, and either
// table may lack an entry, so a window without a record passes through unharmed.
void Drop(HWND hwnd) {
  auto& table = Dialogs();
  auto it = table.find(hwnd);
  if (it != table.end()) {
    if (it->second->ownsFont) DeleteObject(it->second->font);
    table.erase(it);
  }
  auto b = DialogBrushes().find(hwnd);
  if (b != DialogBrushes().end()) {
    DeleteObject(b->second.face);
    DeleteObject(b->second.window);
    DialogBrushes().erase(b);
  }
}

// Visible and enabled by its own style: a hidden dialog's controls count.
bool Usable(HWND hwnd) {
  DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Looks at direct children only, in ControlsOf order; the controls inside a page are not
// considered.
HWND FirstTabStop(HWND dialog) {
  for (HWND c : ControlsOf(dialog))
    if ((GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && Usable(c)) return c;
  return 0;
}

// The control that gets the focus when the dialog does.
HWND FocusTarget(const Dialog& d) {
  // The remembered control may have been destroyed, hidden or disabled since it was saved, so it
  // is tested again before the first tab stop takes its place.
  if (d.savedFocus != 0 && IsChild(d.hwnd, d.savedFocus) && Usable(d.savedFocus)) return d.savedFocus;
  return FirstTabStop(d.hwnd);
}

// Stores the new id first, because FocusMoved reads it from the record. With the focus outside the
// dialog, FocusMoved gets 0 and returns at once, so the loop below restyles the buttons instead.
void SetDefaultButton(Dialog& d, WORD id) {
  d.defId = id;
  d.hasDefId = true;
  HWND focus = GetFocus();
  FocusMoved(focus != 0 && IsChild(d.hwnd, focus) ? focus : 0);
  if (focus == 0 || !IsChild(d.hwnd, focus)) {
    // No control has the focus: only the default button shows as default.
    for (HWND c : d.order) {
      int type = win::ctl::ButtonType(c);
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
      WPARAM want = GetDlgCtrlID(c) == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      if (static_cast<WPARAM>(type) != want) SendMessage(c, BM_SETSTYLE, want, TRUE);
    }
  }
}

LRESULT DefaultProcessing(HWND hwnd, Dialog* d, UINT message, WPARAM wParam, LPARAM lParam) {
  // No record yet, or no longer: the window behaves like a plain one.
  if (d == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = wParam;
      RECT c;
      GetClientRect(hwnd, &c);
      // The dialog asks itself for its brush through WM_CTLCOLOR, so its procedure can choose the
      // background; a zero answer falls back to a solid face colour.
      HBRUSH brush = static_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLOR, dc, MAKELONG(hwnd, CTLCOLOR_DLG)));
      if (brush != 0) FillRect(dc, &c, brush);
      else win::ctl::FillSolid(dc, c, win::ctl::kFace);
      return 1;
    }
    case WM_CTLCOLOR: {
      // Made on the first request and reused afterwards. The table keeps ownership, so whoever
      // receives a brush must not delete it.
      Brushes& b = DialogBrushes()[hwnd];
      if (b.face == 0) b.face = CreateSolidBrush(win::ctl::kFace);
      if (b.window == 0) b.window = CreateSolidBrush(win::ctl::kWindow);
      WORD kind = HIWORD(static_cast<DWORD>(lParam));
      bool edit = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
      SetTextColor(wParam, win::ctl::kText);
      SetBkColor(wParam, edit ? win::ctl::kWindow : win::ctl::kFace);
      return edit ? b.window : b.face;
    }
    case WM_ACTIVATE:
      if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Saved only while the focus is inside the dialog, so FocusTarget can put it back at the
        // next activation.
        if (focus != 0 && IsChild(hwnd, focus)) d->savedFocus = focus;
      } else if (HWND target = FocusTarget(*d)) {
        FocusControl(hwnd, target);
      } else {
        SetFocus(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      if (HWND target = FocusTarget(*d)) FocusControl(hwnd, target);
      return 0;
    // Closing does not destroy the dialog. It posts the same command a click on Cancel would, even
    // when there is no such button, and the procedure decides; a disabled Cancel button blocks
    // closing.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      if (cancel != 0 && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // wParam has two meanings: with a nonzero low word in lParam it is the window to focus,
      // otherwise a direction, where 0 is the next tab stop and nonzero the previous one.
      HWND target = LOWORD(static_cast<DWORD>(lParam)) != 0 ? static_cast<HWND>(wParam)
                                                            : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target != 0 && IsChild(hwnd, target)) FocusControl(hwnd, target);
      return 0;
    }
    case DM_GETDEFID:
      // The high word marks that a default exists, so a default button whose id is 0 differs from
      // none. Enter falls back to IDOK when the mark is absent.
      return d->hasDefId ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      SetDefaultButton(*d, wParam);
      return TRUE;
    case WM_COMMAND:
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Base units of a font in `dc`: the average width of the 52 letters and the height.
void BaseUnits(HDC dc, int* x, int* y) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // Adding 26, half of 52, rounds the average to the nearest pixel: an extent of 390 gives 416 /
  // 52 = 8. The floor of 1 keeps units from scaling everything to zero.
  DWORD extent = GetTextExtent(dc, kLetters, 52);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  *x = std::max(1, (static_cast<int>(LOWORD(extent)) + 26) / 52);
  *y = std::max(1, static_cast<int>(tm.tmHeight));
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With a base of 8 by 16, 50 units across are 100 pixels and 14 units down are 28.
int ToPixelsX(const Dialog& d, int units) { return MulDiv(units, d.baseX, 4); }
int ToPixelsY(const Dialog& d, int units) { return MulDiv(units, d.baseY, 8); }

void PlaceOnScreen(int* x, int* y, int width, int height) {
  // The lower bound is applied last, so a window larger than the screen keeps its top left corner
  // visible: width 700 on a 640 screen gives min(10, -60) = -60, then 0.
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  *x = std::max(0, std::min(*x, cx - width));
  *y = std::max(0, std::min(*y, cy - height));
}

// -1 when the dialog could not be made; runs the loop otherwise.
int RunModal(HWND dialog) {
  Dialog* d = Find(dialog);
  if (d == nullptr) return -1;
  HWND owner = d->owner;
  DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
  for (;;) {
    // Looked up in each round because the message just dispatched may have destroyed the dialog; a
    // null record yields IDCANCEL below.
    d = Find(dialog);
    if (d == nullptr || d->ended) break;
    MSG m;
    // Peeks without removing. Script steps run only when the queue is empty, so the input of one
    // step is handled before the next begins.
    if (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) {
      // A dialog that opened before its script was written (at the start
      // of a session, say) takes the first one queued while it waits.
      if (!d->scripted) d->scripted = TakeNextScript(&d->script);
      // A step that ran returns to the top to pump what it caused. False means there is nothing
      // left to play, and the loop goes on to wait.
      if (RunScriptStep(*d)) continue;
      if (!(style & DS_NOIDLEMSG) && owner != 0) SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, dialog);
      // The owner's idle handler may have ended or destroyed the dialog, and the GetMessage below
      // could then wait with nothing to wake it.
      d = Find(dialog);
      if (d == nullptr || d->ended) break;
    }
    // A quit posted before the wait ends the dialog and goes on to the
    // program's own loop; a wait that nothing would end ends it as cancelled.
    bool quitPosted = win::detail::S().quitPending;
    if (!GetMessage(&m, 0, 0, 0)) {
      // GetMessage has consumed the quit, so it is posted again with the same exit code for the
      // outer loop to see.
      if (quitPosted) PostQuitMessage(static_cast<int>(m.wParam));
      if ((d = Find(dialog)) != nullptr) {
        d->ended = true;
        d->result = IDCANCEL;
      }
      break;
    }
    if (CallMsgFilter(&m, MSGF_DIALOGBOX)) continue;
    // IsDialogMessage dispatches the messages it accepts itself; only those for windows outside
    // the dialog are dispatched here.
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  int result = d != nullptr ? d->result : IDCANCEL;
  // Has to happen before Modal destroys the window, while the controls can still be read.
  if (d != nullptr) RecordSeen(*d);
  return result;
}

}  // namespace

// The pointer is borrowed and lasts until Drop erases the record, so do not keep it across calls
// that may destroy the dialog. Null for a dead window or one that is no dialog.
Dialog* Find(HWND hwnd) {
  auto& table = Dialogs();
  auto it = table.find(hwnd);
  if (it == table.end() || !IsWindow(hwnd)) return nullptr;
  return it->second.get();
}

// Template controls come first in template order, skipping those destroyed or moved to another
// parent, followed by children created later. Tab order, groups and mnemonics all rest on this
// sequence.
std::vector<HWND> ControlsOf(HWND parent) {
  std::vector<HWND> out;
  if (Dialog* d = Find(parent))
    for (HWND c : d->order)
      if (IsWindow(c) && GetParent(c) == parent) out.push_back(c);
  // Children are kept topmost first and a new one goes on top: the reverse
  // of the z-order is the order of creation.
  std::vector<HWND> later;
  for (HWND c = GetWindow(parent, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT))
    if (std::find(out.begin(), out.end(), c) == out.end()) later.push_back(c);
  // With A and B from the template and C then D added, the z-order is D, C, B, A; the loop
  // collects D, C, and reversing them gives A, B, C, D.
  out.insert(out.end(), later.rbegin(), later.rend());
  return out;
}

// A visible child dialog is replaced by its own controls, recursively, at its place in the order.
// A hidden one adds nothing, so the keyboard cannot reach a page that is not shown.
std::vector<HWND> KeyboardControlsOf(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c : ControlsOf(dialog)) {
    if (Find(c) == nullptr) {
      out.push_back(c);
    } else if (IsWindowVisible(c)) {
      std::vector<HWND> inner = KeyboardControlsOf(c);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// Climbs until the parent is the dialog or a page inside it, so the child list of a combo box
// resolves to the combo box. A handle outside the dialog, the dialog itself or 0 comes back
// unchanged.
HWND KeyboardControl(HWND dialog, HWND hwnd) {
  while (hwnd != 0 && IsChild(dialog, hwnd)) {
    HWND parent = GetParent(hwnd);
    if (parent == dialog || (Find(parent) != nullptr && IsChild(dialog, parent))) return hwnd;
    hwnd = parent;
  }
  return hwnd;
}

// The group runs from the nearest WS_GROUP control at or before this one up to, but not including,
// the next. If A and D of A, B, C, D carry the style, B yields A, B, C. Empty when the control is
// not a child of the parent.
std::vector<HWND> GroupOf(HWND parent, HWND control) {
  std::vector<HWND> all = ControlsOf(parent);
  auto it = std::find(all.begin(), all.end(), control);
  if (it == all.end()) return {};
  auto first = it;
  while (first != all.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = it + 1;
  while (last != all.end() && !(GetWindowLong(*last, GWL_STYLE) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

// Changes only how buttons look, never defId. A focused push button is shown as the default; when
// the focus is on another kind of control, the button named by defId gets the look back. It works
// on the record of the control's direct parent, so a page handles its own buttons.
void FocusMoved(HWND control) {
  HWND parent = control != 0 ? GetParent(control) : 0;
  Dialog* d = Find(parent);
  if (d == nullptr) return;
  int focusType = win::ctl::ButtonType(control);
  bool pushFocused = focusType == BS_PUSHBUTTON || focusType == BS_DEFPUSHBUTTON;
  HWND def = d->hasDefId ? GetDlgItem(d->hwnd, d->defId) : 0;
  for (HWND c : ControlsOf(d->hwnd)) {
    int type = win::ctl::ButtonType(c);
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
    bool shownDefault = pushFocused ? c == control : c == def;
    WPARAM want = shownDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (static_cast<WPARAM>(type) != want) SendMessage(c, BM_SETSTYLE, want, TRUE);
  }
}

void FocusControl(HWND dialog, HWND control) {
  if (control == 0 || !IsWindow(control)) return;
  SetFocus(control);
  // A focus handler may have moved the focus elsewhere; selecting text or restyling buttons would
  // then be for the wrong control.
  if (GetFocus() != control) return;
  // Controls that report DLGC_HASSETSEL get their text selected from 0 to 0xFFFF, so typing
  // replaces it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  if (Find(dialog) != nullptr) FocusMoved(control);
}

// Makes the dialog; modal ones are left hidden for the loop to show.
HWND Create(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  if (t == nullptr) return 0;
  RegisterDialogClasses();
  auto record = std::make_unique<Dialog>();
  // The reference survives the move into the table, which transfers only the pointer, but not the
  // destruction of the dialog; that is why later steps use Find.
  Dialog& d = *record;
  d.proc = std::move(proc);
  d.modal = modal;
  d.owner = win::detail::TopLevelOf(owner);

  HDC screen = GetDC(0);
  if ((t->style & DS_SETFONT) && t->fontPoints != 0) {
    // Points become pixels at 72 to the inch: 8 points at 96 dpi give 11. The minus sign asks for
    // character height instead of cell height.
    int height = -MulDiv(t->fontPoints, GetDeviceCaps(screen, LOGPIXELSY), 72);
    d.font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, t->fontFace.c_str());
    d.ownsFont = d.font != 0;
  }
  // Units are measured in the dialog's own font, so the layout scales with the text it has to
  // hold.
  SelectObject(screen, d.font != 0 ? d.font : GetStockObject(SYSTEM_FONT));
  BaseUnits(screen, &d.baseX, &d.baseY);
  ReleaseDC(0, screen);

  // Kept hidden until the controls exist and WM_INITDIALOG has run, whatever the template says.
  DWORD style = t->style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  RECT r{0, 0, ToPixelsX(d, t->cx), ToPixelsY(d, t->cy)};
  // The template's size is that of the client area; the frame for this style is added around it.
  AdjustWindowRect(&r, style, FALSE);
  int width = r.right - r.left, height = r.bottom - r.top;
  int x = ToPixelsX(d, t->x), y = ToPixelsY(d, t->y);
  if (!child) {
    // Template positions count from the owner's client area unless DS_ABSALIGN makes them screen
    // positions. A child dialog stays relative to its parent.
    if (owner != 0 && !(t->style & DS_ABSALIGN)) {
      POINT o{0, 0};
      ClientToScreen(owner, &o);
      x += o.x;
      y += o.y;
    }
    PlaceOnScreen(&x, &y, width, height);
  }
  const char* cls = t->className.empty() ? kDialogClass : t->className.c_str();
  DWORD exStyle = (t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  HWND hwnd = CreateWindowEx(exStyle, cls, t->caption.c_str(), style, x, y, width, height, owner, 0, instance, nullptr);
  if (hwnd == 0) {
    // The record is not in the table yet, so Drop would never see this font.
    if (d.ownsFont) DeleteObject(d.font);
    return 0;
  }
  d.hwnd = hwnd;
  Dialogs()[hwnd] = std::move(record);
  if (t->style & DS_CENTER) CenterDialog(hwnd);
  if (d.font != 0) SendMessage(hwnd, WM_SETFONT, d.font, FALSE);

  for (const DialogControlTemplate& c : t->controls) {
    Dialog* live = Find(hwnd);
    if (live == nullptr) return 0;
    HWND item = CreateWindowEx(WS_EX_NOPARENTNOTIFY, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD,
                               ToPixelsX(*live, c.x), ToPixelsY(*live, c.y), ToPixelsX(*live, c.cx),
                               ToPixelsY(*live, c.cy), hwnd, c.id, instance, nullptr);
    // Creating a control can run program code that destroys the dialog, hence the fresh lookup
    // before the record is touched.
    live = Find(hwnd);
    if (item == 0 || live == nullptr) {  // a dialog without all its controls is no dialog
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
      return 0;
    }
    live->order.push_back(item);
    SendMessage(item, WM_SETFONT, live->font, FALSE);
    // The first default button in template order wins; later ones do not replace it.
    if (!live->hasDefId && win::ctl::ButtonType(item) == BS_DEFPUSHBUTTON) {
      live->defId = c.id;
      live->hasDefId = true;
    }
  }

  HWND first = FirstTabStop(hwnd);
  LRESULT setFocus = SendMessage(hwnd, WM_INITDIALOG, first, param);
  Dialog* live = Find(hwnd);
  if (live == nullptr) return 0;
  HWND focus = GetFocus();
  // A nonzero answer leaves the focus to the manager, which notes the first tab stop. Otherwise
  // the control the procedure focused is kept.
  if (setFocus != 0 && first != 0) live->savedFocus = first;
  else if (focus != 0 && IsChild(hwnd, focus)) live->savedFocus = focus;
  // A procedure that calls EndDialog during WM_INITDIALOG never gets its dialog shown; RunModal
  // then returns the result at once.
  if (!live->ended && (modal || (t->style & WS_VISIBLE))) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    live = Find(hwnd);
    if (live == nullptr) return 0;
    focus = GetFocus();
    if (GetActiveWindow() == hwnd && (focus == 0 || !IsChild(hwnd, focus) || setFocus != 0))
      if (HWND target = FocusTarget(*live)) FocusControl(hwnd, target);
  }
  return IsWindow(hwnd) ? hwnd : 0;
}

int Modal(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  HWND ownerTop = win::detail::TopLevelOf(owner);
  // Only an owner disabled here is enabled again, so a nested dialog leaves alone an owner that an
  // outer one had already disabled.
  bool disabled = ownerTop != 0 && IsWindowEnabled(ownerTop);
  if (disabled) EnableWindow(ownerTop, FALSE);
  DialogScript script;
  // Taken before Create, so a modal dialog opened while this one initialises gets the script after
  // it.
  bool scripted = TakeNextScript(&script);
  HWND dialog = 0;
  int result = -1;
  {
    // The script is in place before WM_INITDIALOG so that the dialog's own
    // first wait already finds it.
    dialog = Create(instance, t, owner, std::move(proc), param, true);
    if (Dialog* d = Find(dialog)) {
      d->script = std::move(script);
      d->scripted = scripted;
      result = RunModal(dialog);
    }
  }
  // The owner is enabled before the dialog goes away, because a disabled window cannot take the
  // activation back.
  if (disabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

}  // namespace win::dlg

using namespace win::dlg;

HWND CreateDialog(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templateId, owner, std::move(proc), 0);
}

HWND CreateDialogParam(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc, LPARAM initParam) {
  return Create(instance, win::FindDialogTemplate(instance, templateId), owner, std::move(proc), initParam, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const win::DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
  return Create(instance, dialog, owner, std::move(proc), initParam, false);
}

int DialogBox(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateId, owner, std::move(proc), 0);
}

int DialogBoxParam(HINSTANCE instance, ResourceId templateId, HWND owner, DLGPROC proc, LPARAM initParam) {
  const win::DialogTemplate* t = win::FindDialogTemplate(instance, templateId);
  // Fails before the owner is disabled or a script is taken from the queue.
  if (t == nullptr) return -1;
  return Modal(instance, t, owner, std::move(proc), initParam);
}

int DialogBoxIndirectParam(HINSTANCE instance, const win::DialogTemplate* dialog, HWND owner, DLGPROC proc,
                           LPARAM initParam) {
  if (dialog == nullptr) return -1;
  return Modal(instance, dialog, owner, std::move(proc), initParam);
}

// A modal dialog stays up until its loop next checks the mark, after the current message returns.
// A modeless one is hidden but not destroyed. Calling it again before then overwrites the result.
BOOL EndDialog(HWND dialog, int result) {
  Dialog* d = Find(dialog);
  if (d == nullptr) return FALSE;
  d->ended = true;
  d->result = result;
  if (!d->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  Dialog* d = Find(hwnd);
  if (d != nullptr && d->proc) {
    DLGPROC proc = d->proc;  // the procedure may end or replace the record
    // Cleared so that a result left by an earlier message is not returned for this one.
    SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    BOOL handled = proc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      // Dropped only after the procedure has seen its last message.
      Drop(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    // WM_INITDIALOG answers whether the manager sets the focus: FALSE when
    // the procedure set it itself.
    if (message == WM_INITDIALOG) return static_cast<WORD>(handled);
    d = Find(hwnd);
    if (handled) {
      // For these messages the procedure's return value is itself the answer; for others it only
      // says handled, and the answer is what was stored in DWL_MSGRESULT.
      switch (message) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_INITDIALOG:
          return static_cast<WORD>(handled);
        default:
          return GetWindowLong(hwnd, DWL_MSGRESULT);
      }
    }
  }
  if (message == WM_NCDESTROY) {
    Drop(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  if (message == WM_INITDIALOG) return TRUE;  // no procedure: the manager sets the focus
  return DefaultProcessing(hwnd, d, message, wParam, lParam);
}

// Converts in place. With a base of 6 by 13, a right edge of 50 becomes 75 and a bottom of 14
// becomes 23. Windows that are no dialogs use the system font's units.
void MapDialogRect(HWND dialog, RECT* rect) {
  if (rect == nullptr) return;
  int bx = 0, by = 0;
  if (Dialog* d = Find(dialog)) {
    bx = d->baseX;
    by = d->baseY;
  } else {
    LONG units = GetDialogBaseUnits();
    bx = LOWORD(static_cast<DWORD>(units));
    by = HIWORD(static_cast<DWORD>(units));
  }
  rect->left = MulDiv(rect->left, bx, 4);
  rect->right = MulDiv(rect->right, bx, 4);
  rect->top = MulDiv(rect->top, by, 8);
  rect->bottom = MulDiv(rect->bottom, by, 8);
}

LONG GetDialogBaseUnits() {
  HDC screen = GetDC(0);
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  int x = 8, y = 16;
  BaseUnits(screen, &x, &y);
  ReleaseDC(0, screen);
  // Width in the low word and height in the high word, as MapDialogRect unpacks them.
  return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
}

namespace win {

void RegisterDialogClasses() {
  struct Entry {
    const char* name = nullptr;
    WNDPROC proc{};
    HCURSOR cursor = 0;
  };
  const Entry entries[] = {
      {kDialogClass, DefDlgProc, LoadCursor(0, IDC_ARROW)},
      {"Button", ctl::ButtonProc, LoadCursor(0, IDC_ARROW)},
      {"Static", ctl::StaticProc, LoadCursor(0, IDC_ARROW)},
      {"Edit", ctl::EditProc, LoadCursor(0, IDC_IBEAM)},
      {"ListBox", ctl::ListBoxProc, LoadCursor(0, IDC_ARROW)},
      {"ComboBox", ctl::ComboBoxProc, LoadCursor(0, IDC_ARROW)},
      {"ScrollBar", ctl::ScrollBarProc, LoadCursor(0, IDC_ARROW)},
      {kTabStripClass, ctl::TabStripProc, LoadCursor(0, IDC_ARROW)},
  };
  for (const Entry& e : entries) {
    WNDCLASS probe;
    // Create calls this each time; classes that already exist are skipped, so repeated calls
    // change nothing.
    if (GetClassInfo(0, e.name, &probe)) continue;
    WNDCLASS wc;
    wc.lpszClassName = e.name;
    wc.lpfnWndProc = e.proc;
    wc.hCursor = e.cursor;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    // The dialog class needs extra window bytes because DefDlgProc keeps DWL_MSGRESULT there.
    wc.cbWndExtra = std::string_view(e.name) == kDialogClass ? DLGWINDOWEXTRA : 0;
    RegisterClass(&wc);
  }
}

void CenterDialog(HWND dialog) {
  RECT w;
  GetWindowRect(dialog, &w);
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  HWND owner = GetWindow(dialog, GW_OWNER);
  // A hidden or minimised owner has no useful place to centre on, so the screen is used. For an
  // owner from 100 to 500 and a width of 200, x is (100 + 500 - 200) / 2 = 200.
  if (owner != 0 && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
  int width = w.right - w.left, height = w.bottom - w.top;
  int x = (area.left + area.right - width) / 2, y = (area.top + area.bottom - height) / 2;
  PlaceOnScreen(&x, &y, width, height);
  SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsDialog(HWND hwnd) { return dlg::Find(hwnd) != nullptr; }

}  // namespace win
