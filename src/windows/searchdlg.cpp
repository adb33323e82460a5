/*
 * Runs the find and replace dialog, the question before a replacement and a one-line message box.
 * The first moves search parameters into its controls and, on closing, back into the same object,
 * which must compile before the dialog may close. The question works on a buffer and a position
 * that belong to its caller and returns the chosen answer as the dialog's result. FormatOne builds
 * the texts of the question and the message from library strings, cut to a given size.
 */
#include "windows/searchdlg.h"

#include <vector>

#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/history.h"
#include "platform/dusmora/langcontrols.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/user.h"

namespace search {

std::string UiString(UINT id) { return dusmora::LibraryText(id); }

// Substitutes by hand, so the format string can never read an argument that was not passed. "%.3s"
// with "abcdef" gives "abc", and a null arg counts as empty. A cap of 1024 leaves at most 1023
// bytes, keeping room for a terminator; a cap of 0 sets no limit.
std::string FormatOne(const std::string& fmt, const char* arg, std::size_t cap) {
  std::string out;
  bool used = false;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    // A lone % at the very end has nothing after it to examine and is copied like any other
    // character.
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      out += fmt[i];
      continue;
    }
    if (fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %s or %.Ns: the argument, at most N bytes of it.
    std::size_t j = i + 1;
    // Without a precision the whole argument is taken. A dot with no digits, as in "%.s", means
    // zero bytes.
    std::size_t most = std::string::npos;
    if (fmt[j] == '.') {
      most = 0;
      for (++j; j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9'; ++j) most = most * 10 + static_cast<std::size_t>(fmt[j] - '0');
    }
    // Only the first %s takes the argument. For a later one, or another specifier, just the % is
    // copied below and the scan goes on behind it, so "%d" comes out as "%d".
    if (j < fmt.size() && fmt[j] == 's' && !used) {
      const std::string a = arg != nullptr ? arg : "";
      out += a.substr(0, most);
      used = true;
      // Leaves i on the s; the loop's own increment then steps past it.
      i = j;
      continue;
    }
    out += fmt[i];
  }
  if (cap != 0 && out.size() > cap - 1) out.resize(cap - 1);
  return out;
}

}  // namespace search

namespace {

enum : int {
  kPattern = 101,
  kReplaceBox = 102,
  kWholeWords = 103,
  kConfirm = 104,
  kDown = 110,
  kUp = 111,
  kFromCursor = 112,
  kFromEnd = 113,
  kWholeText = 114,
  kMarkedText = 115,
  kReplaceLabel = 120,
  kMatchCase = 121,
  kRegExpr = 122,
  kSrc = 130,
  kDst = 131,
  kHelp = 998,
};

std::string ItemText(HWND d, int id) {
  std::vector<char> buffer(search::kReadRoom, '\0');
  GetDlgItemText(d, id, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

void ShowItem(HWND d, int id, bool on) { ShowWindow(GetDlgItem(d, id), on ? SW_SHOW : SW_HIDE); }

void Check(HWND d, int id, bool on) { CheckDlgButton(d, id, on ? 1 : 0); }

bool Checked(HWND d, int id) { return IsDlgButtonChecked(d, id) != 0; }

// Converts a copy, so that showing the pattern does not alter the stored parameters.
std::string FromScript(const ct_MatchParams::Text& t, int16_t script) {
  dusmora::Text copy(t);
  ConvertFromScript(&copy, script);
  return copy.GetStr();
}

}  // namespace

// ---- find and replace ----

ct_SearchDialog::ct_SearchDialog(TWindowsObject* parent, WORD resource, int replace, ct_SearchParams* params,
                                 int16_t b, int16_t c)
    : TDialog(parent, resource), i_Replace(replace), po_Params(params), i_B(b), i_C(c) {
  // Both boxes are made for language b, but where b and c differ the pattern box moves to c until
  // SetupWindow picks source or target. The replacement box stays with b.
  po_Pattern = NewLangCombo(this, kPattern, 512, b);
  if (b != c) po_Pattern->SetLang(c);
  po_Replace = NewLangCombo(this, kReplaceBox, 512, b);
}

void ct_SearchDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  ct_SearchParams& p = *po_Params;
  GetHistory().Fill(ct_MatchParams::kExpressionHistory, po_Pattern);
  SetDlgItemText(d, kPattern, FromScript(p.co_Pattern, p.i_Lang).c_str());
  if (i_Replace) {
    // The cast is unchecked: whoever passes a nonzero replace must also pass a ct_ReplaceParams
    // object.
    auto& r = static_cast<ct_ReplaceParams&>(p);
    SetWindowText(d, search::UiString(search::kStrReplaceCaption).c_str());
    for (int id : {kReplaceLabel, kConfirm, kReplaceBox}) ShowItem(d, id, true);
    GetHistory().Fill(ct_MatchParams::kReplaceHistory, po_Replace);
    // Shown without conversion, because CanClose stores the replacement as typed; only the pattern
    // is converted.
    SetDlgItemText(d, kReplaceBox, r.co_Replace.GetStr());
    Check(d, kConfirm, r.b_Confirm != 0);
  } else {
    SetWindowText(d, search::UiString(search::kStrFindCaption).c_str());
  }
  // Only the value 1 checks this box, whereas the options below accept any nonzero value.
  Check(d, kMatchCase, p.b_CaseSens == 1);
  Check(d, kRegExpr, p.b_RegExpr != 0);
  Check(d, kWholeWords, p.b_WholeWords != 0);
  if (HasLangButtons()) {
    const ct_ProjectSettings& project = GetProjectSettings();
    SetDlgItemText(d, kSrc, project.ac_Source);
    SetDlgItemText(d, kDst, project.ac_Target);
    ShowItem(d, kSrc, true);
    ShowItem(d, kDst, true);
    // An empty pattern starts on the target button even if it was last stored with i_C.
    if (p.i_Lang == i_C && p.co_Pattern.GetLen() != 0) {
      po_Pattern->SetSourceLang();
      Check(d, kSrc, true);
    } else {
      // The box shows the language of the button that is checked.
      po_Pattern->SetTargetLang();
      Check(d, kDst, true);
    }
  }
  // A value other than 1 or 2 checks neither button of its pair. CanClose tests only the first
  // button of each pair, so it would read such a pair back as 2.
  if (p.i_Direction == 1) Check(d, kDown, true);
  if (p.i_Direction == 2) Check(d, kUp, true);
  if (p.i_Scope == 1) Check(d, kWholeText, true);
  if (p.i_Scope == 2) Check(d, kMarkedText, true);
  if (p.i_Origin == 1) Check(d, kFromCursor, true);
  if (p.i_Origin == 2) Check(d, kFromEnd, true);
}

// Writes the parameters first and compiles them last, so they hold the new values even when the
// dialog stays open.
BOOL ct_SearchDialog::CanClose() {
  const HWND d = HWindow;
  ct_SearchParams& p = *po_Params;
  p.b_CaseSens = Checked(d, kMatchCase) ? 1 : 0;
  p.b_RegExpr = Checked(d, kRegExpr) ? 1 : 0;
  p.b_WholeWords = Checked(d, kWholeWords) ? 1 : 0;
  // Kept as typed for the history and the error message, since co_Pattern may be converted further
  // down.
  const std::string pattern = ItemText(d, kPattern);
  p.co_Pattern.Assign(pattern.c_str());
  std::string replacement;
  if (i_Replace) {
    auto& r = static_cast<ct_ReplaceParams&>(p);
    replacement = ItemText(d, kReplaceBox);
    r.co_Replace.Assign(replacement.c_str());
    r.b_Confirm = Checked(d, kConfirm) ? 1 : 0;
  }
  p.i_Direction = Checked(d, kDown) ? 1 : 2;
  p.i_Scope = Checked(d, kWholeText) ? 1 : 2;
  p.i_Origin = Checked(d, kFromCursor) ? 1 : 2;
  // Must follow the assignment of the pattern, which it converts, and precede Compile, which has
  // to see the final text and language.
  if (HasLangButtons() && Checked(d, kSrc)) {
    p.i_Lang = i_C;
    dusmora::Text converted(p.co_Pattern);
    ConvertForScript(&converted, i_C);
    p.co_Pattern.Assign(converted.GetStr());
  } else {
    p.i_Lang = i_B;
  }
  // Nothing enters the history unless it compiles, and a replacement is added only when the dialog
  // was opened for replacing.
  if (p.Compile() != 0) {
    GetHistory().Add(ct_MatchParams::kExpressionHistory, pattern.c_str());
    if (i_Replace) GetHistory().Add(ct_MatchParams::kReplaceHistory, replacement.c_str());
    return TRUE;
  }
  // The message goes with the field at fault; a pattern or replacement too
  // long for the parameters is refused the same way.
  const bool patternAtFault = !i_Replace || static_cast<ct_ReplaceParams&>(p).Validate() == 1;
  GetErrorBox().Message(dusmora::kBadExpression, patternAtFault ? pattern.c_str() : replacement.c_str(), d);
  // The focus goes to the same field the message quotes: the pattern for a find, or when Validate
  // returns 1, and otherwise the replacement.
  SetFocus(GetDlgItem(d, patternAtFault ? kPattern : kReplaceBox));
  return FALSE;
}

// Looks at the button's state rather than assuming that a click checked it. DstClicked is the
// mirror image, so the box follows whichever button was clicked.
void ct_SearchDialog::SrcClicked(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  if (Checked(HWindow, kSrc))
    po_Pattern->SetSourceLang();
  else
    po_Pattern->SetTargetLang();
}

void ct_SearchDialog::DstClicked(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  if (Checked(HWindow, kDst))
    po_Pattern->SetTargetLang();
  else
    po_Pattern->SetSourceLang();
}

void ct_SearchDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, i_Replace ? 102 : 101);
}

const TResponseTable& ct_SearchDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kSrc, &ct_SearchDialog::SrcClicked),
      Response(ID_FIRST + kDst, &ct_SearchDialog::DstClicked),
      Response(ID_FIRST + kHelp, &ct_SearchDialog::HelpPressed),
  });
  return table;
}

// ---- the question before a replacement ----

namespace {
enum : int { kQuestion = 101, kProposal = 102, kQuestionEnd = 103 };
}  // namespace

// Keeps the pointers buffer, x and y, so what they point to must outlive the dialog. A negative *x
// means that no position has been chosen yet; in that case *y must hold a screen height to keep
// clear of.
ct_QueryReplaceDialog::ct_QueryReplaceDialog(TWindowsObject* parent, const char* found, char* buffer, std::size_t cap,
                                             int16_t questionLang, int16_t replaceLang, int16_t* x, int16_t* y)
    : TDialog(parent, dusmora::DialogIdFor(search::kQueryReplaceDialog)),
      s_Found(found != nullptr ? found : ""),
      pc_Buffer(buffer),
      u_Cap(cap),
      pi_X(x),
      pi_Y(y) {
  NewLangStatic(this, kQuestion, 1024, questionLang);
  NewLangEdit(this, kProposal, 1024, replaceLang);
}

void ct_QueryReplaceDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  // The found text is cut together with the question to 1023 bytes, which fits the 1024 given to
  // the control.
  SetDlgItemText(d, kQuestion,
                 search::FormatOne(search::UiString(search::kStrReplaceQuestion), s_Found.c_str(), 1024).c_str());
  SetDlgItemText(d, kProposal, pc_Buffer);
  SetDlgItemText(d, kQuestionEnd, search::UiString(search::kStrQuestionEnd).c_str());
  RECT r{};
  GetWindowRect(d, &r);
  // On a screen 600 high with a dialog of 200, a *pi_Y of 400 lies in the lower half and puts the
  // dialog at 50; a *pi_Y of 100 puts it at 600 - 200 - 30 = 370. Both values are overwritten, so
  // the height passed in is gone afterwards.
  if (*pi_X < 0) {
    // The first question of the run: centred, away from the match.
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    *pi_X = static_cast<int16_t>((screenW - w) / 2);
    *pi_Y = static_cast<int16_t>(screenH / 2 < *pi_Y ? 50 : screenH - h - 30);
  }
  // The flags make Windows ignore the zero size and the window-order argument, so this only moves
  // the dialog.
  SetWindowPos(d, 0, *pi_X, *pi_Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL ct_QueryReplaceDialog::CanClose() {
  const HWND d = HWindow;
  // What the user left in the edit is what goes in, within the buffer.
  const int room = static_cast<int>(u_Cap < 1024 ? u_Cap : 1024);
  // The room includes the terminating NUL, so a longer text is cut and the buffer still ends
  // properly.
  GetDlgItemText(d, kProposal, pc_Buffer, room);
  RECT r{};
  // Saves where the user left the dialog, so that a later question given the same pointers opens
  // there, provided x is not negative.
  GetWindowRect(d, &r);
  *pi_X = static_cast<int16_t>(r.left);
  *pi_Y = static_cast<int16_t>(r.top);
  return TRUE;
}

// The button's id is itself the result: 800 to 803 equal search::kYes, kNo, kAll and kCancel.
// Renumbering either side alone would break the answers.
void ct_QueryReplaceDialog::Answer(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) CloseWindow(static_cast<int>(msg.WParam));
}

// Gives the same result as the button 803, so both ways of cancelling look alike to the caller.
void ct_QueryReplaceDialog::Cancel(TMessage&) { CloseWindow(803); }

const TResponseTable& ct_QueryReplaceDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + 800, &ct_QueryReplaceDialog::Answer),
      Response(ID_FIRST + 801, &ct_QueryReplaceDialog::Answer),
      Response(ID_FIRST + 802, &ct_QueryReplaceDialog::Answer),
      Response(ID_FIRST + 803, &ct_QueryReplaceDialog::Answer),
  });
  return table;
}

// ---- the one-line message ----

ct_MessageDialog::ct_MessageDialog(TWindowsObject* parent, UINT string, const char* arg, int16_t lang)
    : TDialog(parent, search::kMessageDialog), u_String(string), s_Arg(arg != nullptr ? arg : "") {
  // The control gets the same limit, kMessageLine, that SetupWindow passes to FormatOne; the two
  // must change together.
  NewLangStatic(this, 101, search::kMessageLine, lang);
}

void ct_MessageDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  // A long pattern is cut to the line, never written past it.
  SetDlgItemText(d, 101, search::FormatOne(search::UiString(u_String), s_Arg.c_str(), search::kMessageLine).c_str());
  RECT r{};
  GetWindowRect(d, &r);
  // Centred afresh at each opening, with no position remembered: a box 300 wide on a screen of 800
  // starts at 250.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(d, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
