// The reader and writer of the record files: what counts as damaged, what
// a sound file gives, and that a failed write keeps the last good file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "dusmora_test_support.h"
#include "platform/dusmora/record_fields.h"
#include "platform/dusmora/record_file.h"

using dusmora::RecordFile;

TEST(RecordFile, DamagedFilesNameTheirFirstBadLine) {
  // A line of -1 stands for damage that belongs to the file as a whole and not to one of its
  // lines.
  struct Case {
    const char* what;
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"a NUL byte", std::string("[A]\nk=v\0x\n", 10), -1},
      {"an entry before any section", "; note\nk=v\n[A]\n", 2},
      {"a line without '='", "[A]\nk=v\njust words\n", 3},
      {"a section not closed", "[A]\n[B\n", 2},
      {"an empty section name", "[ ]\n", 1},
      {"an entry without a name", "[A]\n=v\n", 2},
      {"a carriage return inside a line", "[A]\nk=a\rb\n", 2},
      {"an over-long line", "[A]\nk=" + std::string(dusmora::kMaxRecordLineBytes, 'x') + "\n", 2},
      {"a file too large", "[A]\n" + std::string(dusmora::kMaxRecordFileBytes, '\n'), -1},
  };
  for (const Case& c : cases) {
    const RecordFile file = RecordFile::Parse(c.bytes);
    EXPECT_TRUE(file.Damaged()) << c.what;
    EXPECT_EQ(file.ErrorLine(), c.line) << c.what;
    EXPECT_FALSE(file.Error().empty()) << c.what;
    // Nothing read before the bad line is handed out. In the third case "[A]" and "k=v" are sound,
    // yet the sections are empty.
    EXPECT_TRUE(file.Sections().empty()) << c.what;
  }
}

TEST(RecordFile, SoundFilesAsAUserWritesThem) {
  // The text starts with a UTF-8 byte order mark, which must be skipped for the first line to
  // count as a comment. Blanks around a section line and around keys and values go as well.
  const std::string bytes =
      "\xEF\xBB\xBF; a comment\r\n"
      "  [Profile]  \r\n"
      "Language = GER \r\n"
      "language=FRA\r\n"  // a repeated key: the first holds
      "\r\n"
      "[profile]\n"        // the same section again: its entries join
      "Code=de\n"
      "Empty=\n"
      "[Other]\n"
      "Key=a=b\r\r\n"  // carriage returns at a line's end all go
      "Last=1";        // no line end at the end
  const RecordFile file = RecordFile::Parse(bytes);
  ASSERT_FALSE(file.Damaged()) << file.Error();
  // Three section lines but two sections, because "[Profile]" and "[profile]" are one.
  ASSERT_EQ(file.Sections().size(), 2u);
  ASSERT_NE(file.Find("PROFILE", "LANGUAGE"), nullptr);
  EXPECT_EQ(file.Find("profile", "language")->value, "GER");
  EXPECT_EQ(file.Find("profile", "language")->line, 3);
  EXPECT_EQ(file.Find("Profile", "Code")->value, "de");
  EXPECT_EQ(file.Find("Profile", "Empty")->value, "");
  // Only the first '=' parts key from value; a later one belongs to the value.
  EXPECT_EQ(file.Find("Other", "Key")->value, "a=b");
  EXPECT_EQ(file.Find("Other", "Last")->value, "1");
  EXPECT_EQ(file.Find("Other", "Missing"), nullptr);
  EXPECT_EQ(file.Find("Missing", "Key"), nullptr);
}

TEST(RecordFile, SetRefusesWhatWouldNotReadBack) {
  RecordFile file;
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    bool ok;
  };
  // Each refused text would change its meaning on reading: a line end starts a new line, '=' in a
  // key moves the split, a leading ';' or '[' makes the entry a comment or a section, ']' closes
  // the section name early, and outer blanks are trimmed.
  const Case cases[] = {
      {"A", "k", "plain value", true},       {"A", "k", "", true},
      {"A", "k", "two\nlines", false},       {"A", "k=x", "v", false},
      {"A", ";k", "v", false},               {"A", "[k", "v", false},
      {"A]", "k", "v", false},               {"", "k", "v", false},
      {"A", "", "v", false},                 {"A", "k", " padded ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file.Set(c.section, c.key, c.value), c.ok) << c.key << "=" << c.value;
  // What was set reads back the same through the text.
  file.Set("B", "Name", "x;y [z]");
  // The same characters are harmless inside a value, as "x;y [z]" shows.
  const RecordFile again = RecordFile::Parse(file.Text());
  ASSERT_FALSE(again.Damaged());
  // The last accepted value was the empty one, so the refused calls for the same key left it as it
  // was.
  EXPECT_EQ(again.Find("A", "k")->value, "");
  EXPECT_EQ(again.Find("B", "Name")->value, "x;y [z]");
}

TEST(RecordFile, NumbersAndColoursAreChecked) {
  struct Case {
    const char* text;
    int64_t min, max;
    bool ok;
    int64_t value;
  };
  // Both limits and the whole text are checked, so "1x" is not read as 1. The last text has twenty
  // digits, more than 64 bits hold, and must be refused instead of wrapping into the range.
  const Case numbers[] = {
      {"12", 0, 100, true, 12},   {"-5", -10, 10, true, -5}, {"+7", 0, 9, true, 7},
      {"101", 0, 100, false, 0},  {"", 0, 9, false, 0},      {"1x", 0, 9, false, 0},
      {"-", 0, 9, false, 0},      {"99999999999999999999", 0, 9, false, 0},
  };
  for (const Case& c : numbers) {
    int64_t v = 0;
    EXPECT_EQ(dusmora::ParseNumber(c.text, c.min, c.max, v), c.ok) << c.text;
    // The number is compared only after success; what a refused text leaves in it is not fixed
    // here.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  COLORREF color = 0;
  EXPECT_TRUE(dusmora::ParseColor("1, 2,3", color));
  EXPECT_EQ(color, RGB(1, 2, 3));
  // A colour needs exactly three parts, each from 0 to 255.
  for (const char* bad : {"1,2", "1,2,3,4", "256,0,0", "a,b,c", ""}) EXPECT_FALSE(dusmora::ParseColor(bad, color)) << bad;
  EXPECT_EQ(dusmora::ColorText(RGB(10, 20, 30)), "10,20,30");
}

TEST(RecordFile, ASafeWriteReplacesWholeOrNotAtAll) {
  const std::string dir = dusmoratest::MakeTempDir("safe_write");
  const std::string path = dir + "profile.std";
  ASSERT_TRUE(dusmora::WriteFileSafely(path, "first"));
  ASSERT_TRUE(dusmora::WriteFileSafely(path, "second"));
  EXPECT_EQ(dusmoratest::ReadFile(path), "second");
  // A directory that refuses new files: the write fails and the old copy stays.
  ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
  if (access(dir.c_str(), W_OK) != 0) {  // not so when the tests run with every right
    EXPECT_FALSE(dusmora::WriteFileSafely(path, "third"));
    EXPECT_EQ(dusmoratest::ReadFile(path), "second");
  }
  // The rights come back before the next steps, which have to create an entry here and in the end
  // delete the directory.
  chmod(dir.c_str(), 0700);
  // A target that is a directory cannot be replaced; no temporary is left.
  std::filesystem::create_directory(dir + "folder");
  EXPECT_FALSE(dusmora::WriteFileSafely(dir + "folder", "x"));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != "" ? 1 : 0;
  // The two entries are profile.std and folder; a third would be a temporary file left by the
  // failed write.
  EXPECT_EQ(entries, 2);
  // Missing parent directories make the write fail; they are not created.
  EXPECT_FALSE(dusmora::WriteFileSafely(dir + "no/such/dir/file", "x"));
  std::filesystem::remove_all(dir);
}

TEST(RecordFile, ReadingWholeFiles) {
  const std::string dir = dusmoratest::MakeTempDir("read_whole");
  std::string bytes;
  EXPECT_EQ(dusmora::ReadWholeFile(dir + "missing", bytes), dusmora::ReadStatus::kMissing);
  // A directory exists, so it is reported as unreadable and not as missing.
  EXPECT_EQ(dusmora::ReadWholeFile(dir, bytes), dusmora::ReadStatus::kUnreadable);
  dusmoratest::WriteFile(dir + "big", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100. The refused file leaves
  // no part of itself in the buffer.
  EXPECT_EQ(dusmora::ReadWholeFile(dir + "big", bytes, 99), dusmora::ReadStatus::kTooLarge);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(dusmora::ReadWholeFile(dir + "big", bytes, 100), dusmora::ReadStatus::kRead);
  EXPECT_EQ(bytes.size(), 100u);
  std::filesystem::remove_all(dir);
}
