/*
 * Turns the argument vector into the start-up request and brings the program up from it.
 * SetProgramArguments must come first, then ParseCommandLine, which loads the profile, then
 * StartupSequence, which settles the project and loads what depends on it. The steps pass their
 * results through the globals below, which the accessors hand out by pointer or reference, so
 * callers see and can change the live values.
 */
#include "app/startup.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/seams.h"
#include "platform/dusmora/langtable.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/project.h"
#include "platform/dusmora/settings.h"
#include "platform/dusmora/splash.h"
#include "platform/dusmora/store.h"
#include "platform/win/gdi.h"

namespace {
ct_StartupArgs g_Args;
ct_PrintSettings g_Print;
std::string g_Project;
std::vector<std::string> g_Argv;

constexpr const char* kBlanks = " \n\r\t";

// Text of blanks alone gives "". For "  ab " the first kept index is 2 and the last 3, so two
// characters are taken.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Changes ASCII letters only, whatever the locale; other bytes pass through.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

ct_StartupArgs* GetStartupArgs() { return &g_Args; }
ct_PrintSettings* GetPrintSettings() { return &g_Print; }
std::string& ProjectName() { return g_Project; }

namespace app {

// A value must be joined to its letter: "-Pabc" names project "abc", while "-P abc" gives an empty
// value and makes "abc" the profile word.
CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  for (const std::string& arg : args) {
    if (!arg.empty() && (arg[0] == '-' || arg[0] == '/')) {
      const char letter = arg.size() > 1 ? Upper(arg[1]) : '\0';
      const std::string value = arg.size() > 2 ? arg.substr(2) : "";
      switch (letter) {
        case 'E': out.args.u_Export = 1; out.args.s_FileName = value; break;
        case 'I': out.args.u_Import = 1; out.args.s_FileName = value; break;
        case 'O': out.args.u_Open = 1; out.args.s_FileName = value; break;
        case 'P': out.project = Trim(value); out.projectGiven = true; break;
        // Text without leading digits reads as 0.
        case 'F': out.linkStartNumber = static_cast<uint16_t>(std::atol(value.c_str())); break;
        case 'S': out.linkStartMode = 1; break;
        case 'M': out.linkStartMode = 2; out.linkStartText = value; break;
        default: break;
      }
    } else {
      out.profileWord = Trim(arg);
    }
  }
  return out;
}

bool InBatchMode() { return g_Args.u_Import != 0 || g_Args.u_Export != 0; }

std::string ProjectOfPath(const std::string& path) {
  // The last ".PRJ" that a '/' or the end of the name follows.
  size_t found = std::string::npos;
  // Written as p + 4 <= size, since size - 4 would wrap around for paths shorter than four
  // characters.
  for (size_t p = 0; p + 4 <= path.size(); ++p) {
    if (path[p] != '.' || Upper(path[p + 1]) != 'P' || Upper(path[p + 2]) != 'R' || Upper(path[p + 3]) != 'J') continue;
    if (p + 4 == path.size() || path[p + 4] == '/') found = p;
  }
  if (found == std::string::npos) return "";
  // With found at 0, found - 1 would wrap and rfind would search the whole path. In the plain case
  // "/w/abc.PRJ/x.txt" has found 6 and slash 2, which gives "abc".
  const size_t slash = found == 0 ? std::string::npos : path.rfind('/', found - 1);
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(from, found - from);
}

void SetProgramArguments(std::vector<std::string> args) { g_Argv = std::move(args); }
const std::vector<std::string>& ProgramArguments() { return g_Argv; }

void ParseCommandLine() {
  // The program directory is the user's data directory (the paths record
  // takes it from the environment), not the directory of the executable,
  // which may be read-only.
  GetTermLink().SetProgramPath(GetPaths().GetProgramPath());
  std::vector<std::string> rest;
  // Skips the program's own name; the size check keeps begin() + 1 valid when no arguments were
  // handed in.
  if (g_Argv.size() > 1) rest.assign(g_Argv.begin() + 1, g_Argv.end());
  CommandLine line = ReadCommandLine(rest);
  g_Args = line.args;
  g_Project = line.project;
  GetTermLink().SetStartOptions(line.linkStartMode, line.linkStartNumber, line.linkStartText.c_str());

  ct_Settings& settings = GetSettings();
  const size_t len = line.profileWord.size();
  // The profile must be loaded before the recent file and the default project are read from the
  // settings below.
  settings.LoadProfile(len == 2 || len == 3 ? line.profileWord.c_str() : "std");
  // Open without a name takes the most recent file; if there is none, the request is dropped.
  if (g_Args.u_Open && g_Args.s_FileName.empty()) {
    const char* recent = settings.GetRecentFile(0);
    if (recent != nullptr) g_Args.s_FileName = recent;
    if (g_Args.s_FileName.empty()) g_Args.u_Open = 0;
  }
  // Without a P switch the name stays empty, which tells StartupSequence to look for the project
  // in the paths.
  if (line.projectGiven && g_Project.empty()) g_Project = settings.s_Project;
}

void StartupSequence() {
  // Noted before the search below fills g_Project: only a project named by the command line or the
  // profile changes the working directory.
  const bool projectNamed = !g_Project.empty();

  ct_Splash& splash = GetSplash();
  splash.o_Picture.Load((std::string(GetPaths().GetPicturePath()) + "cv_start.bmp").c_str());
  splash.Show();

  HDC screen = GetDC(0);
  GetLangTable().InitMetrics(screen);
  ReleaseDC(0, screen);

  GetStoreA().Load();
  GetStoreB().Load();
  GetStoreC().Load();
  GetStoreD().Load();

  if (g_Project.empty()) {
    std::string from;
    if (g_Args.u_Open) {
      // A relative name is made absolute so that a project directory above it can be found.
      from = std::filesystem::absolute(g_Args.s_FileName).string();
    } else {
      std::error_code ec;
      // The error_code form does not throw; on failure the path is empty and the project becomes
      // "default".
      from = std::filesystem::current_path(ec).string();
    }
    g_Project = ProjectOfPath(from);
    if (g_Project.empty()) {
      g_Project = "default";
      g_Args.u_DefaultProject = 1;
    }
  }
  ct_ProjectSettings& project = GetProjectSettings();
  project.Load(g_Project.c_str());

  const char* target = GetSettings().GetTargetLang(project.ac_Source);
  // The profile's target language for this source replaces the project's. Four bytes are copied,
  // so both buffers must hold that many.
  if (target != nullptr && std::strcmp(target, project.ac_Target) != 0) std::memcpy(project.ac_Target, target, 4);
  project.u_Flags = 0;

  if (projectNamed) {
    const std::string dir = project.GetWorkDir();
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
      // The working directory is gone: the program keeps the current one.
    }
  }
  GetMacroSet().Load();
}

// Resets this file's globals only; the loaded profile, stores and project settings stay as they
// are.
void ResetStartup() {
  g_Args = ct_StartupArgs();
  g_Print = ct_PrintSettings();
  g_Project.clear();
  g_Argv.clear();
}

}  // namespace app
