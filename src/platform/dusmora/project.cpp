/*
 * Holds the settings of the current project and moves them between memory and a record file in the
 * project's directory. ProjectDirectory turns a name or path into that directory, and ReadRecord,
 * shared by Load and Peek, resets the object before filling it, so a failed read does not leave
 * the previous project's values behind. Reading and saving both go through VisitFields and so
 * agree on keys. GetProjectSettings hands out one shared object, whose u_Modified decides whether
 * CanClose asks the user and whose tag patterns are compiled only when GetTagRegExprs is called.
 */
#include "platform/dusmora/project.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dusmora/errorbox.h"
#include "platform/dusmora/notices.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_notices.h"
#include "platform/dusmora/settings.h"
#include "platform/win/constants.h"
#include "platform/win/user.h"

namespace fs = std::filesystem;

namespace dusmora {

namespace {

// The result ends in a slash so that a leaf can be appended directly. If the directory cannot be
// determined, "./" still names it relative to the process.
std::string CurrentDir() {
  std::error_code ec;
  std::string dir = fs::current_path(ec).string();
  if (ec || dir.empty()) return "./";
  return dir.back() == '/' ? dir : dir + "/";
}

bool IsDir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// An empty path stays empty, because adding a slash would turn it into the root directory.
std::string Slash(std::string dir) { return dir.empty() || dir.back() == '/' ? dir : dir + "/"; }

}  // namespace

// A name with a slash is taken as the directory itself, whether or not it exists. Otherwise "Foo"
// is looked up as "Foo.PRJ", ignoring case, first in the current directory and then in the program
// directory, and a plain file of that name is passed over. When neither has it, the result is the
// place in the program directory where Save would create it.
std::string ProjectDirectory(const std::string& name) {
  if (name.find('/') != std::string::npos) return Slash(name);
  const std::string leaf = name + ".PRJ";
  for (const std::string& dir : {CurrentDir(), std::string(GetPaths().GetProgramPath())}) {
    const std::string found = FindFileNoCase(dir, leaf);
    if (IsDir(found)) return Slash(found);
  }
  return std::string(GetPaths().GetProgramPath()) + leaf + "/";
}

}  // namespace dusmora

namespace {

std::string Key(const char* stem, std::size_t n) { return stem + std::to_string(n); }

// A project name is one component of a path; the name with a '/' is a path
// the user gave, which is theirs to choose.
bool IsProjectName(const std::string& name) {
  if (name.empty() || name.size() > 4096) return false;
  if (name == "." || name == "..") return false;
  return name.find('\0') == std::string::npos;
}

// Derives the project name from a path: "/work/Foo.prj/" loses its slash, then its parents, then
// the ending in either case, and gives "Foo". A leaf that is nothing but ".PRJ" is kept whole, so
// the name does not become empty.
std::string NameOfDirectory(std::string dir) {
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  std::string leaf = dir.substr(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/') + 1);
  if (leaf.size() > 4 && dusmora::SameAsciiName(leaf.substr(leaf.size() - 4), ".PRJ")) leaf.resize(leaf.size() - 4);
  return leaf;
}

}  // namespace

template <class V>
void ct_ProjectSettings::VisitFields(V& v) {
  v.Code("Project", "Source", ac_Source, 3, 3);
  v.Code("Project", "Target", ac_Target, 3, 3);
  v.Int("Project", "Flags", u_Flags, 0, 65535);
  v.Text("Project", "WorkDir", s_WorkDir, 4096);
  v.Text("Project", "ImportDir", s_ImportDir, 4096);
  v.Text("Project", "NetFile", s_NetFile, 4096);
  v.Text("Project", "Format", s_Format, 64);
  v.Text("Project", "CommonDict", s_CommonDict, 4096);
}

// The template's body is in this source file, so each visitor type used elsewhere needs an
// instantiation here to link.
template void ct_ProjectSettings::VisitFields(dusmora::FieldReader&);
template void ct_ProjectSettings::VisitFields(dusmora::FieldWriter&);
template void ct_ProjectSettings::VisitFields(dusmora::FieldLister&);

// The result ends in a slash, and a file name without a directory, or no file name yet, gives
// "./".
std::string ct_ProjectSettings::GetDirectory() const {
  const std::size_t slash = s_File.rfind('/');
  return slash == std::string::npos ? std::string("./") : s_File.substr(0, slash + 1);
}

std::string ct_ProjectSettings::GetWorkDir() const { return s_WorkDir.empty() ? GetDirectory() : s_WorkDir; }

std::string ct_ProjectSettings::GetImportDir() const { return s_ImportDir.empty() ? GetDirectory() : s_ImportDir; }

// The notice goes out even when reading fails, because the fields have been reset by then and
// listeners would show stale values.
int ct_ProjectSettings::Load(const char* name) {
  GetPaths().InstallDefaults();
  const int result = ReadRecord(name, true);
  dusmora::NotifyProjectChanged();
  return result;
}

// Reads without notices to the user or listeners, but still resets and refills the object it is
// called on.
int ct_ProjectSettings::Peek(const char* name) { return ReadRecord(name, false); }

// Returns 1 only for a record that was read completely and without bad values. Bad values give 0
// although the fields have been visited and the patterns taken over.
int ct_ProjectSettings::ReadRecord(const char* name, bool tell) {
  // Hides the function of the same name, so each notice below obeys the tell flag.
  auto TellRecordNotice = [tell](const std::string& text) {
    if (tell) dusmora::TellRecordNotice(text);
  };
  // Copied before the reset, since the caller's pointer may lead into s_Name, which is overwritten
  // below.
  const std::string asked = name != nullptr ? name : "";
  const int base = GetSettings().i_UiBase;
  ct_ProjectSettings fresh;
  s_Name = fresh.s_Name;
  std::memcpy(ac_Source, fresh.ac_Source, sizeof ac_Source);
  std::memcpy(ac_Target, fresh.ac_Target, sizeof ac_Target);
  u_Flags = 0;
  s_WorkDir.clear();
  s_ImportDir.clear();
  s_NetFile.clear();
  s_Format = fresh.s_Format;
  a_TagPatterns.clear();
  s_CommonDict.clear();
  u_Modified = 0;
  b_ExprsValid = false;
  int result = 0;
  if (!IsProjectName(asked)) {
    // Even a refused name leaves a file path, built from the default name, so the object always
    // has a place to save to.
    s_File = dusmora::ProjectDirectory(s_Name) + dusmora::kProjectFile;
    TellRecordNotice(dusmora::RecordMissingText(dusmora::RecordKind::kProject, asked, base));
  } else {
    const std::string dir = dusmora::ProjectDirectory(asked);
    s_Name = asked.find('/') != std::string::npos ? NameOfDirectory(asked) : asked;
    s_File = dusmora::FindFileNoCase(dir, dusmora::kProjectFile);
    std::string bytes;
    const dusmora::ReadStatus status = dusmora::ReadWholeFile(s_File, bytes);
    if (status == dusmora::ReadStatus::kMissing) {
      TellRecordNotice(dusmora::RecordMissingText(dusmora::RecordKind::kProject, s_File, base));
    } else if (status != dusmora::ReadStatus::kRead) {
      TellRecordNotice(dusmora::RecordDamagedText(
          dusmora::RecordKind::kProject, s_File, status == dusmora::ReadStatus::kTooLarge ? "too large" : "unreadable",
          0, base));
    } else {
      const dusmora::RecordFile file = dusmora::RecordFile::Parse(bytes);
      if (file.Damaged()) {
        TellRecordNotice(
            dusmora::RecordDamagedText(dusmora::RecordKind::kProject, s_File, file.Error(), file.ErrorLine(), base));
      } else {
        dusmora::FieldReader reader(file);
        VisitFields(reader);
        // Gaps in the numbering are skipped: with only Pattern1 and Pattern3 present the list has
        // two entries, and the next Save numbers them 1 and 2.
        for (std::size_t n = 1; n <= dusmora::kMaxTagPatterns; ++n) {
          ct_TagPattern pattern;
          reader.Text("TagPatterns", Key("Pattern", n).c_str(), pattern.s_Pattern, dusmora::kMaxPatternLength);
          reader.Int("TagPatterns", Key("Case", n).c_str(), pattern.u_CaseSensitive, 0, 1);
          if (!pattern.s_Pattern.empty()) a_TagPatterns.push_back(pattern);
        }
        if (reader.bad.empty()) {
          result = 1;
        } else {
          std::string keys;
          for (const std::string& k : reader.bad) keys += (keys.empty() ? "" : ", ") + k;
          TellRecordNotice(dusmora::RecordBadValuesText(dusmora::RecordKind::kProject, s_File, keys, base));
        }
      }
    }
  }
  return result;
}

int ct_ProjectSettings::Save() {
  if (s_File.empty()) s_File = dusmora::ProjectDirectory(s_Name) + dusmora::kProjectFile;
  std::error_code ec;
  // The error code keeps this from throwing; a directory that could not be made shows up as a
  // failed write below.
  fs::create_directories(GetDirectory(), ec);
  dusmora::RecordFile file;
  std::string bytes;
  // Starts from the record on disk, so entries this class does not write survive. An unreadable or
  // damaged record is replaced by a new one.
  if (dusmora::ReadWholeFile(s_File, bytes) == dusmora::ReadStatus::kRead) {
    file = dusmora::RecordFile::Parse(bytes);
    if (file.Damaged()) file = dusmora::RecordFile();
  }
  // Old patterns must go first: after a cut from five to two, Pattern3 to Pattern5 would stay in
  // the file and return on the next read.
  file.RemoveSection("TagPatterns");
  dusmora::FieldWriter writer(file);
  VisitFields(writer);
  for (std::size_t n = 0; n < a_TagPatterns.size() && n < dusmora::kMaxTagPatterns; ++n) {
    writer.Text("TagPatterns", Key("Pattern", n + 1).c_str(), a_TagPatterns[n].s_Pattern, 0);
    writer.Int("TagPatterns", Key("Case", n + 1).c_str(), a_TagPatterns[n].u_CaseSensitive, 0, 0);
  }
  // On failure u_Modified stays as it was, so CanClose still asks about unsaved changes.
  if (writer.failed || !dusmora::WriteFileSafely(s_File, file.Text())) {
    GetErrorBox().FileError(4, s_File.c_str(), 0);
    return 0;
  }
  u_Modified = 0;
  return 1;
}

BOOL ct_ProjectSettings::CanClose(HWND window, const char* caption) {
  if (u_Modified == 0) return TRUE;
  const std::string question = dusmora::ProjectSaveQuestion(GetSettings().i_UiBase);
  switch (MessageBox(window, question.c_str(), caption != nullptr ? caption : "", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // Yes allows closing only if the save worked. No clears the mark, so the question is not
    // repeated, though the changed values stay in memory.
    case IDYES: return Save() != 0 ? TRUE : FALSE;
    case IDNO: u_Modified = 0; return TRUE;
    default: return FALSE;
  }
}

const ct_ProjectSettings::RegExprList& ct_ProjectSettings::GetTagRegExprs() {
  // The patterns are a public field that dialogs fill in place.
  if (!b_ExprsValid || a_Compiled != a_TagPatterns) {
    co_Exprs.DelAll();
    a_Compiled = a_TagPatterns;
    for (const ct_TagPattern& p : a_TagPatterns) {
      ct_RegExpr expr(p.s_Pattern.c_str(), p.u_CaseSensitive != 0 ? 1 : 0, 0);
      // Patterns that do not compile are left out, so positions in this list need not match
      // a_TagPatterns: if the second of three is invalid, the third comes second here.
      if (expr.i_Valid != 0) co_Exprs.AddLast(&expr);
    }
    b_ExprsValid = true;
  }
  return co_Exprs;
}

// Writes the whole record at once, including other changes not yet saved. A null path clears the
// entry, just as EndCommonDict does.
int ct_ProjectSettings::UseCommonDict(const char* path) {
  s_CommonDict = path != nullptr ? path : "";
  return Save();
}

int ct_ProjectSettings::EndCommonDict() {
  s_CommonDict.clear();
  return Save();
}

ct_ProjectSettings& GetProjectSettings() {
  static ct_ProjectSettings project;
  return project;
}
