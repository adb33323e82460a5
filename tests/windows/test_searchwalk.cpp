// The walk of the find, replace and fold commands over a view: where a
// search starts, the match loop in both directions, whole words, the block
// as scope, empty hits, and a long walk that reports progress and stops.
#include "windows/searchwalk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/view_test_helpers.h"

namespace {

using viewtest::Pos;

struct Hit {
  uint16_t part = 0;
  uint16_t seg = 0;
  int col = 0;
  int len = 0;
  bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << "{" << h.part << "," << h.seg << "," << h.col << "," << h.len << "}";
}

void Set(ct_SearchParams& p, const char* pattern, int regexpr = 0, int direction = 1, int words = 0) {
  p.co_Pattern.Assign(pattern);
  p.b_RegExpr = static_cast<int16_t>(regexpr);
  p.i_Direction = static_cast<int16_t>(direction);
  p.b_WholeWords = static_cast<int16_t>(words);
  ASSERT_NE(p.Compile(), 0) << pattern;
}

class SearchWalk : public ::testing::Test {
 protected:
  // Every match from the cursor on, as Find Next finds them one after the
  // other: a step of one character between two.
  std::vector<Hit> All(ct_SearchParams& p, ct_Cursor& cur) {
    ct_SearchWalk walk(block);
    return All(p, cur, walk);
  }
  std::vector<Hit> All(ct_SearchParams& p, ct_Cursor& cur, ct_SearchWalk& walk) {
    std::vector<Hit> hits;
    for (int guard = 0; guard < 1000; ++guard) {
      const int32_t n = walk.MatchAtCursor(p, cur);
      if (n < 0) break;
      hits.push_back({static_cast<uint16_t>(cur.u_Part == pa ? 1 : 2), cur.GetTextPos().u_Seg, cur.GetTextPos().i_Col,
                      static_cast<int>(n)});
      if (!walk.StepSearchStart(p, cur, 0)) break;
    }
    return hits;
  }

  std::unique_ptr<ct_TxtRows> a = viewtest::LineText({"the cat sat", "concat cat", "scatter"});
  std::unique_ptr<ct_TxtRows> b = viewtest::LineText({"cat and dog"});
  ct_Views view{a.get()};
  uint16_t pa = view.First();
  uint16_t pb = view.Add(b.get());
  ct_Selection block{view};
  ct_Cursor cur{view};
};

TEST_F(SearchWalk, DownAndUpOverBothTextsWithAndWithoutWholeWords) {
  const std::vector<Hit> every = {{1, 1, 4, 3}, {1, 2, 3, 3}, {1, 2, 7, 3}, {1, 3, 1, 3}, {2, 1, 0, 3}};
  const std::vector<Hit> words = {{1, 1, 4, 3}, {1, 2, 7, 3}, {2, 1, 0, 3}};
  struct Case {
    const char* name;
    int direction, wholeWords;
    std::vector<Hit> hits;
  } cases[] = {
      {"down", 1, 0, every},
      {"down, whole words", 1, 1, words},
      {"up", 2, 0, {every.rbegin(), every.rend()}},
      {"up, whole words", 2, 1, {words.rbegin(), words.rend()}},
  };
  for (const Case& c : cases) {
    ct_SearchParams p;
    Set(p, "cat", 0, c.direction, c.wholeWords);
    p.i_Origin = 2;
    ct_SearchWalk walk(block);
    ASSERT_EQ(walk.SearchOrigin(p, cur), 1) << c.name;
    EXPECT_EQ(All(p, cur), c.hits) << c.name;
  }
}

// Hits are found left to right without overlapping; the backward search
// takes the last one that starts at or before its limit.
TEST(SearchWalkRow, TheBackwardSearchInOneRow) {
  struct Case {
    const char* pattern;
    int regexpr;
    const char* row;
    int limit;
    int pos, len;
  } cases[] = {
      {"abc", 0, "abcabc", 5, 3, 3}, {"abc", 0, "abcabc", 3, 3, 3}, {"abc", 0, "abcabc", 2, 0, 3},
      {"abc", 0, "xabcabc", 0, -1, 0}, {"aa", 0, "aaaa", 3, 2, 2},  {"aa", 0, "aaaa", 1, 0, 2},
      {"b+", 1, "abba", 3, 1, 2},  {"q", 0, "abc", 2, -1, 0},
  };
  for (const Case& c : cases) {
    ct_SearchParams p;
    Set(p, c.pattern, c.regexpr);
    int16_t pos = static_cast<int16_t>(c.limit);
    uint16_t len = 0;
    ct_SearchWalk::FindLastMatch(p, c.row, pos, len);
    EXPECT_EQ(pos, c.pos) << c.pattern << " in " << c.row << " up to " << c.limit;
    EXPECT_EQ(len, c.len) << c.pattern << " in " << c.row << " up to " << c.limit;
  }
}

// An expression that can match the empty string yields no match for its
// empty hits: each one sends the walk on to the next segment.
TEST_F(SearchWalk, EmptyHitsAreNoMatches) {
  for (int direction : {1, 2}) {
    ct_SearchParams p;
    Set(p, "x*", 1, direction);
    p.i_Origin = 2;
    ct_SearchWalk walk(block);
    ASSERT_EQ(walk.SearchOrigin(p, cur), 1);
    EXPECT_TRUE(All(p, cur, walk).empty()) << direction;
    EXPECT_EQ(walk.u_Walked, 6u) << "every segment of both texts once";
  }
  ct_SearchParams p;
  Set(p, "t*e", 1);
  p.i_Origin = 2;
  ct_SearchWalk walk(block);
  walk.SearchOrigin(p, cur);
  // Find Next steps one character on from a hit, so shorter hits inside a
  // longer one follow it.
  EXPECT_EQ(All(p, cur), (std::vector<Hit>{{1, 1, 2, 1}, {1, 3, 3, 3}, {1, 3, 4, 2}, {1, 3, 5, 1}}));
}

TEST_F(SearchWalk, MarkedTextLimitsTheSearchInBothDirections) {
  // From "sat" in segment 1 to the second "cat" of segment 2, excluded: a
  // hit counts when it starts in the block.
  ct_ViewTP from(view), to(view);
  from.SetPart(pa);
  from.SetPos(Pos(1, 8));
  to.SetPart(pa);
  to.SetPos(Pos(2, 7));
  block.Start(to);
  block.Extend(from);  // the anchor is the later end
  for (int direction : {1, 2}) {
    for (int origin : {1, 2}) {
      ct_SearchParams p;
      Set(p, "[a-z]at", 1, direction);
      p.i_Scope = 2;
      p.i_Origin = static_cast<int16_t>(origin);
      cur.GoViewStart();  // outside the block: the origin is the block's end
      ct_SearchWalk walk(block);
      ASSERT_EQ(walk.SearchOrigin(p, cur), 1);
      const std::vector<Hit> down = {{1, 1, 8, 3}, {1, 2, 3, 3}};
      EXPECT_EQ(All(p, cur), direction == 1 ? down : std::vector<Hit>(down.rbegin(), down.rend()))
          << direction << " " << origin;
    }
  }
  block.Clear();
  ct_SearchParams p;
  Set(p, "cat");
  p.i_Scope = 2;
  EXPECT_EQ(ct_SearchWalk(block).SearchOrigin(p, cur), 0);
}

// A walk over many segments tells its hook how far it came and stops at
// its answer, as if nothing more were there.
TEST(SearchWalkProgress, ALongWalkReportsAndStopsWhenAsked) {
  auto text = viewtest::NumberedLines(3000);
  ct_Views view(text.get());
  ct_Selection block(view);
  struct Hook : ct_SearchProgress {
    std::vector<uint32_t> seen;
    uint32_t stopAt = 0;
    bool Walked(uint32_t n) override {
      seen.push_back(n);
      return n < stopAt;
    }
  };
  ct_SearchParams p;
  Set(p, "no such line");
  for (uint32_t stopAt : {1000u, 100000u}) {
    Hook hook;
    hook.stopAt = stopAt;
    ct_Cursor cur(view);
    ct_SearchWalk walk(block, &hook);
    EXPECT_EQ(walk.MatchAtCursor(p, cur), -1);
    ASSERT_FALSE(hook.seen.empty());
    EXPECT_EQ(hook.seen.front(), ct_SearchWalk::kProgressStride);
    if (stopAt == 1000u) {
      EXPECT_EQ(walk.b_Stopped, 1);
      EXPECT_EQ(hook.seen.back(), 4 * ct_SearchWalk::kProgressStride);
      EXPECT_LT(cur.GetTextPos().u_Seg, 2000);
    } else {
      EXPECT_EQ(walk.b_Stopped, 0);
      EXPECT_EQ(walk.u_Walked, 3001u);
    }
  }
}

}  // namespace
