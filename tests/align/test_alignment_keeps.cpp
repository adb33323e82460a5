// What a run leaves behind besides its pairs: the statistics of each
// language pair in the pair's own file, a damaged statistics file reported
// and left as it was, and texts whose every edit one undo takes back.
#include <string>
#include <vector>

#include "align/alignment.h"
#include "align/count.h"
#include "align/txtaccess.h"
#include "align/unattended.h"
#include "align_run_support.h"
#include "engine/txtedit_helpers.h"

namespace {

using aligntest::LakeSource;
using aligntest::LakeTarget;
using aligntest::ReadFile;
using aligntest::RunIni;
using aligntest::WriteFile;
using Strings = std::vector<std::string>;

class AlignmentKeeps : public aligntest::AlignTest {
 protected:
  // One unattended run of the lake texts as the pair source -> target code.
  ct_UnattendedResult Run(const char* sourceCode, const char* targetCode, Strings target = LakeTarget()) {
    ct_SegmentListAccess source(LakeSource(), sourceCode), translation(target, targetCode);
    return RunUnattended(source, translation, dir);
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& s : errors.shown) codes.push_back(s.code);
    return codes;
  }
  dusmora::RecordingFileErrors errors{};
};

TEST_F(AlignmentKeeps, EachLanguagePairLearnsFromItsOwnDefaultsIntoItsOwnFile) {
  Settings(RunIni("", "AccStat=1\nUseStat=1\n"));
  ASSERT_TRUE(Run("ENG", "DEU").complete);
  const std::string german = ReadFile(dir + "ENGDEU.STT");
  ct_StatTables learnt;
  ASSERT_EQ(align_stt::ReadStatistics(german, learnt), align_stt::ReadResult::kOk);
  EXPECT_FALSE(learnt == ct_StatTables::Defaults());
  // A second pair in the same program run starts from the defaults, not
  // from what the first pair learnt, and leaves the first pair's file.
  ASSERT_TRUE(Run("ENG", "FRA").complete);
  EXPECT_EQ(ReadFile(dir + "ENGFRA.STT"), german);
  EXPECT_EQ(ReadFile(dir + "ENGDEU.STT"), german);
  // The first pair again goes on from its file.
  ASSERT_TRUE(Run("ENG", "DEU").complete);
  ct_StatTables twice;
  ASSERT_EQ(align_stt::ReadStatistics(ReadFile(dir + "ENGDEU.STT"), twice), align_stt::ReadResult::kOk);
  auto samples = [](const ct_StatTables& t) {
    int n = 0;
    for (const int16_t c : t.ai_WordCounts) n += c;
    return n;
  };
  EXPECT_EQ(samples(twice) - samples(learnt), samples(learnt) - samples(ct_StatTables::Defaults()));
  EXPECT_TRUE(errors.shown.empty());
}

TEST_F(AlignmentKeeps, ADamagedStatisticsFileIsReportedAndLeftAsItWas) {
  const std::string good = align_stt::WriteStatistics(ct_StatTables::Defaults());
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"wrong magic", "XY" + good.substr(2), {1, 3}},
      {"cut short", good.substr(0, 300), {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.shown.clear();
    GetAlignTable().Reset();
    Settings(RunIni("", "AccStat=1\nUseStat=1\n"));
    WriteFile(dir + "ENGDEU.STT", c.bytes);
    const ct_UnattendedResult result = Run("ENG", "DEU");
    EXPECT_TRUE(result.complete);  // the run goes on without statistics
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(ReadFile(dir + "ENGDEU.STT"), c.bytes);
  }
}

// "One.«1»Two.«2»..." from the segment texts.
std::string Marked(const Strings& texts) {
  std::string bytes;
  for (size_t i = 0; i < texts.size(); ++i) bytes += texts[i] + "\xAB" + std::to_string(i + 1) + "\xBB";
  return bytes;
}

// Undoes until nothing is left; the number of undos.
int UndoAll(edittest::EditText& text) {
  int undone = 0;
  ct_TextPos out{};
  while (undone < 100 && text.Undo(out) != engine::kReplayNothing) ++undone;
  return undone;
}

TEST_F(AlignmentKeeps, EveryEditOfARunIsOneUndoOfItsText) {
  struct Case {
    const char* name;
    std::string options;
    Strings target;
    int sourceEdits, targetEdits;
  };
  Strings split = LakeTarget();  // one segment in two, and a leftover at the end
  split[3] = "Die Boote fahren um 9:30 ab.";
  split.insert(split.begin() + 4, "Um 14:00 faehrt ein zweites Boot.");
  split.push_back("Gute Reise!");
  Strings missing = LakeTarget();  // the tickets untranslated
  missing.erase(missing.begin() + 4);
  Strings swapped = LakeTarget();  // children before tickets
  std::swap(swapped[4], swapped[5]);
  const Case cases[] = {
      {"join and leftover", "", split, 0, 2},
      {"deletion", "", missing, 1, 0},
      {"move", "EnableMove=1\n", swapped, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetAlignTable().Reset();
    Settings(RunIni("", c.options));
    edittest::EditText source(Marked(LakeSource())), target(Marked(c.target));
    const std::string sourceBefore = edittest::Bytes(source), targetBefore = edittest::Bytes(target);
    {
      ct_TxtEditAccess src(source, "ENG"), dst(target, "DEU");
      ASSERT_TRUE(RunUnattended(src, dst, dir).complete);
    }
    EXPECT_EQ(target.GetSegCount(), source.GetSegCount());
    edittest::ExpectConsistent(source, "source after the run");
    edittest::ExpectConsistent(target, "target after the run");
    EXPECT_EQ(UndoAll(source), c.sourceEdits);
    EXPECT_EQ(UndoAll(target), c.targetEdits);
    EXPECT_EQ(edittest::Bytes(source), sourceBefore);
    EXPECT_EQ(edittest::Bytes(target), targetBefore);
  }
}

}  // namespace
