// The project record: the language pair's codes, the directories and files
// of the current project, kept in the file "project.ini" of the project's
// directory "<name>.PRJ" (looked for in the current directory, then in the
// program directory; a new project's directory is made in the program
// directory when it is first saved). One record for the whole run
// (GetProjectSettings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "coll/dlist.h"
#include "kelbrin/bin/policy.h"
#include "kelbrin/regexpr.h"
#include "platform/win/types.h"

namespace dusmora {
inline constexpr std::size_t kMaxTagPatterns = 64;
inline constexpr std::size_t kMaxPatternLength = 255;
inline constexpr char kProjectFile[] = "project.ini";
}  // namespace dusmora

struct ct_TagPattern {
  std::string s_Pattern{};
  uint16_t u_CaseSensitive = 0;

  bool operator==(const ct_TagPattern&) const = default;
};

class ct_ProjectSettings {
 public:
  using RegExprList = gDLi<ct_RegExpr, Bn_Bl>;

  ct_ProjectSettings() = default;
  virtual ~ct_ProjectSettings() = default;

  std::string s_Name = "default";
  char ac_Source[4] = "DEU";  // also the extension of the pair's source file
  char ac_Target[4] = "ENG";
  uint16_t u_Flags = 0;
  std::string s_WorkDir{};    // empty: the project's directory
  std::string s_ImportDir{};  // empty: the project's directory
  std::string s_NetFile{};
  std::string s_Format = "RTF";  // the file format: a section of vostrel.ini
  std::vector<ct_TagPattern> a_TagPatterns{};
  std::string s_CommonDict{};  // the dictionary of common terms in use, "" none
  uint16_t u_Modified = 0;

  // Reads the project of that name (a name with '/' is the project's
  // directory itself) in place and tells the registry UM_PROJECTCHANGED.
  // A missing or damaged file leaves the defaults and tells the user. 1
  // when the file was read whole.
  int Load(const char* name);
  // Reads the project of that name as Load does, but tells no one: for a
  // look at a project that is not the current one.
  int Peek(const char* name);
  int Save();
  virtual BOOL CanClose(HWND window, const char* caption);

  // The record's file (its directory receives converted imports).
  const std::string& GetFileName() const { return s_File; }
  std::string GetDirectory() const;
  std::string GetWorkDir() const;  // the working directory to make current
  std::string GetImportDir() const;
  const char* GetFormatName() const { return s_Format.c_str(); }
  // The tag patterns compiled, in list order (a pattern that does not
  // compile is left out); compiled anew whenever a_TagPatterns differs from
  // what was compiled last, however it was changed.
  const RegExprList& GetTagRegExprs();

  // The dictionary of common terms the terminology program searches beside
  // the main ones while in force; written at once to the project file,
  // where the terminology program reads it.
  int UseCommonDict(const char* path);
  int EndCommonDict();

  template <class V>
  void VisitFields(V& v);

 private:
  int ReadRecord(const char* name, bool tell);
  std::string s_File{};
  RegExprList co_Exprs{};
  std::vector<ct_TagPattern> a_Compiled{};  // the patterns co_Exprs was made from
  bool b_ExprsValid = false;
};

ct_ProjectSettings& GetProjectSettings();

namespace dusmora {
// The directory (ending in '/') where the project of that name is or would be.
std::string ProjectDirectory(const std::string& name);
}  // namespace dusmora
