/*
 * Sorts extracted words into a common and a special list, then saves each as a term-list file or
 * sends it to another program as an import. Ok starts two passes, common first, which SaveList and
 * NextPass step through by u_Pass. A file is written at once; an import returns to the message
 * loop and goes on in RunImport when the other program answers. The message handlers reach a
 * running import only through u_Cancelled and u_Running, which RunImport tests as it pumps
 * messages.
 */
#include "translation/termcreate.h"

#include <algorithm>

#include "app/messages.h"
#include "app/pumps.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/safe_file.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/gdi.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"
#include "translation/termlink.h"
#include "translation/wintexts.h"

namespace {

constexpr unsigned kStrAllFiles = 12;       // "All Files (*.*)"
constexpr unsigned kStrDictionary = 39;     // "Dictionary (*.vlq)"
constexpr unsigned kStrAnsi = 40;           // "ANSI Format (*.ans)"
constexpr unsigned kStrSaveSpecial = 41;    // "Save Special Terminology"
constexpr unsigned kStrSaveCommon = 42;     // "Save Common Terms"
constexpr int32_t kHelpContext = 111;
constexpr int kHelpButton = 998;
// Entries between two looks at the queue, where a cancel arrives.
constexpr std::size_t kPumpEvery = 32;

// Builds pairs of label and pattern, each part ended by a NUL; the terminator that c_str() adds is
// the second NUL that ends the list. The dictionary pair has to stay first, because SaveList takes
// filter index 1 as the choice to import.
std::string Filters() {
  std::string filters;
  auto add = [&filters](const std::string& s) {
    filters += s;
    filters.push_back('\0');
  };
  add(transwin::LoadText(kStrDictionary));
  add("*.vlq");
  add(transwin::LoadText(kStrAnsi));
  add("*.ans");
  add(transwin::LoadText(kStrAllFiles));
  add("*.*");
  return filters;
}

}  // namespace

namespace transwin {

std::string TermHeadLine(std::size_t i) { return std::to_string(i) + ";[];;;;;;;;"; }

// The sixteen semicolons here and the seventeen in TermTargetLine bring both lines to eighteen:
// index 3, language EN and term valve give 3;[EN];valve and then the sixteen.
std::string TermSourceLine(std::size_t i, const std::string& sourceLang, const std::string& term) {
  return std::to_string(i) + ";[" + sourceLang + "];" + term + std::string(16, ';');
}

std::string TermTargetLine(std::size_t i, const std::string& targetLang) {
  return std::to_string(i) + ";[" + targetLang + "]" + std::string(17, ';');
}

std::string TermListFile(const std::vector<std::string>& terms, const std::string& sourceLang,
                         const std::string& targetLang, bool special) {
  std::string out;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    out += TermHeadLine(i) + "\r\n";
    out += TermSourceLine(i, sourceLang, terms[i]) + "\r\n";
    if (special) out += TermTargetLine(i, targetLang) + "\r\n";
    out += "\r\n";
  }
  return out;
}

}  // namespace transwin

// The list boxes belong to this dialog as their parent, which deletes them. The words are only
// borrowed and must live until SetupWindow has filled the list.
ct_TermCreateDialog::ct_TermCreateDialog(TWindowsObject* parent, const transwin::TermWords* words)
    : TDialog(parent, win::WithLanguageBase(kResource)), p_Words(words) {
  p_Special = new TListBox(this, kSpecialList);
  p_Common = new TListBox(this, kCommonList);
}

ct_TermCreateDialog::~ct_TermCreateDialog() = default;

const TResponseTable& ct_TermCreateDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kHelpButton, &ct_TermCreateDialog::CMHelp),
      Response(ID_FIRST + kToSpecial, &ct_TermCreateDialog::MoveToSpecial),
      Response(ID_FIRST + kToCommon, &ct_TermCreateDialog::MoveToGeneral),
      Response(ID_FIRST + kDeleteSpecial, &ct_TermCreateDialog::DeleteSpecial),
      Response(ID_FIRST + kDeleteCommon, &ct_TermCreateDialog::DeleteGeneral),
      Response(WM_FIRST + TLM_IMPORTFILE, &ct_TermCreateDialog::RunImport),
      Response(WM_FIRST + TLM_IMPORTCANCEL, &ct_TermCreateDialog::ImportCancelled),
      Response(WM_FIRST + TLM_IMPORTDONE, &ct_TermCreateDialog::ImportFinished),
      Response(WM_FIRST + WM_DDE_ACK, &ct_TermCreateDialog::WMDdeAck),
      Response(WM_FIRST + WM_DDE_TERMINATE, &ct_TermCreateDialog::WMDdeTerminate),
      Response(WM_FIRST + WM_VKEYTOITEM, &ct_TermCreateDialog::WMVKeyToItem),
  });
  return table;
}

// Closing is refused while either list still holds a word. A negative count, such as LB_ERR,
// passes as empty.
BOOL ct_TermCreateDialog::CanClose() { return p_Common->GetCount() <= 0 && p_Special->GetCount() <= 0; }

void ct_TermCreateDialog::SetupWindow() {
  TDialog::SetupWindow();
  int widest = 0;
  HDC dc = GetDC(HWindow);
  if (p_Words != nullptr) {
    for (const std::string& w : *p_Words) {
      p_Common->AddString(w.c_str());
      // The low word of the extent is the width. Both lists get the widest plus 10, so 140 gives
      // 150, since a word may move to either one.
      if (dc != 0) widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(dc, w.c_str(), static_cast<int>(w.size())))));
    }
  }
  if (dc != 0) ReleaseDC(HWindow, dc);
  for (TListBox* list : {p_Common, p_Special})
    SendMessage(list->HWindow, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 10), 0);
}

void ct_TermCreateDialog::CMHelp(TMessage&) { ShowHelp(HWindow, kHelpContext); }

std::vector<std::string> ct_TermCreateDialog::Entries(TListBox* list) const {
  std::vector<std::string> out;
  const int n = list->GetCount();
  for (int i = 0; i < n; ++i) {
    // Read at the entry's own length, however long.
    gStr<Bn_Bl, unsigned> s;
    list->GetString(s, i);
    out.emplace_back(s.GetStr(), s.GetLen());
  }
  return out;
}

void ct_TermCreateDialog::MoveSelected(TListBox* from, TListBox* to, bool fromKey) {
  int last = -1;
  // The selection is read anew after each deletion because the indexes behind the deleted entry
  // shift down. With entries 1 and 3 of four selected, 1 goes first, the other is then at 2, and
  // last ends as 2.
  for (;;) {
    const std::vector<int> selected = from->GetSelIndexes();
    if (selected.empty()) break;
    last = selected.front();
    gStr<Bn_Bl, unsigned> s;
    from->GetString(s, last);
    if (to != nullptr) to->AddString(std::string(s.GetStr(), s.GetLen()).c_str());
    from->DeleteString(last);
  }
  if (last < 0) return;
  const int count = from->GetCount();
  if (count <= 0) return;
  // In that example two entries are left, so min(2, 1) picks index 1. A key command selects that
  // entry, while a button only scrolls to it.
  const int at = std::min(last, count - 1);
  if (fromKey) SendMessage(from->HWindow, LB_SETSEL, TRUE, at);
  else SendMessage(from->HWindow, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
}

void ct_TermCreateDialog::MoveToSpecial(TMessage&) { MoveSelected(p_Common, p_Special, b_KeyCommand); }
void ct_TermCreateDialog::MoveToGeneral(TMessage&) { MoveSelected(p_Special, p_Common, b_KeyCommand); }
void ct_TermCreateDialog::DeleteSpecial(TMessage&) { MoveSelected(p_Special, nullptr, b_KeyCommand); }
void ct_TermCreateDialog::DeleteGeneral(TMessage&) { MoveSelected(p_Common, nullptr, b_KeyCommand); }

// Left moves from special to common, right the other way. A result of -2 tells the list box that
// the key is dealt with, even when there was nothing to move; -1 leaves the key to the list box.
void ct_TermCreateDialog::WMVKeyToItem(TMessage& msg) {
  const WORD key = LOWORD(static_cast<DWORD>(msg.WParam));
  const HWND list = static_cast<HWND>(LOWORD(static_cast<DWORD>(msg.LParam)));
  const bool special = list == p_Special->HWindow;
  TMessage none = msg;
  b_KeyCommand = true;
  msg.Result = -1;
  if (key == VK_LEFT) {
    if (special) MoveToGeneral(none);
    msg.Result = -2;
  } else if (key == VK_RIGHT) {
    if (!special) MoveToSpecial(none);
    msg.Result = -2;
  } else if (key == VK_DELETE) {
    if (special) DeleteSpecial(none);
    else DeleteGeneral(none);
    msg.Result = -2;
  }
  b_KeyCommand = false;
}

void ct_TermCreateDialog::Ok(TMessage&) {
  // Each press starts again with the common list; a list already saved is empty by then, and
  // SaveList passes over it without asking.
  u_Pass = 0;
  SaveList();
}

bool ct_TermCreateDialog::WriteTermList(const std::string& path, TListBox* list) {
  const ct_ProjectSettings& project = GetProjectSettings();
  const std::string bytes = transwin::TermListFile(Entries(list), project.ac_Source, project.ac_Target, list == p_Special);
  // Written beside and put in place whole: a failure keeps the file there was.
  if (!dusmora::WriteFileSafely(path, bytes)) {
    MessageBox(HWindow, path.c_str(), transwin::LoadText(u_Pass == 0 ? kStrSaveCommon : kStrSaveSpecial).c_str(),
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Reached only after the file is in place, so a failed write leaves the entries in the list.
  list->ClearList();
  return true;
}

// An empty list or a cancelled file dialog ends the pass with the list as it is. After an import
// has begun, the next pass waits for RunImport.
int ct_TermCreateDialog::SaveList() {
  TListBox* list = PassList();
  const std::string title = transwin::LoadText(u_Pass == 0 ? kStrSaveCommon : kStrSaveSpecial);
  const std::string filters = Filters();
  if (list->GetCount() > 0 && o_SaveDlg.SaveAs(HWindow, title.c_str(), filters.c_str()) != 0) {
    if (o_SaveDlg.GetFilterIndex() == 1) {
      // Set before the call, because RunImport ignores an answer that arrives while this is false.
      b_AwaitingFile = true;
      if (!ct_TermLink::Get().ImportBegin(o_SaveDlg.GetName(), HWindow)) b_AwaitingFile = false;
      return 0;
    }
    WriteTermList(o_SaveDlg.GetName(), list);
  }
  NextPass();
  return 1;
}

// Works in turn with SaveList: from pass 0 it starts the save of the special list, and in pass 1
// it closes the dialog.
void ct_TermCreateDialog::NextPass() {
  if (u_Pass == 1) {
    TDialog::CloseWindow(IDOK);
    return;
  }
  u_Pass = 1;
  // A finished second pass has already asked for the close from inside SaveList, so the window may
  // be gone here. A result of 0 leaves the dialog open.
  if (SaveList() != 0 && IsWindow(HWindow)) TDialog::CloseWindow(IDOK);
}

void ct_TermCreateDialog::EnableButtons(bool on) {
  for (int id : {kToSpecial, kToCommon, kDeleteCommon, kDeleteSpecial, IDOK, IDCANCEL, kHelpButton, kCommonList,
                 kSpecialList})
    if (HWND item = GetItemHandle(id)) EnableWindow(item, on);
}

void ct_TermCreateDialog::RunImport(TMessage& msg) {
  ct_TermLink& link = ct_TermLink::Get();
  // Only the answer to this dialog's own begin, from the program it began
  // with, sends anything.
  if (!b_AwaitingFile || !link.IsImportServer(static_cast<HWND>(msg.WParam))) return;
  // Cleared at once, so a repeated answer cannot start a second run while messages are pumped
  // below.
  b_AwaitingFile = false;
  // A zero LParam sends nothing, keeps the list and moves straight on to the next pass.
  if (msg.LParam != 0) {
    TListBox* list = PassList();
    const std::vector<std::string> entries = Entries(list);
    const std::string language = GetProjectSettings().ac_Source;
    // Both flags are set before the first entry, since their handlers may run in any pump from
    // here on.
    u_Cancelled = 0;
    u_Running = 1;
    EnableButtons(false);
    bool lost = false;
    for (std::size_t i = 0; u_Cancelled == 0 && i < entries.size(); ++i) {
      link.ImportEntryBegin();
      link.ImportEntryLine(transwin::TermHeadLine(i).c_str());
      const bool sent = link.ImportTermLine(transwin::TermSourceLine(i, language, entries[i]).c_str()) ==
                        ct_TermLink::Copy::kWhole;
      link.ImportEntryEnd();
      if (!sent && link.GetImportServer() == 0) {
        lost = true;
        break;
      }
      // Pumps at entries 0, 32, 64 and so on; the link is tested again afterwards because a
      // terminate may have been handled meanwhile.
      if (i % kPumpEvery == 0) PumpMessages();
      if (link.GetImportServer() == 0) lost = true;
      if (lost) break;
    }
    link.ImportEnd();
    // The end is always answered; a program that goes ends the wait too.
    while (u_Running != 0 && link.GetImportServer() != 0) {
      WaitMessage();
      PumpMessages();
    }
    // A link that goes during the wait leaves u_Running at 1, so that case also counts as not
    // done.
    const bool done = u_Running == 0 && u_Cancelled == 0 && !lost;
    u_Running = 0;
    EnableButtons(true);
    if (done) list->ClearList();
    if (!done) return;  // the list stays whole; the dialog stays open for another save
  }
  NextPass();
}

// Only raises the flag; the sending loop stops at its next test, and RunImport then keeps the
// list.
void ct_TermCreateDialog::ImportCancelled(TMessage& msg) {
  if (ct_TermLink::Get().IsImportServer(static_cast<HWND>(msg.WParam))) u_Cancelled = 1;
}

void ct_TermCreateDialog::ImportFinished(TMessage& msg) {
  if (ct_TermLink::Get().IsImportServer(static_cast<HWND>(msg.WParam))) u_Running = 0;
}

void ct_TermCreateDialog::WMDdeAck(TMessage& msg) { ct_TermLink::Get().OnImportAck(msg.WParam, msg.LParam); }

// With the pending begin forgotten, a late answer sends nothing.
void ct_TermCreateDialog::WMDdeTerminate(TMessage& msg) {
  ct_TermLink::Get().OnImportTerminate(msg.WParam);
  b_AwaitingFile = false;
}
