// Another program started by argument vector, its standard error appended
// to a file: the terminology program in tests that talk to it for real.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace spawntest {

// The process id; 0 when it could not be started.
inline pid_t Spawn(const std::string& program, std::vector<std::string> args, const std::string& errFile) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Its exit status once it ended; -1 when it did not start or did not exit.
inline int RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::string& errFile) {
  const pid_t pid = Spawn(program, args, errFile);
  int status = 0;
  if (pid == 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace spawntest
