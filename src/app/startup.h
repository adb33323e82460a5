// The start of the program: the start-up request read from the command
// line, the project name, the print settings, and the steps between the
// command line and the message loop.
//
// The command line: "corvane [-Xvalue | /Xvalue | word] ...". Switch
// letters are read without regard to case; values keep the case they were
// typed in (file and project names name files on a case-sensitive file
// system). O, I, E: open, import, export the file named by the value (one
// name for all three, the last wins); P: the project (no value: the
// profile's); F: the link's start number; S, M: the link's start mode (M's
// value its start text). A bare word names the profile (2 or 3 characters,
// else "std"); the last one wins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelbrin/str.h"

struct ct_StartupArgs {
  uint16_t u_DefaultProject = 0;  // no project could be found: "default" is loaded
  uint16_t u_Open = 0;
  uint16_t u_Import = 0;
  uint16_t u_Export = 0;
  std::string s_FileName{};
  std::string s_SecondName{};  // kept empty
};

struct ct_PrintSettings {
  uint16_t u_Flag1 = 1;
  uint16_t u_Flag2 = 1;
  uint16_t u_PageNumberingPerFile = 0;
  uint16_t u_SegmentPairs = 0;
  uint16_t u_From = 1;
  uint16_t u_To = 1;
  uint16_t u_Range = 0;  // 0 all, 1 the marked text, 2 the segments from..to
};

ct_StartupArgs* GetStartupArgs();
ct_PrintSettings* GetPrintSettings();
// The project to load: the base name of a "<name>.PRJ" directory, or "default".
std::string& ProjectName();

namespace app {

// What the command line says, before anything is loaded.
struct CommandLine {
  ct_StartupArgs args{};
  std::string project{};
  bool projectGiven = false;
  std::string profileWord{};
  uint16_t linkStartMode = 0;  // 1 after S, 2 after M
  uint16_t linkStartNumber = 0;
  std::string linkStartText{};
};
// Reads the arguments after the program's own name. Never fails: unknown
// switches are ignored, as the start-up has no one to tell.
CommandLine ReadCommandLine(const std::vector<std::string>& args);
// Is the process in batch mode (an import or export was asked for)?
bool InBatchMode();
// The project a file name (or directory) lies in: the component before the
// last ".PRJ" (any case) that ends a path component; "" when there is none.
std::string ProjectOfPath(const std::string& path);

// The program's argument vector, handed in by main.
void SetProgramArguments(std::vector<std::string> args);
const std::vector<std::string>& ProgramArguments();
// Reads the arguments handed in, loads the profile, fills the start-up
// request and the project name.
void ParseCommandLine();
// Picture, language metrics, stores, the project and its target language,
// working directory, macros.
void StartupSequence();
// Back to the state before any start: for tests.
void ResetStartup();

}  // namespace app
