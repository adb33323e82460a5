// Initialisation files from outside: "op section NUL key NUL value NUL
// file". The file is read through every query form (a value, a number, the
// lists of sections and keys, into a buffer whose size comes from op), then
// written once: op's low two bits set the value, remove the key, remove the
// section or write nothing.
//
// Checks: every copy fits its buffer, ends with its NUL and is a prefix of
// the whole answer (lists: of whole names); after a successful write the
// key reads as written (or is gone, as is a removed section), and every
// other key of the file reads as before.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "platform/win/kernel_profile.h"

namespace {

constexpr int kWhole = 1 << 16;

std::string Value(const std::string& file, const char* section, const char* key, int size = kWhole) {
  std::vector<char> buffer(static_cast<size_t>(size), '?');
  const int n = GetPrivateProfileString(section, key, "(none)", buffer.data(), size, file.c_str());
  FUZZ_CHECK(n >= 0 && n <= size - 1);
  FUZZ_CHECK(buffer[static_cast<size_t>(n)] == '\0');
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::vector<std::string> Names(const std::string& file, const char* section, int size = kWhole) {
  std::vector<char> buffer(static_cast<size_t>(size), '?');
  const int n = GetPrivateProfileString(section, nullptr, nullptr, buffer.data(), size, file.c_str());
  FUZZ_CHECK(n >= 0 && n <= size - 1);
  FUZZ_CHECK(buffer[static_cast<size_t>(n)] == '\0');
  FUZZ_CHECK(n == 0 || buffer[static_cast<size_t>(n) - 1] == '\0');
  std::vector<std::string> out;
  for (size_t at = 0; at < static_cast<size_t>(n); at += out.back().size() + 1) out.emplace_back(buffer.data() + at);
  return out;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Entry {
  std::string section, key, value;
};

std::vector<Entry> Entries(const std::string& file) {
  std::vector<Entry> out;
  for (const std::string& section : Names(file, nullptr))
    for (const std::string& key : Names(file, section.c_str()))
      out.push_back({section, key, Value(file, section.c_str(), key.c_str())});
  return out;
}

template <class T>
bool IsPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  fuzz::Input in(data, size);
  const uint8_t op = in.Byte();
  const std::string section = Trim(in.Until('\0'));
  const std::string key = Trim(in.Until('\0'));
  const std::string value = in.Until('\0');
  const std::string bytes = in.Rest();
  const int small = 1 + (op >> 2);

  fuzz::ClearScratch();
  const std::string file = fuzz::ScratchDir() + "/test.ini";
  fuzz::WriteFile(file, bytes);

  const std::string whole = Value(file, section.c_str(), key.c_str());
  const std::string part = Value(file, section.c_str(), key.c_str(), small);
  FUZZ_CHECK(whole.compare(0, part.size(), part) == 0);
  FUZZ_CHECK(part.size() == std::min(whole.size(), static_cast<size_t>(small - 1)));
  GetPrivateProfileInt(section.c_str(), key.c_str(), -7, file.c_str());
  FUZZ_CHECK(IsPrefix(Names(file, nullptr, small), Names(file, nullptr)));
  FUZZ_CHECK(IsPrefix(Names(file, section.c_str(), small), Names(file, section.c_str())));

  const std::vector<Entry> before = Entries(file);
  const int kind = op & 3;
  if (kind == 3) return 0;
  const BOOL done = WritePrivateProfileString(section.c_str(), kind == 2 ? nullptr : key.c_str(),
                                              kind == 0 ? value.c_str() : nullptr, file.c_str());
  if (!done) {
    FUZZ_CHECK(fuzz::ReadFile(file) == bytes);
    return 0;
  }
  if (kind == 0) FUZZ_CHECK(Value(file, section.c_str(), key.c_str()) == Trim(value));
  if (kind == 1) FUZZ_CHECK(Value(file, section.c_str(), key.c_str()) == "(none)");
  if (kind == 2) FUZZ_CHECK(Names(file, section.c_str()).empty());
  // Every other entry keeps its value. The names of the written key's
  // section stand for the section as a whole when it was removed. A name
  // is asked for trimmed, as the listed part of a name holding a NUL may
  // end in blanks.
  for (const Entry& e : before) {
    const bool written =
        SameName(Trim(e.section), section) && (kind == 2 || SameName(Trim(e.key), key));
    if (written) continue;
    FUZZ_CHECK(Value(file, e.section.c_str(), e.key.c_str()) == e.value);
  }
  return 0;
}
