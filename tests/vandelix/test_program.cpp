// The program as the editor and a user start it: the editor's switches, the
// self test, and the import and export commands with their errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "vandelix/options.h"

// POSIX leaves the declaration of environ to the program; it is needed to hand the test's
// environment on to the child.
extern char** environ;

namespace {

using namespace vandelix;

// A status of -1 means that the program could not be started or did not exit normally, for example
// because a signal ended it.
struct ct_Run {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program and waits for its end. Output goes to files rather than pipes, so a child
// that writes much cannot block while the test sits in waitpid. O_TRUNC keeps the output of an
// earlier run in the same directory out of the result.
ct_Run RunProgram(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  const std::string outFile = (dir / "stdout").string();
  const std::string errFile = (dir / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> all = {VANDELIX_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in all, so that vector must not change from here until the
  // child has been started.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ct_Run r;
  if (posix_spawn(&pid, VANDELIX_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream o(outFile), e(errFile);
  std::stringstream so, se;
  so << o.rdbuf();
  se << e.rdbuf();
  r.out = so.str();
  r.err = se.str();
  return r;
}

// The count 8 leaves out the closing nullptr. The switch -x is passed along with the known ones
// and must not cause an error.
TEST(Options, TheEditorsSwitchesAndTheProgramsCommands) {
  const char* argv[] = {"vandelix", "-j", "-F7", "-MTECHNICAL", "-S", "-x", "--base", "a.vlq", nullptr};
  const ct_Options o = ParseOptions(8, argv);
  EXPECT_TRUE(o.errors.empty());
  EXPECT_TRUE(o.startedByEditor);
  EXPECT_TRUE(o.silent);
  EXPECT_EQ(o.dictionarySet, 7);
  EXPECT_EQ(o.dictionaryName, "TECHNICAL");
  EXPECT_EQ(o.base, "a.vlq");
  const struct {
    std::vector<const char*> args;
    const char* error;
  } bad[] = {
      {{"vandelix", "-Fx"}, "bad dictionary set: -Fx"},
      {{"vandelix", "-F99999"}, "bad dictionary set: -F99999"},
      {{"vandelix", "--import"}, "--import needs a value"},
      {{"vandelix", "--import", "a.tsv"}, "--base names no term base"},
      {{"vandelix", "--import", "a.tsv", "--export", "b.tsv", "--base", "x.vlq"}, "--import and --export exclude each other"},
  };
  for (const auto& c : bad) {
    const ct_Options b = ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    ASSERT_FALSE(b.errors.empty()) << c.error;
    // Only the first error is compared, so the order in which they are reported matters.
    EXPECT_EQ(b.errors.front(), c.error);
  }
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vandelix_program_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Gives the full path of a name in the scratch directory, for arguments of the child, which runs
  // in the test's working directory.
  std::string P(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// A set without a section of its own, here 4, falls back to [Dictionaries]. Relative names are
// taken from the home directory, absolute ones stay. A name given by -M that matches no file keeps
// its spelling, and .vlq is not added twice.
TEST_F(Program, DictionariesComeFromTheSwitchesOrTheConfiguration) {
  std::ofstream(dir_ / "vandelix.ini") << "[Dictionaries]\nCount=2\nMain1=one.vlq\nMain2=/nowhere/two.vlq\n"
                                          "[Set3]\nCount=1\nMain1=three.vlq\n";
  std::ofstream(dir_ / "Technical.vlq") << "";
  const struct {
    std::vector<const char*> args;
    std::vector<std::string> paths;
  } cases[] = {
      {{"vandelix"}, {P("one.vlq"), "/nowhere/two.vlq"}},
      {{"vandelix", "-F3"}, {P("three.vlq")}},
      {{"vandelix", "-F4"}, {P("one.vlq"), "/nowhere/two.vlq"}},
      // The editor upper-cases the name: the file is found without case.
      {{"vandelix", "-MTECHNICAL"}, {P("Technical.vlq")}},
      {{"vandelix", "-MOTHER.VLQ"}, {P("OTHER.VLQ")}},
  };
  for (const auto& c : cases) {
    ct_Options o = ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    // Set after parsing, so that the configuration written above is the one that is read.
    o.home = dir_.string();
    EXPECT_EQ(DictionaryPaths(o, ProgramDirectory(o)), c.paths) << c.args.back();
  }
}

// Neither a base nor a list exists for NONE in the empty directory; that is no error, the program
// just runs with 0 dictionaries.
TEST_F(Program, SelfTestWithTheEditorsSwitches) {
  const ct_Run r = RunProgram({"-j", "-F1", "-MNONE", "-S", "--home", dir_.string(), "--selftest"}, dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok: 0 dictionaries\n");
}

// The list is found without regard to case, but the new base is named as the switch spells it.
// Removing the list before the second start shows that the terms come from the stored base.
TEST_F(Program, ADictionaryIsFilledFromItsListOnFirstUse) {
  std::ofstream(dir_ / "technical.tsv") << "Netzkabel\tmains cable\n";
  ct_Run r = RunProgram({"-j", "-MTECHNICAL", "--home", dir_.string(), "--selftest"}, dir_);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok: 1 dictionaries\n");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "TECHNICAL.vlq"));
  // The second start finds it without the list.
  std::filesystem::remove(dir_ / "technical.tsv");
  r = RunProgram({"-j", "-MTECHNICAL", "--home", dir_.string(), "--selftest"}, dir_);
  EXPECT_EQ(r.out, "ok: 1 dictionaries\n");
}

// The steps share the base t.vlq: the first import fills it and fixes its languages, and the later
// refusals must leave it unchanged. The optional third column survives the export, and a line
// without one gets no trailing tab.
TEST_F(Program, ImportAndExportCommands) {
  std::ofstream(dir_ / "in.tsv") << "Netzkabel\tmains cable\nGer\xE4t\tdevice\tim Haushalt\n";
  ct_Run r = RunProgram({"--import", P("in.tsv"), "--base", P("t.vlq"), "--source-lang", "DEU", "--target-lang", "ENG"},
                        dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2 new entries, 2 target terms, 0 already known\n");
  r = RunProgram({"--export", P("out.tsv"), "--base", P("t.vlq")}, dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(dir_ / "out.tsv");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "Netzkabel\tmains cable\nGer\xE4t\tdevice\tim Haushalt\n");
  r = RunProgram({"--selftest", "--base", P("t.vlq")}, dir_);
  EXPECT_EQ(r.out, "ok: 1 dictionaries\n");

  // A bad list names its lines and changes nothing.
  std::ofstream(dir_ / "bad.tsv") << "Stecker\tplug\nkein Tab\n\tleer\n";
  // The first line of the list is valid, yet it is not imported either. Both bad lines are
  // reported, so the check goes on after the first error.
  r = RunProgram({"--import", P("bad.tsv"), "--base", P("t.vlq")}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("bad.tsv:2: no tab between source and target term"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bad.tsv:3: empty source term"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing imported"), std::string::npos) << r.err;
  r = RunProgram({"--export", P("out.tsv"), "--base", P("t.vlq")}, dir_);
  std::ifstream again(dir_ / "out.tsv");
  std::stringstream s2;
  s2 << again.rdbuf();
  // The export after the refused list equals the one before it, so "Stecker" did not get in.
  EXPECT_EQ(s2.str(), s.str());

  // The languages of a base that holds terms stay.
  r = RunProgram({"--import", P("in.tsv"), "--base", P("t.vlq"), "--source-lang", "FRA"}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("already holds terms of DEU and ENG"), std::string::npos) << r.err;

  // A bad list makes no base.
  r = RunProgram({"--import", P("bad.tsv"), "--base", P("new.vlq")}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.vlq"));

  // A file that is no term base is refused, and left as it was.
  std::ofstream(dir_ / "text.vlq") << "just some words, not a database at all, long enough for a header";
  r = RunProgram({"--import", P("in.tsv"), "--base", P("text.vlq")}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a term base"), std::string::npos) << r.err;
  // Exporting from a base that does not exist creates neither that base nor an empty list.
  r = RunProgram({"--export", P("x.tsv"), "--base", P("missing.vlq")}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing.vlq"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.tsv"));
}

// Terms are stored in the code page whatever the encoding of the list: the UTF-8 bytes C3 A4
// become E4. Without --encoding an export writes the code page's bytes, with UTF-8 it gives back
// the original list.
TEST_F(Program, ListsInAnotherEncodingAreConverted) {
  // The literal is split before the "e" because a hex escape takes in all hex digits that follow,
  // and "e" is one.
  std::ofstream(dir_ / "utf8.tsv") << "Ger\xC3\xA4t\tdevice\nStra\xC3\x9F" "e\tstreet\n";
  ct_Run r = RunProgram({"--import", P("utf8.tsv"), "--base", P("t.vlq"), "--encoding", "UTF-8"}, dir_);
  ASSERT_EQ(r.status, 0) << r.err;
  r = RunProgram({"--export", P("cp.tsv"), "--base", P("t.vlq")}, dir_);
  std::ifstream cp(dir_ / "cp.tsv");
  std::stringstream s;
  s << cp.rdbuf();
  EXPECT_EQ(s.str(), "Ger\xE4t\tdevice\nStra\xDF" "e\tstreet\n") << "stored in the code page";
  r = RunProgram({"--export", P("back.tsv"), "--base", P("t.vlq"), "--encoding", "UTF-8"}, dir_);
  std::ifstream back(dir_ / "back.tsv");
  std::stringstream b;
  b << back.rdbuf();
  EXPECT_EQ(b.str(), "Ger\xC3\xA4t\tdevice\nStra\xC3\x9F" "e\tstreet\n");
  // A character the code page lacks names its line; nothing is imported.
  std::ofstream(dir_ / "pl.tsv") << "Netz\tnet\nZ\xC5\x82oty\tzloty\n";
  r = RunProgram({"--import", P("pl.tsv"), "--base", P("t.vlq"), "--encoding", "UTF-8"}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("pl.tsv:2: cannot be converted from UTF-8 to CP1252"), std::string::npos) << r.err;
  r = RunProgram({"--import", P("utf8.tsv"), "--base", P("t.vlq"), "--encoding", "NO-SUCH"}, dir_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown encoding NO-SUCH"), std::string::npos) << r.err;
}

}  // namespace
