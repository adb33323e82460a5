// Starting other programs. The program and its arguments are passed as an
// argument vector straight to the new process, never through a shell, so
// no text in them is ever run as a command.
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

// Error codes below 32, as callers of the start call expect them.
inline constexpr UINT kExecOutOfMemory = 0;
inline constexpr UINT kExecFileNotFound = 2;
inline constexpr UINT kExecPathNotFound = 3;
inline constexpr UINT kExecAccessDenied = 5;
inline constexpr UINT kExecInvalidProgram = 11;

// Starts argv[0] with the arguments argv[1..] (the vector ends with a null
// pointer). A name without '/' is looked up along PATH. Returns an instance
// handle of 32 or more for the started program, an error code below 32 when
// it could not start. The show command is accepted for the caller's sake;
// the programs started here have no window of ours to show.
UINT WinExecArgv(const char* const* argv, UINT show);
UINT WinExecArgv(const std::vector<std::string>& argv, UINT show);
// The one-string form: the command line is split into the argument vector
// (win::SplitCommandLine) and started as above, never through a shell.
// A line with no program or an unclosed quote starts nothing and answers
// kExecFileNotFound.
UINT WinExec(LPCSTR commandLine, UINT show);

// Kept for the start-up code that asks for file handles; nothing to do here.
UINT SetHandleCount(UINT count);

namespace win {

// The arguments of a command line: separated by blanks and tabs; a double
// quote opens or closes a quoted stretch in which blanks, tabs and every
// other byte belong to the argument ("" is an empty argument). No other
// byte is special: a backslash, ';', '|', '$' or '*' is kept as it stands.
// False, with `out` empty, when a quote is left open.
bool SplitCommandLine(const char* line, std::vector<std::string>& out);

// Whether the program started under that handle still runs. Once it has
// ended it is reaped and the handle is forgotten.
bool ProgramRunning(UINT instance);
// Waits for the program to end: its exit status, 128 + the signal that
// ended it, or -1 for an unknown handle. The handle is forgotten after.
int WaitForProgram(UINT instance);

}  // namespace win
