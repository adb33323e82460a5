/*
 * Runs pattern scans, tree walks and changes of the current directory against real files.
 * DirFixture builds a fresh tree before a test and removes it afterwards, and its helpers turn a
 * scan or walk into a list of names whose contents and order are compared exactly. Scans and walks
 * are cursors: the constructor or a reset looks for the first match, Next moves on, and the
 * getters read the entry the cursor stands on. DirectoryTest also saves and restores the working
 * directory, which belongs to the whole process and not to one test.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/dir.h"
#include "kelbrin/dirscan.h"
#include "kelbrin/dirtree.h"

namespace {

// Removes everything below the directory fd, through descriptors, so that
// trees deeper than the host's path limit go too.
void RemoveBelow(int fd) {
  // closedir also closes the descriptor given to fdopendir, so a duplicate is handed over and fd
  // stays usable for the calls below.
  DIR* d = fdopendir(dup(fd));
  if (d == nullptr) return;
  // The names are collected first, so that the listing does not depend on how readdir treats a
  // directory that changes under it.
  std::vector<std::string> names;
  while (const dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(d);
  for (const auto& n : names) {
    struct stat st {};
    // Without AT_SYMLINK_NOFOLLOW, dirlink would count as a directory and sub would be emptied
    // through it; this way the link itself is unlinked.
    if (fstatat(fd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      const int sub = openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY);
      if (sub >= 0) {
        // A directory must be empty before AT_REMOVEDIR takes it. Each level keeps its descriptor
        // open during the recursion and uses one-component names, so path length plays no part.
        RemoveBelow(sub);
        close(sub);
      }
      unlinkat(fd, n.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(fd, n.c_str(), 0);
    }
  }
}

// A small tree in a fresh temporary directory:
//   a.txt (5 bytes)  b.TXT  c.dat  noext  ro.txt (mode 0444)  .hidden.txt
//   link.txt -> a.txt  dangling.txt -> nowhere
//   -dash/f.txt  sub/b.txt  sub/deep/c.txt  sub2/d.txt  .git/e.txt
//   dirlink -> sub
class DirFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/dirtest.XXXXXX";
    // mkdtemp writes the unique name over the X's in place. If it fails, root stays empty, so the
    // open and rmdir in TearDown fail and remove nothing.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root = templ + "/";
    // Parents stand before their children, since mkdir makes one level at a time.
    for (const char* d : {"-dash", "sub", "sub/deep", "sub2", ".git"}) Mkdir(d);
    for (const char* f : {"b.TXT", "c.dat", "noext", ".hidden.txt", "-dash/f.txt", "sub/b.txt", "sub/deep/c.txt",
                          "sub2/d.txt", ".git/e.txt", "ro.txt"})
      Write(f, "x");
    Write("a.txt", "12345");
    // The mode is set after the content is written, because an ordinary user cannot open a 0444
    // file for writing.
    ASSERT_EQ(chmod((root + "ro.txt").c_str(), 0444), 0);
    ASSERT_EQ(symlink("a.txt", (root + "link.txt").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (root + "dangling.txt").c_str()), 0);
    ASSERT_EQ(symlink("sub", (root + "dirlink").c_str()), 0);
  }
  void TearDown() override {
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
      RemoveBelow(fd);
      close(fd);
    }
    rmdir(root.c_str());
  }
  // A failed ASSERT returns from this helper only; the caller runs on with the failure recorded.
  void Mkdir(const std::string& rel) { ASSERT_EQ(mkdir((root + rel).c_str(), 0755), 0) << rel; }
  void Write(const std::string& rel, const std::string& bytes) {
    const int fd = open((root + rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << rel;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }

  std::vector<std::string> ScanFiles(const std::string& pattern) {
    std::vector<std::string> got;
    ct_DirScan scan((root + pattern).c_str());
    for (int found = scan.IsFound(); found; found = scan.Next()) got.emplace_back(scan.GetFullName());
    return got;
  }
  // ResetDirectory restarts the scan for directories instead of files, and Next then stays with
  // directories.
  std::vector<std::string> ScanDirs(const std::string& pattern) {
    std::vector<std::string> got;
    ct_DirScan scan((root + pattern).c_str());
    for (int found = scan.ResetDirectory(); found; found = scan.Next()) got.emplace_back(scan.GetFullName());
    return got;
  }
  // The walk's entries relative to the root.
  std::vector<std::string> Walk(ct_DirTree& tree) {
    std::vector<std::string> got;
    // Uses up the walk from wherever it stands. With a root of "/tmp/dirtest.ab12cd/" (20 bytes),
    // "/tmp/dirtest.ab12cd/sub/b.txt" becomes "sub/b.txt".
    for (; tree.IsActive(); tree.Next()) got.push_back(std::string(tree().GetStr()).substr(root.size()));
    return got;
  }

  std::string root;
};

using Names = std::vector<std::string>;

TEST(DirScanPattern, MatchesWildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A star may take nothing, a question mark takes exactly one character, and case counts. A final
  // ".*" also fits a name without a dot, so "abc.*" takes "abc" but not "abcd". For "*a" and
  // "banana" the star has to stretch over "banan", past two earlier places where an 'a' would fit.
  const std::vector<Case> cases = {
      {"*.*", "noext", true},  {"*.*", "a.b.c", true},     {"*", "a.b", true},          {"*.txt", "a.txt", true},
      {"*.txt", "a.TXT", false}, {"*.txt", "txt", false},  {"a?c", "abc", true},        {"a?c", "ac", false},
      {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false}, {"abc.*", "abc", true},   {"abc.*", "abcd", false},
      {"abc.*", "abc.d", true},  {"*a", "banana", true},   {"?", "..", false},          {"*.*", "..", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ct_DirScan::Matches(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DirFixture, FileScanListsPlainFilesInByteOrder) {
  // Links count as their targets; hidden names and dangling links are left out.
  EXPECT_EQ(ScanFiles("*.txt"), (Names{"a.txt", "link.txt", "ro.txt"}));
  // dirlink is missing because its target is a directory, and "*.*" takes noext although it has no
  // dot.
  EXPECT_EQ(ScanFiles("*.*"), (Names{"a.txt", "b.TXT", "c.dat", "link.txt", "noext", "ro.txt"}));
  EXPECT_EQ(ScanFiles("?.TXT"), (Names{"b.TXT"}));
  EXPECT_EQ(ScanFiles("sub/*"), (Names{"b.txt"}));
  EXPECT_EQ(ScanFiles("*.none"), Names{});
  // A directory that does not exist gives an empty scan, just like a pattern without matches.
  EXPECT_EQ(ScanFiles("missing/*.*"), Names{});
}

TEST_F(DirFixture, DirectoryScanListsDotEntries) {
  // '-' (0x2D) sorts before '.' (0x2E), so "-dash" precedes the dot entries. The hidden .git is
  // left out even though "." and ".." are listed.
  EXPECT_EQ(ScanDirs("*.*"), (Names{"-dash", ".", "..", "dirlink", "sub", "sub2"}));
  EXPECT_EQ(ScanDirs("sub/*"), (Names{".", "..", "deep"}));
  EXPECT_EQ(ScanDirs("s*"), (Names{"sub", "sub2"}));
}

TEST_F(DirFixture, ScanGivesTheRecordOfTheMatch) {
  ct_DirScan scan((root + "a.txt").c_str());
  ASSERT_TRUE(scan.IsFound());
  EXPECT_EQ(scan.GetSize(), 5);
  EXPECT_EQ(scan.IsReadOnly(), 0);
  EXPECT_EQ(scan.IsLink(), 0);

  // The first element is the access time, the second the modification time. Only the second has a
  // fraction, 250000000 ns or 25 hundredths, so the check below tells the two apart.
  const timespec stamp[2] = {{1700000000, 0}, {1700000000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root + "a.txt").c_str(), stamp, 0), 0);
  scan.ResetFile();
  ct_TimeDate got, expected;
  scan.GetTime(got);
  expected.SetHostTime(stamp[1]);
  EXPECT_EQ(got.CompTo(expected), 0);
  EXPECT_EQ(got.GetHSecond(), 25);

  // The read-only bit is the file's mode, whoever runs the scan.
  scan.SetPath((root + "ro.txt").c_str());
  // SetPath drops the old match without searching for a new one; a reset has to follow before the
  // getters are used.
  EXPECT_EQ(scan.IsFound(), 0);
  ASSERT_TRUE(scan.ResetFile());
  EXPECT_EQ(scan.IsReadOnly(), 1);

  scan.SetPath((root + "link.txt").c_str());
  ASSERT_TRUE(scan.ResetFile());
  EXPECT_EQ(scan.GetSize(), 5);
  EXPECT_EQ(scan.IsLink(), 1);
}

TEST_F(DirFixture, ScanWithoutMatchIsAnInternalError) {
  ct_DirScan scan((root + "*.none").c_str());
  EXPECT_EQ(scan.ResetFile(), 0);
  EXPECT_ASSERT_CODE(scan.GetFullName(), "DIRSCAN C72");
  EXPECT_ASSERT_CODE(scan.Next(), "DIRSCAN C63");
  EXPECT_ASSERT_CODE(scan.GetSize(), "DIRSCAN C79");
  EXPECT_ASSERT_CODE(scan.IsReadOnly(), "DIRSCAN C96");
  // Running off the end is the same.
  ct_DirScan one((root + "c.dat").c_str());
  ASSERT_TRUE(one.IsFound());
  // The Next that leaves the last match returns 0; one more is an error. A loop must therefore
  // stop at the first 0.
  EXPECT_EQ(one.Next(), 0);
  EXPECT_ASSERT_CODE(one.Next(), "DIRSCAN C63");
  EXPECT_INTERNAL_ERROR(scan.GetFullName(), "DIRSCAN C72");
}

TEST_F(DirFixture, TreeListsEachDirectoryThenItsSubDirectories) {
  ct_DirTree tree((root + "*.txt").c_str(), "*.*");
  // Hidden directories and links to directories are not entered.
  EXPECT_EQ(Walk(tree), (Names{"a.txt", "link.txt", "ro.txt", "-dash/f.txt", "sub/b.txt", "sub/deep/c.txt",
                               "sub2/d.txt"}));
  EXPECT_FALSE(tree.IsActive());
  tree.Next();  // a finished walk stays finished
  EXPECT_FALSE(tree.IsActive());

  tree.ResetFile();  // starts over
  EXPECT_EQ(Walk(tree).size(), 7u);

  // The second pattern is applied at each level: sub is entered, but deep does not fit "sub*", so
  // sub/deep/c.txt is missing.
  ct_DirTree only((root + "*.txt").c_str(), "sub*");
  EXPECT_EQ(Walk(only), (Names{"a.txt", "link.txt", "ro.txt", "sub/b.txt", "sub2/d.txt"}));

  // Nothing at the top: the first entry is found below.
  ct_DirTree deep((root + "c.txt").c_str(), "*");
  EXPECT_EQ(Walk(deep), (Names{"sub/deep/c.txt"}));
}

TEST_F(DirFixture, TreeOverDirectoriesNeverListsDotEntries) {
  ct_DirTree tree((root + "*").c_str(), "*");
  // The constructor starts a walk over files; this restarts it over directories.
  tree.ResetDirectory();
  // All matches of one directory come before anything below it, so sub2 precedes sub/deep. dirlink
  // is listed but not entered.
  EXPECT_EQ(Walk(tree), (Names{"-dash", "dirlink", "sub", "sub2", "sub/deep"}));
}

TEST_F(DirFixture, TreeGivesTheRecordOfTheCurrentEntry) {
  ct_DirTree tree((root + "*.txt").c_str(), "*");
  ASSERT_TRUE(tree.IsActive());
  EXPECT_STREQ(tree().GetFullName().GetStr(), "a.txt");
  EXPECT_EQ(tree.GetSize(), 5);
  EXPECT_EQ(tree.IsReadOnly(), 0);
  tree.Next();
  tree.Next();
  EXPECT_STREQ(tree().GetFullName().GetStr(), "ro.txt");
  EXPECT_EQ(tree.IsReadOnly(), 1);
  // From ro.txt the three steps pass -dash/f.txt and sub/b.txt and end on sub/deep/c.txt.
  for (int i = 0; i < 3; ++i) tree.Next();
  EXPECT_EQ(std::string(tree().GetStr()), root + "sub/deep/c.txt");
  // This compares pointers, not text: both ways must lead to the same stored name.
  EXPECT_EQ(tree.This()->operator()().GetStr(), tree().GetStr());
  ct_TimeDate t;
  tree.GetTime(t);
  EXPECT_GT(t.GetYear(), 2000u);
}

TEST_F(DirFixture, TreeChecksItsArguments) {
  ct_DirTree tree((root + "*.none").c_str(), "*");
  EXPECT_FALSE(tree.IsActive());
  ct_TimeDate t;
  EXPECT_ASSERT_CODE(tree(), "DIRTREE C178");
  EXPECT_ASSERT_CODE(tree.GetSize(), "DIRTREE C185");
  EXPECT_ASSERT_CODE(tree.GetTime(t), "DIRTREE C195");
  EXPECT_ASSERT_CODE(tree.IsReadOnly(), "DIRTREE C202");

  // NAME_MAX characters are the longest accepted sub-directory pattern. The added "*" makes it one
  // too long, while the plain string is accepted further down and leaves only the top directory's
  // files.
  const std::string longest(NAME_MAX, 'q');  // matches no sub-directory
  EXPECT_ASSERT_CODE(tree.SetPath((root + "*").c_str(), (longest + "*").c_str()), "DIRTREE C81");
  EXPECT_ASSERT_CODE(tree.SetPath((root + "*").c_str(), nullptr), "DIRTREE C81");
  // root ends in a slash and so has no file name part; "/../x" climbs above the root directory.
  EXPECT_ASSERT_CODE(tree.SetPath(root.c_str(), "*"), "DIRTREE C82");
  EXPECT_ASSERT_CODE(tree.SetPath("/../x", "*"), "DIRTREE C82");
  tree.SetPath((root + "*.txt").c_str(), longest.c_str());
  tree.ResetFile();
  EXPECT_EQ(Walk(tree), (Names{"a.txt", "link.txt", "ro.txt"}));
  EXPECT_INTERNAL_ERROR(ct_DirTree(root.c_str(), "*"), "DIRTREE C82");
}

// Directory names that make a file name invalid, and directories deeper than
// the host's path limit, do not stop the walk.
TEST_F(DirFixture, TreeGoesOnPastOddDirectories) {
  Mkdir("st*r");
  Write("st*r/x.txt", "x");
  // Deeper than PATH_MAX, built through descriptors.
  int fd = open((root + "sub2").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  const std::string level(200, 'L');
  // Each level adds 201 bytes, so 25 levels give 5025, above the usual PATH_MAX of 4096. The next
  // level is opened before the current one is closed, as it is reached through it.
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(mkdirat(fd, level.c_str(), 0755), 0);
    const int next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  const int file = openat(fd, "far.txt", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);

  ct_DirTree tree((root + "*.txt").c_str(), "*");
  const Names got = Walk(tree);
  // "st*r" sorts before "sub" because 't' is less than 'u'. far.txt is absent: its path is too
  // long to be reached by name.
  EXPECT_EQ(got, (Names{"a.txt", "link.txt", "ro.txt", "-dash/f.txt", "st*r/x.txt", "sub/b.txt", "sub/deep/c.txt",
                        "sub2/d.txt"}));
}

class DirectoryTest : public DirFixture {
 protected:
  void SetUp() override {
    DirFixture::SetUp();
    char buf[PATH_MAX];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    saved = buf;
  }
  void TearDown() override {
    // Leaves the tree before it is removed; otherwise later tests would start in a deleted
    // directory.
    ASSERT_EQ(chdir(saved.c_str()), 0);
    DirFixture::TearDown();
  }
  static std::string Cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) != nullptr ? buf : "";
  }
  std::string saved;
};

TEST_F(DirectoryTest, ReadsAndChangesTheCurrentDirectory) {
  ct_Directory dir;
  dir.co_Name = "keep.me";
  dir.GetCurrDrive();
  EXPECT_STREQ(dir.co_Name.GetStr(), "keep.me");

  dir.GetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 1);
  // Only the path part is replaced, so the name set above survives.
  EXPECT_EQ(std::string(dir.co_Name.GetStr()), saved + "/keep.me");

  char real[PATH_MAX];
  // getcwd reports a path with links resolved, and the temporary directory may itself lie behind a
  // link, so the expected text is resolved too.
  ASSERT_NE(realpath((root + "sub").c_str(), real), nullptr);
  dir.co_Name.SetPath((root + "sub//").c_str());
  dir.SetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 1);
  EXPECT_EQ(Cwd(), real);

  dir.co_Name.SetPath("/");
  dir.SetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 1);
  EXPECT_EQ(Cwd(), "/");
  dir.GetCurrDir();
  EXPECT_STREQ(dir.co_Name.GetPath().GetStr(), "/");

  // Failures are the status, and the process stays where it was.
  dir.co_Name.SetPath((root + "missing/").c_str());
  dir.SetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 0);
  // SetPath takes the whole text as a directory, so this tries to enter a regular file.
  dir.co_Name.SetPath((root + "a.txt").c_str());
  dir.SetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 0);
  dir.co_Name = "name-only";
  dir.SetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 0);
  EXPECT_EQ(Cwd(), "/");
}

TEST_F(DirectoryTest, LostCurrentDirectoryIsAFailedRead) {
  Mkdir("gone");
  // The process has to be inside the directory when it is removed; getcwd then has no path to
  // report, and co_Name must keep its old value.
  ASSERT_EQ(chdir((root + "gone").c_str()), 0);
  ASSERT_EQ(rmdir((root + "gone").c_str()), 0);
  ct_Directory dir;
  dir.co_Name = "/before/";
  dir.GetCurrDir();
  EXPECT_EQ(dir.GetStatus(), 0);
  EXPECT_STREQ(dir.co_Name.GetStr(), "/before/");
}

TEST(Directory, NoDriveToMakeCurrent) {
  ct_Directory dir;
  // Setting a drive is an internal error, whereas GetCurrDrive is accepted and leaves the name
  // alone.
  EXPECT_ASSERT_CODE(dir.SetCurrDrive(), "DIR C21");
  EXPECT_INTERNAL_ERROR(dir.SetCurrDrive(), "DIR C21");
}

}  // namespace
