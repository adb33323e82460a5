/*
 * Prints through a PDF-writing DC, either into a chosen file or to a queue by way of a spool
 * program. GetDC opens a job that writes to a temporary name; Escape follows its pages and, at
 * ENDDOC, renames the file or hands it to the spooler. Around this, OpenAbortDlg shows the box,
 * Continue is called during the job to let the user cancel, and CloseAbortDlg clears up. At most
 * one job is open at a time, and EndJob is the one place that discards its record and temporary
 * files.
 */
#include "platform/dusmora/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "kelbrin/except.h"
#include "platform/dusmora/outside_text.h"
#include "platform/dusmora/paths.h"
#include "platform/win/dlg.h"
#include "platform/win/kernel_exec.h"
#include "platform/win/kernel_profile.h"
#include "platform/win/res_load.h"
#include "platform/win/user.h"

namespace {

constexpr int kPageControl = 200;
constexpr int kNameControl = 205;
constexpr int kDeviceControl = 103;

constexpr UINT kPdfDeviceName = 30600;
constexpr UINT kJobFailed = 30602;
constexpr UINT kFileFailed = 30603;
constexpr UINT kSpoolFailed = 30604;
constexpr UINT kPrintCaption = 30607;

std::string g_SpoolProgram = "lp";
dusmora::QueueLister g_QueueLister{};

std::string IniFile() { return std::string(GetPaths().GetProgramPath()) + "printer.ini"; }

// The buffer keeps room for the closing zero, so a value longer than 1023 bytes comes back cut.
std::string ReadKey(const char* key, const char* fallback) {
  char buffer[1024] = {};
  GetPrivateProfileString("Printer", key, fallback, buffer, sizeof buffer, IniFile().c_str());
  return buffer;
}

std::string DefaultPdfPath() {
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/corvane.pdf";
}

bool Removed(const std::string& path) { return path.empty() || std::remove(path.c_str()) == 0; }

// What `lpstat -e` prints, one queue a line; nothing when it cannot run.
std::vector<std::string> QueuesOfLpstat() {
  int out[2];
  // Both ends close by themselves when lpstat starts; the copy made on descriptor 1 does not carry
  // that flag and stays open as its output.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "lpstat";
  char option[] = "-e";
  char* argv[] = {program, option, nullptr};
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, "lpstat", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the writing end must go, or read would wait for ever instead of seeing the end of
  // the output.
  close(out[1]);
  std::string text;
  char buffer[4096];
  // Stops an endless output: no further read starts once 65536 bytes are in.
  while (started && text.size() < 65536) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  // Closed before the wait, so a child still writing fails on the broken pipe rather than blocking
  // while we wait for it.
  close(out[0]);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  std::vector<std::string> queues;
  // A run that failed or was killed gives no queues, even if it printed some.
  if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return queues;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    // A last line without a newline still counts.
    if (nl == std::string::npos) nl = text.size();
    const std::string name = text.substr(at, nl - at);
    if (dusmora::IsValidQueueName(name)) queues.push_back(name);
    at = nl + 1;
  }
  return queues;
}

}  // namespace

namespace dusmora {

// Accepts 1 to 127 printable ASCII characters without spaces, '/', '\' or '#': "Laser_2" passes,
// "Front desk" does not.
bool IsValidQueueName(const std::string& name) {
  if (name.empty() || name.size() > 127) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c >= 0x7F || c == '/' || c == '\\' || c == '#') return false;
  return true;
}

void SetQueueLister(QueueLister lister) { g_QueueLister = std::move(lister); }

void SetSpoolProgram(const std::string& program) { g_SpoolProgram = program.empty() ? "lp" : program; }

// An installed lister replaces the lpstat run altogether, and its names are not checked here.
std::vector<std::string> ListQueues() { return g_QueueLister ? g_QueueLister() : QueuesOfLpstat(); }

}  // namespace dusmora

// What one job needs beyond its DC: where the pages go until the job ends,
// and where they go then.
struct ct_Printer::Job {
  bool toQueue = false;
  std::string queue{};
  std::string finalPath{};  // the chosen PDF file (empty for a queue)
  std::string partPath{};   // what the DC writes
  std::string tempDir{};    // a queue job's private folder
  std::string title{};
  int pagesEnded = 0;
};

ct_Printer::ct_Printer() { Load(); }

// A job still open at the end is dropped together with its temporary files.
ct_Printer::~ct_Printer() { EndJob(false); }

// Values that make no sense fall back: a device other than "queue" means a PDF file, a paper other
// than "Letter" means A4. An invalid queue name becomes empty, which GetDC later refuses.
void ct_Printer::Load() {
  dusmora::PrinterChoice c;
  c.kind = ReadKey("Device", "pdf") == "queue" ? dusmora::PrinterKind::Queue : dusmora::PrinterKind::PdfFile;
  c.pdfPath = ReadKey("Output", DefaultPdfPath().c_str());
  c.queue = ReadKey("Queue", "");
  if (!dusmora::IsValidQueueName(c.queue)) c.queue.clear();
  c.paper = ReadKey("Paper", "A4") == "Letter" ? dusmora::PaperSize::Letter : dusmora::PaperSize::A4;
  o_Choice = c;
}

bool ct_Printer::Save() const {
  const std::string file = IniFile();
  const bool queue = o_Choice.kind == dusmora::PrinterKind::Queue;
  // The first write that fails ends the chain; the keys before it are already stored.
  return WritePrivateProfileString("Printer", "Device", queue ? "queue" : "pdf", file.c_str()) &&
         WritePrivateProfileString("Printer", "Output", o_Choice.pdfPath.c_str(), file.c_str()) &&
         WritePrivateProfileString("Printer", "Queue", o_Choice.queue.c_str(), file.c_str()) &&
         WritePrivateProfileString("Printer", "Paper", o_Choice.paper == dusmora::PaperSize::Letter ? "Letter" : "A4",
                                   file.c_str());
}

std::string ct_Printer::ReadDevice() const {
  // Both forms are "name,driver,port"; UpdateBox depends on the two commas.
  if (o_Choice.kind == dusmora::PrinterKind::Queue) return o_Choice.queue + ",lp,CUPS";
  return dusmora::UiText(kPdfDeviceName) + ",cairo," + o_Choice.pdfPath;
}

HDC ct_Printer::GetDC() {
  // A job left over from before is discarded with its pages, since there is room for one only.
  EndJob(false);
  auto job = std::make_unique<Job>();
  if (o_Choice.kind == dusmora::PrinterKind::Queue) {
    if (!dusmora::IsValidQueueName(o_Choice.queue)) return 0;
    // The pages wait in a folder only this user can read until lp takes them.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(runtime && *runtime ? runtime : tmp && *tmp ? tmp : "/tmp") + "/corvane-print-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) return 0;
    job->toQueue = true;
    job->queue = o_Choice.queue;
    job->tempDir = pattern;
    job->partPath = pattern + "/job.pdf";
  } else {
    if (o_Choice.pdfPath.empty()) return 0;
    // The file appears only when the job is complete; a failed job leaves
    // an earlier file of that name as it was.
    job->finalPath = o_Choice.pdfPath;
    // The partial file lies beside the final one, so the rename at the end stays within one
    // folder.
    job->partPath = o_Choice.pdfPath + ".part";
  }
  DEVMODE mode;
  mode.dmPaperSize = o_Choice.paper == dusmora::PaperSize::Letter ? DMPAPER_LETTER : DMPAPER_A4;
  HDC dc = CreateDC("PDF", o_Choice.kind == dusmora::PrinterKind::Queue ? o_Choice.queue.c_str() : "PDF",
                    job->partPath.c_str(), &mode);
  if (!dc) {
    // Only a queue job has made a folder by now.
    if (!job->tempDir.empty()) rmdir(job->tempDir.c_str());
    return 0;
  }
  h_JobDc = dc;
  // From here on the job belongs to this object, and EndJob deletes it.
  p_Job = job.release();
  return dc;
}

// The DC is only forgotten here, not deleted. keepOutput spares the partial file of a PDF job; a
// queue job's file goes in any case, because rmdir removes only an empty folder.
void ct_Printer::EndJob(bool keepOutput) {
  if (!p_Job) return;
  if (!keepOutput) Removed(p_Job->partPath);
  if (!p_Job->tempDir.empty()) {
    Removed(p_Job->partPath);
    rmdir(p_Job->tempDir.c_str());
  }
  delete p_Job;
  p_Job = nullptr;
  h_JobDc = 0;
}

// Passes the call on to the system's Escape and follows the job by its codes. Calls for a DC other
// than the job's go through without touching the job.
int ct_Printer::Escape(HDC dc, int code, int count, const char* in, void* out) {
  Job* job = dc == h_JobDc ? p_Job : nullptr;
  // count limits the title, as the text need not end in a zero within it.
  if (code == STARTDOC && job) job->title = in && count > 0 ? std::string(in, strnlen(in, static_cast<size_t>(count))) : "";
  const int result = ::Escape(dc, code, count, in, out);
  if (!job) return result;
  if (code == STARTDOC || code == NEWFRAME || code == ENDDOC) {
    // A failed start, page or end abandons the whole document. EndJob has deleted the job by the
    // time RaiseError is called, so RaiseError must not return here: the code after it uses job.
    if (result <= 0) {
      ::Escape(dc, ABORTDOC, 0, nullptr, nullptr);
      EndJob(false);
      RaiseError(dusmora::kPrintFileError);
    }
    if (code == NEWFRAME) {
      ++job->pagesEnded;
      UpdateBox();
    }
  }
  if (code == ABORTDOC) EndJob(false);
  if (code != ENDDOC) return result;
  if (!job->toQueue) {
    // The result is saved first because EndJob frees the job with both names. After a successful
    // rename there is no partial file left to remove; after a failed one EndJob deletes it.
    const bool moved = std::rename(job->partPath.c_str(), job->finalPath.c_str()) == 0;
    EndJob(false);
    if (!moved) RaiseError(dusmora::kPrintFileError);
    return result;
  }
  // The argument vector goes to lp as it stands: no shell sees the queue,
  // the title or the file name. -s keeps lp from printing the request id.
  const std::vector<std::string> argv = {g_SpoolProgram, "-s", "-d", job->queue, "-t",
                                         job->title.empty() ? "Corvane" : job->title, "--", job->partPath};
  const UINT started = WinExecArgv(argv, SW_MINIMIZE);
  // Start results below 32 are errors, as with WinExec, and become status -1.
  const int status = started >= 32 ? win::WaitForProgram(started) : -1;
  // Only after the wait, since this deletes the file the spool program reads.
  EndJob(false);
  if (status != 0) RaiseError(dusmora::kPrintSpoolError);
  return result;
}

void ct_Printer::OpenAbortDlg(HINSTANCE instance, HWND owner, HDC, const char* templateName, const char* docName) {
  // Closing an earlier box first also gives its owner back its input before h_Owner is
  // overwritten.
  CloseBox();
  b_Cancelled = false;
  s_DocName = docName ? docName : "";
  h_Owner = owner;
  h_AbortBox = CreateDialog(instance, templateName ? templateName : "PrintDialog", owner,
                            [this](HWND, UINT message, WPARAM wParam, LPARAM) -> BOOL {
                              if (message == WM_INITDIALOG) return TRUE;
                              if (message == WM_COMMAND && wParam == IDCANCEL) {
                                // Cancel only sets the flag; the box stays up, and Continue
                                // reports the wish to the printing code.
                                b_Cancelled = true;
                                return TRUE;
                              }
                              return FALSE;
                            });
  if (h_AbortBox) {
    const std::string caption = dusmora::UiText(kPrintCaption);
    if (!caption.empty()) SetWindowText(h_AbortBox, caption.c_str());
    win::CenterDialog(h_AbortBox);
    UpdateBox();
    ShowWindow(h_AbortBox, SW_SHOW);
  }
  // As under a modal dialog: the owner takes no input while the job runs.
  b_OwnerWasEnabled = owner && IsWindowEnabled(owner);
  // Only an owner that was enabled is disabled, so CloseBox does not enable a window that was
  // already disabled before the job.
  if (b_OwnerWasEnabled) EnableWindow(owner, FALSE);
}

void ct_Printer::UpdateBox() {
  if (!h_AbortBox) return;
  // Shows the page under way: after 3 ended pages the box says 4.
  const int page = (p_Job ? p_Job->pagesEnded : 0) + 1;
  SetDlgItemText(h_AbortBox, kPageControl, std::to_string(page).c_str());
  SetDlgItemText(h_AbortBox, kNameControl, s_DocName.c_str());
  std::string device = ReadDevice();
  const size_t first = device.find(',');
  const size_t last = device.rfind(',');
  // Drops the driver part: "Laser_2,lp,CUPS" is shown as "Laser_2, CUPS".
  if (first != std::string::npos && last != first) device = device.substr(0, first) + ", " + device.substr(last + 1);
  SetDlgItemText(h_AbortBox, kDeviceControl, device.c_str());
}

void ct_Printer::SetDocName(const char* name) {
  s_DocName = name ? name : "";
  UpdateBox();
}

void ct_Printer::DispatchForBox(MSG& msg) {
  // IsDialogMessage has already dispatched a message it accepts, so sending it on would deliver it
  // twice.
  if (h_AbortBox && IsDialogMessage(h_AbortBox, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

// Handles waiting messages without blocking and answers 1 once the user has cancelled. The order
// is input first, then the box's own messages, then paints and timers of any window; other
// messages stay in the queue.
int16_t ct_Printer::Continue() {
  auto ours = [this](HWND hwnd) { return h_AbortBox && hwnd && (hwnd == h_AbortBox || IsChild(h_AbortBox, hwnd)); };
  // Bounded: a window that never validates its paint must not hold the job.
  for (int round = 0; round < 256 && !b_Cancelled; ++round) {
    MSG msg;
    // Input is taken from the queue for all windows, so keys and clicks made elsewhere during the
    // job are not acted on after it.
    if (PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) ||
        PeekMessage(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
        PeekMessage(&msg, 0, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK, PM_REMOVE)) {
      if (ours(msg.hwnd)) DispatchForBox(msg);
      continue;  // input meant for another window is dropped
    }
    bool taken = false;
    if (h_AbortBox) {
      // Asks the box first and then its child controls in turn. The first message found is
      // dispatched within the condition and ends the walk.
      for (HWND h = h_AbortBox; h && !taken; h = h == h_AbortBox ? GetWindow(h_AbortBox, GW_CHILD) : GetWindow(h, GW_HWNDNEXT))
        taken = PeekMessage(&msg, h, 0, 0, PM_REMOVE) && (DispatchForBox(msg), true);
    }
    if (taken) continue;
    if (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE) || PeekMessage(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      DispatchMessage(&msg);
      continue;
    }
    break;
  }
  return b_Cancelled ? 1 : 0;
}

void ct_Printer::ReportError(int code, HWND hwnd) {
  std::string text;
  // The name is copied before EndJob frees the job. After a failure in Escape the job is already
  // gone, and the current choice supplies the name instead.
  const std::string where = p_Job ? (p_Job->toQueue ? p_Job->queue : p_Job->finalPath)
                                  : (o_Choice.kind == dusmora::PrinterKind::Queue ? o_Choice.queue : o_Choice.pdfPath);
  // The document is aborted while its DC is still known, as EndJob clears h_JobDc.
  if (h_JobDc) ::Escape(h_JobDc, ABORTDOC, 0, nullptr, nullptr);
  EndJob(false);
  if (code == dusmora::kPrintFileError)
    text = dusmora::FormatText(dusmora::UiText(kFileFailed), {where});
  else if (code == dusmora::kPrintSpoolError)
    text = dusmora::FormatText(dusmora::UiText(kSpoolFailed), {where});
  else
    text = dusmora::FormatText(dusmora::UiText(kJobFailed), {std::to_string(code)});
  const std::string caption = dusmora::UiText(kPrintCaption);
  MessageBox(hwnd, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void ct_Printer::CloseAbortDlg() {
  // The job is over: a document still open was abandoned, and its pages go.
  if (p_Job) {
    // After a job that ended normally p_Job is null, so a finished document is not aborted.
    if (h_JobDc) ::Escape(h_JobDc, ABORTDOC, 0, nullptr, nullptr);
    EndJob(false);
  }
  CloseBox();
}

void ct_Printer::CloseBox() {
  // The owner is enabled before the box is destroyed, since a disabled window cannot be activated
  // and another would come to the front. IsWindow covers an owner that has gone in the meantime.
  if (h_Owner && b_OwnerWasEnabled && IsWindow(h_Owner)) EnableWindow(h_Owner, TRUE);
  b_OwnerWasEnabled = false;
  h_Owner = 0;
  if (h_AbortBox && IsWindow(h_AbortBox)) DestroyWindow(h_AbortBox);
  h_AbortBox = 0;
}

ct_Printer& GetPrinter() {
  static ct_Printer printer;
  return printer;
}
