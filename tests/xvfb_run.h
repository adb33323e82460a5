// Running a desktop program of ours under xvfb-run from a test: found on
// the path or not, ended when it hangs.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace xvfbtest {

inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs the arguments as a program in a process group of its own; the group
// is ended when it outlives `limit`. Returns the exit status, -1 on a timeout.
inline int RunWithLimit(std::vector<std::string> args, std::chrono::seconds limit) {
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setpgid(0, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program and its arguments under xvfb-run. xvfb-run -a takes the first
// display free from -n on; starting from a number of our own (by the
// process number) keeps programs run at the same moment off one display.
inline std::vector<std::string> UnderXvfb(std::vector<std::string> program) {
  std::vector<std::string> args = {"xvfb-run", "-n", std::to_string(150 + getpid() % 800), "-a"};
  args.insert(args.end(), program.begin(), program.end());
  return args;
}

}  // namespace xvfbtest
