// Scripted runs of the real program on the headless screen, each on a
// fresh copy of the sample set-up: the roads a translator takes from the
// start to the end of a session.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "golden_compare.h"
#include "headless_screen.h"
#include "platform/render/surface.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("corvane_program_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::copy(CORVANE_SAMPLE_SETUP, home, fs::copy_options::recursive);
    pair = (home / "SAMPLE.PRJ" / "MANUAL.ENG").string();
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home);
  }

  // Runs the program with the script; its exit status, its standard error
  // in `err`.
  // dir: where the program starts (the sample project's directory unless given).
  int Run(const std::string& script, const std::string& args = "", const std::string& shot = "",
          const std::string& dir = "") {
    std::ofstream(home / "session.txt") << script;
    const std::string errFile = (home / "stderr.txt").string();
    const std::string start = dir.empty() ? (home / "SAMPLE.PRJ").string() : dir;
    std::string command = "cd '" + start + "' && env CORVANE_HOME='" + home.string() +
                          "' CORVANE_DEFAULTS='" + home.string() + "' CORVANE_PRESENTER=headless CORVANE_SCRIPT='" +
                          (home / "session.txt").string() + "'";
    if (!shot.empty()) command += " CORVANE_SCREENSHOT='" + shot + "'";
    command += std::string(" '") + CORVANE_PROGRAM + "' " + args + " 2>'" + errFile + "'";
    const int status = std::system(command.c_str());
    err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  fs::path home;
  std::string pair;
  std::string err;
};

TEST_F(Program, OpensThePairSwitchesSavesAndClosesWithCancelThenYes) {
  const std::string target = ReadAll(home / "SAMPLE.PRJ" / "MANUAL.DEU");
  const int status = Run("file " + pair + "\n"
                         "command 251\n"
                         "expect-active MANUAL.DEU\n"
                         "key alt+1\n"
                         "expect-active MANUAL.ENG\n"
                         "key alt+2\n"
                         "expect-active MANUAL.DEU\n"
                         "command 257\n"
                         "answer cancel\n"
                         "command 260\n"
                         "expect-box The profile has been changed. Save it?\n"
                         "answer yes\n"
                         "command 260\n");
  EXPECT_EQ(status, 0) << err;
  // Nothing was edited: the target is as it was, and no backup stays.
  EXPECT_EQ(ReadAll(home / "SAMPLE.PRJ" / "MANUAL.DEU"), target);
  EXPECT_FALSE(fs::exists(home / "SAMPLE.PRJ" / "MANUAL.DE$"));
  // Yes saved the profile, with the pair at the head of the recent files.
  EXPECT_NE(ReadAll(home / "profile.std").find("File1=" + (home / "SAMPLE.PRJ" / "MANUAL.DEU").string()),
            std::string::npos);
}

TEST_F(Program, ADamagedProfileIsToldAndTheDefaultsServe) {
  std::ofstream(home / "profile.std", std::ios::binary) << "[Profile\r\nLanguage=ENG\r\n\x01\x02";
  // The box comes before any window, while the profile is read: a key
  // answers it, as the user would.
  const int status = Run("key return\n"
                         "expect-box profile\n"
                         "expect-active MANUAL.DEU\n"
                         "expect-windows 10\n"
                         "answer no\n"
                         "command 260\n",
                         "-o" + pair);
  EXPECT_EQ(status, 0) << err;
}

TEST_F(Program, AFileAlreadyOpenComesToTheTopAndIsNotOpenedTwice) {
  // Five windows of the pair and five minimised ones of the global view.
  const int status = Run("expect-windows 10\n"
                         "file " + pair + "\n"
                         "command 251\n"
                         "expect-windows 10\n"
                         "file " + (home / "SAMPLE.PRJ" / "MANUAL.DEU").string() + "\n"
                         "command 252\n"
                         "expect-windows 10\n"
                         "file " + (home / "SAMPLE.PRJ" / "manual.eng").string() + "\n"
                         "command 251\n"
                         "expect-windows 10\n"
                         "answer no\n"
                         "command 260\n",
                         "-o" + pair);
  EXPECT_EQ(status, 0) << err;
}

TEST_F(Program, ASignalEndsTheSessionWithoutQuestions) {
  // Nothing was changed, so nothing is kept; the backups of changed texts
  // are the frame's test.
  const int status = Run("signal term\n", "-o" + pair);
  EXPECT_EQ(status, 0) << err;
  EXPECT_FALSE(fs::exists(home / "SAMPLE.PRJ" / "MANUAL.DE$"));
}

TEST_F(Program, AScriptItCannotReadRunsNothing) {
  EXPECT_EQ(Run("key F4\nfly away\n"), 2);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
}

TEST_F(Program, AScriptLongerThanTheSessionEndsWithStatus3) {
  EXPECT_EQ(Run("answer no\ncommand 260\nexpect-windows 0\n", "-o" + pair), 3);
  EXPECT_NE(err.find("before line 3"), std::string::npos) << err;
}

TEST_F(Program, AFailedExpectationEndsWithStatus3) {
  EXPECT_EQ(Run("expect-active Something else\nanswer no\ncommand 260\n", "-o" + pair), 3);
  EXPECT_NE(err.find("the active window is \"MANUAL.DEU\""), std::string::npos) << err;
}

TEST_F(Program, TheFrameWithThePairOpenLooksAsKept) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept picture is drawn in DejaVu Sans";
  const std::string shot = (home / "frame.png").string();
  ASSERT_EQ(Run("answer no\ncommand 260\n", "-o" + pair, shot), 0) << err;
  auto picture = render::ReadPng(shot);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(goldentest::MatchesGolden(*picture, goldentest::GoldenPath(__FILE__, "frame_pair_open.png"),
                                        goldentest::Tolerance{24, 400}));
}

}  // namespace

namespace {

TEST_F(Program, ClosingWithNoDocumentDoesNothing) {
  // A close of the active document with none open (the posted form finds
  // none when its window went first).
  const int status = Run("command 253\n"
                         "expect-windows 0\n"
                         "expect-title CORVANE for Windows\n"
                         "command 260\n");
  EXPECT_EQ(status, 0) << err;
}

TEST_F(Program, WithoutAScriptTheHeadlessSessionEndsByItself) {
  EXPECT_EQ(Run("", "-o" + pair), 0) << err;
}

}  // namespace

namespace {

// The frame with the pair open and its Edit menu dropped (the File menu
// holds the temporary names of the recent files), in each
// interface language of the profile.
TEST_F(Program, TheFrameAndItsMenuInEachLanguage) {
  if (!screentest::HaveDejaVu()) GTEST_SKIP() << "the kept pictures are drawn in DejaVu Sans";
  const std::pair<const char*, const char*> languages[] = {{"ENG", "alt+e"}, {"GER", "alt+b"}, {"FRA", "alt+e"}};
  for (const auto& [language, fileMenu] : languages) {
    SCOPED_TRACE(language);
    std::string profile = ReadAll(home / "profile.std");
    const size_t at = profile.find("Language=ENG");
    ASSERT_NE(at, std::string::npos);
    profile.replace(at, 12, std::string("Language=") + language);
    std::ofstream(home / "profile.std", std::ios::binary) << profile;
    const std::string shot = (home / (std::string("menu_") + language + ".png")).string();
    ASSERT_EQ(Run(std::string("key ") + fileMenu + "\nshot " + shot + "\nkey escape\nkey escape\nanswer no\ncommand 260\n", "-o" + pair), 0)
        << err;
    auto picture = render::ReadPng(shot);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(goldentest::MatchesGolden(
        *picture, goldentest::GoldenPath(__FILE__, std::string("frame_menu_") + language + ".png"),
        goldentest::Tolerance{24, 400}));
    // Back to the shipped profile for the next language.
    fs::copy_file(fs::path(CORVANE_SAMPLE_SETUP) / "profile.std", home / "profile.std",
                  fs::copy_options::overwrite_existing);
  }
}

}  // namespace

namespace {

TEST_F(Program, ABatchExportRunsAndTheProgramClosesWithoutQuestions) {
  // The box that tells what was done is the only one; a key answers it.
  const int status = Run("key return\n", "-eMANUAL.ENG");
  EXPECT_EQ(status, 0) << err;
  EXPECT_TRUE(fs::exists(home / "SAMPLE.PRJ" / "export" / "MANUAL.ENG"));
}

}  // namespace

namespace {

// The shell's dialogs from the menus, and a macro recorded from typed keys,
// played from the macro list and kept in the profile's macro file.
TEST_F(Program, DialogsFromTheMenusAndAMacroRecordedPlayedAndKept) {
  const int status = Run("dialog click 1\n"
                         "command 653\n"
                         "dialog click 1\n"
                         "command 24351\n"
                         // The pair's five windows and the five of the global view; the
                         // text windows show their own titles, so the frame's stays plain.
                         "expect-windows 10\n"
                         "expect-title CORVANE for Windows\n"
                         "dialog fill 101 greet ; click 1\n"
                         "command 505\n"
                         "type Hello\n"
                         "command 508\n"
                         "dialog choose 110 greet ; click 205\n"
                         "command 506\n"
                         // At the end: the target the typing changed (not
                         // saved), the profile (not saved), the macros (saved).
                         "answer no\n"
                         "answer no\n"
                         "answer yes\n"
                         "command 260\n",
                         "-o" + pair);
  EXPECT_EQ(status, 0) << err;
  EXPECT_NE(ReadAll(home / "macros.std").find("\r\ngreet =Hello\r\n"), std::string::npos) << ReadAll(home / "macros.std");
  // The recorded Hello and its playing went into the target, which was not saved.
  EXPECT_EQ(ReadAll(home / "SAMPLE.PRJ" / "MANUAL.DEU"), ReadAll(fs::path(CORVANE_SAMPLE_SETUP) / "SAMPLE.PRJ" / "MANUAL.DEU"));
}

// Two pairs chosen at once, each with its windows: the global views show
// both, and closing the first leaves the second in them.
TEST_F(Program, TwoPairsOpenTogetherAndTheGlobalViewsFollowThem) {
  for (const char* ext : {".ENG", ".DEU"})
    fs::copy_file(home / "SAMPLE.PRJ" / (std::string("MANUAL") + ext), home / "SAMPLE.PRJ" / (std::string("OTHER") + ext));
  const int status = Run("answer no\n"
                         "file " + pair + " " + (home / "SAMPLE.PRJ" / "OTHER.ENG").string() + "\n"
                         "command 251\n"
                         "expect-box global\n"
                         // Five windows of each pair, five of the global view.
                         "expect-windows 15\n"
                         "command 253\n"
                         "expect-windows 10\n"
                         "answer no\n"
                         "command 260\n");
  EXPECT_EQ(status, 0) << err;
}

// Started outside any project, the program asks for one at its first idle
// moment; the pair then opens as the chosen project's.
TEST_F(Program, WithoutAProjectTheFirstIdleMomentAsksForOne) {
  const fs::path elsewhere = home / "elsewhere";
  fs::create_directories(elsewhere);
  const int status = Run("dialog choose 101 SAMPLE ; click 1\n"
                         "expect-title CORVANE for Windows\n"
                         "file " + pair + "\n"
                         "command 251\n"
                         "expect-windows 10\n"
                         "answer no\n"
                         "command 260\n",
                         "", "", elsewhere.string());
  EXPECT_EQ(status, 0) << err;
}

}  // namespace
