// The alignment run on small pairs of texts: what it pairs, what it asks,
// and what it does to the texts.
#include "align/alignment.h"

#include <string>
#include <vector>

#include "align/listaccess.h"
#include "align/unattended.h"
#include "align_run_support.h"

namespace {

using aligntest::LakeSource;
using aligntest::LakeTarget;
using aligntest::OneToOne;
using aligntest::RunIni;
using aligntest::ScriptUser;

// Runs the alignment on two short texts held as segment lists and checks three records: the edits
// and selections kept by each list, and the questions kept by the scripted user. The tests load
// the settings first, then place cursors or blocks on a starting pair, then call Step, which gives
// the likelihood of the pair it reached, 0 after a refused join, or -1 at the end. A step first
// settles the pair selected before it, so a join shows up one step after its pair was found. Pairs
// are counted in the original segment numbers, edits in the numbers at the time.
class AlignmentRun : public aligntest::AlignTest {
 protected:
  // Both cursors on segment 1, as a run started in the windows begins.
  void Start(ct_SegmentListAccess& source, ct_SegmentListAccess& target) {
    source.PlaceCursor(1);
    target.PlaceCursor(1);
  }
  // Steps until the run ends; the results of the steps, the last -1.
  std::vector<int16_t> RunToEnd(ct_Alignment& run, int limit = 60) {
    std::vector<int16_t> results;
    // The limit ends a run that never reports its end; the last result is then not -1, which the
    // callers' checks would notice.
    while (static_cast<int>(results.size()) < limit) {
      results.push_back(run.Step());
      // The -1 is stored before the loop is left, so it counts as a result: eight pairs with the
      // cursors on the first give seven likelihoods and one -1.
      if (results.back() < 0) break;
    }
    return results;
  }
  // Lives as long as one test. Tests that loop over cases create their own user for each case, so
  // that questions from one do not show up in the next.
  ScriptUser asked{};
};

TEST_F(AlignmentRun, CorrespondingTextsAdvanceOnePairPerStepWithoutAQuestion) {
  Settings(RunIni());
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(LakeTarget(), "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  const std::vector<int16_t> results = RunToEnd(run);
  // Pair 1/1 is where the cursors stood; steps pair 2/2 .. 8/8, then end.
  ASSERT_EQ(results.size(), 8u);
  // Stops before the last result, which is the -1. Index 0 belongs to pair 2, hence i + 2 in the
  // message.
  for (size_t i = 0; i + 1 < results.size(); ++i) EXPECT_GE(results[i], 50) << "pair " << i + 2;
  EXPECT_EQ(results.back(), -1);
  EXPECT_TRUE(asked.events.empty());
  EXPECT_TRUE(source.Edits().empty());
  EXPECT_TRUE(target.Edits().empty());
  EXPECT_EQ(AlignedPairs(source, target), OneToOne(8));
  EXPECT_EQ(asked.waiting, 0);  // the hourglass is taken back after every step
}

// The fourth target segment is cut in two, so the target has nine segments against eight and
// source 4 belongs to targets 4 and 5.
TEST_F(AlignmentRun, ASegmentTranslatedByTwoIsJoinedAfterTheQuestion) {
  Settings(RunIni());
  std::vector<std::string> tgt = LakeTarget();
  tgt[3] = "Die Boote fahren um 9:30 ab.";
  tgt.insert(tgt.begin() + 4, "Um 14:00 faehrt ein zweites Boot.");
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  for (int i = 0; i < 3; ++i) run.Step();  // pairs 2, 3 and then 4 with 4..5
  // The pair is found and selected by the third step, but nothing is asked yet; the user sees the
  // selection before the question comes with the next step.
  EXPECT_EQ(target.Selections().back(), "4-5");
  EXPECT_TRUE(asked.events.empty());
  run.Step();
  EXPECT_EQ(asked.events, std::vector<std::string>{"Join segments?"});
  EXPECT_EQ(target.Edits(), std::vector<std::string>{"join 4"});
  // The two texts are put together as they are, with no space added between "ab." and "Um".
  EXPECT_EQ(target.Segments()[3].stored, "Die Boote fahren um 9:30 ab.Um 14:00 faehrt ein zweites Boot.");
  RunToEnd(run);
  std::vector<ct_AlignedPair> expected = OneToOne(8);
  // Pairs after the join are one apart in the original numbers: at index 4, source 5 goes with
  // target 6.
  for (size_t i = 4; i < expected.size(); ++i) expected[i].target = {static_cast<int>(i) + 2};
  expected[3].target = {4, 5};
  EXPECT_EQ(AlignedPairs(source, target), expected);
  EXPECT_EQ(asked.events.size(), 1u);
}

TEST_F(AlignmentRun, ARefusedJoinEditsNothingAndTheNextStepAsksAgain) {
  Settings(RunIni());
  std::vector<std::string> tgt = LakeTarget();
  tgt[3] = "Die Boote fahren um 9:30 ab.";
  tgt.insert(tgt.begin() + 4, "Um 14:00 faehrt ein zweites Boot.");
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  for (int i = 0; i < 3; ++i) run.Step();
  // One refusal is queued. Once it is used up the user answers OK again, so the second question
  // leads to the join.
  asked.answers = {0};
  // A refused join gives 0 and leaves the selection as it was, which is why the next step meets
  // the same question.
  EXPECT_EQ(run.Step(), 0);
  EXPECT_TRUE(target.Edits().empty());
  run.Step();
  EXPECT_EQ(asked.events, (std::vector<std::string>{"Join segments?", "Join segments?"}));
  EXPECT_EQ(target.Edits(), std::vector<std::string>{"join 4"});
}

// Without Move=1 among the confirmations the run deletes on its own: source 5 has no partner and
// goes, with no question asked.
TEST_F(AlignmentRun, ASegmentMissingInTheTranslationIsDeletedWithoutAQuestion) {
  Settings(RunIni());
  std::vector<std::string> tgt = LakeTarget();
  tgt.erase(tgt.begin() + 4);  // the tickets
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  RunToEnd(run);
  EXPECT_EQ(source.Edits(), std::vector<std::string>{"delete 5"});
  EXPECT_TRUE(target.Edits().empty());
  EXPECT_TRUE(asked.events.empty());
  // Source 5 appears in no pair. From there on the numbers differ by one, as source 6 goes with
  // target 5.
  const std::vector<ct_AlignedPair> expected = {{{1}, {1}}, {{2}, {2}}, {{3}, {3}}, {{4}, {4}},
                                                {{6}, {5}}, {{7}, {6}}, {{8}, {7}}};
  EXPECT_EQ(AlignedPairs(source, target), expected);
}

TEST_F(AlignmentRun, WithMoveOnTheSkipIsShownAndAsked) {
  struct Case {
    const char* name;
    int16_t answer;
    std::vector<std::string> sourceEdits;
    std::string sourceSelection, targetSelection;  // after the step
  };
  const Case cases[] = {
      {"ok", 1, {"delete 5"}, "5-5", "5-5"},
      // Cancel: nothing deleted, the pair after the skipped segment shown.
      {"cancel", 0, {}, "6-6", "5-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings table is global, so it is emptied before the next case loads its own.
    GetAlignTable().Reset();
    Settings(RunIni("Move=1\n"));
    std::vector<std::string> tgt = LakeTarget();
    tgt.erase(tgt.begin() + 4);
    ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
    // Both texts start on pair 4, so the very first step meets the gap at source 5.
    source.MarkBlock(4, 4);
    target.MarkBlock(4, 4);
    ScriptUser user;
    user.answers = {c.answer};
    ct_Alignment run(source, target, user, dir);
    const int16_t p = run.Step();
    // The likelihood belongs to the pair behind the gap and comes back for both answers; unlike a
    // refused join, a refused deletion does not give 0.
    EXPECT_GT(p, 70);
    EXPECT_EQ(user.events, (std::vector<std::string>{"show", "Delete segments?"}));
    EXPECT_EQ(user.captions.front(), "Alignment");
    EXPECT_EQ(source.Edits(), c.sourceEdits);
    // After the deletion the old segment 6 has moved up and is selected as 5-5; after Cancel it is
    // still 6-6.
    EXPECT_EQ(source.Selections().back(), c.sourceSelection);
    EXPECT_EQ(target.Selections().back(), c.targetSelection);
  }
}

TEST_F(AlignmentRun, ASegmentOutOfPlaceIsMovedBackWhenMovesAreEnabled) {
  // EnableMove among the options lets the run move segments. It is not the Move confirmation,
  // which stays off here, so the move happens without a question.
  Settings(RunIni("", "EnableMove=1\n"));
  std::vector<std::string> tgt = LakeTarget();
  std::swap(tgt[4], tgt[5]);  // children before tickets
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  RunToEnd(run);
  // After the swap the tickets stand at 6. The edit puts them behind segment 4, so they become
  // segment 5 and the children follow at 6.
  EXPECT_EQ(target.Edits(), std::vector<std::string>{"move 6 4"});
  EXPECT_TRUE(source.Edits().empty());
  EXPECT_EQ(target.Texts(), LakeTarget());
  EXPECT_TRUE(asked.events.empty());
}

TEST_F(AlignmentRun, TheUsersSelectionIsJoinedOrPaddedBeforeTheRunGoesOn) {
  Settings(RunIni());
  struct Case {
    const char* name;
    uint16_t sourceFrom, sourceTo, targetFrom, targetTo;
    std::vector<std::string> sourceEdits, targetEdits, questions;
  };
  // A block is first joined into one segment, then the side with the lower number is padded by
  // splits. With source 5 and target 3..4, one join leaves target 3, and two splits push it to 5.
  // Source 4..6 takes two joins at 4, because the next segment moves up after the first, but a
  // single question covers both.
  const Case cases[] = {
      {"source 4..6 with target 4", 4, 6, 4, 4, {"join 4", "join 4"}, {}, {"Join segments?"}},
      {"source 7 with target 5", 7, 7, 5, 5, {}, {"split 5", "split 5"}, {}},
      {"source 5 with target 3..4", 5, 5, 3, 4, {}, {"join 3", "split 3", "split 3"}, {"Join segments?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ct_SegmentListAccess source(LakeSource(), "ENG"), target(LakeTarget(), "DEU");
    source.MarkBlock(c.sourceFrom, c.sourceTo);
    target.MarkBlock(c.targetFrom, c.targetTo);
    ScriptUser user;
    ct_Alignment run(source, target, user, dir);
    // Called directly and not through Step, so the edits seen are those of settling the selection,
    // with no search for a next pair mixed in.
    EXPECT_EQ(run.CheckUserSelection(0), 1);
    EXPECT_EQ(source.Edits(), c.sourceEdits);
    EXPECT_EQ(target.Edits(), c.targetEdits);
    EXPECT_EQ(user.events, c.questions);
    uint16_t s = 0, t = 0;
    source.SelectedSegmentNumbers(&s, 1);
    target.SelectedSegmentNumbers(&t, 1);
    EXPECT_EQ(s, t);  // both pairs start at one number
  }
}

TEST_F(AlignmentRun, LeftoversAtTheEndAreSelectedAndDeleted) {
  struct Case {
    const char* name;
    const char* confirmation;
    int16_t answer;
    std::vector<std::string> questions;
    std::vector<std::string> sourceEdits;
  };
  // Three times "delete 6": after each deletion the next leftover moves up to number 6. One
  // question covers all three, and Cancel keeps them.
  const Case cases[] = {
      {"no question without Move", "", 1, {}, {"delete 6", "delete 6", "delete 6"}},
      {"asked with Move", "Move=1\n", 1, {"Delete segments?"}, {"delete 6", "delete 6", "delete 6"}},
      {"kept on Cancel", "Move=1\n", 0, {"Delete segments?"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GetAlignTable().Reset();
    Settings(RunIni(c.confirmation));
    std::vector<std::string> tgt = LakeTarget();
    tgt.resize(5);
    ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
    source.MarkBlock(5, 5);
    target.MarkBlock(5, 5);
    ScriptUser user;
    user.answers = {c.answer};
    ct_Alignment run(source, target, user, dir);
    // Pair 5 is the target's last, so one step finds the leftovers, deals with them and reports
    // the end, whatever the answer.
    EXPECT_EQ(run.Step(), -1);
    EXPECT_EQ(source.Selections().back(), "6-8");
    EXPECT_EQ(user.events, c.questions);
    EXPECT_EQ(source.Edits(), c.sourceEdits);
    EXPECT_TRUE(target.Edits().empty());
  }
}

TEST_F(AlignmentRun, TextsThatEndTogetherAreNotAskedAboutLeftovers) {
  // The source pair is its text's last segment, the target cursor stands
  // on its text's closing segment: the counts differ, but nothing is left
  // over, so nothing is asked.
  Settings(RunIni("Move=1\n"));
  std::vector<std::string> src = LakeSource();
  src.resize(4);
  std::vector<std::string> tgt = LakeTarget();
  tgt.resize(3);
  ct_SegmentListAccess source(src, "ENG"), target(tgt, "DEU");
  source.MarkBlock(4, 4);
  // The target has three segments, so 4 is the closing one behind them; source 4 is the last of
  // its own text.
  target.PlaceCursor(4);
  ct_Alignment run(source, target, asked, dir);
  EXPECT_EQ(run.Step(), -1);
  EXPECT_TRUE(asked.events.empty());
  EXPECT_TRUE(source.Edits().empty());
  EXPECT_TRUE(target.Edits().empty());
}

TEST_F(AlignmentRun, WithoutAllStepsOneStepRunsOnWhileThePairsAreLikely) {
  // Written out because RunIni sets AllSteps=1, which would stop after each pair. Here a step
  // should go on until a pair falls below 60.
  Settings("[Confirmation]\nAllSteps=0\nProbability=60\n[Options]\nEnableDict=0\nUseStat=0\n"
           "[CodeWords - HTML]\nB=80 0 0\nI=80 0 0\n");
  std::vector<std::string> src = LakeSource(), tgt = LakeTarget();
  // Pair 6 belongs together, but nothing in it shows that.
  src[5] = "Children under six travel free.";
  // The tags and the figure 6 are gone from both sides, which leaves the run little to recognise
  // the pair by.
  tgt[5] = "Kinder fahren umsonst mit.";
  ct_SegmentListAccess source(src, "ENG"), target(tgt, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  // One call passes pairs 2 to 5 and stops at pair 6, the first below 60, so that the user can
  // look at it.
  EXPECT_LT(run.Step(), 60);
  EXPECT_EQ(source.Selections().back(), "6-6");
  EXPECT_EQ(target.Selections().back(), "6-6");
  // Calling again accepts pair 6 as it stands and runs over 7 and 8 to the end.
  EXPECT_EQ(run.Step(), -1);
  EXPECT_EQ(AlignedPairs(source, target), OneToOne(8));
}

TEST_F(AlignmentRun, SlotsPastTheEndOfATextAreNeverPairedOrJoined) {
  // The source's last offered segment is empty. Slots behind it hold no
  // segment: an empty slot must not pass for an empty translation (which
  // would pair at 100 and delete the real target segments to reach it).
  Settings(RunIni());
  ct_SegmentListAccess source({"Harrow Lake.", ""}, "ENG"), target({"Harrow Lake.", "Zwei.", "Drei."}, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  const std::vector<int16_t> results = RunToEnd(run);
  // Pair 2/2, the empty source segment with "Zwei.", and then the end; "Drei." is left over and
  // deleted.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(source.Selections().front(), "2-2");
  EXPECT_EQ(target.Selections().front(), "2-2");
  EXPECT_TRUE(source.Edits().empty());
  EXPECT_EQ(target.Edits(), std::vector<std::string>{"delete 3"});  // the leftover at the end
  EXPECT_EQ(AlignedPairs(source, target), OneToOne(2));
}

// The counterpart to the test above: these empty segments are real, so source 3 and target 2 may
// be paired. "Two." between them is skipped and deleted, after which source 3 has become 2.
TEST_F(AlignmentRun, TwoEmptySegmentsThatExistArePairedAsEqual) {
  Settings(RunIni());
  ct_SegmentListAccess source({"Eins.", "Two.", "", "Four."}, "ENG"), target({"Eins.", "", "Zwei.", "Vier."}, "DEU");
  Start(source, target);
  ct_Alignment run(source, target, asked, dir);
  // The skip pair of two real empty segments scores 100 and wins.
  EXPECT_EQ(run.Step(), 100);
  EXPECT_EQ(source.Edits(), std::vector<std::string>{"delete 2"});
  EXPECT_EQ(source.Selections().back(), "2-2");
}

TEST_F(AlignmentRun, APairIsLearntOnceThoughTwoStepsSeeIt) {
  // AccStat=1 collects statistics even though RunIni has UseStat=0, so learning does not depend on
  // the statistics being used.
  Settings(RunIni("", "AccStat=1\n"));
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(LakeTarget(), "DEU");
  source.MarkBlock(2, 3);
  target.MarkBlock(2, 2);
  // Both joins are refused, so the second step finds source 2..3 with target 2 exactly as the
  // first did.
  asked.answers = {0, 0};
  {
    ct_Alignment run(source, target, asked, dir);
    // Held by value, as the run goes on changing the global tables and the comparison needs the
    // earlier state.
    const ct_StatTables before = GetAlignTable().Tables();
    EXPECT_EQ(run.Step(), 0);  // the join refused
    const ct_StatTables learnt = GetAlignTable().Tables();
    EXPECT_FALSE(learnt == before);
    EXPECT_EQ(run.Step(), 0);  // the same pair again
    // Had the pair been counted a second time, the tables would differ from the copy taken after
    // the first step.
    EXPECT_TRUE(GetAlignTable().Tables() == learnt);
  }
  // The statistics of the pair were saved when the run ended.
  const std::string saved = aligntest::ReadFile(dir + "ENGDEU.STT");
  ct_StatTables read;
  ASSERT_EQ(align_stt::ReadStatistics(saved, read), align_stt::ReadResult::kOk);
  EXPECT_TRUE(read == GetAlignTable().Tables());
}

TEST_F(AlignmentRun, TheUnattendedFormTakesEveryStepAndAnswersEveryQuestion) {
  Settings(RunIni("Move=1\n"));
  std::vector<std::string> tgt = LakeTarget();
  tgt[3] = "Die Boote fahren um 9:30 ab.";
  tgt.insert(tgt.begin() + 4, "Um 14:00 faehrt ein zweites Boot.");
  // The inserted segment has pushed the tickets from index 4 to 5. Both texts now have eight
  // segments, so equal counts hide one join and one deletion.
  tgt.erase(tgt.begin() + 5);  // the tickets
  ct_SegmentListAccess source(LakeSource(), "ENG"), target(tgt, "DEU");
  const ct_UnattendedResult result = RunUnattended(source, target, dir);
  EXPECT_TRUE(result.complete);
  // Move=1 makes the deletion a question as well; without it the join alone would be counted.
  EXPECT_EQ(result.questions, 2);  // the join and the deletion
  // Source 4 takes two targets and source 5 none, so from source 6 on the numbers agree again.
  const std::vector<ct_AlignedPair> expected = {{{1}, {1}}, {{2}, {2}}, {{3}, {3}}, {{4}, {4, 5}},
                                                {{6}, {6}}, {{7}, {7}}, {{8}, {8}}};
  EXPECT_EQ(AlignedPairs(source, target), expected);
  EXPECT_EQ(source.Edits(), std::vector<std::string>{"delete 5"});
}

}  // namespace
