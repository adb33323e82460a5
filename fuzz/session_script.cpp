// The session-script reader: whatever the bytes, it ends, and a script it
// takes has only steps with sound values, each on a line that exists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program/session_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  session::ReadError error;
  auto script = session::ReadScript(bytes, &error);
  if (!script) {
    if (error.message.empty() || error.line < 0) __builtin_trap();
    return 0;
  }
  int lines = 1;
  for (char c : bytes) lines += c == '\n';
  int last = 0;
  for (const session::Step& step : script->steps) {
    if (step.line <= last || step.line > lines) __builtin_trap();
    last = step.line;
    if (step.x < 0 || step.y < 0 || step.x > 32767 || step.y > 32767) __builtin_trap();
    if (step.kind == session::Step::Kind::Key && step.key.vk == 0) __builtin_trap();
    if (step.kind == session::Step::Kind::Dialog && step.dialog.empty()) __builtin_trap();
    if (step.text.size() > session::kMaxLineBytes) __builtin_trap();
  }
  return 0;
}
