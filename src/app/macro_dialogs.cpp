/*
 * Runs the dialogs that record, list and edit macros and that manage autotext, working directly on
 * the set, record or list the caller passes in. In the macro list, hot keys are edited in a_Copy
 * and reach the set only in CanClose, whereas deleting a macro or editing its keys changes the set
 * at once. The autotext dialog keeps its list box, name edit and shown text in step through
 * Follow, and hands back a name rather than the text. Results travel through the constructor's
 * pointers and the value the dialog ends with.
 */
#include "app/macro_dialogs.h"

#include <cctype>

#include "app/keystring.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/record_file.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/farptr.h"
#include "platform/win/user.h"

namespace {

// Ids count within one dialog only, so some numbers stand twice: 110 is the macro name box and
// also the autotext list, 200 the Edit button and also the shown autotext.
constexpr int kNameEdit = 101;
constexpr int kShiftBox = 102;
constexpr int kCtrlBox = 103;
constexpr int kKeyBox = 104;
constexpr int kNameBox = 110;
constexpr int kEditButton = 200;
constexpr int kDeleteButton = 201;
constexpr int kHelpButton = 998;
constexpr int kAutoTextName = 111;
constexpr int kAutoTextList = 110;
constexpr int kAutoTextShown = 200;
constexpr int kInsertButton = 205;
constexpr int kAddButton = 206;
constexpr UINT kStrClose = 97;
constexpr UINT kStrSaveChanges = 111;
constexpr std::size_t kNameRoom = 50;
constexpr std::size_t kShownRoom = 1024;

// room counts characters without the terminating zero, which GetDlgItemText includes in its size,
// hence the one added. Longer text is cut to room; an empty field or a failed call gives an empty
// string.
std::string ItemText(HWND dialog, int id, std::size_t room = 4096) {
  std::string buffer(room + 1, '\0');
  int n = GetDlgItemText(dialog, id, buffer.data(), static_cast<int>(room + 1));
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

// The pointer travels as the loan's token, and the loan stays in scope until the send has
// returned.
LRESULT SendText(HWND dialog, int id, UINT message, WPARAM wParam, const std::string& text) {
  win::PointerLoan loan(text.c_str());
  return SendDlgItemMessage(dialog, id, message, wParam, loan.Token());
}

// Asks for the length first, as the text message itself has no size limit and writes a terminating
// zero too. A negative length means there is no such line and gives an empty string.
std::string ListText(HWND dialog, int id, UINT lenMessage, UINT textMessage, LRESULT index) {
  LRESULT len = SendDlgItemMessage(dialog, id, lenMessage, static_cast<WPARAM>(index), 0);
  if (len < 0) return {};
  std::string text(static_cast<std::size_t>(len) + 1, '\0');
  win::PointerLoan loan(text.data());
  SendDlgItemMessage(dialog, id, textMessage, static_cast<WPARAM>(index), loan.Token());
  text.resize(static_cast<std::size_t>(len));
  return text;
}

// An empty prefix matches every text, so in NameTyped an emptied name field picks the first line.
bool BeginsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

void Refuse(HWND dialog, int id, UINT text) {
  MessageBox(dialog, MacroText(text).c_str(), MacroText(kStrProgramCaption).c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, id));
}

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

}  // namespace

// Of a CR LF pair only the LF is turned into a key, so "a", CR, LF, "b" gives "a<RETURN>b"; a CR
// or LF standing alone gives one Return as well.
std::string KeysFromEditor(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one break
    if (text[i] == '\r' || text[i] == '\n')
      out += "<RETURN>";
    else
      out += text[i];
  }
  return out;
}

// ---- record and list ----

ct_MacroDialog::ct_MacroDialog(TWindowsObject* parent, int mode, int* index, ct_MacroRecord* record, ct_MacroSet& set)
    : TDialog(parent, dusmora::DialogIdFor(mode == 1 ? kRecordMacroDialog : kMacroListDialog)),
      i_Mode(mode),
      pi_Index(index),
      p_Record(record),
      r_Set(set) {}

void ct_MacroDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  SendDlgItemMessage(d, kKeyBox, CB_LIMITTEXT, 20, 0);
  for (char c = 'A'; c <= 'Z'; ++c) SendText(d, kKeyBox, CB_ADDSTRING, 0, std::string(1, c));
  for (char c = '0'; c <= '9'; ++c) SendText(d, kKeyBox, CB_ADDSTRING, 0, std::string(1, c));
  for (int f = 1; f <= 16; ++f) SendText(d, kKeyBox, CB_ADDSTRING, 0, "F" + std::to_string(f));
  if (i_Mode == 1) {
    SendDlgItemMessage(d, kNameEdit, EM_LIMITTEXT, kNameRoom, 0);
    // Takes the lowest free number: with macro1 and macro2 in the set, macro3 is proposed.
    int n = 1;
    while (r_Set.FindByName("macro" + std::to_string(n)) != 0) ++n;
    SetDlgItemText(d, kNameEdit, ("macro" + std::to_string(n)).c_str());
    SetDlgItemText(d, kKeyBox, "");
    CheckDlgButton(d, kShiftBox, 1);
    CheckDlgButton(d, kCtrlBox, 1);
    return;
  }
  SendDlgItemMessage(d, kNameBox, CB_LIMITTEXT, kNameRoom, 0);
  // Macro i of the set, a_Copy[i - 1] and line i - 1 of the name box belong together. The other
  // methods convert between them by adding or subtracting one, so the box must keep the order of
  // adding, and a change to one has to be made to all three.
  for (int i = 1; i <= r_Set.Count(); ++i) {
    const ct_MacroRecord& m = r_Set.GetMacro(i);
    SendText(d, kNameBox, CB_ADDSTRING, 0, m.name);
    a_Copy.push_back({m.hotKey, m.modifiers});
  }
  ShowHotKey(-1);
}

// An empty key field means no hot key, and the check boxes are then left out of account. Otherwise
// the modifiers come from the boxes, and those parsed from the key text are dropped.
ct_MacroDialog::HotKey ct_MacroDialog::FieldsHotKey() {
  const HWND d = HWindow;
  HotKey k;
  const std::string key = ItemText(d, kKeyBox, 20);
  if (key.empty()) return k;
  uint16_t ignored = 0;
  ct_MacroSet::ParseHotKey(key, k.code, ignored);
  k.modifiers = static_cast<uint16_t>((IsDlgButtonChecked(d, kShiftBox) ? app::kModShift : 0) |
                                      (IsDlgButtonChecked(d, kCtrlBox) ? app::kModCtrl : 0));
  return k;
}

// Saves the fields under the line they were shown for, and does nothing while no line is chosen.
void ct_MacroDialog::StoreFields() {
  if (i_Selected >= 0 && i_Selected < static_cast<int>(a_Copy.size())) a_Copy[i_Selected] = FieldsHotKey();
}

// Reads a_Copy rather than the set, so hot keys changed earlier in this dialog show up again. An
// index outside a_Copy, such as -1, counts as no choice: the key is emptied, both boxes are ticked
// and the buttons that need a macro are disabled.
void ct_MacroDialog::ShowHotKey(int selected) {
  const HWND d = HWindow;
  i_Selected = selected;
  const bool any = selected >= 0 && selected < static_cast<int>(a_Copy.size());
  const HotKey k = any ? a_Copy[selected] : HotKey{};
  SetDlgItemText(d, kKeyBox, k.code != 0 ? ct_MacroSet::KeyName(k.code) : "");
  CheckDlgButton(d, kShiftBox, !any || (k.modifiers & app::kModShift) ? 1 : 0);
  CheckDlgButton(d, kCtrlBox, !any || (k.modifiers & app::kModCtrl) ? 1 : 0);
  for (int id : {kEditButton, kDeleteButton, kRunMacro}) Enable(d, id, any);
}

void ct_MacroDialog::NameChosen(TMessage& msg) {
  if (msg.LP.Hi != CBN_SELCHANGE) return;
  // The fields still belong to the old line here. They must be stored before ShowHotKey replaces
  // both them and i_Selected.
  StoreFields();
  ShowHotKey(static_cast<int>(SendDlgItemMessage(HWindow, kNameBox, CB_GETCURSEL, 0, 0)));
}

// Hands over the results when the dialog is about to close, and keeps it open by returning FALSE.
// Record mode needs a non-null p_Record, which it fills with the name, empty keys and the hot key;
// list mode copies a_Copy into the set, and there pi_Index may be null.
BOOL ct_MacroDialog::CanClose() {
  const HWND d = HWindow;
  if (i_Mode == 1) {
    const std::string name = ItemText(d, kNameEdit, kNameRoom);
    // A name the macro file would give back otherwise is no name.
    if (!app::IsStorableMacroName(name)) {
      Refuse(d, kNameEdit, kStrMacroNameRefused);
      return FALSE;
    }
    p_Record->name = name;
    p_Record->keys.clear();
    const HotKey k = FieldsHotKey();
    p_Record->hotKey = k.code;
    p_Record->modifiers = k.code != 0 ? k.modifiers : 0;
    return TRUE;
  }
  // The line now shown has not been stored by a change of selection, so its edits would be lost
  // without this.
  StoreFields();
  for (int i = 1; i <= r_Set.Count() && i <= static_cast<int>(a_Copy.size()); ++i) {
    ct_MacroRecord& m = r_Set.GetMacro(i);
    const HotKey& k = a_Copy[static_cast<std::size_t>(i - 1)];
    // Unchanged hot keys are skipped so that merely closing the list does not mark the set as
    // modified.
    if (m.hotKey == k.code && m.modifiers == k.modifiers) continue;
    m.hotKey = k.code;
    m.modifiers = k.modifiers;
    r_Set.SetModified(true);
  }
  if (pi_Index != nullptr) *pi_Index = i_Selected >= 0 ? i_Selected + 1 : 0;
  return TRUE;
}

// CloseWindow asks CanClose first, so the hot keys and the chosen index are stored before the
// dialog ends with kRunMacro.
void ct_MacroDialog::RunPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED && i_Selected >= 0) CloseWindow(kRunMacro);
}

// The editor writes into the set's own record. It ends with IDOK only if the text was changed, so
// looking at a macro leaves the set unmodified.
void ct_MacroDialog::EditPressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED || i_Selected < 0) return;
  ct_MacroEditDialog editor(this, &r_Set.GetMacro(i_Selected + 1));
  if (editor.Execute() == IDOK) r_Set.SetModified(true);
}

void ct_MacroDialog::DeletePressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED || i_Selected < 0) return;
  r_Set.Remove(i_Selected + 1);
  a_Copy.erase(a_Copy.begin() + i_Selected);
  SendDlgItemMessage(HWindow, kNameBox, CB_DELETESTRING, static_cast<WPARAM>(i_Selected), 0);
  SendDlgItemMessage(HWindow, kNameBox, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetDlgItemText(HWindow, kNameBox, "");
  ShowHotKey(-1);
}

void ct_MacroDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, i_Mode == 1 ? 107 : 108);
}

// Built once, on first use, with TDialog's table as its parent. A new handler needs a row here to
// be reached.
const TResponseTable& ct_MacroDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kNameBox, &ct_MacroDialog::NameChosen),
      Response(ID_FIRST + kRunMacro, &ct_MacroDialog::RunPressed),
      Response(ID_FIRST + kEditButton, &ct_MacroDialog::EditPressed),
      Response(ID_FIRST + kDeleteButton, &ct_MacroDialog::DeletePressed),
      Response(ID_FIRST + kHelpButton, &ct_MacroDialog::HelpPressed),
  });
  return table;
}

// ---- editor ----

ct_MacroEditDialog::ct_MacroEditDialog(TWindowsObject* parent, ct_MacroRecord* record)
    : TDialog(parent, dusmora::DialogIdFor(kMacroEditDialog)), p_Record(record) {}

void ct_MacroEditDialog::SetupWindow() {
  TDialog::SetupWindow();
  SendDlgItemMessage(HWindow, kNameEdit, EM_LIMITTEXT, 4095, 0);
  // Keys beyond 4095 characters are not shown. The modify flag is cleared after the text is set,
  // so that Ok sees only the user's changes.
  SetDlgItemText(HWindow, kNameEdit, p_Record->keys.substr(0, 4095).c_str());
  SendDlgItemMessage(HWindow, kNameEdit, EM_SETMODIFY, 0, 0);
}

// Untouched text ends the dialog with 2, the value of IDCANCEL, and leaves the record as it was.
void ct_MacroEditDialog::Ok(TMessage&) {
  if (SendDlgItemMessage(HWindow, kNameEdit, EM_GETMODIFY, 0, 0) == 0) {
    ShutDownWindow(2);
    return;
  }
  p_Record->keys = KeysFromEditor(ItemText(HWindow, kNameEdit, 4095));
  ShutDownWindow(IDOK);
}

void ct_MacroEditDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, 109);
}

const TResponseTable& ct_MacroEditDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kHelpButton, &ct_MacroEditDialog::HelpPressed),
  });
  return table;
}

// ---- autotext ----

ct_AutoTextDialog::ct_AutoTextDialog(TWindowsObject* parent, std::string* text, ct_AutoTextList& list)
    : TDialog(parent, dusmora::DialogIdFor(kAutoTextDialog)),
      ps_Text(text),
      s_Brought(text != nullptr ? *text : std::string()),
      r_List(list) {}

void ct_AutoTextDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  SendDlgItemMessage(d, kAutoTextName, EM_LIMITTEXT, kNameRoom, 0);
  for (int i = 1; i <= r_List.Count(); ++i) SendText(d, kAutoTextList, LB_ADDSTRING, 0, r_List.Get(i).name);
  // Setting the edit's text sends EN_CHANGE; the flag makes NameTyped ignore it, so opening the
  // dialog selects no entry.
  b_Setting = true;
  SetDlgItemText(d, kAutoTextName, s_Brought.substr(0, kNameRoom).c_str());
  b_Setting = false;
  SetDlgItemText(d, kAutoTextShown, s_Brought.substr(0, kShownRoom - 1).c_str());
  Enable(d, kAddButton, !s_Brought.empty());
  Enable(d, kDeleteButton, false);
  Enable(d, kInsertButton, false);
}

// Entries are found in r_List by this name and not by line number, so the list box may order its
// lines differently. It is empty when no line is selected.
std::string ct_AutoTextDialog::SelectedName() {
  LRESULT sel = SendDlgItemMessage(HWindow, kAutoTextList, LB_GETCURSEL, 0, 0);
  if (sel < 0) return {};
  return ListText(HWindow, kAutoTextList, LB_GETTEXTLEN, LB_GETTEXT, sel);
}

// Brings the shown text and the buttons in line with the selection; without one the marked text is
// shown. When the change came from typing, the name edit is left alone, so the user's text is not
// replaced.
void ct_AutoTextDialog::Follow(bool fromTyping) {
  const HWND d = HWindow;
  const bool any = SendDlgItemMessage(d, kAutoTextList, LB_GETCURSEL, 0, 0) >= 0;
  if (!any) {
    SetDlgItemText(d, kAutoTextShown, s_Brought.substr(0, kShownRoom - 1).c_str());
  } else {
    const std::string name = SelectedName();
    const int at = r_List.FindName(name);
    SetDlgItemText(d, kAutoTextShown, at != 0 ? r_List.Get(at).text.substr(0, kShownRoom - 1).c_str() : "");
    if (!fromTyping) {
      b_Setting = true;
      SetDlgItemText(d, kAutoTextName, name.c_str());
      b_Setting = false;
    }
  }
  Enable(d, kDeleteButton, any);
  Enable(d, kInsertButton, any);
  Enable(d, kAddButton, !s_Brought.empty());
}

// Selects the first line that begins with the typed name, in either case: with "Regards" in the
// list, "re" selects it and "rex" clears the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so
// Follow has to be called here.
void ct_AutoTextDialog::NameTyped(TMessage& msg) {
  if (msg.LP.Hi != EN_CHANGE || b_Setting) return;
  const HWND d = HWindow;
  const std::string typed = ItemText(d, kAutoTextName, kNameRoom);
  const LRESULT count = SendDlgItemMessage(d, kAutoTextList, LB_GETCOUNT, 0, 0);
  LRESULT first = -1;
  for (LRESULT i = 0; i < count && first < 0; ++i)
    if (BeginsNoCase(ListText(d, kAutoTextList, LB_GETTEXTLEN, LB_GETTEXT, i), typed)) first = i;
  const bool selected = SendDlgItemMessage(d, kAutoTextList, LB_GETCURSEL, 0, 0) >= 0;
  if (first >= 0)
    SendDlgItemMessage(d, kAutoTextList, LB_SETCURSEL, static_cast<WPARAM>(first), 0);
  else if (selected)
    SendDlgItemMessage(d, kAutoTextList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  Follow(true);
}

void ct_AutoTextDialog::ListChanged(TMessage& msg) {
  if (msg.LP.Hi == LBN_SELCHANGE || msg.LP.Hi == LBN_SELCANCEL) Follow(false);
}

void ct_AutoTextDialog::InsertPressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  const LRESULT sel = SendDlgItemMessage(HWindow, kAutoTextList, LB_GETCURSEL, 0, 0);
  // Follow and SetupWindow keep the button disabled without a selection, which this check relies
  // on.
  KB_REQUIRE(sel >= 0, kb::mod::WinAutoT, 95);
  if (ps_Text != nullptr) *ps_Text = SelectedName();
  ShutDownWindow(IDOK);
}

void ct_AutoTextDialog::DeletePressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  const HWND d = HWindow;
  const LRESULT sel = SendDlgItemMessage(d, kAutoTextList, LB_GETCURSEL, 0, 0);
  if (sel < 0) return;
  // The name must be read while the line is still selected. The entry leaves r_List at once, so
  // closing with the Cancel button does not bring it back.
  const int at = r_List.FindName(SelectedName());
  if (at != 0) r_List.Remove(at);
  SendDlgItemMessage(d, kAutoTextList, LB_DELETESTRING, static_cast<WPARAM>(sel), 0);
  SetDlgItemText(d, kAutoTextShown, "");
  SetDlgItemText(d, IDCANCEL, MacroText(kStrClose).c_str());
  Enable(d, kDeleteButton, false);
  Enable(d, kInsertButton, false);
}

// Stores the marked text brought in by the caller, not what the dialog shows. It ends with
// IDCANCEL, since IDOK would tell the caller that a name was chosen for insertion.
void ct_AutoTextDialog::AddPressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  KB_REQUIRE(!s_Brought.empty(), kb::mod::WinAutoT, 71);
  const HWND d = HWindow;
  const std::string name = ItemText(d, kAutoTextName, kNameRoom - 1);
  // The file ends a name at its first "="; an empty name finds nothing.
  if (name.empty() || name.find('=') != std::string::npos) {
    Refuse(d, kAutoTextName, kStrAutoTextNameRefused);
    return;
  }
  const std::string selected = SelectedName();
  // Replacing the selected entry is confirmed first; answering No leaves the dialog open and the
  // list unchanged.
  if (!selected.empty() && dusmora::SameAsciiName(selected, name)) {
    if (MessageBox(d, MacroText(kStrSaveChanges).c_str(), MacroText(kStrProgramCaption).c_str(),
                   MB_ICONQUESTION | MB_YESNO) == IDNO)
      return;
  }
  r_List.Set(name, s_Brought);
  SendText(d, kAutoTextList, LB_ADDSTRING, 0, name);
  ShutDownWindow(IDCANCEL);
}

void ct_AutoTextDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, 112);
}

const TResponseTable& ct_AutoTextDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kAutoTextName, &ct_AutoTextDialog::NameTyped),
      Response(ID_FIRST + kAutoTextList, &ct_AutoTextDialog::ListChanged),
      Response(ID_FIRST + kInsertButton, &ct_AutoTextDialog::InsertPressed),
      Response(ID_FIRST + kDeleteButton, &ct_AutoTextDialog::DeletePressed),
      Response(ID_FIRST + kAddButton, &ct_AutoTextDialog::AddPressed),
      Response(ID_FIRST + kHelpButton, &ct_AutoTextDialog::HelpPressed),
  });
  return table;
}
