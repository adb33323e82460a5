/*
 * Starts programs and remembers each as a handle-to-process entry in g_Programs, guarded by
 * g_Mutex. WinExec splits its line into strings, the vector form of WinExecArgv turns them into a
 * null-ended pointer array, and the pointer form spawns the process and records it. ProgramRunning
 * and WaitForProgram look the handle up, reap the process and drop the entry. Until one of them
 * does so for an ended program, its entry stays and its handle is not given out again.
 */
#include "platform/win/kernel_exec.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

extern char** environ;

namespace {

std::mutex g_Mutex;
std::map<UINT, pid_t> g_Programs;  // instance handle -> process
UINT g_NextInstance = 32;

// Any error not listed, such as ENOMEM or EAGAIN, becomes 0. Every result is below 32, so it
// cannot be taken for a handle.
UINT ErrorCode(int error) {
  switch (error) {
    case ENOENT: return kExecFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kExecPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kExecAccessDenied;
    case ENOEXEC:
    case E2BIG:
    case ETXTBSY: return kExecInvalidProgram;
    default: return kExecOutOfMemory;
  }
}

// A handle of 32 or more that no running program holds.
UINT NewInstance() {
  // The caller holds g_Mutex. Handles run from 32 to 0xFFFD and then start over, 65502 in all;
  // WinExecArgv refuses to start once 65501 are held, so the search finds a free one.
  for (;;) {
    const UINT instance = g_NextInstance;
    g_NextInstance = g_NextInstance >= 0xFFFD ? 32 : static_cast<UINT>(g_NextInstance + 1);
    if (!g_Programs.count(instance)) return instance;
  }
}

// The started program begins with no signal blocked and the signals a
// caller may have set aside (a broken pipe, a terminal's interrupt) at
// their defaults, whatever this process does with them.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&o_Attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Starting a program resets caught signals by itself, but ignored ones would stay ignored in
    // it.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
    ::posix_spawnattr_setsigmask(&o_Attr, &none);
    ::posix_spawnattr_setsigdefault(&o_Attr, &defaults);
    ::posix_spawnattr_setflags(&o_Attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&o_Attr); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &o_Attr; }

 private:
  posix_spawnattr_t o_Attr{};
};

// Exit status 3 gives 3; death by SIGKILL (9) gives 137.
int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

UINT WinExecArgv(const char* const* argv, UINT) {
  if (argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0') return kExecFileNotFound;
  // Held across the spawn, so the room checked for here is still there when the process needs its
  // handle.
  std::lock_guard lock(g_Mutex);
  if (g_Programs.size() >= 0xFFFD - 32) return kExecOutOfMemory;
  pid_t pid = 0;
  const SpawnAttributes attributes;
  auto* args = const_cast<char* const*>(argv);  // the spawn calls do not change them
  // Both calls return the error number rather than setting errno.
  const int error = std::strchr(argv[0], '/')
                        ? ::posix_spawn(&pid, argv[0], nullptr, attributes.Get(), args, environ)
                        : ::posix_spawnp(&pid, argv[0], nullptr, attributes.Get(), args, environ);
  if (error != 0) return ErrorCode(error);
  const UINT instance = NewInstance();
  g_Programs[instance] = pid;
  return instance;
}

UINT WinExecArgv(const std::vector<std::string>& argv, UINT show) {
  // The pointers borrow the strings of argv, which outlive the call.
  std::vector<const char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const std::string& arg : argv) pointers.push_back(arg.c_str());
  pointers.push_back(nullptr);
  return WinExecArgv(pointers.data(), show);
}

UINT SetHandleCount(UINT count) { return count; }

namespace win {

bool ProgramRunning(UINT instance) {
  std::lock_guard lock(g_Mutex);
  const auto found = g_Programs.find(instance);
  if (found == g_Programs.end()) return false;
  int status = 0;
  // 0 means still running. The pid or an error both drop the entry, and the exit status is lost: a
  // later WaitForProgram answers -1.
  const pid_t done = ::waitpid(found->second, &status, WNOHANG);
  if (done == 0) return true;
  g_Programs.erase(found);
  return false;
}

int WaitForProgram(UINT instance) {
  pid_t pid = 0;
  {
    // The entry goes before the wait and the lock is released, so a long wait holds up no other
    // call. Meanwhile ProgramRunning answers false for this handle.
    std::lock_guard lock(g_Mutex);
    const auto found = g_Programs.find(instance);
    if (found == g_Programs.end()) return -1;
    pid = found->second;
    g_Programs.erase(found);
  }
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  return done == pid ? StatusOf(status) : -1;
}

}  // namespace win

namespace win {

bool SplitCommandLine(const char* line, std::vector<std::string>& out) {
  out.clear();
  if (line == nullptr) return true;
  std::string arg;
  // inArg, not the text, tells whether an argument has begun, so "" counts. The line a "b c"d ""
  // gives three: a, b cd and an empty one.
  bool inArg = false, quoted = false;
  for (const char* p = line; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) out.push_back(std::move(arg));
      arg.clear();
      inArg = false;
    } else {
      arg.push_back(c);
      inArg = true;
    }
  }
  if (quoted) {
    out.clear();
    return false;
  }
  if (inArg) out.push_back(std::move(arg));
  return true;
}

}  // namespace win

UINT WinExec(LPCSTR commandLine, UINT show) {
  std::vector<std::string> argv;
  if (!win::SplitCommandLine(commandLine, argv) || argv.empty()) return kExecFileNotFound;
  return WinExecArgv(argv, show);
}
