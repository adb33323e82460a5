// The paths record: the program directory, where the initialisation files,
// profiles and macros live. It is CORVANE_HOME when set, otherwise
// ~/.local/share/corvane, and always ends in '/'.
#pragma once

#include <string>

class ct_Paths {
 public:
  const char* GetProgramPath() const { return s_Program.c_str(); }
  // Stores dir, adding the closing '/' when it is missing.
  void SetProgramPath(const char* dir);
  // Takes the directory from the environment again.
  void Init();

 private:
  std::string s_Program{};
};

// The record for the whole run, filled from the environment on first use.
ct_Paths& GetPaths();

namespace dusmora {
// The program directory the environment gives, ending in '/'.
std::string ProgramDirFromEnvironment();
}  // namespace dusmora
