// The command line, the project a path lies in, and the start-up request
// as the profile completes it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "platform/dusmora/paths.h"
#include "platform/dusmora/settings.h"

namespace {

// Tables of inputs drive app::ReadCommandLine and app::ProjectOfPath directly, with no profile
// involved. The fixture tests go through global state instead: each writes profile files into a
// private home directory, hands over a whole argument list with the program name in front, and
// calls ParseCommandLine. The outcome is then read back through GetStartupArgs, ProjectName or
// GetSettings. Profiles and arguments must both be in place before ParseCommandLine runs, since it
// combines the two.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  // Separate 0/1 flags, not one choice: "-i" followed by "-eFILE" leaves both import and export at
  // 1.
  uint16_t open, import, exportFlag;
  const char* file;
  const char* project;
  // Tells "-P" without a value from no P switch at all; project is empty in both cases.
  bool projectGiven;
  const char* profile;
  // linkMode is 0 without a link switch, 1 after S and 2 after M. linkNumber keeps the low 16 bits
  // of the F value, so 65537 - 65536 gives 1.
  uint16_t linkMode, linkNumber;
  const char* linkText;
};

TEST(CommandLine, SwitchesProfileWordsAndProjects) {
  const LineCase cases[] = {
      {"nothing", {}, 0, 0, 0, "", "", false, "", 0, 0, ""},
      {"open keeps the case of the name", {"-oText.eng"}, 1, 0, 0, "Text.eng", "", false, "", 0, 0, ""},
      {"switch letters in any case, slash or dash", {"/OMix.ENG"}, 1, 0, 0, "Mix.ENG", "", false, "", 0, 0, ""},
      {"import then export share one name", {"-i", "-eFILE"}, 0, 1, 1, "FILE", "", false, "", 0, 0, ""},
      {"the last name wins", {"-oA.ENG", "-ob.eng"}, 1, 0, 0, "b.eng", "", false, "", 0, 0, ""},
      {"project trimmed, case kept", {"-p xyz\t"}, 0, 0, 0, "", "xyz", true, "", 0, 0, ""},
      {"project without a value", {"-P"}, 0, 0, 0, "", "", true, "", 0, 0, ""},
      {"bare word names the profile", {"de"}, 0, 0, 0, "", "", false, "de", 0, 0, ""},
      {"the last bare word wins", {"de", " fra "}, 0, 0, 0, "", "", false, "fra", 0, 0, ""},
      {"start number truncated to 16 bits", {"-f65537"}, 0, 0, 0, "", "", false, "", 0, 1, ""},
      {"S ignores its text", {"-sabc"}, 0, 0, 0, "", "", false, "", 1, 0, ""},
      {"M keeps its text", {"-mTerm"}, 0, 0, 0, "", "", false, "", 2, 0, "Term"},
      {"M alone: empty text, next word is the profile", {"-m", "EN"}, 0, 0, 0, "", "", false, "EN", 2, 0, ""},
      {"unknown letters and a lone dash are ignored", {"-q", "-", "-zz"}, 0, 0, 0, "", "", false, "", 0, 0, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const app::CommandLine line = app::ReadCommandLine(c.args);
    EXPECT_EQ(line.args.u_Open, c.open);
    EXPECT_EQ(line.args.u_Import, c.import);
    EXPECT_EQ(line.args.u_Export, c.exportFlag);
    EXPECT_EQ(line.args.s_FileName, c.file);
    EXPECT_EQ(line.project, c.project);
    EXPECT_EQ(line.projectGiven, c.projectGiven);
    EXPECT_EQ(line.profileWord, c.profile);
    EXPECT_EQ(line.linkStartMode, c.linkMode);
    EXPECT_EQ(line.linkStartNumber, c.linkNumber);
    EXPECT_EQ(line.linkStartText, c.linkText);
    // No switch in the table fills the second name, so one check serves every row.
    EXPECT_TRUE(line.args.s_SecondName.empty());
  }
}

// ".PRJ" counts in either case, but only where a slash or the end of the path follows. In
// /a/ONE.PRJ/X.PRJOLD/T.ENG the later match runs on into "OLD", so the search falls back to ONE.
TEST(CommandLine, TheProjectIsTheComponentBeforeTheLastPrjThatEndsOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/ABC.PRJ/TEXT.ENG", "ABC"},
      {"/home/u/abc.prj/text.eng", "abc"},
      {"/home/u/ABC.PRJ", "ABC"},
      {"/home/u/X.PRJOLD/TEXT.ENG", ""},
      {"/a/ONE.PRJ/sub/TWO.PRJ/T.ENG", "TWO"},
      {"/a/ONE.PRJ/X.PRJOLD/T.ENG", "ONE"},
      {"REL.PRJ/T.ENG", "REL"},
      {"/home/u/TEXT.ENG", ""},
      {"", ""},
  };
  for (const auto& [path, project] : cases) EXPECT_EQ(app::ProjectOfPath(path), project) << path;
}

class StartupWithHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // share the directory, so it is emptied before use.
    home = std::filesystem::temp_directory_path() / ("corvane_startup_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("CORVANE_HOME", home.c_str(), 1);
    // Nothing creates "none", so this variable leads to no file and a test sees only the profiles
    // it writes.
    setenv("CORVANE_DEFAULTS", (home / "none").c_str(), 1);
    GetPaths().Init();
    app::ResetStartup();
  }
  void TearDown() override {
    std::filesystem::remove_all(home);
    unsetenv("CORVANE_DEFAULTS");
  }
  void WriteProfile(const std::string& code, const std::string& text) {
    // Binary mode keeps the \r\n line ends exactly as given. The temporary stream closes at the
    // end of the statement, so the file is complete before parsing starts.
    std::ofstream(home / ("profile." + code), std::ios::binary) << text;
  }
  std::filesystem::path home;
};

TEST_F(StartupWithHome, OpenWithoutANameTakesTheNewestRecentFile) {
  WriteProfile("std", "[Profile]\r\nProject=ALPHA\r\n[Recent]\r\nFile1=/srv/texts/A.PRJ/T.DEU\r\nSegment1=4\r\n");
  app::SetProgramArguments({"corvane", "-o", "-p"});
  app::ParseCommandLine();
  EXPECT_EQ(GetStartupArgs()->u_Open, 1);
  EXPECT_EQ(GetStartupArgs()->s_FileName, "/srv/texts/A.PRJ/T.DEU");
  EXPECT_EQ(ProjectName(), "ALPHA");  // P without a value: the profile's project
}

TEST_F(StartupWithHome, OpenWithAnEmptyListOpensNothing) {
  WriteProfile("std", "[Profile]\r\nProject=\r\n");
  app::SetProgramArguments({"corvane", "-o"});
  app::ParseCommandLine();
  // The switch alone would give 1; with no name and no recent file to supply one, the request is
  // withdrawn.
  EXPECT_EQ(GetStartupArgs()->u_Open, 0);
}

TEST_F(StartupWithHome, TheProfileWordPicksTheProfileAndOtherLengthsTakeStd) {
  WriteProfile("de", "[Profile]\r\nLanguage=GER\r\n");
  WriteProfile("std", "[Profile]\r\nLanguage=FRA\r\n");
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"corvane", "DE"}, "GER"},  // found without regard to case
      {{"corvane", "deut"}, "FRA"},
      {{"corvane"}, "FRA"},
  };
  // There is no reset between rows, so each parse must replace the language the one before it
  // loaded: FRA in the second row has to displace GER.
  for (const auto& [args, language] : cases) {
    app::SetProgramArguments(args);
    app::ParseCommandLine();
    EXPECT_STREQ(GetSettings().ac_UiCode, language) << args.back();
  }
}

}  // namespace
