/*
 * Parses, edits and writes back text made of sections and key=value lines, and moves whole files
 * between disk and memory. Parse adds its entries through Set, so text from a file obeys the same
 * name and value rules as entries set by the program, and Text turns the record back into bytes.
 * Section names stay unique without regard to ASCII case, which lets a lookup stop at the first
 * match. ReadWholeFile and WriteFileSafely know nothing of the format and handle plain bytes.
 */
#include "platform/dusmora/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace dusmora {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Maps only a to z, whatever the locale; bytes from 0x80 up must match exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool BreaksLine(std::string_view text) {
  return text.find_first_of("\r\n", 0) != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

}  // namespace

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

RecordFile RecordFile::Parse(std::string_view bytes) {
  RecordFile file;
  // Returns a fresh object instead of file, so entries parsed before the bad line never reach the
  // caller.
  auto fail = [&file](int line, std::string why) {
    RecordFile damaged;
    damaged.i_ErrorLine = line;
    damaged.s_Error = std::move(why);
    return damaged;
  };
  if (bytes.size() > kMaxRecordFileBytes) return fail(-1, "the file is too large");
  if (bytes.find('\0') != std::string_view::npos) return fail(-1, "the file holds binary data");
  // A byte-order mark some editors put first is not part of the text.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  int number = 0;
  std::string current;  // the section the next entries belong to
  bool inSection = false;
  while (!bytes.empty()) {
    ++number;
    const std::size_t end = bytes.find('\n');
    // Without a further newline end is npos: substr takes the rest and the next statement empties
    // bytes, so a last line lacking a line end is still read.
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxRecordLineBytes) return fail(number, "a line is too long");
    if (line.find('\r') != std::string_view::npos) return fail(number, "a line holds a carriage return");
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] == ';') continue;
    if (text[0] == '[') {
      if (text.back() != ']') return fail(number, "a section name is not closed");
      const std::string_view name = Trim(text.substr(1, text.size() - 2));
      if (name.empty() || name.find_first_of("[]") != std::string_view::npos)
        return fail(number, "a section name is not valid");
      // Entries of a repeated section join the first one of that name.
      if (file.FindSection(name) == nullptr) file.a_Sections.push_back({std::string(name), {}});
      // Keeps the spelling of this header, though the stored section may carry an earlier one;
      // lookups ignore ASCII case, so both lead to the same section.
      current = std::string(name);
      inSection = true;
      continue;
    }
    // Only the first equals sign divides the line: "a=b=c" gives the key "a" and the value "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return fail(number, "a line is neither a section nor an entry");
    if (!inSection) return fail(number, "an entry stands before any section");
    const std::string_view key = Trim(text.substr(0, eq));
    if (key.empty() || key[0] == '[') return fail(number, "an entry has no valid name");
    // The first entry of a repeated key holds, as the profile reader of the
    // window layer takes it.
    if (file.Find(current, key) != nullptr) continue;
    if (!file.Set(current, key, Trim(text.substr(eq + 1)))) return fail(number, "an entry has no valid name");
    for (RecordSection& s : file.a_Sections)
      if (SameAsciiName(s.name, current) && !s.entries.empty()) s.entries.back().line = number;
  }
  return file;
}

const RecordSection* RecordFile::FindSection(std::string_view section) const {
  for (const RecordSection& s : a_Sections)
    if (SameAsciiName(s.name, section)) return &s;
  return nullptr;
}

const RecordEntry* RecordFile::Find(std::string_view section, std::string_view key) const {
  const RecordSection* s = FindSection(section);
  if (s == nullptr) return nullptr;
  for (const RecordEntry& e : s->entries)
    if (SameAsciiName(e.key, key)) return &e;
  return nullptr;
}

// All checks come before the first change, so a false result leaves the record as it was. An
// existing entry keeps its key's spelling and its line number; only the value is replaced.
bool RecordFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || BreaksLine(section) || BreaksLine(key) || BreaksLine(value)) return false;
  if (section.find_first_of("[]") != std::string_view::npos) return false;
  if (key.find('=') != std::string_view::npos || key[0] == '[' || key[0] == ';') return false;
  if (Trim(key) != key || Trim(section) != section) return false;
  // Values are trimmed on reading, so blanks at their ends would not come back.
  if (Trim(value) != value) return false;
  RecordSection* target = nullptr;
  for (RecordSection& s : a_Sections)
    if (SameAsciiName(s.name, section)) target = &s;
  if (target == nullptr) {
    a_Sections.push_back({std::string(section), {}});
    target = &a_Sections.back();
  }
  for (RecordEntry& e : target->entries)
    if (SameAsciiName(e.key, key)) {
      e.value = std::string(value);
      return true;
    }
  target->entries.push_back({std::string(key), std::string(value), 0});
  return true;
}

void RecordFile::RemoveSection(std::string_view section) {
  for (auto it = a_Sections.begin(); it != a_Sections.end(); ++it)
    if (SameAsciiName(it->name, section)) {
      a_Sections.erase(it);
      return;
    }
}

// Comments and blank lines of a parsed file are not stored, so writing this text over that file
// drops them.
std::string RecordFile::Text() const {
  std::string out;
  for (const RecordSection& s : a_Sections) {
    if (!out.empty()) out += "\r\n";
    out += "[" + s.name + "]\r\n";
    for (const RecordEntry& e : s.entries) out += e.key + "=" + e.value + "\r\n";
  }
  return out;
}

ReadStatus ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadStatus::kUnreadable;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      bytes.clear();
      return ReadStatus::kUnreadable;
    }
    if (n == 0) break;
    // Counts the bytes really read rather than trusting the size from fstat, so a file that grows
    // meanwhile still cannot pass the limit. Exactly limit bytes are accepted.
    if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      ::close(fd);
      bytes.clear();
      return ReadStatus::kTooLarge;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadStatus::kRead;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered; the rest goes out in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool WriteFileSafely(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  // The process id keeps running programs apart and the counter keeps calls within one program
  // apart; O_EXCL then makes the open fail if the name exists already.
  const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The data must reach the disk before the rename, otherwise a crash could leave the final name
  // on an incomplete file.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when writing failed; the rename is
  // tried only after both went well.
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Flushes the directory entry changed by the rename. The new file is already in place, so a
  // failure here does not alter the result.
  const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace dusmora
