// The two pages of the alignment options dialog.
#include <cstdio>
#include <string>

#include "align/aligndlg.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/owl/control.h"
#include "platform/win/dlg.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

// Scroll bars in the order of the coefficients buffer, each with its label.
struct BarAndLabel {
  // Both members are control ids of the dialog resource.
  int bar = 0;
  int label = 0;
};
// A row's index is also the index into a_Bars, a_Slots, kDefaults and the coefficients buffer, so
// a row can only be moved together with its default. Index 8, for example, ties bar 224 to label
// 200 and default 50.
constexpr BarAndLabel kRows[ct_AlignCoeffs::kCount] = {
    {219, 218}, {214, 201}, {212, 213}, {210, 211}, {208, 209}, {206, 207},
    {204, 205}, {202, 203}, {224, 200}, {223, 215}, {222, 216}, {221, 217},
};
constexpr int kDefaults[ct_AlignCoeffs::kCount] = {100, 100, 100, 100, 100, 100, 100, 100, 50, 50, 20, 10};

// The zeroed buffer makes a string that cannot be loaded come back empty. Texts are cut at 255
// characters.
std::string Text(UINT id) {
  char text[256] = {};
  LoadString(0, win::WithLanguageBase(id), text, sizeof text);
  return text;
}

}  // namespace

// ---- options ----------------------------------------------------------------------------

ct_AlignOptionsPage::ct_AlignOptionsPage(ct_TabDialog* parent, ct_AlignOptions* buffer)
    : ct_AlignPage(parent, kResource, 71), p_Options(buffer) {
  // In the order of the buffer's fields, which the transfer follows.
  new TRadioButton(this, kConfirmAll, nullptr);
  new TRadioButton(this, kConfirmBelow, nullptr);
  p_Probability = new TEdit(this, kProbabilityEdit, sizeof buffer->ac_Probability);
  for (const int id : {131, 132, 133, 134, 137, 138, 139}) new TCheckBox(this, id, nullptr);
  TransferBuffer = buffer;
}

// The table is built on the first call and chained to the base page's table, which handles the
// messages not listed here.
const TResponseTable& ct_AlignOptionsPage::ResponseTable() {
  static const TResponseTable table(&ct_AlignPage::ResponseTable(), {
      Response(ID_FIRST + kConfirmBelow, &ct_AlignOptionsPage::CmConfirmBelow),
      Response(ID_FIRST + kConfirmAll, &ct_AlignOptionsPage::CmConfirmAll),
  });
  return table;
}

// The base call comes first because it creates the controls and transfers the buffer into them;
// ShowData then reads the state of the radio button.
void ct_AlignOptionsPage::SetupWindow() {
  ct_AlignPage::SetupWindow();
  ShowData();
}

// The edit field is disabled only while kConfirmAll is checked, so it stays usable when neither
// button is set.
void ct_AlignOptionsPage::ShowData() {
  EnableWindow(GetDlgItem(HWindow, kProbabilityEdit), IsDlgButtonChecked(HWindow, kConfirmAll) != BST_CHECKED);
}

void ct_AlignOptionsPage::StoreData() { TransferData(TF_GETDATA); }

// The probability is checked only when kConfirmBelow is chosen, since otherwise the field does not
// count. A page without a window has nothing to check and lets the dialog close.
BOOL ct_AlignOptionsPage::CanClose() {
  if (!HWindow || IsDlgButtonChecked(HWindow, kConfirmBelow) != BST_CHECKED) return TRUE;
  // The buffer has the size of the transfer field, so the text tested is no longer than what the
  // transfer can store.
  char text[sizeof p_Options->ac_Probability] = {};
  GetDlgItemText(HWindow, kProbabilityEdit, text, sizeof text);
  if (align_dialog::IsProbabilityText(text)) return TRUE;
  const std::string message = Text(align_dialog::kStrBadProbability);
  const std::string caption = Text(align_dialog::kStrCaption);
  MessageBox(HWindow, message.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(HWindow, kProbabilityEdit));
  // In the 16-bit form of EM_SETSEL the low word is the start and the high word the end: 0 to
  // 32767 selects the whole text for retyping.
  SendDlgItemMessage(HWindow, kProbabilityEdit, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  return FALSE;
}

// The notification code is in the high word of LP; other notifications of the button change
// nothing.
void ct_AlignOptionsPage::CmConfirmBelow(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) EnableWindow(GetDlgItem(HWindow, kProbabilityEdit), TRUE);
}

void ct_AlignOptionsPage::CmConfirmAll(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) EnableWindow(GetDlgItem(HWindow, kProbabilityEdit), FALSE);
}

// ---- coefficients -------------------------------------------------------------------------

ct_AlignCoeffPage::ct_AlignCoeffPage(ct_TabDialog* parent, ct_AlignCoeffs* buffer)
    : ct_AlignPage(parent, kResource, 70), p_Coeffs(buffer) {
  KB_REQUIRE(parent != nullptr, kb::mod::AlignCoeff, 65);
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) a_Bars[i] = new TScrollBar(this, kRows[i].bar);
  // The scroll bars transfer TScrollBarData records, not the Bar records of p_Coeffs. SetupWindow
  // and StoreData therefore convert through a_Slots.
  TransferBuffer = a_Slots;
}

const TResponseTable& ct_AlignCoeffPage::ResponseTable() {
  static const TResponseTable table(&ct_AlignPage::ResponseTable(), {
      Response(WM_FIRST + WM_HSCROLL, &ct_AlignCoeffPage::WMHScroll),
      Response(ID_FIRST + kDefault, &ct_AlignCoeffPage::CmDefault),
  });
  return table;
}

// The slots must be filled before the base call, because that call transfers them into the bars.
void ct_AlignCoeffPage::SetupWindow() {
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) {
    const ct_AlignCoeffs::Bar& b = p_Coeffs->a_Bars[i];
    a_Slots[i] = TScrollBarData{b.low, b.high, b.pos};
  }
  ct_AlignPage::SetupWindow();
  ShowData();
}

// Reverses SetupWindow: the bars go to the slots first, then each slot is narrowed to the 16-bit
// fields of the buffer.
void ct_AlignCoeffPage::StoreData() {
  TransferData(TF_GETDATA);
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) {
    const TScrollBarData& s = a_Slots[i];
    p_Coeffs->a_Bars[i] = ct_AlignCoeffs::Bar{static_cast<int16_t>(s.LowValue), static_cast<int16_t>(s.HighValue),
                                              static_cast<int16_t>(s.Position)};
  }
}

// Sixteen characters hold any 32-bit int with its sign and terminator.
void ct_AlignCoeffPage::ShowValue(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", a_Bars[index]->GetPosition());
  SetDlgItemText(HWindow, kRows[index].label, text);
}

void ct_AlignCoeffPage::UpdateLabels() {
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) ShowValue(i);
}

// The bar has to move before its label is written, as ShowValue reads the position back from the
// bar. A zero handle means that no bar control sent the message, and it must not match a bar that
// has no window yet.
void ct_AlignCoeffPage::WMHScroll(TMessage& msg) {
  WMScroll(msg);  // the bar's own object moves its thumb
  const HWND from = static_cast<HWND>(msg.LP.Hi);
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i)
    if (from != 0 && a_Bars[i]->HWindow == from) ShowValue(i);
}

// Setting a position from code sends no WM_HSCROLL, so the labels are refreshed here. p_Coeffs
// keeps its old values until StoreData.
void ct_AlignCoeffPage::CmDefault(TMessage&) {
  for (int i = 0; i < ct_AlignCoeffs::kCount; ++i) a_Bars[i]->SetPosition(kDefaults[i]);
  UpdateLabels();
}
