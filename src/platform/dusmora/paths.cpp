#include "platform/dusmora/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace dusmora {

namespace {

std::string WithSlash(std::string dir) {
  if (dir.empty()) return "./";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return ".";
}

}  // namespace

std::string ProgramDirFromEnvironment() {
  const char* own = std::getenv("CORVANE_HOME");
  if (own != nullptr && *own != '\0') return WithSlash(own);
  return WithSlash(HomeDir() + "/.local/share/corvane");
}

}  // namespace dusmora

void ct_Paths::SetProgramPath(const char* dir) {
  s_Program = dir == nullptr || *dir == '\0' ? std::string("./") : std::string(dir);
  if (s_Program.back() != '/') s_Program += '/';
}

void ct_Paths::Init() { s_Program = dusmora::ProgramDirFromEnvironment(); }

ct_Paths& GetPaths() {
  static ct_Paths paths = [] {
    ct_Paths p;
    p.Init();
    return p;
  }();
  return paths;
}
