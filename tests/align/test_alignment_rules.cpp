// The decisions of one pass, with the pair probabilities scripted, and the
// arithmetic they rest on.
#include <map>
#include <string>
#include <vector>

#include "align/alignment.h"
#include "align/listaccess.h"
#include "align_run_support.h"
#include "internal_error.h"

namespace {

using aligntest::RunIni;
using aligntest::ScriptUser;

std::vector<std::string> Numbered(const char* prefix, int n) {
  std::vector<std::string> texts;
  for (int i = 1; i <= n; ++i) texts.push_back(prefix + std::to_string(i));
  return texts;
}

// Scores "source text|target text" from a table; 10 for any other pair.
ct_Alignment::Scorer Table(std::map<std::string, int16_t> scores) {
  // The scores are captured by value because the scorer is handed to the run and used after the
  // argument is gone. The key puts the source text first, so when xIsSource is false the two
  // segments swap places and a table entry still matches.
  return [scores](const ct_AlignSegment& x, const ct_AlignSegment& y, bool xIsSource, uint16_t, uint16_t) {
    const std::string key = std::string(xIsSource ? x.PlainText() : y.PlainText()) + "|" +
                            (xIsSource ? y.PlainText() : x.PlainText());
    // The lookup is exact, so a joined text such as "s2 s3" needs an entry of its own and
    // otherwise scores 10.
    const auto it = scores.find(key);
    return it == scores.end() ? int16_t{10} : it->second;
  };
}

class AlignmentRules : public aligntest::AlignTest {};

TEST_F(AlignmentRules, OnePassJoinsSkipsOrPairsAsTheProbabilitiesSay) {
  // The names s2|t3 and s3|t2 stand for pairs that leave out one target or one source segment.
  // With such a pair at 61, a join of 40 loses and one of 41 stays. Moves compare the two skips
  // with each other: 70 and 60 give a move, 80 and 60 a deletion.
  struct Case {
    const char* name;
    const char* options;
    std::map<std::string, int16_t> scores;
    int16_t result;
    std::vector<std::string> sourceEdits, targetEdits;
    std::string sourceSelection, targetSelection;
  };
  const Case cases[] = {
      {"a join 20 below the skip loses", "", {{"s2|t2", 40}, {"s2|t3", 61}}, 61, {}, {"delete 2"}, "2-2", "2-2"},
      {"a join 19 below the skip wins", "", {{"s2|t2", 41}, {"s2|t3", 61}}, 41, {}, {}, "2-2", "2-2"},
      {"a skip pair of 100 beats a join of 99", "", {{"s2|t2", 99}, {"s2|t3", 100}}, 100, {}, {"delete 2"},
       "2-2", "2-2"},
      {"a join of 100 stays", "", {{"s2|t2", 100}, {"s2|t3", 100}}, 100, {}, {}, "2-2", "2-2"},
      {"source segments without counterpart", "", {{"s2|t2", 20}, {"s4|t2", 70}}, 70,
       {"delete 2", "delete 2"}, {}, "2-2", "2-2"},
      {"equal skips: the target side is skipped", "", {{"s2|t2", 20}, {"s2|t3", 70}, {"s3|t2", 70}}, 70, {},
       {"delete 2"}, "2-2", "2-2"},
      {"close skips with moves enabled: moved", "EnableMove=1\n", {{"s2|t2", 20}, {"s2|t3", 70}, {"s3|t2", 60}},
       70, {}, {"move 3 1"}, "2-2", "2-2"},
      {"far skips with moves enabled: deleted", "EnableMove=1\n", {{"s2|t2", 20}, {"s2|t3", 80}, {"s3|t2", 60}},
       80, {}, {"delete 2"}, "2-2", "2-2"},
      {"a target join grows while it rises", "", {{"s2|t2", 50}, {"s2|t2 t3", 70}, {"s2|t2 t3 t4", 71}}, 71, {},
       {}, "2-2", "2-4"},
      {"a source join stops at the first fall", "", {{"s2|t2", 50}, {"s2 s3|t2", 70}, {"s2 s3 s4|t2", 70}}, 70,
       {}, {}, "2-3", "2-2"},
      {"equal joins go to the source side", "", {{"s2|t2", 50}, {"s2 s3|t2", 70}, {"s2|t2 t3", 70}}, 70, {}, {},
       "2-3", "2-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases differ in their options, so the table is reset before the next ini text is loaded.
    GetAlignTable().Reset();
    Settings(RunIni("", c.options));
    ct_SegmentListAccess source(Numbered("s", 9)), target(Numbered("t", 9));
    ScriptUser user;
    ct_Alignment run(source, target, user, dir);
    run.SetScorer(Table(c.scores));
    // Step makes one pass and returns the probability of the pair it settled on, after any edit.
    EXPECT_EQ(run.Step(), c.result);
    EXPECT_EQ(source.Edits(), c.sourceEdits);
    EXPECT_EQ(target.Edits(), c.targetEdits);
    EXPECT_EQ(source.Selections().back(), c.sourceSelection);
    EXPECT_EQ(target.Selections().back(), c.targetSelection);
    // None of these options asks for confirmation, so even a deletion or a move must pass without
    // an event.
    EXPECT_TRUE(user.events.empty());
  }
}

// The expected values fit a shift by a share of the room left. For 80 with 75, the 20 up to 100
// times 25/100 adds 5 and gives 85. For 99 with 49, 99 times 1/100 is 0 in whole numbers, so 99
// stays.
TEST_F(AlignmentRules, CombiningRaisesAboveFiftyAndLowersBelow) {
  struct Case {
    int16_t a, c, expected;
  };
  const Case cases[] = {{50, 50, 50}, {50, 100, 75}, {50, 0, 25}, {0, 100, 50},
                        {100, 0, 50}, {80, 75, 85}, {99, 49, 99}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ct_Alignment::CombineProbability(c.a, c.c), c.expected) << c.a << " with " << c.c;
}

TEST_F(AlignmentRules, LookAheadIndexesOutsideTheDepthEndTheProgram) {
  Settings(RunIni());
  ct_SegmentListAccess source(Numbered("s", 3)), target(Numbered("t", 3));
  ScriptUser user;
  ct_Alignment run(source, target, user, dir);
  // The values just below 0 and just past the last index are tried in each argument in turn, with
  // 0 in the other, so a check of one index cannot hide a missing check of the other.
  for (int16_t i : {int16_t{-1}, int16_t{ct_Alignment::DEPTH}}) {
    int16_t a = i, b = 0;
    EXPECT_ASSERT_CODE(run.FindBestJoin(a, b), "ALIGN C240");
    a = 0;
    b = i;
    EXPECT_ASSERT_CODE(run.FindBestJoin(a, b), "ALIGN C240");
  }
}

// Settings is deliberately not called here, and the constructor itself has to refuse.
TEST_F(AlignmentRules, ARunNeedsLoadedSettings) {
  ct_SegmentListAccess source(Numbered("s", 3)), target(Numbered("t", 3));
  ScriptUser user;
  EXPECT_INTERNAL_ERROR(ct_Alignment(source, target, user, dir), "ALIGN C60");
}

}  // namespace
