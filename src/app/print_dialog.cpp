// The print options: what to print (all, the marked text, a range of
// segments), segment pairs, page numbering per file, and the printer.
#include <cctype>
#include <cstdio>

#include "app/dialog_text.h"
#include "app/shell_dialogs.h"
#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/help.h"
#include "platform/dusmora/printer.h"
#include "platform/win/constants.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/user.h"

namespace {

constexpr int kPairsBox = 101;
constexpr int kPagePerFileBox = 102;
// The three range ids must stay consecutive and in this order, because CheckRadioButton clears
// everything from 111 to 113 before it checks one.
constexpr int kRangeAll = 111;
constexpr int kRangeMarked = 112;
constexpr int kRangeSegments = 113;
constexpr int kFromEdit = 116;
constexpr int kToEdit = 117;
constexpr int kPrinterLine = 120;
constexpr int kSetupButton = 130;
constexpr int kHelpButton = 998;
constexpr int kHelpContext = 110;
constexpr UINT kStrAt = 17;
constexpr WPARAM kEditRoom = 6;
constexpr std::size_t kReadRoom = 9;

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

}  // namespace

namespace app {

// Keeps what stands before the first comma and after the last, and puts the joining text in place
// of all between: "Laser,drv,LPT1:" with " on " becomes "Laser on LPT1:". A device with fewer than
// two commas, the empty one included, comes back unchanged.
std::string PrinterLine(const std::string& device, const std::string& at) {
  const std::size_t first = device.find(',');
  const std::size_t last = device.rfind(',');
  if (first == std::string::npos || first == last) return device;
  return device.substr(0, first) + at + device.substr(last + 1);
}

// Spaces around the number are skipped, so " 12 " gives 12, but "1 2" gives 0. Zero is the one
// answer for every refusal: blank text, a character that is no digit, a value above 65535. A typed
// 0 looks the same to the caller. As the limit is tested after each digit, the 32-bit sum never
// passes 655359 and cannot wrap.
uint16_t ReadSegmentNumber(const std::string& typed) {
  std::size_t b = typed.find_first_not_of(' ');
  if (b == std::string::npos) return 0;
  const std::size_t e = typed.find_last_not_of(' ');
  uint32_t value = 0;
  for (std::size_t i = b; i <= e; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(typed[i]))) return 0;
    value = value * 10 + static_cast<uint32_t>(typed[i] - '0');
    // The fields are 16 bits: a larger number would be stored as another.
    if (value > 0xFFFF) return 0;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace app

// The settings, the printer and the pair flag are kept as pointers, so they must outlive the
// dialog. The printer and the flag may be null; the settings may not.
ct_PrintDialog::ct_PrintDialog(TWindowsObject* parent, ct_PrintSettings* settings, ct_Printer* printer,
                               int blockAvailable, const uint16_t* pairFlag, int severalFiles)
    : TDialog(parent, dusmora::DialogIdFor(kPrintDialog)),
      p_Settings(settings),
      p_Printer(printer),
      i_BlockAvailable(blockAvailable),
      pu_PairFlag(pairFlag),
      i_SeveralFiles(severalFiles) {}

void ct_PrintDialog::SetupWindow() {
  TDialog::SetupWindow();
  const HWND d = HWindow;
  CheckDlgButton(d, kPagePerFileBox, p_Settings->u_PageNumberingPerFile ? 1 : 0);
  CheckDlgButton(d, kPairsBox, p_Settings->u_SegmentPairs ? 1 : 0);
  // Disabling a box leaves its check mark alone, so Ok writes the stored choice back even when the
  // user could not change it.
  Enable(d, kPairsBox, pu_PairFlag != nullptr && *pu_PairFlag != 0);
  // Any stored range other than 1 or 2 selects "all".
  const int range = p_Settings->u_Range == 1 ? kRangeMarked : p_Settings->u_Range == 2 ? kRangeSegments : kRangeAll;
  CheckRadioButton(d, kRangeAll, kRangeSegments, range);
  Enable(d, kRangeMarked, i_BlockAvailable != 0);
  Enable(d, kPagePerFileBox, i_SeveralFiles != 0);
  // Six characters hold the largest number accepted, 65535, with one to spare.
  SendDlgItemMessage(d, kFromEdit, EM_LIMITTEXT, kEditRoom, 0);
  SendDlgItemMessage(d, kToEdit, EM_LIMITTEXT, kEditRoom, 0);
  SetDlgItemText(d, kFromEdit, std::to_string(p_Settings->u_From).c_str());
  SetDlgItemText(d, kToEdit, std::to_string(p_Settings->u_To).c_str());
  // This has to follow CheckRadioButton, since it reads the state of the buttons and not the
  // settings.
  EnableRangeEdits();
  ShowPrinter();
}

// Without a printer the device text is empty, PrinterLine hands it back as it is, and the line is
// blank.
void ct_PrintDialog::ShowPrinter() {
  const std::string device = p_Printer != nullptr ? p_Printer->ReadDevice() : std::string();
  SetDlgItemText(HWindow, kPrinterLine, app::PrinterLine(device, dusmora::LibraryText(kStrAt)).c_str());
}

void ct_PrintDialog::EnableRangeEdits() {
  const bool segments = IsDlgButtonChecked(HWindow, kRangeSegments) != 0;
  Enable(HWindow, kFromEdit, segments);
  Enable(HWindow, kToEdit, segments);
}

// All three range buttons come here, so choosing another range also disables the number fields
// again.
void ct_PrintDialog::RangeClicked(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) EnableRangeEdits();
}

void ct_PrintDialog::SetupPressed(TMessage& msg) {
  if (msg.LP.Hi != BN_CLICKED || p_Printer == nullptr) return;
  // Only the answer 1 from the printer's setup makes the line be read and shown again.
  if (p_Printer->Setup(HWindow) == 1) ShowPrinter();
}

void ct_PrintDialog::HelpPressed(TMessage& msg) {
  if (msg.LP.Hi == BN_CLICKED) ShowHelp(HWindow, kHelpContext);
}

// Both numbers are checked before anything is stored, so a refused OK leaves the settings
// untouched. With "all" or the marked text the fields are not read, and the earlier segment
// numbers stay in the settings.
void ct_PrintDialog::Ok(TMessage&) {
  const HWND d = HWindow;
  const uint16_t range = IsDlgButtonChecked(d, kRangeAll)      ? 0
                         : IsDlgButtonChecked(d, kRangeMarked) ? 1
                                                               : 2;
  if (range == 2) {
    const uint16_t from = app::ReadSegmentNumber(app::DialogItemText(d, kFromEdit, kReadRoom));
    const uint16_t to = app::ReadSegmentNumber(app::DialogItemText(d, kToEdit, kReadRoom));
    if (from == 0 || to == 0) return;  // the dialog stays, as the numbers show what is wrong
    p_Settings->u_From = from;
    p_Settings->u_To = to;
  }
  p_Settings->u_Range = range;
  p_Settings->u_SegmentPairs = IsDlgButtonChecked(d, kPairsBox) != 0 ? 1 : 0;
  p_Settings->u_PageNumberingPerFile = IsDlgButtonChecked(d, kPagePerFileBox) != 0 ? 1 : 0;
  CloseWindow(IDOK);
}

// The table is built on the first call and shared by all dialogs of this class. It is linked to
// TDialog's table, which must stay its parent for the inherited responses to be found.
const TResponseTable& ct_PrintDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + kRangeAll, &ct_PrintDialog::RangeClicked),
      Response(ID_FIRST + kRangeMarked, &ct_PrintDialog::RangeClicked),
      Response(ID_FIRST + kRangeSegments, &ct_PrintDialog::RangeClicked),
      Response(ID_FIRST + kSetupButton, &ct_PrintDialog::SetupPressed),
      Response(ID_FIRST + kHelpButton, &ct_PrintDialog::HelpPressed),
  });
  return table;
}
