/*
 * Checks that a file-backed and a string-backed text stream behave alike when read, written and
 * positioned through ct_TextStream, and pins down where they differ. The fixture builds a stream
 * of the wanted kind and the shared tests run the same steps over both. The two part at a
 * delimiter that stands right at a read's limit, and in the line ends a file holds on disk. The
 * string stream is then tested alone for writing in the middle of its text, and misuse of either
 * kind is matched against the code of the internal error it raises.
 */
#include "kelbrin/textstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "internal_error.h"
#include "kelbrin/strstream.h"

namespace {

using Text = ct_TextStream::Text;

enum class Kind { File, String };

const char* Name(Kind k) { return k == Kind::File ? "file stream" : "string stream"; }

// Both makers return the base type, so one test body serves both kinds; a cast is needed to reach
// what the string stream adds.
class TextStreamTest : public FileFixture {
 protected:
  // A stream of either kind over the text, at position 0; a file stream is
  // opened read-only.
  std::unique_ptr<ct_TextStream> Over(Kind kind, const std::string& text) {
    if (kind == Kind::String) return std::make_unique<ct_StrStream>(text.c_str());
    PutFile(Path("stream.txt"), text);
    auto file = std::make_unique<ct_FileStream>();
    file->co_File.Assign(Path("stream.txt").c_str());
    file->co_File.Open(1);
    // EXPECT does not leave the function, so after a failed open the stream is still returned and
    // the test goes on with it.
    EXPECT_EQ(file->GetStatus(), 1);
    return file;
  }
  // An empty stream to write into; a file stream creates its file.
  std::unique_ptr<ct_TextStream> Empty(Kind kind) {
    if (kind == Kind::String) return std::make_unique<ct_StrStream>();
    auto file = std::make_unique<ct_FileStream>();
    file->co_File.Assign(Path("written.txt").c_str());
    file->co_File.OpenNew();
    EXPECT_EQ(file->GetStatus(), 1);
    return file;
  }
};

// One delimited read and its outcome. The limit means two things: for a buffer it includes the
// terminating NUL, so 4 stores at most three characters, while for a gStr it counts characters, so
// 5 stores "abcde" of "abcdefgh".
struct DelimRead {
  const char* text;
  int64_t start;
  bool intoString;  // Read(gStr&, max, delim), else Read(buf, len, delim)
  int32_t limit;
  char delim;
  const char* stored;
  // found and pos hold the string stream's outcome; the test adjusts both for the file stream when
  // the flag below is set.
  int found;
  int64_t pos;
  // The delimiter follows a read that used its whole limit: the file stream
  // still takes it (and reports it), the string stream leaves it.
  bool fileTakesDelimiterAtLimit;
};

TEST_F(TextStreamTest, DelimitedReadsOverBothKinds) {
  // In "abc,d" with limit 4 the buffer is full after "abc", just before the comma: the string
  // stream stays at 3 with nothing found, the file stream goes to 4 and reports the comma. In
  // "abcdef,g" the next character is d, so both stay at 3. Limit 1 has room for the NUL alone, so
  // the position does not move.
  const std::vector<DelimRead> cases = {
      {"ab,cd", 0, false, 4, ',', "ab", 1, 3, false},
      {"abcdef,g", 0, false, 4, ',', "abc", 0, 3, false},
      {"abc,d", 0, false, 4, ',', "abc", 0, 3, true},
      {"", 0, false, 4, ',', "", 0, 0, false},
      {",x", 0, false, 4, ',', "", 1, 1, false},
      {"abc", 0, false, 10, ',', "abc", 0, 3, false},
      {"abc", 0, false, 1, ',', "", 0, 0, false},
      {"x;y;z", 2, false, 10, ';', "y", 1, 4, false},
      {"x;y;z", 5, false, 10, ';', "", 0, 5, false},
      {"one\ntwo", 0, true, 100, '\n', "one", 1, 4, false},
      {"abcdefgh\n", 0, true, 5, '\n', "abcde", 0, 5, false},
      {"abc\nd", 0, true, 3, '\n', "abc", 0, 3, true},
      {"tail", 0, true, 100, '\n', "tail", 0, 4, false},
      {"\n\n", 1, true, 100, '\n', "", 1, 2, false},
  };
  for (Kind kind : {Kind::File, Kind::String}) {
    for (const DelimRead& k : cases) {
      SCOPED_TRACE(std::string(Name(kind)) + " over '" + k.text + "' from " + std::to_string(k.start));
      auto s = Over(kind, k.text);
      s->Seek(k.start);
      std::string got;
      if (k.intoString) {
        // Filled beforehand, so that a read that stores nothing, such as the one between two
        // newlines, has to clear the old text.
        Text out("old");
        s->Read(out, k.limit, k.delim);
        got = out.GetStr();
      } else {
        // One byte more than the read is told of; the '#' in it shows whether the read wrote past
        // its limit.
        std::string buf(static_cast<size_t>(k.limit) + 1, '#');
        s->Read(buf.data(), k.limit, k.delim);
        EXPECT_EQ(buf[static_cast<size_t>(k.limit)], '#');  // len is the buffer's size
        got = buf.c_str();
      }
      const bool takes = kind == Kind::File && k.fileTakesDelimiterAtLimit;
      EXPECT_EQ(got, k.stored);
      EXPECT_EQ(s->DelimFound(), takes ? 1 : k.found);
      EXPECT_EQ(s->GetPos(), k.pos + (takes ? 1 : 0));
      // Reaching the end of the text without a delimiter is no error, so the status is 1 here too.
      EXPECT_EQ(s->GetStatus(), 1);
    }
  }
}

TEST_F(TextStreamTest, CharactersAndTheEndOverBothKinds) {
  for (Kind kind : {Kind::File, Kind::String}) {
    SCOPED_TRACE(Name(kind));
    auto s = Over(kind, "abc  \tz");
    EXPECT_EQ(s->GetSize(), 7);
    // Look does not advance; otherwise the first Read below would give b.
    EXPECT_EQ(s->Look(), 'a');
    std::string got;
    char c = 0;
    for (int i = 0; i < 3; ++i) {
      s->Read(c);
      got += c;
    }
    EXPECT_EQ(got, "abc");
    // From 3 this passes two spaces and a tab and stops before the z, at 6.
    s->Skip(" \t");
    EXPECT_EQ(s->GetPos(), 6);
    unsigned char u = 0;
    s->Read(u);
    EXPECT_EQ(u, 'z');
    EXPECT_TRUE(s->Eos());
    // At the end a read stores NUL and the position stays at 7, so Eos is what tells the end from
    // a character.
    s->Read(c);
    EXPECT_EQ(c, '\0');
    EXPECT_EQ(s->Look(), '\0');
    EXPECT_EQ(s->GetPos(), 7);
    // Counted from the current position: 7 - 5 = 2, where the c stands.
    s->SeekRel(-5);
    EXPECT_EQ(s->Look(), 'c');
    s->SeekEos();
    EXPECT_TRUE(s->Eos());
  }
}

TEST_F(TextStreamTest, WritesOverBothKinds) {
  for (Kind kind : {Kind::File, Kind::String}) {
    SCOPED_TRACE(Name(kind));
    auto s = Empty(kind);
    s->Write("one", '\n');
    s->Write(int32_t{-42});
    // The count takes x and the newline and drops y; the comma then follows. So the second line
    // ends after x and the third begins with the comma.
    s->Write(Text("x\ny"), 2u, ',');
    // A NUL as delimiter means that none is written.
    s->Write(Text("z"), '\0');
    s->Write('\n');
    s->Write("tail", 2u, '\0');
    s->Write(static_cast<unsigned char>('!'));
    ASSERT_EQ(s->GetStatus(), 1);
    s->Seek(0);
    Text line;
    s->Read(line, 100, '\n');
    EXPECT_STREQ(line.GetStr(), "one");
    EXPECT_EQ(s->DelimFound(), 1);
    s->Read(line, 100, '\n');
    EXPECT_STREQ(line.GetStr(), "-42x");
    s->Read(line, 100, '\n');
    EXPECT_STREQ(line.GetStr(), ",z");
    s->Read(line, 100, '\n');
    EXPECT_STREQ(line.GetStr(), "ta!");
    EXPECT_TRUE(s->Eos());
    if (kind == Kind::String) {
      EXPECT_STREQ(static_cast<ct_StrStream&>(*s).GetText().GetStr(), "one\n-42x\n,z\nta!");
    } else {
      s.reset();  // destroying the stream closes its file
      // The newline became CR LF on disk wherever it came from: a delimiter, the inside of a text
      // or a single character. The reads above returned the lines without the CR, so reading
      // undoes it.
      EXPECT_EQ(FileBytes(Path("written.txt")), "one\r\n-42x\r\n,z\r\nta!");
    }
  }
}

// A write replaces characters from the position on and lengthens the text just by what runs past
// its end. "XYZ" and ';' at 4 in "abcdef" replace e and f, add two characters and leave the
// position at 8.
TEST(StrStream, WritesOverwriteAndExtend) {
  struct Case {
    const char* text;
    unsigned pos;
    std::function<void(ct_StrStream&)> write;
    const char* result;
    int64_t posAfter;
  };
  // No terminator is put into the text: -12 over seven zeros leaves the last four standing, which
  // gives "-120000".
  const std::vector<Case> cases = {
      {"abc", 1, [](ct_StrStream& s) { s.Write('x'); }, "axc", 2},
      {"abc", 3, [](ct_StrStream& s) { s.Write('x'); }, "abcx", 4},
      {"abcdef", 4, [](ct_StrStream& s) { s.Write("XYZ", ';'); }, "abcdXYZ;", 8},
      {"abcdef", 1, [](ct_StrStream& s) { s.Write("XYZ", 2u, '\0'); }, "aXYdef", 3},
      {"0000000", 0, [](ct_StrStream& s) { s.Write(int32_t{-12}); }, "-120000", 3},
      {"", 0, [](ct_StrStream& s) { s.Write(Text("ab"), '\n'); }, "ab\n", 3},
      {"abc", 0, [](ct_StrStream& s) { s.Write(Text("XY"), 1u, '\0'); }, "Xbc", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.result);
    ct_StrStream s(k.text);
    s.Seek(k.pos);
    k.write(s);
    EXPECT_STREQ(s.GetText().GetStr(), k.result);
    EXPECT_EQ(s.GetPos(), k.posAfter);
  }
}

// The cases share one stream and run in order: the relative seek by -1 is misuse because the
// position is still 0 after the refused seeks before it.
TEST(StrStream, MisuseIsAnInternalError) {
  ct_StrStream s("abc");
  const Text ab("ab");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  // Position 3, the end of "abc", is allowed, so 4 is the first one refused; likewise a count of 3
  // is one more than "ab" holds.
  const std::vector<Case> cases = {
      {"seek before", [&] { s.Seek(-1); }, "SSTREAM C87"},
      {"seek past the end", [&] { s.Seek(4); }, "SSTREAM C87"},
      {"relative before", [&] { s.SeekRel(-1); }, "SSTREAM C97"},
      {"relative past the end", [&] { s.SeekRel(4); }, "SSTREAM C97"},
      {"relative overflow", [&] {
         // The step to 1 matters: 0 plus the largest int64_t still fits the type, 1 plus it
         // overflows.
         s.Seek(1);
         s.SeekRel(std::numeric_limits<int64_t>::max());
       }, "SSTREAM C97"},
      {"write NUL", [&] { s.Write('\0'); }, "SSTREAM C155"},
      {"write unsigned NUL", [&] { s.Write(static_cast<unsigned char>(0)); }, "SSTREAM C185"},
      {"count past the text", [&] { s.Write("ab", 3u, '\0'); }, "SSTREAM C256"},
      {"null text", [&] { s.Write(static_cast<const char*>(nullptr), '\0'); }, "SSTREAM C256"},
      {"count past the string", [&] { s.Write(ab, 3u, '\0'); }, "SSTREAM C321"},
      {"built from null", [] { ct_StrStream t(static_cast<const char*>(nullptr)); }, "UTIL/STR H56"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_ASSERT_CODE(k.call(), k.code);
  }
  EXPECT_STREQ(s.GetText().GetStr(), "abc");  // nothing was changed
}

TEST(StrStreamDeathTest, SeekPastTheEndEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        ct_StrStream s("abc");
        s.Seek(4);
      },
      "SSTREAM C87");
}

TEST_F(TextStreamTest, FileStreamMisuseIsTheFilesInternalError) {
  ct_FileStream closed;
  auto open = Over(Kind::File, "abc");
  char buf[4] = {};
  EXPECT_ASSERT_CODE(closed.GetPos(), "BINFILE C173");
  EXPECT_ASSERT_CODE(closed.Eos(), "BINFILE C211");
  EXPECT_ASSERT_CODE(closed.Read(buf, 4, ','), "TEXTFILE C138");
  // A length of 0 leaves no room even for the NUL; a length of 1 is accepted, as the table of
  // delimited reads shows.
  EXPECT_ASSERT_CODE(open->Read(buf, 0, ','), "TEXTFILE C138");
  EXPECT_ASSERT_CODE(open->SeekRel(std::numeric_limits<int64_t>::max()), "BINFILE C250");
  EXPECT_ASSERT_CODE(open->SeekRel(-1), "BINFILE C250");
}

}  // namespace
