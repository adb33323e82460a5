// Directory listings in list boxes and combo boxes, through the basics
// library's directory scan (names in byte order, hidden names left out).
#include <sys/stat.h>

#include <string>
#include <vector>

#include "kelbrin/dirscan.h"
#include "platform/win/ctl_common.h"
#include "platform/win/farptr.h"

namespace win::ctl {

namespace {

bool IsDirectory(const std::string& dir) {
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

LRESULT AddDirectoryNames(HWND control, UINT addMessage, UINT kinds, const char* path, LRESULT error) {
  if (path == nullptr || *path == '\0') return error;
  const std::string search = path;
  const size_t slash = search.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : search.substr(0, slash));
  if (!IsDirectory(dir)) return error;

  const bool exclusive = (kinds & DDL_EXCLUSIVE) != 0;
  const bool readOnlyOnly = exclusive && (kinds & DDL_READONLY) != 0;
  const bool files = !exclusive || readOnlyOnly || (kinds & (DDL_DIRECTORY | DDL_DRIVES)) == 0;
  std::vector<std::string> names;
  ct_DirScan scan(search.c_str());
  if (files) {
    for (int found = scan.ResetFile(); found; found = scan.Next())
      if (!readOnlyOnly || scan.IsReadOnly()) names.emplace_back(scan.GetFullName());
  }
  if (kinds & DDL_DIRECTORY) {
    for (int found = scan.ResetDirectory(); found; found = scan.Next()) {
      const std::string name = scan.GetFullName();
      if (name == ".") continue;
      if (name == ".." && dir == "/") continue;  // the root has no parent to go to
      names.push_back("[" + name + "]");
    }
  }
  LRESULT last = error;
  for (const std::string& name : names) {
    PointerLoan loan(name.c_str());
    const LRESULT at = SendMessage(control, addMessage, 0, loan.Token());
    if (at < 0) return at;  // no room
    last = at;
  }
  return last;
}

}  // namespace win::ctl
