// The project, code-page and program-information dialogs.
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/dusmora/dialogs.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/notices.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/win/constants.h"
#include "platform/win/dlg.h"
#include "platform/win/dlg_constants.h"
#include "platform/win/farptr.h"
#include "platform/win/kernel_profile.h"
#include "platform/win/user.h"

namespace fs = std::filesystem;

namespace {

using dusmora::LibraryText;

// Text beyond 1023 characters is cut, since the buffer also holds the NUL; the zeroed buffer reads
// as an empty string if nothing is written.
std::string ItemText(HWND dialog, int id) {
  char buffer[1024] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// The message carries the loan's token in place of the pointer, so the loan has to live until
// SendDlgItemMessage has returned.
void AddItem(HWND dialog, int id, UINT message, const std::string& text) {
  win::PointerLoan loan(text.c_str());
  SendDlgItemMessage(dialog, id, message, 0, loan.Token());
}

// Shows the message, then puts the focus on the control to correct. The result is FALSE in every
// case, so that CanClose can refuse and return in one statement.
BOOL Refuse(HWND dialog, int id, UINT text, UINT caption) {
  const std::string message = LibraryText(text);
  const std::string title = LibraryText(caption);
  MessageBox(dialog, message.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, id));
  return FALSE;
}

bool IsLanguageCode(const std::string& code) {
  // Exactly three letters: CanClose of the project dialog copies four bytes, the letters and the
  // NUL, and relies on this.
  if (code.size() != 3) return false;
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

// A name the project's directory "<name>.PRJ" can have, within the room
// the callers keep for it.
bool IsProjectName(const std::string& name) {
  // With a room of 10, nine characters pass and ten are refused, which keeps a byte for the NUL.
  if (name.empty() || name.size() >= dusmora::kProjectNameRoom) return false;
  if (name == "." || name == ".." || name.find('/') != std::string::npos) return false;
  // front and back need a non-empty string, which the first check has made sure of.
  return name.front() != ' ' && name.back() != ' ';
}

// The projects the user has: "<name>.PRJ" directories here and in the
// program directory, each name once.
std::vector<std::string> KnownProjects() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::error_code ec;
  // The current directory comes first, so its spelling of a name wins over the program
  // directory's. A directory that cannot be opened sets ec and adds no names.
  for (const fs::path& dir : {fs::current_path(ec), fs::path(GetPaths().GetProgramPath())}) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string leaf = it->path().filename().string();
      // A name needs more than the four characters of ".PRJ"; this also keeps the substr below in
      // range.
      if (leaf.size() <= 4 || !it->is_directory(ec)) continue;
      if (!dusmora::SameAsciiName(leaf.substr(leaf.size() - 4), ".PRJ")) continue;
      const std::string name = leaf.substr(0, leaf.size() - 4);
      // Only the key is folded to upper case: "Demo.PRJ" is listed as "Demo" with the key "DEMO",
      // and a "DEMO.PRJ" found later is dropped.
      std::string folded = name;
      for (char& c : folded) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      if (seen.insert(folded).second) names.push_back(name);
    }
  }
  return names;
}

// The file formats the tag classes know: the sections of vostrel.ini.
std::vector<std::string> KnownFormats() {
  std::vector<std::string> formats;
  const std::string file = std::string(GetPaths().GetProgramPath()) + "vostrel.ini";
  char names[4096] = {};
  // A null section asks for the section names, each ended by a NUL. For "DOC" and "RTF" the loop
  // reads at 0 and 4 and ends at 8.
  const int used = GetPrivateProfileString(nullptr, nullptr, "", names, sizeof names, file.c_str());
  for (int at = 0; at < used && names[at] != '\0'; at += static_cast<int>(std::strlen(names + at)) + 1)
    formats.emplace_back(names + at);
  return formats;
}

// Edits one project's record in controls 101 (name) to 106. ShowProject fills the fields from a
// record, NameChosen does so again when another name is picked, and CanClose checks, saves and
// hands the name back. The caller's buffer is used in place, not copied: it must outlive the
// dialog and have kProjectNameRoom bytes.
class ct_ProjectDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  ct_ProjectDialog(TWindowsObject* parent, char* buffer)
      : TDialog(parent, dusmora::DialogIdFor(dusmora::kProjectDialog)), pc_Buffer(buffer) {}

  void SetupWindow() override {
    TDialog::SetupWindow();
    const HWND d = HWindow;
    SendDlgItemMessage(d, 101, CB_LIMITTEXT, dusmora::kProjectNameRoom - 1, 0);
    SendDlgItemMessage(d, 102, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(d, 103, EM_LIMITTEXT, 3, 0);
    for (const std::string& name : KnownProjects()) AddItem(d, 101, CB_ADDSTRING, name);
    for (const std::string& format : KnownFormats()) AddItem(d, 104, CB_ADDSTRING, format);
    // Reads nine characters at most, so a buffer without a NUL is not read past its room.
    const std::string start = pc_Buffer != nullptr ? std::string(pc_Buffer, strnlen(pc_Buffer, dusmora::kProjectNameRoom - 1)) : "";
    SetDlgItemText(d, 101, start.c_str());
    // Setting the text sends no CBN_SELCHANGE, so the first record has to be shown by hand.
    ShowProject(start);
  }

  BOOL CanClose() override {
    const HWND d = HWindow;
    const std::string name = ItemText(d, 101);
    // All checks come before the record is touched, so a refused entry saves nothing. The name is
    // checked here again because the limit on the edit field does not hold for names picked from
    // the list.
    if (!IsProjectName(name)) return Refuse(d, 101, dusmora::kStrProjectName, dusmora::kStrProjectCaption);
    const std::string source = ItemText(d, 102), target = ItemText(d, 103);
    if (!IsLanguageCode(source)) return Refuse(d, 102, dusmora::kStrLanguageCode, dusmora::kStrProjectCaption);
    if (!IsLanguageCode(target)) return Refuse(d, 103, dusmora::kStrLanguageCode, dusmora::kStrProjectCaption);
    ct_ProjectSettings record;
    // Starts from the record of that name and overwrites only the fields that have a control here.
    record.Peek(name.c_str());
    std::memcpy(record.ac_Source, source.c_str(), 4);
    std::memcpy(record.ac_Target, target.c_str(), 4);
    record.s_Format = ItemText(d, 104);
    record.s_WorkDir = ItemText(d, 105);
    record.s_NetFile = ItemText(d, 106);
    if (record.Save() == 0) return FALSE;  // the user saw why; the dialog stays
    ct_ProjectSettings& current = GetProjectSettings();
    if (dusmora::SameAsciiName(current.s_Name, name)) {
      // The project in use changed under the windows: they hear it.
      const std::string oldWorkDir = current.GetWorkDir();
      // Load replaces the record in use, so the old working directory had to be read before it.
      current.Load(name.c_str());
      if (current.GetWorkDir() != oldWorkDir) {
        std::error_code ec;
        // The process moves to the new directory before the notice goes out, so that windows
        // reacting to it already find the change made.
        fs::current_path(current.GetWorkDir(), ec);
        dusmora::NotifyWorkDirChanged();
      }
    }
    if (pc_Buffer != nullptr) {
      // Clears the whole room first, so the copied name ends in a NUL: "DEMO" leaves six zero
      // bytes after it.
      std::memset(pc_Buffer, 0, dusmora::kProjectNameRoom);
      std::memcpy(pc_Buffer, name.c_str(), name.size());
    }
    return TRUE;
  }

  void NameChosen(TMessage& msg) {
    if (msg.LP.Hi != CBN_SELCHANGE) return;
    // During CBN_SELCHANGE the edit field still holds the old text, so the new name is taken from
    // the list entry. A negative index means that nothing is selected.
    const LRESULT index = SendDlgItemMessage(HWindow, 101, CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    char name[64] = {};
    win::PointerLoan loan(name);
    // CB_GETLBTEXT takes no buffer size, so the length is asked first; 63 characters are the
    // longest that fit with the NUL.
    if (SendDlgItemMessage(HWindow, 101, CB_GETLBTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof name)) return;
    SendDlgItemMessage(HWindow, 101, CB_GETLBTEXT, index, loan.Token());
    ShowProject(name);
  }

 private:
  void ShowProject(const std::string& name) {
    const HWND d = HWindow;
    ct_ProjectSettings shown;
    // Without a name the fields show the values of a fresh record.
    if (!name.empty()) shown.Peek(name.c_str());
    SetDlgItemText(d, 102, shown.ac_Source);
    SetDlgItemText(d, 103, shown.ac_Target);
    SetDlgItemText(d, 104, shown.s_Format.c_str());
    SetDlgItemText(d, 105, shown.s_WorkDir.c_str());
    SetDlgItemText(d, 106, shown.s_NetFile.c_str());
  }
  char* pc_Buffer = nullptr;
};

const TResponseTable& ct_ProjectDialog::ResponseTable() {
  // Built once and chained to TDialog's table, so messages not listed here still find the base
  // class's responses.
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + 101, &ct_ProjectDialog::NameChosen),
  });
  return table;
}

// Lets the user give each code page a font. a_Faces is a working copy that runs parallel to the
// language table's records, index for index, so the table must not gain, lose or reorder records
// while the dialog is open. Keep moves the edit field into the copy, Show does the reverse, and
// only CanClose passes changes on to the settings.
class ct_CharsetDialog : public TDialog {
  OWL_RESPONSE_TABLE
 public:
  explicit ct_CharsetDialog(TWindowsObject* parent) : TDialog(parent, dusmora::DialogIdFor(dusmora::kCharsetDialog)) {
    for (const ct_LangRecord& r : GetLangTable().records) a_Faces.emplace_back(r.ac_Face);
  }

  void SetupWindow() override {
    TDialog::SetupWindow();
    for (const ct_LangRecord& r : GetLangTable().records) {
      std::string line = std::to_string(r.u_CodePage);
      // Pads the number to five columns, or adds one space when it already fills them: "932" gets
      // two spaces, "1252" one and "65001" one.
      line.append(line.size() < 5 ? 5 - line.size() : 1, ' ');
      for (std::size_t i = 0; i < r.codes.size() && i < 8; ++i) line += std::string(i ? " " : "") + r.codes[i];
      if (r.codes.size() > 8) line += " ...";
      AddItem(HWindow, 101, LB_ADDSTRING, line);
    }
    SendDlgItemMessage(HWindow, 102, EM_LIMITTEXT, LF_FACESIZE - 1, 0);
    SendDlgItemMessage(HWindow, 101, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the first entry is shown by hand.
    Show(0);
  }

  BOOL CanClose() override {
    // The face being edited is not in a_Faces until Keep has put it there.
    if (!Keep()) return FALSE;
    ct_LangTable& table = GetLangTable();
    bool changed = false;
    for (std::size_t n = 0; n < table.records.size() && n < a_Faces.size(); ++n) {
      ct_LangRecord& r = table.records[n];
      // Compares by content with the face in the table; unchanged records make no entry in the
      // profile.
      if (a_Faces[n] == r.ac_Face) continue;
      // The profile keeps the choice; the table shows it from now on.
      GetSettings().SetCodePageFace(r.u_CodePage, a_Faces[n]);
      changed = true;
    }
    if (changed) {
      GetSettings().u_Modified = 1;
      // The faces are applied before the notice, so windows that pick their fonts again find the
      // new ones.
      GetSettings().ApplyCodePageFaces();
      dusmora::NotifyFontsChanged();
    }
    return TRUE;
  }

  void Chosen(TMessage& msg) {
    if (msg.LP.Hi != LBN_SELCHANGE) return;
    if (!Keep()) {
      // The list has already moved to the new line; this takes it back to the entry whose face was
      // refused.
      SendDlgItemMessage(HWindow, 101, LB_SETCURSEL, i_Shown, 0);
      return;
    }
    Show(static_cast<int>(SendDlgItemMessage(HWindow, 101, LB_GETCURSEL, 0, 0)));
  }

 private:
  bool Keep() {
    const std::string face = ItemText(HWindow, 102);
    // Refuse returns FALSE, so this comes out as false. The limit leaves room for the NUL within
    // LF_FACESIZE.
    if (face.size() >= LF_FACESIZE) return Refuse(HWindow, 102, dusmora::kStrFontName, dusmora::kStrCodePagesCaption) != FALSE;
    // i_Shown is -1 until the first Show, and then there is no entry to write to.
    if (i_Shown >= 0 && i_Shown < static_cast<int>(a_Faces.size())) a_Faces[i_Shown] = face;
    return true;
  }
  void Show(int n) {
    // Also catches the -1 that LB_GETCURSEL gives without a selection, and an empty table.
    if (n < 0 || n >= static_cast<int>(a_Faces.size())) return;
    i_Shown = n;
    SetDlgItemInt(HWindow, 103, GetLangTable().records[n].b_CharSet, FALSE);
    SetDlgItemText(HWindow, 102, a_Faces[n].c_str());
  }
  std::vector<std::string> a_Faces{};
  int i_Shown = -1;
};

const TResponseTable& ct_CharsetDialog::ResponseTable() {
  static const TResponseTable table(&TDialog::ResponseTable(), {
      Response(ID_FIRST + 101, &ct_CharsetDialog::Chosen),
  });
  return table;
}

// Only displays values and changes nothing. The program path is copied into a string, so the
// caller's pointer is not needed after construction; null becomes an empty text.
class ct_ProgramInfoDialog : public TDialog {
 public:
  ct_ProgramInfoDialog(TWindowsObject* parent, const char* programPath)
      : TDialog(parent, dusmora::DialogIdFor(dusmora::kProgramInfoDialog)), s_Program(programPath ? programPath : "") {}
  void SetupWindow() override {
    TDialog::SetupWindow();
    SetDlgItemText(HWindow, 101, s_Program.c_str());
    SetDlgItemText(HWindow, 102, GetPaths().GetProgramPath());
    SetDlgItemText(HWindow, 103, GetSettings().GetFileName().c_str());
    SetDlgItemText(HWindow, 104, GetProjectSettings().GetFileName().c_str());
    SetDlgItemText(HWindow, 105, GetSettings().ac_UiCode);
  }

 private:
  std::string s_Program{};
};

}  // namespace

TDialog* NewProjectDialog(TWindowsObject* parent, char* nameBuffer) { return new ct_ProjectDialog(parent, nameBuffer); }

TDialog* NewCharsetDialog(TWindowsObject* parent) { return new ct_CharsetDialog(parent); }

TDialog* NewProgramInfoDialog(TWindowsObject* parent, const char* programPath) {
  return new ct_ProgramInfoDialog(parent, programPath);
}
