// The file dialogs: open (one file or several), save as, and the choice of a
// directory. Each is a modal dialog of the window layer's controls: the
// file name, the files of the directory that match the chosen filter, the
// directories to move into, the filter list and, with option bit 1, a
// read-only box. Names are the host's: '/' separates, compared byte for
// byte; opening an existing file also finds it in another letter case.
//
// Several chosen files come back as a list of full names, never as one
// string of names separated by blanks (a name may hold blanks). In the
// file-name field several names stand in double quotes where they need them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace dusmora {

inline constexpr uint32_t kFileDlgReadOnlyBox = 0x1;
// The caller asks for no test file to be made in the chosen directory. No
// form of the dialog ever makes one (it asks the system whether the
// directory is writable), so the bit changes nothing.
inline constexpr uint32_t kFileDlgNoTestFile = 0x10000;

// Resources: dialogs base + 0 (one file), + 1 (several), + 2 (a directory);
// strings text base + 0 not found, + 1 no such directory, + 2 replace?,
// + 3 not writable, + 4 is a directory, + 5 the save dialog's caption. All
// plus the interface-language base.
inline constexpr UINT kFileDlgTemplates = 30300;
inline constexpr UINT kFileDlgTexts = 30400;

// Control ids of the templates.
inline constexpr int kFileNameEdit = 1152;
inline constexpr int kFileList = 1120;
inline constexpr int kDirList = 1121;
inline constexpr int kDirText = 1088;
inline constexpr int kFilterCombo = 1136;
inline constexpr int kReadOnlyBox = 1040;

// Filters as the callers write them: description and pattern, one after the
// other, each ending in NUL, the list ending in a second NUL. A pattern may
// hold several, separated by ';' ("*.txt;*.asc").
std::vector<std::pair<std::string, std::string>> ParseFilterList(const char* list);

// What a test's user answers to the next file dialog without it being shown
// (for the tests of the callers; the dialog's own tests drive the dialog).
struct FileDialogAnswer {
  bool ok = false;
  std::vector<std::string> names{};  // full names; ChooseDir: the directory first
  int filterIndex = 1;
  bool readOnly = false;
};
void ScriptNextFileDialog(FileDialogAnswer answer);
size_t PendingFileDialogAnswers();
void ResetFileDialogAnswers();

}  // namespace dusmora

class ct_FileDlg {
 public:
  // multiSelect: the open dialog may take several files. optionBits: the
  // dusmora::kFileDlg* bits.
  ct_FileDlg(int multiSelect, uint32_t optionBits);
  ~ct_FileDlg() = default;
  ct_FileDlg(const ct_FileDlg&) = delete;
  ct_FileDlg& operator=(const ct_FileDlg&) = delete;

  // Where the next run starts: a directory (".\", "./" and "." are the
  // current one), a pattern ("*.*": in the current directory), or a
  // directory and a pattern. Without one a run starts where the last ended,
  // the first in the current directory.
  void SetStartName(const char* name);
  void SetOwner(HWND owner) { h_Owner = owner; }
  void SetTitle(const char* title) { s_Title = title != nullptr ? title : ""; }
  // The read-only box's state when the dialog opens.
  void SetReadOnly(bool on) { b_ReadOnly = on; }
  void SetFilterIndex(int index) { i_Filter = index; }

  // Runs the dialog; 1 when files were chosen, 0 when cancelled. The open
  // form takes only files that exist; the save form asks before replacing
  // one and takes one file.
  int Open(HWND owner, const char* title, const char* filters);
  int SaveAs(HWND owner, const char* title, const char* filters);
  // Runs the directory choice with the owner and title set before; the
  // chosen directory, or null when cancelled.
  const char* ChooseDir(HINSTANCE instance);

  // The last run's result.
  const std::vector<std::string>& GetNames() const { return a_Names; }
  const char* GetName() const { return a_Names.empty() ? "" : a_Names.front().c_str(); }
  const std::string& GetDirectory() const { return s_Dir; }
  int GetFilterIndex() const { return i_Filter; }  // from 1
  bool GetReadOnly() const { return b_ReadOnly; }
  bool IsMultiSelect() const { return b_Multi; }
  uint32_t GetOptionBits() const { return u_Options; }

  // The dialog's procedure state (the dialog runs through these).
  struct Run;

 private:
  int RunFiles(HWND owner, const char* title, const char* filters, bool save);
  void TakeStart();

  bool b_Multi = false;
  uint32_t u_Options = 0;
  HWND h_Owner = 0;
  std::string s_Title{};
  std::string s_Start{};
  std::string s_Dir{};
  std::vector<std::string> a_Names{};
  int i_Filter = 1;
  bool b_ReadOnly = false;
};
