// The program-directory data shipped in sample/setup, checked against the
// rules of the programs that read each file, so that a fresh program
// directory starts without a broken file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dusmora_test_support.h"
#include "kelbrin/regexpr.h"
#include "platform/dusmora/record_file.h"
#include "platform/win/kernel_profile.h"

namespace {

// The path is built from __FILE__, so the tests read sample/setup of the source tree and need no
// copy beside the program. lexically_normal folds the three "../" steps by text alone, without
// asking the disk. If the compiler was given a relative path, the result depends on the working
// directory.
std::string Shipped(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "../../../sample/setup" / name).lexically_normal().string();
}

// Splits at LF and drops one CR before it, so "a\r\n\r\nb" gives "a", "" and "b". Empty lines are
// kept because the dictionary test needs them as section ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The npos test has to come first: on a blank string substr(npos) would throw. For " ab " the
// first kept character is at 1 and the last at 2, which gives a length of 2.
std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

// Takes each rule apart from the left: three digits, then the pattern. "1 0 1 abc" leaves flags 1,
// 0, 1 and the pattern "abc"; the blanks between the parts are optional, since the rest is trimmed
// before each step.
TEST(ShippedSetup, TagRulesAreThreeFlagsAndAPatternThatCompiles) {
  int rules = 0;
  for (const std::string& raw : Lines(dusmoratest::ReadFile(Shipped("tagtest.ini")))) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    std::string rest = line;
    int flags[3] = {};
    for (int& flag : flags) {
      rest = Trim(rest);
      ASSERT_TRUE(!rest.empty() && (rest[0] == '0' || rest[0] == '1')) << line;
      flag = rest[0] - '0';
      rest.erase(0, 1);
    }
    rest = Trim(rest);
    ASSERT_FALSE(rest.empty()) << line;
    // The text is compiled just for rules whose first flag is 1. The second flag goes to the
    // constructor, and the third is checked for being 0 or 1 and then not used.
    if (flags[0] == 1) {
      ct_RegExpr expr(rest.c_str(), flags[1], 0);
      EXPECT_EQ(expr.i_Valid, 1) << line;
    }
    ++rules;
  }
  // A lower bound, so that a file which is empty or has nothing but comments cannot pass by
  // skipping the loop body.
  EXPECT_GE(rules, 15);
}

TEST(ShippedSetup, AlignmentSettingsReadAsTheAlignmentReadsThem) {
  const std::string file = Shipped("align.ini");
  // The default -1 comes back as a huge unsigned number, so a missing file or key fails here too.
  EXPECT_EQ(GetPrivateProfileInt("Confirmation", "Probability", -1, file.c_str()), 60u);
  for (int n = 1; n <= 8; ++n) {
    // The default 999 lies above the limit of 100, so a missing TypeN key is a failure and not a
    // silent zero.
    const UINT importance = GetPrivateProfileInt("GroupImportance", ("Type" + std::to_string(n)).c_str(), 999, file.c_str());
    EXPECT_LE(importance, 100u) << n;
  }
  for (const char* format : {"HTML", "RTF"}) {
    for (const char* kind : {"CodeWords - ", "Markers - "}) {
      const std::string section = std::string(kind) + format;
      char keys[4096] = {};
      // With a null key the call lists the names of the section's keys, each ended by a NUL and
      // the list by one more. "ab\0c\0\0" is walked at offsets 0 and 3, and the NUL at 5 ends the
      // loop.
      GetPrivateProfileString(section.c_str(), nullptr, "", keys, sizeof keys, file.c_str());
      for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
        char value[128] = {};
        GetPrivateProfileString(section.c_str(), key, "0 0 0", value, sizeof value, file.c_str());
        int coefficient = -1, relevant = -1, group = -1;
        // All three numbers must be present, but the range check below leaves out the middle one.
        ASSERT_EQ(std::sscanf(value, "%d %d %d", &coefficient, &relevant, &group), 3) << section << " " << key;
        EXPECT_TRUE(coefficient >= 0 && coefficient <= 100 && group >= 0 && group <= 8) << section << " " << key;
      }
    }
    const std::string symbols = std::string("Symbols - ") + format;
    char keys[4096] = {};
    GetPrivateProfileString(symbols.c_str(), nullptr, "", keys, sizeof keys, file.c_str());
    for (const char* key = keys; *key != '\0'; key += std::strlen(key) + 1) {
      char value[128] = {};
      // An empty value would end the load of the whole table.
      EXPECT_GT(GetPrivateProfileString(symbols.c_str(), key, " ", value, sizeof value, file.c_str()), 0) << key;
    }
  }
}

TEST(ShippedSetup, TheAlignmentDictionaryKeepsItsGrammar) {
  const std::vector<std::string> lines = Lines(dusmoratest::ReadFile(Shipped("align.dct")));
  bool inSection = false;
  int sections = 0;
  std::vector<std::string> codes;
  // A two-state reader: outside a section, empty lines and ';' lines are skipped and a heading
  // opens one; inside, an empty line or a leading blank closes it. A ';' line inside a section is
  // therefore checked as an entry.
  for (const std::string& line : lines) {
    if (!inSection) {
      if (line.empty() || line[0] == ';') continue;
      ASSERT_EQ(line[0], '[') << line;
      ASSERT_TRUE(line.size() > 1 && (line[1] == 'T' || line[1] == 'S')) << line;
      inSection = true;
      ++sections;
      continue;
    }
    if (line.empty() || line[0] == ' ') {
      inSection = false;
      continue;
    }
    const std::string code = line.substr(0, 3);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    // Terms in double quotes, each shorter than 63 characters.
    std::size_t at = 3;
    int terms = 0;
    // Each round starts behind the last closing quote. In `abc "x" "yz"` the quotes at 4 and 6
    // give a length of 1, then those at 8 and 11 give 2. An entry without quotes leaves the count
    // at 0 and fails below.
    while ((at = line.find('"', at)) != std::string::npos) {
      const std::size_t end = line.find('"', at + 1);
      ASSERT_NE(end, std::string::npos) << line;
      EXPECT_LT(end - at - 1, 63u) << line;
      EXPECT_GT(end - at - 1, 0u) << line;
      at = end + 1;
      ++terms;
    }
    EXPECT_TRUE(terms >= 1 && terms <= 3) << line;
  }
  EXPECT_GE(sections, 6);
  EXPECT_LE(codes.size(), 15u);
}

TEST(ShippedSetup, TheMacroFileHasMacrosThenAutoText) {
  const std::vector<std::string> lines = Lines(dusmoratest::ReadFile(Shipped("macros.std")));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "[Macros]");
  int macros = 0, autotext = 0;
  bool inAutoText = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == "[AutoText]") {
      inAutoText = true;
      continue;
    }
    // Lines without '=' count for neither part, so blank lines and remarks do not disturb the
    // totals.
    if (lines[i].find('=') == std::string::npos) continue;
    ++(inAutoText ? autotext : macros);
  }
  EXPECT_EQ(macros, 3);
  EXPECT_EQ(autotext, 2);
}

TEST(ShippedSetup, TheSamplePairHasTheSameSegmentsOnBothSides) {
  ct_RegExpr marker("\xAB[0-9]+[!\xAB\xBB]*\xBB", 0, 0);
  ASSERT_EQ(marker.i_Valid, 1);
  std::vector<int> counts;
  for (const char* name : {"SAMPLE.PRJ/MANUAL.DEU", "SAMPLE.PRJ/MANUAL.ENG"}) {
    const std::string text = dusmoratest::ReadFile(Shipped(name));
    ASSERT_FALSE(text.empty()) << name;
    int found = 0;
    for (int pos = 0;;) {
      unsigned len = 0;
      // Search moves pos to the match and sets len; a negative pos means no further match. Going
      // on at pos + len keeps a marker from being counted twice: one at 10 with length 4 continues
      // at 14.
      marker.Search(text.c_str(), pos, len, 1);
      if (pos < 0) break;
      ++found;
      pos += static_cast<int>(len);
    }
    counts.push_back(found);
  }
  // The fixed number also catches a marker lost on both sides, which a comparison of the two
  // counts alone would let through.
  EXPECT_EQ(counts, (std::vector<int>{63, 63}));
}

TEST(ShippedSetup, EveryRecordFileOfTheSetupIsSound) {
  for (const char* name : {"profile.std", "default.PRJ/project.ini", "SAMPLE.PRJ/project.ini", "vandelix.ini", "align.ini"}) {
    const dusmora::RecordFile file = dusmora::RecordFile::Parse(dusmoratest::ReadFile(Shipped(name)));
    EXPECT_FALSE(file.Damaged()) << name << ": " << file.Error() << " at line " << file.ErrorLine();
  }
}
