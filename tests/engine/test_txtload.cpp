// The bulk load against the reader that takes a file segment by segment:
// on every kind of file, sound or damaged, both must leave the same text,
// the same attributes and states, the same marks and the same error.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/textmark.h"
#include "engine/txtfile.h"
#include "engine/txtformat.h"
#include "kelbrin/textstream.h"
#include "platform/dusmora/errorbox.h"
#include "txtfile_helpers.h"

namespace {

using engine::LoadPath;
using engine::MarkerKind;
using txttest::ScratchDir;
using txttest::WriteBytes;

// The result of one load. The codes are copied out because the recorder that collected them ends
// with LoadBy, while the text lives on for the comparison.
struct Loaded {
  std::unique_ptr<ct_TxtFile> text;
  std::vector<int> errors;
};

// How a file is to be read. The defaults are segmented text with pair markers, single-byte
// characters and tag expressions.
struct FileKind {
  int16_t segmented = 1;
  MarkerKind kind = MarkerKind::kPair;
  int16_t script = 0;  // 1: double-byte text (code page 932)
  bool tags = true;
};

// Opens the text, sets script and tags, and only then loads it by the path asked for. Both paths
// get the same setup, so a difference in the result comes from the load.
Loaded LoadBy(const std::string& path, const FileKind& k, LoadPath how) {
  dusmora::RecordingFileErrors shown;
  Loaded out;
  out.text = txttest::OpenText(path, k.segmented, k.kind);
  out.text->i_MainScript = k.script;
  // The texts made further down contain seal, valve, <b>, {7} and 0x1C K, so the expressions meet
  // matches as well as near misses in them.
  if (k.tags) {
    out.text->AddTagRegExpr(ct_RegExpr("seal", 1, 0));
    out.text->AddTagRegExpr(ct_RegExpr("<[!>]*>", 0, 0));
    out.text->AddTagRegExpr(ct_RegExpr("{[0-9]+}", 0, 0));
    // Alternatives take the regular expression's own search.
    out.text->AddTagRegExpr(ct_RegExpr("\x1CK|valve", 0, 0));
    out.text->AddTagRegExpr(ct_RegExpr("Valve", 0, 0));
  }
  out.text->Load(how);
  for (const auto& e : shown.shown) out.errors.push_back(e.code);
  return out;
}

// The characters followed by one attribute byte for each: a row of 5 characters gives 10 bytes.
// One string comparison thus covers text, attributes and length.
std::string RowImage(const ct_Row& row) {
  std::string image(row.GetText(), row.GetLen());
  image.append(reinterpret_cast<const char*>(row.GetAttrs()), row.GetLen());
  return image;
}

// Both texts alike in everything a load sets.
void ExpectSameText(const Loaded& bulk, const Loaded& ref) {
  const ct_TxtFile& a = *bulk.text;
  const ct_TxtFile& b = *ref.text;
  EXPECT_EQ(bulk.errors, ref.errors);
  EXPECT_EQ(a.u_CtrlMode, b.u_CtrlMode);
  EXPECT_EQ(a.u_ReadOnly, b.u_ReadOnly);
  EXPECT_EQ(a.u_OpenedReadOnly, b.u_OpenedReadOnly);
  EXPECT_EQ(a.u_Modified, b.u_Modified);
  EXPECT_EQ(a.o_UpdList.GetLen(), b.o_UpdList.GetLen());
  EXPECT_EQ(a.o_Marks.GetLen(), b.o_Marks.GetLen());
  EXPECT_EQ(a.o_LineStarts.GetLen(), b.o_LineStarts.GetLen());
  // The check on the lengths above doesn't end the function, so the loop is bounded by both lists.
  for (uint16_t i = 1; i <= a.o_LineStarts.GetLen() && i <= b.o_LineStarts.GetLen(); ++i)
    EXPECT_EQ(a.o_LineStarts[i].tp_Start, b.o_LineStarts[i].tp_Start);
  // Fatal, because the loop below uses the first text's count to index the rows of the second.
  ASSERT_EQ(a.GetSegCount(), b.GetSegCount());
  // The counter has 16 bits and needs a count below 65535, where the increment would wrap to 0.
  // The segment limit keeps it there: the longest text in these tests ends with 65526.
  for (uint16_t s = 1; s <= a.GetSegCount(); ++s) {
    const ct_Row& x = a.o_Rows[s];
    const ct_Row& y = b.o_Rows[s];
    // A fatal failure here leaves this function but not the test that called it. The long loops
    // below therefore ask HasFailure before they go on.
    ASSERT_EQ(RowImage(x), RowImage(y)) << "segment " << s;
    ASSERT_EQ(x.GetFlags(), y.GetFlags()) << "segment " << s;
    // Capacity is compared as well, so the bulk load has to give a row the same room to grow, not
    // just the same contents.
    ASSERT_EQ(x.GetCapacity(), y.GetCapacity()) << "segment " << s;
  }
}

// The bulk load with the 32-byte marker pass where the processor has one,
// and with the 16-byte pass every x86-64 has.
void ExpectBothLoadsAlike(const std::string& path, const FileKind& k) {
  // The reference doesn't depend on the marker pass, so it is loaded once and compared with both
  // bulk loads.
  const Loaded ref = LoadBy(path, k, LoadPath::kSegmentBySegment);
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "wide pass" : "16-byte pass");
    // The switch is shared by the whole process. The call returns the old setting, which is put
    // back right after the load so the next one starts from it.
    const bool before = engine::AllowWideMarkerPass(wide);
    const Loaded bulk = LoadBy(path, k, LoadPath::kBulk);
    engine::AllowWideMarkerPass(before);
    ExpectSameText(bulk, ref);
  }
}

// The kinds a file is read as: pair markers (control mode from the file's
// first byte), lines, notebook markers.
std::vector<FileKind> KindsToTry() {
  // The fields are segmented, kind, script and tags. Pair markers are tried with single-byte and
  // double-byte text, because the script can change what a byte such as 0xAB stands for.
  return {{1, MarkerKind::kPair, 0, true},
          {1, MarkerKind::kPair, 1, true},
          {0, MarkerKind::kLine, 0, false},
          {1, MarkerKind::kNotebook, 0, true}};
}

TEST(TxtLoad, TheFixturesLoadAlikeBothWays) {
  // The folder name is appended directly, so the path has to end in a slash.
  const std::string root = txttest::FixturePath("");
  for (const char* folder : {"pair", "ctrl"}) {
    DIR* dir = ::opendir((root + folder).c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = ::readdir(dir)) {
      // Copied at once, since the entry belongs to the directory stream and the next readdir may
      // overwrite it.
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      for (const FileKind& k : KindsToTry()) {
        SCOPED_TRACE(std::string(folder) + "/" + name + " segmented " + std::to_string(k.segmented));
        ExpectBothLoadsAlike(root + folder + "/" + name, k);
      }
    }
    ::closedir(dir);
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TxtLoad, EdgeFilesLoadAlikeBothWays) {
  // Built with an explicit length, as the literal alone would give an empty string.
  const std::string nul("\0", 1);
  // Many lengths put a byte at the start of a 4096-byte window. An opener and 8191 letters fill
  // 8192 bytes, two windows, so the next opener starts the third; 4103 + 3 + 32758 is 36864, nine
  // windows. In the NUL cases 4093 + 3, 4092 + 3 + 1 and 4094 + 2 all make 4096. The block of CRs
  // at the end holds 9000 times 31 letters, far more than one segment takes.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"one marker", "a\xAB" "1\xBB"},
      {"text behind the last marker", "A.\xAB" "1\xBB\r\n  "},
      {"lone opener", "x\xABy\xAB" "1\xBB z"},
      {"lone openers in a row", "x\xAB\xAB y \xAB" "1\xBB" "b\xAB" "2\xBB"},
      {"lone opener then CR", "x\xAB\ry\xAB" "1\xBB" "b\xAB" "2\xBB"},
      {"lone opener last", "x\xAB" "1\xBB" "y\xAB"},
      {"8190 bytes behind a lone opener", "x\xAB" + std::string(8190, 'y') + "\xAB" "1\xBB" "b\xAB" "2\xBB"},
      {"8191 bytes behind a lone opener", "x\xAB" + std::string(8191, 'y') + "\xAB" "1\xBB" "b\xAB" "2\xBB"},
      // Reads that use up their limit just before a window starts with
      // the delimiter: the reader does not see it.
      {"8191 bytes behind a lone opener, then a window",
       "\xAB" + std::string(8191, 'y') + "\xAB" "1\xBB" "b\xAB" "2\xBB"},
      {"marker rest of 8191 bytes, then a window", "\xAB" + std::string(8191, '1') + "\xBB" "b\xAB" "2\xBB"},
      {"32758 bytes before an opener, then a window",
       std::string(4103, 'a') + "\xAB" "1\xBB" + std::string(32758, 'b') + "\xAB" "2\xBB" "c\xAB" "3\xBB"},
      {"lone openers up to the segment limit",
       Repeat("\xAB" + std::string(8000, 'y'), 4) + std::string(750, 'z') + "\xAB" "1\xBB"},
      {"opener inside a marker", "a\xAB" "1\xAB" "2\xBB" "b\xAB" "3\xBB"},
      {"CR behind the opener", "a\xAB\r1\xBB" "b\xAB" "2\xBB"},
      {"CR inside the marker", "a\xAB" "1\r+\xBB" "b\xAB" "2\xBB"},
      {"LF inside the marker", "a\xAB" "1\n\xBB" "b\xAB" "2\xBB"},
      {"states",
       "a\xAB" "1!\xBB" "b\xAB" "2#\xBB" "c\xAB" "3?\xBB" "d\xAB" "4~\xBB" "e\xAB" "5+\xBB" "f\xAB" "6*\xBB"},
      {"runs and tags", "a \x9B" "b <i>c\x8B d {2}\xAB" "1\xBB\r\n\x9B open\xAB" "2\xBB"},
      {"control mode", "\x1D" "a\x1E" "1\x1F\xAB" "1\xBB\x1E" "2+\x1F" "c\x10x\x11"},
      {"closer before the opener", "a\xBB" "b\xAB" "1\xBB"},
      {"lines", "one\r\ntwo\rthree\nfour"},
      {"lines ending in CRs", "one\r\n\r\r"},
      {"segment of 32759 characters", std::string(32756, 'a') + "\xAB" "1\xBB" "b"},
      {"segment of 32760 characters", std::string(32757, 'a') + "\xAB" "1\xBB"},
      {"32757 bytes before the opener", std::string(32757, 'a') + "\xAB" "1\xBB"},
      {"32758 bytes before the opener with CRs", std::string(32754, 'a') + "\r\r\r\r\xAB" "1\xBB"},
      {"marker rest of 8190 bytes", "a\xAB" + std::string(8190, '1') + "\xBB"},
      {"marker rest of 8191 bytes", "a\xAB" + std::string(8191, '1') + "\xBB"},
      {"line of 32758 characters", std::string(32758, 'a') + "\r\nb"},
      {"line of 32758 bytes with CRs", std::string(32755, 'a') + "\r\r\ra\r\n"},
      {"line of 32759 characters", std::string(32759, 'a') + "\r\nb"},
      {"65525 segments", Repeat("\xAB" "1\xBB", 65524)},
      {"65526 segments", Repeat("\xAB" "1\xBB", 65525)},
      {"NUL in the first window", "abc" + nul + "\xAB" "1\xBB"},
      {"NUL in a later window", std::string(100, 'a') + "\xAB" "1\xBB" + std::string(9000, 'b') + nul + "x"},
      {"marker ending just before a NUL window", std::string(4093, 'a') + "\xAB" "1\xBB" + nul},
      {"marker ending two bytes before a NUL window", std::string(4092, 'a') + "\xAB" "1\xBB" "c" + nul},
      {"opener and CR before a NUL window", std::string(4094, 'x') + "\xAB\r" + nul},
      {"lone opener and CR before a NUL window", "a\xAB" "b" + std::string(4091, 'x') + "\xAB\r" + nul},
      {"only CRs behind the last line end", " \n\r"},
      {"9000 CRs in front of a marker", "a" + std::string(9000, '\r') + "b\xAB" "1\xBB" "c\xAB" "2\xBB"},
      {"CRs every 32 bytes for 9000 blocks",
       Repeat(std::string(31, 'x') + "\r", 9000) + "\xAB" "1\xBB" "c\xAB" "2\xBB"},
  };
  ScratchDir dir;
  for (const auto& [name, bytes] : files) {
    const std::string path = dir / "EDGE.DEU";
    WriteBytes(path, bytes);
    // The same bytes are read as every kind, also those they weren't made for: a file with pair
    // markers read as lines must still give equal texts both ways.
    for (const FileKind& k : KindsToTry()) {
      SCOPED_TRACE(std::string(name) + ", segmented " + std::to_string(k.segmented) + ", kind " +
                   std::to_string(static_cast<int>(k.kind)));
      ExpectBothLoadsAlike(path, k);
    }
  }
}

// The one pass reads 16 or 32 bytes at a time: an opener, a closer, a CR, a
// run opener or a tag's first byte just before, on and just behind the edge
// of a block, and markers whose rest holds a second opener, a CR or a run
// opener with a whole block of bytes behind them.
TEST(TxtLoad, BlockEdgesLoadAlikeBothWays) {
  // These are 21 bytes, enough to follow a 16-byte block.
  const std::string tail = " tail text behind\xAB" "99\xBB";
  std::vector<std::string> files;
  // Offsets around the multiples of 16 up to 64, which include the edges of 32-byte blocks.
  for (std::size_t at : {14u, 15u, 16u, 17u, 30u, 31u, 32u, 33u, 47u, 48u, 63u, 64u, 65u}) {
    for (const std::string extra : {"", "\r", "<b>", "\x9B" "r\x8B", "\x81\x40", "\xAB "}) {
      std::string s(at, 'w');
      // Overwrites the last letters instead of adding to them, so the opener stays at offset at.
      // With 16 and <b> there are 13 letters, the tag in bytes 13 to 15 and the opener on byte 16.
      s.replace(at > extra.size() ? at - extra.size() : 0, extra.size(), extra);
      s.resize(at);
      files.push_back(s + "\xAB" "1+\xBB" + tail);
      // The closer at the same distance behind the opener.
      files.push_back("a\xAB" + std::string(at, '7') + extra + "\xBB" + tail);
    }
  }
  // The tail is added twice to make 42 bytes, more than a 32-byte block, behind the marker under
  // test.
  for (const char* rest : {"1\xAB" "2", "12\r", "3\x9B", "4\r\r*", "5<b>"})
    files.push_back("a\xAB" + std::string(rest) + "\xBB" + tail + tail);
  ScratchDir dir;
  const std::string path = dir / "BLOCKS.DEU";
  // There are 161 files, each loaded three times for each of four kinds. The loop ends at the
  // first file that fails, so its trace isn't buried under later ones.
  for (std::size_t i = 0; i < files.size() && !HasFailure(); ++i) {
    WriteBytes(path, files[i]);
    for (const FileKind& k : KindsToTry()) {
      SCOPED_TRACE("file " + std::to_string(i) + ", segmented " + std::to_string(k.segmented) + ", script " +
                   std::to_string(k.script));
      ExpectBothLoadsAlike(path, k);
    }
  }
}

// Markers, line ends, tags, runs and double-byte characters across the edge
// between two large reads.
TEST(TxtLoad, ReadEdgesLoadAlikeBothWays) {
  // Reads of 65536 bytes bring the edge within reach of a small file. The old size is kept and set
  // again at the end, as the setting outlasts this test.
  const std::size_t window = engine::SetLoadWindow(1 << 16);
  const std::string pieces[] = {"\xAB" "12+\xBB", "\r\n", "<b>", "\x9B" "run\x8B", "\x81\x40\x8B\xAB", "\xAB\r"};
  ScratchDir dir;
  const std::string path = dir / "READS.DEU";
  for (const std::string& piece : pieces) {
    for (int shift = -4; shift <= 4 && !HasFailure(); ++shift) {
      // Plain segments up to the edge, then the piece across it.
      std::string s;
      // Filling stops with less than 200 bytes to go, and one round adds little more than 20. So
      // enough room remains for the letters below, and their unsigned count can't fall under zero.
      for (int n = 1; s.size() < (1u << 16) - 200; ++n) s += "word <i>x</i> w\xAB" + std::to_string(n) + "\xBB ";
      const std::size_t edge = std::size_t{1} << 16;
      // The piece starts at the edge plus shift minus half its length. The five bytes \xAB 1 2 +
      // \xBB with shift 0 start at 65534, so the first read ends behind the 1. Shift -4 puts the
      // piece wholly before the edge and shift 4 wholly behind it. The 8 added and taken off again
      // keeps the cast value from being negative.
      s.append(edge + static_cast<std::size_t>(shift + 8) - 8 - piece.size() / 2 - s.size(), 'v');
      s += piece + "after\xAB" "7\xBB" + "more\xAB" "8\xBB";
      WriteBytes(path, s);
      for (const FileKind& k : KindsToTry()) {
        SCOPED_TRACE("piece " + std::to_string(&piece - pieces) + ", shift " + std::to_string(shift) +
                     ", segmented " + std::to_string(k.segmented) + ", script " + std::to_string(k.script));
        ExpectBothLoadsAlike(path, k);
      }
    }
  }
  engine::SetLoadWindow(window);
}

// A file read into a text that already holds segments, with marks,
// bookmarks and display-line starts before, at and behind the place the
// rows go in: each must move as the rows inserted one by one move it.
TEST(TxtLoad, HeldPositionsMoveAlikeBothWays) {
  ScratchDir dir;
  const std::string held = dir / "HELD.DEU";
  const std::string read = dir / "READ.DEU";
  // Loads as four segments, the three with markers and the final one, so position {4, 0} below is
  // the start of the last.
  WriteBytes(held, "one\xAB" "1\xBB" "two\xAB" "2\xBB" "three\xAB" "3\xBB");
  const std::string few = "a <b>x</b>\xAB" "1\xBB" "bb\xAB" "2\xBB" "ccc\xAB" "3+\xBB" "tail";
  // More rows than one batch of built rows.
  const std::string many = Repeat("s <i>\xAB" "1\xBB" "\r\n", 9000) + "tail";
  // Starts, middles and ends of segments, plus two positions in segment 0. Rows count from 1, so
  // those two lie in front of all text.
  const ct_TextPos places[] = {{1, 0}, {1, 2}, {1, 5}, {2, 0}, {2, 3}, {3, 7}, {0, 0}, {0, 32767}, {4, 0}};
  for (const std::string* file : {&few, &many}) {
    for (const ct_TextPos at : {ct_TextPos{1, 0}, ct_TextPos{2, 0}, ct_TextPos{3, 0}}) {
      WriteBytes(read, *file);
      std::vector<ct_TextPos> marks[2], bookmarks[2], lines[2];
      // Each way gets a freshly loaded text with the same positions set, since reading changes the
      // text. Way 0 takes the bulk path, way 1 the one by segment, and their results are collected
      // under that index.
      for (const int way : {0, 1}) {
        SCOPED_TRACE("at segment " + std::to_string(at.u_Seg) + (way == 0 ? ", in large reads" : ", by segment"));
        auto text = txttest::LoadText(held, 1);
        for (const ct_TextPos q : places) {
          SetTextMark(text->o_Marks, 0, q);
          SetTextMark(text->o_Bookmarks, 0, q);
        }
        // Display-line starts are added at the end of their list, so they are given here in
        // ascending order.
        for (const ct_TextPos q : {ct_TextPos{2, 0}, ct_TextPos{2, 4}, ct_TextPos{3, 0}})
          InsertTextMark(text->o_LineStarts, text->o_LineStarts.GetLen(), q);
        ct_FileStream stream;
        stream.co_File.Assign(read.c_str());
        stream.co_File.SetTextMode(1);
        stream.co_File.Open(1);
        ASSERT_NE(stream.GetStatus(), 0);
        ct_TextPos pos = at;
        if (way == 0)
          text->ReadFromFile(pos, stream);
        else
          text->ReadFrom(pos, stream);
        // Collected in the list's own order, so the comparison covers the order as well as the
        // positions. The marks that the read's own update entry holds are among them.
        for (auto h = text->o_Marks.First(); h != 0; h = text->o_Marks.Next(h)) marks[way].push_back(text->o_Marks[h]);
        for (uint16_t i = 1; i <= text->o_Bookmarks.GetLen(); ++i) bookmarks[way].push_back(text->o_Bookmarks[i]);
        for (uint16_t i = 1; i <= text->o_LineStarts.GetLen(); ++i) lines[way].push_back(text->o_LineStarts[i].tp_Start);
      }
      EXPECT_EQ(marks[0], marks[1]) << "at segment " << at.u_Seg;
      EXPECT_EQ(bookmarks[0], bookmarks[1]) << "at segment " << at.u_Seg;
      EXPECT_EQ(lines[0], lines[1]) << "at segment " << at.u_Seg;
    }
  }
}

// Random texts of every sort: sentences with tags, runs, alternate-language
// characters, double-byte characters, lone openers and closers, markers of
// every state, line ends, stray CRs, and now and then damage: a NUL, a cut
// marker, a segment too long.
class TextMaker {
 public:
  // The generator's sequence is fixed by the standard for a given seed, so a failing round comes
  // back the same on the next run.
  explicit TextMaker(uint32_t seed) : o_Rng(seed) {}

  // Adds whole segments until the size is reached, so the result may run past it by one segment.
  // Size 0 gives an empty text, or a lone 0x1D in control mode.
  std::string Make(bool ctrl, bool doubleByte, bool damaged, std::size_t bytes) {
    const char opener = ctrl ? '\x1E' : '\xAB';
    const char closer = ctrl ? '\x1F' : '\xBB';
    std::string s = ctrl ? "\x1D" : "";
    unsigned n = 1;
    while (s.size() < bytes) {
      const unsigned words = Pick(30);
      for (unsigned w = 0; w < words; ++w) {
        // Values 0 to 12 give special pieces and the eleven from 13 to 23 a plain word, so nearly
        // half of the picks are markup, stray delimiters or line ends.
        switch (Pick(24)) {
          case 0: s += "<b>"; break;
          case 1: s += "</b>"; break;
          case 2: s += "{" + std::to_string(Pick(12)) + "}"; break;
          case 3: s += ctrl ? "\x10" : "\x9B"; break;
          case 4: s += ctrl ? "\x11" : "\x8B"; break;
          case 5: s += "\x1C" "K"; break;
          case 6: s += opener; break;  // a lone opener
          case 7: s += closer; break;
          case 8: s += "\r\n"; break;
          case 9: s += '\r'; break;
          case 10: s += '\n'; break;
          case 11:
            if (doubleByte) {
              // Lead bytes run from 0x81 to 0x9F and second bytes from 0x40 to 0xFB. Second bytes
              // can thus equal 0xAB or 0xBB, the pair delimiters, and lead bytes can equal the run
              // delimiters.
              s += static_cast<char>(0x81 + Pick(0x1F));
              s += static_cast<char>(0x40 + Pick(0xBC));
            }
            break;
          case 12:
            if (doubleByte) s += std::string{'\x8B', '\xAB'};  // a lead byte and a katakana byte
            break;
          default: s += kWords[Pick(std::size(kWords))]; break;
        }
        s += ' ';
      }
      s += opener;
      // One marker in four carries its running number. The others get a random one below 70000,
      // which may repeat, go backwards or exceed 16 bits.
      s += std::to_string(Pick(4) == 0 ? n : Pick(70000));
      if (Pick(3) == 0) s += "!#?~+*"[Pick(6)];
      if (Pick(40) == 0) s += '\r';
      s += closer;
      if (Pick(3) == 0) s += "\r\n";
      ++n;
      // 33000 letters are more than a segment can hold, while 9000 fit into one but stretch over
      // more than two 4096-byte windows.
      if (damaged && Pick(60) == 0) s += std::string(Pick(2) ? 33000 : 9000, 'z');
    }
    // A damaged text gets exactly one of these on top of the long stretches above. The text may be
    // empty here; the place picked is then 0, which insert and resize both accept.
    if (damaged) {
      switch (Pick(4)) {
        case 0: s.insert(Pick(static_cast<unsigned>(s.size())), 1, '\0'); break;
        case 1: s.resize(Pick(static_cast<unsigned>(s.size()))); break;
        case 2: s.insert(Pick(static_cast<unsigned>(s.size())), std::string(40000, 'q')); break;
        default: s.insert(Pick(static_cast<unsigned>(s.size())), std::string(20000, '\r')); break;
      }
    }
    return s;
  }

  // Gives 0 to n - 1. For n of 0 it returns 0 without a draw, since a remainder by zero is
  // undefined. It takes the plain remainder because the results of the library's distributions may
  // differ between implementations.
  unsigned Pick(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(o_Rng() % n); }

 private:
  static constexpr const char* kWords[] = {"valve", "opens", "slowly", "when", "the", "pressure", "drops",
                                           "Ger\xE4t", "pr\xFC" "fen", "x", "seal"};
  std::mt19937 o_Rng;
};

TEST(TxtLoad, RandomTextsLoadAlikeBothWays) {
  // Small reads, so segments cross the reads' boundaries.
  const std::size_t window = engine::SetLoadWindow(1 << 16);
  ScratchDir dir;
  // Every choice of this test is drawn from this one generator, so an added or removed Pick
  // changes all the texts that follow it.
  TextMaker maker(20261227);
  for (int round = 0; round < 120 && !HasFailure(); ++round) {
    const bool ctrl = maker.Pick(4) == 0;
    const bool doubleByte = maker.Pick(3) == 0;
    const bool damaged = maker.Pick(3) == 0;
    // One text in five has at least 150000 bytes before damage and so crosses two or more read
    // boundaries; the others stay near 6000 bytes and mostly fit in one read.
    const std::size_t size = maker.Pick(5) == 0 ? 150000 + maker.Pick(150000) : maker.Pick(6000);
    const std::string bytes = maker.Make(ctrl, doubleByte, damaged, size);
    const std::string path = dir / "RANDOM.DEU";
    WriteBytes(path, bytes);
    FileKind k;
    // The script follows the text, so double-byte characters are read as such. The marker kind
    // below is drawn independently: control-mode text may be read as lines or as notebook text.
    k.script = doubleByte ? 1 : 0;
    switch (maker.Pick(4)) {
      case 0: k.segmented = 0, k.kind = MarkerKind::kLine, k.tags = false; break;
      case 1: k.kind = MarkerKind::kNotebook; break;
      default: break;
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(bytes.size()) + " bytes, ctrl " +
                 std::to_string(ctrl) + ", damaged " + std::to_string(damaged) + ", segmented " +
                 std::to_string(k.segmented));
    ExpectBothLoadsAlike(path, k);
  }
  // Reached after a failed comparison too, because its fatal checks return from the helper and not
  // from this test. Later tests thus find the old size again.
  engine::SetLoadWindow(window);
}

}  // namespace
