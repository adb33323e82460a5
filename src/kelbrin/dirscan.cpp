/*
 * Lists the directory entries that match a wildcard, in two stages. Start reads and sorts the
 * matching names in one pass; Seek then checks them one at a time and fills the record of the
 * current match. Entries created after Start has run do not appear, while type, size and time are
 * read only when the scan reaches a name. A successful reset must come before Next, and SetPath
 * drops the scan in progress.
 */
#include "kelbrin/dirscan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

namespace {

// Plain '*' and '?' matching; the '*' backtracks to its last position only,
// so the cost stays linear in pattern times name.
bool Glob(const char* p, const char* pe, const char* n) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n != '\0') {
    // A '*' in the pattern is kept out of this branch even when the name holds a '*' too, or it
    // would match just that one byte.
    if (p < pe && (*p == '?' || *p == *n) && *p != '*') {
      ++p;
      ++n;
    } else if (p < pe && *p == '*') {
      star = p++;
      resume = n;
    } else if (star != nullptr) {
      // The last '*' takes one more byte and the rest is tried again: for "*.c" on "a.b.c" the
      // first dot fails at 'b', and the second one matches to the end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pe && *p == '*') ++p;
  return p == pe;
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

bool ct_DirScan::Matches(const char* pattern, const char* name) {
  const size_t len = std::strlen(pattern);
  if (Glob(pattern, pattern + len, name)) return true;
  // "NAME.*" also means NAME without an extension.
  return len >= 2 && std::strcmp(pattern + len - 2, ".*") == 0 && Glob(pattern, pattern + len - 2, name);
}

ct_DirScan::ct_DirScan(const char* path) {
  SetPath(path);
  ResetFile();
}

void ct_DirScan::SetPath(const char* path) {
  co_Pattern = path != nullptr ? path : "";
  s_Found = 0;
  co_Names.clear();
  i_Next = 0;
}

int ct_DirScan::ResetFile() { return Start(0); }

int ct_DirScan::ResetDirectory() { return Start(1); }

int ct_DirScan::Start(int directories) {
  s_Directories = static_cast<int16_t>(directories);
  s_Found = 0;
  co_Names.clear();
  i_Next = 0;
  const size_t slash = co_Pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : co_Pattern.substr(0, slash + 1);
  const std::string pattern = slash == std::string::npos ? co_Pattern : co_Pattern.substr(slash + 1);
  // A path that ends in '/' leaves no name pattern, so nothing is found.
  if (pattern.empty()) return 0;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  while (const dirent* e = readdir(d)) {
    if (Matches(pattern.c_str(), e->d_name)) co_Names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(co_Names.begin(), co_Names.end());
  return Seek();
}

int ct_DirScan::Next() {
  KB_REQUIRE(s_Found, kb::mod::DirScan, 63);
  return Seek();
}

int ct_DirScan::Seek() {
  s_Found = 0;
  const size_t slash = co_Pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : co_Pattern.substr(0, slash + 1);
  while (i_Next < co_Names.size()) {
    // The index moves on before the checks, so a skipped name is not looked at again and the next
    // call starts behind this match.
    const std::string& name = co_Names[i_Next++];
    if (name[0] == '.' && !(s_Directories && IsDotEntry(name))) continue;
    const std::string full = dir + name;
    struct stat link {}, target {};
    // A name removed since Start listed it is passed over.
    if (lstat(full.c_str(), &link) != 0) continue;
    // A link is what it points to; a dangling link is nothing.
    if (!S_ISLNK(link.st_mode))
      target = link;
    else if (stat(full.c_str(), &target) != 0)
      continue;
    if (s_Directories ? !S_ISDIR(target.st_mode) : !S_ISREG(target.st_mode)) continue;
    co_Name = name;
    l_Size = target.st_size;
    t_Modified = target.st_mtim;
    // This is the owner's write bit, not whether this process may write.
    b_ReadOnly = (target.st_mode & S_IWUSR) == 0;
    b_Link = S_ISLNK(link.st_mode);
    s_Found = 1;
    break;
  }
  return s_Found;
}

const char* ct_DirScan::GetFullName() const {
  KB_REQUIRE(s_Found, kb::mod::DirScan, 72);
  return co_Name.c_str();
}

int64_t ct_DirScan::GetSize() const {
  KB_REQUIRE(s_Found, kb::mod::DirScan, 79);
  return l_Size;
}

void ct_DirScan::GetTime(ct_TimeDate& time) const { time.SetHostTime(t_Modified); }

int ct_DirScan::IsReadOnly() const {
  KB_REQUIRE(s_Found, kb::mod::DirScan, 96);
  return b_ReadOnly;
}
