// The rendezvous directory and its sockets.
#include "platform/carriage/rendezvous.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace carriage {
namespace {

std::string HomeDir() {
  // An empty HOME counts as unset; the user database comes next, and the current directory is the
  // last resort.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return ".";
}

// Returns false whatever happens, so a failing check can record its reason and return in one
// statement. A null why drops the text.
bool SetWhy(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
  return false;
}

bool AddressFor(const std::string& dir, const std::string& name, sockaddr_un* addr, std::string* why) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  const std::string path = dir + "/" + name;
  // A slash would let the name reach outside the directory that OpenRendezvous checked.
  if (name.empty() || name.find('/') != std::string::npos) return SetWhy(why, "bad socket name: " + name);
  // The path must be shorter than sun_path to leave room for the closing NUL: with Linux's 108
  // bytes, at most 107 characters.
  if (path.size() >= sizeof addr->sun_path) return SetWhy(why, "socket path too long: " + path);
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string RendezvousDirFromEnvironment() {
  // A relative XDG_RUNTIME_DIR is ignored, as it would lead to a different place from each working
  // directory.
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run == '/') return std::string(run) + "/corvane";
  if (const char* own = std::getenv("CORVANE_HOME"); own != nullptr && *own != '\0') return std::string(own) + "/run";
  return HomeDir() + "/.local/share/corvane/run";
}

bool OpenRendezvous(const std::string& dir, std::string* why) {
  if (dir.empty()) return SetWhy(why, "no rendezvous directory");
  // An existing directory is fine here, since the checks below judge it either way. Parents are
  // not created, so a missing one fails.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return SetWhy(why, "cannot make " + dir + ": " + std::strerror(errno));
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the directory's place fails the next test
  // even when it points to a directory.
  if (::lstat(dir.c_str(), &st) != 0) return SetWhy(why, "cannot look at " + dir + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return SetWhy(why, dir + " is not a directory");
  if (st.st_uid != ::geteuid()) return SetWhy(why, dir + " belongs to another user");
  // Any permission bit for group or others refuses the directory: 0750 & 0077 leaves 0050, while
  // 0700 leaves 0.
  if ((st.st_mode & 0077) != 0) return SetWhy(why, dir + " is open to other users");
  return true;
}

// The process id keeps the names of editors running side by side apart.
std::string EditorSocketName() { return std::string(kEditorSocketPrefix) + std::to_string(::getpid()) + ".sock"; }

bool PeerAllowed(uid_t peer, uid_t own) { return peer == own; }

bool PeerUid(int fd, uid_t* uid) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // The kernel supplies these credentials, not the peer's own messages. uid is written on success
  // alone.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  *uid = cred.uid;
  return true;
}

int ListenIn(const std::string& dir, const std::string& name, std::string* why) {
  sockaddr_un addr{};
  if (!AddressFor(dir, name, &addr, why)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // The comma matters: SetWhy's false would convert to 0, which is a valid descriptor number, so
  // -1 is returned explicitly.
  if (fd < 0) return SetWhy(why, std::string("socket: ") + std::strerror(errno)), -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) {
      // The text is built before close, which may change errno.
      const std::string reason = "bind " + name + ": " + std::strerror(errno);
      ::close(fd);
      return SetWhy(why, reason), -1;
    }
    // Someone listening keeps the name; a file nobody answers on is stale.
    if (int probe = ConnectIn(dir, name, nullptr); probe >= 0) {
      ::close(probe);
      ::close(fd);
      return SetWhy(why, name + " is taken by a running program"), -1;
    }
    struct stat st {};
    // Just a socket is removed. Any other kind of file stays, and the second bind then fails and
    // reports it.
    if (::lstat(addr.sun_path, &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(addr.sun_path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      const std::string reason = "bind " + name + ": " + std::strerror(errno);
      ::close(fd);
      return SetWhy(why, reason), -1;
    }
  }
  if (::listen(fd, 16) != 0) {
    const std::string reason = std::string("listen: ") + std::strerror(errno);
    ::close(fd);
    return SetWhy(why, reason), -1;
  }
  return fd;
}

int ConnectIn(const std::string& dir, const std::string& name, std::string* why) {
  sockaddr_un addr{};
  if (!AddressFor(dir, name, &addr, why)) return -1;
  // Unlike the listening socket this one is blocking. ListenIn also calls this function, with a
  // null why, to probe whether a name is in use.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return SetWhy(why, std::string("socket: ") + std::strerror(errno)), -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    const std::string reason = "connect " + name + ": " + std::strerror(errno);
    ::close(fd);
    return SetWhy(why, reason), -1;
  }
  return fd;
}

std::vector<std::string> SocketsIn(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return out;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The 5 is the length of ".sock", and the strict comparison demands at least one character
    // between prefix and suffix. With prefix "ed-", "ed-7.sock" (9 > 8) passes and "ed-.sock" (8)
    // does not. Names come in directory order, unsorted, and nothing checks that a program still
    // answers on them.
    if (name.size() > prefix.size() + 5 && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - 5, 5, ".sock") == 0)
      out.push_back(name);
  }
  ::closedir(d);
  return out;
}

}  // namespace carriage
