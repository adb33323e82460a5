// The tag sections of align.ini and the lookups of the tag table.
#include <cstring>

#include "align/table.h"
#include "align/table_text.h"
#include "kelbrin/assert.h"
#include "kelbrin/modules.h"
#include "platform/win/kernel_profile.h"

namespace {

// The key names of a section in file order, as far as the key list buffer
// holds them. An empty name is no key: it would match at every position of
// a full-tags scan without moving it.
std::vector<std::string> KeysOf(const std::string& section, const char* file) {
  // A null key name asks the call for the section's key names, each ended by a NUL, with one more
  // NUL after the last. The walk therefore stops at the first empty string, and an empty section
  // gives no keys.
  std::vector<char> list(ct_AlignTable::kKeyListBytes, '\0');
  GetPrivateProfileString(section.c_str(), nullptr, "", list.data(), static_cast<int>(list.size()), file);
  std::vector<std::string> keys;
  for (const char* p = list.data(); p < list.data() + list.size() && *p != '\0'; p += std::strlen(p) + 1)
    keys.emplace_back(p);
  return keys;
}

// Up to three numbers as "%d %d %d" reads them: a number the value does not
// give stays 0.
void ParseThree(const char* text, long (&out)[3]) {
  // Stops at the first thing that is not a number, leaving the rest of out as the caller set it:
  // "50 1" fills two values, and "50,1" only the first.
  const char* p = text;
  for (long& v : out) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* digits = p + ((*p == '+' || *p == '-') ? 1 : 0);
    if (*digits < '0' || *digits > '9') return;
    // The value comes from Atol, which saturates, while p is moved on separately past the same
    // digits.
    v = align_ini::Atol(p);
    p = digits;
    while (*p >= '0' && *p <= '9') ++p;
  }
}

}  // namespace

// Fills the table in the order code words, markers, symbols, each in file order. The lookups scan
// in that order and answer with 1-based positions, so a changed order changes which tag wins and
// what number it has.
int16_t ct_AlignTable::LoadTagTables(const std::string& fileName, const std::string& formatName) {
  const std::string codeWords = "CodeWords - " + formatName;
  const std::string markers = "Markers - " + formatName;
  const std::string symbols = "Symbols - " + formatName;
  const std::string generals = "Generals - " + formatName;
  s_FormatName = formatName;
  align_ini::BusyCursor busy;
  // Whatever an earlier load left, complete or not, goes first.
  co_TagInfo.clear();
  // Stays 0 until the last section has been read, so every failing return leaves the tables marked
  // as not loaded.
  i_TablesLoaded = 0;
  s_AttrEnd.clear();
  const char* file = fileName.c_str();

  i_FullTags = static_cast<int16_t>(GetPrivateProfileInt(generals.c_str(), "FullTags", 0, file));
  // Without full tags no AttrEnd is read; the string stays empty and IsAttrEnd answers 0 for every
  // character.
  if (i_FullTags != 0) {
    char buffer[kValueBytes] = {};
    GetPrivateProfileString(generals.c_str(), "AttrEnd", "", buffer, sizeof buffer, file);
    s_AttrEnd = buffer;
  }

  auto fail = [this] {
    co_TagInfo.clear();
    return int16_t{0};
  };
  struct Numbered {
    const std::string& section;
    int16_t type;
    const char* caption;
  };
  const Numbered numbered[] = {{codeWords, ct_Tag::kCodeWord, "Read CW coefficient table"},
                               {markers, ct_Tag::kMarker, "Read marker coefficient table"}};
  for (const Numbered& n : numbered)
    for (const std::string& key : KeysOf(n.section, file)) {
      char value[kValueBytes] = {};
      // A missing key would give the default "0 0 0", so a length of 0 means the key is there with
      // an empty value.
      if (GetPrivateProfileString(n.section.c_str(), key.c_str(), "0 0 0", value, sizeof value, file) == 0)
        return fail();
      long numbers[3] = {0, 0, 0};
      ParseThree(value, numbers);
      // Tested as long, before the casts to 16 bits could fold a huge number into the range. The
      // middle number is only a flag, so any value passes: "40 1 3" gives coefficient 40, group 3,
      // attributes relevant. Group 0 means no group.
      if (numbers[0] < 0 || numbers[0] > 100 || numbers[2] < 0 || numbers[2] > kGroups) {
        align_ini::OutOfRange(n.caption);
        return fail();
      }
      co_TagInfo.push_back({key, static_cast<int16_t>(numbers[0]), static_cast<int16_t>(numbers[2]), n.type,
                            static_cast<int16_t>(numbers[1] != 0)});
    }
  for (const std::string& key : KeysOf(symbols, file)) {
    char value[kValueBytes] = {};
    if (GetPrivateProfileString(symbols.c_str(), key.c_str(), " ", value, sizeof value, file) == 0) return fail();
    // The coefficient of a symbol is the character code of the value's first byte, not a written
    // number: "A" gives 65, and "e" (101) is refused. Without the unsigned cast, bytes above 127
    // could turn negative and pass the test.
    const int code = static_cast<unsigned char>(value[0]);
    if (code > 100) {
      align_ini::OutOfRange("Read symbol coefficient table");
      return fail();
    }
    co_TagInfo.push_back({key, static_cast<int16_t>(code), 0, ct_Tag::kSymbol, 0});
  }
  i_TablesLoaded = 1;
  return 1;
}

int16_t ct_AlignTable::FindTag(const char* name, int16_t type) const {
  for (size_t i = 0; i < co_TagInfo.size(); ++i)
    if (co_TagInfo[i].i_Type == type && co_TagInfo[i].s_Name == name) return static_cast<int16_t>(i + 1);
  return 0;
}

// The first entry in table order wins, not the longest: if "ab" stands before "abc", the text
// "abcd" gives "ab" and length 2. When nothing matches, length is left untouched.
int16_t ct_AlignTable::FindTagAt(const char* text, int16_t& length) const {
  for (size_t i = 0; i < co_TagInfo.size(); ++i) {
    const std::string& name = co_TagInfo[i].s_Name;
    if (!name.empty() && std::strncmp(text, name.c_str(), name.size()) == 0) {
      length = static_cast<int16_t>(name.size());
      return static_cast<int16_t>(i + 1);
    }
  }
  return 0;
}

// The reference points into the vector, so it must not be kept across another LoadTagTables or a
// Reset.
const ct_Tag& ct_AlignTable::GetTag(int16_t n) const {
  KB_REQUIRE(n >= 1 && static_cast<size_t>(n) <= co_TagInfo.size(), kb::mod::AlignTable, 402);
  return co_TagInfo[static_cast<size_t>(n - 1)];
}

int16_t ct_AlignTable::TagCoefficient(int16_t n) const {
  KB_REQUIRE(b_IsLoaded && n >= 1 && static_cast<size_t>(n) <= co_TagInfo.size(), kb::mod::AlignTable, 380);
  const ct_Tag& tag = co_TagInfo[static_cast<size_t>(n - 1)];
  // The group importance is a percentage that scales the tag's own coefficient, rounded down: 55
  // in a group of importance 50 gives 27. The importances come from the options, hence the
  // b_IsLoaded requirement.
  if (tag.i_Group >= 1 && tag.i_Group <= kGroups)
    return static_cast<int16_t>(tag.i_Coefficient * ai_Groups[tag.i_Group - 1] / 100);
  return tag.i_Coefficient;
}

int16_t ct_AlignTable::IsAttrEnd(char c) const {
  return c != '\0' && s_AttrEnd.find(c) != std::string::npos ? 1 : 0;
}
