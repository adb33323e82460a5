// Runs fuzz inputs without libFuzzer: every file named on the command line,
// and every file under every folder named (sorted, recursively), once each,
// after the empty input. Arguments that begin with '-' are libFuzzer options
// and are ignored, so the same command line serves both builds. The program
// ends with 0 when every input ran through; a broken check of the target
// aborts it, an internal error ends it with code 1, and either names the
// input that did it.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "kelbrin/assert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The input being run, for the failure messages; a fixed buffer so that the
// signal handler may write it.
char g_Current[4096] = "(empty input)";

void SayCurrent() {
  constexpr char kHead[] = "fuzz: failing input: ";
  ssize_t ignored = ::write(2, kHead, sizeof kHead - 1);
  ignored = ::write(2, g_Current, std::strlen(g_Current));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
}

void OnAbort(int sig) {
  SayCurrent();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// An internal error reached from an input is a finding: the box text goes
// out as always, with the input's name, and the process ends with code 1.
void InternalErrorSink(const char* title, const char* text, unsigned style) {
  kb::StderrAssertSink(title, text, style);
  SayCurrent();
}

bool ReadAll(const fs::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void Collect(const fs::path& path, std::vector<fs::path>& files) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(path, ec))
      if (entry.is_regular_file(ec)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  } else {
    files.push_back(path);
  }
}

void Run(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::snprintf(g_Current, sizeof g_Current, "%s", name.c_str());
  // A copy of exactly the input's size, so a read past its end shows.
  std::vector<uint8_t> copy(bytes);
  LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGABRT, OnAbort);
  kb::SetAssertSink(&InternalErrorSink);
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    if (!fs::exists(argv[i])) {
      std::fprintf(stderr, "fuzz: no such file or folder: %s\n", argv[i]);
      return 2;
    }
    Collect(argv[i], files);
  }
  Run("(empty input)", {});
  std::vector<uint8_t> bytes;
  for (const fs::path& file : files) {
    if (!ReadAll(file, bytes)) {
      std::fprintf(stderr, "fuzz: cannot read %s\n", file.c_str());
      return 2;
    }
    Run(file.string(), bytes);
  }
  std::printf("fuzz: %zu input(s) ran through\n", files.size() + 1);
  return 0;
}
