#include "kelbrin/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<kb::AssertSink> g_Sink{&kb::StderrAssertSink};
// Set while a box is being prepared or shown, and kept set while the process
// exits, so a failure from an exit handler or static destructor ends the
// process at once instead of calling exit a second time.
std::atomic<bool> g_InAssert{false};
thread_local bool t_Throws = false;

constexpr char kHead[] = "An internal error occurred.  Error code: ";
constexpr char kTail[] =
    "\nPlease make a note of the actions leading up to this error and contact the "
    "CORVANE-Hotline for further assistance.\nProgram aborted.";

// The box text is assembled here without allocating: the failure being
// reported may be that memory ran out.
constexpr size_t kMessageSize = 512;
char g_Message[kMessageSize] = {};

// Appends the code of file and line to `out` (capacity `cap`, NUL included)
// and returns its length. The file text is cut short if it would not fit.
size_t FormatCodeInto(char* out, size_t cap, const char* file, int line) {
  const char* name = file ? file : "";
  if (const char* bs = std::strrchr(name, '\\')) name = bs + 1;
  char number[16] = {};
  const int digits = std::snprintf(number, sizeof number, "%d", line);
  size_t keep = std::strlen(name);
  if (const char* dot = std::strrchr(name, '.')) {
    keep = static_cast<size_t>(dot - name) + (dot[1] != '\0' ? 2 : 1);
  }
  const size_t room = cap - 1 - static_cast<size_t>(digits);
  if (keep > room) keep = room;
  std::memcpy(out, name, keep);
  if (const char* dot = std::strrchr(name, '.'); dot && static_cast<size_t>(dot - name) < keep) {
    out[dot - name] = ' ';
  }
  std::memcpy(out + keep, number, static_cast<size_t>(digits) + 1);
  return keep + static_cast<size_t>(digits);
}

size_t FormatTextInto(char* out, size_t cap, const char* file, int line) {
  constexpr size_t head = sizeof kHead - 1, tail = sizeof kTail - 1;
  static_assert(head + tail + 64 < kMessageSize);
  std::memcpy(out, kHead, head);
  const size_t code = FormatCodeInto(out + head, cap - head - tail, file, line);
  std::memcpy(out + head + code, kTail, tail + 1);
  return head + code + tail;
}

}  // namespace

namespace kb {

std::string FormatErrorCode(const char* file, int line) {
  char code[kMessageSize] = {};
  return std::string(code, FormatCodeInto(code, sizeof code, file, line));
}

std::string FormatErrorText(const char* file, int line) {
  char text[kMessageSize] = {};
  return std::string(text, FormatTextInto(text, sizeof text, file, line));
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
  FormatTextInto(g_Message, sizeof g_Message, file, line);
  g_Sink.load()(kb::kAssertBoxTitle, g_Message, kb::kAssertBoxStyle);
  std::exit(1);
}

void AssertFail(char* file, int line) { AssertFail(static_cast<const char*>(file), line); }
