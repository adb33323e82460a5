// The command-line splitter of the one-string start call: whatever the
// bytes, it ends, no argument holds a quote, and the arguments written back
// in quotes split into the same arguments again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/kernel_exec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.c_str();  // a command line ends at its first NUL
  std::vector<std::string> args;
  if (!win::SplitCommandLine(line.c_str(), args)) {
    if (!args.empty()) __builtin_trap();
    return 0;
  }
  std::string again;
  for (const std::string& a : args) {
    if (a.find('"') != std::string::npos) __builtin_trap();
    again += (again.empty() ? "\"" : " \"") + a + "\"";
  }
  std::vector<std::string> back;
  if (!win::SplitCommandLine(again.c_str(), back) || back != args) __builtin_trap();
  return 0;
}
