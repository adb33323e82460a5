/*
 * Works out where the program's files live and keeps that in one record for the run. Init takes
 * the program directory from the environment, then reads paths.ini there for the picture and
 * common-terms directories. StoreDir writes the latter back, and InstallDefaults fills the program
 * directory from the shipped set-up. Directories are kept with a closing '/', so that names can be
 * appended directly.
 */
#include "platform/dusmora/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_file.h"
#include "platform/dusmora/record_notices.h"
#include "platform/dusmora/settings.h"

#ifndef CORVANE_SHIPPED_DEFAULTS
#define CORVANE_SHIPPED_DEFAULTS ""
#endif

namespace fs = std::filesystem;

namespace dusmora {

namespace {

// An empty directory becomes "./", the form InstallDefaults takes to mean that there are no
// shipped defaults.
std::string WithSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

// An empty HOME counts as unset; the user database is asked next, and the current directory is the
// last resort.
std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return ".";
}

constexpr char kPathsFile[] = "paths.ini";

}  // namespace

std::string ProgramDirFromEnvironment() {
  const char* own = std::getenv("CORVANE_HOME");
  if (own != nullptr && *own != '\0') return WithSlash(own);
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  // "/data" gives "/data/corvane/".
  if (data != nullptr && data[0] == '/') return WithSlash(WithSlash(data) + "corvane");
  return WithSlash(HomeDir() + "/.local/share/corvane");
}

std::string ShippedDefaultsDir() {
  const char* own = std::getenv("CORVANE_DEFAULTS");
  if (own != nullptr && *own != '\0') return WithSlash(own);
  return WithSlash(CORVANE_SHIPPED_DEFAULTS);
}

// dir is joined to the name as it is, so it must be empty or end in '/'.
std::string FindFileNoCase(const std::string& dir, const std::string& name) {
  const std::string exact = dir + name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  // A directory that cannot be read ends the loop through ec instead of throwing, and the exact
  // name is answered. If several names differ only in case, the first one the directory yields
  // wins.
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec))
    if (SameAsciiName(it->path().filename().string(), name)) return dir + it->path().filename().string();
  return exact;
}

namespace {

// Copies what is missing below from into to; counts the files copied.
int CopyMissing(const fs::path& from, const fs::path& to) {
  int copied = 0;
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = to / it->path().filename();
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
      // ec is tested, not the result of create_directories, which is false for a folder that
      // already exists; such a folder must still be searched for missing files.
      if (!ec) copied += CopyMissing(it->path(), target);
      continue;
    }
    if (!it->is_regular_file(ec) || fs::exists(target, ec)) continue;
    std::string bytes;
    // A file that cannot be read is left out of the count, and the copying goes on.
    if (ReadWholeFile(it->path().string(), bytes, std::size_t{64} << 20) != ReadStatus::kRead) continue;
    if (WriteFileSafely(target.string(), bytes)) ++copied;
  }
  return copied;
}

}  // namespace

}  // namespace dusmora

void ct_Paths::SetProgramPath(const char* dir) {
  s_Program = dir == nullptr || *dir == '\0' ? std::string("./") : std::string(dir);
  if (s_Program.back() != '/') s_Program += '/';
}

// An empty directory is stored as empty, which makes GetPicturePath answer the program directory.
void ct_Paths::SetPicturePath(const char* dir) {
  s_Pictures = dir == nullptr || *dir == '\0' ? std::string() : dusmora::WithSlash(dir);
}

// The program directory must come first, since paths.ini and a relative picture folder are found
// through it. The other two are cleared so that no value of an earlier Init outlives its key.
void ct_Paths::Init() {
  s_Program = dusmora::ProgramDirFromEnvironment();
  s_Pictures.clear();
  s_CommonTerms.clear();
  ReadPathsFile();
}

void ct_Paths::ReadPathsFile() {
  const std::string name = s_Program + dusmora::kPathsFile;
  std::string bytes;
  // Without a readable paths.ini the defaults of Init stand, and no notice is given.
  if (dusmora::ReadWholeFile(name, bytes) != dusmora::ReadStatus::kRead) return;
  const dusmora::RecordFile file = dusmora::RecordFile::Parse(bytes);
  const int base = GetSettings().i_UiBase;
  // Nothing is taken from a damaged file; the notice names the error and its line.
  if (file.Damaged()) {
    dusmora::TellRecordNotice(
        dusmora::RecordDamagedText(dusmora::RecordKind::kPaths, name, file.Error(), file.ErrorLine(), base));
    return;
  }
  dusmora::FieldReader reader(file);
  std::string pictures;
  reader.Text("Paths", "Pictures", pictures, 4096);
  reader.Text("Paths", "CommonTerms", s_CommonTerms, 4096);
  // A relative folder lies in the program directory: the current one is
  // the project's working directory, which changes during a run.
  if (!pictures.empty()) SetPicturePath((pictures.front() == '/' ? pictures : s_Program + pictures).c_str());
  // The keys with bad values are gathered into one notice, parted by ", ".
  if (!reader.bad.empty()) {
    std::string keys;
    for (const std::string& k : reader.bad) keys += (keys.empty() ? "" : ", ") + k;
    dusmora::TellRecordNotice(dusmora::RecordBadValuesText(dusmora::RecordKind::kPaths, name, keys, base));
  }
}

int ct_Paths::StoreDir(const char* dir) {
  s_CommonTerms = dir != nullptr ? dir : "";
  if (!s_CommonTerms.empty() && s_CommonTerms.back() != '/') s_CommonTerms += '/';
  const std::string name = s_Program + dusmora::kPathsFile;
  std::string bytes;
  dusmora::RecordFile file;
  // The file is read again so that its other entries, such as Pictures, survive the write. A
  // damaged file is replaced by one with this key alone.
  if (dusmora::ReadWholeFile(name, bytes) == dusmora::ReadStatus::kRead) {
    file = dusmora::RecordFile::Parse(bytes);
    if (file.Damaged()) file = dusmora::RecordFile();
  }
  if (!file.Set("Paths", "CommonTerms", s_CommonTerms)) return 0;
  return dusmora::WriteFileSafely(name, file.Text()) ? 1 : 0;
}

int ct_Paths::InstallDefaults() {
  std::error_code ec;
  fs::create_directories(s_Program, ec);
  // Whether the directory exists now is what counts, as creating it also reports false when it was
  // there before.
  if (!fs::is_directory(s_Program, ec)) return -1;
  const std::string from = dusmora::ShippedDefaultsDir();
  if (from == "./" || !fs::is_directory(from, ec)) return 0;
  return dusmora::CopyMissing(from, s_Program);
}

ct_Paths& GetPaths() {
  // Init calls GetSettings while this static is still being built, so GetSettings must not call
  // GetPaths in that time: entering the initialisation again is undefined.
  static ct_Paths paths = [] {
    ct_Paths p;
    p.Init();
    return p;
  }();
  return paths;
}
