// The paths record: the program directory, where the initialisation files,
// profiles and macros live (CORVANE_HOME when set, otherwise
// $XDG_DATA_HOME/corvane, ~/.local/share/corvane when that is unset; always
// ending in '/'); the picture directory (the program directory unless set;
// a relative one lies in the program directory);
// the directory of the last dictionary of common terms, kept in the file
// "paths.ini" of the program directory.
#pragma once

#include <string>

class ct_Paths {
 public:
  const char* GetProgramPath() const { return s_Program.c_str(); }
  // Stores dir, adding the closing '/' when it is missing.
  void SetProgramPath(const char* dir);
  // Takes the directories from the environment again and reads paths.ini.
  void Init();

  const char* GetPicturePath() const { return s_Pictures.empty() ? s_Program.c_str() : s_Pictures.c_str(); }
  void SetPicturePath(const char* dir);
  // The directory of the last dictionary of common terms ("" when none).
  const char* GetCommonTermsDir() const { return s_CommonTerms.c_str(); }
  // Remembers dir as that directory and writes paths.ini. 0 when the file
  // could not be written (the directory is still remembered for the run).
  int StoreDir(const char* dir);

  // Copies every shipped default file the program directory lacks (folders
  // included) into it; files already there are never touched. Answers the
  // number copied, -1 when the program directory cannot be made.
  int InstallDefaults();

 private:
  void ReadPathsFile();
  std::string s_Program{};
  std::string s_Pictures{};
  std::string s_CommonTerms{};
};

// The record for the whole run, filled from the environment on first use.
ct_Paths& GetPaths();

namespace dusmora {
// The program directory the environment gives, ending in '/'.
std::string ProgramDirFromEnvironment();
// Where the shipped defaults are: CORVANE_DEFAULTS when set, else the
// sample set-up of the source tree the program was built from.
std::string ShippedDefaultsDir();
// The name of an existing file dir + name, matched exactly or else without
// regard to ASCII case; dir + name itself when there is none.
std::string FindFileNoCase(const std::string& dir, const std::string& name);
}  // namespace dusmora
