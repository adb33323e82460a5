/*
 * Tests ct_BinFile on real files, mostly in a directory made afresh for each test. The object
 * works through a buffer window, so bytes put into it reach the disk at a flush, a close or a move
 * of the window; the tests therefore look at the file from outside after Close or the destructor.
 * Status 1 means usable and 0 failed, and Assign brings a failed object back to 1. Two random
 * walks compare the object with a plain string, and the last tests check that misuse raises the
 * expected code.
 */
#include "kelbrin/binfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "internal_error.h"
#include "kelbrin/timedate.h"

namespace {

class BinFileTest : public FileFixture {};

// Needs an open file with status 1, and leaves the position at the end of the file.
std::string Contents(ct_BinFile& f) {
  std::string s(static_cast<size_t>(f.GetSize()), '\0');
  f.Seek(0);
  f.Get(s.data(), f.GetSize());
  return s;
}

// A failed Open does not raise an internal error: it sets status 0 and keeps the system's error
// number. The object needs a new Assign before the next try, and OpenCond then creates what is
// missing.
TEST_F(BinFileTest, OpenOfAMissingFileFailsAndOpenCondCreatesIt) {
  ct_BinFile f;
  f.Assign(Path("new.bin").c_str());
  f.Open(0);
  EXPECT_EQ(f.GetStatus(), 0);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(ct_BinFile::GetErrNo(), ENOENT);
  f.Assign(Path("new.bin").c_str());  // status 1 again
  f.OpenCond();
  ASSERT_EQ(f.GetStatus(), 1);
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_TRUE(f.Eof());
  f.Close();
  EXPECT_EQ(f.GetStatus(), 1);
  EXPECT_TRUE(std::filesystem::exists(Path("new.bin")));
}

TEST_F(BinFileTest, ConstructorWithNameOpensOrCreates) {
  PutFile(Path("old.bin"), "kept");
  {
    ct_BinFile old(Path("old.bin").c_str(), 0);
    ASSERT_EQ(old.GetStatus(), 1);
    EXPECT_EQ(Contents(old), "kept");
    ct_BinFile created(Path("made.bin").c_str(), 0);
    ASSERT_EQ(created.GetStatus(), 1);
    // Looked at only after the block, since these bytes may still be in the buffer until the
    // destructor runs.
    created.Put("xyz", 3);
  }  // the destructors close and write back
  EXPECT_EQ(FileBytes(Path("old.bin")), "kept");
  EXPECT_EQ(FileBytes(Path("made.bin")), "xyz");
}

TEST_F(BinFileTest, WindowBoundaryAtTheEndOfAFullWindow) {
  const std::string data = Pattern(4096);
  PutFile(Path("w.bin"), data);
  ct_BinFile f;
  f.Assign(Path("w.bin").c_str());
  f.Open(1);
  ASSERT_EQ(f.GetStatus(), 1);
  // The file is exactly one window of 4096 bytes. Reading byte 4095 moves the position to 4096,
  // which equals the size: a legal place to stand, but with nothing to read. Position 4097 is
  // already out of range.
  f.Seek(4095);
  char c = 0;
  f.Get(c);
  EXPECT_EQ(c, data[4095]);
  EXPECT_TRUE(f.Eof());
  f.Seek(4096);  // the end: loads an empty window
  EXPECT_EQ(f.GetStatus(), 1);
  EXPECT_ASSERT_CODE(f.Get(c), "BINFILE C360");
  EXPECT_ASSERT_CODE(f.GetNextChar(), "BINFILE C350");
  EXPECT_ASSERT_CODE(f.Seek(4097), "BINFILE C250");
  // The errors raised above must leave the object usable, so a seek back to the start loads the
  // first window again.
  f.Seek(0);
  EXPECT_EQ(f.GetNextChar(), data[0]);
}

TEST_F(BinFileTest, PutOverwritesInsideAndGrowsAtTheEnd) {
  PutFile(Path("p.bin"), "abcd");
  ct_BinFile f;
  f.Assign(Path("p.bin").c_str());
  f.Open(0);
  f.Seek(1);
  f.Put('X');
  EXPECT_EQ(f.GetSize(), 4);
  f.Seek(4);
  // The cast picks the overload for unsigned char, which has checks and codes of its own. At
  // position 4, the end, the put appends, while the one at position 1 replaced a byte and kept the
  // size.
  f.Put(static_cast<unsigned char>(0xE9));
  EXPECT_EQ(f.GetSize(), 5);
  EXPECT_EQ(f.GetPos(), 5);
  unsigned char u = 0;
  f.Seek(4);
  f.Get(u);
  EXPECT_EQ(u, 0xE9);
  f.Close();
  EXPECT_EQ(FileBytes(Path("p.bin")), "aXcd\xE9");
}

TEST_F(BinFileTest, BlocksAcrossSeveralWindows) {
  const std::string data = Pattern(3 * 4096 + 100);
  ct_BinFile f;
  f.Assign(Path("b.bin").c_str());
  f.OpenNew();
  f.Put("head", 4);
  f.Put(data.data(), static_cast<int64_t>(data.size()));  // starts unaligned, ends in the fourth window
  ASSERT_EQ(f.GetStatus(), 1);
  EXPECT_EQ(f.GetSize(), static_cast<int64_t>(data.size() + 4));
  std::string back(data.size() - 10, '\0');
  // Position 9 lies 4 bytes of "head" and 5 bytes of data into the file, hence the comparison from
  // data offset 5. The file has 12392 bytes and the read takes 12378, which leaves 5.
  f.Seek(9);
  f.Get(back.data(), static_cast<int64_t>(back.size()));
  EXPECT_EQ(back, data.substr(5, back.size()));
  // A block read is all or nothing: 101 bytes with only 5 left raise an error instead of giving a
  // short read.
  EXPECT_ASSERT_CODE(f.Get(back.data(), 101), "BINFILE C415");
  EXPECT_ASSERT_CODE(f.Get(back.data(), -1), "BINFILE C415");
  EXPECT_ASSERT_CODE(f.Put(back.data(), -1), "BINFILE C447");
  f.Close();
  EXPECT_EQ(FileBytes(Path("b.bin")), "head" + data);
}

// A read past the window takes the file's bytes and leaves the window, the
// position and the status as they were; it never reads what is not written
// back yet, nor from a failed or closed file.
TEST_F(BinFileTest, ReadAheadTakesBytesPastTheWindowAndMovesNothing) {
  std::string bytes(10000, 'a');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  // A zero byte inside the range read below shows that the read goes by length and does not stop
  // as a C string would.
  bytes[9000] = '\0';
  PutFile(Path("ahead.bin"), bytes);
  ct_BinFile f;
  f.Assign(Path("ahead.bin").c_str());
  f.Open(1);
  ASSERT_EQ(f.GetStatus(), 1);
  f.Seek(100);
  std::string got(12000, '-');
  // Unlike Get, this may give less than asked: from 5000 in a file of 10000 bytes, a request for
  // 12000 returns 5000. Exactly at the end it returns 0, and -1 is kept for a refusal.
  EXPECT_EQ(f.ReadAhead(5000, got.data(), 12000), 5000);
  EXPECT_EQ(got.substr(0, 5000), bytes.substr(5000));
  EXPECT_EQ(f.ReadAhead(10000, got.data(), 5), 0);
  EXPECT_EQ(f.GetStatus(), 1);
  EXPECT_EQ(f.GetPos(), 100);
  EXPECT_EQ(f.GetNextChar(), bytes[100]);
  EXPECT_EQ(f.ReadAhead(-1, got.data(), 5), -1);
  f.Close();
  EXPECT_EQ(f.ReadAhead(0, got.data(), 5), -1);

  f.Assign(Path("ahead.bin").c_str());
  f.Open(0);
  ASSERT_EQ(f.GetStatus(), 1);
  // The window now differs from the disk, so reading ahead is refused until Flush has made both
  // equal again.
  f.Put('Z');
  EXPECT_EQ(f.ReadAhead(0, got.data(), 5), -1);
  f.Flush();
  EXPECT_EQ(f.ReadAhead(0, got.data(), 1), 1);
  EXPECT_EQ(got[0], 'Z');
  f.Close();
}

TEST_F(BinFileTest, ChangeSizeCutsAndExtends) {
  PutFile(Path("c.bin"), Pattern(100));
  ct_BinFile f;
  f.Assign(Path("c.bin").c_str());
  f.Open(0);
  // The '!' lands at 50, behind the later cut at 10. When the file grows to 5000 again, byte 50
  // must be zero, so neither the window nor the disk may bring the old byte back.
  f.Seek(50);
  f.Put('!');  // dirty window written before the cut
  f.ChangeSize(10);
  // The put left the position at 51; the cut pulls it back to the new end, and growing afterwards
  // does not move it.
  EXPECT_EQ(f.GetPos(), 10);
  EXPECT_EQ(f.GetSize(), 10);
  f.ChangeSize(5000);
  EXPECT_EQ(f.GetPos(), 10);
  f.Seek(4999);
  EXPECT_EQ(f.GetNextChar(), '\0');
  f.Close();
  EXPECT_EQ(FileBytes(Path("c.bin")), Pattern(10) + std::string(4990, '\0'));
}

// The limits of one random walk over an open file.
struct ModelWalk {
  uint32_t seed = 0;
  int steps = 0;
  // Used as a divisor, so it must not be 0; with 40, blocks have 0 to 39 bytes.
  uint32_t maxBlock = 0;    // bytes one write or read moves at most
  // Also a divisor, once a size change is drawn.
  uint32_t maxSize = 0;     // a size change goes below this
  // With 4 and five kinds of step, about one step in twenty changes the size.
  uint32_t resizeOneIn = 1;  // of the draws that pick a size change
  uint32_t nearSeek = 0;     // a seek goes at most this far ahead half the time; 0: always anywhere
  bool flushes = false;      // some draws write the window back
};

// Random reads, writes, seeks and size changes on f against model, which
// holds the file's bytes; every step checks status, position and size.
void WalkAgainstModel(ct_BinFile& f, std::string& model, const ModelWalk& walk) {
  // The fixed seed gives the same sequence on each run, so a step number in a failure can be
  // reached again.
  std::mt19937 rng(walk.seed);
  int64_t pos = 0;
  for (int step = 0; step < walk.steps; ++step) {
    // Draws without a branch of their own end in the last one, the look at the next character: 5,
    // a 3 that drew no size change, and a 4 without a flush.
    const int op = static_cast<int>(rng() % (walk.flushes ? 6 : 5));
    const auto size = static_cast<int64_t>(model.size());
    if (op == 0) {
      std::string block(rng() % walk.maxBlock, '\0');
      for (char& c : block) c = static_cast<char>('A' + rng() % 26);
      f.Put(block.data(), static_cast<int64_t>(block.size()));
      // The model grows first so that replace has the whole range to overwrite: with size 10,
      // position 8 and a block of 5, it becomes 13 long and bytes 8 to 12 are replaced.
      if (pos + static_cast<int64_t>(block.size()) > size) model.resize(pos + block.size());
      model.replace(static_cast<size_t>(pos), block.size(), block);
      pos += static_cast<int64_t>(block.size());
    } else if (op == 1) {
      // The + 1 lets a read end exactly at the end of the file, and keeps the divisor from being 0
      // when the position is already there.
      const int64_t n = static_cast<int64_t>(rng() % walk.maxBlock) % (size - pos + 1);
      std::string got(static_cast<size_t>(n), '\0');
      f.Get(got.data(), n);
      ASSERT_EQ(got, model.substr(static_cast<size_t>(pos), static_cast<size_t>(n))) << "step " << step;
      pos += n;
    } else if (op == 2) {
      // Both kinds of seek can reach the size itself, which is a legal position; a near seek that
      // would pass it is clipped.
      pos = walk.nearSeek != 0 && rng() % 2 ? std::min<int64_t>(size, pos + static_cast<int64_t>(rng() % walk.nearSeek))
                                            : static_cast<int64_t>(rng() % (model.size() + 1));
      f.Seek(pos);
    } else if (op == 3 && rng() % walk.resizeOneIn == 0) {
      const auto n = static_cast<int64_t>(rng() % walk.maxSize);
      f.ChangeSize(n);
      model.resize(static_cast<size_t>(n));
      pos = std::min(pos, n);
    } else if (op == 4 && walk.flushes && rng() % 4 == 0) {
      f.Flush();
    } else if (pos < size) {
      // The position in the model stays, because GetNextChar looks at the character without moving
      // past it.
      ASSERT_EQ(f.GetNextChar(), model[static_cast<size_t>(pos)]) << "step " << step;
    }
    // A failing ASSERT leaves only this helper; the caller still closes the file and compares its
    // bytes.
    ASSERT_EQ(f.GetStatus(), 1);
    ASSERT_EQ(f.GetPos(), pos);
    ASSERT_EQ(f.GetSize(), static_cast<int64_t>(model.size()));
  }
}

// A small window, so that every path between windows is taken many times.
TEST_F(BinFileTest, MatchesAModelUnderRandomOperations) {
  // Must stand before the file object, which takes the window size when it is built. With 16, a
  // block of 39 bytes starting at offset 15 touches four windows.
  BufferSizeScope small(16);
  std::string model;
  {
    ct_BinFile f;
    f.Assign(Path("m.bin").c_str());
    f.OpenNew();
    WalkAgainstModel(f, model, {.seed = 20261221, .steps = 4000, .maxBlock = 40, .maxSize = 200, .resizeOneIn = 4});
    f.Close();
  }
  EXPECT_EQ(FileBytes(Path("m.bin")), model);
}

// Windows of the usual size over a file that spans several reads ahead:
// a window read ahead holds its changes in place, and every move, write
// back and change of size must leave the bytes a plain model has.
TEST_F(BinFileTest, MatchesAModelAcrossTheReadsAhead) {
  // Starts as the same bytes as the file, since the walk compares from its first step. Sizes up to
  // 119999 let the file also grow past its first length.
  std::string model = Pattern(100000);
  PutFile(Path("big.bin"), model);
  {
    ct_BinFile f;
    f.Assign(Path("big.bin").c_str());
    f.Open(0);
    ASSERT_EQ(f.GetStatus(), 1);
    // Seeks mostly near: the next windows of the same read ahead.
    WalkAgainstModel(f, model,
                     {.seed = 32768, .steps = 3000, .maxBlock = 9000, .maxSize = 120000, .resizeOneIn = 8,
                      .nearSeek = 12000, .flushes = true});
    f.Close();
  }
  EXPECT_EQ(FileBytes(Path("big.bin")), model);
}

// Opening with 1 does not refuse a Put. The error comes when the window is written back: Close
// reports EBADF through status 0, yet releases the file.
TEST_F(BinFileTest, WritesToAReadOnlyOpenFailAtWriteBack) {
  PutFile(Path("r.bin"), "same");
  ct_BinFile f;
  f.Assign(Path("r.bin").c_str());
  f.Open(1);
  f.Put('X');
  EXPECT_EQ(f.GetStatus(), 1);  // only the buffer changed
  f.Close();
  EXPECT_EQ(f.GetStatus(), 0);
  EXPECT_EQ(ct_BinFile::GetErrNo(), EBADF);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(FileBytes(Path("r.bin")), "same");
}

TEST_F(BinFileTest, CloseThatCannotWriteBackStillCloses) {
  ct_BinFile f;
  // On Linux this device opens normally and fails each write with ENOSPC, so the failure falls
  // into Close.
  f.Assign("/dev/full");
  f.Open(0);
  ASSERT_EQ(f.GetStatus(), 1);
  f.Put("lost", 4);
  f.Close();
  EXPECT_EQ(f.GetStatus(), 0);
  EXPECT_EQ(ct_BinFile::GetErrNo(), ENOSPC);
  EXPECT_FALSE(f.IsOpen());
  // The status stays 0 here, because there is no open file to go on with.
  f.ClearError();  // harmless on a closed file
  EXPECT_EQ(f.GetStatus(), 0);
}

TEST_F(BinFileTest, AWriterKeepsOtherWritersOutButNotReaders) {
  PutFile(Path("s.txt"), "shared text");
  const std::string name = Path("s.txt");
  ct_BinFile writer;
  writer.Assign(name.c_str());
  writer.Open(0);
  ASSERT_EQ(writer.GetStatus(), 1);

  // Both objects live in one process, so the exclusion must hold between objects and not just
  // between processes.
  ct_BinFile second;
  second.Assign(name.c_str());
  second.Open(0);
  EXPECT_EQ(second.GetStatus(), 0);
  EXPECT_FALSE(second.IsOpen());
  // The refused Open set status 0, so the object needs a new Assign before OpenNew may be tried.
  second.Assign(name.c_str());
  second.OpenNew();  // refused without emptying the file
  EXPECT_EQ(second.GetStatus(), 0);
  EXPECT_EQ(FileBytes(name), "shared text");

  ct_BinFile reader;
  reader.Assign(name.c_str());
  reader.Open(1);
  EXPECT_EQ(reader.GetStatus(), 1);
  reader.Close();

  writer.Close();
  second.Assign(name.c_str());
  second.Open(0);
  EXPECT_EQ(second.GetStatus(), 1);
}

TEST_F(BinFileTest, AttributesRenameAndErase) {
  const std::string name = Path("a.txt");
  ct_BinFile f;
  f.Assign(name.c_str());
  EXPECT_FALSE(f.Exist());
  EXPECT_TRUE(f.IsReadOnly());  // a missing file cannot be written
  // Erase and Rename report failure by returning 0 and setting the error number, not by an
  // internal error.
  EXPECT_EQ(f.Erase(), 0);
  EXPECT_EQ(ct_BinFile::GetErrNo(), ENOENT);

  PutFile(name, "text");
  EXPECT_TRUE(f.Exist());
  EXPECT_FALSE(f.IsReadOnly());
  EXPECT_EQ(f.SetReadOnly(), 1);
  EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                std::filesystem::perms::others_read);
  EXPECT_TRUE(f.IsReadOnly());
  // Unlinking on POSIX asks for write permission on the directory, not on the file, so this
  // refusal has to come from the class itself.
  EXPECT_EQ(f.Erase(), 0);  // refused, whoever runs it
  EXPECT_EQ(ct_BinFile::GetErrNo(), EACCES);
  EXPECT_TRUE(f.Exist());
  EXPECT_EQ(f.SetWrite(), 1);
  EXPECT_FALSE(f.IsReadOnly());

  // Rename never replaces a file that is there.
  PutFile(Path("b.txt"), "other");
  // The plain POSIX rename would silently replace the target, so the class has to look for it
  // first.
  EXPECT_EQ(f.Rename(Path("b.txt").c_str()), 0);
  EXPECT_EQ(ct_BinFile::GetErrNo(), EEXIST);
  EXPECT_EQ(FileBytes(Path("b.txt")), "other");
  EXPECT_EQ(f.Rename(Path("c.txt").c_str()), 1);
  EXPECT_FALSE(f.Exist());  // the object keeps the old name
  EXPECT_EQ(FileBytes(Path("c.txt")), "text");

  // A second object is needed, because f still names a.txt, which is gone.
  ct_BinFile c;
  c.Assign(Path("c.txt").c_str());
  EXPECT_EQ(c.Erase(), 1);
  EXPECT_FALSE(c.Exist());
}

TEST_F(BinFileTest, FileTimeSurvivesTheWriteBackAtClose) {
  ct_TimeDate when;
  when.SetYear(2019);
  when.SetMonth(7);
  when.SetDay(14);
  when.SetHour(9);
  when.SetMinute(30);
  when.SetSecond(15);
  when.SetHSecond(50);
  ct_BinFile f;
  f.Assign(Path("t.txt").c_str());
  f.OpenNew();
  f.Put("dated", 5);  // still in the buffer
  // Set while the five bytes are still in the buffer. Writing them at Close would by itself stamp
  // the file with the current time, so the time given here has to outlast that write.
  EXPECT_EQ(f.SetTime(when), 1);
  f.Close();
  ASSERT_EQ(f.GetStatus(), 1);

  // No Assign is needed: after a good Close the object keeps its name and status 1.
  f.Open(1);
  ct_TimeDate back;
  f.GetTime(back);
  EXPECT_EQ(f.GetStatus(), 1);
  EXPECT_EQ(back, when);
  EXPECT_EQ(Contents(f), "dated");
}

TEST_F(BinFileTest, MisuseIsAnInternalError) {
  // The rows share three objects: one without a name, one named but not open, and one open on an
  // empty file. Each call must raise before it changes anything, or the rows after it would start
  // from another state.
  ct_BinFile closed;
  ct_BinFile named;
  named.Assign(Path("x.bin").c_str());
  ct_BinFile open;
  open.Assign(Path("o.bin").c_str());
  open.OpenNew();
  char c = 0;
  char buf[4] = {};
  ct_TimeDate td;
  // PATH_MAX characters leave no room for the closing zero in a buffer of PATH_MAX bytes.
  const std::string tooLong(PATH_MAX, 'n');
  struct Case {
    // Shown with a failure, since several rows expect the same code.
    const char* what;
    // Held back as a function, so that the error is raised inside the check and not while the
    // table is built.
    std::function<void()> call;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"buffer size 3", [] { ct_BinFile::SetBufferSize(3); }, "BINFILE C78"},
      {"buffer size 0", [] { ct_BinFile::SetBufferSize(0); }, "BINFILE C78"},
      {"name too long", [&] { closed.Assign(tooLong.c_str()); }, "BINFILE C88"},
      {"assign while open", [&] { open.Assign("y"); }, "BINFILE C88"},
      {"open without a name", [&] { closed.Open(0); }, "BINFILE C99"},
      {"open twice", [&] { open.Open(1); }, "BINFILE C99"},
      {"create without a name", [&] { closed.OpenNew(); }, "BINFILE C115"},
      {"cond while open", [&] { open.OpenCond(); }, "BINFILE C130"},
      {"close closed", [&] { named.Close(); }, "BINFILE C156"},
      {"pos closed", [&] { named.GetPos(); }, "BINFILE C173"},
      {"size closed", [&] { named.GetSize(); }, "BINFILE C180"},
      {"get time closed", [&] { named.GetTime(td); }, "BINFILE C190"},
      {"set time closed", [&] { named.SetTime(td); }, "BINFILE C202"},
      {"eof closed", [&] { named.Eof(); }, "BINFILE C211"},
      {"exist unnamed", [&] { closed.Exist(); }, "BINFILE C218"},
      {"read-only while open", [&] { open.IsReadOnly(); }, "BINFILE C225"},
      {"set write while open", [&] { open.SetWrite(); }, "BINFILE C232"},
      {"set read-only unnamed", [&] { closed.SetReadOnly(); }, "BINFILE C239"},
      {"seek closed", [&] { named.Seek(0); }, "BINFILE C249"},
      {"seek negative", [&] { open.Seek(-1); }, "BINFILE C250"},
      {"size change closed", [&] { named.ChangeSize(0); }, "BINFILE C288"},
      {"flush closed", [&] { named.Flush(); }, "BINFILE C312"},
      {"rename to nothing", [&] { named.Rename(""); }, "BINFILE C336"},
      {"rename while open", [&] { open.Rename("z"); }, "BINFILE C336"},
      {"erase while open", [&] { open.Erase(); }, "BINFILE C343"},
      {"next char at the end", [&] { open.GetNextChar(); }, "BINFILE C350"},
      {"get at the end", [&] { open.Get(c); }, "BINFILE C360"},
      {"put closed", [&] { named.Put('a'); }, "BINFILE C371"},
      {"get unsigned at the end", [&] {
         unsigned char u;
         open.Get(u);
       }, "BINFILE C387"},
      {"put unsigned closed", [&] { named.Put(static_cast<unsigned char>('a')); }, "BINFILE C398"},
      {"block beyond the end", [&] { open.Get(buf, 1); }, "BINFILE C415"},
      {"block put closed", [&] { named.Put(buf, 1); }, "BINFILE C447"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_ASSERT_CODE(k.call(), k.code);
  }
  // A failed file: status 0 makes every further step an internal error.
  ct_BinFile failed;
  failed.Assign(Path("missing").c_str());
  failed.Open(0);
  // C287 and not C288, as for a file that is merely closed: ChangeSize tests the status before it
  // tests whether the file is open. GetPos has one code, C173, for both.
  EXPECT_ASSERT_CODE(failed.ChangeSize(0), "BINFILE C287");
  EXPECT_ASSERT_CODE(failed.GetPos(), "BINFILE C173");
}

TEST(BinFileDeathTest, MisuseEndsTheProgram) {
  // The table above used the throwing form; here the process really exits. Reading /dev/null finds
  // the end at once, so the first Get fails.
  EXPECT_INTERNAL_ERROR(
      {
        ct_BinFile f;
        f.Assign("/dev/null");
        f.Open(1);
        char c;
        f.Get(c);
      },
      "BINFILE C360");
  // The failed Open does not end the program; the Seek after it does.
  EXPECT_INTERNAL_ERROR(
      {
        ct_BinFile f;
        f.Assign("/nonexistent/dir/file");
        f.Open(0);
        f.Seek(0);
      },
      "BINFILE C249");
}

}  // namespace
