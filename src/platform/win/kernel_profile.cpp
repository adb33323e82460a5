#include "platform/win/kernel_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// One line of the file as it stands, with what it means. A line keeps the
// bytes that ended it, so a write gives every line it does not change back
// byte for byte, whatever line ends the file mixes.
struct Line {
  enum Kind { kOther, kSection, kEntry };
  std::string s_Text{};
  std::string s_End{};  // "\n", "\r\n", or at the end of the file "\r" or nothing
  Kind e_Kind = kOther;
  std::string s_Name{};   // section name or key, trimmed
  std::string s_Value{};  // entries: the value, trimmed
};

struct Profile {
  std::vector<Line> a_Lines{};
  std::string s_LineEnd = "\r\n";  // kept from the file when it has lines
  bool b_Exists = false;
};

Line ParseLine(std::string text, std::string end) {
  Line line;
  line.s_End = std::move(end);
  const std::string_view trimmed = Trim(text);
  if (!trimmed.empty() && trimmed[0] == '[') {
    std::string_view name = trimmed.substr(1);
    if (const size_t close = name.find(']'); close != std::string_view::npos) name = name.substr(0, close);
    line.e_Kind = Line::kSection;
    line.s_Name = Trim(name);
  } else if (!trimmed.empty() && trimmed[0] != ';') {
    if (const size_t eq = trimmed.find('='); eq != std::string_view::npos) {
      line.e_Kind = Line::kEntry;
      line.s_Name = Trim(trimmed.substr(0, eq));
      line.s_Value = Trim(trimmed.substr(eq + 1));
    }
  }
  line.s_Text = std::move(text);
  return line;
}

// Lines end at a line feed; a carriage return before it, or before the end
// of the file, belongs to the line end. The first line that has a line feed
// gives the line end of new lines.
Profile Read(const char* file) {
  Profile profile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return profile;
  profile.b_Exists = true;
  // A read error (the name of a directory, say) ends the text read so far.
  std::string data;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) data.append(chunk, static_cast<size_t>(in.gcount()));
  bool first = true;
  for (size_t at = 0; at < data.size();) {
    const size_t lf = data.find('\n', at);
    const size_t stop = lf == std::string::npos ? data.size() : lf;
    std::string text = data.substr(at, stop - at);
    std::string end = lf == std::string::npos ? "" : "\n";
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
      end.insert(0, "\r");
    }
    if (first && lf != std::string::npos) {
      profile.s_LineEnd = end;
      first = false;
    }
    profile.a_Lines.push_back(ParseLine(std::move(text), std::move(end)));
    at = lf == std::string::npos ? data.size() : lf + 1;
  }
  return profile;
}

// The range [begin, end) of the first section of that name: begin is its
// header line. nullopt when the file has no such section.
struct Range {
  size_t begin = 0, end = 0;
};
std::optional<Range> FindSection(const Profile& profile, std::string_view section) {
  const auto& lines = profile.a_Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].e_Kind != Line::kSection || !SameName(lines[i].s_Name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && lines[end].e_Kind != Line::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

constexpr size_t kNone = static_cast<size_t>(-1);

// The line of the first entry of that key in the range, kNone if none.
size_t FindKey(const Profile& profile, Range range, std::string_view key) {
  for (size_t i = range.begin + 1; i < range.end; ++i)
    if (profile.a_Lines[i].e_Kind == Line::kEntry && SameName(profile.a_Lines[i].s_Name, key)) return i;
  return kNone;
}

std::optional<std::string> FindValue(const char* section, const char* key, const char* file) {
  if (section == nullptr || key == nullptr || file == nullptr) return std::nullopt;
  Profile profile = Read(file);
  const auto range = FindSection(profile, Trim(section));
  if (!range) return std::nullopt;
  const size_t line = FindKey(profile, *range, Trim(key));
  if (line == kNone) return std::nullopt;
  return std::move(profile.a_Lines[line].s_Value);
}

int CopyList(const std::vector<std::string>& names, char* buffer, int size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  size_t used = 0;
  const size_t room = static_cast<size_t>(size) - 1;  // the final NUL
  for (const std::string& name : names) {
    if (used + name.size() + 1 > room) break;  // only whole names
    std::memcpy(buffer + used, name.c_str(), name.size() + 1);
    used += name.size() + 1;
  }
  buffer[used] = '\0';
  if (used == 0) buffer[1] = '\0';
  return static_cast<int>(used);
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes the whole profile beside the file and moves it into place.
bool Save(const Profile& profile, const std::string& file) {
  std::string data;
  const auto& lines = profile.a_Lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    data += lines[i].s_Text;
    const std::string& end = lines[i].s_End;
    // A line that ended the file without a line feed gets one when lines
    // follow it now; its carriage return stays one of a CR LF.
    if (i + 1 < lines.size() && (end.empty() || end.back() != '\n'))
      data += end.empty() ? profile.s_LineEnd : std::string("\r\n");
    else
      data += end;
  }

  static std::atomic<unsigned> counter{0};
  const std::string temp = file + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = true;
  if (::stat(file.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool ValidSection(std::string_view section) {
  return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}
bool ValidKey(std::string_view key) {
  return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && key[0] != '[' &&
         key[0] != ';';
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  if (section == nullptr || key == nullptr) {
    std::vector<std::string> names;
    if (file != nullptr) {
      const Profile profile = Read(file);
      if (section == nullptr) {
        for (const Line& line : profile.a_Lines)
          if (line.e_Kind == Line::kSection) names.push_back(line.s_Name);
      } else if (const auto range = FindSection(profile, Trim(section))) {
        for (size_t i = range->begin + 1; i < range->end; ++i)
          if (profile.a_Lines[i].e_Kind == Line::kEntry) names.push_back(profile.a_Lines[i].s_Name);
      }
    }
    return CopyList(names, buffer, size);
  }
  const std::optional<std::string> value = FindValue(section, key, file);
  const std::string_view text = value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : "");
  const size_t copied = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memmove(buffer, text.data(), copied);  // the default may be the buffer itself
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  const std::optional<std::string> value = FindValue(section, key, file);
  if (!value) return static_cast<UINT>(defaultValue);
  const char* p = value->c_str();
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t number = 0;  // wraps like the 16-bit result it is cut to
  for (; *p >= '0' && *p <= '9'; ++p) number = number * 10 + static_cast<uint32_t>(*p - '0');
  return static_cast<UINT>(negative ? 0u - number : number);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (file == nullptr || *file == '\0') return FALSE;
  if (section == nullptr) return TRUE;  // nothing is held back to flush
  const std::string_view name = Trim(section);
  if (!ValidSection(name)) return FALSE;
  if (key != nullptr && !ValidKey(Trim(key))) return FALSE;
  if (value != nullptr && HasLineBreak(value)) return FALSE;

  Profile profile = Read(file);
  auto& lines = profile.a_Lines;
  const auto range = FindSection(profile, name);

  if (key == nullptr) {  // remove the section
    if (!range) return TRUE;
    // Every section of that name goes: a later one would be read in its
    // place.
    for (auto r = range; r; r = FindSection(profile, name))
      lines.erase(lines.begin() + static_cast<ptrdiff_t>(r->begin), lines.begin() + static_cast<ptrdiff_t>(r->end));
    return Save(profile, file) ? TRUE : FALSE;
  }
  const std::string_view keyName = Trim(key);
  const size_t existing = range ? FindKey(profile, *range, keyName) : kNone;
  if (value == nullptr) {  // remove the key
    if (existing == kNone) return TRUE;
    // Every entry of the key in the section goes: a later one would be read
    // in its place.
    for (size_t i = range->end; i-- > existing;)
      if (lines[i].e_Kind == Line::kEntry && SameName(lines[i].s_Name, keyName))
        lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
    return Save(profile, file) ? TRUE : FALSE;
  }

  Line entry = ParseLine(std::string(keyName) + "=" + value, profile.s_LineEnd);
  if (existing != kNone) {
    if (lines[existing].s_Text == entry.s_Text) return TRUE;
    entry.s_End = lines[existing].s_End;
    lines[existing] = std::move(entry);
  } else if (range) {
    size_t at = range->end;  // after the section's last line that is not blank
    while (at > range->begin + 1 && Trim(lines[at - 1].s_Text).empty()) --at;
    lines.insert(lines.begin() + static_cast<ptrdiff_t>(at), std::move(entry));
  } else {
    if (!lines.empty() && !Trim(lines.back().s_Text).empty()) lines.push_back(ParseLine("", profile.s_LineEnd));
    lines.push_back(ParseLine("[" + std::string(name) + "]", profile.s_LineEnd));
    lines.push_back(std::move(entry));
  }
  return Save(profile, file) ? TRUE : FALSE;
}
