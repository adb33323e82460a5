#include "engine/txtfileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/txtformat.h"
#include "kelbrin/except.h"

namespace engine {

int FileLayer::Create(const std::string& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // Set after the open, so the umask does not take bits away.
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return -1;
  }
  return fd;
}

bool FileLayer::Write(int fd, const char* bytes, std::size_t n) {
  while (n > 0) {
    const ssize_t done = ::write(fd, bytes, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

bool FileLayer::Sync(int fd) { return ::fsync(fd) == 0; }
bool FileLayer::Close(int fd) { return ::close(fd) == 0; }
bool FileLayer::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileLayer::SyncDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool FileLayer::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

namespace {
FileLayer o_HostLayer;
FileLayer* po_Layer = &o_HostLayer;
unsigned u_TempCounter = 0;

// The bits a new file gets: read and write for all, less the umask.
mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

mode_t ModeFor(const std::string& target, int mode) {
  if (mode >= 0) return static_cast<mode_t>(mode);
  struct stat st = {};
  if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
  return DefaultMode();
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names of a save's temporaries: the target's name, '.', the process
// number, '-', a counter and ".tmp".
std::string TempName(const std::string& target, unsigned counter) {
  return target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter) + ".tmp";
}

bool IsTempOf(const std::string& name, const std::string& base) {
  static constexpr char kSuffix[] = ".tmp";
  constexpr std::size_t kSuffixLen = sizeof kSuffix - 1;
  if (name.size() <= base.size() + 1 + kSuffixLen || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.' || name.compare(name.size() - kSuffixLen, kSuffixLen, kSuffix) != 0)
    return false;
  const std::string middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - kSuffixLen);
  const auto dash = middle.find('-');
  const auto digits = [](const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
  };
  return dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1));
}

// A temporary this young may belong to a save that made it a moment ago and
// has not locked it yet.
constexpr time_t kTempGraceSeconds = 60;

}  // namespace

FileLayer& GetFileLayer() { return *po_Layer; }

FileLayer* SetFileLayer(FileLayer* layer) {
  FileLayer* previous = po_Layer == &o_HostLayer ? nullptr : po_Layer;
  po_Layer = layer ? layer : &o_HostLayer;
  return previous;
}

std::string DirOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Removes the temporaries of earlier saves of target that were cut off:
// those no running save holds locked and that are not brand new. A save
// holds its temporary locked until the temporary is renamed or removed.
void RemoveLeftoverTemps(const std::string& target) {
  const std::string dir = DirOf(target);
  const std::string base = BaseOf(target);
  const std::string prefix = target.substr(0, target.size() - base.size());
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (!IsTempOf(name, base)) continue;
    const std::string path = prefix + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held = {};
    struct stat named = {};
    // Only a regular file of ours that no save holds, and still the one of
    // that name once locked.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        held.st_mtime + kTempGraceSeconds < now && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      GetFileLayer().Remove(path);
    ::close(fd);
  }
  ::closedir(listing);
}

bool ct_LayerOutStream::Flush() {
  if (s_Status == 1 && !co_Buffer.empty()) {
    if (!GetFileLayer().Write(i_Fd, co_Buffer.data(), co_Buffer.size())) s_Status = 0;
    i_Written += static_cast<int64_t>(co_Buffer.size());
  }
  co_Buffer.clear();
  return s_Status == 1;
}

void ct_LayerOutStream::Put(const char* p, std::size_t n) {
  if (s_Status != 1) return;
  constexpr std::size_t kFlushAt = 1 << 16;
  for (std::size_t i = 0; i < n; ++i) {
    if (b_TextMode && p[i] == '\n') co_Buffer.push_back('\r');
    co_Buffer.push_back(p[i]);
  }
  if (co_Buffer.size() >= kFlushAt) Flush();
}

void ct_LayerOutStream::Read(char* buf, int32_t len, char) {
  if (len > 0) buf[0] = '\0';
  s_Status = 0;
}

void ct_LayerOutStream::Read(Text& s, int32_t, char) {
  s.Assign("");
  s_Status = 0;
}

void ct_LayerOutStream::Write(const char* s, char end) { Write(s, static_cast<unsigned>(std::strlen(s)), end); }

void ct_LayerOutStream::Write(const char* s, unsigned n, char end) {
  Put(s, n);
  if (end != '\0') Put(&end, 1);
}

void ct_LayerOutStream::Write(const int32_t v) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(v));
  Put(digits, static_cast<std::size_t>(n));
}

void ReplaceFile(const std::string& target, bool textMode, const std::function<void(ct_LayerOutStream&)>& body,
                 int mode) {
  FileLayer& layer = GetFileLayer();
  const mode_t bits = ModeFor(target, mode);
  RemoveLeftoverTemps(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempName(target, ++u_TempCounter);
    fd = layer.Create(temp, bits);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) RaiseError(kFileCannotOpen);
  // The lock tells other saves that this temporary is in use: it lives on a
  // duplicate of the descriptor, so it lasts past the close until the
  // temporary is renamed or removed.
  const int lockFd = ::dup(fd);
  if (lockFd >= 0) ::flock(lockFd, LOCK_EX | LOCK_NB);
  struct Unlock {
    int fd = -1;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{lockFd};
  bool closed = false;
  bool removed = false;
  auto abandon = [&] {
    if (!closed) layer.Close(fd);
    closed = true;
    if (!removed) layer.Remove(temp);
    removed = true;
  };
  try {
    ct_LayerOutStream stream(fd, textMode);
    body(stream);
    bool ok = stream.Flush() && layer.Sync(fd);
    closed = true;
    ok = layer.Close(fd) && ok;
    ok = ok && layer.Rename(temp, target);
    if (!ok) {
      abandon();
      RaiseError(kFileWriteError);
    }
  } catch (...) {
    abandon();
    throw;
  }
  // The rename is done; a failed directory sync leaves it to the host when
  // the name reaches the disk, but both names stay complete files.
  layer.SyncDir(DirOf(target));
}

bool RenameOver(const std::string& from, const std::string& to) {
  FileLayer& layer = GetFileLayer();
  if (!layer.Rename(from, to)) return false;
  layer.SyncDir(DirOf(to));
  return true;
}

}  // namespace engine
