#include "engine/txtfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "engine/segmarker.h"
#include "kelbrin/modules.h"
#include "engine/txtfileio.h"
#include "engine/txtformat.h"
#include "kelbrin/except.h"
#include "kelbrin/textfile.h"
#include "kelbrin/timedate.h"
#include "platform/dusmora/errorbox.h"
#include "platform/win/constants.h"
#include "platform/win/kernel_text.h"

namespace {

// Every text object alive, so one text never takes another's backup.
std::vector<const ct_TxtFile*>& OpenTexts() {
  static std::vector<const ct_TxtFile*> texts;
  return texts;
}

// The same file for two spellings of its name: the directory resolved, the
// last component as it stands.
std::string Canonical(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  char resolved[PATH_MAX];
  if (::realpath(engine::DirOf(path).c_str(), resolved) == nullptr) return path;
  return std::string(resolved) + "/" + base;
}

bool Exists(const std::string& name) {
  ct_BinFile file;
  file.Assign(name.c_str());
  return file.Exist() != 0;
}

// An existing file that may not be written, by its permission bits.
bool IsReadOnlyFile(const std::string& name) {
  ct_BinFile file;
  file.Assign(name.c_str());
  return file.Exist() && file.IsReadOnly();
}

// The modification time of an existing file.
ct_TimeDate FileTime(const std::string& name) {
  ct_TimeDate time;
  ct_BinFile file;
  file.Assign(name.c_str());
  file.Open(1);
  if (file.GetStatus() == 1) file.GetTime(time);
  file.ClearError();
  return time;
}

// While a text is written every marker and tag character must show.
class OpenFilters {
 public:
  explicit OpenFilters(ct_TxtCtrl& text) : o_Text(text) {
    o_Text.i_FilterNesting = 1;
    o_Text.u_SavedMarkerFilter = o_Text.u_MarkerFilter;
    o_Text.u_SavedTagFilter = o_Text.u_TagFilter;
    o_Text.u_MarkerFilter = engine::kAttrMarker;
    o_Text.u_TagFilter = engine::kAttrTag;
  }
  ~OpenFilters() {
    o_Text.u_MarkerFilter = o_Text.u_SavedMarkerFilter;
    o_Text.u_TagFilter = o_Text.u_SavedTagFilter;
    o_Text.i_FilterNesting = 0;
  }
  OpenFilters(const OpenFilters&) = delete;
  OpenFilters& operator=(const OpenFilters&) = delete;

 private:
  ct_TxtCtrl& o_Text;
};

}  // namespace

ct_TxtFile::ct_TxtFile(const char* name, int16_t segmented) : ct_TxtEdit(static_cast<uint16_t>(segmented)) {
  o_Name.SetAll(name, kFnOptional, kFnOptional, kFnOptional, kFnOptional);
  KB_REQUIRE(o_Name.IsValid(), kb::mod::TxtFile, 24);
  ct_TextFile probe;
  probe.Assign(GetOemName());
  if (probe.Exist()) {
    probe.SetTextMode(1);
    probe.Open(1);
    if (probe.GetStatus() == 1 && probe.GetSize() > 0) u_CtrlMode = probe.Look() == engine::kCtrlModeFlag ? 1 : 0;
    probe.ClearError();
  }
  OpenTexts().push_back(this);
}

ct_TxtFile::~ct_TxtFile() {
  if (u_KeepReadOnly) {
    ct_BinFile file;
    file.Assign(GetOemName());
    if (file.Exist()) file.SetWrite();
  }
  if (u_BackupWritten) {
    ct_BinFile backup;
    backup.Assign(GetBackupName().c_str());
    if (backup.Exist()) backup.Erase();
  }
  auto& texts = OpenTexts();
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    if (*it == this) {
      texts.erase(it);
      break;
    }
  }
}

const char* ct_TxtFile::GetOemName() const {
  static std::string buffer;
  buffer.assign(o_Name.GetLen() + 1, '\0');
  AnsiToOem(o_Name.GetStr(), buffer.data());
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer.c_str();
}

std::string ct_TxtFile::GetBackupName() const {
  std::string name = GetOemName();
  if (!name.empty()) name.back() = '$';
  return name;
}

std::string ct_TxtFile::GetBookmarksName() const {
  ct_FileName name = o_Name;
  name.SetExt("idx");
  std::string oem(name.GetLen() + 1, '\0');
  AnsiToOem(name.GetStr(), oem.data());
  oem.resize(std::strlen(oem.c_str()));
  return oem;
}

int16_t ct_TxtFile::HasCtrlMarks() const {
  const uint16_t count = GetSegCount();
  const uint16_t first = count > 30 ? static_cast<uint16_t>(count - 29) : uint16_t{1};
  for (uint16_t s = first; s <= count && s != 0; ++s) {
    const ct_Row& row = o_Rows[s];
    if (std::memchr(row.GetText(), engine::kCtrlMarkerOpen, row.GetLen()) != nullptr) return 1;
  }
  return 0;
}

void ct_TxtFile::ShowFileError(int code, const std::string& name) const {
  GetErrorBox().FileError(code, name.c_str(), 0);
}

void ct_TxtFile::ShowNote(engine::FileText which) const {
  engine::GetTextPrompt().Ask(0, engine::FormatFileText(which, o_Name.GetStr()),
                              engine::GetFileText(engine::FileText::kNoteCaption), MB_OK | MB_ICONEXCLAMATION);
}

bool ct_TxtFile::BackupNameTaken() const {
  const std::string own = Canonical(GetOemName());
  const std::string backup = Canonical(GetBackupName());
  if (backup == own) return true;
  for (const ct_TxtFile* other : OpenTexts()) {
    if (other == this) continue;
    if (backup == Canonical(other->GetOemName()) || backup == Canonical(other->GetBackupName())) return true;
  }
  return false;
}

void ct_TxtFile::Load(engine::LoadPath path) {
  const std::string oem = GetOemName();
  const std::optional<int> code = kb::CatchInt([&] {
    ct_FileStream stream;
    ct_TextFile& file = stream.co_File;
    file.Assign(oem.c_str());
    if (!file.Exist()) return;
    file.SetTextMode(1);
    file.Open(1);
    if (stream.GetStatus() == 0) RaiseError(engine::kFileCannotOpen);
    if (u_CtrlMode) {
      char first = 0;
      stream.Read(first);
      if (stream.GetStatus() == 0) RaiseError(engine::kFileReadError);
    }
    ct_TextPos pos{1, 0};
    if (path == engine::LoadPath::kBulk)
      ReadFromFile(pos, stream);
    else
      ReadFrom(pos, stream);
    file.Close();
    if (file.GetStatus() == 0) RaiseError(engine::kFileReadError);
    // Read-only as the permission bits say, whoever runs the program.
    u_OpenedReadOnly = file.IsReadOnly() ? 1 : 0;
    u_ReadOnly = u_OpenedReadOnly;
  });
  if (code) {
    ShowFileError(*code, oem);
    u_OpenedReadOnly = 1;
    u_ReadOnly = 1;
  }
  u_Modified = 0;
  u_ModifiedSinceAutosave = 0;
  o_UpdList.Clear();
}

void ct_TxtFile::WriteText(ct_TextStream& stream) {
  if (!u_Segmented && !u_CtrlMode && HasCtrlMarks()) u_CtrlMode = 1;
  if (u_CtrlMode) {
    stream.Write(engine::kCtrlModeFlag);
    if (stream.GetStatus() == 0) RaiseError(engine::kFileWriteError);
  }
  const uint16_t last = GetSegCount();
  ct_TextPos from{1, 0};
  ct_TextPos to{last, static_cast<int16_t>(o_Rows[last].GetLen() - 1)};
  WriteRange(from, to, stream);
}

void ct_TxtFile::WriteFile(const std::string& target) {
  OpenFilters filters(*this);
  // The file and its backup keep the file's permission bits; a copy keeps
  // those of the file it replaces.
  const std::string own = GetOemName();
  // A read-only file is not replaced, as it could not be opened for
  // writing; only the text's own file may keep its read-only bits.
  if (IsReadOnlyFile(target) && !(u_KeepReadOnly && target == own)) RaiseError(engine::kFileCannotOpen);
  int mode = -1;
  if ((target == own || target == GetBackupName()) && Exists(own)) {
    struct stat st = {};
    if (::stat(own.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
  }
  engine::ReplaceFile(target, true, [&](engine::ct_LayerOutStream& stream) { WriteText(stream); }, mode);
}

int16_t ct_TxtFile::WriteTo(const char* name, int16_t takeName) {
  KB_REQUIRE(i_FilterNesting == 0, kb::mod::TxtFile, 195);
  std::string oem(std::strlen(name) + 1, '\0');
  AnsiToOem(name, oem.data());
  oem.resize(std::strlen(oem.c_str()));
  const std::optional<int> code = kb::CatchInt([&] { WriteFile(oem); });
  if (code) {
    ShowFileError(*code, oem);
    return 0;
  }
  if (takeName) {
    const std::string oldBackup = GetBackupName();
    const bool renamed = Canonical(GetOemName()) != Canonical(oem);
    ct_FileName taken;
    taken.SetAll(name, kFnOptional, kFnOptional, kFnOptional, kFnOptional);
    if (taken.IsValid()) {
      // The old name's autosave backup holds nothing the new file lacks.
      if (u_BackupWritten && renamed) {
        engine::GetFileLayer().Remove(oldBackup);
        u_BackupWritten = 0;
      }
      o_Name = taken;
    }
  }
  return 1;
}

int16_t ct_TxtFile::Save(int16_t final) {
  KB_REQUIRE(i_FilterNesting == 0, kb::mod::TxtFile, 134);
  if (!u_Modified) return 1;
  if (u_OpenedReadOnly) {
    // Changes that cannot be written are never reported as saved; the
    // autosave timer stays silent.
    if (final) ShowNote(engine::FileText::kReadOnlyNotSaved);
    return 0;
  }
  if (!final && !u_ModifiedSinceAutosave) return 1;
  const std::string file = GetOemName();
  if (BackupNameTaken()) {
    if (!final) {
      ShowNote(engine::FileText::kBackupRefused);
      return 0;
    }
    // Straight over the file through a temporary of its own.
    if (!WriteTo(o_Name.GetStr(), 0)) return 0;
  } else {
    std::string backupAnsi = o_Name.GetStr();
    backupAnsi.back() = '$';
    if (!WriteTo(backupAnsi.c_str(), 0)) return 0;
    if (!final) {
      u_BackupWritten = 1;
      u_ModifiedSinceAutosave = 0;
      return 1;
    }
    // A file made read-only since it was loaded is not replaced; the
    // backup keeps the text.
    if (!u_KeepReadOnly && IsReadOnlyFile(file)) {
      ShowNote(engine::FileText::kReadOnlyNotSaved);
      u_BackupWritten = 0;
      return 0;
    }
    // One rename replaces the file: at every moment the name holds the old
    // text or the new one.
    if (!engine::RenameOver(GetBackupName(), file)) {
      ShowFileError(engine::kFileWriteError, file);
      // The backup now holds the newest text: it must outlive the object.
      u_BackupWritten = 0;
      return 0;
    }
    // Saves straight over the file write temporaries of its own name.
    engine::RemoveLeftoverTemps(file);
  }
  u_BackupWritten = 0;
  o_Undo.Clear();
  u_Modified = 0;
  u_ModifiedSinceAutosave = 0;
  return 1;
}

int16_t ct_TxtFile::QuerySave(HWND owner, int16_t withBookmarks) {
  if (!u_Modified) return 1;
  const int answer = engine::GetTextPrompt().Ask(owner, engine::FormatFileText(engine::FileText::kSaveQuery, o_Name.GetStr()),
                                                 engine::GetFileText(engine::FileText::kSaveCaption),
                                                 MB_ICONQUESTION | MB_YESNOCANCEL);
  if (answer == IDNO) return 1;
  // Cancel, or no answer at all: the caller must not go on.
  if (answer != IDYES) return 0;
  if (!Save(1)) return 0;
  if (withBookmarks && !SaveBookmarks(0)) return 0;
  return 1;
}

void ct_TxtFile::CheckBackup(HWND owner) {
  const std::string backup = GetBackupName();
  const std::string file = GetOemName();
  if (backup == file || !Exists(backup)) return;
  if (Exists(file) && !(FileTime(backup) > FileTime(file))) return;
  const int answer = engine::GetTextPrompt().Ask(owner, engine::FormatFileText(engine::FileText::kBackupQuery, o_Name.GetStr()),
                                                 engine::GetFileText(engine::FileText::kBackupCaption),
                                                 MB_ICONQUESTION | MB_YESNO);
  if (answer != IDYES) return;
  if (!engine::RenameOver(backup, file)) ShowFileError(engine::kFileWriteError, file);
}

void ct_TxtFile::LoadBookmarks() {
  const std::string name = GetBookmarksName();
  if (!Exists(name)) return;
  ct_BinFile file;
  file.Assign(name.c_str());
  file.Open(1);
  // Only the pairs that bookmark numbers can name are read, whatever the
  // file's size.
  constexpr int64_t kMostBytes = int64_t{4} * std::numeric_limits<uint16_t>::max();
  std::vector<unsigned char> bytes;
  if (file.GetStatus() == 1) {
    bytes.resize(static_cast<std::size_t>(std::clamp<int64_t>(file.GetSize(), 0, kMostBytes)));
    if (!bytes.empty()) file.Get(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (file.GetStatus() != 1) bytes.clear();
  }
  file.ClearError();
  // Pairs of little-endian words; a word without its partner is ignored.
  uint16_t n = 1;
  for (std::size_t i = 0; i + 4 <= bytes.size() && n != 0; i += 4, ++n) {
    const auto seg = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    const auto col = static_cast<int16_t>(bytes[i + 2] | bytes[i + 3] << 8);
    if (IsValidPos({seg, col}))
      SetBookmark(n, {seg, col});
    else if (IsValidPos({seg, 0}))
      SetBookmark(n, {seg, 0});
  }
}

int16_t ct_TxtFile::SaveBookmarks(int16_t onlyIfExists) {
  const uint16_t count = o_Bookmarks.GetLen();
  if (count == 0) return 1;
  const std::string name = GetBookmarksName();
  if (onlyIfExists && !Exists(name)) return 1;
  // The file holds exactly the pairs written: pairs left behind by a longer
  // array would come back as bookmarks at the next load.
  const std::optional<int> code = kb::CatchInt([&] {
    engine::ReplaceFile(name, false, [&](engine::ct_LayerOutStream& stream) {
      for (unsigned i = 1; i <= count; ++i) {
        const ct_TextPos pos = o_Bookmarks[static_cast<uint16_t>(i)];
        const auto col = static_cast<uint16_t>(pos.i_Col);
        const char pair[4] = {static_cast<char>(pos.u_Seg & 0xFF), static_cast<char>(pos.u_Seg >> 8),
                              static_cast<char>(col & 0xFF), static_cast<char>(col >> 8)};
        stream.Write(pair, 4, '\0');
      }
      if (stream.GetStatus() == 0) RaiseError(engine::kFileWriteError);
    });
  });
  return code ? 0 : 1;
}
