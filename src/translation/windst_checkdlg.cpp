/*
 * Moves three settings owned by the caller into check boxes and two lists, and back out when the
 * dialog is accepted. SetupWindow fills the controls once the window exists and CanClose reads
 * them back; in between, the click handlers just enable or disable controls, so the fields keep
 * their old values while the user is choosing. A thousands choice is stored one higher than its
 * place in the list, and both directions must keep that shift.
 */
#include "translation/windst_checkdlg.h"

#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/help.h"
#include "platform/owl/combobox.h"
#include "platform/owl/control.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/user.h"
#include "translation/wintexts.h"

using namespace fmtcheck;

namespace {
constexpr int kHelp = 998;
constexpr WORD kListTextLen = 64;
// Strings of the lists: the decimal choice's text is 101 + choice, the
// thousands choice's 101 + choice (its list starts at choice 1).
constexpr unsigned kFirstChoiceText = 101;
}  // namespace

ct_FormatCheckDialog::ct_FormatCheckDialog(TWindowsObject* parent, uint8_t* options, int8_t* decimal,
                                           int8_t* thousands)
    : TDialog(parent, dusmora::DialogIdFor(kOptionsDialog)),
      pu_Options(options),
      pi_Decimal(decimal),
      pi_Thousands(thousands) {
  // These objects attach by number to controls of the dialog's resource. The other boxes need no
  // object: they are reached through kBoxOfBit.
  po_Numbers = new TCheckBox(this, kBoxOfBit[1], nullptr);
  po_Decimal = new TComboBox(this, kDecimalList, kListTextLen);
  po_Thousands = new TComboBox(this, kThousandsList, kListTextLen);
}

void ct_FormatCheckDialog::EnableThousands(bool on, bool label) {
  EnableWindow(po_Thousands->HWindow, on);
  if (label) EnableWindow(GetDlgItem(HWindow, kThousandsLabel), on);
}

void ct_FormatCheckDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  // Bit n drives box kBoxOfBit[n]: an option byte of 0x12 has bits 1 and 4 set and checks boxes
  // 110 and 102.
  for (int bit = 0; bit < 8; ++bit) CheckDlgButton(d, kBoxOfBit[bit], (*pu_Options >> bit) & 1);
  for (int i = 0; i < kDecimalChoices; ++i)
    po_Decimal->AddString(transwin::LoadText(kFirstChoiceText + static_cast<unsigned>(i)).c_str());
  for (int i = 1; i < kThousandsChoices; ++i)
    po_Thousands->AddString(transwin::LoadText(kFirstChoiceText + static_cast<unsigned>(i)).c_str());
  // The choices lie in their ranges by construction; a stray value selects
  // nothing rather than a wrong item.
  const int decimal = *pi_Decimal;
  const int thousands = *pi_Thousands;
  po_Decimal->SetSelIndex(decimal >= 0 && decimal < kDecimalChoices ? decimal : -1);
  // Choice 3 selects index 2; choice 0 gives -1, no selection.
  po_Thousands->SetSelIndex(thousands >= 1 && thousands < kThousandsChoices ? thousands - 1 : -1);
  EnableThousands(po_Decimal->GetSelIndex() != 0, true);
  // The box of bit 0 can't be changed by the user, but CanClose still reads it, so the bit comes
  // back as it was given.
  EnableWindow(GetDlgItem(d, kBoxOfBit[0]), FALSE);
}

BOOL ct_FormatCheckDialog::CanClose() {
  uint8_t options = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (IsDlgButtonChecked(HWindow, kBoxOfBit[bit]) == BST_CHECKED) options |= static_cast<uint8_t>(1u << bit);
  *pu_Options = options;
  // Without a selection the index is -1 and both choices become 0. Thousands index 6, the last, is
  // stored as 7.
  const int decimal = po_Decimal->GetSelIndex();
  const int thousands = po_Thousands->GetSelIndex();
  *pi_Decimal = static_cast<int8_t>(decimal >= 0 && decimal < kDecimalChoices ? decimal : 0);
  *pi_Thousands = static_cast<int8_t>(thousands >= 0 && thousands < kThousandsChoices - 1 ? thousands + 1 : 0);
  return TRUE;
}

void ct_FormatCheckDialog::NumbersClicked(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED) return;
  const bool numbers = po_Numbers->GetCheck() == BST_CHECKED;
  EnableWindow(po_Decimal->HWindow, numbers);
  // The thousands list needs both the box checked and a decimal choice other than the first; the
  // label is left as it is here.
  EnableThousands(numbers && po_Decimal->GetSelIndex() != 0, false);
}

void ct_FormatCheckDialog::DecimalChanged(TMessage& msg) {
  if (msg.LP.Hi != CBN_SELCHANGE) return;
  EnableThousands(po_Decimal->GetSelIndex() != 0, true);
}

// CloseWindow asks CanClose first, so the fields are written before the dialog ends with 10.
void ct_FormatCheckDialog::OkPressed(TMessage&) { CloseWindow(kOk); }

void ct_FormatCheckDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, kHelpContext);
}

const TResponseTable& ct_FormatCheckDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kHelp, &ct_FormatCheckDialog::HelpPressed),
      Response(ID_FIRST + kBoxOfBit[1], &ct_FormatCheckDialog::NumbersClicked),
      Response(ID_FIRST + kDecimalList, &ct_FormatCheckDialog::DecimalChanged),
      Response(ID_FIRST + kOk, &ct_FormatCheckDialog::OkPressed),
  });
  return table;
}
