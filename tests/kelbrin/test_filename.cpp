/*
 * Checks how a file name is split into parts, edited, combined with other paths, compressed and
 * compared. Most tests are tables: a row holds a starting text, the operation or flags and the
 * expected result, and one loop builds a fresh object per row. Parsing keeps an invalid name and
 * its parts and reports the problem through IsValid, while misuse of a method is an internal
 * error. The length limits belong to the class and not to an object, so a test that changes one
 * has to put it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "internal_error.h"
#include "kelbrin/filename.h"

namespace {

// Short forms that keep the table rows on one line. A required part that is missing, or a
// forbidden one that is present, makes the name invalid.
constexpr fntest R = kFnRequired, O = kFnOptional, F = kFnForbidden;

// The getters return temporaries, so the text is copied into a std::string before the temporary
// ends.
std::string S(const ct_FileName::Text& t) { return t.GetStr(); }

// The parts as one line, so a table row shows every boundary at once.
std::string Parts(const ct_FileName& f) {
  // Neither GetName nor GetExt includes the separating dot, so it is added here on the name's
  // side. "NAME." and "NAME" would otherwise look the same.
  return "[" + S(f.GetDrive()) + "|" + S(f.GetPath()) + "|" + S(f.GetName()) + (f.HasDot() ? "." : "") +
         "|" + S(f.GetExt()) + "]";
}

// The flags stand in the order the constructor takes them. The stored text is listed separately
// because parsing may change it: "FILE" with a required path is kept as "FILE/".
struct ParseCase {
  const char* text;
  fntest drive, path, name, ext;
  const char* stored;
  const char* parts;
  int valid;
};

TEST(FileName, ParsesIntoParts) {
  // The path runs to the last slash and the extension starts after the last dot, so
  // "archive.tar.gz" has the name "archive.tar". A dot that opens the name does not start an
  // extension: ".profile" is all name, while ".hidden.txt" splits at its second dot. Text without
  // a final slash moves into the path, and gains a slash, if a path is required or a name
  // forbidden; with both path and name forbidden, "x" stays a name and is invalid.
  const std::vector<ParseCase> cases = {
      {"/dos/command.com", O, O, O, O, "/dos/command.com", "[|/dos/|command.|com]", 1},
      {"FILE", O, R, O, O, "FILE/", "[|FILE/||]", 1},
      {"FILE", O, O, O, O, "FILE", "[||FILE|]", 1},
      {"/dir", O, O, F, O, "/dir/", "[|/dir/||]", 1},
      {"a/b/", O, O, F, O, "a/b/", "[|a/b/||]", 1},
      {"NAME.", O, O, O, O, "NAME.", "[||NAME.|]", 1},
      {"archive.tar.gz", O, O, O, O, "archive.tar.gz", "[||archive.tar.|gz]", 1},
      {".profile", O, O, O, O, ".profile", "[||.profile|]", 1},
      {"dir/.hidden.txt", O, O, O, O, "dir/.hidden.txt", "[|dir/|.hidden.|txt]", 1},
      {"..", O, O, O, O, "..", "[||..|]", 1},
      // Colons and backslashes are ordinary bytes: no drive, no separator.
      {":X", O, O, O, O, ":X", "[||:X|]", 1},
      {"C:\\DIR\\F.TXT", O, O, O, O, "C:\\DIR\\F.TXT", "[||C:\\DIR\\F.|TXT]", 1},
      {"c:/dos/x", O, O, O, O, "c:/dos/x", "[|c:/dos/|x|]", 1},
      {"//a//f.c", O, O, O, O, "//a//f.c", "[|//a//|f.|c]", 1},
      {"/..a/f", O, O, O, O, "/..a/f", "[|/..a/|f|]", 1},
      {"a/*.t?t", O, O, O, O, "a/*.t?t", "[|a/|*.|t?t]", 1},
      // Invalid names keep their parts; the flag says what is wrong.
      {"", O, O, O, O, "", "[|||]", 0},
      {"/../x/f", O, O, O, O, "/../x/f", "[|/../x/|f|]", 0},
      {"/a*/f", O, O, O, O, "/a*/f", "[|/a*/|f|]", 0},
      {"a?/f", O, O, O, O, "a?/f", "[|a?/|f|]", 0},
      {"f", R, O, O, O, "f", "[||f|]", 0},
      {"f", O, O, O, R, "f", "[||f|]", 0},
      {"f.txt", O, O, O, F, "f.txt", "[||f.|txt]", 0},
      {"dir/", O, O, R, O, "dir/", "[|dir/||]", 0},
      {"/a/f", O, F, O, O, "/a/f", "[|/a/|f|]", 0},
      {"x", O, F, F, O, "x", "[||x|]", 0},
  };
  for (const auto& c : cases) {
    ct_FileName f(c.text, c.drive, c.path, c.name, c.ext);
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(f.GetStr(), c.stored);
    EXPECT_EQ(Parts(f), c.parts);
    EXPECT_EQ(f.IsValid(), c.valid);
    // No text yields a drive, not even "C:\\DIR\\F.TXT", which is why the row that requires one is
    // invalid.
    EXPECT_EQ(f.HasDrive(), 0);
    EXPECT_EQ(f.GetDriveNo(), 0);
    // The two halves joined must give back the stored text, so no byte, the dot included, is lost
    // or counted twice.
    EXPECT_EQ(S(f.GetFullPath()) + S(f.GetFullName()), c.stored);
  }
}

TEST(FileName, TestsOfTheParts) {
  ct_FileName f;
  // A default-constructed name is empty, and an empty name is not valid.
  EXPECT_EQ(f.IsValid(), 0);
  EXPECT_EQ(f.HasPath() + f.HasName() + f.HasExt() + f.HasDot(), 0);

  f = "NAME.";
  EXPECT_EQ(f.HasDot(), 1);
  EXPECT_EQ(f.HasExt(), 0);
  EXPECT_EQ(S(f.GetName()), "NAME");
  EXPECT_EQ(S(f.GetFullName()), "NAME.");

  f = "/a/b.txt";
  EXPECT_TRUE(f.IsAbs());
  EXPECT_FALSE(f.IsRel());
  EXPECT_FALSE(f.HasWildCards());
  f = "a/b.txt";
  EXPECT_FALSE(f.IsAbs());
  EXPECT_TRUE(f.IsRel());
  f = "b.txt";
  // A name without any path counts as relative too.
  EXPECT_TRUE(f.IsRel());
  // Wildcards count in the name part only.
  f = "a/*.txt";
  EXPECT_TRUE(f.HasWildCards());
  EXPECT_TRUE(f.IsValid());
}

// The class limits are the host's; they are read at each check.
TEST(FileName, LimitsOfTheHost) {
  const std::string n255(255, 'n');
  // The name limit covers name, dot and extension together but not the path, so "dir/" does not
  // count towards the 255.
  ct_FileName f(("dir/" + n255).c_str(), O, O, O, O);
  EXPECT_TRUE(f.NameOK());
  f = ("dir/" + n255.substr(4) + ".txt").c_str();  // 251 + dot + 3
  EXPECT_TRUE(f.NameOK());
  f = ("dir/" + n255 + "x").c_str();
  EXPECT_FALSE(f.NameOK());
  EXPECT_FALSE(f.IsValid());
  f = ("dir/" + n255.substr(3) + ".txt").c_str();  // 256 with the extension
  EXPECT_FALSE(f.NameOK());
  ct_FileName::SetMaxName(256);
  EXPECT_TRUE(f.NameOK());
  // The limit is shared by all objects, so it goes back to 255 for the tests that follow.
  ct_FileName::SetMaxName(255);
  EXPECT_EQ(ct_FileName::GetMaxName(), 255u);

  // Grows a path of exactly 4095 bytes, the longest accepted. A slash at every 200th byte keeps
  // each directory name under 255, and the last byte is turned into a slash so that the whole text
  // is path. Adding "q/" makes 4097 bytes and is refused; the "f" is not counted.
  std::string path = "/";
  while (path.size() < 4095) path += (path.size() % 200 == 199) ? '/' : 'p';
  path.back() = '/';
  f = (path + "f").c_str();
  EXPECT_TRUE(f.PathOK());
  f = (path + "q/f").c_str();
  EXPECT_FALSE(f.PathOK());
  EXPECT_EQ(ct_FileName::GetMaxPath(), 4095u);
  EXPECT_EQ(ct_FileName::GetMaxDrive(), 0u);
}

struct EditCase {
  const char* start;
  const char* what;
  std::function<int(ct_FileName&)> op;
  const char* stored;
  const char* parts;
  int valid;
};

TEST(FileName, SettersReplaceOnePart) {
  // SetPath adds a missing final slash. SetName and SetExt store their text without splitting it,
  // so "x/y" stays in the name and "x.y" in the extension, both invalid; SetFullName does split,
  // and "n.tar.gz" gets the extension "gz". An empty SetExt keeps a dot that is there but adds
  // none, while an empty SetFullName removes the dot as well. The drive setters change nothing.
  const std::vector<EditCase> cases = {
      {"a/f.txt", "SetPath x/y", [](ct_FileName& f) { return f.SetPath("x/y"); }, "x/y/f.txt", "[|x/y/|f.|txt]", 1},
      {"a/f.txt", "SetPath empty", [](ct_FileName& f) { return f.SetPath(""); }, "f.txt", "[||f.|txt]", 1},
      {"f.txt", "SetPath on none", [](ct_FileName& f) { return f.SetPath("/p/"); }, "/p/f.txt", "[|/p/|f.|txt]", 1},
      {"a/f.txt", "SetFullPath", [](ct_FileName& f) { return f.SetFullPath("/r"); }, "/r/f.txt", "[|/r/|f.|txt]", 1},
      {"a/f.txt", "SetFullPath colon", [](ct_FileName& f) { return f.SetFullPath("c:/r/"); }, "c:/r/f.txt",
       "[|c:/r/|f.|txt]", 1},
      {"a/f.txt", "SetName", [](ct_FileName& f) { return f.SetName("long.name"); }, "a/long.name.txt",
       "[|a/|long.name.|txt]", 1},
      {"a/f.txt", "SetName slash", [](ct_FileName& f) { return f.SetName("x/y"); }, "a/x/y.txt", "[|a/|x/y.|txt]", 0},
      {"a/NAME.", "SetName keeps dot", [](ct_FileName& f) { return f.SetName("N"); }, "a/N.", "[|a/|N.|]", 1},
      {"A.TXT", "SetExt empty", [](ct_FileName& f) { return f.SetExt(""); }, "A.", "[||A.|]", 1},
      {"a/f", "SetExt empty no dot", [](ct_FileName& f) { return f.SetExt(""); }, "a/f", "[|a/|f|]", 1},
      {"a/f", "SetExt adds dot", [](ct_FileName& f) { return f.SetExt("md"); }, "a/f.md", "[|a/|f.|md]", 1},
      {"a/f.txt", "SetExt replaces", [](ct_FileName& f) { return f.SetExt("idx"); }, "a/f.idx", "[|a/|f.|idx]", 1},
      {"a/f.txt", "SetExt dotted", [](ct_FileName& f) { return f.SetExt("x.y"); }, "a/f.x.y", "[|a/|f.|x.y]", 0},
      {"a/f", "SetFullName", [](ct_FileName& f) { return f.SetFullName("n.tar.gz"); }, "a/n.tar.gz",
       "[|a/|n.tar.|gz]", 1},
      {"a/f.txt", "SetFullName hidden", [](ct_FileName& f) { return f.SetFullName(".rc"); }, "a/.rc", "[|a/|.rc|]", 1},
      {"a/f.txt", "SetFullName empty", [](ct_FileName& f) { return f.SetFullName(""); }, "a/", "[|a/||]", 1},
      {"a/f.txt", "SetDrive", [](ct_FileName& f) { return f.SetDrive("C:"); }, "a/f.txt", "[|a/|f.|txt]", 1},
      {"a/f.txt", "SetDriveNo 3", [](ct_FileName& f) { return f.SetDriveNo(3); }, "a/f.txt", "[|a/|f.|txt]", 1},
      {"a/f.txt", "SetDriveNo 0", [](ct_FileName& f) { return f.SetDriveNo(0); }, "a/f.txt", "[|a/|f.|txt]", 1},
      // A setter rechecks the whole name: a bad path stays bad.
      {"/a*/f", "SetName on bad", [](ct_FileName& f) { return f.SetName("g"); }, "/a*/g", "[|/a*/|g|]", 0},
  };
  for (const auto& c : cases) {
    ct_FileName f(c.start, O, O, O, O);
    SCOPED_TRACE(std::string(c.start) + " " + c.what);
    // A setter returns the validity of the whole name after the change, the same answer IsValid
    // then gives.
    EXPECT_EQ(c.op(f), c.valid);
    EXPECT_EQ(f.IsValid(), c.valid);
    EXPECT_STREQ(f.GetStr(), c.stored);
    EXPECT_EQ(Parts(f), c.parts);
  }
}

TEST(FileName, CombinesPaths) {
  // ToRel drops the directories shared with the base and writes one "../" for each base directory
  // left: "/a/b/" against "/a/x/" shares "/a/", leaves "x" and gives "../b/". Whole directory
  // names are compared, so "/ab/" and "/a/" share only the root. ToAbs puts the base in front of a
  // relative name and compresses the result, but leaves an absolute name alone; InsertPath
  // prepends in both cases. The comma drops the call's own result and supplies the int that op has
  // to return.
  const std::vector<EditCase> cases = {
      {"/a/b/f.txt", "ToRel /a/x/", [](ct_FileName& f) { return f.ToRel("/a/x/"), 1; }, "../b/f.txt",
       "[|../b/|f.|txt]", 1},
      {"/a/f.txt", "ToRel /a/", [](ct_FileName& f) { return f.ToRel("/a/"), 1; }, "f.txt", "[||f.|txt]", 1},
      {"/a/b/f", "ToRel /", [](ct_FileName& f) { return f.ToRel("/"), 1; }, "a/b/f", "[|a/b/|f|]", 1},
      {"/a/f", "ToRel deeper", [](ct_FileName& f) { return f.ToRel("/a/b/c/"), 1; }, "../../f", "[|../../|f|]", 1},
      {"/ab/f", "ToRel prefix", [](ct_FileName& f) { return f.ToRel("/a/"), 1; }, "../ab/f", "[|../ab/|f|]", 1},
      {"/A/f", "ToRel case", [](ct_FileName& f) { return f.ToRel("/a/"), 1; }, "../A/f", "[|../A/|f|]", 1},
      {"x/f", "ToRel relative", [](ct_FileName& f) { return f.ToRel("/a/"), 1; }, "x/f", "[|x/|f|]", 1},
      {"f.txt", "ToAbs", [](ct_FileName& f) { return f.ToAbs("/base/"), 1; }, "/base/f.txt", "[|/base/|f.|txt]", 1},
      {"sub/../f.txt", "ToAbs compress", [](ct_FileName& f) { return f.ToAbs("/base/"), 1; }, "/base/f.txt",
       "[|/base/|f.|txt]", 1},
      {"./s/f", "ToAbs dot", [](ct_FileName& f) { return f.ToAbs("/b"), 1; }, "/b/s/f", "[|/b/s/|f|]", 1},
      {"/x/f", "ToAbs absolute", [](ct_FileName& f) { return f.ToAbs("/base/"), 1; }, "/x/f", "[|/x/|f|]", 1},
      {"/x/f", "InsertPath abs", [](ct_FileName& f) { return f.InsertPath("/b/"), 1; }, "/b/x/f", "[|/b/x/|f|]", 1},
      {"x/f", "InsertPath rel", [](ct_FileName& f) { return f.InsertPath("/b"), 1; }, "/b/x/f", "[|/b/x/|f|]", 1},
      {"/a/f", "AppendPath", [](ct_FileName& f) { return f.AppendPath("b/c"), 1; }, "/a/b/c/f", "[|/a/b/c/|f|]", 1},
      {"f", "AppendPath none", [](ct_FileName& f) { return f.AppendPath("b/"), 1; }, "b/f", "[|b/|f|]", 1},
  };
  for (const auto& c : cases) {
    ct_FileName f(c.start, O, O, O, O);
    SCOPED_TRACE(std::string(c.start) + " " + c.what);
    c.op(f);
    EXPECT_STREQ(f.GetStr(), c.stored);
    EXPECT_EQ(Parts(f), c.parts);
  }
}

TEST(FileName, CompressesPaths) {
  // A "." directory disappears and ".." cancels the ordinary directory before it: "/a/./b/../c/f"
  // loses "." and then "b/../". A ".." with nothing to cancel stays, as in "../a/../b/f", where
  // only "a/../" goes. "..." and "..b" are ordinary names, and in "/a//../b/f" the empty piece
  // between the slashes is not what ".." cancels; "a" is.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/a/./b/../c/f", "/a/c/f"},
      {"/a/b/../../c/f", "/c/f"},
      {"../a/../b/f", "../b/f"},
      {"../../x/f", "../../x/f"},
      {"/../a/f", "/../a/f"},
      {"./f", "f"},
      {"././a/./f", "a/f"},
      {"/a//../b/f", "/b/f"},
      {"a/.../b/../f", "a/.../f"},
      {"a/..b/../f", "a/f"},
      {"/a/b/f.c", "/a/b/f.c"},
  };
  for (const auto& [start, expected] : cases) {
    ct_FileName f(start, O, O, O, O);
    f.CompressPath();
    EXPECT_STREQ(f.GetStr(), expected) << start;
  }
}

TEST(FileName, ComparesPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    fntest drive, path, name, ext;
    int equal;
  };
  constexpr fntest C = kFnCompare, P = kFnIfPresent, I = kFnIgnore;
  // The result is 1 for equal, not an ordering. kFnIfPresent skips a part that the left name lacks
  // and works in one direction: "f.txt" equals "/b/f.txt", but "/b/f.txt" does not equal "f.txt".
  // The dot belongs to the name, so "f." and "f" differ even with the extension ignored.
  const std::vector<Case> cases = {
      {"/a/f.txt", "/a/f.txt", C, C, C, C, 1},
      {"/a/f.txt", "/a/f.TXT", C, C, C, C, 0},
      {"/a/f.txt", "/a/f.TXT", C, C, C, I, 1},
      {"/a/f.txt", "/b/f.txt", C, C, C, C, 0},
      {"/a/f.txt", "/b/f.txt", C, I, C, C, 1},
      {"f.txt", "/b/f.txt", C, P, C, C, 1},
      {"f.txt", "/b/f.txt", C, C, C, C, 0},
      {"/b/f.txt", "f.txt", C, P, C, C, 0},
      {"/a/F.txt", "/a/f.txt", C, C, C, C, 0},
      // The name is measured with its dot.
      {"a/f.", "a/f", C, C, C, C, 0},
      {"a/f.", "a/f", C, C, C, I, 0},
  };
  for (const auto& c : cases) {
    const ct_FileName a(c.a, O, O, O, O), b(c.b, O, O, O, O);
    EXPECT_EQ(a.CompTo(b, c.drive, c.path, c.name, c.ext), c.equal) << c.a << " vs " << c.b;
  }
}

TEST(FileName, LowLevelMembers) {
  ct_FileName f("a/f.txt", O, O, O, O);
  // The end position is exclusive: 2 to 5 takes the bytes at 2, 3 and 4. Both ends may equal the
  // length, 7, which gives an empty text.
  EXPECT_EQ(S(f.Move(2, 5)), "f.t");
  EXPECT_EQ(S(f.Move(7, 7)), "");
  // Replace leaves the positions to its caller.
  EXPECT_EQ(f.Replace(0, 1, "xyz"), 2);
  EXPECT_STREQ(f.GetStr(), "xyz/f.txt");
  // The result is the change in length: here 0 new bytes for 3 old ones, above 3 for 1.
  EXPECT_EQ(f.Replace(0, 3, ""), -3);
  EXPECT_STREQ(f.GetStr(), "/f.txt");
  // Assigning parses the text again, which brings the part positions back in line before the
  // getters below rely on them.
  f = "xyz/f.txt";
  EXPECT_EQ(ct_FileName::FindNot("abc", 3, "xyz"), 1);
  EXPECT_EQ(ct_FileName::FindNot("abc", 3, "c"), 0);
  // Only the first 2 bytes are searched, so the 'c' lies outside and the answer turns from 0 to 1.
  EXPECT_EQ(ct_FileName::FindNot("abc", 2, "c"), 1);

  // Getter results are values: two of them never alias.
  const auto path = f.GetPath();
  const auto name = f.GetName();
  EXPECT_EQ(S(path), "xyz/");
  EXPECT_EQ(S(name), "f");
}

TEST(FileName, BadArgumentsAreInternalErrors) {
  ct_FileName f("/a/f.txt", O, O, O, O);
  EXPECT_ASSERT_CODE(f.Move(3, 2), "FILENAME C26");
  // The text has 8 bytes, so an end of 9 is the first one out of range.
  EXPECT_ASSERT_CODE(f.Move(0, 9), "FILENAME C26");
  EXPECT_ASSERT_CODE(f.Replace(2, 1, "x"), "FILENAME C42");
  EXPECT_ASSERT_CODE(f.Replace(0, 9, "x"), "FILENAME C42");
  EXPECT_ASSERT_CODE(f.Replace(0, 0, nullptr), "FILENAME C42");
  EXPECT_ASSERT_CODE(f.SetAll(nullptr, O, O, O, O), "FILENAME C42");
  // A base path must be non-empty and valid, hence no wildcards and no climbing above the root;
  // AppendPath also refuses an absolute path.
  EXPECT_ASSERT_CODE(f.InsertPath(""), "FILENAME C494");
  EXPECT_ASSERT_CODE(f.InsertPath("/a*/"), "FILENAME C494");
  EXPECT_ASSERT_CODE(f.AppendPath("/abs/"), "FILENAME C517");
  EXPECT_ASSERT_CODE(f.AppendPath(""), "FILENAME C517");
  EXPECT_ASSERT_CODE(f.ToRel(""), "FILENAME C598");
  EXPECT_ASSERT_CODE(f.ToRel("/../"), "FILENAME C598");
  // Each refused call above has left the name as it was, so arguments are checked before anything
  // is changed.
  EXPECT_STREQ(f.GetStr(), "/a/f.txt");
}

TEST(FileNameDeathTest, BadBaseEndsTheProgram) {
  ct_FileName f("f.txt", O, O, O, O);
  // ToAbs reports a bad base with the same code as InsertPath.
  EXPECT_INTERNAL_ERROR(f.ToAbs(""), "FILENAME C494");
  ct_FileName g("/a/f.txt", O, O, O, O);
  EXPECT_INTERNAL_ERROR(g.Move(5, 1), "FILENAME C26");
}

}  // namespace
