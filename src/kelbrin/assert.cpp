#include "kelbrin/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<kb::AssertSink> g_Sink{&kb::StderrAssertSink};
// Set while a box is being prepared or shown, and kept set while the process
// exits, so a failure from an exit handler ends the process at once.
std::atomic<bool> g_InAssert{false};
thread_local bool t_Throws = false;

constexpr char kHead[] = "An internal error occurred.  Error code: ";
constexpr char kTail[] =
    "\nPlease make a note of the actions leading up to this error and contact the "
    "CORVANE-Hotline for further assistance.\nProgram aborted.";

}  // namespace

namespace kb {

std::string FormatErrorCode(const char* file, int line) {
  std::string code = file ? file : "";
  if (auto bs = code.rfind('\\'); bs != std::string::npos) code.erase(0, bs + 1);
  if (auto dot = code.rfind('.'); dot != std::string::npos) {
    code[dot] = ' ';
    code.resize(dot + 2 <= code.size() ? dot + 2 : code.size());
  }
  code += std::to_string(line);
  return code;
}

std::string FormatErrorText(const char* file, int line) {
  return kHead + FormatErrorCode(file, line) + kTail;
}

void StderrAssertSink(const char* title, const char* text, unsigned) {
  std::fprintf(stderr, "%s\n%s\n", title, text);
  std::fflush(stderr);
}

AssertSink SetAssertSink(AssertSink sink) {
  return g_Sink.exchange(sink ? sink : &StderrAssertSink);
}

void AssertFailWithText(const char*, const char*, const char* file, int line) {
  AssertFail(file, line);
}

ScopedAssertThrows::ScopedAssertThrows() : b_Previous(t_Throws) { t_Throws = true; }
ScopedAssertThrows::~ScopedAssertThrows() { t_Throws = b_Previous; }

}  // namespace kb

void AssertFail(const char* file, int line) {
  if (t_Throws) throw kb::InternalError{kb::FormatErrorCode(file, line)};
  if (g_InAssert.exchange(true)) std::_Exit(1);
  const std::string text = kb::FormatErrorText(file, line);
  g_Sink.load()(kb::kAssertBoxTitle, text.c_str(), kb::kAssertBoxStyle);
  std::exit(1);
}
