// The printer set-up dialog: a PDF file or a printer queue, and the paper.
#include <algorithm>

#include "platform/dusmora/help.h"
#include "platform/dusmora/outside_text.h"
#include "platform/dusmora/printer.h"
#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

constexpr int kPdfRadio = 101;
constexpr int kPdfEdit = 102;
constexpr int kQueueRadio = 103;
constexpr int kQueueCombo = 104;
constexpr int kA4Radio = 111;
constexpr int kLetterRadio = 112;
constexpr int kHelpButton = 998;

constexpr UINT kNeedPdfName = 30605;
constexpr UINT kBadQueue = 30606;
constexpr UINT kPrintCaption = 30607;

// Text longer than 1023 bytes is cut to fit the buffer, and an empty control gives an empty
// string.
std::string ItemText(HWND dlg, int id) {
  char buffer[1024] = {};
  GetDlgItemText(dlg, id, buffer, sizeof buffer);
  return buffer;
}

// Follows the radio buttons, so only the field of the chosen kind takes input. It has to run after
// CheckRadioButton at start-up and again on each radio click.
void EnableFields(HWND dlg) {
  const bool queue = IsDlgButtonChecked(dlg, kQueueRadio) != 0;
  EnableWindow(GetDlgItem(dlg, kPdfEdit), !queue);
  EnableWindow(GetDlgItem(dlg, kQueueCombo), queue);
}

// Shows why OK was turned down and moves the focus to the field at fault. It does not end the
// dialog, so the caller just returns TRUE and the user can correct the entry.
void Refuse(HWND dlg, UINT text, int focus) {
  const std::string t = dusmora::UiText(text);
  const std::string c = dusmora::UiText(kPrintCaption);
  MessageBox(dlg, t.c_str(), c.c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dlg, focus));
}

}  // namespace

int16_t ct_Printer::Setup(HWND parent) {
  // The dialog edits this copy, so Cancel or a dialog that fails to open leaves o_Choice as it
  // was.
  dusmora::PrinterChoice choice = o_Choice;
  const int result = DialogBox(
      0, win::WithLanguageBase(dusmora::kPrintSetupDialog), parent,
      [&choice](HWND dlg, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
          const bool queue = choice.kind == dusmora::PrinterKind::Queue;
          CheckRadioButton(dlg, kPdfRadio, kQueueRadio, queue ? kQueueRadio : kPdfRadio);
          SetDlgItemText(dlg, kPdfEdit, choice.pdfPath.c_str());
          std::vector<std::string> queues = dusmora::ListQueues();
          // A chosen queue that the lister does not name, such as one that is gone at the moment,
          // still goes to the top of the list so that it can be picked again.
          if (!choice.queue.empty() && std::find(queues.begin(), queues.end(), choice.queue) == queues.end())
            queues.insert(queues.begin(), choice.queue);
          for (const std::string& q : queues) {
            win::PointerLoan loan(q.c_str());
            SendDlgItemMessage(dlg, kQueueCombo, CB_ADDSTRING, 0, loan.Token());
          }
          SetDlgItemText(dlg, kQueueCombo, choice.queue.c_str());
          CheckRadioButton(dlg, kA4Radio, kLetterRadio,
                           choice.paper == dusmora::PaperSize::Letter ? kLetterRadio : kA4Radio);
          EnableFields(dlg);
          return TRUE;
        }
        if (message != WM_COMMAND) return FALSE;
        switch (wParam) {
          case kPdfRadio:
          case kQueueRadio: EnableFields(dlg); return TRUE;
          case kHelpButton: ShowHelp(dlg, dusmora::kPrintSetupHelp); return TRUE;
          case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
          case IDOK: {
            dusmora::PrinterChoice c = choice;
            c.kind = IsDlgButtonChecked(dlg, kQueueRadio) ? dusmora::PrinterKind::Queue : dusmora::PrinterKind::PdfFile;
            c.pdfPath = ItemText(dlg, kPdfEdit);
            c.queue = ItemText(dlg, kQueueCombo);
            c.paper = IsDlgButtonChecked(dlg, kLetterRadio) ? dusmora::PaperSize::Letter : dusmora::PaperSize::A4;
            // Only the field of the chosen kind is checked strictly, because the other one is
            // disabled and the user could not correct it without switching back.
            if (c.kind == dusmora::PrinterKind::PdfFile && c.pdfPath.empty()) {
              Refuse(dlg, kNeedPdfName, kPdfEdit);
              return TRUE;
            }
            if (c.kind == dusmora::PrinterKind::Queue && !dusmora::IsValidQueueName(c.queue)) {
              Refuse(dlg, kBadQueue, kQueueCombo);
              return TRUE;
            }
            // With a PDF file chosen, an unusable queue name is dropped instead of refused. For
            // example "my queue" holds a blank, so the choice keeps an empty queue.
            if (c.kind == dusmora::PrinterKind::PdfFile && !dusmora::IsValidQueueName(c.queue)) c.queue.clear();
            choice = c;
            EndDialog(dlg, IDOK);
            return TRUE;
          }
          default: return FALSE;
        }
      });
  // OK without any change counts as no change: nothing is written and the result is 0, as for
  // Cancel.
  if (result != IDOK || choice == o_Choice) return 0;
  o_Choice = choice;
  Save();
  return 1;
}
