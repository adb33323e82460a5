/*
 * Carries the fold parameters into the controls and back. SetupWindow shows what po_Params holds,
 * the click handlers keep the second expression and the language boxes in step with the buttons,
 * and CanClose reads the controls into the same object and compiles it. CanClose stores values
 * before it checks them, so the parameters have changed even when it returns FALSE. The language
 * buttons take part only when i_B and i_C differ.
 */
#include "windows/folddlg.h"

#include <cstdlib>
#include <vector>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/history.h"
#include "platform/dusmora/langcontrols.h"
#include "platform/dusmora/langservices.h"
#include "platform/dusmora/project.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/user.h"

namespace {

// The four mode buttons must stay consecutive and in this order, because mode m is the control
// kWithout + m - 1: mode 3 gives 106 + 3 - 1 = 108, kBetween.
enum : int {
  kFirst = 101,
  kSecond = 102,
  kWithout = 106,
  kWith = 107,
  kBetween = 108,
  kOutside = 109,
  kKeep = 111,
  kUndo = 112,
  kWholeText = 116,
  kMarkedText = 117,
  kMatchCase = 121,
  kRegExpr = 122,
  kWholeWords = 123,
  kAbove = 126,
  kBelow = 127,
  kSrc1 = 130,
  kDst1 = 131,
  kSrc2 = 132,
  kDst2 = 133,
  kSecondLabel = 191,
  kHelp = 998,
};

// Read through the shared buffer's room: what is longer is refused by the
// parameters, with the message.
std::string ItemText(HWND d, int id) {
  // The size passed includes the terminating NUL, so at most 4095 bytes of text come back. The
  // zero fill makes the result an empty string if nothing is copied.
  std::vector<char> buffer(4096, '\0');
  GetDlgItemText(d, id, buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

bool Checked(HWND d, int id) { return IsDlgButtonChecked(d, id) != 0; }

void Check(HWND d, int id, bool on) { CheckDlgButton(d, id, on ? 1 : 0); }

// Works on a copy because ConvertFromScript changes its argument in place, while the parameters
// must keep the script form that CanClose stored.
std::string FromScript(const ct_MatchParams::Text& t, int16_t script) {
  dusmora::Text copy(t);
  ConvertFromScript(&copy, script);
  return copy.GetStr();
}

// A count as typed: decimal, whatever follows the digits ignored, anything
// else 0; false when it is out of range.
bool ReadCount(HWND d, int id, int16_t& out) {
  // "12ab" gives 12 and "ab" gives 0, but "-3" is refused. On refusal out keeps its old value; the
  // upper bound of 999 makes the cast to int16_t lossless.
  const long n = std::strtol(ItemText(d, id).c_str(), nullptr, 10);
  if (n < 0 || n > search::kMaxContext) return false;
  out = static_cast<int16_t>(n);
  return true;
}

}  // namespace

ct_FoldDialog::ct_FoldDialog(TWindowsObject* parent, WORD resource, const char* extension, int16_t b, int16_t c,
                             ct_FoldParams* params)
    : TDialog(parent, resource), po_Params(params != nullptr ? params : &co_FoldParams), i_B(b), i_C(c) {
  po_First = NewTextLangCombo(this, kFirst, 512, extension);
  po_Second = NewTextLangCombo(this, kSecond, 512, extension);
  // Only a starting language: SetupWindow later sets each box to source or target to match the
  // button it checks.
  if (b != c) {
    po_First->SetLang(c);
    po_Second->SetLang(c);
  }
}

// The label follows its box, and the two language buttons of the second expression follow only
// where the dialog uses them.
void ct_FoldDialog::EnableSecond(bool on) {
  const HWND d = HWindow;
  EnableWindow(GetDlgItem(d, kSecond), on);
  EnableWindow(GetDlgItem(d, kSecondLabel), on);
  if (HasLangButtons()) {
    EnableWindow(GetDlgItem(d, kSrc2), on);
    EnableWindow(GetDlgItem(d, kDst2), on);
  }
}

void ct_FoldDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  ct_FoldParams& f = *po_Params;
  // Both boxes offer the same history, so an expression used in one can be picked in the other.
  GetHistory().Fill(ct_MatchParams::kExpressionHistory, po_First);
  GetHistory().Fill(ct_MatchParams::kExpressionHistory, po_Second);
  SetDlgItemText(d, kFirst, FromScript(f.co_Expr1, f.i_Lang1).c_str());
  SetDlgItemText(d, kSecond, FromScript(f.co_Expr2, f.i_Lang2).c_str());
  Check(d, kMatchCase, f.b_CaseSens == 1);
  Check(d, kRegExpr, f.b_RegExpr != 0);
  Check(d, kWholeWords, f.b_WholeWords != 0);
  // EM_LIMITTEXT restrains typing only, not SetDlgItemText, so a stored count of three digits is
  // still shown whole below.
  SendDlgItemMessage(d, kAbove, EM_LIMITTEXT, 2, 0);
  SendDlgItemMessage(d, kBelow, EM_LIMITTEXT, 2, 0);
  SetDlgItemText(d, kAbove, std::to_string(f.i_Above).c_str());
  SetDlgItemText(d, kBelow, std::to_string(f.i_Below).c_str());
  // A mode outside 1 to 4 leaves the four buttons as they are instead of addressing some other
  // control.
  if (f.i_Mode >= 1 && f.i_Mode <= 4) Check(d, kWithout + f.i_Mode - 1, true);
  // CheckDlgButton sends no BN_CLICKED, so ModeClicked does not run for the button checked above
  // and the second box must be disabled here.
  if (f.i_Mode == 1 || f.i_Mode == 2) EnableSecond(false);
  if (f.i_Scope == 1) Check(d, kWholeText, true);
  if (f.i_Scope == 2) Check(d, kMarkedText, true);
  Check(d, f.b_KeepFolding ? kKeep : kUndo, true);
  if (HasLangButtons()) {
    const ct_ProjectSettings& project = GetProjectSettings();
    for (int id : {kSrc1, kSrc2}) SetDlgItemText(d, id, project.ac_Source);
    for (int id : {kDst1, kDst2}) SetDlgItemText(d, id, project.ac_Target);
    for (int id : {kSrc1, kDst1, kSrc2, kDst2}) ShowWindow(GetDlgItem(d, id), SW_SHOW);
    struct Box {
      ct_LangCombo* combo;
      int16_t lang;
      bool empty;
      int src, dst;
    } boxes[] = {{po_First, f.i_Lang1, f.co_Expr1.GetLen() == 0, kSrc1, kDst1},
                 {po_Second, f.i_Lang2, f.co_Expr2.GetLen() == 0, kSrc2, kDst2}};
    // An expression counts as source text only if it was stored with i_C and is not empty; an
    // empty one starts on the target button whatever language it carries.
    for (const Box& b : boxes) {
      if (b.lang == i_C && !b.empty) {
        b.combo->SetSourceLang();
        Check(d, b.src, true);
      } else {
        // The box shows the language of the button that is checked.
        b.combo->SetTargetLang();
        Check(d, b.dst, true);
      }
    }
  }
}

BOOL ct_FoldDialog::CanClose() {
  const HWND d = HWindow;
  ct_FoldParams& f = *po_Params;
  f.b_CaseSens = Checked(d, kMatchCase) ? 1 : 0;
  f.b_RegExpr = Checked(d, kRegExpr) ? 1 : 0;
  f.b_WholeWords = Checked(d, kWholeWords) ? 1 : 0;
  // The typed strings are kept apart from the parameters, since the language step may convert the
  // stored text while the history needs the text as typed.
  const std::string first = ItemText(d, kFirst);
  const std::string second = ItemText(d, kSecond);
  f.co_Expr1.Assign(first.c_str());
  f.co_Expr2.Assign(second.c_str());
  f.i_Scope = Checked(d, kWholeText) ? 1 : 2;
  f.b_KeepFolding = Checked(d, kKeep) ? 1 : 0;
  // If none of the four buttons is checked, i_Mode keeps its previous value.
  for (int mode = 1; mode <= 4; ++mode) {
    if (!Checked(d, kWithout + mode - 1)) continue;
    f.i_Mode = static_cast<int16_t>(mode);
    break;
  }
  // The members are references, so the loop below writes straight into the parameters.
  struct Expr {
    ct_MatchParams::Text& text;
    int16_t& lang;
    int src;
  } exprs[] = {{f.co_Expr1, f.i_Lang1, kSrc1}, {f.co_Expr2, f.i_Lang2, kSrc2}};
  // Needs the typed text already assigned, as the conversion starts from e.text. Source text is
  // stored converted for i_C; all other text is stored as typed with i_B.
  for (Expr& e : exprs) {
    if (HasLangButtons() && Checked(d, e.src)) {
      e.lang = i_C;
      dusmora::Text converted(e.text);
      ConvertForScript(&converted, i_C);
      e.text.Assign(converted.GetStr());
    } else {
      e.lang = i_B;
    }
  }
  // A count out of range keeps the dialog open. The test stops at the first failure, so a bad
  // count above leaves i_Below unread.
  if (!ReadCount(d, kAbove, f.i_Above) || !ReadCount(d, kBelow, f.i_Below)) return FALSE;
  // Compile comes after every field is set, and before the history, so that only expressions that
  // compile are remembered. The second one is added only if the mode uses it.
  if (!f.Compile()) return FALSE;
  GetHistory().Add(ct_MatchParams::kExpressionHistory, first.c_str());
  if (f.NeedsSecondExpression()) GetHistory().Add(ct_MatchParams::kExpressionHistory, second.c_str());
  return TRUE;
}

// The notification code arrives in LP.Hi and the control id in WParam. A click that leaves its
// button unchecked is ignored, so only the newly chosen mode decides about the second box.
void ct_FoldDialog::ModeClicked(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  const int id = static_cast<int>(msg.WParam);
  if (!Checked(HWindow, id)) return;
  EnableSecond(id == kBetween || id == kOutside);
}

void ct_FoldDialog::LangClicked(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  const int id = static_cast<int>(msg.WParam);
  ct_LangCombo* combo = id == kSrc1 || id == kDst1 ? po_First : po_Second;
  // True when a source button is checked or a target button is unchecked. For kDst1 checked this
  // is false == true, hence false, and the box turns to the target language.
  const bool source = (id == kSrc1 || id == kSrc2) == Checked(HWindow, id);
  if (source)
    combo->SetSourceLang();
  else
    combo->SetTargetLang();
}

void ct_FoldDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, 103);
}

const TResponseTable& ct_FoldDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kWithout, &ct_FoldDialog::ModeClicked),
      Response(ID_FIRST + kWith, &ct_FoldDialog::ModeClicked),
      Response(ID_FIRST + kBetween, &ct_FoldDialog::ModeClicked),
      Response(ID_FIRST + kOutside, &ct_FoldDialog::ModeClicked),
      Response(ID_FIRST + kSrc1, &ct_FoldDialog::LangClicked),
      Response(ID_FIRST + kDst1, &ct_FoldDialog::LangClicked),
      Response(ID_FIRST + kSrc2, &ct_FoldDialog::LangClicked),
      Response(ID_FIRST + kDst2, &ct_FoldDialog::LangClicked),
      Response(ID_FIRST + kHelp, &ct_FoldDialog::HelpPressed),
  });
  return table;
}
