/*
 * Checks the reads, writes and skips of ct_TextFile against files whose bytes the tests lay down
 * themselves. Tables give the expected text, delimiter flag and position for chosen edge cases, in
 * text mode, which drops carriage returns on reading and adds them on writing, and in binary mode,
 * which leaves the bytes alone. Random texts are judged by a model instead: ReadByTheRules works
 * out a delimited read over a plain string, and StringByTheRules builds the string read from it.
 * The model needs the same window size as the file object, because the place where a window ends
 * can decide whether a delimiter is found.
 */
#include "kelbrin/textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "internal_error.h"
#include "kelbrin/textfile_walk.h"

namespace {

using Text = ct_TextFile::Text;

class TextFileTest : public FileFixture {
 protected:
  // A file with the bytes, opened read-only in the given mode.
  void OpenWith(ct_TextFile& f, const std::string& bytes, int textMode) {
    PutFile(Path("in.txt"), bytes);
    // The mode is set before the open because the open already loads the first window, and a NUL
    // byte there fails the file in text mode but not in binary mode.
    f.SetTextMode(textMode);
    f.Assign(Path("in.txt").c_str());
    f.Open(1);
    // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
    // with a file that is not usable.
    ASSERT_EQ(f.GetStatus(), 1);
  }
  // Collects characters until a read yields NUL, which is what a read at the end of the file
  // leaves. A NUL byte inside a binary file would stop it too, so use it on texts without one.
  std::string ReadChars(ct_TextFile& f) {
    std::string got;
    for (char c = 0; f.Read(c), c != '\0';) got += c;
    return got;
  }
};

TEST_F(TextFileTest, CharacterReadsDropCarriageReturnsInTextModeOnly) {
  ct_TextFile text;
  OpenWith(text, "a\r\nb\r\r", 1);
  EXPECT_EQ(text.Look(), 'a');
  EXPECT_EQ(ReadChars(text), "a\nb");
  EXPECT_TRUE(text.Eof());  // the trailing returns were passed
  EXPECT_EQ(text.GetPos(), 6);
  // The variable starts as something other than NUL to show that a read at the end really stores a
  // NUL and does not just leave the argument as it was.
  char c = 'x';
  text.Read(c);
  EXPECT_EQ(c, '\0');
  EXPECT_EQ(text.Look(), '\0');
  EXPECT_EQ(text.GetPos(), 6);
  text.Close();

  ct_TextFile binary;
  OpenWith(binary, "a\r\nb\r\r", 0);
  EXPECT_EQ(ReadChars(binary), "a\r\nb\r\r");
  unsigned char u = 1;
  binary.Read(u);
  EXPECT_EQ(u, 0);
}

TEST_F(TextFileTest, WritesPutLineFeedsAsCarriageReturnLineFeed) {
  const Text abc("a\n\nbc");
  struct Case {
    const char* what;
    std::function<void(ct_TextFile&)> write;
    const char* text;
    const char* binary;
  };
  // The two expected columns are the file's bytes in text and in binary mode. A count is taken
  // over the source characters before any are added: two characters of "x\ny" are x and the line
  // feed, which become three bytes in text mode, and the end character follows them. An end
  // character of NUL writes nothing.
  const std::vector<Case> cases = {
      {"char", [](ct_TextFile& f) { f.Write('\n'); }, "\r\n", "\n"},
      {"unsigned char", [](ct_TextFile& f) { f.Write(static_cast<unsigned char>('\n')); }, "\r\n", "\n"},
      {"string and end", [](ct_TextFile& f) { f.Write("x\ny", '\n'); }, "x\r\ny\r\n", "x\ny\n"},
      {"counted, end tab", [](ct_TextFile& f) { f.Write("x\ny", 2u, '\t'); }, "x\r\n\t", "x\n\t"},
      {"no end", [](ct_TextFile& f) { f.Write("\n", '\0'); }, "\r\n", "\n"},
      {"empty", [](ct_TextFile& f) { f.Write("", '\0'); }, "", ""},
      {"gStr", [&](ct_TextFile& f) { f.Write(abc, ';'); }, "a\r\n\r\nbc;", "a\n\nbc;"},
      {"gStr counted", [&](ct_TextFile& f) { f.Write(abc, 2u, '\0'); }, "a\r\n", "a\n"},
      {"number", [](ct_TextFile& f) { f.Write(int32_t{-2147483647 - 1}); }, "-2147483648", "-2147483648"},
  };
  for (const Case& k : cases) {
    for (int mode : {1, 0}) {
      SCOPED_TRACE(std::string(k.what) + (mode ? " text" : " binary"));
      ct_TextFile f;
      f.SetTextMode(mode);
      f.Assign(Path("out.txt").c_str());
      f.OpenNew();
      k.write(f);
      // The file is closed before its bytes are compared, since written bytes can still sit in the
      // window until it is written back.
      f.Close();
      ASSERT_EQ(f.GetStatus(), 1);
      EXPECT_EQ(FileBytes(Path("out.txt")), mode ? k.text : k.binary);
    }
  }
}

TEST_F(TextFileTest, ANulByteFailsTheWindowThatHoldsIt) {
  std::string early = "line\n";
  // Appended as a single character, because a C string literal would be taken only up to its first
  // NUL.
  early += '\0';
  ct_TextFile first;
  PutFile(Path("early.txt"), early);
  first.Assign(Path("early.txt").c_str());
  first.Open(1);
  EXPECT_EQ(first.GetStatus(), 0);  // the first window is loaded by the open
  // An open that fails on its first window still leaves the file open with status 0; it is
  // ClearError that closes it.
  EXPECT_TRUE(first.IsOpen());
  first.ClearError();
  EXPECT_FALSE(first.IsOpen());

  std::string late(5000, 'x');
  // Offset 4500 lies in the second window, which starts at 4096, so the open succeeds and the
  // failure comes later. The 4096th read takes the byte at 4095, the last of the first window, and
  // moves on into the second one at once; that is why the count stops there and not at 4500.
  late[4500] = '\0';
  ct_TextFile second;
  OpenWith(second, late, 1);
  char c = 0;
  int n = 0;
  while (second.GetStatus() == 1 && !second.Eof()) {
    second.Read(c);
    ++n;
  }
  EXPECT_EQ(n, 4096);  // the read that loads the second window fails
  EXPECT_EQ(second.GetStatus(), 0);
  second.ClearError();

  ct_TextFile binary;
  OpenWith(binary, late, 0);
  // The seek goes straight to the NUL, into the window that text mode refused above.
  binary.Seek(4500);
  EXPECT_EQ(binary.GetStatus(), 1);
}

TEST_F(TextFileTest, ALineReadThatMeetsANulInALaterWindowFailsCleanly) {
  BufferSizeScope small(16);
  // With 16-byte windows the NUL at offset 54 falls in the window from 48 to 63. The first four
  // lines end at offset 44 and can be read whole; the fifth crosses offset 48 and meets the
  // failure in the middle of a line.
  std::string bytes = "[Fmt]\nFirst=1 <a>\nSecond=1 <bb>\nThird=1 <c>\nFourth=1 <";
  bytes += '\0';
  bytes += "d>\n";
  for (int textMode : {1, 0}) {
    ct_TextFile f;
    OpenWith(f, bytes, textMode);
    char line[64];
    int lines = 0;
    while (f.GetStatus() == 1 && !f.Eof()) {
      f.Read(line, sizeof line, '\n', 0);
      ++lines;
    }
    // Text mode refuses the NUL; binary mode reads it as a byte.
    EXPECT_EQ(f.GetStatus(), textMode ? 0 : 1) << "text mode " << textMode;
    EXPECT_GE(lines, 4);
    f.ClearError();
  }
}

TEST_F(TextFileTest, AFailedStepEndsAWriteWithoutFurtherSteps) {
  ct_TextFile f;
  // Writing to this Linux device fails for lack of space, though opening it works, so the error
  // first shows when a window is written back.
  f.Assign("/dev/full");
  f.Open(0);
  ASSERT_EQ(f.GetStatus(), 1);
  std::string lines;
  // Gives 15000 bytes, more than three windows of 4096, so the write has further windows to go
  // when the first write-back fails.
  for (int i = 0; i < 1000; ++i) lines += "a line of text\n";
  f.Write(lines.c_str(), '\n');  // the write-back of the first full window fails
  EXPECT_EQ(f.GetStatus(), 0);
  f.ClearError();
}

// One delimited read from the start of a file. With countAll 0, len is the size of the buffer with
// its closing NUL, and dropped carriage returns cost nothing. With countAll 1, len is a number of
// file bytes, returns included, and the buffer needs one byte more for the NUL.
struct DelimCase {
  const char* what;
  std::string bytes;
  int textMode;
  int32_t len;
  int countAll;
  char delim;
  std::string stored;
  int found;
  int64_t pos;
};

TEST_F(TextFileTest, DelimitedReadIntoABuffer) {
  // One byte short of a 4096-byte window, so the next byte appended is the last of the first
  // window and the one after it begins the second.
  const std::string window(4095, 'w');
  const std::vector<DelimCase> cases = {
      {"buffer size limits", "0123456789abcdefghij", 1, 10, 0, '\n', "012345678", 0, 9},
      {"byte count limits", "0123456789abcdefghij", 1, 10, 1, '\n', "0123456789", 0, 10},
      {"line end", "ab\r\ncd", 1, 10, 0, '\n', "ab", 1, 4},
      {"line end, binary", "ab\r\ncd", 0, 10, 0, '\n', "ab\r", 1, 4},
      {"returns counted", "a\rb\rc,d", 1, 3, 1, ',', "ab", 0, 3},
      {"returns free", "a\rb\rc,d", 1, 3, 0, ',', "ab", 0, 4},
      {"exact fit, returns before the delimiter", "abc\r\r,x", 1, 4, 0, ',', "abc", 1, 6},
      {"exact fit, byte count", "abc,x", 1, 3, 1, ',', "abc", 1, 4},
      {"empty file", "", 1, 5, 0, ',', "", 0, 0},
      {"delimiter first", ",rest", 1, 5, 0, ',', "", 1, 1},
      {"no delimiter", "abc", 1, 10, 0, ',', "abc", 0, 3},
      {"delimiter in the next window", window + "x,y", 1, 5000, 1, ',', window + "x", 1, 4097},
      {"return at the window end", window + "\r\nz", 1, 5000, 0, '\n', window, 1, 4097},
  };
  for (const DelimCase& k : cases) {
    SCOPED_TRACE(k.what);
    ct_TextFile f;
    OpenWith(f, k.bytes, k.textMode);
    // One byte larger than len: the closing NUL may need it when all bytes are counted, and
    // otherwise it is a marker that has to stay untouched.
    std::string buf(static_cast<size_t>(k.len) + 1, '#');
    f.Read(buf.data(), k.len, k.delim, k.countAll);
    EXPECT_EQ(std::string(buf.c_str()), k.stored);
    EXPECT_EQ(f.DelimFound(), k.found);
    EXPECT_EQ(f.GetPos(), k.pos);
    if (!k.countAll) {
      EXPECT_EQ(buf[static_cast<size_t>(k.len)], '#');  // never past len bytes
    }
  }
}

// The delimited read as its rules state it, over a whole string with windows
// of w bytes: a piece is the rest of a window cut before the first delimiter.
struct Taken {
  std::string stored;
  int found = 0;
  size_t pos = 0;
};
Taken ReadByTheRules(const std::string& f, size_t pos, size_t w, bool text, int32_t len, char delim,
                     bool countAll) {
  Taken r;
  // Room for what may still be taken: file bytes when all are counted, else stored characters,
  // with one place kept for the closing NUL. A len of 1 without counting therefore leaves room 0,
  // and the read takes nothing, not even a delimiter that comes first.
  int64_t room = countAll ? len : len - 1;
  bool delimInPiece = false;
  while (pos < f.size() && room > 0) {
    // The end of the window that holds pos, cut at the end of the text: with w 16 and pos 20 it is
    // 32.
    const size_t windowEnd = std::min((pos / w + 1) * w, f.size());
    size_t piece = windowEnd - pos;
    const size_t d = f.find(delim, pos);
    // When the delimiter is missing, find returns npos, which is larger than any window end, so
    // the test fails without a case of its own.
    if (d < windowEnd) {
      piece = d - pos;
      delimInPiece = true;
    }
    size_t taken = 0;
    if (text) {
      for (; taken < piece; ++taken) {
        if (f[pos + taken] == '\r') {
          // A counted return uses up room like a stored character, and with none left the read
          // stops before it. The decrement then leaves room at -1, which still ends the outer
          // loop. Uncounted returns are passed even when room is 0, so "abc\r\r,x" with len 4
          // still gets to its delimiter.
          if (countAll && room-- == 0) break;
          continue;
        }
        if (room == 0) break;
        r.stored += f[pos + taken];
        --room;
      }
    } else {
      taken = std::min<size_t>(piece, static_cast<size_t>(room));
      r.stored += f.substr(pos, taken);
      room -= static_cast<int64_t>(taken);
    }
    pos += taken;
    if (delimInPiece) break;
  }
  // A delimiter in the piece counts only if the read got as far as it. One that begins the next
  // window is not seen once room is used up: with w 16, 16 counted bytes from offset 0 and a comma
  // at 16, the read stops at 16 with found 0. In the same window it would be taken.
  r.found = delimInPiece && pos < f.size() && f[pos] == delim;
  r.pos = pos + r.found;
  return r;
}

TEST_F(TextFileTest, DelimitedReadsFollowTheRulesOnRandomTexts) {
  BufferSizeScope small(16);
  // The fixed seed repeats the same texts and reads on every run, so the round and position in a
  // failure message lead back to the same case.
  std::mt19937 rng(1221);
  const char alphabet[] = "ab\r\n,";
  const char delims[] = {'\n', ',', '\r'};
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 80, 'a');
    for (char& c : bytes) c = alphabet[rng() % 5];
    const bool text = rng() % 4 != 0;
    ct_TextFile f;
    OpenWith(f, bytes, text);
    size_t pos = 0;
    while (pos < bytes.size()) {
      const auto len = static_cast<int32_t>(1 + rng() % 30);
      const char delim = delims[rng() % 3];
      const bool countAll = rng() % 2 != 0;
      const Taken want = ReadByTheRules(bytes, pos, 16, text, len, delim, countAll);
      std::string buf(static_cast<size_t>(len) + 1, '#');
      f.Read(buf.data(), len, delim, countAll);
      ASSERT_EQ(buf.c_str(), want.stored) << "round " << round << " at " << pos;
      ASSERT_EQ(f.DelimFound(), want.found) << "round " << round << " at " << pos;
      ASSERT_EQ(f.GetPos(), static_cast<int64_t>(want.pos)) << "round " << round << " at " << pos;
      pos = want.pos;
      if (f.GetPos() == static_cast<int64_t>(pos) && pos < bytes.size() && rng() % 2 == 0) {
        f.Seek(static_cast<int64_t>(++pos));  // also go on after reads that took nothing
      }
    }
  }
}

TEST_F(TextFileTest, StringReadTakesLinesOfAnyLengthInPieces) {
  std::string first(4000, 'f');
  std::string second;
  // Each run of 100 letters is followed by a lone return, so the line has 3030 file bytes but 3000
  // characters. The last run has i = 29, and 29 % 26 = 3 makes it the letter d.
  for (int i = 0; i < 30; ++i) second += std::string(100, static_cast<char>('a' + i % 26)) + "\r";
  ct_TextFile f;
  OpenWith(f, first + "\r\n" + second + "\nlast", 1);
  Text s;
  f.Read(s, 5000, '\n');
  EXPECT_EQ(s.GetLen(), 4000u);
  EXPECT_EQ(f.DelimFound(), 1);
  f.Read(s, 5000, '\n');
  EXPECT_EQ(s.GetLen(), 3000u);  // 3000 characters, 30 returns dropped
  EXPECT_EQ(std::string(s.GetStr()).substr(2990), std::string(10, 'd'));
  EXPECT_EQ(f.DelimFound(), 1);
  f.Read(s, 5000, '\n');
  EXPECT_STREQ(s.GetStr(), "last");
  EXPECT_EQ(f.DelimFound(), 0);
  EXPECT_TRUE(f.Eof());
}

TEST_F(TextFileTest, StringReadStopsAtItsMaximum) {
  struct Case {
    const char* bytes;
    int32_t max;
    const char* stored;
    int found;
    int64_t pos;
  };
  // The maximum counts file bytes. In "ab\r\r\nc" a maximum of 4 covers both letters and both
  // returns, and the line feed right behind is still taken, giving position 5; a maximum of 3
  // stops before the second return, where no delimiter follows.
  const std::vector<Case> cases = {
      {"abcdefgh\n", 5, "abcde", 0, 5},
      {"abc\nd", 3, "abc", 1, 4},  // the delimiter is taken beyond the maximum
      {"ab\r\r\nc", 4, "ab", 1, 5},  // returns count against the maximum
      {"ab\r\r\nc", 3, "ab", 0, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bytes);
    ct_TextFile f;
    OpenWith(f, k.bytes, 1);
    // The old content shows that the read replaces the string and does not append to it.
    Text s("old");
    f.Read(s, k.max, '\n');
    EXPECT_STREQ(s.GetStr(), k.stored);
    EXPECT_EQ(f.DelimFound(), k.found);
    EXPECT_EQ(f.GetPos(), k.pos);
  }
}

// The string read is defined by delimited reads of at most 1023 file bytes
// each, appended one after the other: whatever way it is made, it must
// leave the same string, flag, position and status.
TEST_F(TextFileTest, StringReadsLeaveWhatReadsInPiecesOf1023Leave) {
  for (const unsigned window : {16u, 4096u}) {
    BufferSizeScope size(window);
    std::mt19937 rng(2027 + window);
    const char alphabet[] = "abc\r\n,";
    for (int round = 0; round < 200; ++round) {
      std::string bytes(rng() % 9000, 'a');
      // About one byte in fifty is a return, line feed or comma, the last three of the alphabet;
      // the rest are letters. That makes many lines long enough to need several pieces.
      for (char& c : bytes) c = rng() % 50 == 0 ? alphabet[3 + rng() % 3] : alphabet[rng() % 3];
      if (rng() % 4 == 0 && !bytes.empty()) bytes[rng() % bytes.size()] = '\0';
      PutFile(Path("in.txt"), bytes);
      ct_TextFile f, model;
      // Two objects read the same file side by side, one with string reads and one with the pieces
      // that define them, and have to stay in step from read to read.
      for (ct_TextFile* file : {&f, &model}) {
        file->Assign(Path("in.txt").c_str());
        file->Open(1);
      }
      if (f.GetStatus() != 1) continue;  // a NUL in the first window
      while (f.GetStatus() == 1 && !f.Eof()) {
        const int32_t maxima[] = {1, 5, 1022, 1023, 1024, 2047, 5000, 0x7FFF};
        int32_t max = maxima[rng() % 8];
        const char delim = rng() % 3 == 0 ? ',' : '\n';
        Text got;
        f.Read(got, max, delim);
        std::string want;
        char piece[1024];
        for (;;) {
          const int64_t before = model.GetPos();
          model.Read(piece, max < 1023 ? max : 1023, delim, 1);
          want += piece;
          if (model.GetStatus() != 1 || model.DelimFound()) break;
          // Takes off the file bytes the piece used, dropped returns included. A maximum of 5000
          // with no delimiter goes in four pieces of 1023 and a last one of 908.
          max -= static_cast<int32_t>(model.GetPos() - before);
          if (model.Eof() || max <= 0) break;
        }
        // Compared before the status, so a read that fails part way must also leave the same
        // partial string. After a failure the flag and position are not compared.
        ASSERT_EQ(std::string(got.GetStr()), want) << "round " << round;
        ASSERT_EQ(f.GetStatus(), model.GetStatus()) << "round " << round;
        if (f.GetStatus() != 1) break;
        ASSERT_EQ(f.DelimFound(), model.DelimFound()) << "round " << round;
        ASSERT_EQ(f.GetPos(), model.GetPos()) << "round " << round;
      }
      f.ClearError();
      model.ClearError();
    }
  }
}

// The string read as its rules state it: delimited reads of at most 1023
// file bytes, counting returns, appended until the delimiter, the end or
// the maximum.
Taken StringByTheRules(const std::string& f, size_t pos, size_t w, int32_t max, char delim) {
  Taken r;
  r.pos = pos;
  for (;;) {
    const Taken piece = ReadByTheRules(f, r.pos, w, true, std::min<int32_t>(max, 1023), delim, true);
    r.stored += piece.stored;
    // If the delimiter was found, piece.pos is already behind it and max can drop to -1; that does
    // no harm, as found ends the loop below.
    max -= static_cast<int32_t>(piece.pos - r.pos);
    r.pos = piece.pos;
    r.found = piece.found;
    if (r.found || r.pos == f.size() || max <= 0) return r;
  }
}

// Where a text-mode read of the bytes fails: the start of the first window
// that holds a NUL (the end of the bytes when none does).
size_t FirstNulWindow(const std::string& f, size_t w) {
  const size_t nul = f.find('\0');
  // Rounds down to the start of the window: 4500 / 4096 * 4096 is 4096. Without a NUL the result
  // is one more than the size, since a good read may end exactly at the size and must not be taken
  // for a failing one.
  return nul == std::string::npos ? f.size() + 1 : nul / w * w;
}

// Texts of the shapes that meet the window's edges: lines across the
// boundaries of the 4096-byte window and of the larger reads behind it, a
// carriage return as a window's last byte with its line feed in the next,
// lines longer than a window, runs of returns, a last line without its end.
std::string WindowEdgeText(std::mt19937& rng) {
  std::string f;
  // A third of the texts have 70000 bytes, enough to pass the last boundary at 65536; the others
  // may be as short as one byte.
  const size_t size = rng() % 3 == 0 ? 70000 : 1 + rng() % 40000;
  while (f.size() < size) {
    const unsigned shape = rng() % 10;
    size_t len = rng() % 200;
    if (shape == 0) len = 4000 + rng() % 9000;
    for (size_t i = 0; i < len; ++i) f += static_cast<char>('a' + rng() % 26);
    if (shape == 1) f += ",";
    if (shape == 2) f += "\r\r\r";
    if (shape == 3) f += "\rx";
    f += shape == 4 ? "\n" : "\r\n";
  }
  // Cuts the last line wherever the size falls, so a text may end inside a line or between a
  // return and its line feed.
  f.resize(size);
  // Line ends astride the boundaries.
  for (const size_t edge : {4096u, 8192u, 32768u, 65536u}) {
    if (edge + 1 < f.size() && rng() % 2 == 0) {
      f[edge - 1] = '\r';
      f[edge] = '\n';
    }
  }
  if (f.size() > 4096 && rng() % 6 == 0) f[4096 + rng() % (f.size() - 4096)] = '\0';  // a later window
  return f;
}

// The search of the reads for every processor, and the one for the widest
// vectors this processor has.
class BaseVectorsScope {
 public:
  // Keeps the value UseBaseVectors returns and hands it back in the destructor, so a failed ASSERT
  // that leaves the test early does not carry the setting into later tests.
  explicit BaseVectorsScope(bool on) : b_Saved(kb::textwalk::UseBaseVectors(on)) {}
  ~BaseVectorsScope() { kb::textwalk::UseBaseVectors(b_Saved); }
  BaseVectorsScope(const BaseVectorsScope&) = delete;
  BaseVectorsScope& operator=(const BaseVectorsScope&) = delete;

 private:
  bool b_Saved = false;
};

TEST_F(TextFileTest, ReadsFollowTheRulesAcrossTheWindowsOfLargeTexts) {
  for (const bool base : {false, true}) {
    SCOPED_TRACE(base ? "base vectors" : "widest vectors");
    const BaseVectorsScope vectors(base);
    const size_t w = ct_BinFile::GetBufferSize();
    // Seeded anew in each pass, so both vector settings get the same texts and the same reads.
    std::mt19937 rng(4096);
    const int32_t lengths[] = {1, 2, 31, 33, 100, 1024, 4097, 65536};
    const char delims[] = {'\n', '\n', ',', '\r', '\0'};
    for (int round = 0; round < 60; ++round) {
      const std::string bytes = WindowEdgeText(rng);
      const size_t fails = FirstNulWindow(bytes, w);
      ct_TextFile f;
      OpenWith(f, bytes, 1);
      // The longest read counts 65536 bytes and puts its NUL at index 65536 at most; index 65537
      // holds the marker.
      std::string buf(65537 + 1, '#');
      Text s("old");
      size_t pos = 0;
      while (f.GetStatus() == 1 && pos < bytes.size()) {
        const int32_t len = lengths[rng() % 8];
        const char delim = delims[rng() % 5];
        Taken want;
        const bool asString = rng() % 2 == 0;
        if (asString) {
          want = StringByTheRules(bytes, pos, w, len, delim);
          f.Read(s, len, delim);
        } else {
          const bool countAll = rng() % 2 != 0;
          want = ReadByTheRules(bytes, pos, w, true, len, delim, countAll);
          // The buffer holds len + 1 bytes when all are counted, else len.
          const size_t end = static_cast<size_t>(len) + (countAll ? 1 : 0);
          // Set again before each read, because an earlier, longer read may have written over this
          // place.
          buf[end] = '#';
          f.Read(buf.data(), len, delim, countAll);
          ASSERT_EQ(buf[end], '#') << "round " << round << " at " << pos;
        }
        const std::string got = asString ? std::string(s.GetStr()) : std::string(buf.c_str());
        const std::string where = "round " + std::to_string(round) + " at " + std::to_string(pos);
        // Reaching the window with the NUL fails the read there, with what was
        // read before it.
        if (want.pos >= fails) {
          ASSERT_EQ(f.GetStatus(), 0) << where;
          // The rules do not say how much a failed read leaves, so what was got only has to be the
          // beginning of the expected text.
          ASSERT_EQ(got, want.stored.substr(0, got.size())) << where;
          break;
        }
        ASSERT_EQ(f.GetStatus(), 1) << where;
        ASSERT_EQ(got, want.stored) << where;
        ASSERT_EQ(f.DelimFound(), want.found) << where;
        ASSERT_EQ(f.GetPos(), static_cast<int64_t>(want.pos)) << where;
        pos = want.pos;
      }
      f.ClearError();
    }
  }
}

TEST_F(TextFileTest, LinesAtTheWindowsEdgesReadWhole) {
  const std::string a4095(4095, 'a');
  const std::string x4000(4000, 'x');
  const std::string y136(136, 'y');
  // Behind the three bytes of "p\r\n" this line puts its return at offset 32767 and its line feed
  // at 32768.
  const std::string q32764(32764, 'q');
  const std::string long9000 = Pattern(9000);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;  // every line but the last ends with its line feed
    int lastFound;
  };
  const std::vector<Case> cases = {
      {"CR ends a window, LF begins the next", a4095 + "\r\nb", {a4095, "b"}, 0},
      {"a line across the window's end", x4000 + y136 + "\r\nz\r\n", {x4000 + y136, "z"}, 1},
      {"CR and LF astride the larger reads", "p\r\n" + q32764 + "\r\nr", {"p", q32764, "r"}, 0},
      {"a line longer than a window, returns inside", long9000 + "\r" + long9000 + "\r\n", {long9000 + long9000}, 1},
      {"the last line without its end", "one\r\ntwo", {"one", "two"}, 0},
      {"a return without its line feed at the end", "one\r\ntwo\r", {"one", "two"}, 0},
      {"line feeds only", "one\n\ntwo\n", {"one", "", "two"}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ct_TextFile f;
    OpenWith(f, k.bytes, 1);
    for (size_t i = 0; i < k.lines.size(); ++i) {
      Text s;
      // The maximum of 32767 also counts returns; the longest line, 32764 characters and its
      // return, still fits in one read.
      f.Read(s, 0x7FFF, '\n');
      ASSERT_EQ(f.GetStatus(), 1);
      EXPECT_EQ(std::string(s.GetStr()), k.lines[i]) << "line " << i;
      EXPECT_EQ(f.DelimFound(), i + 1 < k.lines.size() ? 1 : k.lastFound) << "line " << i;
    }
    EXPECT_TRUE(f.Eof());
  }
}

TEST_F(TextFileTest, SkipMovesOverTheSet) {
  ct_TextFile text;
  OpenWith(text, " \t\r\n \r\nword  ", 1);
  // The set has no carriage return, yet the skip gets over those at offsets 2 and 5, since text
  // mode drops them, and stops at the w at 7. The binary file below stops at its first return.
  text.Skip(" \t\n");
  EXPECT_EQ(text.Look(), 'w');
  EXPECT_EQ(text.GetPos(), 7);
  text.Seek(11);
  text.Skip(" ");
  EXPECT_TRUE(text.Eof());
  text.Close();

  ct_TextFile binary;
  OpenWith(binary, " \t\r\nword", 0);
  binary.Skip(" \t\n");
  EXPECT_EQ(binary.Look(), '\r');
}

TEST_F(TextFileTest, MisuseIsAnInternalError) {
  ct_TextFile closed;
  ct_TextFile f;
  f.Assign(Path("m.txt").c_str());
  f.OpenNew();
  char buf[8] = {};
  Text s;
  const Text ab("ab");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* code;
  };
  // Both a bad length and a closed file give a delimited read the same code. The empty write shows
  // that a closed file is refused even when there is nothing to write.
  const std::vector<Case> cases = {
      {"skip nothing", [&] { f.Skip(""); }, "TEXTFILE C58"},
      {"skip null", [&] { f.Skip(nullptr); }, "TEXTFILE C58"},
      {"read length 0", [&] { f.Read(buf, 0, ',', 0); }, "TEXTFILE C138"},
      {"read closed", [&] { closed.Read(buf, 8, ',', 1); }, "TEXTFILE C138"},
      {"string read maximum 0", [&] { f.Read(s, 0, '\n'); }, "TEXTFILE C138"},
      {"count past the text", [&] { f.Write("ab", 3u, '\0'); }, "TEXTFILE C264"},
      {"count past the string", [&] { f.Write(ab, 3u, '\0'); }, "TEXTFILE C344"},
      {"look closed", [&] { closed.Look(); }, "BINFILE C211"},
      {"write closed", [&] { closed.Write('\n'); }, "BINFILE C371"},
      {"empty write closed", [&] { closed.Write("", '\0'); }, "BINFILE C447"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_ASSERT_CODE(k.call(), k.code);
  }
}

// A suite of its own without the fixture: googletest runs suites whose names end in DeathTest
// before the others, and the file is opened inside the statement that is expected to end the
// program.
TEST(TextFileDeathTest, SkipWithoutCharactersEndsTheProgram) {
  EXPECT_INTERNAL_ERROR(
      {
        ct_TextFile f;
        f.Assign("/dev/null");
        f.Open(1);
        f.Skip("");
      },
      "TEXTFILE C58");
}

}  // namespace
