// The real program on a fresh copy of the sample set-up: each test gets its
// own program directory (with the terminology program beside the editor
// when asked), runs the program headless with a session script in the
// sample project's directory, and reads back what it wrote and said.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace programtest {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Occurrences of what in bytes, not overlapping.
inline std::size_t Count(const std::string& bytes, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + what.size())) ++n;
  return n;
}

// What a command printed on its standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class SampleProgram : public ::testing::Test {
 protected:
  // A fresh program directory from setupDir, named after stem and the
  // test; terminology: the given program lies beside the editor, with a
  // meeting place for the two that only the user may open.
  void MakeHome(const std::string& setupDir, const std::string& stem, const std::string& terminology = "") {
    home = fs::temp_directory_path() /
           (stem + "_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::copy(setupDir, home, fs::copy_options::recursive);
    if (!terminology.empty()) {
      fs::create_symlink(terminology, home / "vandelix");
      fs::create_directories(home / "run");
      ::chmod((home / "run").c_str(), 0700);
      environment += " XDG_RUNTIME_DIR='" + (home / "run").string() + "'";
    }
  }
  void TearDown() override {
    if (!HasFailure() && !home.empty()) fs::remove_all(home);
  }

  // Runs program with the script in the sample project's directory; args
  // follow the program's name. The exit status; stderr is kept in err.
  int Run(const std::string& program, const std::string& script, const std::string& args = "") {
    std::ofstream(home / "session.txt") << script;
    const std::string errFile = (home / "stderr.txt").string();
    const std::string command = "cd '" + (home / "SAMPLE.PRJ").string() + "' && env CORVANE_HOME='" + home.string() +
                                "' CORVANE_DEFAULTS='" + home.string() + "'" + environment +
                                " CORVANE_PRESENTER=headless CORVANE_SCRIPT='" + (home / "session.txt").string() +
                                "' '" + program + "' " + args + " 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path home;
  std::string err;
  std::string environment;  // more variables for the program, " NAME='value'" each
};

}  // namespace programtest
