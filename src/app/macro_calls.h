// The shell's macro calls carried out by the program's macro set: the
// newest ct_MacroSet, looked up at each call, so a set made at any time
// (the program's, or a test's) is the one the loop and the frame reach.
// Without a set the calls do nothing.
#pragma once

#include "app/seams.h"

namespace app {
MacroCalls& ProgramMacroCalls();
}  // namespace app
