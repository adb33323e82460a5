// The internal-error path: every precondition check of the system ends here.
#pragma once

#include <string>

// Shows the internal-error box for the module `file` ("..\UTIL\BINFILE.CPP")
// and `line`, then ends the program with exit code 1.
[[noreturn]] void AssertFail(const char* file, int line);
// The same for callers that hold the module name in a writable buffer.
[[noreturn]] void AssertFail(char* file, int line);

namespace kb {

// Hook of the standard assert form: message and condition are not shown,
// only the code of file and line.
[[noreturn]] void AssertFailWithText(const char* message, const char* condition, const char* file, int line);

// The code the box shows: the text after the last backslash, the last '.'
// turned into a blank followed by the kind letter, then the decimal line.
std::string FormatErrorCode(const char* file, int line);

// The complete box text for an error code.
std::string FormatErrorText(const char* file, int line);

// Title and style of the internal-error box.
inline constexpr char kAssertBoxTitle[] = "CORVANE / Vandelix";
inline constexpr unsigned kAssertBoxStyle = 0x1010;  // MB_SYSTEMMODAL | MB_ICONHAND

// Where the box goes. Until a window layer installs its own, the text is
// written to standard error. The sink must not return control by throwing.
using AssertSink = void (*)(const char* title, const char* text, unsigned style);
AssertSink SetAssertSink(AssertSink sink);  // returns the previous sink
void StderrAssertSink(const char* title, const char* text, unsigned style);

// Test seam: while an object of this class lives, AssertFail throws
// InternalError instead of ending the process, so large tables of codes can
// be checked without forking. The real path keeps its own death tests.
struct InternalError {
  std::string code;
};
class ScopedAssertThrows {
 public:
  ScopedAssertThrows();
  ~ScopedAssertThrows();
  ScopedAssertThrows(const ScopedAssertThrows&) = delete;
  ScopedAssertThrows& operator=(const ScopedAssertThrows&) = delete;

 private:
  bool b_Previous = false;
};

}  // namespace kb

// Checks a precondition with the module and line the error code must show.
// The line is the documented one, never __LINE__.
#define KB_REQUIRE(cond, module, line)                \
  do {                                                \
    if (!(cond)) [[unlikely]]                         \
      ::AssertFail((module), (line));                 \
  } while (0)
