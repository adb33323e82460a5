// The replace run without a window: each answer of the question, protected
// matches counted and skipped, substitution with registers, both directions,
// replacements refused before the text changes, and one undo for the run.
#include "windows/replacewalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/view_test_helpers.h"

namespace {

// Runs ct_ReplaceRun over a text in memory, with Answers in the user's place. A test calls Load
// for the text, its view, block and cursors, then Params to fill and compile the parameters, then
// Run, which sets the origin, walks and copies the counters out. During the walk the run calls
// back into the host: Confirm hands out the scripted answers, while Replaced and Refused record
// the outcome. Lines gives the text afterwards.
struct Answers : ct_ReplaceHost {
  struct Step {
    int answer = search::kYes;
    const char* edited = nullptr;  // what the user typed over the proposal
  };
  std::vector<Step> steps{};
  std::vector<std::string> proposed{};
  std::vector<search::Refusal> refused{};
  int replaced = 0;
  int Confirm(char* buf, std::size_t cap) override {
    proposed.emplace_back(buf);
    // The proposal was just added, so the size is the question's number: the first question takes
    // steps[0]. Questions beyond the script are cancelled, which ends the run.
    const Step s = proposed.size() <= steps.size() ? steps[proposed.size() - 1] : Step{search::kCancel};
    if (s.edited != nullptr) {
      std::strncpy(buf, s.edited, cap - 1);
      // strncpy writes no terminator when the text fills the room it is given, so the last byte is
      // set by hand.
      buf[cap - 1] = '\0';
    }
    return s.answer;
  }
  void Replaced(bool) override { ++replaced; }
  void Refused(search::Refusal r) override { refused.push_back(r); }
};

class ReplaceWalk : public ::testing::Test {
 protected:
  void Load(const std::vector<std::string>& lines) {
    // What points into the old text goes first.
    anchor.reset();
    cur.reset();
    block.reset();
    view.reset();
    text = viewtest::LineText(lines);
    // The block and both cursors are built on the view and the view on the text, so this order is
    // the reverse of the resets above.
    view = std::make_unique<ct_Views>(text.get());
    block = std::make_unique<ct_Selection>(*view);
    cur = std::make_unique<ct_Cursor>(*view);
    anchor = std::make_unique<ct_Cursor>(*view);
  }
  // p lives through all cases of a test, so each field used here is set anew and nothing stays
  // from the case before.
  void Params(const char* pattern, const char* replace, int regexpr = 0, int confirm = 0, int direction = 1) {
    p.co_Pattern.Assign(pattern);
    p.co_Replace.Assign(replace);
    p.b_RegExpr = static_cast<int16_t>(regexpr);
    p.b_Confirm = static_cast<int16_t>(confirm);
    p.i_Direction = static_cast<int16_t>(direction);
    // With origin 2 an upward run starts at the far end; from a new cursor at the start it would
    // otherwise have nothing above it.
    p.i_Origin = 2;
    ASSERT_NE(p.Compile(), 0);
  }
  int Run(ct_ReplaceHost& host) {
    ct_ReplaceRun run(p, *cur, *anchor, *block, host);
    // The origin has to be set before Run, as it moves the cursor to where the walk begins.
    EXPECT_EQ(run.Walk().SearchOrigin(p, *cur), 1);
    const int r = run.Run();
    // The run object ends with this function, so its counters are kept in the fixture for the
    // test.
    matches = run.u_Matches;
    replacements = run.u_Replacements;
    return r;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (std::string s : txttest::SegTexts(*text)) {
      // The texts come with their line end, which is taken off so that they compare with what Load
      // was given.
      if (!s.empty() && s.back() == '\n') s.pop_back();
      out.push_back(s);
    }
    out.pop_back();  // the final segment
    return out;
  }

  void TearDown() override { Load({}); }

  ct_ReplaceParams p;
  std::unique_ptr<ct_TxtRows> text;
  std::unique_ptr<ct_Views> view;
  std::unique_ptr<ct_Selection> block;
  std::unique_ptr<ct_Cursor> cur;
  std::unique_ptr<ct_Cursor> anchor;
  uint32_t matches = 0;
  uint32_t replacements = 0;
};

// A match counts as soon as it is found, whatever the answer: no, then cancel gives two matches
// and no replacement. An edited text serves its own match only: after "cow" and then "pig" with
// "all", the third match gets "dog" again.
TEST_F(ReplaceWalk, EachAnswerOfTheQuestion) {
  using S = Answers::Step;
  struct Case {
    const char* name;
    std::vector<S> steps;
    int result;
    uint32_t matches, replacements;
    const char* line;
  } cases[] = {
      {"yes, no, yes", {{search::kYes}, {search::kNo}, {search::kYes}}, 1, 3, 2, "dog cat dog"},
      {"all at once", {{search::kAll}}, 1, 3, 3, "dog dog dog"},
      {"an edited answer, then all", {{search::kYes, "cow"}, {search::kAll, "pig"}}, 1, 3, 3, "cow pig dog"},
      {"no, then cancel", {{search::kNo}, {search::kCancel}}, 0, 2, 0, "cat cat cat"},
      {"escape counts as cancel", {{search::kYes}, {2}}, 0, 2, 1, "dog cat cat"},
  };
  for (const Case& c : cases) {
    Load({"cat cat cat"});
    Params("cat", "dog", 0, 1);
    Answers host;
    host.steps = c.steps;
    EXPECT_EQ(Run(host), c.result) << c.name;
    EXPECT_EQ(matches, c.matches) << c.name;
    EXPECT_EQ(replacements, c.replacements) << c.name;
    EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.name;
    // "All" ends the questions, so there are as many as steps, two for three matches in the edited
    // case. Otherwise each match found was asked about.
    const std::size_t asked = c.steps.back().answer == search::kAll ? c.steps.size() : c.matches;
    EXPECT_EQ(host.proposed.size(), asked) << c.name;
    for (const std::string& s : host.proposed) EXPECT_EQ(s, "dog") << c.name;
  }
}

// After a cancelled question the cursor stands behind the match and the
// block is the match.
TEST_F(ReplaceWalk, CancelLeavesTheBlockOnTheMatch) {
  Load({"one cat two"});
  Params("cat", "dog", 0, 1);
  Answers host;
  host.steps = {{search::kCancel}};
  EXPECT_EQ(Run(host), 0);
  EXPECT_EQ(block->u_State, engine::kSelRange);
  // In "one cat two" the match covers columns 4 to 6; the block's end and the cursor stand at 7,
  // just behind it.
  EXPECT_EQ(block->o_Anchor.GetTextPos(), viewtest::Pos(1, 4));
  EXPECT_EQ(block->o_End.GetTextPos(), viewtest::Pos(1, 7));
  EXPECT_EQ(cur->GetTextPos(), viewtest::Pos(1, 7));
}

TEST_F(ReplaceWalk, ProtectedMatchesAreCountedAndSkipped) {
  Load({"cat one", "cat two", "cat three"});
  // The second segment is a protected run from its start.
  text->SetAttr(viewtest::Pos(2, 0), viewtest::Pos(2, 3), engine::kAttrTag, 1);
  text->u_TagFilter = 0;  // shown, so the cursor can stand on it
  Params("cat", "dog");
  Answers host;
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(matches, 3u);
  EXPECT_EQ(replacements, 2u);
  // Params left confirmation off, so the host is never asked.
  EXPECT_TRUE(host.proposed.empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"dog one", "cat two", "dog three"}));

  // A read-only text: every match counted, none replaced.
  Load({"cat", "cat"});
  // Set after Load, which builds a new text and would lose the flag.
  text->u_ReadOnly = 1;
  Params("cat", "dog");
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(matches, 2u);
  EXPECT_EQ(replacements, 0u);
}

// In "key 42" the pattern puts "key" into register 0 and "42" into register 1, so "#1-#0" builds
// "42-key". The upward cases must end with the same text as the downward ones.
TEST_F(ReplaceWalk, RegistersBothDirectionsAndOneUndo) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* replace;
    int regexpr, direction;
    std::vector<std::string> before, after;
  } cases[] = {
      {"registers swapped", "#([a-z]+)0 #([0-9]+)1", "#1-#0", 1, 1, {"key 42", "row 7 end"}, {"42-key", "7-row end"}},
      {"registers upwards", "#([a-z]+)0 #([0-9]+)1", "#1-#0", 1, 2, {"key 42", "row 7 end"}, {"42-key", "7-row end"}},
      // The replacement holds the pattern: neither direction finds it again.
      {"growing, down", "a", "aa", 0, 1, {"a a", "ba"}, {"aa aa", "baa"}},
      {"growing, up", "a", "aa", 0, 2, {"a a", "ba"}, {"aa aa", "baa"}},
      {"an empty replacement", "x", "", 0, 1, {"axbxc", "xx"}, {"abc", ""}},
      {"empty hits replace nothing", "q*", "Z", 1, 1, {"abc"}, {"abc"}},
  };
  for (const Case& c : cases) {
    Load(c.before);
    Params(c.pattern, c.replace, c.regexpr, 0, c.direction);
    Answers host;
    EXPECT_EQ(Run(host), 1) << c.name;
    EXPECT_EQ(Lines(), c.after) << c.name;
    EXPECT_EQ(static_cast<int>(replacements), host.replaced) << c.name;
    // Closes the edit step, so that the single Undo below has to bring back the whole run.
    text->EndEditStep();
    ct_TextPos out{};
    // The case with empty hits changes nothing and so has nothing to undo.
    if (c.before != c.after) {
      EXPECT_NE(text->Undo(out), engine::kReplayNothing) << c.name;
      EXPECT_EQ(Lines(), c.before) << c.name << ": the run is undone at once";
    }
  }
}

TEST_F(ReplaceWalk, ReplacementsThatDoNotFitAreRefusedBeforeTheTextChanges) {
  // Built into more than the buffer holds.
  Load({"abcdefgh", "ab"});
  std::string many;
  for (int i = 0; i < 200; ++i) many += "#0";
  // The replacement repeats the match 200 times: "abcdefgh" would give 1600 characters and is
  // refused, "ab" gives 400 and fits. The run goes on after the refusal, hence two matches and one
  // replacement.
  Params("#([a-z]+)0", many.c_str(), 1);
  Answers host;
  EXPECT_EQ(Run(host), 1);
  EXPECT_EQ(matches, 2u);
  EXPECT_EQ(replacements, 1u);
  EXPECT_EQ(host.refused, std::vector<search::Refusal>{search::Refusal::TooLongForBuffer});
  EXPECT_EQ(Lines()[0], "abcdefgh");
  EXPECT_EQ(Lines()[1].size(), 400u);

  // A segment that would grow beyond the longest a segment may be.
  const std::string longRow = std::string(engine::kRowMaxLen - 10, 'a') + " cat";
  Load({longRow, "cat"});
  // The long row is 6 short of the limit; putting 20 characters in place of 3 would take it 11
  // beyond. The same replacement fits the short second segment.
  Params("cat", std::string(20, 'd').c_str());
  // A new host, so that the refusal from the first part is not in its list.
  Answers again;
  EXPECT_EQ(Run(again), 1);
  EXPECT_EQ(again.refused, std::vector<search::Refusal>{search::Refusal::TooLongForSegment});
  EXPECT_EQ(Lines(), (std::vector<std::string>{longRow, std::string(20, 'd')}));
}

}  // namespace
