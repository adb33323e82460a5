/*
 * Carries paths between a file name object and the working directory of the process, which its
 * threads share.
 */
#include "kelbrin/dir.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "kelbrin/assert.h"
#include "kelbrin/modules.h"

void ct_Directory::GetCurrDrive() { co_Name.SetDriveNo(0); }

void ct_Directory::SetCurrDrive() { KB_REQUIRE(co_Name.HasDrive(), kb::mod::Dir, 21); }

void ct_Directory::GetCurrDir() {
  char buf[PATH_MAX];
  s_Status = getcwd(buf, sizeof buf) != nullptr;
  // On failure the name keeps the path it had.
  if (s_Status) co_Name.SetPath(buf);
}

void ct_Directory::SetCurrDir() {
  if (co_Name.HasDrive()) SetCurrDrive();
  std::string path = co_Name.GetPath().GetStr();
  // The separators that end the path go; the root stays "/".
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // An empty path fails without a chdir call.
  s_Status = !path.empty() && chdir(path.c_str()) == 0;
}
