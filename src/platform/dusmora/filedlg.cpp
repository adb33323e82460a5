// The file dialogs over the window layer's dialog manager: one procedure
// for the open, save and directory forms, the lists filled by LB_DIR.
#include "platform/dusmora/filedlg.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>

#include "kelbrin/dirscan.h"
#include "platform/win/dlg.h"
#include "platform/win/farptr.h"
#include "platform/win/kernel_exec.h"
#include "platform/win/res_load.h"

namespace fs = std::filesystem;

namespace dusmora {

namespace {

// One queue serves the file and directory dialogs alike. Each run takes the front answer, so
// answers are used up in the order they were scripted.
std::deque<FileDialogAnswer>& Answers() {
  static std::deque<FileDialogAnswer> answers;
  return answers;
}

}  // namespace

// Walks the list by string lengths, stepping over each NUL. "Text\0*.txt;*.asc\0\0" gives one
// pair, "Text" and "*.txt;*.asc"; the empty string after it ends the loop. A null list gives no
// pairs.
std::vector<std::pair<std::string, std::string>> ParseFilterList(const char* list) {
  std::vector<std::pair<std::string, std::string>> out;
  if (list == nullptr) return out;
  const char* p = list;
  while (*p != '\0') {
    std::string description = p;
    p += description.size() + 1;
    if (*p == '\0') break;  // a description without its pattern ends the list
    std::string pattern = p;
    p += pattern.size() + 1;
    out.emplace_back(std::move(description), std::move(pattern));
  }
  return out;
}

void ScriptNextFileDialog(FileDialogAnswer answer) { Answers().push_back(std::move(answer)); }
size_t PendingFileDialogAnswers() { return Answers().size(); }
void ResetFileDialogAnswers() { Answers().clear(); }

}  // namespace dusmora

using namespace dusmora;

namespace {

// Falls back to the root when the system cannot tell the current directory, so callers get an
// absolute path in either case.
std::string CurrentDir() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : p.string();
}

bool IsDir(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

// A name in a directory: an absolute name stands for itself; "." and ".."
// parts are resolved in the text; no trailing '/' but on the root.
std::string Join(const std::string& dir, const std::string& name) {
  fs::path p = !name.empty() && name[0] == '/' ? fs::path(name) : fs::path(dir) / name;
  // The resolving is textual and follows no links: "/home/a" with "../b/" becomes "/home/b/", and
  // the loop below then drops the last slash.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? std::string("/") : s;
}

// Works on the text alone: "/a/b" gives "/a" and "/a" gives "/". A name without a slash belongs to
// the current directory.
std::string ParentOf(const std::string& full) {
  const size_t slash = full.rfind('/');
  if (slash == std::string::npos) return CurrentDir();
  return slash == 0 ? std::string("/") : full.substr(0, slash);
}

// The file as named, else the one name in its directory that differs from
// it in letter case only (the first in byte order); empty when neither.
std::string FindExisting(const std::string& full) {
  // The exact spelling wins, so a file that differs only in case cannot hide the one that was
  // named.
  if (Exists(full)) return full;
  const std::string dir = ParentOf(full);
  const std::string name = full.substr(full.rfind('/') + 1);
  // The root already ends in a slash; other directories need one before the "*".
  const std::string search = (dir == "/" ? dir : dir + "/") + "*";
  ct_DirScan scan(search.c_str());
  for (int found = scan.ResetFile(); found; found = scan.Next())
    if (strcasecmp(scan.GetFullName(), name.c_str()) == 0) return Join(dir, scan.GetFullName());
  return {};
}

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string Quoted(const std::string& name) {
  return name.find_first_of(" \t") == std::string::npos ? name : "\"" + name + "\"";
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  // Text of blanks alone has to stop here, because substr throws when its start is npos.
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A missing resource falls back to a bare "%s", so the box still shows the name. The name is put
// in by replacement, not by a printf call, so percent signs in it stay as they are.
std::string LoadText(UINT offset, const std::string& arg) {
  const std::string* t = win::FindString(0, win::WithLanguageBase(kFileDlgTexts + offset));
  std::string text = t != nullptr ? *t : "%s";
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

// Serves any control with a length message and a text message. A negative length, as for an index
// that is out of range, gives an empty string.
std::string ItemText(HWND list, UINT getLen, UINT get, int index) {
  const LRESULT n = SendMessage(list, getLen, static_cast<WPARAM>(index), 0);
  if (n < 0) return {};
  // One byte more than the length leaves room for the closing NUL, which the resize below cuts off
  // again.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  win::PointerLoan loan(s.data());
  SendMessage(list, get, static_cast<WPARAM>(index), loan.Token());
  s.resize(static_cast<size_t>(n));
  return s;
}

std::string ControlText(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  std::string s(static_cast<size_t>(GetWindowTextLength(c)) + 1, '\0');
  GetWindowText(c, s.data(), static_cast<int>(s.size()));
  s.resize(s.size() - 1);
  return s;
}

std::vector<std::string> SplitPatterns(const std::string& patterns) {
  std::vector<std::string> out;
  size_t start = 0;
  // The test is <= so that a trailing ';' is met as one empty last piece, which is dropped.
  // "*.txt; *.asc;" gives "*.txt" and "*.asc".
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    std::string p = Trim(patterns.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!p.empty()) out.push_back(p);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

// The state of one dialog while it is up. It lives on the stack of the method that runs the
// dialog, and Finish copies the outcome into the owning ct_FileDlg.
struct ct_FileDlg::Run {
  ct_FileDlg* self = nullptr;
  bool save = false;
  bool dirOnly = false;
  std::vector<std::pair<std::string, std::string>> filters{};
  std::string dir{};
  // What Fill lists, possibly several patterns separated by ';'. The edit goes back to it after a
  // change of directory.
  std::string pattern{};
  std::string firstName{};  // what the edit shows at the start, when not the pattern
  HWND dialog = 0;

  // Uses the dialog's own title as the box caption, cut to what the buffer holds, and returns the
  // button pressed.
  int Box(UINT text, const std::string& arg, UINT flags) const {
    char caption[256] = {};
    GetWindowText(dialog, caption, sizeof caption);
    return MessageBox(dialog, LoadText(text, arg).c_str(), caption, flags);
  }

  void Fill() {
    SetDlgItemText(dialog, kDirText, dir.c_str());
    const std::string base = dir == "/" ? dir : dir + "/";
    if (!dirOnly) {
      // Cleared once, before the loop, since each LB_DIR adds its matches to those of the patterns
      // before it.
      SendDlgItemMessage(dialog, kFileList, LB_RESETCONTENT, 0, 0);
      for (const std::string& p : SplitPatterns(pattern)) {
        const std::string search = base + p;
        win::PointerLoan loan(search.c_str());
        SendDlgItemMessage(dialog, kFileList, LB_DIR, DDL_READWRITE, loan.Token());
      }
    }
    SendDlgItemMessage(dialog, kDirList, LB_RESETCONTENT, 0, 0);
    // Directories are listed with "*" whatever the file pattern is, so a filter such as "*.txt"
    // does not hide the way to other directories. DDL_EXCLUSIVE keeps ordinary files out of this
    // list.
    const std::string search = base + "*";
    win::PointerLoan loan(search.c_str());
    SendDlgItemMessage(dialog, kDirList, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, loan.Token());
  }

  void Init(HWND d) {
    dialog = d;
    // A title set by the caller comes first, then the save caption; otherwise the caption of the
    // template stays.
    if (!self->s_Title.empty()) {
      SetWindowText(dialog, self->s_Title.c_str());
    } else if (save) {
      SetWindowText(dialog, LoadText(5, "").c_str());
    }
    if (!dirOnly) {
      HWND combo = GetDlgItem(dialog, kFilterCombo);
      for (const auto& f : filters) {
        win::PointerLoan loan(f.first.c_str());
        SendMessage(combo, CB_ADDSTRING, 0, loan.Token());
      }
      // The index counts from 1. One out of range, such as 5 with three filters, becomes 1, so the
      // subtraction below stays inside the vector.
      if (self->i_Filter < 1 || self->i_Filter > static_cast<int>(filters.size())) self->i_Filter = 1;
      if (!filters.empty()) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(self->i_Filter - 1), 0);
      // A pattern taken from the start name has priority over the one of the selected filter.
      if (pattern.empty()) pattern = filters.empty() ? "*.*" : filters[static_cast<size_t>(self->i_Filter - 1)].second;
      const bool box = !save && (self->u_Options & kFileDlgReadOnlyBox) != 0;
      ShowWindow(GetDlgItem(dialog, kReadOnlyBox), box ? SW_SHOW : SW_HIDE);
      // Set even when the box is hidden, because Finish reads the state back and would otherwise
      // lose the caller's setting.
      CheckDlgButton(dialog, kReadOnlyBox, self->b_ReadOnly ? BST_CHECKED : BST_UNCHECKED);
      SetDlgItemText(dialog, kFileNameEdit, (firstName.empty() ? pattern : firstName).c_str());
    }
    Fill();
    win::CenterDialog(dialog);
  }

  // Putting the pattern back in the edit removes a name picked in the old directory, so that OK
  // does not apply it to the new one.
  void ChangeDir(const std::string& to) {
    dir = to;
    Fill();
    if (!dirOnly) SetDlgItemText(dialog, kFileNameEdit, pattern.c_str());
  }

  // Copies the selection into the edit, which is what OkFiles reads. With several files, a.txt and
  // my file.txt become a.txt "my file.txt", a form OkFiles can split again. The single form writes
  // the name without quotes.
  void FilesSelected() {
    HWND list = GetDlgItem(dialog, kFileList);
    std::string text;
    if (self->b_Multi && !save) {
      const LRESULT n = SendMessage(list, LB_GETSELCOUNT, 0, 0);
      // The list box writes 16-bit indexes. An error count below zero gives an empty vector.
      std::vector<int16_t> items(static_cast<size_t>(n > 0 ? n : 0));
      if (n > 0) {
        win::PointerLoan loan(items.data());
        SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(n), loan.Token());
      }
      for (int16_t i : items) text += (text.empty() ? "" : " ") + Quoted(ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, i));
    } else {
      const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
      if (i >= 0) text = ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(i));
    }
    if (!text.empty()) SetDlgItemText(dialog, kFileNameEdit, text.c_str());
  }

  void EnterListedDir() {
    HWND list = GetDlgItem(dialog, kDirList);
    const LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (i < 0) return;
    std::string item = ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(i));
    // The list shows directories in brackets, so "[sub]" becomes "sub". "[..]" becomes "..", which
    // Join resolves to the parent.
    if (item.size() >= 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
    const std::string to = Join(dir, item);
    // A directory that has gone since the list was filled is ignored.
    if (IsDir(to)) ChangeDir(to);
  }

  void FilterChosen() {
    const LRESULT i = SendDlgItemMessage(dialog, kFilterCombo, CB_GETCURSEL, 0, 0);
    if (i < 0 || i >= static_cast<LRESULT>(filters.size())) return;
    // Stored at once, not in Finish; the combo counts from 0 and the member from 1.
    self->i_Filter = static_cast<int>(i) + 1;
    pattern = filters[static_cast<size_t>(i)].second;
    SetDlgItemText(dialog, kFileNameEdit, pattern.c_str());
    Fill();
  }

  // Stores the result and closes with 1, the value the callers take for success. The directory
  // kept here is where a later run without a start name begins.
  void Finish(std::vector<std::string> names, const std::string& chosenDir) {
    self->a_Names = std::move(names);
    self->s_Dir = chosenDir;
    if (!dirOnly) self->b_ReadOnly = IsDlgButtonChecked(dialog, kReadOnlyBox) == BST_CHECKED;
    EndDialog(dialog, 1);
  }

  void OkDirectory() {
    const std::string text = Trim(ControlText(dialog, kFileNameEdit));
    // An empty edit chooses the directory being shown.
    if (text.empty()) return Finish({dir}, dir);
    const std::string to = Join(dir, text);
    if (!IsDir(to)) {
      Box(1, to, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    Finish({to}, to);
  }

  // Decides what the edit text means: a pattern relists, a single directory is entered, and
  // anything else is taken as file names. A name that fails a check returns before Finish, so the
  // dialog stays open with nothing stored.
  void OkFiles() {
    const std::string text = Trim(ControlText(dialog, kFileNameEdit));
    if (text.empty()) {
      MessageBeep(0);
      return;
    }
    // Text with a double quote is taken as names, even if it holds a wildcard.
    if (HasWildcard(text) && text.find('"') == std::string::npos) {
      const size_t slash = text.rfind('/');
      if (slash != std::string::npos) {
        const std::string to = Join(dir, slash == 0 ? "/" : text.substr(0, slash));
        if (!IsDir(to)) {
          Box(1, to, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        dir = to;
      }
      // Set before ChangeDir, which both lists by the pattern and shows it.
      pattern = slash == std::string::npos ? text : text.substr(slash + 1);
      ChangeDir(dir);
      return;
    }
    std::vector<std::string> names;
    if (self->b_Multi && !save) {
      // Text that cannot be split, or that yields no names, is tried whole as one name.
      if (!win::SplitCommandLine(text.c_str(), names) || names.empty()) names = {text};
    } else {
      std::string one = text;
      if (one.size() >= 2 && one.front() == '"' && one.back() == '"') one = one.substr(1, one.size() - 2);
      names = {one};
    }
    if (names.size() == 1 && IsDir(Join(dir, names[0]))) {
      ChangeDir(Join(dir, names[0]));
      return;
    }
    std::vector<std::string> full;
    for (const std::string& n : names) {
      const std::string f = Join(dir, n);
      if (!save) {
        // Yields the spelling on disk: typing README.TXT can return readme.txt.
        const std::string found = FindExisting(f);
        if (found.empty()) {
          Box(0, f, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        // Still needed after the test above, which looks at a lone name in its typed letter case
        // only.
        if (IsDir(found)) {
          Box(4, found, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        full.push_back(found);
      } else {
        const std::string parent = ParentOf(f);
        if (!IsDir(parent)) {
          Box(1, parent, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        if (IsDir(f)) {
          Box(4, f, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        // Asks the system about the directory instead of creating a trial file in it.
        if (access(parent.c_str(), W_OK) != 0) {
          Box(3, parent, MB_OK | MB_ICONEXCLAMATION);
          return;
        }
        // The question comes up only for an existing file, and any answer but Yes goes back to the
        // dialog.
        if (Exists(f) && Box(2, f, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        full.push_back(f);
      }
    }
    Finish(std::move(full), dir);
  }

  BOOL Proc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_INITDIALOG:
        Init(d);
        return TRUE;
      case WM_COMMAND: {
        // Here wParam is the control id alone, and the notification code sits in the high word of
        // lParam.
        const WORD code = HIWORD(static_cast<DWORD>(lParam));
        switch (wParam) {
          case IDOK:
            if (dirOnly) OkDirectory();
            else OkFiles();
            return TRUE;
          case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
          case kFileList:
            if (code == LBN_SELCHANGE) FilesSelected();
            if (code == LBN_DBLCLK) {
              // The edit has to hold the double-clicked name before OkFiles reads it.
              FilesSelected();
              OkFiles();
            }
            return TRUE;
          case kDirList:
            if (code == LBN_DBLCLK) EnterListedDir();
            return TRUE;
          case kFilterCombo:
            if (code == CBN_SELCHANGE) FilterChosen();
            return TRUE;
          default:
            return FALSE;
        }
      }
      default:
        return FALSE;
    }
  }
};

ct_FileDlg::ct_FileDlg(int multiSelect, uint32_t optionBits) : b_Multi(multiSelect != 0), u_Options(optionBits) {}

void ct_FileDlg::SetStartName(const char* name) { s_Start = name != nullptr ? name : ""; }

int ct_FileDlg::Open(HWND owner, const char* title, const char* filters) {
  return RunFiles(owner, title, filters, false);
}

int ct_FileDlg::SaveAs(HWND owner, const char* title, const char* filters) {
  return RunFiles(owner, title, filters, true);
}

namespace {

// Where a run starts, from the start name: the directory and, when the name
// gives one, a pattern or a file name for the edit.
void StartFrom(const std::string& start, std::string& dir, std::string& pattern, std::string& name) {
  const std::string cwd = CurrentDir();
  // These spellings are compared as text, since a backslash is an ordinary character in a host
  // file name.
  if (start.empty() || start == "." || start == "./" || start == ".\\") {
    dir = cwd;
    return;
  }
  const std::string whole = Join(cwd, start);
  // Tested before splitting, so that "sub" naming a directory is opened and not offered as a file
  // name.
  if (IsDir(whole)) {
    dir = whole;
    return;
  }
  const size_t slash = start.rfind('/');
  const std::string dirPart = slash == std::string::npos ? std::string() : start.substr(0, slash == 0 ? 1 : slash);
  const std::string last = slash == std::string::npos ? start : start.substr(slash + 1);
  dir = dirPart.empty() ? cwd : Join(cwd, dirPart);
  // If the directory does not exist the run starts in the current one, but the last part still
  // goes to the edit.
  if (!IsDir(dir)) dir = cwd;
  (HasWildcard(last) ? pattern : name) = last;
}

}  // namespace

int ct_FileDlg::RunFiles(HWND owner, const char* title, const char* filters, bool save) {
  // A zero owner or null title keeps the value set earlier.
  if (owner != 0) h_Owner = owner;
  if (title != nullptr) s_Title = title;
  auto& answers = Answers();
  // A scripted answer replaces the dialog: no window is made, and the members are set as a
  // finished run would leave them.
  if (!answers.empty()) {
    FileDialogAnswer a = std::move(answers.front());
    answers.pop_front();
    a_Names.clear();
    if (!a.ok) return 0;
    a_Names = std::move(a.names);
    if (!a_Names.empty()) s_Dir = ParentOf(a_Names.front());
    i_Filter = a.filterIndex;
    b_ReadOnly = a.readOnly;
    return 1;
  }
  Run run;
  run.self = this;
  run.save = save;
  run.filters = ParseFilterList(filters);
  // A start name has priority, then the last directory if it still exists. With neither, StartFrom
  // gets an empty name and picks the current directory.
  if (!s_Start.empty() || s_Dir.empty() || !IsDir(s_Dir)) StartFrom(s_Start, run.dir, run.pattern, run.firstName);
  else run.dir = s_Dir;
  // The start name counts for one run.
  s_Start.clear();
  a_Names.clear();
  // Saving takes one file, so it uses the single form even when multiple selection is on.
  const UINT form = b_Multi && !save ? 1 : 0;
  // The lambda may hold the local run by reference because the call returns only after the dialog
  // has ended.
  const int result = DialogBoxParam(0, ResourceId(win::WithLanguageBase(kFileDlgTemplates + form)), h_Owner,
                                    [&run](HWND d, UINT m, WPARAM w, LPARAM l) { return run.Proc(d, m, w, l); }, 0);
  if (result != 1) a_Names.clear();
  return result == 1 ? 1 : 0;
}

// The returned pointer refers to s_Dir, so it holds only until a later run changes that string or
// the object goes away.
const char* ct_FileDlg::ChooseDir(HINSTANCE instance) {
  auto& answers = Answers();
  if (!answers.empty()) {
    FileDialogAnswer a = std::move(answers.front());
    answers.pop_front();
    // An accepted answer without a name counts as a cancel.
    if (!a.ok || a.names.empty()) return nullptr;
    s_Dir = a.names.front();
    a_Names = {s_Dir};
    return s_Dir.c_str();
  }
  Run run;
  run.self = this;
  run.dirOnly = true;
  // StartFrom needs somewhere to put these; the directory form does not use them.
  std::string pattern, name;
  if (!s_Start.empty() || s_Dir.empty() || !IsDir(s_Dir)) StartFrom(s_Start, run.dir, pattern, name);
  else run.dir = s_Dir;
  s_Start.clear();
  const int result = DialogBoxParam(instance, ResourceId(win::WithLanguageBase(kFileDlgTemplates + 2)), h_Owner,
                                    [&run](HWND d, UINT m, WPARAM w, LPARAM l) { return run.Proc(d, m, w, l); }, 0);
  return result == 1 ? s_Dir.c_str() : nullptr;
}
