/*
 * Replaces a file by way of a temporary beside it, and reads a regular file up to a size limit.
 * Each writing step runs only if the ones before it succeeded, so the rename is reached only with
 * the data flushed, and a failure up to then removes the temporary and leaves the old file in
 * place.
 */
#include "platform/dusmora/safe_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace dusmora {

namespace {

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file accessible to its owner alone; the mode set here goes with it to the
  // final name.
  bool ok = fchmod(fd, 0644) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  // close is the left operand so that it runs even when ok is already false.
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    return false;
  }
  if (int d = open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    fsync(d);
    close(d);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, size_t maxBytes, bool* tooLarge) {
  if (tooLarge) *tooLarge = false;
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  struct stat st = {};
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) {
    if (bytes.size() + n > maxBytes) {
      if (tooLarge) *tooLarge = true;
      ok = false;
      break;
    }
    bytes.append(buffer, n);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

}  // namespace dusmora
