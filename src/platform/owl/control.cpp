/*
 * Makes or adopts standard controls and moves their text and check states to and from a transfer
 * buffer. Both kinds of object go through Create, which gets a window handle, puts the class
 * library's window procedure in front of the control's own and then runs SetupWindow. The
 * constructors only record attributes and flags; those that assign Attr.Style outright discard
 * their base's choice. While there is no window, the text and state calls do nothing or answer an
 * empty or zero value.
 */
#include "platform/owl/control.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/win/dlg.h"
#include "platform/win/farptr.h"

// ---- TControl ------------------------------------------------------------------

TControl::TControl(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, title, module) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
}

TControl::TControl(TWindowsObject* parent, int resourceId, TModule* module) : TWindow(parent, nullptr, module) {
  Attr.Id = resourceId;
  // Attr.Style is left alone here: the control already exists with its template's style, and this
  // flag makes Create look it up instead of making a window.
  SetFlags(WB_FROMRESOURCE, TRUE);
}

BOOL TControl::Create() {
  // A second call must not subclass again: DefaultProc would then become our own procedure, and
  // default processing would come back to itself.
  if (HWindow) return TRUE;
  HWND hwnd = 0;
  if (IsFlagSet(WB_FROMRESOURCE)) {
    hwnd = Parent && Parent->HWindow ? GetDlgItem(Parent->HWindow, Attr.Id) : 0;
    // Fails when the parent has no window yet, when its template has no control with this id, or
    // when another object is already bound to the control. One control can serve only one object.
    if (!hwnd || GetObjectPtr(hwnd)) {
      Status = EM_INVALIDCHILD;
      return FALSE;
    }
    Attach(hwnd);
  } else {
    if (!TWindow::Create()) return FALSE;
    hwnd = HWindow;
  }
  // Subclass: our procedure first, the control's own as the default. The
  // control's WM_CREATE went to its own procedure, so set-up runs here.
  DefaultProc = SetWindowProc(hwnd, &TWindowsObject::StdWndProc);
  // Runs after the subclassing, so DefaultProc is already set when an override such as TEdit's
  // sends messages to the control.
  SetupWindow();
  return TRUE;
}

int TControl::GetTextLen() { return HWindow ? GetWindowTextLength(HWindow) : 0; }

int TControl::GetText(LPSTR buffer, int max) {
  if (!HWindow) {
    // The caller gets a valid empty string even without a window; TransferText relies on this for
    // TF_GETDATA.
    if (buffer && max > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(HWindow, buffer, max);
}

void TControl::SetText(LPCSTR text) {
  if (HWindow) SetWindowText(HWindow, text ? text : "");
}

// Answers the room the text takes in the buffer, for TF_SIZEDATA as well. The room is fixed at
// maxLen bytes however short the text is, so the next control's data starts at a constant offset.
WORD TControl::TransferText(void* buffer, WORD direction, int maxLen) {
  // Also keeps maxLen - 1 below from going negative and turning into a huge size_t.
  if (maxLen <= 0) return 0;
  auto* text = static_cast<char*>(buffer);
  if (direction == TF_GETDATA) {
    GetText(text, maxLen);
  } else if (direction == TF_SETDATA) {
    // The buffer may hold no NUL within its room: never read past it.
    std::string value(text, strnlen(text, static_cast<size_t>(maxLen - 1)));
    SetText(value.c_str());
  }
  return static_cast<WORD>(maxLen);
}

int TControl::ReadText(gStr<Bn_Bl, unsigned>& str) {
  // One byte more than the text for the NUL: "Fenster" has 7 characters and takes 8 bytes.
  const int size = (HWindow ? GetWindowTextLength(HWindow) : 0) + 1;
  char* buffer = new (std::nothrow) char[static_cast<size_t>(size)];
  if (buffer) {
    // Gives Assign an empty string to read when there is no window to fill the buffer.
    buffer[0] = '\0';
    if (HWindow) GetWindowText(HWindow, buffer, size);
    str.Assign(buffer);
    delete[] buffer;
  } else {
    str.Assign("");
  }
  return static_cast<int>(str.GetLen());
}

// ---- TStatic and TEdit -------------------------------------------------------------

TStatic::TStatic(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, WORD textLen,
                 TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), TextLen(textLen) {
  // Builds on the style TControl chose, but a label takes no input and so drops out of the Tab
  // order.
  Attr.Style = (Attr.Style | SS_LEFT) & ~WS_TABSTOP;
}

TStatic::TStatic(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TControl(parent, resourceId, module), TextLen(textLen) {
  DisableTransfer();  // a label keeps the template's text
}

int TStatic::GetText(gStr<Bn_Bl, unsigned>& str) { return ReadText(str); }

TEdit::TEdit(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, WORD textLen, BOOL multiline,
             TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLen, module) {
  // Replaces the label's style altogether, which brings back the tab stop that TStatic removed.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
  if (multiline) Attr.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL;
  EnableTransfer();
}

TEdit::TEdit(TWindowsObject* parent, int resourceId, WORD textLen, TModule* module)
    : TStatic(parent, resourceId, textLen, module) {
  // Undoes the DisableTransfer of TStatic's template constructor; without it the field would be
  // left out of the dialog's transfer.
  EnableTransfer();
}

void TEdit::SetupWindow() {
  TStatic::SetupWindow();
  // Keeps typed text within what TransferText can carry: with TextLen 32 the limit is 31 bytes,
  // and the NUL takes the last one.
  if (TextLen > 0 && HWindow) SendMessage(HWindow, EM_LIMITTEXT, static_cast<WPARAM>(TextLen - 1), 0);
}

BOOL TEdit::IsModified() { return HWindow && SendMessage(HWindow, EM_GETMODIFY, 0, 0) ? TRUE : FALSE; }
void TEdit::ClearModify() {
  if (HWindow) SendMessage(HWindow, EM_SETMODIFY, FALSE, 0);
}
void TEdit::SetSelection(int start, int end) {
  // Both positions travel in lParam, start in the low word and end in the high word. Each keeps
  // only 16 bits, so -1 arrives as 0xFFFF.
  if (HWindow) SendMessage(HWindow, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}
void TEdit::Insert(LPCSTR text) {
  if (!HWindow) return;
  // The text goes into lParam as the loan's token, not as a plain pointer. The loan is a named
  // local so that it lasts until SendMessage has returned.
  win::PointerLoan loan(text ? text : "");
  SendMessage(HWindow, EM_REPLACESEL, 0, loan.Token());
}

// ---- buttons --------------------------------------------------------------------------

TButton::TButton(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, BOOL isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

TButton::TButton(TWindowsObject* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

TCheckBox::TCheckBox(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h, TGroupBox* group,
                     TModule* module)
    : TButton(parent, id, title, x, y, w, h, FALSE, module), Group(group) {
  // An automatic check box changes its own state on a click, so no response is needed here;
  // GetCheck reads the result.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  EnableTransfer();
}

TCheckBox::TCheckBox(TWindowsObject* parent, int resourceId, TGroupBox* group, TModule* module)
    : TButton(parent, resourceId, module), Group(group) {
  EnableTransfer();
}

WORD TCheckBox::GetCheck() { return HWindow ? static_cast<WORD>(SendMessage(HWindow, BM_GETCHECK, 0, 0)) : 0; }

void TCheckBox::SetCheck(WORD state) {
  if (HWindow) SendMessage(HWindow, BM_SETCHECK, state, 0);
}

// Takes two bytes in the buffer for every direction. The state is copied as a whole WORD, so the
// third state of a three-state box survives the round trip.
WORD TCheckBox::Transfer(void* buffer, WORD direction) {
  if (direction == TF_GETDATA) {
    WORD state = GetCheck();
    std::memcpy(buffer, &state, sizeof state);
  } else if (direction == TF_SETDATA) {
    WORD state = 0;
    std::memcpy(&state, buffer, sizeof state);
    SetCheck(state);
  }
  return sizeof(WORD);
}

TRadioButton::TRadioButton(TWindowsObject* parent, int id, LPCSTR title, int x, int y, int w, int h,
                           TGroupBox* group, TModule* module)
    : TCheckBox(parent, id, title, x, y, w, h, group, module) {
  // Has neither WS_TABSTOP nor WS_GROUP. The automatic style clears the other buttons of the same
  // group, so for a separate set the caller must add WS_GROUP to its first button.
  Attr.Style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindowsObject* parent, int resourceId, TGroupBox* group, TModule* module)
    : TCheckBox(parent, resourceId, group, module) {}

TGroupBox::TGroupBox(TWindowsObject* parent, int id, LPCSTR text, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
  // A frame with a caption: it shares the "Button" window class, and only BS_GROUPBOX sets it
  // apart. It takes no tab stop.
  Attr.Style = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
}

TGroupBox::TGroupBox(TWindowsObject* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}
