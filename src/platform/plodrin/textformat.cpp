#include "platform/plodrin/textformat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/render/codepage.h"

namespace plodrin {

namespace {

// How long the state part of a marker may be before the opener counts as
// text; real markers carry a few state characters.
constexpr size_t kMaxStateChars = 32;
constexpr size_t kMaxNumberDigits = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the marker at `at`, 0 when none starts there.
size_t MarkerAt(std::string_view bytes, size_t at, char opener, char closer) {
  size_t i = at + 1;
  const size_t digitsStart = i;
  while (i < bytes.size() && IsDigit(bytes[i]) && i - digitsStart < kMaxNumberDigits) ++i;
  if (i == digitsStart) return 0;
  const size_t stateStart = i;
  while (i < bytes.size() && bytes[i] != closer && bytes[i] != opener && bytes[i] != '\n' && bytes[i] != '\r' &&
         i - stateStart <= kMaxStateChars)
    ++i;
  if (i >= bytes.size() || bytes[i] != closer) return 0;
  return i + 1 - at;
}

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

TextDocument ParseTextFile(std::string_view bytes, int codePage) {
  TextDocument doc;
  size_t i = 0;
  if (!bytes.empty() && bytes[0] == kCtrlModeFlag) {
    doc.ctrlMode = true;
    i = 1;
  }
  const char opener = doc.ctrlMode ? '\x1E' : '\xAB';
  const char closer = doc.ctrlMode ? '\x1F' : '\xBB';
  const bool pairs = !doc.ctrlMode && render::IsDoubleByteCodePage(codePage);
  TextSegment current;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (pairs && render::IsLeadByte(codePage, static_cast<uint8_t>(c)) && i + 1 < bytes.size()) {
      current.text.append(bytes.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == opener) {
      if (const size_t n = MarkerAt(bytes, i, opener, closer)) {
        current.marker.assign(bytes.substr(i, n));
        doc.segments.push_back(std::move(current));
        current = TextSegment{};
        i += n;
        continue;
      }
    }
    current.text += c;
    ++i;
  }
  if (!current.text.empty()) doc.segments.push_back(std::move(current));
  return doc;
}

std::string WriteTextFile(const TextDocument& doc) {
  std::string out;
  if (doc.ctrlMode) out += kCtrlModeFlag;
  for (const TextSegment& s : doc.segments) out += s.text + s.marker;
  return out;
}

uint32_t MarkerNumber(const std::string& marker) {
  uint32_t n = 0;
  for (size_t i = 1; i < marker.size() && IsDigit(marker[i]); ++i) n = n * 10 + static_cast<uint32_t>(marker[i] - '0');
  return n;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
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
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

}  // namespace plodrin
