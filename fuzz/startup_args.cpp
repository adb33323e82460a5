// The reader of the program's command line: the bytes, cut at NUL, are the
// arguments. Whatever they are, it ends, the flags are 0 or 1, the file
// name is the value of an argument, and the profile word has no blanks at
// its ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(static_cast<char>(data[i]));
  }
  const app::CommandLine line = app::ReadCommandLine(args);
  for (uint16_t flag : {line.args.u_Open, line.args.u_Import, line.args.u_Export})
    if (flag > 1) __builtin_trap();
  if (line.linkStartMode > 2) __builtin_trap();
  if (!line.args.s_FileName.empty()) {
    bool found = false;
    for (const std::string& a : args) found = found || (a.size() > 2 && a.substr(2) == line.args.s_FileName);
    if (!found) __builtin_trap();
  }
  const std::string& word = line.profileWord;
  if (!word.empty() && (word.front() == ' ' || word.back() == ' ' || word.front() == '\t' || word.back() == '\t'))
    __builtin_trap();
  if (!line.args.s_SecondName.empty()) __builtin_trap();
  return 0;
}
