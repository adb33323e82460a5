// The compare's own conversation against the real terminology program over
// the rendezvous socket: the program marks the terms of the compared rows
// and gives their translations, so a proposal arrives with its term
// translated; a program that dies in the middle of a compare leaves it to
// finish without terms.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "compare_helpers.h"
#include "platform/carriage/carriage.h"
#include "platform/carriage/log.h"
#include "platform/carriage/rendezvous.h"
#include "platform/win/script.h"
#include "row_helpers.h"
#include "veskcmp/compare.h"
#include "veskcmp/veskdict.h"

#include "spawn_program.h"

namespace {

using cmptest::Marks;
using cmptest::Shown;
using cmptest::TestRow;

pid_t Spawn(const std::vector<std::string>& args, const std::string& errFile) {
  return spawntest::Spawn(VANDELIX_PROGRAM, args, errFile);
}

int RunToEnd(const std::vector<std::string>& args, const std::string& errFile) {
  return spawntest::RunToEnd(VANDELIX_PROGRAM, args, errFile);
}

// A link that does something between the compare's calls.
class Between final : public ct_CmpTermSource {
 public:
  Between(ct_CmpTermSource& link, std::function<void()> afterFirstMarking)
      : link_(link), after_(std::move(afterFirstMarking)) {}
  void MarkTerms(ct_Row* row, int16_t flag) override {
    link_.MarkTerms(row, flag);
    if (++markings_ == 1 && after_) after_();
  }
  const char* LookupTranslations(const char* term, int16_t& count) override {
    return link_.LookupTranslations(term, count);
  }

 private:
  ct_CmpTermSource& link_;
  std::function<void()> after_;
  int markings_ = 0;
};

class ProgramCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink([](const std::string&) {});
    win::SetStallHandler([](const char* what) { FAIL() << "waited for ever: " << what; });
    std::string pattern = (std::filesystem::temp_directory_path() / "veskdict-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_Base = pattern;
    s_Home = s_Base + "/home";
    s_Err = s_Base + "/stderr";
    std::filesystem::create_directories(s_Home);
    std::filesystem::create_directories(s_Base + "/run");
    ::chmod((s_Base + "/run").c_str(), 0700);
    ::setenv("CORVANE_HOME", s_Home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (s_Base + "/run").c_str(), 1);
    std::ofstream(s_Home + "/terms.tsv") << "Drucker\tprinter\nStecker\tplug\nKabel\tcable\nKabel\tlead\n";
    std::ofstream(s_Home + "/vandelix.ini") << "[Dictionaries]\nCount=1\nMain1=terms.vlq\n";
    ASSERT_EQ(RunToEnd({"--import", s_Home + "/terms.tsv", "--base", s_Home + "/terms.vlq", "--source-lang", "DEU",
                        "--target-lang", "ENG"},
                       s_Err),
              0)
        << Errors();
    s_Meet = carriage::RendezvousDirFromEnvironment();
  }
  void TearDown() override {
    if (o_Compare.po_Link == po_Dict) o_Compare.po_Link = nullptr;
    delete po_Dict;
    carriage::ResetForTest();
    win::ResetForTest();
    carriage::SetNoteSink({});
    StopProgram();
    ::unsetenv("CORVANE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(s_Base, ec);
  }

  void StartProgram() {
    s_Running = Spawn({"--serve"}, s_Err);
    ASSERT_NE(s_Running, 0);
    std::string why;
    ASSERT_TRUE(carriage::OpenRendezvous(s_Meet, &why)) << why;
    // Up once its socket answers.
    ASSERT_NE(carriage::Connect(s_Meet, carriage::kPeerSocketName, 10000), 0u) << Errors();
  }
  void StopProgram() {
    if (s_Running == 0) return;
    ::kill(s_Running, SIGKILL);
    ::waitpid(s_Running, nullptr, 0);
    s_Running = 0;
  }
  void Open() {
    po_Dict = ct_VeskDict::Open(o_Compare, nullptr, s_Meet);
    ASSERT_NE(po_Dict, nullptr);
    o_Compare.i_TermMarking = 1;
  }
  std::string Errors() const {
    std::ifstream in(s_Err);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string s_Base{};
  std::string s_Home{};
  std::string s_Err{};
  std::string s_Meet{};
  pid_t s_Running = 0;
  ct_VeskCompare o_Compare{};
  ct_VeskDict* po_Dict = nullptr;
};

TEST_F(ProgramCompare, TheProgramMarksTermsAndTheProposalGetsTheirTranslations) {
  StartProgram();
  Open();
  ASSERT_TRUE(po_Dict->HasServer()) << Errors();
  EXPECT_EQ(po_Dict->i_Busy, 0);

  int16_t count = 0;
  EXPECT_STREQ(po_Dict->LookupTranslations("Kabel", count), "cable\x1C" "lead");
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(po_Dict->LookupTranslations("Fenster", count), "");
  EXPECT_EQ(count, 0);

  // An added term with one translation arrives translated.
  TestRow oldRow("Tab 1 Zeile");
  TestRow newRow("Tab 1 Drucker Zeile");
  TestRow target("table 1 row");
  o_Compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  EXPECT_EQ(Shown(target.row), "table 1 [printer] row") << Errors();
  EXPECT_EQ(newRow.row.GetAttr(6), engine::kAttrHit | engine::kAttrFirst | 0x20);

  // A removed term takes its translation out of the target; the term that
  // replaces it has two translations and arrives open.
  TestRow oldTerm("Den Stecker ziehen");
  TestRow newTerm("Den Kabel ziehen");
  TestRow targetTerm("Pull the plug");
  o_Compare.Compare(&oldTerm.row, &newTerm.row, &targetTerm.row, 0, 0, 70, 1);
  // (The removed term's place keeps its empty brackets; the new term goes
  // behind the last item left, as every item added at the end does.)
  EXPECT_EQ(Shown(targetTerm.row), "Pull the[Kabel]  []");
  EXPECT_EQ(oldTerm.row.GetFlags() & engine::kRowHasHits, engine::kRowHasHits);
}

TEST_F(ProgramCompare, AProgramThatDiesMidCompareLeavesItToFinishWithoutTerms) {
  StartProgram();
  Open();
  ASSERT_TRUE(po_Dict->HasServer()) << Errors();
  Between dying(*po_Dict, [this] { StopProgram(); });
  o_Compare.po_Link = &dying;
  TestRow oldRow("Tab 1 Zeile");
  TestRow newRow("Tab 1 Drucker Zeile");
  TestRow target("table 1 row");
  o_Compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 80, 1);
  // The new row was never marked: the added word arrives as itself, open.
  EXPECT_EQ(Shown(target.row), "table 1 [Drucker] row");
  EXPECT_EQ(Marks(newRow.row), "......Aaaaaaa......");
  EXPECT_FALSE(po_Dict->HasServer());

  // Later compares run without terms at once, and nothing opens the
  // conversation again.
  o_Compare.po_Link = po_Dict;
  StartProgram();
  TestRow again("Tab 1 Drucker Zeile");
  TestRow target2("table 1 row");
  TestRow old2("Tab 1 Zeile");
  o_Compare.Compare(&old2.row, &again.row, &target2.row, 0, 0, 80, 1);
  EXPECT_EQ(Shown(target2.row), "table 1 [Drucker] row");
  EXPECT_FALSE(po_Dict->HasServer());
}

TEST_F(ProgramCompare, WithNoProgramRunningTheCompareMarksNoTerms) {
  Open();
  EXPECT_FALSE(po_Dict->HasServer());
  TestRow oldRow("Den Stecker ziehen");
  TestRow newRow("Den Kabel ziehen");
  TestRow target("Pull the plug");
  o_Compare.Compare(&oldRow.row, &newRow.row, &target.row, 0, 0, 70, 1);
  EXPECT_EQ(oldRow.row.GetFlags() & engine::kRowHasHits, 0);
  EXPECT_NE(Shown(target.row).find("plug"), std::string::npos);
}

}  // namespace
