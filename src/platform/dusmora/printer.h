// The printer object: which printer the user chose (a PDF file, or a printer
// queue that gets the PDF through `lp`), its device context, the modeless
// cancel box shown while a job runs, the job's escapes, and the set-up
// dialog. One object for the whole run (GetPrinter); the choice is kept in
// "printer.ini" in the program directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/types.h"

namespace dusmora {

enum class PrinterKind : uint8_t { PdfFile, Queue };
enum class PaperSize : uint8_t { A4, Letter };

struct PrinterChoice {
  PrinterKind kind = PrinterKind::PdfFile;
  std::string pdfPath{};  // the PDF file the job writes
  std::string queue{};    // the queue `lp -d` hands the job to
  PaperSize paper = PaperSize::A4;
  bool operator==(const PrinterChoice&) const = default;
};

// Int errors a job raises through its escapes, for the job's error frame
// and ReportError.
inline constexpr int kPrintFileError = 0x0200;   // the PDF file could not be written
inline constexpr int kPrintSpoolError = 0x0201;  // `lp` did not take the job

// Dialog and string numbers (German; + the interface-language base).
inline constexpr UINT kPrintSetupDialog = 30610;
inline constexpr int kPrintSetupHelp = 110;

// A queue name `lp -d` may get: 1 to 127 printable ASCII characters, none of
// them a blank, '/', '\\' or '#'.
bool IsValidQueueName(const std::string& name);

// The queues the set-up dialog offers besides the one chosen: those
// `lpstat -e` names (started by argument vector; none when it is missing
// or fails), unless a lister is installed (null puts lpstat back).
using QueueLister = std::function<std::vector<std::string>()>;
void SetQueueLister(QueueLister lister);
std::vector<std::string> ListQueues();

// The program that hands a finished job to a queue: "lp" along PATH unless
// replaced. It gets the argument vector {lp, -s, -d, queue, -t, title, --,
// file}.
void SetSpoolProgram(const std::string& program);

}  // namespace dusmora

class ct_Printer {
 public:
  ct_Printer();
  ~ct_Printer();
  ct_Printer(const ct_Printer&) = delete;
  ct_Printer& operator=(const ct_Printer&) = delete;

  // A printer DC for the chosen printer; 0 when none can be made (a PDF file
  // without a name, a queue without a valid name).
  HDC GetDC();
  // Shows the cancel box `templateName` (a dialog name of the program's
  // resources), owned by `owner`, which is disabled while the box is open.
  void OpenAbortDlg(HINSTANCE instance, HWND owner, HDC dc, const char* templateName, const char* docName);
  // The job's escapes. STARTDOC, NEWFRAME and ENDDOC that fail raise
  // kPrintFileError (the partial output is removed); a queue's ENDDOC hands
  // the PDF to `lp` and raises kPrintSpoolError when `lp` does not take it.
  int Escape(HDC dc, int code, int count, const char* in, void* out);
  // The file name the cancel box shows.
  void SetDocName(const char* name);
  // Lets the cancel box, painting and timers run; input for other windows is
  // dropped and other messages wait for the program's own loop, so nothing
  // can close a window under the job. Non-zero once the user pressed Cancel.
  int16_t Continue();
  // Abandons the job of the DC (its partial output is removed) and shows the
  // error in a box owned by hwnd.
  void ReportError(int code, HWND hwnd);
  // Ends the job: the box goes, the owner takes input again, and a
  // document that was never ended is abandoned with its output.
  void CloseAbortDlg();

  // "device,driver,port": "PDF file,cairo,<file>" or "<queue>,lp,CUPS".
  std::string ReadDevice() const;
  // The set-up dialog; 1 when the user changed the choice (then saved).
  int16_t Setup(HWND parent);

  const dusmora::PrinterChoice& GetChoice() const { return o_Choice; }
  void SetChoice(const dusmora::PrinterChoice& choice) { o_Choice = choice; }
  // The choice from printer.ini in the program directory, and back.
  void Load();
  bool Save() const;
  HWND GetAbortBox() const { return h_AbortBox; }
  bool WasCancelled() const { return b_Cancelled; }

 private:
  struct Job;
  void UpdateBox();
  void CloseBox();
  void EndJob(bool keepOutput);
  void DispatchForBox(MSG& msg);

  dusmora::PrinterChoice o_Choice{};
  HWND h_AbortBox = 0;
  HWND h_Owner = 0;
  bool b_OwnerWasEnabled = false;
  bool b_Cancelled = false;
  std::string s_DocName{};
  HDC h_JobDc = 0;
  Job* p_Job = nullptr;  // the job of h_JobDc
};

ct_Printer& GetPrinter();
