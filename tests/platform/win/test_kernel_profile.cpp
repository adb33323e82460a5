/*
 * Checks reading and writing of INI files through the private profile functions. Put and Contents
 * handle the raw bytes of the file, while Get, List and Write go through the functions under test,
 * so a test can compare both what is read and what lies on disk. The cases cover defaults, number
 * parsing, lists of names, edits that spare the other lines, and writes that must be refused. Each
 * test has its own directory, which also lets it count the files left behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/kernel_profile.h"

namespace {

namespace fs = std::filesystem;

// SetUp sets the file's path but does not create the file: a test that skips Put begins without
// one.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    p_Dir = fs::path(::testing::TempDir()) / ("corvane_profile_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(p_Dir);
    fs::create_directories(p_Dir);
    s_File = (p_Dir / "align.ini").string();
  }
  void TearDown() override { fs::remove_all(p_Dir); }

  // Binary mode keeps carriage returns as given. The temporary stream closes at the end of the
  // statement, so the text is on disk before the next call reads it.
  void Put(const std::string& text) { std::ofstream(s_File, std::ios::binary) << text; }
  std::string Contents() const {
    std::ifstream in(s_File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The default "-" stands for a missing entry and so tells it from one that is present but empty.
  // The returned count must match the text up to its terminator, also when the text was cut.
  std::string Get(LPCSTR section, LPCSTR key, LPCSTR def = "-", int size = 128) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1, 'x');
    const int n = GetPrivateProfileString(section, key, def, buffer.data(), size, s_File.c_str());
    EXPECT_EQ(static_cast<size_t>(n), std::string(buffer.data()).size());
    return buffer.data();
  }
  // A null key asks for the key names of a section, a null section for the section names. Every
  // name ends in a zero byte, so the result is built from the returned count; stopping at the
  // first zero would keep one name. One more zero must follow the last name.
  std::string List(LPCSTR section, int size = 4096) {
    std::vector<char> buffer(static_cast<size_t>(size), 'x');
    const int n = GetPrivateProfileString(section, nullptr, "ignored", buffer.data(), size, s_File.c_str());
    EXPECT_EQ(buffer[static_cast<size_t>(n)], '\0');
    return std::string(buffer.data(), static_cast<size_t>(n));
  }
  BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, s_File.c_str());
  }
  size_t FilesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(p_Dir), {})); }

  fs::path p_Dir{};
  std::string s_File{};
};

constexpr char kSample[] =
    "; options of the aligner\r\n"
    "[Confirmation]\r\n"
    "Probability = 75\r\n"
    "AllSteps=0\r\n"
    "  [ Options ]  \r\n"
    "EnableDict=1\r\n"
    "Empty=\r\n"
    ";EnableMove=1\r\n"
    "no equals sign\r\n"
    "[LCoeff]\r\n"
    "Equals=  50  \r\n"
    "Negative=-7\r\n"
    "Big=70000\r\n"
    "Text=12abc\r\n"
    "NoDigits=abc\r\n"
    "Long=123456789\r\n"
    "[Confirmation]\r\n"
    "Probability=99\r\n";

TEST_F(Profile, ReadsValuesAndDefaults) {
  Put(kSample);
  struct Case {
    LPCSTR section, key, def;
    int size;
    const char* expected;
  };
  // The size includes the terminator: 6 leaves room for "12345", 4 for "def", so a default is cut
  // like a value. A null default reads as empty text.
  const Case cases[] = {
      {"Confirmation", "Probability", "60", 128, "75"},  // the first section of a name wins
      {"CONFIRMATION", "probability", "60", 128, "75"},
      {"Options", "EnableDict", "0", 128, "1"},
      {"Options", "Empty", "x", 128, ""},
      {"Options", "EnableMove", "0", 128, "0"},  // commented out
      {"Options", "no equals sign", "d", 128, "d"},
      {"LCoeff", "Equals", "", 128, "50"},
      {"LCoeff", "Long", "", 6, "12345"},  // cut to the buffer
      {"LCoeff", "Missing", nullptr, 128, ""},
      {"Nowhere", "Equals", "dflt", 128, "dflt"},
      {"Nowhere", "Equals", "default text", 4, "def"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key, c.def, c.size), c.expected) << c.key;

  struct IntCase {
    LPCSTR key;
    int def;
    UINT expected;
  };
  // The result is the low 16 bits of the number: -7 becomes 0x10000 - 7 = 0xFFF9, and 70000
  // becomes 70000 - 65536 = 4464. Parsing stops at the first character that is no digit, so
  // "12abc" gives 12 and "abc" gives 0. The default of 9 is not used there, because the key
  // exists.
  const IntCase ints[] = {
      {"Equals", 0, 50},     {"Negative", 0, 0xFFF9}, {"Big", 0, 70000 & 0xFFFF}, {"Text", 0, 12},
      {"NoDigits", 9, 0},    {"Missing", 60, 60},
  };
  for (const auto& c : ints)
    EXPECT_EQ(GetPrivateProfileInt("LCoeff", c.key, c.def, s_File.c_str()), c.expected) << c.key;

  const std::string missing = (p_Dir / "none.ini").string();
  EXPECT_EQ(GetPrivateProfileInt("LCoeff", "Equals", 3, missing.c_str()), 3u);
}

TEST_F(Profile, ListsKeysAndSectionsAsWritten) {
  Put(kSample);
  using namespace std::string_literals;
  // The commented line and the line without '=' are no keys, while a key with an empty value is
  // listed.
  EXPECT_EQ(List("options"), "EnableDict\0Empty\0"s);
  // A section written twice is listed twice, although lookups use its first entry.
  EXPECT_EQ(List(nullptr), "Confirmation\0Options\0LCoeff\0Confirmation\0"s);
  EXPECT_EQ(List("Nowhere"), "");
  // Only whole names fit: "Equals\0Negative\0" needs 16 bytes and the end 1.
  EXPECT_EQ(List("LCoeff", 17), "Equals\0Negative\0"s);
  // One byte short, the second name is left out whole: 7 bytes for "Equals" with its zero, and 1
  // for the end.
  EXPECT_EQ(List("LCoeff", 16), "Equals\0"s);
  EXPECT_EQ(List("LCoeff", 2), "");
}

TEST_F(Profile, WritesKeepTheRestOfTheFile) {
  Put("; kept\n[Options]\nEnableDict=1\n\n[LCoeff]\nEquals=50\n");
  struct Step {
    LPCSTR section, key, value;
    const char* file;  // afterwards
  };
  // The steps build on one another: the file expected after one is the input of the next, so their
  // order matters. A new key goes above the blank line that closes its section, a new section is
  // set off by a blank line, and a removed section takes its blank line along. The file's own
  // spelling of a name stays, and blanks around a new key are dropped. Removing what is not there
  // succeeds and changes nothing.
  const Step steps[] = {
      {"options", "EnableDict", "0", "; kept\n[Options]\nEnableDict=0\n\n[LCoeff]\nEquals=50\n"},
      {"Options", "UseStat", "1", "; kept\n[Options]\nEnableDict=0\nUseStat=1\n\n[LCoeff]\nEquals=50\n"},
      {"GroupImportance", " Type1 ", "100",
       "; kept\n[Options]\nEnableDict=0\nUseStat=1\n\n[LCoeff]\nEquals=50\n\n[GroupImportance]\nType1=100\n"},
      {"Options", "enabledict", nullptr,
       "; kept\n[Options]\nUseStat=1\n\n[LCoeff]\nEquals=50\n\n[GroupImportance]\nType1=100\n"},
      {"LCoeff", nullptr, nullptr, "; kept\n[Options]\nUseStat=1\n\n[GroupImportance]\nType1=100\n"},
      {"Nowhere", nullptr, nullptr, "; kept\n[Options]\nUseStat=1\n\n[GroupImportance]\nType1=100\n"},
      {"Nowhere", "Key", nullptr, "; kept\n[Options]\nUseStat=1\n\n[GroupImportance]\nType1=100\n"},
  };
  for (const auto& s : steps) {
    EXPECT_TRUE(Write(s.section, s.key, s.value));
    EXPECT_EQ(Contents(), s.file) << (s.key ? s.key : "(section)");
  }
  EXPECT_EQ(Get("GroupImportance", "TYPE1"), "100");
  EXPECT_EQ(FilesInDir(), 1u);  // no temporary file left behind
}

// A write changes the line it writes and no other: lines keep the bytes
// that ended them (a value's own carriage returns included), and a file's
// last line without a line feed gets one only when lines follow it.
TEST_F(Profile, AWriteLeavesEveryOtherLineByteForByte) {
  struct Case {
    const char* before;
    LPCSTR section, key, value;
    const char* after;
    LPCSTR probeSection, probeKey;  // a value the write must not change
  };
  // In the first case the last line has two carriage returns and no line feed. A bare line feed is
  // added before the new line; "\r\n" would put a third carriage return on the old one. New lines
  // end as the file's lines do, "\r\n" after a "[S]\r\n" header, and a replaced line keeps its own
  // ending.
  const Case cases[] = {
      {"[S]\nk=v\r\r", "S", "x", "1", "[S]\nk=v\r\r\nx=1\n", "S", "k"},
      {"[S]\nk=v\r\r", "T", "y", "2", "[S]\nk=v\r\r\n\n[T]\ny=2\n", "S", "k"},
      {"[S]\nk=v\r\r", "S", "k", "w", "[S]\nk=w\r", "S", "none"},
      {"[S]\r\nk=v\r\r", "S", "x", "1", "[S]\r\nk=v\r\r\nx=1\r\n", "S", "k"},
      {"[S]\na=1\r\r\nb=2\n", "S", "b", nullptr, "[S]\na=1\r\r\n", "S", "a"},
      {"[S]\r\na=1\nb=2\r\n", "S", "b", "3", "[S]\r\na=1\nb=3\r\n", "S", "a"},
      {"[S]\nk= v \t\r\n[T]\nz=1", "T", "z", "2", "[S]\nk= v \t\r\n[T]\nz=2", "S", "k"},
      {"[S]\nk=v\r\n[T]\nz=1\n", "T", nullptr, nullptr, "[S]\nk=v\r\n", "S", "k"},
  };
  for (const auto& c : cases) {
    // PrintToString escapes control characters, so a failure shows which line ends the case had.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.before)));
    Put(c.before);
    // Read before the write, to compare with the same lookup afterwards.
    const std::string probe = Get(c.probeSection, c.probeKey);
    EXPECT_TRUE(Write(c.section, c.key, c.value));
    EXPECT_EQ(Contents(), c.after);
    EXPECT_EQ(Get(c.probeSection, c.probeKey), probe);
  }
}

TEST_F(Profile, NewFileAndItsLineEnds) {
  // The file does not exist yet: the first write creates it, with "\r\n" as its line end.
  EXPECT_TRUE(Write("Confirmation", "Probability", "60"));
  EXPECT_TRUE(Write("Confirmation", "Join", "0"));
  EXPECT_EQ(Contents(), "[Confirmation]\r\nProbability=60\r\nJoin=0\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Confirmation", "Probability", 1, s_File.c_str()), 60u);
  // A value may hold '=', ';' and blanks inside; the outer blanks go.
  EXPECT_TRUE(Write("Confirmation", "AttrEnd", "  ;= >  "));
  EXPECT_EQ(Get("Confirmation", "AttrEnd"), ";= >");
}

// A key or section written twice reads as its first entry: removing it
// removes every entry, so that it reads as missing.
TEST_F(Profile, RemovingAKeyOrSectionWrittenTwiceRemovesEveryEntry) {
  Put("[A]\nk=1\nx=0\nK=2\n[B]\nk=3\n[a]\nk=4\n");
  EXPECT_TRUE(Write("A", "k", nullptr));
  EXPECT_EQ(Get("A", "k"), "-");
  // Keys match without regard to case, so K goes with k. The later [a] keeps its k=4, yet the
  // lookup above finds nothing, because it ends with the first section of that name.
  EXPECT_EQ(Contents(), "[A]\nx=0\n[B]\nk=3\n[a]\nk=4\n");
  EXPECT_TRUE(Write("a", nullptr, nullptr));
  EXPECT_EQ(Get("A", "x"), "-");
  EXPECT_EQ(Get("A", "k"), "-");
  EXPECT_EQ(Contents(), "[B]\nk=3\n");
}

TEST_F(Profile, RefusedWritesChangeNothing) {
  Put("[Options]\nEnableDict=1\n");
  ::chmod(s_File.c_str(), 0640);
  struct Case {
    LPCSTR section, key, value;
  };
  // These names would read back as something else: '=' would end the key early, a leading ';' or
  // '[' would make a comment or a header, and ']' would close the section name. A line break in a
  // value would add lines of its own, here a whole new section.
  const Case cases[] = {
      {"Options", "EnableDict", "1\n[Evil]"}, {"Options", "A=B", "1"},   {"Options", ";Key", "1"},
      {"Options", "[Key", "1"},               {"Options", "", "1"},      {"Opt]ions", "Key", "1"},
      {"", "Key", "1"},                       {"Op\rtions", "Key", "1"}, {"Options", "Ke\ny", "1"},
  };
  for (const auto& c : cases) EXPECT_FALSE(Write(c.section, c.key, c.value)) << c.key;
  EXPECT_FALSE(WritePrivateProfileString("Options", "Key", "1", nullptr));
  EXPECT_EQ(Contents(), "[Options]\nEnableDict=1\n");

  // A change keeps the file's permissions.
  EXPECT_TRUE(Write("Options", "EnableDict", "0"));
  // Where a write replaces the file with a new one, the mode has to be carried over, or the 0640
  // set above would be lost.
  struct stat st {};
  ASSERT_EQ(::stat(s_File.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Profile, FailedWriteLeavesNoTrace) {
  const std::string inMissingDir = (p_Dir / "missing" / "align.ini").string();
  EXPECT_FALSE(WritePrivateProfileString("Options", "Key", "1", inMissingDir.c_str()));
  // A directory where the file should be: the new file cannot replace it.
  const fs::path blocked = p_Dir / "blocked.ini";
  fs::create_directory(blocked);
  EXPECT_FALSE(WritePrivateProfileString("Options", "Key", "1", blocked.c_str()));
  // The one entry is blocked.ini itself: the missing directory was not created and no temporary
  // file remains.
  EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
